// What the keyboard scenarios (x_keyboard_scenarios.cpp) need of the X display beyond XSession: a
// window of the test's own for the window manager to switch to, the window that has the keyboard
// focus (which the file dialog's scenarios wait for too), the window manager's own menu, the
// clipboard's text, and keys typed as a user types them (xdotool); and their steps.
// Xlib stays in x_keyboard.cpp. Each display's program instantiates them
// (xvfb_end_to_end_test.cpp, desktop_end_to_end_test.cpp).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/end_to_end/x_secondary_windows.h"
#include "tests/app/end_to_end/x_session.h"

namespace app::end_to_end {

// A plain top-level window of the test's own, shown while it lives: another program's window for
// the window manager to switch to.
class OtherWindow {
 public:
  OtherWindow(XSession& session, const std::string& title);
  ~OtherWindow();
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;

  unsigned long id() const { return m_window; }

 private:
  XSession& m_session;
  unsigned long m_window = 0;
};

// Spare key codes bound, while it lives, to the characters of a text that the keyboard map has no
// key for, as a keyboard layout of the user's binds them. Typed without it, each such character is
// bound by xdotool to a spare key code for its press and again for its release, and the binding
// taken back after each; a program that reads the key after the binding is gone (as a loaded one
// does) reads no character. `complete()` says whether every character found a key code.
class BoundKeys {
 public:
  BoundKeys(XSession& session, const std::string& text);
  ~BoundKeys();
  BoundKeys(const BoundKeys&) = delete;
  BoundKeys& operator=(const BoundKeys&) = delete;

  bool complete() const { return m_complete; }

 private:
  XSession& m_session;
  std::vector<int> m_codes;
  bool m_complete = false;
};

// The window manager's active window (_NET_ACTIVE_WINDOW); 0 when none is named.
unsigned long active_window(const XSession& session);

// Whether the window manager shows a menu of its own (the window menu of Alt+Space): a top-level
// window shown that says it is a pop-up menu and belongs to no client's process. The window
// manager holds the keyboard while it shows it.
bool window_manager_menu_shown(const XSession& session);

// One read of the clipboard (CLIPBOARD as UTF8_STRING, asked of its owner): its text, or nullopt,
// and how the read went in words: no owner, the owner refused, no answer within the bound.
struct ClipboardRead {
  std::optional<std::string> text;
  std::string outcome;
  unsigned long owner = 0;  // the selection's owner when it was asked; 0 for none
};
ClipboardRead read_clipboard(const XSession& session);

// The reads a wait for the clipboard made, for a failure's message: how many ended each way, and
// the owners they found.
class ClipboardReads {
 public:
  void note(const ClipboardRead& read);
  void note_keys_not_sent() { ++m_keys_not_sent; }
  std::string describe(const XSession& session, pid_t program) const;

