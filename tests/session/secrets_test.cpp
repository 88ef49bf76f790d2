#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>

#include "console/line_editor.h"
#include "support/system_run.h"

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::screen_text;
using testing::SystemRun;

void type(LineEditor& editor, std::string_view text) {
    for (char c : text) editor.apply(Key::character(static_cast<std::uint8_t>(c)));
}

// Whether any stretch of the bytes spells the text.
bool holds(const void* bytes, std::size_t size, std::string_view text) {
    const std::string_view memory(static_cast<const char*>(bytes), size);
    return memory.find(text) != std::string_view::npos;
}

// The line being typed, edits and all, is overwritten once it has been used: by wipe()
// while the editor lives on, and by its end, which the compiler may not leave out.
TEST(Secrets, TheLineEditorKeepsNothingOfAWipedOrEndedLine) {
    LineEditor editor;
    type(editor, "vortexes");
    editor.apply(keys::kBackspace);
    editor.apply(keys::kBackspace);
    ASSERT_EQ(editor.text(), "vortex");
    ASSERT_TRUE(holds(&editor, sizeof editor, "vortex"));  // the search finds what is there
    editor.wipe();
    EXPECT_EQ(editor.text(), "");
    EXPECT_FALSE(holds(&editor, sizeof editor, "ortex"));
    EXPECT_FALSE(holds(&editor, sizeof editor, "es"));  // what Backspace took back, too

    alignas(LineEditor) unsigned char storage[sizeof(LineEditor)];
    auto* ended = new (storage) LineEditor;
    type(*ended, "lanterns");
    ended->apply(keys::kEnter);
    ASSERT_TRUE(holds(storage, sizeof storage, "lanterns"));
    ended->~LineEditor();
    EXPECT_FALSE(holds(storage, sizeof storage, "anterns"));
}

// However the comparison goes, the grid never shows the password: approved, welcomed or
// rejected.
TEST(Secrets, AfterTheCheckThePasswordIsNotInTheGrid) {
    struct Case {
        std::string_view keys;
        std::string_view password;
        SystemRun::Outcome outcome;
        std::string_view shown;
    };
    const Case cases[] = {
        {"Vald\nLeader\nvortex\n", "vortex", SystemRun::Outcome::Waiting, "APPROVED!"},
        {"Demo user\ntester\nlanterns\n", "lanterns", SystemRun::Outcome::Waiting,
         "Welcome Demo user!"},
        {"Vald\nLeader\nvortez\n", "vortez", SystemRun::Outcome::Ended, "Wrong User Info!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        SystemRun run;
        run.keys().type(c.keys);
        EXPECT_EQ(run.run(), c.outcome);
        const std::string screen = screen_text(run.grid());
        ASSERT_NE(screen.find(c.shown), std::string::npos) << screen;
        EXPECT_EQ(screen.find(c.password.substr(1)), std::string::npos) << screen;
    }
}

}  // namespace
}  // namespace brix
