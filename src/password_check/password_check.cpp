/*
 * Compares byte strings without stopping at the first difference, and overwrites secrets.
 */
#include "password_check/password_check.h"

namespace brix {

bool same_bytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

void wipe_bytes(void* bytes, std::size_t size) {
    volatile unsigned char* p = static_cast<unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) p[i] = 0;
}

void wipe(std::string& secret) {
    // Must come before clear: afterwards the size is 0 and no byte would be overwritten.
    wipe_bytes(secret.data(), secret.size());
    secret.clear();
}

}  // namespace brix
