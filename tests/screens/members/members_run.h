#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "console/console.h"
#include "desktop/desktop.h"
#include "navigation/navigation.h"
#include "screens/screen_run.h"
#include "support/picture.h"
#include "support/scripted_frontend.h"

namespace brix::testing {

// The members' window with a cell of the desktop around it, and the labels of row 19 below.
inline constexpr Region kAround{8, 13, 19, 53};

// Keeps every presented picture, and for each tone the picture that the user saw last
// before it started: since a tone waits for the one before it, presenting the screen
// meanwhile, that picture shows what a screen had drawn when its tone came.
class ToneWatchingFrontend : public RecordingFrontend {
public:
    // The picture last presented before the tone, if any was.
    std::optional<Grid> before_tone(std::size_t tone) const {
        const std::size_t count = m_frames_before_tone.at(tone);
        if (count == 0) return std::nullopt;
        return frames()[count - 1];
    }
    // The first picture presented after the tone started: what its wait showed.
    std::optional<Grid> after_tone(std::size_t tone) const {
        const std::size_t count = m_frames_before_tone.at(tone);
        if (count >= frames().size()) return std::nullopt;
        return frames()[count];
    }

protected:
    void sound(int hertz, Micros duration) override {
        RecordingFrontend::sound(hertz, duration);
        m_frames_before_tone.push_back(frames().size());
    }

private:
    std::vector<std::size_t> m_frames_before_tone;
};

// The member desktop, opened fresh without a login, and every desktop after it counted.
// The keys are scripted first; run() goes until the first desktop has ended (true) or
// the system waits for a key the script does not have (false).
class MembersRun {
public:
    MembersRun() {
        s_desktops_opened = 0;
        m_nav.set_session(SessionKind::Member);
    }

    ToneWatchingFrontend& keys() { return m_frontend; }
    bool run() {
        try {
            m_nav.open(open_desktop);
        } catch (const ScriptExhausted&) {
            return false;
        }
        return true;
    }

    const Grid& grid() const { return m_console.display().grid(); }
    const Navigator& nav() const { return m_nav; }
    static int desktops_opened() { return s_desktops_opened; }

private:
    static Next counted_desktop(Navigator& nav) {
        ++s_desktops_opened;
        return MemberDesktop::run(nav);
    }

    // A screen is a plain function, so the count has to live outside the run.
    static inline int s_desktops_opened = 0;

    ToneWatchingFrontend m_frontend;
    Console m_console{m_frontend};
    Navigator m_nav{m_console, {counted_desktop, GuestDesktop::run}};
};

}  // namespace brix::testing
