#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace brix::testing {

// Bytes that every reader of UTF-8 in the system must read alike (the terminal's keys, the
// window's and the page's key texts, the fonts' Unicode tables), and what they read as:
// each character, or nothing for each malformed stretch. None of them is an ASCII control
// code or a byte that a font's table gives a meaning of its own (FE, FF).
struct Utf8Case {
    std::string_view name;
    std::string_view bytes;
    std::vector<std::optional<char32_t>> readings;
};

inline const std::vector<Utf8Case>& utf8_cases() {
    constexpr std::nullopt_t kBad = std::nullopt;
    static const std::vector<Utf8Case> cases = {
        {"one byte", "A", {U'A'}},
        {"two bytes", "\xc3\xa9", {U'\u00e9'}},
        {"three bytes", "\xe2\x96\x88", {U'\u2588'}},
        {"four bytes", "\xf0\x9f\x98\x80", {U'\U0001F600'}},
        {"the edges of each length",
         "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
         {U'\u0080', U'\u07ff', U'\u0800', U'\uffff', U'\U00010000', U'\U0010FFFF'}},
        {"either side of the surrogates", "\xed\x9f\xbf\xee\x80\x80", {U'\ud7ff', U'\ue000'}},
        {"overlong two bytes", "\xc1\x81", {kBad, kBad}},
        // "A" in three bytes.
        {"overlong three bytes", "\xe0\x81\x81", {kBad, kBad, kBad}},
        {"overlong three bytes at the edge", "\xe0\x9f\xbf", {kBad, kBad, kBad}},
        {"overlong four bytes", "\xf0\x8f\xbf\xbf", {kBad, kBad, kBad, kBad}},
        {"first surrogate", "\xed\xa0\x80", {kBad, kBad, kBad}},
        {"last surrogate", "\xed\xbf\xbf", {kBad, kBad, kBad}},
        {"past U+10FFFF", "\xf4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
        {"a lead byte past U+10FFFF", "\xf5\x80\x80\x80", {kBad, kBad, kBad, kBad}},
        {"a byte that starts nothing", "\xf8", {kBad}},
        {"stray continuation bytes",
         "\x80\xbf"
         "A",
         {kBad, kBad, U'A'}},
        {"cut short by a letter",
         "\xe2\x96"
         "A",
         {kBad, U'A'}},
        {"cut short by a whole character", "\xc3\xc3\xa9", {kBad, U'\u00e9'}},
        {"cut short by the end", "\xf0\x9f\x98", {kBad}},
    };
    return cases;
}

}  // namespace brix::testing
