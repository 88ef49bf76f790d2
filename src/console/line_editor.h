#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/key.h"

namespace brix {

// The typed line of read_line with its insertion point, before it is echoed.
class LineEditor {
public:
    static constexpr std::size_t kMaxLength = 255;

    struct Effect {
        bool changed = false;      // the text or the insertion point moved
        bool refused = false;      // a key would have made the line too long
        bool entered = false;      // Enter ended the line
        bool interrupted = false;  // Ctrl+C
    };

    LineEditor() = default;
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;
    ~LineEditor() { wipe(); }

    Effect apply(Key key);

    std::string_view text() const { return {m_text.data(), m_length}; }
    std::size_t insertion() const { return m_insertion; }
    bool insert_mode() const { return m_insert_mode; }

    // Empties the line and overwrites what it held, so typed secrets do not linger.
    void wipe();

private:
    bool type(char c);

    std::array<char, kMaxLength> m_text{};
    std::size_t m_length = 0;
    std::size_t m_insertion = 0;
    bool m_insert_mode = false;
};

// The result text of a typed line: leading blanks skipped, a quoted item or the text up to
// the first comma without trailing spaces. Empty when anything is left over after it,
// which the reader answers with "Redo from start".
std::optional<std::string> line_result(std::string_view line);

}  // namespace brix
