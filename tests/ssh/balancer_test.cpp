#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ssh/ssh_host.h"

// Two hosts of make serve-ssh behind HAProxy in TCP mode, as docs/SERVING.md sets it up:
// one service to the client, whichever host a session reaches.
namespace brix::ssh {
namespace {

constexpr const char* kHaproxy = "/usr/sbin/haproxy";

// The example configuration of docs/SERVING.md, its one ```haproxy block, on the test's
// ports: the frontend's address and each server's in turn replaced, and the checks ten
// times as often. What else it holds runs as it stands.
struct Configuration {
    std::string text;
    std::vector<std::string> server_names;
};

Configuration documented_configuration(int frontend_port, const std::vector<int>& server_ports) {
    std::ifstream doc(SERVING_DOC);
    // Debian's global section in its place: the log to standard error, no chroot, no
    // other user.
    Configuration configuration{"global\n    log stderr format short local0\n", {}};
    bool inside = false;
    for (std::string line; std::getline(doc, line);) {
        if (!inside) {
            inside = line == "```haproxy";
            continue;
        }
        if (line == "```") break;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "bind") {
            line = "    bind 127.0.0.1:" + std::to_string(frontend_port);
        } else if (word == "server" && configuration.server_names.size() < server_ports.size()) {
            std::string name;
            std::string address;
            words >> name >> address;
            std::string rest;
            std::getline(words, rest);
            line = "    server " + name;
            line += " 127.0.0.1:" + std::to_string(server_ports[configuration.server_names.size()]);
            line += rest;
            configuration.server_names.push_back(name);
        } else if (const std::size_t inter = line.find(" inter 2s "); inter != std::string::npos) {
            line.replace(inter, 10, " inter 200ms ");
        }
        configuration.text += line + "\n";
    }
    return configuration;
}

// The host that a session's brix runs on, by the sshd it descends from.
int sessions_on(const SshHost& host) {
    return static_cast<int>(host.brix_processes().size());
}

TEST(Balancer, SessionsReachBothHostsAndOnlyTheOneLeftOnceAHostStops) {
    ASSERT_EQ(access(kHaproxy, X_OK), 0) << kHaproxy << " is missing: apt-get install haproxy";
    SSH_HOST_OR_SKIP(first, test_folder("pool/first"));
    SSH_HOST_OR_SKIP(second, test_folder("pool/second"), &first);
    const std::string folder = test_folder("pool");
    Configuration configuration;
    const BackgroundProgram haproxy(
        [&](int port) {
            configuration = documented_configuration(port, {first.port(), second.port()});
            std::ofstream(folder + "/haproxy.cfg") << configuration.text;
            // The client knows the pool's one host key under the balancer's address.
            std::ofstream(folder + "/known_hosts")
                << "[127.0.0.1]:" << port << " " << file_text(first.folder() + "/host_key.pub");
            return Listener{{kHaproxy, "-db", "-f", folder + "/haproxy.cfg"}, {}};
        },
        folder + "/haproxy.log");
    ASSERT_EQ(configuration.server_names.size(), 2U) << configuration.text;
    ASSERT_NE(configuration.text.find("inter 200ms"), std::string::npos) << configuration.text;
    const int port = haproxy.port();
    const auto connect = [&] {
        auto session = std::make_unique<PtySession>(
            kSshClient, ssh_options(first, port, folder + "/known_hosts"));
        const bool shown = login_box_arrives(*session);
        EXPECT_TRUE(shown) << session->row_text(1) << haproxy.log();
        return shown ? std::move(session) : nullptr;
    };

    // The host with the fewest sessions takes the next: one each.
    std::unique_ptr<PtySession> sessions[2];
    int on_second = -1;
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(sessions[n] = connect()) << "session " << n;
        if (on_second < 0 && sessions_on(second) == 1) on_second = n;
    }
    ASSERT_EQ(sessions_on(first), 1) << haproxy.log();
    ASSERT_EQ(sessions_on(second), 1) << haproxy.log();
    PtySession& gone_with_host = *sessions[on_second];
    PtySession& kept = *sessions[1 - on_second];

    // The session on the host that stops ends with it; the other goes on.
    second.stop();
    EXPECT_TRUE(gone_with_host.wait_exit(kPatience));
    kept.send("V");
    EXPECT_TRUE(kept.wait_for_text(7, 40, "V")) << kept.row_text(7);
    // The checks find the host gone, and every new session reaches the one left.
    const std::string down = "/" + configuration.server_names[1] + " is DOWN";
    EXPECT_TRUE(kept.wait_until([&] { return haproxy.log().find(down) != std::string::npos; },
                                Millis{5000}))
        << haproxy.log();
    std::unique_ptr<PtySession> later[3];
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(later[n] = connect()) << "session " << n << " after the stop";
        EXPECT_EQ(sessions_on(first), 2 + n);
    }
}

}  // namespace
}  // namespace brix::ssh
