// Replacing the running program by a newer one: the download, its checks, the replacement and the
// start of the new program, without any window (update_window.h shows it).
//
// install_update takes an offer (the announced version and the address of the new program file)
// and, in this order: refuses a version that is not later than the program's own (compared as
// numbers, so an equal or older announcement is never an update) and an address that is not https;
// creates the download file UPDATE_DOWNLOAD_NAME beside the program's own file (refused when the
// folder cannot be written, as for a system-wide install); downloads into it block by block over
// https only, with the system's certificate checks; refuses a status other than 200, a body cut
// short (shorter than its announced length when it announces one), a body that is not an
// executable of this machine's kind (an ELF file of the running program's class, byte order and
// machine, whose header tables lie inside the file) and a program that is not the announced
// version (the version its build carries, program_version.h: a service that announces one version
// and serves another would otherwise replace the program at every start, each new program
// finding the same announcement); then gives the download the program file's
// permissions, renames it over the program's file in one step and starts the new program with the
// running program's arguments. Any refusal removes the download file and leaves the program's file
// as it was. A transfer stopped by the progress routine (the window closed) is abandoned the same
// way.
//
// What it touches outside itself goes through UpdateSystem: the program's file and arguments, the
// certificate authorities and the start of the new program; a test points them at a folder of its
// own and watches the start. Ending the process is the caller's step. Runs on the calling thread,
// which the progress routine may use to process window messages.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::string_view UPDATE_DOWNLOAD_NAME = "KVRQMD5.exe.tmp";
// A download that gets no connection in this time, or hears nothing for this long, fails.
inline constexpr std::uint32_t UPDATE_CONNECT_TIMEOUT_MS = 30000;
inline constexpr std::uint32_t UPDATE_SILENCE_TIMEOUT_MS = 60000;

enum class UpdateResult {
  HandedOver,         // replaced and the new program started: the caller ends the process
  Abandoned,          // the progress routine stopped the download: nothing replaced
  NotNewer,           // the announced version is not later than the program's own
  NotHttps,           // the address is not an https address
  FolderNotWritable,  // the download file cannot be made beside the program's file
  NoConnection,       // no answer came (no connection, certificate refused, time-out)
  BadStatus,          // the answer's status is not 200
  Incomplete,         // the body was cut short or could not be written whole
  NotExecutable,      // the body is not an executable of this machine's kind
  WrongVersion,       // the body is a program, but not of the announced version
  NotReplaced,        // the program's file could not be replaced
  NotStarted,         // replaced, but the new program could not be started
};

struct UpdateOffer {
  std::string version;
  std::string url;
};

// The running process as the updater sees it.
struct UpdateSystem {
  std::string executable;              // the program's own file, an absolute path
  std::vector<std::string> arguments;  // its arguments, its name as started first
  std::string ca_file;                 // certificate authorities for https; empty: the system's
  // Starts `program` with `arguments` (the first is its name) and does not wait; false when it
  // could not be started.
  std::function<bool(const std::string& program, const std::vector<std::string>& arguments)> start_program;
};

// The running program's file and arguments (from /proc/self), and a start that leaves none of this
// process's files open in the new one.
UpdateSystem running_process();

// Called after each block with the bytes written so far and the announced length (-1: none);
// answering false abandons the download.
using UpdateProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

UpdateResult install_update(const UpdateOffer& offer, const std::string& own_version, const UpdateSystem& system,
                            const UpdateProgress& progress);

// Whether the file at `path` is an executable of this machine's kind, as above.
bool is_native_executable(const std::string& path);

// The version the program file at `path` carries; nullopt when it carries none (not this
// program, or not an ELF file).
std::optional<std::string> program_version_of(const std::string& path);

// The folder of a file path, without a trailing slash ("/" for a file at the root).
std::string folder_of(const std::string& path);

}  // namespace app
