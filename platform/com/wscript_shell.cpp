/*
 * Starts a program from a list of arguments, then either waits for its exit code or leaves it to a
 * detached thread, and keeps the outcome of the start for last_error().
 */
#include "platform/com/wscript_shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "platform/win/codepage.h"

extern char** environ;

namespace com {
namespace {

constexpr std::int32_t E_FILE_NOT_FOUND = static_cast<std::int32_t>(0x80070002);

}  // namespace

int WScriptShell::run(const std::string& program, const std::vector<std::string>& args, bool wait) {
  std::vector<std::string> texts;
  texts.push_back(win::ansi_to_utf8(program));
  for (const std::string& a : args) texts.push_back(win::ansi_to_utf8(a));
  // Taken only once texts is complete: a push_back that reallocates would move the strings and
  // leave these pointers dangling.
  std::vector<char*> argv;
  for (std::string& t : texts) argv.push_back(t.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (program.empty() || posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    m_last_error = E_FILE_NOT_FOUND;
    return -1;
  }
  m_last_error = 0;
  if (!wait) {
    // Nobody waits for the program; a detached watcher reaps it when it ends.
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
    return 0;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A program ended by a signal also gives -1, with m_last_error still 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace com
