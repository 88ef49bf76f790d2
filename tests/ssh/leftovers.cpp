#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "ssh/processes.h"

namespace brix::ssh {
namespace {

// Nothing that a test starts outlives the test program. sshd's sessions outlive a killed
// sshd, and a faulty brix could outlive its session: this process adopts every orphan below
// it, and at the end kills and collects whatever is left.
class Leftovers : public ::testing::Environment {
public:
    void SetUp() override { prctl(PR_SET_CHILD_SUBREAPER, 1); }

    void TearDown() override {
        for (int round = 0; round < 10; ++round) {
            const std::vector<pid_t> left = descendants(getpid());
            if (left.empty()) break;
            for (const pid_t pid : left) kill(pid, SIGKILL);
            while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
            }
        }
    }
};

[[maybe_unused]] const ::testing::Environment* const registered_leftovers =
    ::testing::AddGlobalTestEnvironment(new Leftovers);

}  // namespace
}  // namespace brix::ssh
