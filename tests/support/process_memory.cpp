/*
 * Searches the writable memory of a running process for a text, through its maps, pagemap and mem
 * files. The regions come from maps, pagemap tells which of their pages hold something, and each
 * unbroken run of such pages is read from mem and searched. The first hit ends the search and
 * comes back as a description. The process is not stopped meanwhile, so its memory may change
 * between these steps.
 */
#include "support/process_memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "support/proc_files.h"

namespace brix::testing {
namespace {

// `end` is the first address past the region, so end - start is its size.
struct Region {
    unsigned long start = 0;
    unsigned long end = 0;
    std::string name;
};

// The regions of a process's memory that it can write: where typed text could be kept.
// The address-space reservations of the sanitizers (terabytes, never touched) are left out.
std::vector<Region> writable_regions(pid_t pid) {
    constexpr unsigned long kLargestRegion = 1ul << 30;
    std::vector<Region> regions;
    std::ifstream maps(proc_path(pid, "maps"));
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range;
        std::string permissions;
        std::string offset;
        std::string device;
        std::string inode;
        Region region;
        // A mapping without a name leaves `name` empty, and a name with blanks is kept up to the
        // first of them.
        fields >> range >> permissions >> offset >> device >> inode >> region.name;
        if (permissions.size() < 2 || permissions[0] != 'r' || permissions[1] != 'w') continue;
        std::sscanf(range.c_str(), "%lx-%lx", &region.start, &region.end);
        if (region.end - region.start > kLargestRegion) continue;
        regions.push_back(region);
    }
    return regions;
}

// Where the characters of `secret` stand in `bytes`, one after the other with the same
// spacing: 1 byte for a string, 2 for an array of keys (character and scan code), 4 for
// wide characters, 8 for larger key records.
std::optional<std::pair<std::size_t, std::size_t>> spaced_find(std::string_view bytes,
                                                               std::string_view secret) {
    for (std::size_t stride : {1u, 2u, 4u, 8u}) {
        // From the first character to the last, with no gap after it: 5 characters 2 bytes apart
        // span 9 bytes. The loop's bound on it keeps every index below inside `bytes`.
        const std::size_t span = (secret.size() - 1) * stride + 1;
        for (std::size_t at = bytes.find(secret[0]);
             at != std::string_view::npos && at + span <= bytes.size();
             at = bytes.find(secret[0], at + 1)) {
            // find() has already matched character 0.
            std::size_t k = 1;
            while (k < secret.size() && bytes[at + k * stride] == secret[k]) ++k;
            if (k == secret.size()) return std::pair{at, stride};
        }
    }
    return std::nullopt;
}

}  // namespace

std::string where_in_memory(pid_t pid, std::string_view secret, bool& readable) {
    readable = true;
    const int mem = open(proc_path(pid, "mem").c_str(), O_RDONLY | O_CLOEXEC);
    const int pagemap = open(proc_path(pid, "pagemap").c_str(), O_RDONLY | O_CLOEXEC);
    if (mem < 0 || pagemap < 0) {
        // A refusal returns an empty text, just as a search without a hit does, so the caller must
        // look at `readable` before trusting an empty result. Other failures return a message
        // instead.
        readable = !(errno == EACCES || errno == EPERM);
        if (mem >= 0) close(mem);
        if (pagemap >= 0) close(pagemap);
        return readable ? "cannot open its memory" : "";
    }
    const auto page = static_cast<unsigned long>(sysconf(_SC_PAGESIZE));
    constexpr std::uint64_t kPresent = 1ull << 63;
    constexpr std::uint64_t kSwapped = 1ull << 62;
    std::string found;
    std::vector<std::uint64_t> entries;
    std::string bytes;
    for (const Region& region : writable_regions(pid)) {
        const unsigned long pages = (region.end - region.start) / page;
        entries.resize(pages);
        // pagemap holds one 8-byte entry per page, in address order: with 4096-byte pages, a
        // region at 0x10000 has its first entry at byte 128. A region whose entries do not all
        // arrive is passed over.
        const auto entries_size = static_cast<ssize_t>(pages * sizeof(std::uint64_t));
        if (pread(pagemap, entries.data(), static_cast<std::size_t>(entries_size),
                  static_cast<off_t>(region.start / page * sizeof(std::uint64_t))) !=
            entries_size) {
            continue;
        }
        // Each run of pages that hold something, read and searched whole.
        for (unsigned long first = 0; first < pages && found.empty();) {
            if ((entries[first] & (kPresent | kSwapped)) == 0) {
                ++first;
                continue;
            }
            // Neighbouring pages are joined so that a secret lying across a page boundary is still
            // found. With pages 0, 1 and 3 held, the reads are 0 to 1, then 3.
            unsigned long last = first;
            while (last < pages && (entries[last] & (kPresent | kSwapped)) != 0) ++last;
            const unsigned long at = region.start + first * page;
            bytes.resize((last - first) * page);
            const ssize_t got = pread(mem, bytes.data(), bytes.size(), static_cast<off_t>(at));
            if (got > 0) {
                // After a short read the rest of the buffer did not come from this run of pages,
                // so it is cut off before the search.
                bytes.resize(static_cast<std::size_t>(got));
                if (const auto hit = spaced_find(bytes, secret)) {
                    char where[96];
                    std::snprintf(where, sizeof where, "at %#lx, %zu bytes apart, in %s",
                                  at + hit->first, hit->second,
                                  region.name.empty() ? "anonymous memory" : region.name.c_str());
                    found = where;
                }
            }
            first = last;
        }
        // The loop above ends only this region's search; this ends the walk over the regions.
        if (!found.empty()) break;
    }
    close(pagemap);
    close(mem);
    return found;
}

}  // namespace brix::testing
