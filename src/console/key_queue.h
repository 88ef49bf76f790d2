#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>

#include "console/key.h"

namespace brix {

// Keys waiting to be taken, first in, first out: the console's, and each front end's between
// the platform's events and the console. A key is overwritten where it was kept as it is
// taken, and so is every key still waiting when the queue goes, since the queue's storage
// outlives what it held and a key may be part of a typed secret. An item is a Key or holds
// one, and wipe(Item&) overwrites it.
template <class Item, class Allocator = std::allocator<Item>>
class KeyQueue {
public:
    KeyQueue() = default;
    KeyQueue(const KeyQueue&) = delete;
    KeyQueue& operator=(const KeyQueue&) = delete;
    ~KeyQueue() {
        for (Item& item : m_items) wipe(item);
    }

    bool empty() const { return m_items.empty(); }
    std::size_t size() const { return m_items.size(); }
    void push(const Item& item) { m_items.push_back(item); }
    // The first item, or nothing when none waits.
    std::optional<Item> take() {
        if (m_items.empty()) return std::nullopt;
        const Item item = m_items.front();
        wipe(m_items.front());
        m_items.pop_front();
        return item;
    }

private:
    std::deque<Item, Allocator> m_items;
};

}  // namespace brix
