#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/brix_session.h"
#include "support/child_process.h"
#include "support/proc_files.h"
#include "support/process_memory.h"

namespace brix::e2e {
namespace {

using testing::where_in_memory;

struct Login {
    const char* name;
    const char* rank;
    const char* password;
    const char* welcome;
};

// After the password check, with the desktop waiting for a key: the password typed is in
// none of the bytes sent to the terminal, in no control sequence either, and nowhere in
// the program's memory (the line being edited, the lines read, the keys queued, the
// hashing's buffers). Its first letter is left out of the search: a moved-from short
// string keeps every character but its first.
TEST(Secrets, AfterTheCheckThePasswordIsNeitherInTheOutputNorInMemory) {
    for (const Login& login : {Login{"Vald", "Leader", "vortex", "APPROVED!"},
                               Login{"Demo user", "tester", "lanterns", "Welcome Demo user!"}}) {
        SCOPED_TRACE(login.password);
        Brix brix;
        ASSERT_TRUE(brix.started);
        PtySession& s = brix.session;
        ASSERT_TRUE(type_line_at(s, 7, 40, std::string(login.name) + "\r"));
        ASSERT_TRUE(type_line_at(s, 8, 40, std::string(login.rank) + "\r"));
        ASSERT_TRUE(type_line_at(s, 9, 40, std::string(login.password) + "\r"));
        ASSERT_TRUE(s.wait_for_text(12, 35, login.welcome));
        ASSERT_TRUE(s.wait_until_program_waits(Millis{3000}));

        const std::string_view password = login.password;
        EXPECT_EQ(s.output().find(password), std::string::npos);
        EXPECT_EQ(s.output().find(password.substr(1)), std::string::npos);

        // The session gives this test the right to trace the program (see PtySession).
        bool readable = true;
        const std::string where = where_in_memory(s.pid(), password.substr(1), readable);
        ASSERT_TRUE(readable) << "this test may not read the program's memory";
        EXPECT_EQ(where, "") << "the password is still in memory";
        // The search finds what is there: the terminal's type, in the environment.
        EXPECT_NE(where_in_memory(s.pid(), "xterm-256color", readable), "");
    }
}

// The program keeps only hashes of its passwords: not one of them is in its bytes, in any
// case of letters, as text or as wide characters.
TEST(Secrets, TheProgramHoldsNoPlainPassword) {
    std::ifstream file(brix_program(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 0u);
    std::string lowered = bytes;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // What is there is found: the hashes, and the company's name.
    EXPECT_NE(bytes.find("$7$C6..../...."), std::string::npos);
    EXPECT_NE(lowered.find("kalvorn"), std::string::npos);
    for (const std::string_view password : {"vortex", "lanterns"}) {
        EXPECT_EQ(lowered.find(password), std::string::npos) << password;
        std::string wide;
        for (char c : password) wide += std::string{c, '\0', '\0', '\0'};
        EXPECT_EQ(lowered.find(wide.substr(0, wide.size() - 3)), std::string::npos) << password;
    }
}

// The program started in a terminal of its own, with core files allowed as far as this
// test may allow them (the pseudo-terminal sessions of the other tests allow none), so
// that a limit of 0 is the program's own doing. A test run as root allows any size, and
// starts the program as nobody, since what is to be seen shows only for a process of
// another user than root.
class OwnTerminal {
public:
    OwnTerminal() {
        getrlimit(RLIMIT_CORE, &m_core_limit);
        if (getuid() == 0) m_core_limit.rlim_max = RLIM_INFINITY;
        m_core_limit.rlim_cur = m_core_limit.rlim_max;
        winsize size{};
        size.ws_row = 30;
        size.ws_col = 80;
        int slave = -1;
        if (openpty(&m_master, &slave, nullptr, nullptr, &size) != 0) return;
        std::string program = brix_program();
        std::vector<std::string> arguments = {program};
        if (getuid() == 0) {
            arguments = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                         program};
        }
        testing::Command command;
        command.arguments = std::move(arguments);
        command.environment = {"TERM=xterm-256color"};
        command.only_environment = true;
        command.input = command.output = command.error = testing::kShared;
        command.prepare = [slave, limit = m_core_limit] {
            login_tty(slave);
            setrlimit(RLIMIT_CORE, &limit);
        };
        m_pid = testing::start(command);
        close(slave);
    }
    OwnTerminal(const OwnTerminal&) = delete;
    OwnTerminal& operator=(const OwnTerminal&) = delete;
    ~OwnTerminal() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            testing::wait_for(m_pid);
        }
        if (m_master >= 0) close(m_master);
    }

    pid_t pid() const { return m_pid; }
    // Whether the program started with core files allowed: not where the hard limit is 0
    // already and this test may not raise it.
    bool core_files_allowed() const { return m_core_limit.rlim_cur > 0; }
    // Reads the program's output until its picture has begun: it is past its start.
    bool picture_begun() {
        std::string output;
        for (int i = 0; i < 300 && output.find("Kalvorn") == std::string::npos; ++i) {
            pollfd ready{m_master, POLLIN, 0};
            if (poll(&ready, 1, 10) <= 0) continue;
            char bytes[4096];
            const ssize_t got = read(m_master, bytes, sizeof bytes);
            if (got <= 0) return false;
            output.append(bytes, static_cast<std::size_t>(got));
        }
        return output.find("Kalvorn") != std::string::npos;
    }

private:
    int m_master = -1;
    pid_t m_pid = -1;
    rlimit m_core_limit{};
};

// From the start, before a password is typed: no core file can be written, and the
// process is not dumpable, so that no other process of the same user may trace it or
// read its memory. The kernel shows the second by giving the process's /proc files to
// root.
TEST(Secrets, NoCoreDumpAndNoOtherProcessMayReadTheMemory) {
    OwnTerminal brix;
    ASSERT_GT(brix.pid(), 0);
    ASSERT_TRUE(brix.picture_begun());

    if (brix.core_files_allowed()) {
        std::istringstream limit(
            testing::proc_field(brix.pid(), "limits", "Max core file size").value_or(""));
        std::string soft;
        std::string hard;
        limit >> soft >> hard;
        EXPECT_EQ(soft, "0");
        EXPECT_EQ(hard, "0");
    }

    std::istringstream uids(testing::proc_field(brix.pid(), "status", "Uid:").value_or(""));
    unsigned real_uid = 0;
    uids >> real_uid;
    ASSERT_NE(real_uid, 0u);
    struct stat entry {};
    ASSERT_EQ(stat(testing::proc_path(brix.pid(), "mem").c_str(), &entry), 0);
    EXPECT_EQ(entry.st_uid, 0u) << "the process is dumpable";
}

}  // namespace
}  // namespace brix::e2e
