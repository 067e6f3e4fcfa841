// Sha256Tests.cpp -- SHA-256 and HMAC-SHA-256 against the published test vectors.
#include "platform/analytics/Sha256.h"

#include <gtest/gtest.h>

namespace ph {
namespace {

// Compares Sha256 and HmacSha256Hex with known digests written as lowercase hex. The inputs run
// from empty to a million bytes, so they cover padding alone, a single block and many blocks.
// Further tests feed a text in pieces through Update and Finish, and use HMAC keys on both sides
// of the block size.
TEST(Sha256, MatchesTheStandardVectors) {
    const std::string million(1000000, 'a');
    const struct {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        // Cut to 20 characters so that a failure does not print the million-byte input.
        SCOPED_TRACE(c.input.substr(0, 20));
        EXPECT_EQ(Sha256::Hex(Sha256::Of(c.input)), c.digest);
    }
}

TEST(Sha256, PiecewiseUpdatesGiveTheSameDigest) {
    const std::string text = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    Sha256 h;
    // The 56 bytes go in as eight pieces of 7, none filling a 64-byte block, so the hash must
    // carry partial blocks between calls.
    for (std::size_t i = 0; i < text.size(); i += 7) h.Update(std::string_view(text).substr(i, 7));
    EXPECT_EQ(Sha256::Hex(h.Finish()), Sha256::Hex(Sha256::Of(text)));
}

// The 20-byte and 4-byte keys fit the 64-byte block and are padded; the 131-byte key is longer and
// must be hashed first.
TEST(HmacSha256, MatchesTheRfc4231Vectors) {
    const struct {
        std::string key;
        std::string message;
        const char* mac;
    } cases[] = {
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(HmacSha256Hex(c.key, c.message), c.mac);
    }
}

}  // namespace
}  // namespace ph
