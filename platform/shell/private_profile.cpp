#include "platform/shell/private_profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/shell/special_folders.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"

namespace win {

namespace {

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

// A part of a text: the bytes from `begin` up to `end`.
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t size() const { return end - begin; }
};

// A text held in memory, as the parser reads it.
class MemoryText {
 public:
  explicit MemoryText(std::string_view text) : m_text(text) {}
  std::size_t size() const { return m_text.size(); }
  char at(std::size_t i) const { return m_text[i]; }
  // The first offset in from..to holding c, or to.
  std::size_t find(char c, std::size_t from, std::size_t to) const {
    const std::size_t at = m_text.substr(0, to).find(c, from);
    return at == std::string_view::npos ? to : at;
  }
  std::string copy(Span span) const { return std::string(m_text.substr(span.begin, span.size())); }

 private:
  std::string_view m_text;
};

// A file as the parser reads it: one block at a time, so that a line of any length costs a pass
// over it and no more memory than a block. Bytes that cannot be read (a file cut short meanwhile)
// read as blanks, and nothing is found in them.
class FileText {
 public:
  FileText(int fd, std::size_t size) : m_fd(fd), m_size(size), m_block(kBlock) {}
  std::size_t size() const { return m_size; }
  char at(std::size_t i) const { return load(i) ? m_block[i - m_start] : ' '; }
  std::size_t find(char c, std::size_t from, std::size_t to) const {
    while (from < to && load(from)) {
      const std::size_t stop = std::min(to, m_start + m_length);
      const void* hit = std::memchr(m_block.data() + (from - m_start), c, stop - from);
      if (hit) return m_start + static_cast<std::size_t>(static_cast<const char*>(hit) - m_block.data());
      from = stop;
    }
    return to;
  }
  std::string copy(Span span) const {
    std::string out;
    for (std::size_t i = span.begin; i < span.end && load(i);) {
      const std::size_t stop = std::min(span.end, m_start + m_length);
      out.append(m_block.data() + (i - m_start), stop - i);
      i = stop;
    }
    return out;
  }

 private:
  static constexpr std::size_t kBlock = 65536;
  // Whether byte i is in the block, reading the block that starts there when it is not.
  bool load(std::size_t i) const {
    if (i >= m_start && i < m_start + m_length) return true;
    if (i >= m_size) return false;
    ssize_t n = -1;
    do {
      n = ::pread(m_fd, m_block.data(), kBlock, static_cast<off_t>(i));
    } while (n < 0 && errno == EINTR);
    m_start = i;
    m_length = n > 0 ? static_cast<std::size_t>(n) : 0;
    return m_length > 0;
  }

  int m_fd;
  std::size_t m_size;
  mutable std::vector<char> m_block;
  mutable std::size_t m_start = 0;
  mutable std::size_t m_length = 0;
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The UTF-8 byte-order mark that an editor may put at a file's start: a mark of the file's
// encoding, no part of its first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Where the text's first line begins: after its byte-order mark, when it has one.
template <typename Text>
std::size_t first_line_start(const Text& text) {
  if (text.size() < kByteOrderMark.size()) return 0;
  for (std::size_t i = 0; i < kByteOrderMark.size(); ++i) {
    if (text.at(i) != kByteOrderMark[i]) return 0;
  }
  return kByteOrderMark.size();
}

template <typename Text>
Span trimmed(const Text& text, Span span) {
  while (span.begin < span.end && is_blank(text.at(span.begin))) ++span.begin;
  while (span.end > span.begin && is_blank(text.at(span.end - 1))) --span.end;
  return span;
}

// One line of the file, without its line break, as the calls see it.
struct LineParts {
  std::optional<Span> section;  // a "[name]" line
  std::optional<Span> key;      // a "key=value" line
  Span value;
};

template <typename Text>
LineParts parse_line(const Text& text, Span line) {
  LineParts parts;
  const Span body = trimmed(text, line);
  if (body.size() == 0) return parts;
  const char first = text.at(body.begin);
  if (first == '[') {
    parts.section = trimmed(text, {body.begin + 1, text.find(']', body.begin + 1, body.end)});
  } else if (first != ';') {
    const std::size_t equals = text.find('=', body.begin, body.end);
    if (equals != body.end) {
      parts.key = trimmed(text, {body.begin, equals});
      Span value = trimmed(text, {equals + 1, body.end});
      const char quote = value.size() >= 2 ? text.at(value.begin) : '\0';
      if ((quote == '"' || quote == '\'') && text.at(value.end - 1) == quote) value = {value.begin + 1, value.end - 1};
      parts.value = value;
    }
  }
  return parts;
}

// Calls `visit` with each line of the text (LF or CR LF breaks) and its parts until it answers
// true; answers whether one did.
template <typename Text, typename Visit>
bool find_line(const Text& text, Visit visit) {
  for (std::size_t start = first_line_start(text); start < text.size();) {
    const std::size_t end = text.find('\n', start, text.size());
    Span line{start, end};
    if (line.size() > 0 && text.at(line.end - 1) == '\r') --line.end;
    if (visit(parse_line(text, line))) return true;
    start = end + 1;
  }
  return false;
}

// Whether the part of the text is the name, compared without ASCII case.
template <typename Text>
bool holds_name(const Text& text, Span span, std::string_view name) {
  return span.size() == name.size() && same_name(text.copy(span), name);
}

// A line that a write keeps, changes or adds: its own text and what the calls see in it.
struct Line {
  std::string text;
  std::optional<std::string> section;
  std::optional<std::string> key;

