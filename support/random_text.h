// Short random texts of letters or digits, to keep caches from answering a request. Not for
// secrets: every draw seeds itself from the processor's time-stamp counter, so two draws in quick
// succession can give the same value.
#pragma once

#include <cstdint>
#include <string>

namespace support {

// A pseudo-random integer from low to high inclusive; a high of 0 means 0x7FFFFFFF.
std::int32_t random_in_range(std::int32_t low, std::int32_t high);

// count letters: kind 0 lower case, 1 upper case, any other alternating lower (positions 1, 3, ...)
// and upper (2, 4, ...).
std::string random_letters(int count, int kind);

// count decimal digits: kind 0 any, 1 only odd ones, any other only even ones.
std::string random_text(int count, int kind);

}  // namespace support
