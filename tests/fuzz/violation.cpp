/*
 * Hands a broken rule to the one installed handler, which may throw; otherwise prints it and
 * aborts.
 */
#include "violation.h"

#include <cstdio>
#include <cstdlib>

namespace brix::fuzz {
namespace {

ViolationHandler g_handler = nullptr;

}  // namespace

void set_violation_handler(ViolationHandler handler) {
    g_handler = handler;
}

void violated(const std::string& what) {
    if (g_handler != nullptr) g_handler(what);
    // Reached also when a handler returns, since violated() is [[noreturn]].
    std::fprintf(stderr, "broken rule: %s\n", what.c_str());
    std::abort();
}

}  // namespace brix::fuzz
