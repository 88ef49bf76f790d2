#include "support/proc_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include "support/child_process.h"

namespace brix::testing {
namespace {

// A process that goes between the open of its file and the read gives no value, and no
// exception: the tests read the files of processes that end at any moment.
TEST(ProcFiles, AFileOfAProcessThatHasGoneSinceItsOpenGivesNoValue) {
    Command command;
    command.arguments = {"/bin/sleep", "60"};
    const pid_t child = start(command);
    const int fd = open(proc_path(child, "stat").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    kill(child, SIGKILL);
    wait_for(child);
    EXPECT_EQ(read_all(fd), std::nullopt);
    EXPECT_EQ(proc_file(child, "stat"), std::nullopt);
    EXPECT_EQ(proc_field(child, "status", "State:"), std::nullopt);
}

TEST(ProcFiles, ReadsAFieldOfThisProcess) {
    EXPECT_EQ(proc_field(kThisProcess, "status", "Pid:"), std::to_string(getpid()));
}

}  // namespace
}  // namespace brix::testing
