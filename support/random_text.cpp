/*
 * Draws random numbers from a clock reading and builds texts out of them. random_in_range reads
 * the clock anew for each draw and keeps no state between calls; the two text functions call it
 * once per character. A count of 0 or less gives an empty text.
 */
#include "support/random_text.h"

#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace support {

namespace {

std::uint32_t time_stamp() {
#if defined(__x86_64__) || defined(__i386__)
  return static_cast<std::uint32_t>(__rdtsc());
#else
  // (<chrono> does not compile with the code page 936 execution character set.)
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(now.tv_nsec);
#endif
}

}  // namespace

std::int32_t random_in_range(std::int32_t low, std::int32_t high) {
  // One step of a linear congruential generator, wrapping modulo 2^32; the next line takes bits 16
  // to 30, so r is 0 to 32767.
  std::uint32_t x = time_stamp() * 214013u + 2531011u;
  std::uint32_t r = (x >> 16) & 0x7FFF;
  if (high == 0) high = 0x7FFFFFFF;
  std::uint32_t span = static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low) + 1u;
  // A span of 2^32 wraps to 0: every draw is in range.
  std::uint32_t offset = span == 0 ? r : r % span;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) + offset);
}

std::string random_letters(int count, int kind) {
  std::string text;
  for (int position = 1; position <= count; ++position) {
    bool lower = kind == 0 || (kind != 1 && position % 2 == 1);
    text.push_back(static_cast<char>(lower ? random_in_range('a', 'z') : random_in_range('A', 'Z')));
  }
  return text;
}

std::string random_text(int count, int kind) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    int digit = 0;
    if (kind == 0) {
      digit = random_in_range(0, 9);
    } else {
      int k = random_in_range(1, 5);
      // k from 1 to 5 gives 1, 3, 5, 7, 9 or 0, 2, 4, 6, 8.
      digit = kind == 1 ? 2 * k - 1 : 2 * (k - 1);
    }
    text.push_back(static_cast<char>('0' + digit));
  }
  return text;
}

}  // namespace support
