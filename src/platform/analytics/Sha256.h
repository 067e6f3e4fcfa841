// Sha256.h -- SHA-256 and HMAC-SHA-256, used to sign analytics uploads with the secret key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ph {

// Incremental SHA-256 (FIPS 180-4).
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();
    void Update(std::string_view data);
    Digest Finish();  // the object must not be updated afterwards

    static Digest Of(std::string_view data);
    static std::string Hex(const Digest& digest);  // 64 lower-case hex digits

private:
    void Block(const std::uint8_t* block);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_buffered = 0;
    std::uint64_t m_totalBytes = 0;
};

// HMAC-SHA-256 (RFC 2104) of message under key, as 64 lower-case hex digits.
std::string HmacSha256Hex(std::string_view key, std::string_view message);

}  // namespace ph
