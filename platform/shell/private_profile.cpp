#include "platform/shell/private_profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/shell/special_folders.h"
#include "platform/win/kernel.h"

namespace win {

namespace {

constexpr DWORD kFileNotFound = 2;
constexpr DWORD kAccessDenied = 5;

constexpr std::string_view kSpaces = " \t";

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kSpaces);
  return text.substr(first, last - first + 1);
}

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// One line of the file, without its line break, as the calls see it.
struct Line {
  std::string text;
  std::optional<std::string> section;  // a "[name]" line
  std::optional<std::string> key;      // a "key=value" line
  std::string value;
};

Line parse_line(std::string text) {
  Line line;
  const std::string_view body = trimmed(text);
  if (!body.empty() && body.front() == '[') {
    const std::size_t close = body.find(']');
    line.section = std::string(trimmed(body.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
  } else if (!body.empty() && body.front() != ';') {
    const std::size_t equals = body.find('=');
    if (equals != std::string_view::npos) {
      line.key = std::string(trimmed(body.substr(0, equals)));
      std::string_view value = trimmed(body.substr(equals + 1));
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      line.value = std::string(value);
    }
  }
  line.text = std::move(text);
  return line;
}

// The file's lines; nullopt when it cannot be read (absent included), with the last error set.
std::optional<std::vector<Line>> read_lines(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? kFileNotFound : kAccessDenied);
    return std::nullopt;
  }
  std::string text;
  char chunk[4096];
  while (const std::size_t n = std::fread(chunk, 1, sizeof chunk, in)) text.append(chunk, n);
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) {
    SetLastError(kAccessDenied);
    return std::nullopt;
  }
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string piece = text.substr(start, end - start);
    if (!piece.empty() && piece.back() == '\r') piece.pop_back();
    lines.push_back(parse_line(std::move(piece)));
    start = end + 1;
  }
  return lines;
}

// Copies a list of names, each zero-terminated, the list ending in a second zero.
DWORD copy_list(const std::vector<std::string>& names, char* out, DWORD size) {
  if (size < 2) {
    out[0] = '\0';
    return 0;
  }
  DWORD at = 0;
  for (const std::string& name : names) {
    if (at + name.size() + 1 > size - 1) {
      const DWORD room = size - 2 - at;
      std::memcpy(out + at, name.data(), std::min<std::size_t>(room, name.size()));
      out[size - 2] = '\0';
      out[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(out + at, name.data(), name.size());
    at += static_cast<DWORD>(name.size());
    out[at++] = '\0';
  }
  out[at] = '\0';
  return at == 0 ? 0 : at;
}

DWORD copy_text(std::string_view text, char* out, DWORD size) {
  const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
  return static_cast<DWORD>(length);
}

bool holds_line_break(const char* text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

std::string joined(const std::vector<Line>& lines) {
  std::string text;
  for (const Line& line : lines) {
    text += line.text;
    text += "\r\n";
  }
  return text;
}

}  // namespace

DWORD GetPrivateProfileStringA(const char* app, const char* key, const char* fallback, char* returned, DWORD size,
                               const char* file) {
  if (!returned || size == 0) return 0;
  const std::string path = detail::file_system_path(file);
  std::optional<std::vector<Line>> lines = path.empty() ? std::nullopt : read_lines(path);
  if (!lines) lines.emplace();
  if (!app) {
    std::vector<std::string> sections;
    for (const Line& line : *lines) {
      if (line.section) sections.push_back(*line.section);
    }
    return copy_list(sections, returned, size);
  }
  bool inside = false;
  std::vector<std::string> keys;
  for (const Line& line : *lines) {
    if (line.section) {
      inside = same_name(*line.section, app);
    } else if (inside && line.key) {
      if (!key) {
        keys.push_back(*line.key);
      } else if (same_name(*line.key, key)) {
        return copy_text(line.value, returned, size);
      }
    }
  }
  if (!key) return copy_list(keys, returned, size);
  return copy_text(fallback ? fallback : "", returned, size);
}

BOOL WritePrivateProfileStringA(const char* app, const char* key, const char* text, const char* file) {
  const std::string path = detail::file_system_path(file);
  if (!app || path.empty() || holds_line_break(app) || holds_line_break(key) || holds_line_break(text) ||
      std::strchr(app, ']') || (key && std::strchr(key, '='))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::optional<std::vector<Line>> lines = read_lines(path);
  if (!lines) {
    if (GetLastError() != kFileNotFound) return FALSE;
    if (!key || !text) return TRUE;  // nothing to delete
    lines.emplace();
  }
  const std::string section_name(trimmed(app));
  // The section's header and the end of its lines (the next header, or the end of the file).
  std::optional<std::size_t> header;
  std::size_t end = lines->size();
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const Line& line = (*lines)[i];
    if (!line.section) continue;
    if (header) {
      end = i;
      break;
    }
    if (same_name(*line.section, section_name)) header = i;
  }
  if (!key) {
    if (!header) return TRUE;
    lines->erase(lines->begin() + static_cast<std::ptrdiff_t>(*header), lines->begin() + static_cast<std::ptrdiff_t>(end));
  } else {
    const std::string key_name(trimmed(key));
    std::optional<std::size_t> found;
    std::size_t last_entry = header.value_or(0);
    if (header) {
      for (std::size_t i = *header + 1; i < end; ++i) {
        const Line& line = (*lines)[i];
        if (!line.key) continue;
        last_entry = i;
        if (same_name(*line.key, key_name)) {
          found = i;
          break;
        }
      }
    }
    if (!text) {
      if (!found) return TRUE;
      lines->erase(lines->begin() + static_cast<std::ptrdiff_t>(*found));
    } else {
      // A key that is there keeps the spelling it has.
      Line entry = parse_line((found ? *(*lines)[*found].key : key_name) + "=" + text);
      if (found) {
        (*lines)[*found] = std::move(entry);
      } else if (header) {
        lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(last_entry + 1), std::move(entry));
      } else {
        if (!lines->empty() && !trimmed(lines->back().text).empty()) lines->push_back(parse_line(""));
        lines->push_back(parse_line("[" + section_name + "]"));
        lines->push_back(std::move(entry));
      }
    }
  }
  if (!detail::replace_file_atomically(path, joined(*lines))) {
    SetLastError(kAccessDenied);
    return FALSE;
  }
  return TRUE;
}

namespace detail {

bool replace_file_atomically(const std::string& path, std::string_view contents) {
  if (path.empty() || path.back() == '/') return false;
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  struct stat old {};
  bool ok = ::stat(path.c_str(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0;
  for (std::size_t done = 0; ok && done < contents.size();) {
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace detail

}  // namespace win
