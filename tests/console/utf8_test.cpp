/*
 * Reads the shared UTF-8 cases in two ways, with take_utf8_character over the whole text and with
 * Utf8Decoder one byte at a time, and expects the same readings from both. Well-formed cases are
 * also written back with append_utf8 and must give their own bytes. In a list of readings, an
 * empty optional stands for one invalid sequence.
 */
#include "console/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "support/utf8_cases.h"

namespace brix {
namespace {

using Readings = std::vector<std::optional<char32_t>>;

// The whole-text reading, character after character.
Readings read_whole(std::string_view text) {
    // Each call takes what it read off the front of text, which is what ends the loop.
    Readings readings;
    while (!text.empty()) readings.push_back(take_utf8_character(text));
    return readings;
}

// The same bytes fed one at a time, a byte left over fed again, and the end of the bytes
// cutting short a character still being read.
Readings read_byte_by_byte(std::string_view text) {
    Utf8Decoder decoder;
    Readings readings;
    for (std::size_t at = 0; at < text.size();) {
        // The cast keeps bytes from 0x80 up from turning negative where char is signed.
        const Utf8Reading reading = decoder.feed(static_cast<std::uint8_t>(text[at]));
        // A byte left over was not used by this reading, so the position stays and the next turn
        // feeds it again. A Pending reading adds nothing to the list.
        if (!reading.byte_left) ++at;
        if (reading.kind == Utf8Reading::Kind::Character) readings.emplace_back(reading.character);
        if (reading.kind == Utf8Reading::Kind::Invalid) readings.emplace_back(std::nullopt);
    }
    if (decoder.cut_short()) readings.emplace_back(std::nullopt);
    return readings;
}

TEST(Utf8, EachFormReadsTheSameWholeAndByteByByte) {
    for (const testing::Utf8Case& c : testing::utf8_cases()) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(read_whole(c.bytes), c.readings);
        EXPECT_EQ(read_byte_by_byte(c.bytes), c.readings);
    }
}

TEST(Utf8, EachWellFormedCaseIsWrittenAsItsOwnBytes) {
    for (const testing::Utf8Case& c : testing::utf8_cases()) {
        // An invalid reading has no character to write back, so a case that holds one is left out.
        if (std::find(c.readings.begin(), c.readings.end(), std::nullopt) != c.readings.end()) {
            continue;
        }
        std::string written;
        for (const std::optional<char32_t>& ch : c.readings) append_utf8(written, *ch);
        EXPECT_EQ(written, c.bytes) << c.name;
    }
}

TEST(Utf8, ACharacterCutShortIsOneInvalidReadingAndTheReaderStartsAfresh) {
    Utf8Decoder decoder;
    EXPECT_FALSE(decoder.cut_short()) << "nothing was being read";
    // 0xE2 opens a three-byte character, so the decoder waits for more. After cut_short() has
    // dropped it, 0x96 has nothing to continue and is used up as an invalid byte of its own.
    EXPECT_EQ(decoder.feed(0xE2).kind, Utf8Reading::Kind::Pending);
    EXPECT_TRUE(decoder.pending());
    EXPECT_TRUE(decoder.cut_short());
    EXPECT_FALSE(decoder.pending());
    const Utf8Reading next = decoder.feed(0x96);
    EXPECT_EQ(next.kind, Utf8Reading::Kind::Invalid) << "a continuation byte after the cut";
    EXPECT_FALSE(next.byte_left);
}

}  // namespace
}  // namespace brix
