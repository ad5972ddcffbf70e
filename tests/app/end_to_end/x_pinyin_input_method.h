// A real input method for the keyboard scenarios: IBus with its pinyin engine, run for the test
// alone on the display under test, as a user's session runs it. Its daemon, its configuration
// service (in memory) and its panel (the candidate window) keep their files in the test's folder;
// they find each other, and the program finds them, through the address file under the test's
// XDG_CONFIG_HOME, which the program shares. The daemon also serves X's input method (XIM) as
// "ibus". Its settings make pinyin the engine, leave the display's keyboard layout alone and show no
// icon in a notification area.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>

#include "tests/app/end_to_end/end_to_end_support.h"
#include "tests/app/end_to_end/x_session.h"

namespace app::end_to_end {

class PinyinInputMethod {
 public:
  PinyinInputMethod(const XSession& session, const std::string& display_name, const TempDir& dir);
  // Ends the panel and the daemon (the engine, the configuration service and the XIM server go
  // with the daemon's bus), and waits until X's input method is gone from the display.
  ~PinyinInputMethod();
  PinyinInputMethod(const PinyinInputMethod&) = delete;
  PinyinInputMethod& operator=(const PinyinInputMethod&) = delete;

  // Whether IBus, its panel and its pinyin engine are installed (scripts/install-deps installs
  // them); why not, when not.
  static bool installed(std::string& why);
  // Starts it and waits until pinyin is the engine and the XIM server is there; false, with
  // `says()` telling why, when it does not come within the bound.
  bool start();
  // Whether the panel shows a window: its candidate window.
  bool candidates_shown() const;
  // What the daemon and the panel said, for a failure's message.
  std::string says() const;

 private:
  // The environment of IBus's processes: the display, the test's folders, GSettings' key file.
  std::map<std::string, std::string> environment() const;
  // What `ibus engine` answers now: the engine in use.
  std::string engine_now() const;
  bool xim_server_present() const;

  const XSession& m_session;
  std::string m_display_name;
  const TempDir& m_dir;
  pid_t m_daemon = 0;
  pid_t m_panel = 0;
  std::string m_failure;
};

}  // namespace app::end_to_end
