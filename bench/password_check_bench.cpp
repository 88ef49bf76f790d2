// What one check of an installation hash costs the native programs, by libxcrypt, the right
// password and a wrong one; the page's check is measured in the browser (web_bench.mjs). A
// login asks about every stored hash of its account.
#include <benchmark/benchmark.h>

#include <string_view>

#include "crypt_check/crypt_password_check.h"
#include "settings/installation.h"

namespace brix {
namespace {

void libxcrypt(benchmark::State& state, std::string_view typed) {
    const CryptPasswordCheck check;
    const std::string_view hash = installation::leader_password_hashes[0];
    while (state.KeepRunning()) benchmark::DoNotOptimize(check.verify(typed, hash));
}

BENCHMARK_CAPTURE(libxcrypt, right, "vortex")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(libxcrypt, wrong, "vortez")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brix
