#include "screens/members/data_base.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "screens/members/members_window.h"
#include "settings/settings.h"

namespace brix {
namespace {

// Row 13 of the search window is the name field: a black gap for the typed name.
constexpr WindowBox kSearchWindow = [] {
    WindowBox box = kMembersWindow;
    box.fields =
        FieldRows{.first = 13, .count = 1, .left_blocks = 5, .blanks = 24, .right_blocks = 7};
    return box;
}();

// "Name:" ends on the field's first cell; the name is read at row 13, column 22.
constexpr Step kSearchView[] = {
    step::box(kSearchWindow),
    members_title(23, "Data Base:"),
    step::line(13, 16, colours::kYellow, "Name:"),
    step::tone(tones::kPrompt),
};

// The wait has no limit: the message stays until a key is pressed.
constexpr Step kNoMatch[] = {
    step::tone(tones::kFailure),
    step::line(15, 30, colours::kYellow, "No matches found!"),
    step::pause(0),
};

// A body row of the window as one text: 36 full blocks and the shade.
constexpr auto kBodyRow = [] {
    std::array<char, kMembersWindow.width + 1> row{};
    row.fill(static_cast<char>(kFullBlock));
    row.back() = static_cast<char>(kMediumShade);
    return row;
}();
constexpr std::string_view kBodyRowText{kBodyRow.data(), kBodyRow.size()};

// Only the window's top four rows, and no shadow: rows 13 to 18 keep the search window's
// lower part, the typed name still in its field.
constexpr Step kWrongCompany[] = {
    step::tone(tones::kPrompt),
    step::blocks(9, 15, colours::kGreen, kMembersWindow.width),
    members_title(23, "Pirrel:"),
    step::line(10, 15, colours::kDarkGrey, kBodyRowText),
    step::line(11, 15, colours::kDarkGrey, kBodyRowText),
    step::line(12, 15, colours::kDarkGrey, kBodyRowText),
    step::line(11, 20, colours::kYellow, "Wrong Company!"),
    step::pause(2),
};

// A text made of two at compile time, for a row that ends in a setting.
template <std::size_t N>
struct JoinedText {
    std::array<char, N> chars{};
    constexpr std::string_view view() const { return {chars.data(), N}; }
};

constexpr std::string_view kEmailLabel = "E-MAIL: ";
constexpr auto kLeaderEmailRow = [] {
    JoinedText<kEmailLabel.size() + leader_email.size()> row;
    std::copy(kEmailLabel.begin(), kEmailLabel.end(), row.chars.begin());
    std::copy(leader_email.begin(), leader_email.end(), row.chars.begin() + kEmailLabel.size());
    return row;
}();

// A record card: the window's title and five rows, in the one layout both cards share.
struct MemberRecord {
    std::string_view title;
    std::string_view name;
    std::string_view age;
    std::string_view rank;
    std::string_view email;
    std::string_view quote;
};

constexpr MemberRecord kLeader{
    .title = "Vald:",
    .name = "Name: Vald",
    .age = "Age: 13",
    .rank = "Rank: Leader (heh, heh)",
    .email = kLeaderEmailRow.view(),
    .quote = "Quote: I hate proggraming a mouse",
};

constexpr MemberRecord kNewMember{
    .title = "Guest:",
    .name = "Name: New Member here",
    .age = "Age: NA",
    .rank = "Rank: NA",
    .email = "E-MAIL: NA",
    .quote = "Quote: NA",
};

constexpr std::string_view kCardChoices = "N for new search B for back";
constexpr KeysNamed kCardKeys[] = {{0, 16, "n"}, {17, 10, "b"}};

// The card covers exactly the search window's cells, its name field full again. Its
// tone sounds before it is drawn; its prompt comes without one.
constexpr std::array<Step, 9> record_card(const MemberRecord& record) {
    return {{
        step::tone(tones::kPrompt),
        step::box(kMembersWindow),
        members_title(23, record.title),
        step::line(11, 16, colours::kYellow, record.name),
        step::line(12, 16, colours::kYellow, record.age),
        step::line(13, 16, colours::kYellow, record.rank),
        step::line(14, 16, colours::kYellow, record.email),
        step::line(15, 16, colours::kYellow, record.quote),
        step::naming(17, 20, colours::kYellow, kCardChoices, kCardKeys),
    }};
}

constexpr auto kLeaderCard = record_card(kLeader);
constexpr auto kNewMemberCard = record_card(kNewMember);

// What a typed name brings up; only a record card reads a command.
struct Answer {
    std::span<const Step> picture;
    bool is_card;
};

// A name matches only in one of its two forms exactly: case matters.
struct LookupEntry {
    std::string_view forms[2];
    Answer answer;
};

constexpr LookupEntry kLookup[] = {
    {{"Vald", "vald"}, {kLeaderCard, true}},
    {{"Pirrel", "pirrel"}, {kWrongCompany, false}},
    {{"New", "new"}, {kNewMemberCard, true}},
};
constexpr Answer kNoMatchAnswer{kNoMatch, false};

const Answer& look_up(std::string_view name) {
    for (const LookupEntry& entry : kLookup) {
        if (name == entry.forms[0] || name == entry.forms[1]) return entry.answer;
    }
    return kNoMatchAnswer;
}

// "n" is handled by the screen itself: a new search. Nothing follows the desktop that
// "b" opens, so it runs in the screen's place; any other line matches nothing and ends
// the screen, as an invalid letter closes every other program.
constexpr Command kCardCommands[] = {{'b', open_desktop}};

}  // namespace

Next DataBaseScreen::run(Navigator& nav) {
    Console& console = nav.console();
    for (;;) {
        draw(console, kSearchView);
        console.locate(13, 22);
        std::string typed = console.read_line("");

        const Answer& answer = look_up(typed);
        draw(console, answer.picture);
        if (!answer.is_card) continue;

        typed = command_prompt(console, colours::kYellow, PromptTone::None);
        if (is_command(typed, 'n')) continue;
        return nav.dispatch(typed, kCardCommands);
    }
}

}  // namespace brix
