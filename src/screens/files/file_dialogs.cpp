#include "screens/files/file_dialogs.h"

#include <array>
#include <string_view>

#include "screens/dialog.h"
#include "screens/files/file_dialog_box.h"

namespace brix {
namespace {

constexpr int kTitleCol = 24;
constexpr int kPromptCol = 7;
constexpr int kAnswerPause = 2;

// Find and Delete: one name, then "FILE NOT FOUND" from column 18 of the field row,
// where Find's typing begins and straight after Delete's longer prompt.
constexpr std::array<Step, 7> not_found_dialog(std::string_view title, std::string_view prompt) {
    return {{
        step::box(FileDialogBox::with_field_rows(1)),
        FileDialogBox::title(kTitleCol, title),
        step::tone(tones::kPrompt),
        step::ask(6, kPromptCol, colours::kYellow, prompt),
        step::tone(tones::kFailure),
        step::line(6, 18, colours::kYellow, "FILE NOT FOUND"),
        step::pause(kAnswerPause),
    }};
}

constexpr auto kFind = not_found_dialog("Find", "Find what");
constexpr auto kDelete = not_found_dialog("Delete", "Delete what");

// The second prompt has the first one's length, so it covers it exactly.
constexpr Step kRename[] = {
    step::box(FileDialogBox::with_field_rows(1)),
    FileDialogBox::title(kTitleCol, "Rename"),
    step::tone(tones::kPrompt),
    step::ask(6, kPromptCol, colours::kYellow, "Rename what"),
    step::tone(tones::kPrompt),
    step::ask(6, kPromptCol, colours::kYellow, "To what:   "),
    step::tone(tones::kFailure),
    step::line(6, 26, colours::kYellow, "FILE NOT FOUND"),
    step::pause(kAnswerPause),
};

// The answer stands on the bottom body row, below both fields, and comes without a tone.
constexpr Step kNew[] = {
    step::box(FileDialogBox::with_field_rows(2)),
    FileDialogBox::title(kTitleCol, "New"),
    step::tone(tones::kPrompt),
    step::line(7, kPromptCol, colours::kYellow, "Directory?"),
    step::tone(tones::kPrompt),
    step::ask(6, kPromptCol, colours::kYellow, "Name"),
    step::tone(tones::kPrompt),
    step::ask(7, kPromptCol, colours::kYellow, "Directory"),
    step::line(8, 18, colours::kYellow, "NO! heh heh!"),
    step::pause(kAnswerPause),
};

}  // namespace

Next FindDialog::run(Navigator& nav) {
    return run_dialog(nav, kFind);
}

Next RenameDialog::run(Navigator& nav) {
    return run_dialog(nav, kRename);
}

Next NewDialog::run(Navigator& nav) {
    return run_dialog(nav, kNew);
}

Next DeleteDialog::run(Navigator& nav) {
    return run_dialog(nav, kDelete);
}

}  // namespace brix