  explicit Line(std::string_view line_text) : text(line_text) {
    const MemoryText view(text);
    const LineParts parts = parse_line(view, {0, text.size()});
    if (parts.section) section = view.copy(*parts.section);
    if (parts.key) key = view.copy(*parts.key);
  }
};

// Whether a file's status is that of what the calls read and replace: a regular file. A folder, a
// device, a pipe or a socket that a path leads to is neither read (reading one could wait for ever
// or never end) nor written over.
bool is_profile_file(const struct stat& status) { return S_ISREG(status.st_mode); }

// The file a path leads to (its symbolic links followed), open for reading, with its size then.
// The last error says how the opening went: ERROR_SUCCESS; ERROR_FILE_NOT_FOUND when nothing is
// there (or there is no path); ERROR_ACCESS_DENIED when what is there cannot be read or is no file.
// It never waits: a pipe is opened without waiting for a writer, and left at once.
class OpenFile {
 public:
  explicit OpenFile(const std::string& path) {
    if (path.empty()) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return;
    }
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (m_fd < 0) {
      SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
      return;
    }
    // Checked through the very descriptor that is read, so nothing can be swapped in between.
    struct stat status {};
    if (::fstat(m_fd, &status) != 0 || !is_profile_file(status)) {
      ::close(m_fd);
      m_fd = -1;
      SetLastError(ERROR_ACCESS_DENIED);
      return;
    }
    m_size = static_cast<std::size_t>(status.st_size);
    SetLastError(ERROR_SUCCESS);
  }
  ~OpenFile() {
    if (m_fd >= 0) ::close(m_fd);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool is_open() const { return m_fd >= 0; }
  // The file's text, read a block at a time up to the size it had when it was opened; a file that
  // is not open reads as an empty one.
  FileText text() const { return FileText(m_fd, m_size); }

 private:
  int m_fd = -1;
  std::size_t m_size = 0;
};

// A file's lines, as a write keeps, changes or adds them, and the byte-order mark it begins with
// (empty when none), which stays before them.
struct FileLines {
  std::string mark;
  std::vector<Line> lines;
};

// The file's lines; nullopt when it cannot be read (absent included), with the last error set.
std::optional<FileLines> read_lines(const std::string& path) {
  const OpenFile in(path);
  if (!in.is_open()) return std::nullopt;
  const FileText file = in.text();
  const std::size_t start = first_line_start(file);
  FileLines read{.mark = file.copy({0, start}), .lines = {}};
  const std::string text = file.copy({start, file.size()});
  // A byte that could not be read (a file cut short meanwhile) would be lost by the write.
  if (start + text.size() != file.size()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return std::nullopt;
  }
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view piece = std::string_view(text).substr(at, end - at);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    read.lines.emplace_back(piece);
    at = end + 1;
  }
  return read;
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

std::string joined(const FileLines& file) {
  std::string text = file.mark;
  for (const Line& line : file.lines) {
    text += line.text;
    text += "\r\n";
  }
  return text;
}

}  // namespace

DWORD GetPrivateProfileStringA(const char* app, const char* key, const char* fallback, char* returned, DWORD size,
                               const char* file) {
  if (!returned || size == 0) return 0;
  // One pass over the file a block at a time, copying nothing but names and the answer. A file
  // that cannot be read reads as an empty one.
  const OpenFile in(file_system_path(file));
  const FileText text = in.text();
  // A name longer than the buffer shows only its start in a list.
  const auto name_of = [&](Span span) { return text.copy({span.begin, span.begin + std::min<std::size_t>(span.size(), size)}); };
  std::vector<std::string> names;
  if (!app) {
    find_line(text, [&](const LineParts& line) {
      if (line.section) names.push_back(name_of(*line.section));
      return false;
    });
    return copy_list(names, returned, size);
  }
  bool inside = false;
  std::optional<Span> value;
  find_line(text, [&](const LineParts& line) {
    if (line.section) {
      inside = holds_name(text, *line.section, app);
    } else if (inside && line.key) {
      if (!key) {
        names.push_back(name_of(*line.key));
      } else if (holds_name(text, *line.key, key)) {
        value = line.value;
        return true;
      }
    }
    return false;
  });
  if (!key) return copy_list(names, returned, size);
  if (!value) return copy_text(fallback ? fallback : "", returned, size);
  // Only what the buffer holds is read: a longer value is cut to size - 1 bytes.
  return copy_text(text.copy({value->begin, value->begin + std::min<std::size_t>(value->size(), size)}), returned, size);
}

BOOL WritePrivateProfileStringA(const char* app, const char* key, const char* text, const char* file) {
  const std::string path = file_system_path(file);
  if (!app || path.empty() || holds_line_break(app) || holds_line_break(key) || holds_line_break(text) ||
      std::strchr(app, ']') || (key && std::strchr(key, '='))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::optional<FileLines> file_lines = read_lines(path);
  if (!file_lines) {
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return FALSE;
    if (!key || !text) return TRUE;  // nothing to delete
    file_lines.emplace();
  }
  std::vector<Line>& lines = file_lines->lines;
  const std::string section_name(trimmed(app));
  // The section's header and the end of its lines (the next header, or the end of the file).
  std::optional<std::size_t> header;
  std::size_t end = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    if (!line.section) continue;
    if (header) {
      end = i;
      break;
    }
    if (same_name(*line.section, section_name)) header = i;
  }
  if (!key) {
    if (!header) return TRUE;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*header), lines.begin() + static_cast<std::ptrdiff_t>(end));
  } else {
    const std::string key_name(trimmed(key));
    std::optional<std::size_t> found;
    std::size_t last_entry = header.value_or(0);
    if (header) {
      for (std::size_t i = *header + 1; i < end; ++i) {
        const Line& line = lines[i];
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
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*found));
    } else {
      // A key that is there keeps the spelling it has.
      Line entry((found ? *lines[*found].key : key_name) + "=" + text);
      if (found) {
        lines[*found] = std::move(entry);
      } else if (header) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last_entry + 1), std::move(entry));
      } else {
        if (!lines.empty() && !trimmed(lines.back().text).empty()) lines.emplace_back("");
        lines.emplace_back("[" + section_name + "]");
        lines.push_back(std::move(entry));
      }
    }
  }
  // The new file goes in through the folder, which would let it replace a file whose mode says it
  // is not to be written.
  if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!detail::replace_file_atomically(path, joined(*file_lines))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

