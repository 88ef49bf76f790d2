/*
 * Builds small PSF fonts in memory, writes them plain or gzip-compressed into a temporary folder
 * and reads them back through load_font_file and find_console_font. The fixture gives each test
 * two subfolders, first and second, and search() turns them and a list of names into the search
 * that find_console_font follows. Failures are checked by the text of the FontError, which
 * message_of catches. The last test stands apart from the fixture: it reads the console fonts
 * installed on the machine and fails where there are none.
 */
#include "pixels/console_font.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "pixels/test_fonts.h"

namespace brix {
namespace {

namespace fs = std::filesystem;
using test::pattern_rows;
using test::TestGlyph;

// A row is rounded up to whole bytes, so 8 pixels take one byte and 16 take two: a 16x16 glyph has
// 16 * 2 = 32 bytes. With table false the font carries no Unicode table, which makes it unfit for
// the search.
std::vector<std::uint8_t> small_font(int width, int height, bool table = true) {
    const int size = height * ((width + 7) / 8);
    const std::vector<TestGlyph> glyphs = {
        {std::vector<std::uint8_t>(static_cast<std::size_t>(size), 0), {U' '}},
        {pattern_rows(1, size), {U'A'}},
    };
    return test::psf2(width, height, glyphs, table);
}

// A folder of its own for each test, removed afterwards.
class ConsoleFontTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep test programs that run at the same time out of
        // each other's folders.
        m_root = fs::temp_directory_path() /
                 ("brix-fonts-" + std::to_string(getpid()) + "-" + info->name());
        // A run that was killed leaves its folder behind, and process ids come round again, so old
        // files are cleared before the new folders are made.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "first");
        fs::create_directories(m_root / "second");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // The stream closes when the function returns, so the bytes are on file before the caller
    // opens the path. The name may start with first/ or second/, since SetUp has made both.
    fs::path write_plain(const fs::path& name, const std::vector<std::uint8_t>& bytes) {
        fs::path path = m_root / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        return path;
    }
    fs::path write_gzip(const fs::path& name, const std::vector<std::uint8_t>& bytes) {
        fs::path path = m_root / name;
        gzFile file = gzopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        // gzwrite returns the count of uncompressed bytes it took, which is why it is compared
        // with the input's size. The end of the stream is written only by gzclose, so that call
        // has to come before the path is handed out.
        EXPECT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())),
                  static_cast<int>(bytes.size()));
        gzclose(file);
        return path;
    }
    // The names are views and own no text, so they must outlive the search; the tests pass string
    // literals.
    FontSearch search(std::vector<std::string_view> names) const {
        return {{m_root / "first", m_root / "second"}, std::move(names)};
    }

    fs::path m_root;
};

// Only a FontError is caught. Another exception goes on to the test framework and fails the test
// there, and a call that returns normally is recorded as a failure.
std::string message_of(const auto& call) {
    try {
        call();
    } catch (const FontError& error) {
        return error.what();
    }
    ADD_FAILURE() << "no FontError";
    return {};
}

TEST_F(ConsoleFontTest, ReadsCompressedAndPlainFiles) {
    const auto bytes = small_font(8, 16);
    for (const auto& path : {write_gzip("font.psf.gz", bytes), write_plain("font.psf", bytes)}) {
        SCOPED_TRACE(path.string());
        const PsfFont font = load_font_file(path);
        EXPECT_EQ(font.height(), 16);
        ASSERT_TRUE(font.glyph(U'A'));
        EXPECT_EQ(std::vector<std::uint8_t>(font.glyph(U'A')->begin(), font.glyph(U'A')->end()),
                  pattern_rows(1, 16));
    }
}

