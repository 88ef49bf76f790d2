#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brix::testing {

// The program of that name on the PATH, where there is one.
std::optional<std::filesystem::path> find_program(std::string_view name);

// An X server (Xvfb) on a display number of its own choosing, with one screen of that size in
// 24-bit colour, stopped at the end.
class XServer {
public:
    XServer(const std::filesystem::path& xvfb, int width, int height);
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer();

    // Such as ":3"; empty when the server did not start.
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

}  // namespace brix::testing
