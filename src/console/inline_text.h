#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace brix {

// A short text held in place, not pointed to. The drawing tables hold their texts so: a
// table with no pointer in it is a constant of the program's read-only data, shared by
// every process that runs it, where one whose pointers must be relocated at each start
// takes pages of every process's own (some 37 KB of tables, in each session a host
// serves). A text longer than the capacity is a fault of the program: an error at compile
// time in a constant table, std::length_error otherwise.
template <std::size_t Capacity>
class InlineText {
    static_assert(Capacity <= UINT8_MAX);

public:
    constexpr InlineText() = default;
    // Implicit, as a text's own type: a table is written with its texts' literals.
    constexpr InlineText(std::string_view text) : m_size(static_cast<std::uint8_t>(text.size())) {
        if (text.size() > Capacity) throw std::length_error("a text longer than its place");
        std::copy(text.begin(), text.end(), m_bytes.begin());
    }
    constexpr InlineText(const char* text) : InlineText(std::string_view(text)) {}

    constexpr std::string_view view() const { return {m_bytes.data(), m_size}; }
    constexpr operator std::string_view() const { return view(); }
    constexpr bool empty() const { return m_size == 0; }
    friend constexpr bool operator==(const InlineText& text, std::string_view other) {
        return text.view() == other;
    }

private:
    std::array<char, Capacity> m_bytes{};
    std::uint8_t m_size = 0;
};

}  // namespace brix
