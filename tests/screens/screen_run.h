#pragma once

#include <optional>
#include <vector>

#include "console/console.h"
#include "desktop_picture/pieces.h"
#include "navigation/navigation.h"
#include "support/picture.h"
#include "support/scripted_frontend.h"

namespace brix::testing {

// Keeps every picture the console presents: what the user saw at each wait.
class RecordingFrontend : public ScriptedFrontend {
public:
    const std::vector<Grid>& frames() const { return m_frames; }

protected:
    void show(const Grid& grid, const GridChanges& changes,
              std::optional<Position> cursor) override {
        ScriptedFrontend::show(grid, changes, cursor);
        m_frames.push_back(grid);
    }

private:
    std::vector<Grid> m_frames;
};

// One screen opened on its own over the desktop's grey background. The desktop it goes
// back to is a stand-in that leaves the picture as it is and waits for a line on the
// bottom row, so the screen's last picture can be looked at.
class ScreenRun {
public:
    ScreenRun() {
        m_console.set_mode(Mode::Vga12);
        draw_desktop_background(m_console);
    }

    RecordingFrontend& keys() { return m_frontend; }
    // Runs the screen with the keys scripted so far, until it ends or the system waits
    // for a key the script does not have.
    void open(ScreenFn screen) {
        try {
            m_nav.open(screen);
        } catch (const ScriptExhausted&) {
        }
    }

    const Grid& grid() const { return m_console.display().grid(); }
    // The stand-in desktop's "? " on the bottom row shows that the screen went back.
    bool went_back() const { return text_at(grid(), 30, 1, 2) == "? "; }

private:
    static Next stand_in_desktop(Navigator& nav) {
        nav.console().locate(30, 1);
        nav.console().read_line("");
        return kEnd;
    }

    RecordingFrontend m_frontend;
    Console m_console{m_frontend};
    Navigator m_nav{m_console, {stand_in_desktop, stand_in_desktop}};
};

}  // namespace brix::testing
