// Run by the public account's test in Brix's place, in a visitor's sandbox: it reads one
// request from its terminal, tries it and says how it went, or is killed trying.
//   see PID      whether /proc shows the process PID of the host
//   open PATH    whether the file opens for reading and writing
//   tiocsti      types a key into its own terminal's input
//   socket       makes a network socket
//   memory       allocates a megabyte at a time, touching each, until it gets no more
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;
constexpr std::size_t kMostMegabytes = 4096;

const char* outcome(int result) {
    return result >= 0 ? "opened" : strerrorname_np(errno);
}

}  // namespace

int main() {
    std::printf("probe in pid %d, ready\n", static_cast<int>(getpid()));
    std::fflush(stdout);
    char line[256] = {};
    if (std::fgets(line, sizeof line, stdin) == nullptr) return 1;
    line[std::strcspn(line, "\r\n")] = '\0';
    const std::string request = line;
    if (request.starts_with("see ")) {
        const std::string path = "/proc/" + request.substr(4) + "/stat";
        std::printf("see: %s\n", outcome(open(path.c_str(), O_RDONLY)));
    } else if (request.starts_with("open ")) {
        std::printf("open: %s\n", outcome(open(request.c_str() + 5, O_RDWR | O_NOCTTY)));
    } else if (request == "tiocsti") {
        const char key = 'x';
        std::printf("tiocsti: %d\n", ioctl(STDIN_FILENO, TIOCSTI, &key));
    } else if (request == "socket") {
        std::printf("socket: %d\n", socket(AF_INET, SOCK_STREAM, 0));
    } else if (request == "memory") {
        std::vector<void*> blocks;
        blocks.reserve(kMostMegabytes);
        while (blocks.size() < kMostMegabytes) {
            void* block = std::malloc(kMegabyte);
            if (block == nullptr) break;
            std::memset(block, 1, kMegabyte);
            blocks.push_back(block);
        }
        std::printf("memory: no more after %zu MB\n", blocks.size());
        for (void* block : blocks) std::free(block);
    } else {
        std::printf("unknown request: %s\n", line);
        return 1;
    }
    std::fflush(stdout);
    return 0;
}
