// The settings store: every user setting is a section of the INI settings file holding the one
// key "zhi". Nothing is cached: each reader reads its section when it needs it, each writer writes
// it when the user changes it (a change that cannot be written is kept until it can be, below).
// Empty means the default. The store is an object over one file
// (SettingsStore): the program's is made with the Program and handed to the windows that read or
// write settings; nothing else reaches the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win/types.h"
#include "toolkit/base/value_records.h"

namespace app {

class MainWindow;

// The sections.
inline constexpr std::string_view SETTING_AUTOSTART = "kjqd";
inline constexpr std::string_view SETTING_AUTO_HIDE = "sfkbyc";
inline constexpr std::string_view SETTING_TOPMOST = "zzzq";
inline constexpr std::string_view SETTING_STRENGTH = "pinpuqaingruo";
inline constexpr std::string_view SETTING_STYLE = "fanys";
inline constexpr std::string_view SETTING_TOP_COLOUR = "pinpuyans1";
inline constexpr std::string_view SETTING_BOTTOM_COLOUR = "pinpuyans2";
inline constexpr std::string_view SETTING_PEAK_COLOUR = "pinpuyans3";
inline constexpr std::string_view SETTING_BACK_COLOUR = "pinpuyans4";
inline constexpr std::string_view SETTING_BACK_PICTURE = "pinpuyans5";
inline constexpr std::string_view SETTING_BACK_KIND = "bjbiaoshi";
inline constexpr std::string_view SETTING_BAR_WIDTH = "zhuxingkuandu";
inline constexpr std::string_view SETTING_BAR_GAP = "zhuxingjiange";
inline constexpr std::string_view SETTING_OPACITY = "cktmd";
inline constexpr std::string_view SETTING_WINDOW_WIDTH = "pinpukuandu";
inline constexpr std::string_view SETTING_STRIPE_GAP = "shangxiajiange";
inline constexpr std::string_view SETTING_DEVICE = "dqjthid";

// What the program's toast says when a failing spell of settings writes begins, and when the
// settings file is found unreadable (SettingsStore).
inline constexpr std::string_view SETTINGS_NOT_STORED_TEXT = "无法保存设置";
inline constexpr std::string_view SETTINGS_NOT_READ_TEXT = "无法读取设置";

// While changes that could not be written are kept, the store tries to write them again this often
// (on the program's clock), so that they are stored soon after writing works again.
inline constexpr win::UINT SETTINGS_RETRY_INTERVAL_MS = 3000;

// The stored truth words.
inline constexpr std::string_view SETTING_TRUE = "zhen";
inline constexpr std::string_view SETTING_FALSE = "jia";

// The longest value the store reads. The longest real value is the background picture's path,
// which the system allows up to 4,096 bytes (every other setting is a number or a word of a few
// bytes); the limit stands well above it. A longer value is a bad value: the store reads it as
// empty text, so its reader takes its default.
inline constexpr std::size_t SETTING_VALUE_LIMIT = 65536;

// The background kinds of "bjbiaoshi": only "2" is a picture; anything else, empty included, is a
// colour.
inline constexpr std::string_view BACKGROUND_COLOUR = "1";
inline constexpr std::string_view BACKGROUND_PICTURE = "2";
// The largest background picture file taken, in bytes (a photograph of many times a screen's
// pixels is far smaller).
inline constexpr std::uint64_t BACKGROUND_PICTURE_LIMIT = std::uint64_t{64} * 1024 * 1024;
// The bytes of the background picture file at `path`: only of a regular file up to
// BACKGROUND_PICTURE_LIMIT; a device, a FIFO or a larger file gives nothing at once, as a file
// that cannot be read does.
std::optional<toolkit::Bytes> read_background_picture(std::string_view path);

// A number setting: its section, its default (the look as built and what restore-defaults puts
// back), the range a stored value must lie in, where the settings window has a slider for it the
// slider's range and the unit its value label shows, and the main window's verb through which its
// value takes effect, when start-up gives it that effect and whether restore-defaults puts the
// default back. The settings themselves, each one row, are in settings_table.h.
struct SliderRange {
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
  std::string_view unit;
};
// When start-up gives a number setting its effect: with the background (the colour, unless the
// background is a picture), under the start-up picture (what it fades in over), after it, or
// through the style's effect, which reads it (the bars' top and bottom colours).
enum class StartUpTurn { WithBackground, UnderPicture, AfterPicture, ThroughStyle };
// Whether restore-defaults puts the default back.
enum class Restored { Yes, No };
// The main window's verb through which a number setting's value takes effect. It has no default and
// takes no null, so a row that names none does not compile.
struct SettingVerb {
  using Verb = void (MainWindow::*)(std::int32_t);
  // Not explicit: a row names the verb alone.
  constexpr SettingVerb(Verb named) : verb(named) {}
  SettingVerb(std::nullptr_t) = delete;
  Verb verb;
};
struct NumberSetting {
  std::string_view section;
  std::int32_t fallback;
  std::int32_t min;
  std::int32_t max;
  SliderRange slider{};
  SettingVerb take_effect;
  StartUpTurn start_up = StartUpTurn::AfterPicture;
  Restored restored = Restored::Yes;
};
inline constexpr std::int32_t NO_UPPER_LIMIT = 0x7FFFFFFF;

// The settings store: the settings file's sections, read and written one at a time. Nothing is
// cached, so every reader sees the file as it is. Start-up makes the one store of the program and
// hands it to the windows; a test makes its own over a file of its own.
//
// A write that fails is said once a failing spell: the first write that fails after one that
// succeeded (or the first of the run) writes a line on standard error and calls the store's
// failure notice (the program's toast); the writes that fail after it say nothing more, until a
// write succeeds and ends the spell. The setting stays in use all the same: the store keeps each
// change it could not write (the latest text of each section) and reads it in place of the
// file's. The kept changes are stored as soon as writing works again: by the next write that
// succeeds, by the store's own try every SETTINGS_RETRY_INTERVAL_MS while it keeps any (a
// window-less timer of the user-interface thread, running only then), and at the latest when the
// program ends (store_at_end). The file then holds what is in use; a setting not changed
// meanwhile keeps the file's value. Only a change that must be stored to be in use (start with the
// session) is not kept: its caller undoes it.
//
// A settings file that is there but cannot be read (no regular file: a folder, a device, a pipe;
// or one the user may not read) reads as none, so every setting not changed meanwhile is at its
// default, and is said as a failing write is: once a spell, on standard error and through the
// unreadable notice, until a read finds the file readable (or gone) again. It is never written
// over: the writes fail, and keep their changes, as above.
class SettingsStore {
 public:
  // `file` is the settings file (a full ANSI path; empty when there is no settings folder: every
  // setting then reads empty and no write succeeds). The text is its owner's (the program's
  // constants, which start-up fills after the store is made) and outlives the store.
  explicit SettingsStore(const std::string& file) : m_file(file) {}
  // Stops the tries of the kept changes (store_at_end stores them).
  ~SettingsStore();
  // Its timer's routine holds its address.
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // What shows a failing spell on screen when it begins; none (a store of its own): only the line
  // on standard error.
  void set_failure_notice(std::function<void()> notice) { m_failure_notice = std::move(notice); }
  // What shows on screen that the settings file cannot be read, as the failure notice does.
  void set_unreadable_notice(std::function<void()> notice) { m_unreadable_notice = std::move(notice); }

