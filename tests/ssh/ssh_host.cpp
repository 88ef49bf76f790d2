/*
 * Starts an sshd through a script on a free port and drives the ssh client's screen from the login
 * box to the Clock. A host first gets its folder, with another host's keys when one is given, and
 * then its server, whose log goes into that folder. Client options are built from the same folder,
 * so the host must exist before a client connects. The screen helpers build on one another: each
 * expects the screen that the one before it left, and reports failure as false.
 */
#include "ssh/ssh_host.h"

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "e2e/brix_places.h"
#include "e2e/brix_session.h"

namespace brix::ssh {
namespace {

// The name is copied into the string at once, since getpwuid may reuse its storage on the next
// call.
std::string user_name() {
    const passwd* entry = getpwuid(geteuid());
    if (entry == nullptr) throw std::runtime_error("this user has no name to log in with");
    return entry->pw_name;
}

// The folder made, with the other host's keys in it when there is one.
std::string prepared_folder(std::string folder, const SshHost* keys_from) {
    namespace fs = std::filesystem;
    // A folder that already exists is no error, so keys from an earlier run stay unless another
    // host's overwrite them.
    fs::create_directories(folder);
    if (keys_from == nullptr) return folder;
    for (const char* key : {"host_key", "client_key"}) {
        for (const std::string& file : {std::string(key), std::string(key) + ".pub"}) {
            fs::copy_file(fs::path(keys_from->folder()) / file, fs::path(folder) / file,
                          fs::copy_options::overwrite_existing);
        }
        // ssh and sshd refuse a private key that others may read.
        fs::permissions(fs::path(folder) / key, fs::perms::owner_read | fs::perms::owner_write);
    }
    return folder;
}

// The ten characters fill columns 68 to 77, so a cursor at 78 means that nothing has been typed
// after the prompt.
bool desktop_prompt_shown(const PtySession& session) {
    return session.text_at(2, 68, 10) == "Command:? " && session.cursor_row() == 2 &&
           session.cursor_col() == 78;
}

}  // namespace

std::string test_folder(std::string_view name) {
    return std::string(SSH_TEST_DIR) + "/" + std::string(name);
}

// The folder comes first, as the server's log and environment name it. The listener may be called
// again with another port when a start loses its own, so it builds the settings anew each time.
SshHost::SshHost(std::string folder, const SshHost* keys_from)
    : m_folder(prepared_folder(std::move(folder), keys_from)),
      m_server(
          [&](int port) {
              return Listener{{SERVE_SSH_SCRIPT},
                              {"SSH_PORT=" + std::to_string(port), "SSH_DIR=" + m_folder,
                               std::string("BRIX=") + e2e::brix_program()}};
          },
          m_folder + "/server.log") {}

std::string start_host(std::optional<SshHost>& host, std::string folder, const SshHost* keys_from) {
    try {
        // When the constructor throws, the optional stays empty. A server that runs but never
        // listens throws another type, which passes through to the caller.
        host.emplace(std::move(folder), keys_from);
    } catch (const EndedEarly& ended) {
        constexpr int kCannotServeHere = 77;
        // The exit code counts only after a normal exit: exit 77 arrives as wait status 19712 (77
        // * 256), while death by a signal is rethrown.
        if (!WIFEXITED(ended.status) || WEXITSTATUS(ended.status) != kCannotServeHere) throw;
        return ended.what();
    }
    return "";
}

// The port is given apart from the host, so that a balancer's port can be used with the host's
// client key. BatchMode makes ssh fail rather than wait at a question.
e2e::SessionOptions ssh_options(const SshHost& host, int port, const std::string& known_hosts) {
    if (access(kSshClient, X_OK) != 0) {
        throw std::runtime_error(std::string(kSshClient) +
                                 " is missing: apt-get install openssh-client");
    }
    e2e::SessionOptions options;
    // No configuration file and no agent: the key given, and the host key known, alone.
    options.arguments = {"-F",
                         "/dev/null",
                         "-i",
                         host.folder() + "/client_key",
                         "-o",
                         "UserKnownHostsFile=" + known_hosts,
                         "-o",
                         "GlobalKnownHostsFile=/dev/null",
                         "-o",
                         "BatchMode=yes",
                         "-o",
                         "LogLevel=ERROR",
                         "-p",
                         std::to_string(port),
                         user_name() + "@127.0.0.1"};
    return options;
}

bool login_box_arrives(PtySession& session) {
    return session.wait_until([&] { return e2e::login_box_shown(session); }, Millis{10000});
}

// The key is sent at least once, even if the condition already holds, and at most five times with
// up to a second's wait after each.
bool press_until(PtySession& session, std::string_view key, const std::function<bool()>& shown) {
    for (int presses = 0; presses < 5; ++presses) {
        session.send(key);
        if (session.wait_until(shown, Millis{1000})) return true;
    }
    return false;
}

bool guest_at_desktop(PtySession& session) {
    constexpr std::string_view kEscape = "\x1b";
    // Each step runs only if the one before succeeded. The first Escape presses end the greeting,
    // the next ones the notice.
    return login_box_arrives(session) && e2e::type_line_at(session, 7, 40, "guest\r") &&
           session.wait_for_text(11, 30, "Wecome Guest!") &&
           press_until(session, kEscape,
                       [&] {
                           return session.text_at(4, 26, 34) ==
                                  "Being a guest you may only go into";
                       }) &&
           press_until(session, kEscape, [&] { return desktop_prompt_shown(session); });
}

bool open_clock(PtySession& session) {
    return e2e::type_line_at(session, 2, 78, "a\r") &&
           session.wait_for_text(9, 23, "Applications") &&
           e2e::type_line_at(session, 2, 78, "c\r") &&
           session.wait_for_text(9, 19, "Hold ALT press 1 then B to go back");
}

bool guest_in_clock(PtySession& session) {
    return guest_at_desktop(session) && open_clock(session);
}

std::string clock_time(const PtySession& session) {
    return session.text_at(6, 20, 11);
}

}  // namespace brix::ssh
