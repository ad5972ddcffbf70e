/*
 * Everything that enters the store passes through write_text, whether from a caller or from parse,
 * and that is what keeps names unique and values escaped. The value readers share find_entry and
 * unescape on the way out, while count with an array and key_of_value expose the escaped form.
 * load_file sets the remembered file name; assignment and destruction later write the contents
 * back to it. The file helpers at the top report failure as an empty optional or false and throw
 * nothing of their own.
 */
#include "toolkit/core/ini_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/win/codepage.h"
#include "toolkit/core/text_helpers.h"

namespace toolkit {

namespace {

constexpr std::string_view LINE_END = "\r\n";
constexpr std::string_view LINE_BREAK_TOKEN = "{\\r\\n}";

// Every occurrence of `from` replaced by `to`, left to right, without overlap.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  // The search resumes after the replaced piece, so inserted text is not scanned again. `from`
  // must not be empty, or the position would never advance.
  for (std::size_t hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, at)) {
    out.append(text.substr(at, hit - at));
    out.append(to);
    at = hit + from.size();
  }
  out.append(text.substr(at));
  return out;
}

bool write_whole_file(std::string_view path, const Bytes& bytes) {
  if (path.empty()) return false;
  // Opening truncates the file, so a write that fails later has already lost the old contents.
  std::ofstream out(win::file_system_path(path), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closed before the check, because buffered bytes may reach the disk only now and their failure
  // must count.
  out.close();
  return !out.fail();
}

}  // namespace