  // The text of the section's key, or empty text (no file, section or key, a file that cannot be
  // read, or a bad value); a change kept while the settings could not be written reads as its
  // text.
  std::string read(std::string_view section) const;
  // Writes the section's key, making the file and section when absent and the settings folder
  // when it has gone (removed while the program runs); false when it could not (no settings
  // folder, a folder that cannot be made, a file that cannot be written, a full disk, a text
  // with a line break), said as above. The file is replaced whole, so a failed write leaves the
  // old one.
  bool write(std::string_view section, std::string_view text) const;
  // Writes as write does, for a change that is in use only once it is stored (start with the
  // session, whose entry follows the stored flag): a failure keeps nothing, and the caller puts
  // the change back.
  bool write_or_undo(std::string_view section, std::string_view text) const;
  // Writes a value the program chose by itself and chooses again at every start while none is
  // stored (the automatic recording device), as write does; its failure loses nothing the user
  // chose, so it is not said and leaves the failing spell as it is.
  bool write_own_choice(std::string_view section, std::string_view text) const;
  // Exactly "zhen" is true.
  bool read_flag(std::string_view section) const;
  // Whether the background kind ("bjbiaoshi") is a picture.
  bool background_is_picture() const;

  // For the program's end: stores the changes kept while writes failed, each one that still
  // cannot be stored told on standard error, one line a setting ("velmora: the setting zzzq is
  // not stored at the end: <why>; its change to "zhen" is lost"). The tries stop.
  void store_at_end() const;

