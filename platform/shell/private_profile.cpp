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

// One line of the file, without its line break, as the calls see it: views into the file's text.
struct LineView {
  std::string_view text;
  std::optional<std::string_view> section;  // a "[name]" line
  std::optional<std::string_view> key;      // a "key=value" line
  std::string_view value;
};

LineView parse_line(std::string_view text) {
  LineView line{.text = text};
  const std::string_view body = trimmed(text);
  if (!body.empty() && body.front() == '[') {
    const std::size_t close = body.find(']');
    line.section = trimmed(body.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  } else if (!body.empty() && body.front() != ';') {
    const std::size_t equals = body.find('=');
    if (equals != std::string_view::npos) {
      line.key = trimmed(body.substr(0, equals));
      std::string_view value = trimmed(body.substr(equals + 1));
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      line.value = value;
    }
  }
  return line;
}

// A line that a write keeps, changes or adds: its own text and what the calls see in it.
struct Line {
  std::string text;
  std::optional<std::string> section;
  std::optional<std::string> key;

  explicit Line(std::string_view line_text) : text(line_text) {
    const LineView view = parse_line(text);
    if (view.section) section.emplace(*view.section);
    if (view.key) key.emplace(*view.key);
  }
};

// The file's whole text; nullopt when it cannot be read (absent included), with the last error set.
std::optional<std::string> read_text(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? kFileNotFound : kAccessDenied);
    return std::nullopt;
  }
  // Read straight into text of the file's size (grown further only if the file grows meanwhile).
  std::string text;
  struct stat info {};
  if (::fstat(::fileno(in), &info) == 0 && info.st_size > 0) text.resize(static_cast<std::size_t>(info.st_size));
  std::size_t length = 0;
  for (;;) {
    if (length == text.size()) text.resize(std::max<std::size_t>(2 * text.size(), 4096));
    const std::size_t n = std::fread(text.data() + length, 1, text.size() - length, in);
    if (n == 0) break;
    length += n;
  }
  text.resize(length);
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) {
    SetLastError(kAccessDenied);
    return std::nullopt;
  }
  return text;
}

// Calls `visit` with each line of the text (LF or CR LF breaks), as views into it, until it
// answers true; answers whether one did.
template <typename Visit>
bool find_line(std::string_view text, Visit visit) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    if (visit(parse_line(piece))) return true;
    start = end + 1;
  }
  return false;
}

// The file's lines; nullopt when it cannot be read (absent included), with the last error set.
std::optional<std::vector<Line>> read_lines(const std::string& path) {
  const std::optional<std::string> text = read_text(path);
  if (!text) return std::nullopt;
  std::vector<Line> lines;
  find_line(*text, [&](const LineView& line) {
    lines.emplace_back(line.text);
    return false;
  });
  return lines;
}

// Copies a list of names, each zero-terminated, the list ending in a second zero. A list too long
// for the buffer keeps its first size - 2 bytes and ends in two zeros there, and answers size - 2;
// nothing is written past the buffer.
DWORD copy_list(const std::vector<std::string>& names, char* out, DWORD size) {
  std::string list;
  for (const std::string& name : names) {
    list += name;
    list += '\0';
  }
  if (list.size() < size) {
    std::memcpy(out, list.data(), list.size());
    out[list.size()] = '\0';
    return static_cast<DWORD>(list.size());
  }
  if (size < 2) {
    out[0] = '\0';
    return 0;
  }
  std::memcpy(out, list.data(), size - 2);
  out[size - 2] = '\0';
  out[size - 1] = '\0';
  return size - 2;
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
  // One pass over the file's text, copying nothing but the answer.
  const std::string path = detail::file_system_path(file);
  const std::string text = (path.empty() ? std::nullopt : read_text(path)).value_or(std::string());
  std::vector<std::string> names;
  if (!app) {
    find_line(text, [&](const LineView& line) {
      if (line.section) names.emplace_back(*line.section);
      return false;
    });
    return copy_list(names, returned, size);
  }
  bool inside = false;
  std::optional<std::string_view> value;
  find_line(text, [&](const LineView& line) {
    if (line.section) {
      inside = same_name(*line.section, app);
    } else if (inside && line.key) {
      if (!key) {
        names.emplace_back(*line.key);
      } else if (same_name(*line.key, key)) {
        value = line.value;
        return true;
      }
    }
    return false;
  });
  if (!key) return copy_list(names, returned, size);
  return copy_text(value.value_or(fallback ? fallback : ""), returned, size);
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
      Line entry((found ? *(*lines)[*found].key : key_name) + "=" + text);
      if (found) {
        (*lines)[*found] = std::move(entry);
      } else if (header) {
        lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(last_entry + 1), std::move(entry));
      } else {
        if (!lines->empty() && !trimmed(lines->back().text).empty()) lines->emplace_back("");
        lines->emplace_back("[" + section_name + "]");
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
