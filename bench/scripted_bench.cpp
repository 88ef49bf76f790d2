// The whole system on a scripted front end, with the real password check: how fast the
// navigation engine opens screens, what an activation costs at the depth bound, and a soak
// of a million random keys through every screen with resident memory and stack depth
// sampled as it goes. Time is virtual and passes only while the system waits, so every
// figure is the system's own work.
#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "crypt_check/crypt_password_check.h"
#include "navigation/navigation.h"
#include "support/proc_files.h"
#include "support/typing_frontend.h"
#include "system/system.h"

namespace {

using namespace brix;
using WallClock = std::chrono::steady_clock;

// Thrown by the front end when its run has had all its keys: it unwinds every activation.
struct RunOver {};

// ---------------------------------------------------------------------------------------
// Telling the screens apart by their pictures

// A text that only one screen draws at that place. Checked in order, so a window drawn
// over another comes before the one it covers.
struct Marker {
    std::string_view screen;
    int row;
    int col;
    std::string_view text;
    int colour = -1;           // the first cell's colour too, where the text alone is shared
    std::string_view letters;  // what its prompt takes; empty: it asks for a name or a key
};

// clang-format off
constexpr Marker kMarkers[] = {
    {"Exit confirmation",     13, 30, "Exit?", -1, "ny"},
    {"Find",                   4, 24, "Find", -1, ""},
    {"Rename",                 4, 24, "Rename", -1, ""},
    {"New",                    4, 24, "New", -1, ""},
    {"Delete",                 4, 24, "Delete", -1, ""},
    {"Save as",                4, 24, "Save as...", -1, ""},
    {"Quick Load",             4, 18, "Quick Load", -1, ""},
    {"Change",                 4, 24, "Change", -1, ""},
    {"File menu",              3,  6, "ind", -1, "xfrnd"},
    {"Sound OK box",           8, 13, "OK!", -1, ""},
    {"Sound config",           8, 13, "C sound", -1, "sp"},
    {"VGA loading",            8, 11, "PLEASE WAIT...", -1, ""},
    {"Video config",           8, 13, "SICII graphics", -1, "av"},
    {"Config",                 8, 13, "ound config", -1, "sv"},
    {"Options menu",           3, 12, "Re", -1, "lcdf"},
    {"Help screen",            6, 17, "Welcome to Help!", -1, "b"},
    {"Using Help",             5, 18, "Using Help", -1, "b"},
    {"About box",              5, 14, "About Kalvorn Inc. Brix", -1, "b"},
    {"Help menu",              4, 23, "sing Help", -1, "lub"},
    {"Files window",          11,  7, "<NO FILES FOUND>", -1, "b"},
    {"Setup window",          10, 20, "Kalvorn Inc. Brix setup", -1, "b"},
    {"Display window",         8, 22, "Standard:", -1, "b"},
    {"Main window",           12, 27, "Main", -1, "lsd"},
    {"Deal or exit menu",      6,  6, "xit", -1, "ed"},
    {"Solitare, dealt",        6,  3, "\xdb", 4, "lf"},
    {"Solitare",               3, 30, "Solitare", -1, "lf"},
    {"Games window",          10, 17, "Games", -1, "bo"},
    {"Clock",                  5, 22, "Time:", -1, "b"},
    {"Type",                  10, 10, "SAVE?", -1, "enq"},
    {"Type",                   4, 30, "Type", -1, ""},
    {"Draw",                   3, 30, "Draw", -1, "bf"},
    {"Applications window",    9, 23, "Applications", -1, "atc"},
    {"Data Base",             17, 20, "N for new search", -1, "nb"},
    {"Data Base",              9, 23, "Data Base:", -1, ""},
    {"Top Secret projects",   12, 16, "Copper Fin", -1, ""},
    {"All user names",         9, 23, "All User Names", -1, ""},
    {"Member programs",       12, 17, "Member ", -1, "f"},
    {"Top Secret menu",       12, 16, "Top Secret ", -1, "pum"},
    {"Login",                  4, 26, "Being a guest", -1, ""},  // its guest notice
    {"Login",                  5, 36, "User Login:", -1, ""},
    {"Member desktop",        19, 59, "ata Base", -1, "fipgmadt"},
    {"Guest desktop",         19, 27, "ain", -1, "fipgma"},
};
// clang-format on
constexpr std::size_t kMarkerCount = std::size(kMarkers);
constexpr std::size_t kUnknown = kMarkerCount;

// Screens that draw nothing of their own, so no picture can show them.
constexpr std::string_view kUnseeable[] = {"Member files (it only opens a desktop)"};

bool shows(const Grid& grid, const Marker& m) {
    for (std::size_t i = 0; i < m.text.size(); ++i) {
        const int col = m.col + static_cast<int>(i);
        if (!grid.contains(m.row, col)) return false;
        const Cell& cell = grid.at(m.row, col);
        if (cell.glyph != static_cast<std::uint8_t>(m.text[i])) return false;
        if (i == 0 && m.colour >= 0 && cell.colour != m.colour) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// The front end: a person at the keyboard, typing a line whenever the system waits for
// one, as the tests' random keys do. Whoever drives it gives it its keys a line at a time,
// so that a million keys cost the run no memory and each line can depend on the screen.

class TypistFrontend final : public testing::TypingFrontend {
public:
    class Typist {
    public:
        virtual ~Typist() = default;
        // The system waits for a key and none is on its way: type something.
        virtual void type_line(TypistFrontend& f) = 0;
        // During a timed wait (a tone, a pause, the Clock's polling): whether to start
        // the next line now rather than let the wait run out.
        virtual bool types_during(Micros) { return false; }
    };

    explicit TypistFrontend(Typist& typist, std::uint64_t key_limit = ~0ull)
        : m_typist(typist), m_key_limit(key_limit) {
        // A soak types for days of virtual time.
        set_time_limit(Micros::max());
    }

    void watch(const Console& console) { m_console = &console; }
    void watch(const Navigator& nav) { m_nav = &nav; }
    const Navigator& nav() const { return *m_nav; }

    // A key `after` the one before it, or after the system asked for the line.
    void press(Key key, Micros after) { press_during_wait(key, after); }
    void press(std::string_view text, Micros gap) {
        for (char c : text) press(Key::character(static_cast<std::uint8_t>(c)), gap);
    }
    void press_line(std::string_view text, Micros gap = Micros{1000}) {
        press(text, gap);
        press(keys::kEnter, gap);
    }
    // Called as every key is handed over, with the count of keys before it.
    void on_key(std::function<void(std::uint64_t)> hook) { m_on_key = std::move(hook); }

    // The screen the grid shows, or kUnknown.
    std::size_t current() const { return m_current; }
    bool at(std::string_view screen) const {
        return m_current < kMarkerCount && kMarkers[m_current].screen == screen;
    }
    const Grid& grid() const { return m_console->display().grid(); }
    std::uint64_t keys() const { return m_keys; }
    std::uint64_t faults() const { return m_faults; }
    std::uint64_t low_tones() const { return m_low_tones; }
    bool seen(std::size_t marker) const { return m_seen[marker]; }
    // The deepest stack of activations, and the lowest frame address the system reached
    // on its way to the keyboard, since the last call.
    int take_deepest() {
        const int d = m_deepest;
        m_deepest = m_nav != nullptr ? m_nav->depth() : 0;
        return d;
    }
    std::uintptr_t take_lowest_frame() {
        const std::uintptr_t f = m_lowest_frame;
        m_lowest_frame = ~std::uintptr_t{0};
        return f;
    }
    static std::uintptr_t frame_address() {
        return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    }

protected:
    void show(const Grid& grid, const GridChanges& changes,
              std::optional<Position> cursor) override {
        TypingFrontend::show(grid, changes, cursor);
        ++m_presents;
        const GridSize size = size_of(grid.mode());
        if (grid.rows() != size.rows || grid.cols() != size.cols) ++m_faults;
        if (cursor && !grid.contains(cursor->row, cursor->col)) ++m_faults;
        if (m_nav != nullptr && m_nav->depth() > Navigator::kMaxDepth) ++m_faults;
        identify();
    }

    Input read_key(Micros deadline) override {
        m_lowest_frame = std::min(m_lowest_frame, frame_address());
        if (m_nav != nullptr) m_deepest = std::max(m_deepest, m_nav->depth());
        const Input input = TypingFrontend::read_key(deadline);
        if (input.kind == Input::Kind::Key) {
            if (m_on_key) m_on_key(m_keys);
            ++m_keys;
        }
        return input;
    }

    // Counted, not kept: a soak sounds millions.
    void sound(int hertz, Micros /*duration*/) override {
        ++m_tones;
        if (hertz == 40) ++m_low_tones;
    }

private:
    void type_when_asked() override {
        if (m_keys >= m_key_limit) throw RunOver{};
        // The system may have drawn since it last presented: it takes the keys already
        // typed before it shows its picture.
        identify();
        m_typist.type_line(*this);
    }
    bool types_during(Micros wait) override {
        const bool queued = m_console != nullptr && m_console->keys_waiting() > 0;
        return !queued && m_typist.types_during(wait);
    }

    void identify() {
        m_current = kUnknown;
        if (m_console == nullptr) return;
        const Grid& grid = m_console->display().grid();
        for (std::size_t i = 0; i < kMarkerCount; ++i) {
            if (!shows(grid, kMarkers[i])) continue;
            m_seen[i] = true;
            if (m_current == kUnknown) m_current = i;
        }
    }

    Typist& m_typist;
    std::uint64_t m_key_limit;
    const Console* m_console = nullptr;
    const Navigator* m_nav = nullptr;
    std::function<void(std::uint64_t)> m_on_key;
    std::size_t m_current = kUnknown;
    std::array<bool, kMarkerCount> m_seen{};
    std::uint64_t m_keys = 0;
    std::uint64_t m_presents = 0;
    std::uint64_t m_faults = 0;
    std::uint64_t m_tones = 0;
    std::uint64_t m_low_tones = 0;
    int m_deepest = 0;
    std::uintptr_t m_lowest_frame = ~std::uintptr_t{0};
};

// The whole system as the terminal program runs it, on that front end's keyboard and screen.
struct System {
    TypistFrontend frontend;
    CryptPasswordCheck check;
    std::optional<testing::OneRun> boot;
    std::optional<Console> console;
    std::optional<Navigator> nav;
    int boots = 0;
    int endings = 0;

    explicit System(TypistFrontend::Typist& typist, std::uint64_t key_limit = ~0ull)
        : frontend(typist, key_limit) {}

    // Boots again after every ending, as a user starting the program again would, until
    // the front end has no more keys. Each boot has a front end's lifecycle, a console and a
    // navigator of its own, as each run of the program has: the end of the system leaves
    // their state behind.
    void run() {
        try {
            for (;;) {
                nav.reset();
                console.reset();
                boot.emplace(frontend);
                console.emplace(*boot);
                frontend.watch(*console);
                nav.emplace(*console, brix_desktop());
                nav->set_password_check(check);
                frontend.watch(*nav);
                ++boots;
                run_top_level(*nav);
                ++endings;
            }
        } catch (const RunOver&) {
        }
    }
};

// ---------------------------------------------------------------------------------------
// Memory

struct Memory {
    long resident_kb = 0;
    long heap_in_use_kb = 0;
};

Memory memory_now() {
    Memory m;
    m.resident_kb = testing::status_number(testing::kThisProcess, "VmRSS").value_or(0);
    m.heap_in_use_kb = static_cast<long>(mallinfo2().uordblks / 1024);
    return m;
}

long peak_resident_kb() {
    return testing::status_number(testing::kThisProcess, "VmHWM").value_or(0);
}

double processor_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The leader's login, a line each time the login asks, then the key that ends the wait
// after "APPROVED!". False once it is all typed.
class LeaderLogin {
public:
    bool type(TypistFrontend& f) {
        static constexpr std::string_view kLines[] = {"Vald", "Leader", "vortex"};
        if (m_step < 3) {
            f.press_line(kLines[m_step++]);
            return true;
        }
        if (m_step == 3) {
            f.press(Key::character(' '), Micros{1000});
            ++m_step;
            return true;
        }
        return false;
    }

private:
    int m_step = 0;
};

// ---------------------------------------------------------------------------------------
// The navigation engine: screens opened per second

// A round from the member desktop back to it; each line opens the screens it counts.
struct RoundLine {
    std::string_view keys;
    int opens;
};
// clang-format off
constexpr RoundLine kRound[] = {
    {"p", 1}, {"l", 1}, {"b", 1},                // Help menu, Help, the desktop
    {"p", 1}, {"u", 1}, {"b", 1},                // Help menu, Using Help, the desktop
    {"m", 1}, {"s", 1}, {"b", 1},                // Main, Setup, the desktop
    {"m", 1}, {"d", 1}, {"b", 1},                // Main, Display, the desktop
    {"a", 1}, {"a", 1}, {"b", 1},                // Applications, Draw, the desktop
    {"a", 1}, {"t", 1}, {"hello", 0}, {"n", 1},  // Applications, Type, its text, the desktop
    {"i", 1}, {"f", 1}, {"v", 1}, {"a", 1},      // Options, Config, Video, the desktop
    {"t", 1}, {"m", 1}, {"x", 1},                // Top Secret, Member programs, the desktop
    {"d", 1}, {"Vald", 0}, {"b", 1},             // Data Base, the leader's card, the desktop
};
// clang-format on

int screens_per_round() {
    int n = 0;
    for (const RoundLine& line : kRound) n += line.opens;
    return n;
}

class RoundTypist final : public TypistFrontend::Typist {
public:
    explicit RoundTypist(int rounds) : m_rounds(rounds) {}

    void type_line(TypistFrontend& f) override {
        if (m_login.type(f)) return;
        if (m_line == 0 && m_done == 0) {
            m_start = WallClock::now();
            m_cpu_start = processor_seconds();
            m_at_desktop_each_round = f.at("Member desktop");
        }
        if (m_line == std::size(kRound)) {
            m_line = 0;
            m_at_desktop_each_round = m_at_desktop_each_round && f.at("Member desktop");
            if (++m_done == m_rounds) {
                m_seconds = std::chrono::duration<double>(WallClock::now() - m_start).count();
                m_cpu = processor_seconds() - m_cpu_start;
                throw RunOver{};
            }
        }
        f.press_line(kRound[m_line++].keys);
    }

    int done() const { return m_done; }
    double seconds() const { return m_seconds; }
    double cpu() const { return m_cpu; }
    bool at_desktop_each_round() const { return m_at_desktop_each_round; }

private:
    LeaderLogin m_login;
    int m_rounds;
    int m_done = 0;
    std::size_t m_line = 0;
    bool m_at_desktop_each_round = false;
    WallClock::time_point m_start;
    double m_cpu_start = 0;
    double m_seconds = 0;
    double m_cpu = 0;
};

void screens_per_second() {
    RoundTypist typist(20000);
    System system(typist);
    system.run();
    const long screens = static_cast<long>(typist.done()) * screens_per_round();
    const double rate = static_cast<double>(screens) / typist.seconds();
    std::printf(
        "screens opened:      %.0f screens/s, %.2f us each (%ld screens in %.2f s, %.2f s of "
        "processor)   (target >= 100000: %s)\n",
        rate, 1e6 / rate, screens, typist.seconds(), typist.cpu(),
        rate >= 100000 ? "met" : "MISSED");
    std::printf(
        "                     %d rounds of %d screens, each from the member desktop back to "
        "it: %s; depth %d at the end, deepest %d\n",
        typist.done(), screens_per_round(), typist.at_desktop_each_round() ? "yes" : "NO",
        system.nav->depth(), system.nav->deepest());
}

// Each "t", "m", "f" from the member desktop opens Member Files from the Member programs
// window, which has a step of its own after it: one activation more, with a desktop on
// top. Measured at the desktop's prompt near the bottom and at the bound.
class ClimbTypist final : public TypistFrontend::Typist {
public:
    struct Sample {
        int depth = 0;
        std::uintptr_t frame = 0;
        Memory memory;
    };

    void type_line(TypistFrontend& f) override {
        if (m_login.type(f)) return;
        if (f.at("Member desktop")) {
            const int depth = f.nav().depth();
            if (m_low.depth == 0) m_low = {depth, TypistFrontend::frame_address(), memory_now()};
            if (depth == Navigator::kMaxDepth && m_high.depth == 0) {
                m_high = {depth, TypistFrontend::frame_address(), memory_now()};
                m_low_tones_at_bound = f.low_tones();
            }
            if (m_high.depth != 0 && ++m_rounds_past_bound > kRoundsPastBound) {
                m_low_tones_at_bound = f.low_tones() - m_low_tones_at_bound;
                m_depth_after = depth;
                throw RunOver{};
            }
        }
        f.press_line("t");
        f.press_line("m");
        f.press_line("f");
    }

    static constexpr int kRoundsPastBound = 5;
    Sample m_low;
    Sample m_high;
    int m_rounds_past_bound = 0;
    std::uint64_t m_low_tones_at_bound = 0;
    int m_depth_after = 0;

private:
    LeaderLogin m_login;
};

void memory_per_activation() {
    ClimbTypist typist;
    System system(typist);
    system.run();
    const ClimbTypist::Sample& low = typist.m_low;
    const ClimbTypist::Sample& high = typist.m_high;
    const int levels = high.depth - low.depth;
    if (high.depth == 0 || levels <= 0) {
        std::printf("depth bound:         never reached\n");
        return;
    }
    const auto stack = static_cast<double>(low.frame - high.frame);
    std::printf(
        "depth bound:         %d activations, climbed from %d; %d rounds past it: depth %d, "
        "deepest %d, %llu low tones of refusal\n",
        high.depth, low.depth, ClimbTypist::kRoundsPastBound, typist.m_depth_after,
        system.nav->deepest(), static_cast<unsigned long long>(typist.m_low_tones_at_bound));
    std::printf(
        "memory per activation: stack %.0f bytes (%.0f KB for %d activations), heap %+.1f bytes, "
        "resident %+.0f bytes (%ld KB at depth %d, %ld KB at depth %d)\n",
        stack / levels, stack / 1024, levels,
        1024.0 * static_cast<double>(high.memory.heap_in_use_kb - low.memory.heap_in_use_kb) /
            levels,
        1024.0 * static_cast<double>(high.memory.resident_kb - low.memory.resident_kb) / levels,
        low.memory.resident_kb, low.depth, high.memory.resident_kb, high.depth);
}

// ---------------------------------------------------------------------------------------
// The soak: random keys through every screen

class SoakTypist final : public TypistFrontend::Typist {
public:
    explicit SoakTypist(unsigned seed) : m_random(seed) {}

    void type_line(TypistFrontend& f) override {
        const std::size_t screen = f.current();
        // The login's name prompt: no name typed yet, so no greeting's wait either.
        if (f.at("Login") && f.grid().at(7, 40).glyph == ' ' && f.grid().at(8, 38).glyph != '?') {
            type_login(f);
            return;
        }
        std::string_view letters = screen < kMarkerCount ? kMarkers[screen].letters : kAll;
        if (f.at("Clock") && pick(0, 9) < 7) f.press(keys::kCtrlA, gap());
        const int roll = pick(0, 99);
        if (f.at("Data Base") && letters.empty() && roll < 50) {
            static constexpr std::string_view kNames[] = {"Vald", "vald", "Pirrel", "New", "new"};
            line(f, kNames[pick(0, 4)]);
        } else if (!letters.empty() && roll < 75) {
            std::string one(1, letters[pick(0, static_cast<int>(letters.size()) - 1)]);
            if (pick(0, 3) == 0) one[0] = static_cast<char>(one[0] - 'a' + 'A');
            line(f, one);
        } else if (roll < 85) {
            line(f, std::string(1, kAll[pick(0, static_cast<int>(kAll.size()) - 1)]));
        } else if (roll < 95) {
            std::string word;
            for (int n = pick(0, 8); n > 0; --n) word += static_cast<char>(pick('a', 'z'));
            line(f, word);
        } else {
            // Any keys at all: editing keys, controls, keys without a character.
            for (int n = pick(0, 6); n > 0; --n) {
                f.press(pick(0, 3) == 0 ? Key::scan_code(static_cast<std::uint8_t>(pick(1, 0x86)))
                                        : Key::character(static_cast<std::uint8_t>(pick(1, 255))),
                        gap());
            }
            f.press(keys::kEnter, gap());
        }
    }

    // The Clock's polling and the timed pauses: now and then a line comes during them.
    bool types_during(Micros wait) override { return wait >= Micros{5000} && pick(0, 3) == 0; }

    std::uint64_t member_logins = 0;
    std::uint64_t guest_logins = 0;
    std::uint64_t wrong_logins = 0;

private:
    static constexpr std::string_view kAll = "abcdefgilmnopqrstuvxy";

    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_random); }
    Micros gap() { return pick(0, 99) < 3 ? Micros{2'500'000} : Micros{pick(0, 30'000)}; }
    void line(TypistFrontend& f, std::string_view text) {
        for (char c : text) f.press(Key::character(static_cast<std::uint8_t>(c)), gap());
        f.press(keys::kEnter, gap());
    }

    // Mostly a guest, whose login costs nothing; now and then a member, whose password
    // check is the real one and costs some 35 ms, and now and then a wrong password.
    void type_login(TypistFrontend& f) {
        const int roll = pick(0, 999);
        if (roll < 3) {
            ++member_logins;
            line(f, "Vald");
            line(f, "Leader");
            line(f, "vortex");
        } else if (roll < 6) {
            ++member_logins;
            line(f, "Demo user");
            line(f, "tester");
            line(f, "lanterns");
        } else if (roll < 7) {
            ++wrong_logins;
            line(f, "Vald");
            line(f, "Leader");
            line(f, "vortec");
        } else {
            ++guest_logins;
            line(f, pick(0, 1) == 0 ? "guest" : "Guest");
        }
    }

    std::mt19937 m_random;
};

void soak(std::uint64_t total_keys) {
    const std::uint64_t every = std::max<std::uint64_t>(total_keys / 10, 1);
    SoakTypist typist(20240305);
    System system(typist, total_keys);
    const std::uintptr_t base = TypistFrontend::frame_address();
    const auto start = WallClock::now();
    std::printf("soak: %llu random keys through every screen, sampled every %llu keys\n",
                static_cast<unsigned long long>(total_keys),
                static_cast<unsigned long long>(every));
    std::printf("  %9s %8s %9s %12s %14s %16s %7s %8s %9s\n", "keys", "seconds", "resident",
                "heap in use", "depth (now)", "deepest since", "stack", "boots", "virtual");
    auto sample = [&](std::uint64_t typed) {
        const Memory m = memory_now();
        const int depth = system.nav ? system.nav->depth() : 0;
        const int deepest = system.frontend.take_deepest();
        const std::uintptr_t lowest = system.frontend.take_lowest_frame();
        const double stack_kb =
            lowest == ~std::uintptr_t{0} ? 0.0 : static_cast<double>(base - lowest) / 1024.0;
        std::printf("  %9llu %8.1f %6ld KB %9ld KB %14d %16d %4.0f KB %8d %7.1f h\n",
                    static_cast<unsigned long long>(typed),
                    std::chrono::duration<double>(WallClock::now() - start).count(), m.resident_kb,
                    m.heap_in_use_kb, depth, deepest, stack_kb, system.boots,
                    std::chrono::duration<double>(system.frontend.now()).count() / 3600.0);
    };
    system.frontend.on_key([&](std::uint64_t typed) {
        if (typed % every == 0) sample(typed);
    });
    system.run();

    std::size_t seen = 0;
    std::string missing;
    std::vector<std::string_view> screens;
    for (std::size_t i = 0; i < kMarkerCount; ++i) {
        const std::string_view name = kMarkers[i].screen;
        if (std::find(screens.begin(), screens.end(), name) != screens.end()) continue;
        bool any = false;
        for (std::size_t j = i; j < kMarkerCount; ++j) {
            any = any || (kMarkers[j].screen == name && system.frontend.seen(j));
        }
        screens.push_back(name);
        if (any) {
            ++seen;
        } else {
            missing += " [" + std::string(name) + "]";
        }
    }
    std::printf("  screens shown: %zu of the %zu that draw a picture of their own%s%s; ", seen,
                screens.size(), missing.empty() ? "" : ", never:", missing.c_str());
    std::printf("with no picture of its own: %zu (%.*s)\n", std::size(kUnseeable),
                static_cast<int>(kUnseeable[0].size()), kUnseeable[0].data());
    std::printf(
        "  logins: %llu guest, %llu member, %llu wrong password; endings %llu; faults (grid "
        "size, cursor outside, past the depth bound): %llu; largest resident size %ld KB\n",
        static_cast<unsigned long long>(typist.guest_logins),
        static_cast<unsigned long long>(typist.member_logins),
        static_cast<unsigned long long>(typist.wrong_logins),
        static_cast<unsigned long long>(system.endings),
        static_cast<unsigned long long>(system.frontend.faults()), peak_resident_kb());
}

}  // namespace

// Usage: brix_scripted_bench [keys of the soak, a million unless given]
int main(int argc, char** argv) {
    const std::uint64_t soak_keys = argc > 1 ? std::stoull(argv[1]) : 1'000'000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf(
        "the whole system on a scripted front end (virtual time, the real password check)\n");
    screens_per_second();
    memory_per_activation();
    soak(soak_keys);
    return 0;
}
