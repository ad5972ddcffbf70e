// Replacing the running program by a newer one: the download, its checks, the replacement and the
// start of the new program, without any window (update_window.h shows it).
//
// install_update takes an offer (the announced version, the address of the new program file and
// where the offer came from) and, in this order:
// - refuses a version that is not later than the program's own (compared as numbers, so an equal
//   or older announcement is never an update), an address that is not https, one holding a
//   character that is not ASCII (never percent-encoded on its way), and an offer the program
//   cannot trust (offer_source_refusal: the configuration that carried it did not come over
//   https, or the address names a host that is neither the service's nor one of update_hosts);
// - refuses an offer whose download was refused before (UpdateSystem::refused_offers_file) while
//   the same version and address are announced;
// - takes the update lock, a lock on a file of the user's own in the program's folder
//   (UPDATE_LOCK_NAME, readable by nobody else) that every running copy respects: a second copy
//   that finds it taken leaves the update to the first (UnderWay); with the lock held, removes the
//   download files that earlier updates, ended midway, left in the folder;
// - refuses when the program's file is no longer the file the running program was started from
//   (another copy has replaced it already: it is not replaced again, and nothing is started);
// - makes a download file of its own beside the program's file, exclusively (mkstemp, named
//   UPDATE_DOWNLOAD_NAME and six more characters; refused when the folder cannot be written, as
//   for a system-wide install);
// - downloads into it block by block over https only, with the system's certificate checks and
//   proxy settings, asking for no cached copy and for the file as it is, within UpdateLimits (its
//   size and overall time, besides the connect and silence limits), following at most
//   UPDATE_REDIRECT_LIMIT redirects, each a transfer of its own that costs the redirect's
//   headers only (its body is never decoded), and each only to an address that passes as the
//   announced one did, read as libcurl's own following would request it (resolved and
//   percent-encoded; address_refusal: a redirect elsewhere ends the download with that refusal);
//   takes a body in any coding libcurl knows decoded by libcurl, and refuses one in any other, or
//   not in the coding it names (not remembered); refuses a status other than 200, a body cut
//   short (shorter than its announced length when it announces one), a body that is not an
//   executable of this machine's kind (an ELF file of the running program's class, byte order,
//   machine, OS ABI, flags and program interpreter, the first one, which the loader takes, and
//   only one, whose header tables lie inside the file, the program header table no larger than
//   the running kernel reads, kernel_program_header_limit) and a program that is not the
//   announced version (the version its build carries, program_version.h). The checks read the
//   download file itself, through the descriptor it was written with, after it has been flushed
//   to disk. A refusal for what the whole download turned out to be (too large, not a program of
//   this machine, the wrong version) is remembered, but for a body libcurl decoded: that one,
//   when it is not a program of this machine or of the announced version, is Incomplete (a coded
//   stream cut short on the way leaves no error behind); a transfer cut short, timed out or
//   answered with another status is not remembered either, and is tried again at the next start;
// - keeps the program's file as UPDATE_PREVIOUS_SUFFIX beside it (one previous copy, replacing
//   the one of the update before; made under a fresh name and renamed over it, so that nothing at
//   that name is ever written through), gives the download the program file's permissions,
//   renames it over the program's file in one step and starts the new program with the running
//   program's arguments, waiting up to UPDATE_START_CONFIRM_TIMEOUT_MS for it to confirm that it
//   is up (update_start.h: its window up on the kind of display this program runs on), with the
//   caller's waiting routine run all through the wait so that its window goes on answering. When
//   the new program cannot be started, or ends before it confirms (seen as soon as it ends,
//   whatever still holds the pipe), the previous copy is put back in the program's place and this
//   process, that program, goes on; a program that ended so is remembered as a refused offer
//   (EndedAtStart).
// Any refusal removes the download file and leaves the program's file as it was. A transfer
// stopped by the progress routine (the window closed) is abandoned the same way.
//
// What it touches outside itself goes through UpdateSystem: the program's file and arguments, the
// certificate authorities, the start of the new program, the file of refused offers and the
// limits; a test points them at a folder of its own and watches the start. Its paths are the
// file system's (UTF-8): a path held in the code page is made one with win::file_system_path.
// Ending the process is the caller's step. Runs on the calling thread, which the progress
// routine may use to process window messages; any thread may run one (the lock is per open file).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {
struct HttpAddress;
}  // namespace win

