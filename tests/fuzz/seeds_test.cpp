// Every committed seed through its fuzz harness: each real path still keeps every rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "line_harness.h"
#include "system_harness.h"
#include "violation.h"

namespace brix::fuzz {
namespace {

struct BrokenRule : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<std::uint8_t> bytes_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs every seed of a folder, and tells how many there were.
int run_seeds(const std::filesystem::path& folder, void (*harness)(std::span<const std::uint8_t>)) {
    set_violation_handler([](const std::string& what) { throw BrokenRule(what); });
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++seeds;
        const std::vector<std::uint8_t> bytes = bytes_of(entry.path());
        try {
            harness(bytes);
        } catch (const BrokenRule& broken) {
            ADD_FAILURE() << entry.path().filename() << ": " << broken.what();
        }
    }
    return seeds;
}

std::filesystem::path seeds() {
    return BRIX_FUZZ_SEEDS;
}

TEST(FuzzSeeds, TheWholeSystemKeepsItsRulesOnEverySeed) {
    EXPECT_GT(run_seeds(seeds() / "corpus" / "system", run_system_on), 0);
}

// Seeds too slow to fuzz from, such as a thousand desktops opened one on another up to
// the stack's bound: each run would cost the fuzzer a hundred short ones.
TEST(FuzzSeeds, TheWholeSystemKeepsItsRulesOnEveryLongSeed) {
    EXPECT_GT(run_seeds(seeds() / "long-seeds" / "system", run_system_on), 0);
}

TEST(FuzzSeeds, LineReadingKeepsItsRulesOnEverySeed) {
    EXPECT_GT(run_seeds(seeds() / "corpus" / "line", run_line_reading_on), 0);
}

}  // namespace
}  // namespace brix::fuzz
