#pragma once

#include <string>

namespace brix::fuzz {

// A broken rule. The fuzz targets abort at once, so that the fuzzer keeps the input and
// shows where the rule broke; the seed test throws instead, so that it names the seed.
using ViolationHandler = void (*)(const std::string& what);
void set_violation_handler(ViolationHandler handler);

[[noreturn]] void violated(const std::string& what);

}  // namespace brix::fuzz
