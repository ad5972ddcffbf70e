#include "app/program/settings_store.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

#include "platform/shell/private_profile.h"
#include "platform/shell/special_folders.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "toolkit/core/ini_store.h"

namespace app {

namespace {

// Every setting's section holds this one key.
constexpr const char* kSettingKey = "zhi";
// A bad text is shown in the line that reports it up to this many bytes.
constexpr std::size_t kShownText = 40;

// The decimal text's value as a C "atoi" reads it: spaces, an optional sign, the digits up to the
// first other character; 0 for no digits. Values beyond the 32-bit range stop at its ends.
std::int64_t number_of(const std::string& text) {
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos) return 0;
  const bool negative = text[at] == '-';
  if (text[at] == '-' || text[at] == '+') ++at;
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = std::min<std::int64_t>(value * 10 + (text[at] - '0'), std::int64_t{1} << 32);
  }
  return negative ? -value : value;
}

// Text in a desktop entry's string value: backslashes and control characters escaped.
std::string desktop_string(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// This program's own path, as the system started it.
std::string own_program_path() {
  std::vector<char> buffer(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

std::optional<std::string> read_profile_value(const std::string& file, std::string_view section, std::string_view key) {
  const std::string section_text(section);
  const std::string key_text(key);
  // Room for one byte more than the longest good value and the zero: a value that fills it is
  // too long, whatever its length.
  std::vector<char> buffer(SETTING_VALUE_LIMIT + 2);
  const win::DWORD length = win::GetPrivateProfileStringA(section_text.c_str(), key_text.c_str(), "", buffer.data(),
                                                          static_cast<win::DWORD>(buffer.size()), file.c_str());
  if (length > SETTING_VALUE_LIMIT) return std::nullopt;
  return std::string(buffer.data(), length);
}

void report_bad_setting(std::string_view section, std::string_view what) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> told;
  {
    const std::lock_guard<std::mutex> lock(mutex);
    if (!told.emplace(std::string(section) + " " + std::string(what)).second) return;
  }
  std::fprintf(stderr, "velmora: the setting %.*s %.*s: its default is used\n", static_cast<int>(section.size()),
               section.data(), static_cast<int>(what.size()), what.data());
}

SettingsStore::~SettingsStore() { stop_tries(); }

std::string SettingsStore::read(std::string_view section) const {
  for (const Change& kept : m_kept) {
    if (kept.section == section) return kept.text;
  }
  std::optional<std::string> value = read_profile_value(m_file, section, kSettingKey);
  note_readable(win::GetLastError() != win::ERROR_ACCESS_DENIED);
  if (!value) {
    report_bad_setting(section, "is longer than " + std::to_string(SETTING_VALUE_LIMIT) + " bytes");
    return {};
  }
  return std::move(*value);
}

bool SettingsStore::write(std::string_view section, std::string_view text) const {
  return write_change(section, text, KeepUnstored::Yes);
}

bool SettingsStore::write_or_undo(std::string_view section, std::string_view text) const {
  return write_change(section, text, KeepUnstored::No);
}

bool SettingsStore::write_change(std::string_view section, std::string_view text, KeepUnstored keep) const {
  const std::optional<WriteFailure> failure = write_failure(section, text);
  const auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const Change& c) { return c.section == section; });
  if (!failure) {
    // Writing works again: what the spell kept is stored too, and the spell ends once all is.
    if (kept != m_kept.end()) m_kept.erase(kept);
    try_kept();
    return true;
  }
  if (failure->fault == WriteFault::NotWritten && keep == KeepUnstored::Yes) {
    if (kept != m_kept.end()) {
      kept->text = text;
    } else {
      m_kept.push_back({std::string(section), std::string(text)});
    }
    start_tries();
  }
  if (m_failing) return false;
  m_failing = true;
  std::fprintf(stderr,
               "velmora: the setting %.*s cannot be stored: %s; changed settings stay in use and are stored as soon "
               "as the file can be written\n",
               static_cast<int>(section.size()), section.data(), failure->why.c_str());
  if (m_failure_notice) m_failure_notice();
  return false;
}

bool SettingsStore::write_own_choice(std::string_view section, std::string_view text) const {
  return !write_failure(section, text);
}

bool SettingsStore::store_kept(const std::function<void(const Change&, const std::string&)>& unstored) const {
  std::vector<Change> left;
  for (Change& kept : m_kept) {
    // Once one could not be written, the rest wait with it, unless each is to be said.
    if (!left.empty() && !unstored) {
      left.push_back(std::move(kept));
      continue;
    }
    const std::optional<WriteFailure> failure = write_failure(kept.section, kept.text);
    // A text the file cannot hold is never stored; the others wait for the next write or try.
    if (!failure || failure->fault != WriteFault::NotWritten) continue;
    if (unstored) unstored(kept, failure->why);
    left.push_back(std::move(kept));
  }
  m_kept = std::move(left);
  if (!m_kept.empty()) return false;
  stop_tries();
  return true;
}

void SettingsStore::try_kept() const {
  if (store_kept()) m_failing = false;
}