TEST_F(ConsoleFontTest, AFileThatIsNoFontIsNamedInTheError) {
    const auto missing = m_root / "missing.psf.gz";
    EXPECT_NE(message_of([&] { (void)load_font_file(missing); }).find(missing.string()),
              std::string::npos);
    // This is a sound gzip file with plain text inside, so decompressing succeeds and the parser
    // refuses the content. The message must then carry both the parser's reason and the path.
    const auto text = write_gzip("text.psf.gz", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    const std::string message = message_of([&] { (void)load_font_file(text); });
    EXPECT_NE(message.find(text.string()), std::string::npos) << message;
    EXPECT_NE(message.find("not a PSF"), std::string::npos) << message;
    // A gzip stream that breaks off in the middle.
    auto compressed = write_gzip("whole.psf.gz", small_font(8, 16));
    std::ifstream in(compressed, std::ios::binary);
    // Forty bytes reach past the gzip header, so the file is still taken for a compressed one and
    // the failure comes from the data after it.
    std::vector<std::uint8_t> head(40);
    in.read(reinterpret_cast<char*>(head.data()), 40);
    const auto broken = write_plain("broken.psf.gz", head);
    EXPECT_NE(message_of([&] { (void)load_font_file(broken); }).find(broken.string()),
              std::string::npos);
}

TEST_F(ConsoleFontTest, TakesTheFirstNameThatLoadsInAnyFolder) {
    // Both fonts would serve, so the order of the names has to decide. The folder first stays
    // empty, so the search must also go on to the second folder.
    write_gzip("second/good.psf.gz", small_font(8, 16));
    write_gzip("second/later.psf.gz", small_font(8, 16));
    const ConsoleFont found = find_console_font(16, search({"good.psf.gz", "later.psf.gz"}));
    EXPECT_EQ(found.path, m_root / "second" / "good.psf.gz");
    EXPECT_EQ(found.font.height(), 16);
}

TEST_F(ConsoleFontTest, PassesOverFontsThatDoNotServe) {
    // Each file fails for a reason of its own: 14 rows instead of 16, 16 pixels wide instead of 8,
    // no Unicode table, a gzip header that stops after four bytes. A fifth name has no file at
    // all. The good font is named last, so the search has to pass all five without throwing.
    write_gzip("first/tall.psf.gz", small_font(8, 14));
    write_gzip("first/wide.psf.gz", small_font(16, 16));
    write_gzip("first/untabled.psf.gz", small_font(8, 16, false));
    write_plain("first/damaged.psf.gz", {0x1F, 0x8B, 0x08, 0x00});
    write_gzip("second/good.psf.gz", small_font(8, 16));
    const ConsoleFont found =
        find_console_font(16, search({"tall.psf.gz", "wide.psf.gz", "untabled.psf.gz",
                                      "damaged.psf.gz", "missing.psf.gz", "good.psf.gz"}));
    EXPECT_EQ(found.path, m_root / "second" / "good.psf.gz");
}

TEST_F(ConsoleFontTest, SaysWhatWasLookedForWhenNoFontServes) {
    // One name exists with the wrong height and the other exists nowhere, so the message has to
    // cover both kinds of miss.
    write_gzip("second/tall.psf.gz", small_font(8, 14));
    const std::string message = message_of([&] {
        (void)find_console_font(16, search({"tall.psf.gz", "gone.psf.gz"}));
    });
    for (const std::string& part :
         {std::string("8x16"), std::string("tall.psf.gz"), std::string("gone.psf.gz"),
          (m_root / "first").string(),
          (m_root / "second" / "tall.psf.gz").string() + " has glyphs of 8x14",
          std::string("console-setup-linux")}) {
        EXPECT_NE(message.find(part), std::string::npos) << part << " in: " << message;
    }
}

// The fonts that the window program uses, from Debian's console-setup-linux (the set-up
// installs it).
TEST(InstalledConsoleFont, HasTheLettersAndBoxesOfTheCodePage) {
    for (const int height : {16, 8}) {
        SCOPED_TRACE(height);
        const FontSearch search = console_font_search(height);
        bool installed = false;
        for (const auto& directory : search.directories) {
            // One candidate in one folder is enough. Looking for it first turns a missing package
            // into a plain message instead of an exception from the search.
            for (const auto name : search.file_names) installed |= fs::exists(directory / name);
        }
        ASSERT_TRUE(installed) << "no console font installed (Debian's console-setup-linux)";

        const ConsoleFont found = find_console_font(height);
        EXPECT_EQ(found.font.height(), height);
        // Codes 33 to 126 are the printable ASCII characters without the space, which is rightly
        // blank. They have the same numbers in Unicode, so a cast is enough here, while the codes
        // from 176 on need cp437_to_unicode.
        for (int code = 33; code < 127; ++code) {
            const auto glyph = found.font.glyph(static_cast<char32_t>(code));
            ASSERT_TRUE(glyph) << static_cast<char>(code);
            EXPECT_TRUE(std::any_of(glyph->begin(), glyph->end(), [](auto r) { return r != 0; }))
                << static_cast<char>(code) << " is blank";
        }
        // The light and medium shades, the full block and every single and double box
        // line, corner and crossing of the code page, each with a glyph of its own: a
        // double corner drawn as a single one would be another character.
        std::vector<std::vector<std::uint8_t>> seen;
        for (int code = 176; code <= 219; ++code) {
            if (code == 178) continue;  // the dark shade, which some fonts lack
            const auto glyph = found.font.glyph(cp437_to_unicode(static_cast<std::uint8_t>(code)));
            ASSERT_TRUE(glyph) << code;
            std::vector<std::uint8_t> rows(glyph->begin(), glyph->end());
            // Each glyph is compared with those before it, so a pair of equal ones is reported at
            // the higher code. The rows are moved into the list only after this comparison, as the
            // move empties them.
            EXPECT_EQ(std::find(seen.begin(), seen.end(), rows), seen.end())
                << code << " looks like another character";
            seen.push_back(std::move(rows));
        }
    }
}

}  // namespace
}  // namespace brix
