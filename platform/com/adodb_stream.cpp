#include "platform/com/adodb_stream.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace com {
namespace {

constexpr std::int32_t E_OPERATION = static_cast<std::int32_t>(0x800A0BB9);  // argument or state not allowed

std::string iconv_name(const std::string& charset) {
  std::string lower = charset;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "unicode" || lower == "utf-16") return "UTF-16LE";
  if (lower == "gb2312" || lower == "gbk" || lower == "x-gbk") return "CP936";
  return charset;
}

bool known_charset(const std::string& charset) {
  iconv_t cd = iconv_open("UTF-16LE", iconv_name(charset).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

}  // namespace

bool AdodbStream::fail() {
  m_last_error = E_OPERATION;
  return false;
}

bool AdodbStream::set_type(int type) {
  if ((type != adTypeBinary && type != adTypeText) || m_position != 0) return fail();
  m_type = type;
  m_last_error = 0;
  return true;
}

bool AdodbStream::set_mode(int mode) {
  if (m_open) return fail();
  m_mode = mode;
  m_last_error = 0;
  return true;
}

bool AdodbStream::set_charset(const std::string& charset) {
  if (m_position != 0 || !known_charset(charset)) return fail();
  m_charset = charset;
  m_last_error = 0;
  return true;
}

bool AdodbStream::set_position(long position) {
  if (!m_open || position < 0 || static_cast<std::size_t>(position) > m_data.size()) return fail();
  m_position = static_cast<std::size_t>(position);
  m_last_error = 0;
  return true;
}

bool AdodbStream::open() {
  if (m_open) return fail();
  m_open = true;
  m_data.clear();
  m_position = 0;
  m_last_error = 0;
  return true;
}

bool AdodbStream::write(const std::string& bytes) {
  if (!m_open || m_type != adTypeBinary) return fail();
  m_data.replace(m_position, std::min(bytes.size(), m_data.size() - m_position), bytes);
  m_position += bytes.size();
  m_last_error = 0;
  return true;
}

std::u16string AdodbStream::read_text() {
  if (!m_open || m_type != adTypeText) {
    fail();
    return {};
  }
  iconv_t cd = iconv_open("UTF-16LE", iconv_name(m_charset).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    fail();
    return {};
  }
  std::string in = m_data.substr(m_position);
  std::u16string out;
  char* src = in.data();
  std::size_t src_left = in.size();
  char buffer[4096];
  while (src_left > 0) {
    char* dst = buffer;
    std::size_t dst_left = sizeof buffer;
    const std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    const std::size_t produced = sizeof buffer - dst_left;
    for (std::size_t i = 0; i + 1 < produced; i += 2)
      out += static_cast<char16_t>(static_cast<unsigned char>(buffer[i]) | (static_cast<unsigned char>(buffer[i + 1]) << 8));
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // An invalid or cut-off sequence: one replacement character, then on with the next byte.
      out += u'\uFFFD';
      ++src;
      --src_left;
    }
  }
  iconv_close(cd);
  if (!out.empty() && out.front() == u'\uFEFF') out.erase(0, 1);
  m_position = m_data.size();
  m_last_error = 0;
  return out;
}

void AdodbStream::close() {
  m_open = false;
  m_data.clear();
  m_position = 0;
}

}  // namespace com
