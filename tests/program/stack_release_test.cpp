#include "program/stack_release.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace brix {
namespace {

std::uintptr_t page_size() {
    return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
}

bool resident(std::uintptr_t page) {
    unsigned char in_core = 0;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): a page of the stack, of no live object
    EXPECT_EQ(mincore(reinterpret_cast<void*>(page), page_size(), &in_core), 0);
    return (in_core & 1U) != 0;
}

// A deep call of the start-up's kind: it writes a page of its frame, far below its
// caller's, and answers where that page is.
[[gnu::noinline]] std::uintptr_t written_deep_below() {
    std::array<volatile char, std::size_t{64} * 1024> deep{};
    deep[0] = 1;
    return reinterpret_cast<std::uintptr_t>(&deep[0]) & ~(page_size() - 1);
}

TEST(StackRelease, GivesBackThePagesBelowTheCallerAndKeepsItsFrame) {
    // The caller's frame spans pages of its own, filled with what it must find again.
    std::array<volatile char, std::size_t{3} * 4096> frame{};
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<char>(i % 251);
    const std::uintptr_t deep_page = written_deep_below();
    ASSERT_TRUE(resident(deep_page));

    release_stack_below_caller();

    EXPECT_FALSE(resident(deep_page));
    std::size_t changed = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (frame[i] != static_cast<char>(i % 251)) ++changed;
    }
    EXPECT_EQ(changed, 0U);
}

}  // namespace
}  // namespace brix
