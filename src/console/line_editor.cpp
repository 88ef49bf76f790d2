/*
 * Edits a typed line in a fixed buffer, one key at a time, and turns a finished line into its
 * result. apply() changes the text or the insertion point and reports the outcome in an Effect;
 * Enter and Ctrl+C leave the text untouched for the caller. The insertion point never passes the
 * length, nor the length kMaxLength.
 */
#include "console/line_editor.h"

#include <algorithm>
#include <cstring>

namespace brix {
namespace {

constexpr std::size_t kTabStop = 8;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::size_t skip_blanks(std::string_view line, std::size_t at) {
    while (at < line.size() && is_blank(line[at])) ++at;
    return at;
}

}  // namespace

LineEditor::Effect LineEditor::apply(Key key) {
    Effect effect;
    if (key == keys::kEnter) {
        effect.entered = true;
    } else if (key == keys::kCtrlC) {
        effect.interrupted = true;
    } else if (key == keys::kBackspace) {
        if (m_insertion > 0) {
            // The tail moves one place left; std::copy allows this overlap because the destination
            // starts before the source.
            std::copy(m_text.begin() + static_cast<long>(m_insertion),
                      m_text.begin() + static_cast<long>(m_length),
                      m_text.begin() + static_cast<long>(m_insertion) - 1);
            --m_insertion;
            --m_length;
            effect.changed = true;
        }
    } else if (key == keys::kDelete) {
        if (m_insertion < m_length) {
            std::copy(m_text.begin() + static_cast<long>(m_insertion) + 1,
                      m_text.begin() + static_cast<long>(m_length),
                      m_text.begin() + static_cast<long>(m_insertion));
            --m_length;
            effect.changed = true;
        }
    } else if (key == keys::kEscape) {
        effect.changed = m_length > 0;
        m_length = 0;
        m_insertion = 0;
    } else if (key == keys::kTab) {
        // Types at least one space, up to the next multiple of 8: three from 5, eight from 8. At
        // the end of a 250-character line five fit and the sixth is refused, so changed and
        // refused are both set.
        do {
            if (!type(' ')) {
                effect.refused = true;
                break;
            }
            effect.changed = true;
        } while (m_insertion % kTabStop != 0);
    } else if (key == keys::kLeft) {
        effect.changed = m_insertion > 0;
        if (m_insertion > 0) --m_insertion;
    } else if (key == keys::kRight) {
        effect.changed = m_insertion < m_length;
        if (m_insertion < m_length) ++m_insertion;
    } else if (key == keys::kHome) {
        effect.changed = m_insertion != 0;
        m_insertion = 0;
    } else if (key == keys::kEnd) {
        effect.changed = m_insertion != m_length;
        m_insertion = m_length;
    } else if (key == keys::kInsert) {
        m_insert_mode = !m_insert_mode;
    } else if (key.code >= 32) {
        effect.changed = type(static_cast<char>(key.code));
        effect.refused = !effect.changed;
    }
    // Other control codes and keys without a character have no meaning in a line.
    return effect;
}

bool LineEditor::type(char c) {
    // Overwriting does not lengthen the line, so it works even when the line is full; at the
    // line's end both modes append.
    const bool overwrites = !m_insert_mode && m_insertion < m_length;
    if (overwrites) {
        m_text[m_insertion++] = c;
        return true;
    }
    if (m_length == kMaxLength) return false;
    // Copied from the back, since the tail moves right over itself and a forward copy would
    // overwrite characters not yet moved.
    std::copy_backward(m_text.begin() + static_cast<long>(m_insertion),
                       m_text.begin() + static_cast<long>(m_length),
                       m_text.begin() + static_cast<long>(m_length) + 1);
    m_text[m_insertion++] = c;
    ++m_length;
    return true;
}

void LineEditor::wipe() {
    // A volatile pointer keeps the compiler from dropping a store it sees as dead.
    volatile char* bytes = m_text.data();
    // Covers the whole array, not just m_length: Backspace, Delete and Escape shorten the line but
    // leave old characters past its end.
    for (std::size_t i = 0; i < m_text.size(); ++i) bytes[i] = 0;
    m_length = 0;
    m_insertion = 0;
}

std::optional<std::string> line_result(std::string_view line) {
    // Bounds first: a rejected line is never copied, since it may be a typed secret.
    std::size_t at = skip_blanks(line, 0);
    std::string_view item;
    if (at < line.size() && line[at] == '"') {
        const std::size_t close = line.find('"', at + 1);
        // Without a closing quote the item runs to the end of the line: "AB gives AB.
        const std::size_t end = close == std::string_view::npos ? line.size() : close;
        item = line.substr(at + 1, end - at - 1);
        at = close == std::string_view::npos ? line.size() : close + 1;
    } else {
        const std::size_t comma = std::min(line.find(',', at), line.size());
        item = line.substr(at, comma - at);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        at = comma;
    }
    // A comma is no blank, so it counts as left over: for AB,C the skip stops at 2, short of the
    // size 4, and there is no result.
    if (skip_blanks(line, at) != line.size()) return std::nullopt;
    // Made in place: a short string moved from keeps its characters where it stood.
    return std::optional<std::string>(std::in_place, item);
}

}  // namespace brix
