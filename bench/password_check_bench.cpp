// What one check of an installation hash costs, the right password and a wrong one: the
// built-in scrypt check that the browser uses, beside libxcrypt's, which the native programs
// use. A login asks about every stored hash of its account.
#include <benchmark/benchmark.h>

#include <string_view>

#include "crypt_check/crypt_password_check.h"
#include "scrypt_check/scrypt_password_check.h"
#include "settings/installation.h"

namespace brix {
namespace {

void check_the_leaders_hash(benchmark::State& state, const PasswordCheck& check,
                            std::string_view typed) {
    const std::string_view hash = installation::leader_password_hashes[0];
    while (state.KeepRunning()) benchmark::DoNotOptimize(check.verify(typed, hash));
}

void built_in(benchmark::State& state, std::string_view typed) {
    check_the_leaders_hash(state, ScryptPasswordCheck(), typed);
}

void libxcrypt(benchmark::State& state, std::string_view typed) {
    check_the_leaders_hash(state, CryptPasswordCheck(), typed);
}

BENCHMARK_CAPTURE(built_in, right, "vortex")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(built_in, wrong, "vortez")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(libxcrypt, right, "vortex")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brix