 private:
  std::vector<std::pair<std::string, int>> m_outcomes;
  std::vector<unsigned long> m_owners;
  int m_keys_not_sent = 0;
};

// What the X server says of the keyboard now, for a failure's message: the window with the X
// input focus and the one under the pointer (named as the program's `program`'s or another
// client's), the keyboard's layouts, group and modifiers, and the keys down.
std::string keyboard_report(const XSession& session, pid_t program);

// Runs xdotool on the display with `arguments` (already quoted for the shell); whether it ran.
bool xdotool(const std::string& display_name, const std::string& arguments);

// The feedback window, a point of its message box and its close button's middle.
inline constexpr int kFeedbackWidth = 380;
inline constexpr int kFeedbackHeight = 470;
inline constexpr std::pair<int, int> kMessageBox{190, 165};
// The message box's place in the window, within its border.
inline constexpr ScreenRect kMessageBoxArea{42, 72, 296, 186};
// A point of its contact box, which takes digits only.
inline constexpr std::pair<int, int> kContactBox{190, 320};
inline constexpr std::pair<int, int> kFeedbackClose{362, 23};
// A point of the window where nothing lies, below its boxes and left of its button.
inline constexpr std::pair<int, int> kFeedbackFreeSpot{20, 440};

class Keyboard : public SecondaryWindows {
 protected:
  // Opens the feedback window from the menu and clicks in its message box; the window, which has
  // the keyboard then.
  std::optional<ProgramWindow> open_message_box() {
    open_from_menu(MenuItem::Feedback);
    if (!wait_for_window(kFeedbackWidth, kFeedbackHeight)) return std::nullopt;
    std::optional<ProgramWindow> feedback = shown_window(kFeedbackWidth, kFeedbackHeight);
    click_at(point_in(*feedback, kMessageBox));
    if (GetParam().window_manager && !eventually([&] { return active_window(*x) == feedback->id; })) return std::nullopt;
    return feedback;
  }
  bool keys(const std::string& keys) { return xdotool(display_name, "key --delay 60 " + keys); }
  // Types `text` (UTF-8) a key every 60 ms, as a quick hand does.
  bool type(const std::string& text) { return xdotool(display_name, "type --delay 60 '" + text + "'"); }
  // The window manager's switch (Alt+Tab) to another window, and back to `window`.
  void switch_away_and_back(unsigned long window) {
    ASSERT_TRUE(keys("alt+Tab"));
    ASSERT_TRUE(eventually([&] { const unsigned long a = active_window(*x); return a != 0 && a != window; }))
        << "Alt+Tab left the window active";
    ASSERT_TRUE(keys("alt+Tab"));
    ASSERT_TRUE(eventually([&] { return active_window(*x) == window; })) << "Alt+Tab did not come back";
  }
  enum class Shortcut { SwitchAwayAndBack, Close, WindowMenu };
  // A shortcut of the window manager's on the active `window`, which has the keyboard again after.
  void use(Shortcut shortcut, unsigned long window) {
    switch (shortcut) {
      case Shortcut::SwitchAwayAndBack:
        switch_away_and_back(window);
        return;
      case Shortcut::Close:
        // The window manager asks the window to close; the feedback window stays.
        ASSERT_TRUE(keys("alt+F4"));
        break;
      case Shortcut::WindowMenu:
        // Escape closes the menu once it shows; before then it would reach the window.
        ASSERT_TRUE(keys("alt+space"));
        ASSERT_TRUE(eventually([&] { return window_manager_menu_shown(*x); })) << "no window menu";
        ASSERT_TRUE(keys("Escape"));
        ASSERT_TRUE(eventually([&] { return !window_manager_menu_shown(*x); })) << "Escape left the window menu open";
        break;
    }
    ASSERT_TRUE(eventually([&] { return active_window(*x) == window; })) << "the window lost the keyboard";
  }
  // The focused box's text, copied to the clipboard with `select_and_copy` (the keys of Ctrl+A and
  // Ctrl+C), once it is `expected`; the last read.
  std::string message_box_text(const std::string& expected, const std::string& select_and_copy = "ctrl+a ctrl+c") {
    std::string text;
    ClipboardReads reads;
    const pid_t pid = program ? program->pid() : 0;
    // The keys go up again in the first copy's keys: a key left held before is seen here only.
    const std::string before = keyboard_report(*x, pid);
    const bool read = eventually([&] {
      if (!keys(select_and_copy)) {
        reads.note_keys_not_sent();
        return false;
      }
      const ClipboardRead got = read_clipboard(*x);
      reads.note(got);
      text = got.text.value_or("<no clipboard>");
      return text == expected;
    });
    m_reads_said = read ? std::string()
                        : reads.describe(*x, pid) + "before the first copy, " + before + "after the last read, " +
                              keyboard_report(*x, pid) + message_box_ink();
    return text;
  }
  // How many pixels of the feedback window's message box differ from its background, in words:
  // whether it shows text, read on the screen rather than through the keys.
  std::string message_box_ink() const {
    const std::optional<ProgramWindow> feedback = shown_window(kFeedbackWidth, kFeedbackHeight);
    if (!feedback) return "no feedback window shows\n";
    const auto [left, top] = point_in(*feedback, {kMessageBoxArea.x, kMessageBoxArea.y});
    const std::vector<std::uint32_t> box = x->pixels({left, top, kMessageBoxArea.width, kMessageBoxArea.height});
    if (box.empty()) return "the message box cannot be read on the screen\n";
    // Its background is the colour most of its pixels have.
    std::map<std::uint32_t, std::size_t> counts;
    for (const std::uint32_t pixel : box) ++counts[pixel];
    const auto background = std::max_element(counts.begin(), counts.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
    return "the message box on the screen: " + std::to_string(box.size() - background->second) + " of its " +
           std::to_string(box.size()) + " pixels unlike its background\n";
  }
  // What the last message_box_text saw when it never read what it expected, and the program's own
  // words: a failure's message.
  std::string reads_say() const { return m_reads_said + program_says(); }

 private:
  std::string m_reads_said;
};

}  // namespace app::end_to_end
