// The RC4 stream cipher over texts, with the cipher text as upper-case hexadecimal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace support {

using Rc4State = std::array<std::uint8_t, 256>;

// The RC4 key schedule over the key's bytes (an empty key counts as a single zero byte).
Rc4State rc4_key_schedule(std::string_view key);

// RC4 over the bytes with the key's bytes; the same call enciphers and deciphers.
std::string rc4_crypt(std::string_view bytes, std::string_view key);

// The text enciphered as upper-case hex. An empty text gives the empty text; an empty key gives
// the text unchanged (not enciphered).
std::string rc4_encrypt_hex(std::string_view text, std::string_view key);

// The hex text (either case, spaces allowed) deciphered, read as text up to its first zero byte.
// An empty hex text gives the empty text; an empty key gives the hex text unchanged.
std::string rc4_decrypt_hex(std::string_view hex_text, std::string_view key);

}  // namespace support