  // A number setting as a reader may use it: the value is its decimal text (read as a C "atoi"
  // does: leading digits after an optional sign; text that is not a number reads as 0), and an
  // empty value, or one outside min..max, gives the fallback. Checking is what keeps a value from
  // the file from dividing by zero, overflowing the controls' sums or hiding the window for good.
  std::int32_t read_number(std::string_view section, std::int32_t fallback, std::int32_t min,
                           std::int32_t max) const;
  std::int32_t read_number(const NumberSetting& setting) const;

 private:
  // Whether a change that could not be written stays in use, kept for the next write.
  enum class KeepUnstored { Yes, No };
  // Why a write failed: the text refused (the file cannot hold it at all, so it is never kept),
  // or the file not written.
  enum class WriteFault { TextRefused, NotWritten };
  struct WriteFailure {
    WriteFault fault;
    std::string why;
  };
  // A change and the section it is for.
  struct Change {
    std::string section;
    std::string text;
  };

  bool write_change(std::string_view section, std::string_view text, KeepUnstored keep) const;
  // Why the write of the section's key failed; nothing when it succeeded.
  std::optional<WriteFailure> write_failure(std::string_view section, std::string_view text) const;
  // Writes the kept changes, oldest first, each written one leaving the list. The first that
  // cannot be written keeps the rest waiting with it (they would fail as it did), unless
  // `unstored` is given: then each is tried, and `unstored` called with each one that stays and
  // why. Answers whether all are stored; the tries stop then.
  bool store_kept(const std::function<void(const Change&, const std::string&)>& unstored = nullptr) const;
  // The store's own try of the kept changes: when all are stored, the failing spell is over.
  void try_kept() const;
  // Starts the tries (kept changes wait) unless they run; stops them.
  void start_tries() const;
  void stop_tries() const;
  // Says the file unreadable when a read finds it so at the start of a spell; a read that finds it
  // readable (or gone) ends the spell.
  void note_readable(bool readable) const;

  const std::string& m_file;
  std::function<void()> m_failure_notice;
  std::function<void()> m_unreadable_notice;
  // What the store keeps from read to read and write to write (its readers and writers hold it
  // const; it caches nothing of the file): whether the last write failed (its spell said), the
  // changes in use that the failing spell kept from the file, oldest first, one for each section,
  // the window-less timer of their tries while there are any (0: none), and whether the last read
  // found the file unreadable (its spell said).
  mutable bool m_failing = false;
  mutable std::vector<Change> m_kept;
  mutable win::UINT_PTR m_try_timer = 0;
  mutable bool m_unreadable = false;
};
// The value of `key` in `section` of a private-profile file (full ANSI path), read once: empty
// when absent, nullopt when longer than SETTING_VALUE_LIMIT.
std::optional<std::string> read_profile_value(const std::string& file, std::string_view section, std::string_view key);

// A bad value met in the settings (`what` says how it is bad) is told on standard error, naming
// the setting, "velmora: the setting <section> <what>: its default is used", once a run for each
// setting and what.
void report_bad_setting(std::string_view section, std::string_view what);

// Start with the session: the XDG autostart entry `name`.desktop ($XDG_CONFIG_HOME/autostart,
// else ~/.config/autostart) that runs this program (on; an existing entry is replaced), or none
// (off; no entry is success). False when the entry could not be written or removed: the caller
// then leaves the stored flag as it was.
bool set_autostart(bool on, std::string_view name);
// The autostart entry's file (the file system's form); empty with no configuration folder.
std::string autostart_entry_path(std::string_view name);
// The Exec value of a desktop entry that runs the program at `program_path` with no arguments:
// the path quoted and escaped as desktop entries need it.
std::string desktop_exec_value(std::string_view program_path);

}  // namespace app
