// IniStore: an in-memory store of INI text. Named sections hold key and value texts; the store
// reads values as text, number, truth value or file contents, and converts itself to and from
// INI text (CR LF line ends; a line break inside a value is kept as the token "{\r\n}").
//
// Section names and keys compare byte for byte, case-sensitive, without trimming. Look-ups are
// linear scans in the order things were added. No section has an empty name and no entry an empty
// key; writing never makes a second section of one name or a second entry of one key.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/base/value_records.h"

namespace toolkit {

// The bytes of a file named in the ANSI code page (the file system takes UTF-8); nothing for an
// empty name or a file that cannot be read.
std::optional<Bytes> read_whole_file(std::string_view path);
// The same only for a regular file of at most `limit` bytes: a device, a FIFO, a folder or a
// longer file gives nothing at once, without waiting for a writer or reading any of it.
std::optional<Bytes> read_regular_file(std::string_view path, std::uint64_t limit);

// The toolkit's truth words, as the stores (the font-theme store among them) hold them: exactly
// "真" or "1" is true, any other text false.
bool theme_bool_is_true(std::string_view text);

struct IniEntry {
  std::string key;
  std::string value;  // escaped: every CR LF held as "{\r\n}"
  friend bool operator==(const IniEntry&, const IniEntry&) = default;
};

struct IniSection {
  std::string name;
  std::vector<IniEntry> entries;
};

class IniStore {
 public:
  IniStore() = default;
  IniStore(const IniStore& other) = default;  // a deep copy, file name and last number included
  // Saves this store to its remembered file, then takes a deep copy of the other.
  IniStore& operator=(const IniStore& other);
  // Saves to the remembered file (when there is one).
  ~IniStore();

  // Stores the value of the key in the section, adding the section and the key as needed. The
  // value is escaped, and the escaped text replaces the caller's `value`. 1, or 0 (and nothing
  // changes) when the section or the key is empty.
  int write_text(std::string_view section, std::string_view key, std::string& value);
  int write_text(std::string_view section, std::string_view key, std::string_view value);
  // Writes the bytes to the file at `path` (replacing it; a failure is ignored), then stores the
  // path as the key's value. 1, or 0 (and nothing is written) when the section or the key is
  // empty.
  int write_file_value(std::string_view section, std::string_view key, const Bytes& bytes, std::string_view path);

  // The readers look in the first section of that name, at its first entry of that key, and
  // answer the default when there is none or the section or key is empty.
  std::string read_text(std::string_view section, std::string_view key, std::string_view default_text = {}) const;
  // The numeric readers first set last_number() to the key read as a number.
  std::int32_t read_number(std::string_view section, std::string_view key, std::int32_t default_value = 0);
  // 1 when the value is exactly "真" or "1", else 0.
  std::int32_t read_bool(std::string_view section, std::string_view key, std::int32_t default_value = 0);
  // The bytes of the file the value names, or the default when that file does not exist.
  Bytes read_file_value(std::string_view section, std::string_view key, const Bytes& default_bytes = {});

  // Removes the last section of that name with its entries. 0 when the section is empty, else 1
  // whether or not anything was removed.
  int remove(std::string_view section);
  // Removes the first entry of the key from the last section of that name that has one.
  int remove(std::string_view section, std::string_view key);
  void clear();

  // The number of sections.
  int count() const;
  // The number of sections of that name.
  int count(std::string_view section) const;
  // Fills `entries` with copies of the entries (escaped values) of the first section of that name.
  int count(std::string_view section, std::vector<IniEntry>& entries) const;
  // Fills the array with the keys (or the keys read as integers) of the first section of that
  // name; an empty section name gives 0 and leaves the array alone.
  int section_keys(std::string_view section, std::vector<std::string>& keys) const;
  int section_key_numbers(std::string_view section, std::vector<std::int32_t>& numbers) const;
  // The number of sections; fills `names` (when given) with all section names in order.
  int all_sections(std::vector<std::string>* names = nullptr) const;
  int has_section(std::string_view section) const;
  // The key of the first entry whose stored (escaped) value equals `value` in the sections of that
  // name; the empty text when there is none.
  std::string key_of_value(std::string_view section, std::string_view value) const;

  // Remembers the path as the file (or forgets any file unless `remember`), then parses the file
  // when it exists. 1 when it was read and held at least one line.
  int load_file(std::string_view path, bool remember = false);
  // Replaces the store's contents by the INI text. 0 (and the store unchanged) when the bytes hold
  // no line.
  int parse(const Bytes& bytes);
  int forward(const Bytes& bytes) { return parse(bytes); }
  Bytes serialise() const;
  // Writes the INI text to the remembered file, or to `path` (not remembered). 1 on success, 0
  // when the path is empty or the write fails.
  int save_file();
  int save_file(std::string_view path);

  int has_sections() const { return m_sections.empty() ? 0 : 1; }
  std::int32_t last_number() const { return m_last_number; }
  const std::string& file_name() const { return m_file_name; }

  static std::string escape_value(std::string_view text);
  static std::string unescape_value(std::string_view text);

 private:
  const IniEntry* find_entry(std::string_view section, std::string_view key) const;

  std::vector<IniSection> m_sections;
  std::string m_file_name;
  std::int32_t m_last_number = 0;
};

}  // namespace toolkit
