/*
 * Runs IBus's daemon and panel as two child processes on the test's display and judges them from
 * outside, by the answer of the `ibus engine` command and by what the X server lists. `start()`
 * writes the settings before it spawns either process, then waits for the engine and after that
 * for the XIM server; the step that fails leaves its reason in `m_failure` for `says()`. The
 * daemon, the panel and the command get the same environment, and their output goes to files in
 * the test's folder, which are read back from there. The destructor works from the two process
 * numbers that `start()` stored.
 */
#include "tests/app/end_to_end/x_pinyin_input_method.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

namespace app::end_to_end {

namespace {

// Where Debian installs IBus's programs and its pinyin engine's description.
constexpr const char* kDaemon = "/usr/bin/ibus-daemon";
constexpr const char* kCommand = "/usr/bin/ibus";
constexpr const char* kPanel = "/usr/libexec/ibus-ui-gtk3";
constexpr const char* kMemoryConfiguration = "/usr/libexec/ibus-memconf";
constexpr const char* kPinyinEngine = "/usr/share/ibus/component/libpinyin.xml";
constexpr const char* kEngineName = "libpinyin";
// One string for both lookups in `xim_server_present()`: the entry in XIM_SERVERS and the
// selection that the server owns.
constexpr const char* kXimServer = "@server=ibus";

// Waits up to `limit` for a child to end, then kills it; reaps it either way.
void reap(pid_t pid, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // With WNOHANG, waitpid returns 0 only while the child still runs; its number once it ended, or
  // -1 on an error, leaves the loop.
  while (waitpid(pid, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be caught, so this blocking wait is short, and it keeps the killed child
      // from staying a zombie.
      waitpid(pid, nullptr, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void end_child(pid_t pid) {
  // A child that never started has no number above 0, and kill would take 0 for the test's own
  // process group and -1 for every process it may signal.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  reap(pid, std::chrono::seconds(10));
}

}  // namespace

PinyinInputMethod::PinyinInputMethod(const XSession& session, const std::string& display_name, const TempDir& dir)
    : m_session(session), m_display_name(display_name), m_dir(dir) {}

PinyinInputMethod::~PinyinInputMethod() {
  end_child(m_panel);
  // `m_daemon` keeps its number after the child is reaped, so the test below it still tells
  // whether a daemon was ever started.
  end_child(m_daemon);
  // The XIM server ends with the daemon's bus: the next program on the display finds none.
  if (m_daemon > 0) eventually([&] { return !xim_server_present(); });
}

bool PinyinInputMethod::installed(std::string& why) {
  for (const char* path : {kDaemon, kCommand, kPanel, kMemoryConfiguration, kPinyinEngine}) {
    // Stops at the first path that is absent and names that one alone; `why` stays untouched when
    // all are there.
    if (!std::filesystem::exists(path)) {
      why = std::string(path) + " is not installed (scripts/install-deps installs IBus and its pinyin engine)";
      return false;
    }
  }
  return true;
}

std::map<std::string, std::string> PinyinInputMethod::environment() const {
  const std::string home = m_dir / "ibus-home";
  // The configuration folder lies outside `home`: it is `config` in the test's folder, as in
  // `ProgramOnX::program_environment()`. The keyfile backend makes GSettings read the file that
  // `start()` writes below it.
  return {{"DISPLAY", m_display_name},
          {"HOME", home},
          {"XDG_CONFIG_HOME", m_dir / "config"},
          {"XDG_CACHE_HOME", home + "/.cache"},
          {"XDG_DATA_HOME", home + "/.local/share"},
          {"GSETTINGS_BACKEND", "keyfile"},
          {"DBUS_SESSION_BUS_ADDRESS", ""},
          {"GTK_IM_MODULE", ""},
          {"XMODIFIERS", ""},
          {"NO_AT_BRIDGE", "1"}};
}

bool PinyinInputMethod::start() {
  std::filesystem::create_directories(m_dir / "ibus-home/.cache");
  // GSettings' key file, which the daemon, the panel and the engine read.
  const std::filesystem::path settings = m_dir / "config/glib-2.0/settings";
  std::filesystem::create_directories(settings);
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the daemon is spawned.
  std::ofstream(settings / "keyfile") << "[desktop/ibus/general]\n"
                                      << "preload-engines=['" << kEngineName << "']\n"
                                      << "engines-order=['" << kEngineName << "']\n"
                                      << "use-system-keyboard-layout=true\n"
                                      << "[desktop/ibus/panel]\n"
                                      << "show-icon-on-systray=false\n";
  // The daemon is told to start no panel, because the panel is spawned as a child of the test's
  // own: `candidates_shown()` needs its process number.
  m_daemon = spawn_program({kDaemon, "--xim", "--panel=disable", "--emoji-extension=disable",
                            std::string("--config=") + kMemoryConfiguration},
                           environment(), m_dir / "ibus-daemon.out", m_dir / "ibus-daemon.err");
  m_panel = spawn_program({kPanel}, environment(), m_dir / "ibus-panel.out", m_dir / "ibus-panel.err");
  // If only one of the two started, its number is already in its member, so the destructor still
  // ends it.
  if (m_daemon <= 0 || m_panel <= 0) {
    m_failure = "cannot start IBus's daemon or panel";
    return false;
  }
  // The panel makes pinyin the engine once it has the daemon.
  if (!eventually([&] { return engine_now() == kEngineName; })) {
    m_failure = "pinyin is not IBus's engine: it says \"" + engine_now() + "\"";
    return false;
  }
  if (!eventually([&] { return xim_server_present(); })) {
    m_failure = "no XIM server \"ibus\" on the display";
    return false;
  }
  return true;
}

std::string PinyinInputMethod::engine_now() const {
  const std::string out = m_dir / "ibus-engine.out";
  const pid_t pid = spawn_program({kCommand, "engine"}, environment(), out, m_dir / "ibus-engine.err");
  if (pid <= 0) return {};
  // The command has ended, or was killed after 30 seconds, before its output is read, so no
  // half-written answer is taken.
  reap(pid, std::chrono::seconds(30));
  std::string engine = read_text(out);
  // The command ends its answer with a newline; without this "libpinyin\n" would never equal
  // `kEngineName`.
  engine.erase(std::remove(engine.begin(), engine.end(), '\n'), engine.end());
  return engine;
}

bool PinyinInputMethod::xim_server_present() const {
  // Listed on the root and owning its selection: a server that went leaves its name listed.
  const std::vector<std::string> servers = m_session.atoms_of(m_session.root(), "XIM_SERVERS");
  return std::find(servers.begin(), servers.end(), kXimServer) != servers.end() &&
         m_session.selection_owned(kXimServer);
}

bool PinyinInputMethod::candidates_shown() const {
  if (m_panel <= 0) return false;
  // Any viewable window of the panel's process counts; the ones it keeps hidden do not.
  const std::vector<ProgramWindow> windows = m_session.windows_of(m_panel);
  return std::any_of(windows.begin(), windows.end(), [](const ProgramWindow& w) { return w.viewable; });
}

std::string PinyinInputMethod::says() const {
  return m_failure + "\nIBus's daemon says:\n" + read_text(m_dir / "ibus-daemon.err") + "\nits panel says:\n" +
         read_text(m_dir / "ibus-panel.err");
}

}  // namespace app::end_to_end
