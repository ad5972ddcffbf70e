// Message digests as hexadecimal text.
#pragma once

#include <string>
#include <string_view>

#include "platform/shell/crypt.h"

namespace support {

// The digest of the bytes with the given algorithm as upper-case hex, two digits per byte, or the
// empty text on any failure.
std::string crypto_hash(std::string_view bytes, win::ALG_ID algorithm, win::DWORD digest_length);

// The MD5 digest of the bytes as 32 hex digits, lower case unless `upper_case`; with `middle16`
// only the 16 digits from the 9th to the 24th. The empty text when the digest fails.
std::string md5_hex(std::string_view bytes, bool upper_case = false, bool middle16 = false);

}  // namespace support
