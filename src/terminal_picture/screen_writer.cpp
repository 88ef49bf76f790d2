#include "terminal_picture/screen_writer.h"

#include <algorithm>
#include <utility>

#include "console/cp437.h"

namespace brix {
namespace {

constexpr TerminalCell kBlankCell{};
// A cell whose content the terminal may show otherwise than any picture would: it differs
// from every cell of a picture, so it is always sent, and never written again as it stands.
constexpr TerminalCell kUnknown{U'\0', 0, true};

// With this share of the picture changed, clearing the screen first may be shorter.
constexpr int kClearWorthTryingPerCells = 4;

// The shortest of the candidates, where an empty one is no way at all.
void keep_shorter(std::string& best, std::string candidate) {
    if (!candidate.empty() && (best.empty() || candidate.size() < best.size())) {
        best = std::move(candidate);
    }
}

void keep_shorter(std::string& best, const std::optional<std::string>& candidate) {
    if (candidate) keep_shorter(best, *candidate);
}

// A one-cell move made `times` times, when the entry has it and that is shorter than the
// best so far.
void keep_repeated(std::string& best, const std::optional<std::string>& step, int times) {
    if (!step || step->empty() ||
        (!best.empty() && step->size() * static_cast<std::size_t>(times) >= best.size())) {
        return;
    }
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += *step;
    best = std::move(repeated);
}

void append(std::string& out, const std::optional<std::string>& bytes) {
    if (bytes) out += *bytes;
}

// ESC [ parameters m, with digits, ';' and ':' alone between: two of these are one.
bool is_plain_sgr(std::string_view bytes) {
    if (bytes.size() < 3 || !bytes.starts_with("\x1b[") || bytes.back() != 'm') return false;
    return std::all_of(bytes.begin() + 2, bytes.end() - 1,
                       [](char c) { return (c >= '0' && c <= '9') || c == ';' || c == ':'; });
}

bool ends_in_plain_sgr(std::string_view bytes) {
    const std::size_t start = bytes.rfind("\x1b[");
    return start != std::string_view::npos && is_plain_sgr(bytes.substr(start));
}

}  // namespace

ScreenWriter::ScreenWriter(const Capabilities& capabilities, ColourDepth depth, Charset charset)
    : m_expansions(capabilities),
      m_depth(depth),
      m_colour(depth != ColourDepth::Monochrome),
      m_background(background_of(depth).number),
      m_can_erase(capabilities.has(Capability::bce) || depth == ColourDepth::Monochrome),
      m_wraps_at_once(capabilities.has(Capability::am) && !capabilities.has(Capability::xenl)),
      m_charset(charset),
      m_alternate_set(charset == Charset::Narrow ? alternate_set_of(capabilities) : AlternateSet{}),
      m_clear(m_expansions.expand(Capability::clear)),
      m_el(m_expansions.expand(Capability::el)),
      m_sgr0(m_expansions.expand(Capability::sgr0)),
      // Bold is switched off only with everything else: without a reset it is not used.
      m_bold(m_sgr0 ? m_expansions.expand(Capability::bold) : std::nullopt),
      m_civis(m_expansions.expand(Capability::civis)),
      m_cnorm(m_expansions.expand(Capability::cnorm)),
      m_rmam(m_expansions.expand(Capability::rmam)),
      m_smam(m_expansions.expand(Capability::smam)),
      m_home(m_expansions.expand(Capability::home)),
      m_cr(m_expansions.expand(Capability::cr)),
      m_cuf1(m_expansions.expand(Capability::cuf1)),
      m_cub1(m_expansions.expand(Capability::cub1)),
      m_cud1(m_expansions.expand(Capability::cud1)),
      m_cuu1(m_expansions.expand(Capability::cuu1)),
      m_smacs(m_expansions.expand(Capability::smacs)),
      m_rmacs(m_expansions.expand(Capability::rmacs)),
      m_enacs(m_expansions.expand(Capability::enacs)),
      // xterm's sgr0 leaves the set as its rmacs does; where it does not say so, the set is
      // not known after a reset.
      m_sgr0_leaves_alternate_set(m_sgr0 && m_rmacs && !m_rmacs->empty() &&
                                  m_sgr0->find(*m_rmacs) != std::string::npos),
      m_set_background(filled_in(Capability::setab, m_background)) {
    for (std::size_t colour = 0; colour < m_set_foreground.size(); ++colour) {
        const int number = foreground_of(static_cast<Colour>(colour), depth).number;
        m_set_foreground[colour] = filled_in(Capability::setaf, number);
    }
}

void ScreenWriter::resize(int rows, int cols) {
    m_rows = rows;
    m_cols = cols;
    m_whole = true;
    m_shown.cursor = std::nullopt;
}

void ScreenWriter::forget() {
    m_whole = true;
    m_shown.cursor = std::nullopt;
    m_shown.pen = Pen{};
    m_shown.alternate_set_enabled = false;
    // Shown by the way back to the user.
    m_shown.cursor_visible = true;
}

void ScreenWriter::begin() {
    m_out.clear();
    m_attribute_end = std::string::npos;
}

const std::string& ScreenWriter::draw(const TerminalPicture& picture,
                                      std::optional<Position> cursor) {
    return draw(picture, cursor, std::vector<bool>(static_cast<std::size_t>(picture.rows()), true));
}

const std::string& ScreenWriter::draw(const TerminalPicture& picture,
                                      std::optional<Position> cursor,
                                      const std::vector<bool>& changed) {
    begin();
    bool cleared = true;
    if (m_whole || m_shown.cells.rows() != picture.rows() ||
        m_shown.cells.cols() != picture.cols()) {
        m_whole = false;
        clear_screen(picture.rows(), picture.cols());
        find_changes(picture, true);
        send_changes(picture);
    } else {
        m_unsent.resize(static_cast<std::size_t>(picture.rows()));
        m_look_at = m_unsent;
        for (std::size_t row = 0; row < m_look_at.size() && row < changed.size(); ++row) {
            if (changed[row]) m_look_at[row] = true;
        }
        find_changes(picture, false);
        int changed_cells = 0;
        for (const ChangedRun& run : m_runs) changed_cells += run.last - run.first + 1;
        const int cells = picture.rows() * picture.cols();
        if (changed_cells * kClearWorthTryingPerCells < cells) {
            send_changes(picture);
            cleared = false;
        } else {
            // Both ways, and the shorter kept. What was shown is moved back, not copied
            // again: each copy is a picture's worth of heap.
            Shown before = m_shown;
            send_changes(picture);
            std::string changes = std::move(m_out);
            Shown after_changes = std::exchange(m_shown, std::move(before));
            begin();
            clear_screen(picture.rows(), picture.cols());
            find_changes(picture, true);
            send_changes(picture);
            if (changes.size() <= m_out.size()) {
                m_out = std::move(changes);
                m_shown = std::move(after_changes);
            }
        }
    }
    note_unsent_rows(picture, cleared);
    if (cursor) move_to(*cursor);
    show_cursor(cursor.has_value());
    return m_out;
}

const std::string& ScreenWriter::notice(std::string_view text) {
    begin();
    reset_pen();
    append(m_out, m_clear);
    m_shown.cursor = m_clear ? std::optional(Position{1, 1}) : std::nullopt;
    // What the screen shows is no picture's.
    m_shown.cells.resize(m_shown.cells.rows(), m_shown.cells.cols(), kUnknown);
    for (int row = 1; !text.empty() && row <= m_rows; ++row) {
        const std::string_view line = text.substr(0, static_cast<std::size_t>(m_cols));
        text.remove_prefix(line.size());
        move_to({row, 1});
        if (m_charset == Charset::Unicode) {
            m_out += line;
        } else {
            for (const char c : line) append_narrow(static_cast<unsigned char>(c));
        }
        const int end = 1 + static_cast<int>(line.size());
        m_shown.cursor = end > m_cols ? std::nullopt : std::optional(Position{row, end});
    }
    show_cursor(false);
    m_whole = true;
    return m_out;
}

void ScreenWriter::clear_screen(int rows, int cols) {
    use_pen_for(kBlankCell);
    append(m_out, m_clear);
    // Without bce the cleared cells have the terminal's background, not ours.
    const bool blank = m_clear && m_can_erase;
    m_shown.cells.resize(rows, cols, blank ? kBlankCell : kUnknown);
    m_shown.cursor = m_clear ? std::optional(Position{1, 1}) : std::nullopt;
}

void ScreenWriter::find_changes(const TerminalPicture& picture, bool every_row) {
    m_runs.clear();
    for (int row = 1; row <= picture.rows(); ++row) {
        if (every_row || m_look_at[static_cast<std::size_t>(row - 1)]) {
            add_changed_runs(m_shown.cells, picture, row, m_runs);
        }
    }
}

void ScreenWriter::note_unsent_rows(const TerminalPicture& picture, bool every_row) {
    m_unsent.assign(static_cast<std::size_t>(picture.rows()), false);
    for (int row = 1; row <= picture.rows(); ++row) {
        const auto at = static_cast<std::size_t>(row - 1);
        if (every_row || m_look_at[at]) m_unsent[at] = !m_shown.cells.same_row(picture, row);
    }
}

void ScreenWriter::send_changes(const TerminalPicture& picture) {
    for (const ChangedRun& run : m_runs) {
        for (int col = run.first; col <= run.last; ++col) {
            const TerminalCell& cell = picture.at(run.row, col);
            // A continuation goes out with its character; an erase may have done the rest.
            if (cell.continuation || m_shown.cells.at(run.row, col) == cell) continue;
            if (cell == kBlankCell && m_can_erase) {
                col = erase(picture, run.row, col, run.last);
            } else {
                put(picture, run.row, col);
            }
        }
    }
}

int ScreenWriter::erase(const TerminalPicture& picture, int row, int col, int last) {
    int end = col;
    while (end < last && picture.at(row, end + 1) == kBlankCell) ++end;
    bool blank_to_the_edge = true;
    for (int c = end + 1; c <= picture.cols() && blank_to_the_edge; ++c) {
        blank_to_the_edge = picture.at(row, c) == kBlankCell;
    }
    // Blanks written leave the cursor past them. An erase leaves it where it starts, which
    // costs a move on, unless it erases to the edge and so finishes the row.
    constexpr std::size_t kNone = std::string::npos;
    const int count = end - col + 1;
    const std::string erase_chars = filled_in(Capability::ech, count);
    std::size_t by_erase_chars = kNone;
    if (!erase_chars.empty()) {
        std::string on = horizontal(row, col, end + 1);
        if (on.empty()) on = filled_in(Capability::cup, row - 1, end);
        by_erase_chars = erase_chars.size() + on.size();
    }
    const std::size_t by_clr_eol = blank_to_the_edge && m_el ? m_el->size() : kNone;
    if (std::min(by_erase_chars, by_clr_eol) >= static_cast<std::size_t>(count)) {
        for (int c = col; c <= end; ++c) put(picture, row, c);
        return end;
    }
    move_to({row, col});
    use_pen_for(kBlankCell);
    const bool to_the_edge = by_clr_eol <= by_erase_chars;
    m_out += to_the_edge ? *m_el : erase_chars;
    const int erased_to = to_the_edge ? picture.cols() : end;
    for (int c = col; c <= erased_to; ++c) m_shown.cells.at(row, c) = kBlankCell;
    return end;
}

void ScreenWriter::put(const TerminalPicture& picture, int row, int col) {
    const TerminalCell& cell = picture.at(row, col);
    const bool wide = col < picture.cols() && picture.at(row, col + 1).continuation;
    const int last_col = wide ? col + 1 : col;
    // Written in the last column, the cursor waits there for the next character, or has
    // wrapped, or has not: where it is, is not known.
    const bool at_the_edge = last_col >= m_cols;
    // A terminal that wraps at once scrolls when its bottom-right cell is written:
    // written with the margins off, or not at all.
    const bool scrolls = at_the_edge && row >= m_rows && m_wraps_at_once;
    if (scrolls && (!m_rmam || !m_smam)) return;
    move_to({row, col});
    use_pen_for(cell);
    if (scrolls) m_out += *m_rmam;
    if (m_charset == Charset::Unicode) {
        append_utf8(m_out, cell.ch);
    } else {
        append_narrow(cell.ch);
    }
    if (scrolls) m_out += *m_smam;
    m_shown.cells.at(row, col) = cell;
    if (wide) m_shown.cells.at(row, col + 1) = picture.at(row, col + 1);
    m_shown.cursor = at_the_edge ? std::nullopt : std::optional(Position{row, last_col + 1});
}

void ScreenWriter::append_narrow(char32_t ch) {
    const NarrowGlyph glyph = narrow_glyph(ch, m_alternate_set);
    // A blank is one in both sets.
    if (ch != U' ') use_set(glyph.alternate);
    m_out += glyph.byte;
}

void ScreenWriter::use_set(bool alternate) {
    // Without rmacs the set is never entered.
    if (!m_rmacs || m_shown.pen.alternate == alternate) return;
    if (alternate && !m_shown.alternate_set_enabled) {
        append(m_out, m_enacs);
        m_shown.alternate_set_enabled = true;
    }
    m_out += alternate ? *m_smacs : *m_rmacs;
    m_shown.pen.alternate = alternate;
}

void ScreenWriter::show_cursor(bool visible) {
    if (!m_civis || !m_cnorm || m_shown.cursor_visible == visible) return;
    m_out += visible ? *m_cnorm : *m_civis;
    m_shown.cursor_visible = visible;
}

void ScreenWriter::move_to(Position to) {
    if (m_shown.cursor == to) return;
    std::string best = filled_in(Capability::cup, to.row - 1, to.col - 1);
    if (to == Position{1, 1}) keep_shorter(best, m_home);
    if (m_shown.cursor) keep_shorter(best, move(*m_shown.cursor, to));
    m_out += best;
    m_shown.cursor = to;
}

std::string ScreenWriter::move(Position from, Position to) const {
    const std::string down_or_up = vertical(from.row, to.row);
    if (down_or_up.empty() && from.row != to.row) return {};
    const std::string along = horizontal(to.row, from.col, to.col);
    if (along.empty() && from.col != to.col) return {};
    return down_or_up + along;
}

std::string ScreenWriter::vertical(int from, int to) const {
    if (from == to) return {};
    std::string best = filled_in(Capability::vpa, to - 1);
    if (to > from) {
        keep_shorter(best, filled_in(Capability::cud, to - from));
        keep_repeated(best, m_cud1, to - from);
    } else {
        keep_shorter(best, filled_in(Capability::cuu, from - to));
        keep_repeated(best, m_cuu1, from - to);
    }
    return best;
}

std::string ScreenWriter::horizontal(int row, int from, int to) const {
    if (from == to) return {};
    std::string best = filled_in(Capability::hpa, to - 1);
    const auto forward = [&](std::string& into, int start) {
        keep_shorter(into, filled_in(Capability::cuf, to - start));
        keep_repeated(into, m_cuf1, to - start);
        keep_shorter(into, rewrite(row, start, to));
    };
    if (to > from) {
        forward(best, from);
    } else {
        keep_shorter(best, filled_in(Capability::cub, from - to));
        keep_repeated(best, m_cub1, from - to);
    }
    // Back to the first column, and on from there.
    if (m_cr && !m_cr->empty() && (best.empty() || m_cr->size() < best.size())) {
        std::string on;
        if (to > 1) forward(on, 1);
        if (to == 1 || !on.empty()) keep_shorter(best, *m_cr + on);
    }
    return best;
}

std::string ScreenWriter::rewrite(int row, int from, int to) const {
    std::string cells;
    if (row > m_shown.cells.rows() || to - 1 > m_shown.cells.cols()) return {};
    for (int col = from; col < to; ++col) {
        const TerminalCell& cell = m_shown.cells.at(row, col);
        const bool wide = col < m_shown.cells.cols() && m_shown.cells.at(row, col + 1).continuation;
        if (cell.continuation || wide || !pen_draws(cell)) return {};
        if (m_charset == Charset::Unicode) {
            append_utf8(cells, cell.ch);
            continue;
        }
        const NarrowGlyph glyph = narrow_glyph(cell.ch, m_alternate_set);
        const bool in_set = m_shown.pen.alternate == glyph.alternate || !m_rmacs;
        if (cell.ch != U' ' && !in_set) return {};
        cells += glyph.byte;
    }
    return cells;
}

std::string ScreenWriter::filled_in(Capability capability, int first, int second) const {
    return m_expansions.expand(capability, first, second).value_or(std::string());
}

void ScreenWriter::use_pen_for(const TerminalCell& cell) {
    Pen& pen = m_shown.pen;
    if (cell == kBlankCell) {
        if (!pen.known) reset_pen();
        if (m_colour && !pen.background) {
            add_attribute(m_set_background);
            pen.background = true;
        }
        return;
    }
    const TerminalColour wanted = foreground_of(cell.colour, m_depth);
    // Without a bold capability the bright half stays as it is.
    const bool bold = wanted.bold && m_bold;
    // Bold is switched off only with everything else.
    if (!pen.known || (pen.bold && !bold)) reset_pen();
    if (bold && !pen.bold) {
        add_attribute(*m_bold);
        pen.bold = true;
    }
    if (!m_colour) return;
    if (pen.foreground != wanted.number) {
        add_attribute(m_set_foreground[cell.colour & 15U]);
        pen.foreground = wanted.number;
    }
    if (!pen.background) {
        add_attribute(m_set_background);
        pen.background = true;
    }
}

bool ScreenWriter::pen_draws(const TerminalCell& cell) const {
    const Pen& pen = m_shown.pen;
    if (!pen.known) return false;
    if (cell == kBlankCell) return !m_colour || pen.background;
    const TerminalColour wanted = foreground_of(cell.colour, m_depth);
    const bool bold = wanted.bold && m_bold;
    return pen.bold == bold && (!m_colour || (pen.foreground == wanted.number && pen.background));
}

void ScreenWriter::reset_pen() {
    if (!m_sgr0) {
        // The entry cannot reset: what the terminal draws with stays unknown.
        m_shown.pen = Pen{};
        return;
    }
    add_attribute(*m_sgr0);
    const std::optional<bool> alternate =
        m_sgr0_leaves_alternate_set ? std::optional(false) : std::nullopt;
    m_shown.pen = Pen{.known = true,
                      .bold = false,
                      .foreground = std::nullopt,
                      .background = false,
                      .alternate = alternate};
}

void ScreenWriter::add_attribute(std::string_view bytes) {
    if (bytes.empty()) return;
    if (m_attribute_end == m_out.size() && is_plain_sgr(bytes)) {
        // ESC [ a m and ESC [ b m sent as ESC [ a ; b m, an empty list being 0.
        m_out.pop_back();
        if (m_out.back() == '[') m_out += '0';
        const std::string_view parameters = bytes.substr(2, bytes.size() - 3);
        m_out += ';';
        m_out += parameters.empty() ? "0" : parameters;
        m_out += 'm';
    } else {
        m_out += bytes;
        if (!ends_in_plain_sgr(bytes)) {
            m_attribute_end = std::string::npos;
            return;
        }
    }
    m_attribute_end = m_out.size();
}

}  // namespace brix
