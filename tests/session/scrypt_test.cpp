#include "scrypt_check/scrypt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "scrypt_check/pbkdf2.h"
#include "scrypt_check/sha256.h"

namespace brix {
namespace {

std::string hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// The examples of the SHA-256 standard: one block, none, the length spilling into a second
// block, and a million bytes; each given whole and in uneven pieces that straddle blocks.
TEST(Sha256, GivesThePublishedDigests) {
    struct Case {
        std::string message;
        std::string_view digest;
    };
    const Case cases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1'000'000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 60));
        EXPECT_EQ(hex(sha256(bytes_of(c.message))), c.digest);
        Sha256 pieces;
        const std::span<const std::uint8_t> message = bytes_of(c.message);
        for (std::size_t start = 0; start < message.size(); start += 7) {
            pieces.update(message.subspan(start, std::min<std::size_t>(7, message.size() - start)));
        }
        EXPECT_EQ(hex(pieces.finish()), c.digest);
    }
}

// The PBKDF2-HMAC-SHA-256 vectors published with scrypt: one iteration, and many.
TEST(Pbkdf2HmacSha256, GivesThePublishedKeys) {
    struct Case {
        std::string_view password;
        std::string_view salt;
        std::uint32_t iterations;
        std::string_view key;
    };
    const Case cases[] = {
        {"passwd", "salt", 1,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> key(64);
        pbkdf2_hmac_sha256(bytes_of(c.password), bytes_of(c.salt), c.iterations, key);
        EXPECT_EQ(hex(key), c.key) << c.password;
    }
}

// The published scrypt vectors that a check is willing to pay for: several lanes, r = 1,
// and the cost of the installation's hashes.
TEST(Scrypt, GivesThePublishedKeys) {
    struct Case {
        std::string_view password;
        std::string_view salt;
        ScryptCost cost;
        std::string_view key;
    };
    const Case cases[] = {
        {"",
         "",
         {4, 1, 1},
         "77d6576238657b203b19ca42c18a0497f16b4844e3074ae8dfdffa3fede21442"
         "fcd0069ded0948f8326a753a0fc81f17e8d3e0fb2e0d3628cf35e20c38d18906"},
        {"password",
         "NaCl",
         {10, 8, 16},
         "fdbabe1c9d3472007856e7190d01e9fe7c6ad7cbc8237830e77376634b373162"
         "2eaf30d92e22a3886ff109279d9830dac727afb94a83ee6d8360cbdfa2cc0640"},
        {"pleaseletmein",
         "SodiumChloride",
         {14, 8, 1},
         "7023bdcb3afd7348461c06cd81fd38ebfda8fbba904f8e3ea9b543f6545da1f2"
         "d5432955613f0fcf62d49705242a9af9e61e85dc0d651e40dfcf017b45575887"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> key(64);
        ASSERT_TRUE(scrypt(bytes_of(c.password), bytes_of(c.salt), c.cost, key)) << c.password;
        EXPECT_EQ(hex(key), c.key) << c.password;
    }
}

// A cost is data from a stored hash: past the limits of memory and work, or outside what
// scrypt defines (N a power of two above 1, r and p at least 1), nothing is derived.
TEST(Scrypt, RefusesCostsBeyondItsLimits) {
    struct Case {
        ScryptCost cost;
        bool affordable;
    };
    const Case cases[] = {
        {{21, 1, 1}, true},       // 256 MiB of blocks, the most
        {{22, 1, 1}, false},      // 512 MiB
        {{20, 8, 1}, false},      // 1 GiB: the published vector of the largest cost
        {{21, 1, 4}, true},       // 256 MiB filled four times
        {{21, 1, 5}, false},      // five times
        {{1, 1 << 20, 1}, true},  // two blocks of 128 MiB
        {{1, (1 << 20) + 1, 1}, false},
        {{1, 1, 1 << 21}, true},  // lanes of 256 MiB
        {{1, 1, (1 << 21) + 1}, false},
        {{63, 1, 1}, false},
        {{64, 1, 1}, false},
        {{0, 1, 1}, false},  // N = 1
        {{4, 0, 1}, false},
        {{4, 1, 0}, false},
        {{29, (1 << 30) - 1, (1 << 30) - 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cost.log2_n << " " << c.cost.r << " " << c.cost.p);
        EXPECT_EQ(affordable(c.cost), c.affordable);
        if (!c.affordable) {
            std::vector<std::uint8_t> key(32, 0xaa);
            EXPECT_FALSE(scrypt(bytes_of("password"), bytes_of("salt"), c.cost, key));
            EXPECT_EQ(key, std::vector<std::uint8_t>(32, 0xaa));
        }
    }
}

}  // namespace
}  // namespace brix
