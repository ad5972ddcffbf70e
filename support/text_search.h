// Cutting values out of server replies and header blocks, splitting texts, and looking things up
// in arrays of texts and numbers.
//
// Texts are code page 936, walked by character as the decoder reads them (win::ansi_char_size):
// a search never matches at the second byte of a double-byte character, and a byte that begins
// none (0x80, 0xFF, a lead byte without a trail byte) is a character of its own. Positions are 1-based byte positions. Every routine
// answers a miss with the empty text (or -1 for the array look-ups).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// The bytes between the left marker (searched from `start`; below 2 means from the beginning) and
// the next right marker after it. In both markers, "#引号" stands for a double quote.
std::string text_between(std::string_view text, std::string_view left, std::string_view right,
                         int start = 1, bool ignore_case = false);

// Everything after the marker. A start of 0 or more searches backward from position n - start
// (n = the text's length), so by default the last occurrence that does not end the text counts;
// a start of -s searches forward from position s, so -1 takes the first occurrence.
std::string text_after_marker(std::string_view text, std::string_view marker, int start = 0,
                              bool ignore_case = false);

// Everything before the marker. A start of 0 or more searches forward from that position (0 is
// the beginning), so by default the first occurrence counts; a start of -s searches backward
// from s - 1 bytes before the end, so -1 takes the last occurrence.
std::string text_before_marker(std::string_view text, std::string_view marker, int start = 0,
                               bool ignore_case = false);

// The parts of a header line before and after its first ':', trimmed of spaces at both ends;
// empty for a line without ':'.
std::string text_left_of_colon(std::string_view line);
std::string text_right_of_colon(std::string_view line);

// Splits the text at the separator (or into characters when the separator is empty), keeps each
// distinct part once at its first place, and joins the kept parts with the separator.
std::string split_unique(std::string_view text, std::string_view separator = {});

// Splits the text into characters (win::ansi_char_size), a CR followed by LF kept together. `parts` is emptied
// first; the result is the number of parts.
int split_characters(std::string_view text, std::vector<std::string>& parts);

// 1-based index of the first element equal to the value, -1 when there is none.
int find_text_in_array(const std::vector<std::string>& array, std::string_view text);
int find_int_in_array(const std::vector<std::int32_t>& array, std::int32_t value);

// Replaces the text array (when given) by its distinct elements in order of first occurrence,
// else the integer array (when given); returns the new size, 0 when neither is given.
int dedupe_text_array(std::vector<std::string>* texts, std::vector<std::int32_t>* numbers = nullptr);

}  // namespace support
