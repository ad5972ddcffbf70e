#include "platform/win/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace win {

namespace {

const char* iconv_name(UINT code_page) {
  switch (code_page) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_GBK:
      return "CP936";
    case CP_UTF8:
      return "UTF-8";
    default:
      return nullptr;
  }
}

// One converter per direction and code page, per thread (iconv state is not shared).
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return m_cd; }

 private:
  iconv_t m_cd;
};

Converter* decoder(UINT code_page) {
  thread_local Converter gbk("UTF-16LE", "CP936");
  thread_local Converter utf8("UTF-16LE", "UTF-8");
  const char* name = iconv_name(code_page);
  if (!name) return nullptr;
  Converter* c = std::strcmp(name, "UTF-8") == 0 ? &utf8 : &gbk;
  return c->ok() ? c : nullptr;
}

Converter* encoder(UINT code_page) {
  thread_local Converter gbk("CP936", "UTF-16LE");
  thread_local Converter utf8("UTF-8", "UTF-16LE");
  const char* name = iconv_name(code_page);
  if (!name) return nullptr;
  Converter* c = std::strcmp(name, "UTF-8") == 0 ? &utf8 : &gbk;
  return c->ok() ? c : nullptr;
}

bool decode(UINT code_page, std::string_view in, std::u16string& out) {
  Converter* c = decoder(code_page);
  if (!c) return false;
  iconv(c->get(), nullptr, nullptr, nullptr, nullptr);
  out.clear();
  out.reserve(in.size());
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char16_t buffer[256];
  while (src_left > 0) {
    char* dst = reinterpret_cast<char*>(buffer);
    size_t dst_left = sizeof buffer;
    size_t r = iconv(c->get(), &src, &src_left, &dst, &dst_left);
    out.append(buffer, (sizeof buffer - dst_left) / sizeof(char16_t));
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // An invalid or cut-off sequence: one replacement character for its first byte.
      out.push_back(u'\uFFFD');
      ++src;
      --src_left;
      iconv(c->get(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return true;
}

bool encode(UINT code_page, std::u16string_view in, std::string& out, bool* used_default) {
  Converter* c = encoder(code_page);
  if (!c) return false;
  iconv(c->get(), nullptr, nullptr, nullptr, nullptr);
  out.clear();
  out.reserve(in.size() * 2);
  char* src = reinterpret_cast<char*>(const_cast<char16_t*>(in.data()));
  size_t src_left = in.size() * sizeof(char16_t);
  char buffer[512];
  while (src_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    size_t r = iconv(c->get(), &src, &src_left, &dst, &dst_left);
    out.append(buffer, sizeof buffer - dst_left);
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // A character the code page lacks, or a lone surrogate: '?' for that unit.
      out.push_back('?');
      if (used_default) *used_default = true;
      src += sizeof(char16_t);
      src_left = src_left >= sizeof(char16_t) ? src_left - sizeof(char16_t) : 0;
      iconv(c->get(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return true;
}

}  // namespace

int MultiByteToWideChar(UINT code_page, DWORD /*flags*/, const char* source, int source_length,
                        WCHAR* destination, int destination_length) {
  if (!source || destination_length < 0) return 0;
  size_t n = source_length < 0 ? std::strlen(source) + 1 : static_cast<size_t>(source_length);
  std::u16string wide;
  if (!decode(code_page, std::string_view(source, n), wide)) return 0;
  if (destination_length == 0) return static_cast<int>(wide.size());
  if (!destination || wide.size() > static_cast<size_t>(destination_length)) return 0;
  std::memcpy(destination, wide.data(), wide.size() * sizeof(WCHAR));
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT code_page, DWORD /*flags*/, const WCHAR* source, int source_length,
                        char* destination, int destination_length, const char* /*default_char*/,
                        BOOL* used_default_char) {
  if (!source || destination_length < 0) return 0;
  size_t n = 0;
  if (source_length < 0) {
    while (source[n]) ++n;
    ++n;  // the terminator is converted too
  } else {
    n = static_cast<size_t>(source_length);
  }
  bool used = false;
  std::string narrow;
  if (!encode(code_page, std::u16string_view(source, n), narrow, &used)) return 0;
  if (used_default_char) *used_default_char = used ? TRUE : FALSE;
  if (destination_length == 0) return static_cast<int>(narrow.size());
  if (!destination || narrow.size() > static_cast<size_t>(destination_length)) return 0;
  std::memcpy(destination, narrow.data(), narrow.size());
  return static_cast<int>(narrow.size());
}

std::u16string to_utf16(std::string_view text, UINT code_page) {
  std::u16string out;
  decode(code_page, text, out);
  return out;
}

std::string from_utf16(std::u16string_view text, UINT code_page) {
  std::string out;
  encode(code_page, text, out, nullptr);
  return out;
}

std::string ansi_to_utf8(std::string_view ansi) { return from_utf16(to_utf16(ansi, CP_ACP), CP_UTF8); }

std::string utf8_to_ansi(std::string_view utf8) { return from_utf16(to_utf16(utf8, CP_UTF8), CP_ACP); }

}  // namespace win