void SettingsStore::start_tries() const {
  if (m_try_timer != 0) return;
  m_try_timer = win::SetTimer(0, 0, SETTINGS_RETRY_INTERVAL_MS,
                              [this](win::HWND, win::UINT, win::UINT_PTR, win::DWORD) { try_kept(); });
}

void SettingsStore::stop_tries() const {
  if (m_try_timer == 0) return;
  win::KillTimer(0, m_try_timer);
  m_try_timer = 0;
}

void SettingsStore::store_at_end() const {
  const bool stored = store_kept([](const Change& change, const std::string& why) {
    std::fprintf(stderr, "velmora: the setting %s is not stored at the end: %s; its change to \"%s\" is lost\n",
                 change.section.c_str(), why.c_str(), change.text.c_str());
  });
  if (stored) m_failing = false;
  stop_tries();
}

void SettingsStore::note_readable(bool readable) const {
  if (readable || m_unreadable) {
    m_unreadable = !readable;
    return;
  }
  m_unreadable = true;
  std::fprintf(stderr, "velmora: the settings file %s cannot be read: the defaults are in use\n",
               win::file_system_path(m_file).c_str());
  if (m_unreadable_notice) m_unreadable_notice();
}

std::optional<SettingsStore::WriteFailure> SettingsStore::write_failure(std::string_view section,
                                                                        std::string_view text) const {
  if (m_file.empty()) return WriteFailure{WriteFault::NotWritten, "there is no settings folder"};
  const std::string shown = win::file_system_path(m_file);
  const WriteFailure refused{WriteFault::TextRefused, shown + " cannot hold its value"};
  const std::string value(text);
  // A zero byte would end the text the file is given.
  if (value.find('\0') != std::string::npos) return refused;
  // The folder may have gone since start-up made it.
  if (!win::MakeSureDirectoryPathExists(m_file.c_str())) {
    return WriteFailure{WriteFault::NotWritten, "its folder " + shown.substr(0, shown.rfind('/') + 1) + " cannot be made"};
  }
  const std::string section_text(section);
  if (win::WritePrivateProfileStringA(section_text.c_str(), kSettingKey, value.c_str(), m_file.c_str()) != 0) {
    return std::nullopt;
  }
  if (win::GetLastError() == win::ERROR_INVALID_PARAMETER) return refused;
  return WriteFailure{WriteFault::NotWritten, shown + " cannot be written"};
}

bool SettingsStore::read_flag(std::string_view section) const { return read(section) == SETTING_TRUE; }

bool SettingsStore::background_is_picture() const { return read(SETTING_BACK_KIND) == BACKGROUND_PICTURE; }

std::optional<toolkit::Bytes> read_background_picture(std::string_view path) {
  return toolkit::read_regular_file(path, BACKGROUND_PICTURE_LIMIT);
}

std::int32_t SettingsStore::read_number(std::string_view section, std::int32_t fallback, std::int32_t min,
                                        std::int32_t max) const {
  const std::string text = read(section);
  if (text.empty()) return fallback;
  const std::int64_t value = number_of(text);
  if (value < min || value > max) {
    const std::string shown = text.size() > kShownText ? text.substr(0, kShownText) + "..." : text;
    report_bad_setting(section, "= \"" + shown + "\" is outside " + std::to_string(min) + ".." + std::to_string(max));
    return fallback;
  }
  return static_cast<std::int32_t>(value);
}

std::int32_t SettingsStore::read_number(const NumberSetting& setting) const {
  return read_number(setting.section, setting.fallback, setting.min, setting.max);
}

std::string autostart_entry_path(std::string_view name) {
  char folder[win::MAX_PATH] = {};
  if (!win::SHGetSpecialFolderPathA(0, folder, win::CSIDL_APPDATA, 0)) return {};
  const std::string ansi = std::string(folder) + "/autostart/" + std::string(name) + ".desktop";
  return win::file_system_path(ansi);
}

std::string desktop_exec_value(std::string_view program_path) {
  // One quoted argument: within the quotes '"', '`', '$' and '\' take a backslash; '%' is doubled
  // so that it is no field code. The string escapes of the value apply on top.
  std::string quoted = "\"";
  for (const char c : program_path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  return desktop_string(quoted);
}

bool set_autostart(bool on, std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
    return false;
  }
  const std::string path = autostart_entry_path(name);
  if (path.empty()) return false;
  if (!on) return ::unlink(path.c_str()) == 0 || errno == ENOENT;
  const std::string program_path = own_program_path();
  if (program_path.empty()) return false;
  const std::string folder = path.substr(0, path.rfind('/'));
  if (!win::MakeSureDirectoryPathExists(win::utf8_to_ansi(folder + "/").c_str())) return false;
  std::string entry = "[Desktop Entry]\n";
  entry += "Type=Application\n";
  entry += "Name=" + desktop_string(win::ansi_to_utf8(std::string(name))) + "\n";
  entry += "Exec=" + desktop_exec_value(program_path) + "\n";
  entry += "Terminal=false\n";
  entry += "X-GNOME-Autostart-enabled=true\n";
  return win::detail::replace_file_atomically(path, entry);
}

}  // namespace app
