#pragma once

#include <string>

#include "e2e/pty_session.h"

namespace brix::e2e {

// A sound server that takes connections and never answers: SDL's opening waits on it
// for half a minute.
class SilentSoundServer {
public:
    SilentSoundServer();
    SilentSoundServer(const SilentSoundServer&) = delete;
    SilentSoundServer& operator=(const SilentSoundServer&) = delete;
    ~SilentSoundServer();

    bool listening() const { return m_listening; }
    // What PULSE_SERVER names it by.
    std::string address() const { return "unix:" + m_path; }
    // Takes a client's connection and its first message within `timeout`: by then the
    // client has set itself up (its cookie among the rest) and waits for an answer.
    bool greeted(Millis timeout);

private:
    std::string m_path;
    int m_fd = -1;
    int m_client = -1;
    bool m_listening = false;
};

}  // namespace brix::e2e
