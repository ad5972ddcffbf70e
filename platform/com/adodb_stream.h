// The "Adodb.Stream" automation object as a C++ class, for what the program does with it: bytes
// written in binary mode are read back as text of a named character set (iconv's names, and
// "unicode" for UTF-16LE). A failed call leaves its error (last_error) and changes nothing.
#pragma once

#include <cstdint>
#include <string>

namespace com {

inline constexpr int adTypeBinary = 1;
inline constexpr int adTypeText = 2;
inline constexpr int adModeReadWrite = 3;

class AdodbStream {
 public:
  int type() const { return m_type; }
  bool set_type(int type);  // only at position 0
  int mode() const { return m_mode; }
  bool set_mode(int mode);  // only while closed
  const std::string& charset() const { return m_charset; }
  bool set_charset(const std::string& charset);  // only at position 0
  long position() const { return static_cast<long>(m_position); }
  bool set_position(long position);
  long size() const { return static_cast<long>(m_data.size()); }

  bool open();
  bool write(const std::string& bytes);  // binary mode
  // Text mode: the bytes from the position to the end, decoded (a leading byte-order mark of
  // the character set dropped, undecodable bytes as U+FFFD).
  std::u16string read_text();
  void close();

  std::int32_t last_error() const { return m_last_error; }

 private:
  bool fail();

  bool m_open = false;
  int m_type = adTypeText;
  int m_mode = 0;
  std::string m_charset = "unicode";
  std::string m_data;
  std::size_t m_position = 0;
  std::int32_t m_last_error = 0;
};

}  // namespace com
