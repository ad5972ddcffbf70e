/*
 * Enciphers and deciphers texts by XOR with a byte stream derived from the key. rc4_crypt builds a
 * fresh permutation on each call, so equal keys give equal streams and a second pass restores the
 * input. The hex functions wrap it, converting after enciphering and before deciphering.
 */
#include "support/rc4.h"

#include <algorithm>
#include <utility>

#include "support/hex.h"

namespace support {

Rc4State rc4_key_schedule(std::string_view key) {
  Rc4State s;
  for (int i = 0; i < 256; ++i) s[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (std::size_t i = 0; i < 256; ++i) {
    // The empty key is split off because a modulo by zero is undefined.
    std::uint8_t k = key.empty() ? 0 : static_cast<std::uint8_t>(key[i % key.size()]);
    // Narrowing to 8 bits is the modulo 256 that keeps j a valid index.
    j = static_cast<std::uint8_t>(j + s[i] + k);
    std::swap(s[i], s[j]);
  }
  return s;
}

std::string rc4_crypt(std::string_view bytes, std::string_view key) {
  Rc4State s = rc4_key_schedule(key);
  std::string out;
  out.reserve(bytes.size());
  std::uint8_t i = 0, j = 0;
  for (char b : bytes) {
    i = static_cast<std::uint8_t>(i + 1);
    j = static_cast<std::uint8_t>(j + s[i]);
    std::swap(s[i], s[j]);
    std::uint8_t k = s[static_cast<std::uint8_t>(s[i] + s[j])];
    out.push_back(static_cast<char>(static_cast<std::uint8_t>(b) ^ k));
  }
  return out;
}

std::string rc4_encrypt_hex(std::string_view text, std::string_view key) {
  if (text.empty()) return {};
  if (key.empty()) return std::string(text);
  return bytes_to_hex(rc4_crypt(text, key));
}

std::string rc4_decrypt_hex(std::string_view hex_text, std::string_view key) {
  if (hex_text.empty()) return {};
  if (key.empty()) return std::string(hex_text);
  std::string plain = rc4_crypt(hex_text_to_bytes(hex_text), key);
  // Without a zero byte find gives npos, the largest size, so min keeps the whole text.
  plain.resize(std::min(plain.size(), plain.find('\0')));
  return plain;
}

}  // namespace support
