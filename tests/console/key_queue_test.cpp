/*
 * Checks that KeyQueue leaves no typed key behind in memory, neither after a take nor when the
 * queue is destroyed. The queue gets an allocator that lists each block of keys in KeyBlocks, and
 * the test looks into those blocks directly. A slot counts as wiped when it equals Key{}.
 */
#include "console/key_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace brix {
namespace {

// The blocks of keys that a queue holds, as the allocator hands them out and takes them back.
struct KeyBlocks {
    struct Block {
        const Key* keys;
        std::size_t count;
    };
    // Static, because containers copy and convert their allocators: every copy has to report to
    // the same list.
    static inline std::vector<Block> live;
    // Blocks given back with a key still in them.
    static inline int freed_holding_keys = 0;

    static bool holds_keys(const Block& block) {
        // All the slots of the block are examined, also those the queue has not used or has
        // already emptied.
        return std::any_of(block.keys, block.keys + block.count,
                           [](const Key& key) { return key != Key{}; });
    }
    static int live_keys() {
        int keys = 0;
        for (const Block& block : live) {
            keys += static_cast<int>(std::count_if(block.keys, block.keys + block.count,
                                                   [](const Key& key) { return key != Key{}; }));
        }
        return keys;
    }
};

// Hands out zeroed memory and keeps account of the blocks of keys, so that a test can see
// what is left where the queue kept its keys.
template <class T>
struct WatchedAllocator {
    using value_type = T;
    WatchedAllocator() = default;
    // Containers may convert the allocator to get memory for their own bookkeeping types; such
    // blocks are not listed.
    template <class U>
    explicit WatchedAllocator(const WatchedAllocator<U>& /*other*/) {}

    T* allocate(std::size_t count) {
        T* items = std::allocator<T>{}.allocate(count);
        // Without this, unused slots would hold indeterminate values and could be counted as keys.
        std::uninitialized_value_construct_n(items, count);
        if constexpr (std::is_same_v<T, Key>) KeyBlocks::live.push_back({items, count});
        return items;
    }
    void deallocate(T* items, std::size_t count) {
        if constexpr (std::is_same_v<T, Key>) {
            const auto block = std::find_if(KeyBlocks::live.begin(), KeyBlocks::live.end(),
                                            [&](const auto& b) { return b.keys == items; });
            // The check has to come before the memory is given back, while the slots may still be
            // read.
            if (KeyBlocks::holds_keys(*block)) ++KeyBlocks::freed_holding_keys;
            KeyBlocks::live.erase(block);
        }
        std::allocator<T>{}.deallocate(items, count);
    }
    // There are no members to compare, so all are equal and memory from one may be freed through
    // another.
    friend bool operator==(const WatchedAllocator&, const WatchedAllocator&) = default;
};

std::string text_of(const std::vector<Key>& keys) {
    std::string text;
    for (const Key& key : keys) text += static_cast<char>(key.code);
    return text;
}

TEST(KeyQueue, WipesEachKeyAsItIsTakenAndEveryKeyLeftAtItsEnd) {
    {
        KeyQueue<Key, WatchedAllocator<Key>> queue;
        for (const char c : std::string("vortex")) queue.push(Key::character(c));
        ASSERT_EQ(KeyBlocks::live_keys(), 6) << "the watch sees the keys where they are kept";
        std::vector<Key> taken;
        // This vector has the standard allocator, so the copies in it are not counted.
        taken.reserve(6);
        for (int i = 0; i < 3; ++i) taken.push_back(*queue.take());
        EXPECT_EQ(text_of(taken), "vor");
        // Six pushed less three taken: each slot is wiped at the take, not when its block is
        // freed.
        EXPECT_EQ(KeyBlocks::live_keys(), 3);
        while (const std::optional<Key> key = queue.take()) taken.push_back(*key);
        EXPECT_EQ(text_of(taken), "vortex");
        EXPECT_EQ(KeyBlocks::live_keys(), 0);
        // These eight are never taken, so that the destructor at the closing brace has keys to
        // wipe.
        for (const char c : std::string("lanterns")) queue.push(Key::character(c));
    }
    EXPECT_TRUE(KeyBlocks::live.empty());
    EXPECT_EQ(KeyBlocks::freed_holding_keys, 0) << "keys left at the end are wiped too";
}

}  // namespace
}  // namespace brix