namespace app {

inline constexpr std::string_view UPDATE_DOWNLOAD_NAME = "KVRQMD5.exe.tmp";
// The previous program beside the program's file: its name and this.
inline constexpr std::string_view UPDATE_PREVIOUS_SUFFIX = ".previous";
// The file in the settings folder that remembers the last offer refused for what it downloaded.
inline constexpr std::string_view UPDATE_REFUSED_FILE_NAME = "refused_update.txt";
// The update lock's file in the program's folder.
inline constexpr std::string_view UPDATE_LOCK_NAME = "KVRQMD5.exe.lock";
// The most redirects a download follows.
inline constexpr long UPDATE_REDIRECT_LIMIT = 5;
// How long the updater waits for the new program to confirm its start; one still running
// unconfirmed then counts as started.
inline constexpr std::uint32_t UPDATE_START_CONFIRM_TIMEOUT_MS = 60000;
// A download that gets no connection in this time, or hears nothing for this long, fails.
inline constexpr std::uint32_t UPDATE_CONNECT_TIMEOUT_MS = 30000;
inline constexpr std::uint32_t UPDATE_SILENCE_TIMEOUT_MS = 60000;
// The whole download takes at most this long (a program of the largest size over a slow line).
inline constexpr std::uint32_t UPDATE_TOTAL_TIMEOUT_MS = 30 * 60 * 1000;
// The largest program taken, in bytes; a longer body is stopped as soon as it passes the limit.
inline constexpr std::int64_t UPDATE_DOWNLOAD_LIMIT = std::int64_t{256} * 1024 * 1024;

enum class UpdateResult {
  HandedOver,         // replaced and the new program started: the caller ends the process
  Abandoned,          // the progress routine stopped the download: nothing replaced
  NotNewer,           // the announced version is not later than the program's own
  NotHttps,           // the address is not an https address
  NonAsciiAddress,    // the address holds a character that is not ASCII
  UntrustedOffer,     // the configuration that carried the offer did not come over https
  ForeignHost,        // the address's host is neither the service's nor a listed update host
  RefusedBefore,      // this version at this address was refused for what it downloaded before
  UnderWay,           // another running copy is updating the program
  AlreadyReplaced,    // the program's file is no longer the one this program was started from
  FolderNotWritable,  // the download file cannot be made beside the program's file
  UnsafeLibrary,      // the system's HTTP library cannot hold https only and the check of each
                      // redirect: nothing was asked of any server
  NoConnection,       // no answer came (no connection, certificate refused, time-out)
  BadStatus,          // the answer's status is not 200
  Incomplete,         // the body was cut short, came in a coding libcurl does not decode, or
                      // was decoded by libcurl into no program of this machine or of the version
                      // announced (a coded stream cut short on the way)
  TooLarge,           // the body is longer than the download limit
  TimedOut,           // the download passed its overall time or silence limit
  NotWritten,         // the body could not be written to disk whole
  NotExecutable,      // the body is not an executable of this machine's kind
  WrongVersion,       // the body is a program, but not of the announced version
  NotReplaced,        // the program's file could not be replaced
  NotStarted,         // the new program could not be started: the previous one is back in place
  EndedAtStart,       // the new program ended before it confirmed its start: the previous one is
                      // back in place
};

struct UpdateOffer {
  std::string version;
  std::string url;
  // The address of the service whose configuration announced the offer, when that configuration
  // came over https with the certificate checks; empty when it did not.
  std::string secure_service_url;
  // Further hosts the program's configuration allows downloads from (program.ini's update_hosts).
  std::vector<std::string> update_hosts;
};

// Why an offer cannot be trusted for where it came from (UntrustedOffer, ForeignHost); nullopt
// when it can. An address's host is libcurl's reading of it (win::read_http_address; none when
// libcurl cannot take the address apart: ForeignHost); host names compare without regard to case
// or a final dot; a port is not part of the host.
std::optional<UpdateResult> offer_source_refusal(const UpdateOffer& offer);

// Why the download may not come from `url` for this offer: the checks of the announced address
// (NotHttps, NonAsciiAddress, then offer_source_refusal's with `url` in its place); nullopt when
// it may.
std::optional<UpdateResult> address_refusal(const std::string& url, const UpdateOffer& offer);
// The same for an address libcurl has read (a redirect's, as libcurl's own following would
// request it: resolved and percent-encoded), its host taken from that reading. Every address a
// redirect leads to is put to them as the first was.
std::optional<UpdateResult> address_refusal(const win::HttpAddress& address, const UpdateOffer& offer);

// The hosts of an update_hosts value: names separated by commas, semicolons or blanks, in lower
// case.
std::vector<std::string> parse_update_hosts(const std::string& value);

// A file's identity on its file system.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file at `path`; nullopt when there is none.
std::optional<FileIdentity> identity_of(const std::string& path);

struct UpdateLimits {
  std::int64_t max_bytes = UPDATE_DOWNLOAD_LIMIT;
  std::uint32_t total_timeout_ms = UPDATE_TOTAL_TIMEOUT_MS;
};

// Run about every UPDATE_START_WAIT_SLICE_MS while the start of the new program is watched, so
// that the caller's window paints and answers all through the wait.
using StartWaiting = std::function<void()>;
inline constexpr std::uint32_t UPDATE_START_WAIT_SLICE_MS = 50;

// How the start of the new program went.
enum class ProgramStart {
  NotStarted,  // it could not be started
  Ended,       // it ended before it confirmed its start (whatever still holds the pipe)
  Started,     // it confirmed, or is still running when the wait for its confirmation ends
};

// The running process as the updater sees it.
struct UpdateSystem {
  std::string executable;              // the program's own file, an absolute path
  std::vector<std::string> arguments;  // its arguments, its name as started first
  std::string ca_file;                 // certificate authorities for https; empty: the system's
  // The file the running program was started from (its identity then); the program's file is
  // replaced only while it is still that file.
  std::optional<FileIdentity> started_from;
  // Where a refused offer is remembered; empty: refusals are not remembered.
  std::string refused_offers_file;
  UpdateLimits limits;
  // Starts `program` with `arguments` (the first is its name) and watches its start, running
  // `waiting` all through the watch.
  std::function<ProgramStart(const std::string& program, const std::vector<std::string>& arguments,
                             const StartWaiting& waiting)>
      start_program;
};

// The running program's file, its identity and arguments (from /proc/self), and a start that
// leaves none of this process's files open in the new one but the confirmation pipe and waits
// for the confirmation (start_and_watch with UPDATE_START_CONFIRM_TIMEOUT_MS and the kind of
// display this program runs on: the display back end's name, "headless" before there is one).
UpdateSystem running_process();

// Starts `program` with `arguments`, the confirmation pipe as UPDATE_CONFIRM_FD and the
// environment naming it and `display_kind` (update_start.h), and waits up to `timeout_ms` for the
// confirmation or the program's end, running `waiting` (when given) about every
// UPDATE_START_WAIT_SLICE_MS meanwhile. The program's end is watched from its start (a pidfd, or a
// look every 20 ms where the kernel gives none), whatever holds the pipe: one that ends
// unconfirmed is Ended as soon as it ends, even while a program it started keeps the pipe open.
// A program still running unconfirmed at the deadline is left running: Started.
ProgramStart start_and_watch(const std::string& program, const std::vector<std::string>& arguments,
                             std::uint32_t timeout_ms, std::string_view display_kind,
                             const StartWaiting& waiting = nullptr);

// Puts a copy of the regular file `from` (its bytes and permissions) at `to` without ever opening
// `to`: the copy is written to a new file beside it, made exclusively, and renamed over `to`, so a
// link found at `to` is replaced, never written through. False when it cannot be done.
bool copy_over(const std::string& from, const std::string& to);

// Called after each block with the bytes written so far and the announced length (-1: none), and
// about once a second while no block comes (connecting, or a server that holds the rest back), so
// that the window answers its user all through the download; answering false abandons it.
using UpdateProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

// `waiting` runs all through the wait for the new program's start (StartWaiting).
UpdateResult install_update(const UpdateOffer& offer, const std::string& own_version, const UpdateSystem& system,
                            const UpdateProgress& progress, const StartWaiting& waiting = nullptr);

// The most bytes of program headers a kernel of `release` (uname's) with pages of `page_size`
// bytes reads from a program it starts: 64 KiB, and no more than a page before 6.17 (or when the
// release cannot be read). A program with a larger table is refused at its start.
std::uint64_t kernel_program_header_limit(std::string_view release, std::uint64_t page_size);

// Whether the file at `path` is an executable of this machine's kind, as above.
bool is_native_executable(const std::string& path);
// The same for the file open at `fd`.
bool is_native_executable(int fd);

// The version the program file at `path` carries; nullopt when it carries none (not this
// program, or not an ELF file).
std::optional<std::string> program_version_of(const std::string& path);
std::optional<std::string> program_version_of(int fd);

// The folder of a file path, without a trailing slash ("/" for a file at the root).
std::string folder_of(const std::string& path);

}  // namespace app