std::optional<Bytes> read_whole_file(std::string_view path) {
  if (path.empty()) return std::nullopt;
  std::ifstream in(win::file_system_path(path), std::ios::binary);
  if (!in) return std::nullopt;
  // An existing but empty file gives empty bytes, which callers can tell from the nullopt of an
  // unreadable one.
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<Bytes> read_regular_file(std::string_view path, std::uint64_t limit) {
  if (path.empty()) return std::nullopt;
  // Opened without waiting (a FIFO with no writer would hold the open) and checked through the
  // very descriptor that is read, so the file cannot be swapped between the check and the read.
  const int fd = ::open(win::file_system_path(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::optional<Bytes> bytes;
  struct stat file {};
  if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && static_cast<std::uint64_t>(file.st_size) <= limit) {
    // The buffer is sized once from the checked length, so a file that grows during the read still
    // cannot exceed the limit.
    bytes.emplace(static_cast<std::size_t>(file.st_size));
    std::size_t got = 0;
    while (got < bytes->size()) {
      const ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
      // A signal interrupted the read before any byte arrived; that is no error, so it is tried
      // again.
      if (n < 0 && errno == EINTR) continue;
      // Zero is the end of the file. An error also ends the loop, and the bytes read so far are
      // returned.
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes->resize(got);  // a file that shrank meanwhile gives what it holds
  }
  ::close(fd);
  return bytes;
}

bool theme_bool_is_true(std::string_view text) { return text == "真" || text == "1"; }

IniStore& IniStore::operator=(const IniStore& other) {
  if (this != &other) {
    // The old contents must reach their file before they are overwritten. Afterwards both stores
    // remember the same file, and each writes it when destroyed.
    save_file();
    m_sections = other.m_sections;
    m_file_name = other.m_file_name;
    m_last_number = other.m_last_number;
  }
  return *this;
}

IniStore::~IniStore() { save_file(); }

std::string IniStore::escape_value(std::string_view text) { return replace_all(text, LINE_END, LINE_BREAK_TOKEN); }

std::string IniStore::unescape_value(std::string_view text) { return replace_all(text, LINE_BREAK_TOKEN, LINE_END); }

int IniStore::write_text(std::string_view section, std::string_view key, std::string& value) {
  if (section.empty() || key.empty()) return 0;
  // Escaping twice is harmless: the token contains no real CR LF, so a second pass finds nothing
  // to replace.
  value = escape_value(value);
  IniSection* last = nullptr;
  bool found = false;
  for (IniSection& s : m_sections) {
    if (s.name != section) continue;
    last = &s;
    auto entry = std::find_if(s.entries.begin(), s.entries.end(), [&](const IniEntry& e) { return e.key == key; });
    if (entry != s.entries.end()) {
      entry->value = value;
      found = true;
    }
  }
  if (!last) {
    m_sections.push_back(IniSection{std::string(section), {}});
    // Taken after the push_back, which may move the sections and invalidate older pointers.
    last = &m_sections.back();
  }
  if (!found) last->entries.push_back(IniEntry{std::string(key), value});
  return 1;
}

int IniStore::write_text(std::string_view section, std::string_view key, std::string_view value) {
  // The other overload overwrites its argument with the escaped text; the copy keeps the caller's
  // text as it was.
  std::string copy(value);
  return write_text(section, key, copy);
}

int IniStore::write_file_value(std::string_view section, std::string_view key, const Bytes& bytes,
                               std::string_view path) {
  if (section.empty() || key.empty()) return 0;
  write_whole_file(path, bytes);
  return write_text(section, key, path);
}

// The pointer leads into the store's own vectors, so it holds only until the store is next
// changed.
const IniEntry* IniStore::find_entry(std::string_view section, std::string_view key) const {
  if (section.empty() || key.empty()) return nullptr;
  auto s = std::find_if(m_sections.begin(), m_sections.end(), [&](const IniSection& x) { return x.name == section; });
  if (s == m_sections.end()) return nullptr;
  auto e = std::find_if(s->entries.begin(), s->entries.end(), [&](const IniEntry& x) { return x.key == key; });
  return e == s->entries.end() ? nullptr : &*e;
}

std::string IniStore::read_text(std::string_view section, std::string_view key, std::string_view default_text) const {
  const IniEntry* entry = find_entry(section, key);
  return entry ? unescape_value(entry->value) : std::string(default_text);
}

std::int32_t IniStore::read_number(std::string_view section, std::string_view key, std::int32_t default_value) {
  // Set before the look-up, so last_number() changes even when the entry is missing and the
  // default is returned.
  m_last_number = text_to_int32(key);
  const IniEntry* entry = find_entry(section, key);
  return entry ? text_to_int32(unescape_value(entry->value)) : default_value;
}

std::int32_t IniStore::read_bool(std::string_view section, std::string_view key, std::int32_t default_value) {
  m_last_number = text_to_int32(key);
  const IniEntry* entry = find_entry(section, key);
  return entry ? (theme_bool_is_true(unescape_value(entry->value)) ? 1 : 0) : default_value;
}

Bytes IniStore::read_file_value(std::string_view section, std::string_view key, const Bytes& default_bytes) {
  m_last_number = text_to_int32(key);
  const IniEntry* entry = find_entry(section, key);
  if (!entry) return default_bytes;
  std::optional<Bytes> bytes = read_whole_file(unescape_value(entry->value));
  // The default stands in for a file that cannot be read; a file of zero length gives empty bytes
  // instead.
  return bytes ? *bytes : default_bytes;
}

int IniStore::remove(std::string_view section) {
  if (section.empty()) return 0;
  auto s = std::find_if(m_sections.rbegin(), m_sections.rend(), [&](const IniSection& x) { return x.name == section; });
  // A reverse iterator's base() points one element further on, so the step comes first: for the
  // last of three sections, base() is the end and std::next(s).base() is index 2.
  if (s != m_sections.rend()) m_sections.erase(std::next(s).base());
  return 1;
}

int IniStore::remove(std::string_view section, std::string_view key) {
  if (section.empty()) return 0;
  for (auto s = m_sections.rbegin(); s != m_sections.rend(); ++s) {
    if (s->name != section) continue;
    auto e = std::find_if(s->entries.begin(), s->entries.end(), [&](const IniEntry& x) { return x.key == key; });
    if (e != s->entries.end()) {
      // The section stays even when this was its last entry, and is still counted and saved.
      s->entries.erase(e);
      break;
    }
  }
  return 1;
}

// The remembered file name survives, so the next save, including the one in the destructor,
// empties that file.
void IniStore::clear() { m_sections.clear(); }

int IniStore::count() const { return static_cast<int>(m_sections.size()); }

int IniStore::count(std::string_view section) const {
  return static_cast<int>(
      std::count_if(m_sections.begin(), m_sections.end(), [&](const IniSection& x) { return x.name == section; }));
}

int IniStore::count(std::string_view section, std::vector<IniEntry>& entries) const {
  // Cleared even for an empty section name, unlike section_keys, which then leaves its array
  // alone.
  entries.clear();
  auto s = std::find_if(m_sections.begin(), m_sections.end(), [&](const IniSection& x) { return x.name == section; });
  if (s != m_sections.end()) entries = s->entries;
  return static_cast<int>(entries.size());
}

int IniStore::section_keys(std::string_view section, std::vector<std::string>& keys) const {
  if (section.empty()) return 0;
  keys.clear();
  auto s = std::find_if(m_sections.begin(), m_sections.end(), [&](const IniSection& x) { return x.name == section; });
  if (s != m_sections.end()) {
    for (const IniEntry& e : s->entries) keys.push_back(e.key);
  }
  return static_cast<int>(keys.size());
}

int IniStore::section_key_numbers(std::string_view section, std::vector<std::int32_t>& numbers) const {
  if (section.empty()) return 0;
  std::vector<std::string> keys;
  section_keys(section, keys);
  numbers.clear();
  for (const std::string& key : keys) numbers.push_back(text_to_integer(key));
  return static_cast<int>(numbers.size());
}

int IniStore::all_sections(std::vector<std::string>* names) const {
  if (names) {
    names->clear();
    for (const IniSection& s : m_sections) names->push_back(s.name);
  }
  return count();
}

int IniStore::has_section(std::string_view section) const { return count(section) > 0 ? 1 : 0; }

std::string IniStore::key_of_value(std::string_view section, std::string_view value) const {
  for (const IniSection& s : m_sections) {
    if (s.name != section) continue;
    for (const IniEntry& e : s.entries) {
      // Compares the stored form, so a value with a line break must be passed through escape_value
      // first. An empty answer is unambiguous, since no entry has an empty key.
      if (e.value == value) return e.key;
    }
  }
  return {};
}

int IniStore::load_file(std::string_view path, bool remember) {
  // Set before reading, so a file that does not exist yet can still be created by a later save. If
  // reading fails, the present sections stay and would be saved there.
  m_file_name = remember ? std::string(path) : std::string();
  std::optional<Bytes> bytes = read_whole_file(path);
  return bytes ? parse(*bytes) : 0;
}

int IniStore::parse(const Bytes& bytes) {
  if (bytes.empty()) return 0;  // no line at all
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  m_sections.clear();
  std::string section;
  std::size_t at = 0;
  // Text ending in CR LF gets one more pass with an empty line: for "a=1\r\n", `at` goes 0, 5, 7,
  // and the pass at 5 is skipped as blank.
  while (at <= text.size()) {
    std::size_t end = std::min(text.find(LINE_END, at), text.size());
    std::string line = trim_text(text.substr(at, end - at));
    at = end + LINE_END.size();
    if (line.empty()) continue;
    if (line.front() == '[') {
      // The line without its first and last byte; a lone "[" names no section.
      section = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
      continue;
    }
    // The first equals sign splits the line, so "k=a=b" gives the key "k" and the value "a=b".
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // write_text refuses lines before any header, whose section is still empty, and lines without
    // a key. Repeated sections merge, and a repeated key keeps its place but takes the later
    // value. A header with no entries creates no section.
    write_text(section, trim_text(std::string_view(line).substr(0, equals)),
               std::string_view(line).substr(equals + 1));
  }
  return 1;
}

Bytes IniStore::serialise() const {
  std::string text;
  for (const IniSection& s : m_sections) {
    text += '[';
    text += s.name;
    text += ']';
    text += LINE_END;
    for (const IniEntry& e : s.entries) {
      text += e.key;
      text += '=';
      // Values are stored escaped already, so this changes nothing for them; it ensures that no
      // value can break its line.
      text += escape_value(e.value);
      text += LINE_END;
    }
  }
  return Bytes(text.begin(), text.end());
}

int IniStore::save_file() { return save_file(m_file_name); }

int IniStore::save_file(std::string_view path) {
  if (path.empty()) return 0;
  return write_whole_file(path, serialise()) ? 1 : 0;
}

}  // namespace toolkit