namespace detail {

namespace {

// The symbolic links a path may pass through before it counts as a loop (the system's own limit).
constexpr int kMostLinks = 40;

// The file `path` leads to: the path itself when it is no symbolic link, else where its chain of
// links ends (a relative link read from its own link's folder), whether a file is there or not.
// Nothing for a chain that loops or runs past kMostLinks, or a link that cannot be read.
std::optional<std::string> linked_file(std::string path) {
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::vector<char> target(PATH_MAX);
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return std::nullopt;
    const std::string to(target.data(), static_cast<std::size_t>(n));
    // npos + 1 is 0: a link without a folder in its path is read from the current one.
    path = to.front() == '/' ? to : path.substr(0, path.rfind('/') + 1) + to;
  }
  return std::nullopt;
}

}  // namespace

bool replace_file_atomically(const std::string& link_or_file, std::string_view contents) {
  // A symbolic link stays a link: the file it leads to is replaced, the new file made beside that
  // one, and a link that leads nowhere yet makes its file there.
  const std::optional<std::string> file = linked_file(link_or_file);
  if (!file || file->empty() || file->back() == '/') return false;
  const std::string& path = *file;
  // Only a file is replaced, never a device, a pipe or a folder that a path leads to.
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !is_profile_file(old)) return false;
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = !exists || ::fchmod(fd, old.st_mode & 07777) == 0;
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
