#include "app/program/self_update.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <spawn.h>
#include <dirent.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "app/program/program_version.h"
#include "app/program/offer_checks.h"
#include "app/program/update_start.h"
#include "platform/display/backend.h"
#include "platform/net/http_exchange.h"

extern char** environ;

namespace app {
namespace {

using ElfHeader = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);
using SectionHeader = ElfW(Shdr);

// This build's version, where the updater of an older build finds it (the section's name is
// PROGRAM_VERSION_SECTION).
[[gnu::used, gnu::section(".velmora.version")]] const std::array<char, sizeof APP_VERSION> VERSION_SECTION =
    std::to_array(APP_VERSION);

// The request the download sends, as the program always has, asking every cache on the way for
// no stored copy, and for the file as it is (one that comes coded anyway is decoded by libcurl).
const std::vector<std::string>& download_headers() {
  static const std::vector<std::string> headers = {
      "Accept: */*",
      "Accept-Language: zh-cn",
      "Accept-Encoding: identity",
      "User-Agent: Mozilla/4.0(compatible; MSIE 6.0; Windows NT 5.0; MyIE2; .NET CLR 1.1.4322)",
      "Cache-Control: no-cache",
      "Pragma: no-cache"};
  return headers;
}

// The longest program interpreter path read from a file.
constexpr std::uint64_t INTERPRETER_LIMIT = 4096;

// The running kernel's limit on a program's header table (kernel_program_header_limit).
std::uint64_t running_program_header_limit() {
  static const std::uint64_t limit = [] {
    utsname system{};
    const long page = ::sysconf(_SC_PAGESIZE);
    return kernel_program_header_limit(::uname(&system) == 0 ? system.release : "",
                                       page > 0 ? static_cast<std::uint64_t>(page) : 0);
  }();
  return limit;
}

// A file descriptor that closes with its scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() { close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return m_fd; }
  bool valid() const { return m_fd >= 0; }
  // Closes now; false when the close reported a failure (a write that did not reach the file).
  bool close() {
    if (m_fd < 0) return true;
    const int rc = ::close(m_fd);
    m_fd = -1;
    return rc == 0;
  }

 private:
  int m_fd;
};

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// `count` bytes of the open file from `offset`; nullopt when the file is shorter.
std::optional<std::string> read_at(int fd, std::uint64_t offset, std::uint64_t count) {
  std::string bytes(count, '\0');
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::pread(fd, bytes.data() + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  return bytes;
}

template <class Record>
std::optional<Record> read_record(int fd, std::uint64_t offset) {
  const std::optional<std::string> bytes = read_at(fd, offset, sizeof(Record));
  if (!bytes) return std::nullopt;
  Record record{};
  std::memcpy(&record, bytes->data(), sizeof record);
  return record;
}

// What makes a program of a kind: its header and its program interpreter (none for a static one).
struct ElfKind {
  ElfHeader header{};
  std::optional<std::string> interpreter;
};

// Whether `count` entries of `size` bytes from `offset` lie inside a file of `file_size` bytes.
bool table_inside(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t file_size) {
  return offset <= file_size && count * size <= file_size - offset;
}

// The header and interpreter of a regular ELF file whose program header table lies inside it;
// nullopt for anything else.
std::optional<ElfKind> read_elf_kind(int fd) {
  struct stat file {};
  if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) return std::nullopt;
  const auto size = static_cast<std::uint64_t>(file.st_size);
  const std::optional<ElfHeader> header = read_record<ElfHeader>(fd, 0);
  if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0) return std::nullopt;
  const ElfHeader& h = *header;
  // The kernel refuses to start a program whose table it will not read whole.
  if (h.e_phnum == 0 || h.e_phentsize != sizeof(ProgramHeader) ||
      std::uint64_t{h.e_phnum} * h.e_phentsize > running_program_header_limit() ||
      !table_inside(h.e_phoff, h.e_phnum, h.e_phentsize, size))
    return std::nullopt;
  ElfKind kind{.header = h};
  for (std::uint64_t i = 0; i < h.e_phnum; ++i) {
    const std::optional<ProgramHeader> p = read_record<ProgramHeader>(fd, h.e_phoff + i * sizeof(ProgramHeader));
    if (!p) return std::nullopt;
    if (p->p_type != PT_INTERP) continue;
    // The system's loader takes the first; a file with a second is no program of any kind.
    if (kind.interpreter) return std::nullopt;
    // The loader takes an entry of at least a character and its NUL that ends in a NUL, and the
    // path up to the first NUL; it refuses a file whose entry does not end so.
    if (p->p_filesz < 2 || p->p_filesz > INTERPRETER_LIMIT) return std::nullopt;
    const std::optional<std::string> path = read_at(fd, p->p_offset, p->p_filesz);
    if (!path || path->back() != '\0') return std::nullopt;
    kind.interpreter = std::string(path->c_str());
  }
  return kind;
}

// A file opened for reading without waiting for a writer (a FIFO) and without becoming a
// terminal's; closes with its scope.
int open_for_reading(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

// The running program's own kind: what "this machine's kind" means.
const std::optional<ElfKind>& own_elf_kind() {
  static const std::optional<ElfKind> kind = [] {
    FileDescriptor self(open_for_reading("/proc/self/exe"));
    return self.valid() ? read_elf_kind(self.get()) : std::nullopt;
  }();
  return kind;
}

// The OS ABI as the system's loader takes it: the generic one and the GNU/Linux one are one ABI
// on this system.
unsigned char loader_abi(unsigned char os_abi) { return os_abi == ELFOSABI_GNU ? ELFOSABI_SYSV : os_abi; }

std::vector<std::string> read_arguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start < all.size()) {
    const std::size_t end = std::min(all.find('\0', start), all.size());
    arguments.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

std::string read_executable_path() {
  std::array<char, 4096> buffer{};
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
}

// The environment of a started program: this one's, with the confirmation variable naming
// UPDATE_CONFIRM_FD and the display variable naming `display_kind` (the variables this process
// may have had are left out).
std::vector<std::string> confirming_environment(std::string_view display_kind) {
  const std::string prefix = std::string(UPDATE_CONFIRM_VARIABLE) + "=";
  const std::string display_prefix = std::string(UPDATE_DISPLAY_VARIABLE) + "=";
  std::vector<std::string> variables;
  for (char** v = environ; v != nullptr && *v != nullptr; ++v) {
    const std::string_view variable(*v);
    if (variable.rfind(prefix, 0) != 0 && variable.rfind(display_prefix, 0) != 0) variables.emplace_back(*v);
  }
  variables.push_back(prefix + std::to_string(UPDATE_CONFIRM_FD));
  variables.push_back(display_prefix + std::string(display_kind));
  return variables;
}

std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Whether the child `pid` has ended; it is reaped when it has (no child to wait for: it has ended
// and gone already).
bool has_ended(pid_t pid) {
  int status = 0;
  pid_t got = 0;
  do got = ::waitpid(pid, &status, WNOHANG);
  while (got < 0 && errno == EINTR);
  return got == pid || (got < 0 && errno == ECHILD);
}

// A descriptor that becomes readable when the child `pid` ends; -1 where the kernel gives none or
// refuses it (ENOSYS, EPERM under a system call filter): the end is then looked for every
// ENDED_LOOK_MS.
int end_watch_of(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }
constexpr long long ENDED_LOOK_MS = 20;

// What the download saw, block by block.
struct Download {
  int fd = -1;
  const UpdateProgress* progress = nullptr;
  std::int64_t limit = UPDATE_DOWNLOAD_LIMIT;
  std::int64_t done = 0;
  std::int64_t announced = -1;
  bool bad_status = false;
  bool too_large = false;
  bool write_failed = false;
  bool abandoned = false;

  bool take(const win::HttpBodyBlock& block) {
    if (block.status != 200) {
      bad_status = true;
      return false;
    }
    announced = block.content_length;
    // Stopped as soon as the announced length, or what came, passes the limit.
    if (announced > limit || static_cast<std::int64_t>(block.bytes.size()) > limit - done) {
      too_large = true;
      return false;
    }
    if (!write_all(fd, block.bytes)) {
      write_failed = true;
      return false;
    }
    done += static_cast<std::int64_t>(block.bytes.size());
    return keep_going();
  }

  // After a block, and now and then while none comes: whether the caller still wants the download.
  // A body decoded past its announced length (which measures it as it was sent) has no known
  // length any more.
  bool keep_going() {
    if (*progress && !(*progress)(done, done <= announced ? announced : -1)) {
      abandoned = true;
      return false;
    }
    return true;
  }
};

UpdateResult download_result(const Download& d, const win::HttpExchangeResponse& response, const UpdateOffer& offer) {
  if (d.abandoned) return UpdateResult::Abandoned;
  if (response.checks_unavailable) {
    std::fprintf(stderr, "velmora: the update is not downloaded: %s\n", response.error.c_str());
    return UpdateResult::UnsafeLibrary;
  }
  if (!response.refused_redirect.empty())
    return address_refusal(response.refused_redirect, offer).value_or(UpdateResult::ForeignHost);
  if (d.write_failed) return UpdateResult::NotWritten;
  // A status other than 200 is the server's answer when its body came, when the exchange ended
  // while reading that body, or when it ended in time. A status the time limit found the exchange
  // at otherwise is a redirect's, whose body the hop was reading, or the proxy's, whose answer
  // never ended: the download timed out.
  if (d.bad_status) return UpdateResult::BadStatus;
  if (response.timed_out && response.failure != win::HttpExchangeFailure::Read) return UpdateResult::TimedOut;
  if (response.status != 0 && response.status != 200) return UpdateResult::BadStatus;
  if (d.too_large) return UpdateResult::TooLarge;
  if (response.timed_out) return UpdateResult::TimedOut;
  if (response.status == 0) return UpdateResult::NoConnection;
  if (response.failure != win::HttpExchangeFailure::None) return UpdateResult::Incomplete;
  if (d.announced >= 0 && response.body_received != d.announced) return UpdateResult::Incomplete;
  return UpdateResult::HandedOver;
}

// Downloads the offer into the open file `fd`, flushed to disk when the result is HandedOver. Each
// redirect is followed only to an address the offer's own would pass as (address_refusal), and
// only UPDATE_REDIRECT_LIMIT of them. `decoded` tells whether libcurl decoded the body.
UpdateResult download(const UpdateOffer& offer, int fd, const UpdateSystem& system, const UpdateProgress& progress,
                      bool& decoded) {
  Download d;
  d.fd = fd;
  d.progress = &progress;
  d.limit = system.limits.max_bytes;
  win::HttpExchangeRequest request;
  request.url = offer.url;
  request.headers = download_headers();
  request.max_redirects = UPDATE_REDIRECT_LIMIT;
  request.redirect_allowed = [&offer](const win::HttpAddress& address) { return !address_refusal(address, offer); };
  request.connect_timeout_ms = UPDATE_CONNECT_TIMEOUT_MS;
  request.receive_timeout_ms = UPDATE_SILENCE_TIMEOUT_MS;
  request.total_timeout_ms = system.limits.total_timeout_ms;
  request.https_only = true;
  request.proxy_from_environment = true;
  request.ca_file = system.ca_file;
  // Whatever coding the body comes in, libcurl decodes it or ends the transfer: a transfer that
  // ends in an error says nothing of the offer, and is tried again at the next start.
  request.decode_codings = true;
  request.on_body_block = [&d](const win::HttpBodyBlock& block) { return d.take(block); };
  request.keep_going = [&d] { return d.keep_going(); };
  const win::HttpExchangeResponse response = win::perform_http_exchange(request);
  decoded = response.body_decoded;
  const UpdateResult result = download_result(d, response, offer);
  if (result != UpdateResult::HandedOver) return result;
  return ::fsync(fd) == 0 ? result : UpdateResult::NotWritten;
}

// A version at all (later than 0) and the same as the announced one, compared as numbers.
bool is_announced_version(const std::optional<std::string>& version, const std::string& announced) {
  return version && !version_is_newer(*version, announced) && !version_is_newer(announced, *version) &&
         version_is_newer(*version, "0");
}

bool is_ascii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

std::string lower_case(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char ch) { return static_cast<char>(std::tolower(static_cast<unsigned char>(ch))); });
  return text;
}

// A host libcurl read as the checks compare it: in lower case, without a final dot (a name with
// one and without it are one host).
std::string comparable_host(std::string host) {
  while (!host.empty() && host.back() == '.') host.pop_back();
  return lower_case(host);
}

// Why the download may not come from `host` (libcurl's reading of its address's host; empty when
// it has none) for this offer: the configuration that carried the offer did not come over https
// (UntrustedOffer), or the host is neither the service's nor one of update_hosts (ForeignHost).
std::optional<UpdateResult> host_refusal(const std::string& host, const UpdateOffer& offer) {
  if (!is_https_address(offer.secure_service_url)) return UpdateResult::UntrustedOffer;
  const std::string name = comparable_host(host);
  if (name.empty()) return UpdateResult::ForeignHost;
  const std::optional<win::HttpAddress> service = win::read_http_address(offer.secure_service_url);
  if (service && name == comparable_host(service->host)) return std::nullopt;
  if (std::find(offer.update_hosts.begin(), offer.update_hosts.end(), name) != offer.update_hosts.end())
    return std::nullopt;
  return UpdateResult::ForeignHost;
}

// The refusals remembered: they come from what a whole download turned out to be, never from this
// machine or the line (a transfer cut, timed out or answered with another status is tried again).
bool is_refusal_of_the_download(UpdateResult result) {
  return result == UpdateResult::TooLarge || result == UpdateResult::NotExecutable ||
         result == UpdateResult::WrongVersion || result == UpdateResult::EndedAtStart;
}

// The remembered refusal: the version on the first line, the address on the second.
std::string refusal_record(const UpdateOffer& offer) { return offer.version + "\n" + offer.url + "\n"; }

bool was_refused_before(const UpdateOffer& offer, const std::string& file) {
  if (file.empty()) return false;
  std::ifstream in(file, std::ios::binary);
  const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return recorded == refusal_record(offer);
}

void remember_refusal(const UpdateOffer& offer, const std::string& file) {
  if (file.empty()) return;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << refusal_record(offer);
}

// The update lock: a lock on the file UPDATE_LOCK_NAME in the program's folder, held while the
// scope lasts. The file is the user's own, readable and writable by nobody else (a link at its
// name is not followed, a file of another user's is not taken), so only a user who may replace
// the program can hold it. Each holder opens the file on its own, so copies of the program and
// threads of one copy exclude each other.
class UpdateLock {
 public:
  explicit UpdateLock(const std::string& folder)
      : m_file(::open((folder + "/" + std::string(UPDATE_LOCK_NAME)).c_str(),
                      O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600)) {
    struct stat file {};
    if (!m_file.valid() || ::fstat(m_file.get(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_uid != ::geteuid())
      return;
    if ((file.st_mode & 077) != 0 && ::fchmod(m_file.get(), 0600) != 0) return;
    m_taken = ::flock(m_file.get(), LOCK_EX | LOCK_NB) == 0;
    m_busy = !m_taken && errno == EWOULDBLOCK;
  }
  bool taken() const { return m_taken; }
  bool busy() const { return m_busy; }  // another holder has it

 private:
  FileDescriptor m_file;  // closing it releases the lock
  bool m_taken = false;
  bool m_busy = false;
};

// Whether `name` is one that make_download_file gives: the download prefix and six more letters or
// digits.
bool is_download_name(std::string_view name) {
  const std::string_view prefix = UPDATE_DOWNLOAD_NAME;
  return name.size() == prefix.size() + 6 && name.substr(0, prefix.size()) == prefix &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; });
}

// Removes what earlier updates, ended midway, left in the folder: regular files of the download
// names only (a link or anything else of such a name stays). Run with the update lock held.
void remove_leftover_downloads(const std::string& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  const int at = ::dirfd(listing);
  while (const dirent* entry = ::readdir(listing)) {
    if (!is_download_name(entry->d_name)) continue;
    struct stat file {};
    if (::fstatat(at, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode))
      ::unlinkat(at, entry->d_name, 0);
  }
  ::closedir(listing);
}

// A new file of its own beside the others of `folder`, made exclusively (O_EXCL): its path goes
// into `path`.
FileDescriptor make_download_file(const std::string& folder, std::string& path) {
  path = folder + "/" + std::string(UPDATE_DOWNLOAD_NAME) + "XXXXXX";
  return FileDescriptor(::mkostemp(path.data(), O_CLOEXEC));
}

// A second name for `file` beside it that nothing had: a name made exclusively, freed and linked at
// once (link() never replaces nor follows what it finds at its name, so a name taken meanwhile
// only makes it try another).
std::optional<std::string> fresh_link(const std::string& file, const std::string& folder) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string name;
    if (!make_download_file(folder, name).valid()) return std::nullopt;
    ::unlink(name.c_str());
    if (::link(file.c_str(), name.c_str()) == 0) return name;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// Whether the program's file is still the one the running program was started from.
bool still_started_file(const UpdateSystem& system) {
  const std::optional<FileIdentity> now = identity_of(system.executable);
  return now && system.started_from && *now == *system.started_from;
}

// Keeps the program's file as the previous copy (in place of an older one): a second name for the
// same file where the file system allows it, a copy otherwise; either is made under a fresh name
// and renamed over the previous copy's, which is never opened.
bool keep_previous(const std::string& executable, const std::string& previous) {
  const std::optional<std::string> linked = fresh_link(executable, folder_of(previous));
  if (!linked) return copy_over(executable, previous);
  if (::rename(linked->c_str(), previous.c_str()) == 0) return true;
  ::unlink(linked->c_str());
  return false;
}

// The download takes the program file's permissions (at least executable by its owner) and is
// closed; false when the close shows that a write did not reach the file.
bool finish_download(FileDescriptor& file, const std::string& executable) {
  struct stat own {};
  const mode_t mode = ::stat(executable.c_str(), &own) == 0 ? (own.st_mode & 07777) | S_IXUSR : 0755;
  const bool moded = ::fchmod(file.get(), mode) == 0;
  return file.close() && moded;
}

}  // namespace

std::uint64_t kernel_program_header_limit(std::string_view release, std::uint64_t page_size) {
  constexpr std::uint64_t TABLE_LIMIT = 65536;
  // The release a kernel starts tables larger than a page from.
  constexpr std::pair<unsigned, unsigned> WITHOUT_PAGE_RULE{6, 17};
  std::pair<unsigned, unsigned> version{0, 0};
  const char* const end = release.data() + release.size();
  const auto major = std::from_chars(release.data(), end, version.first);
  if (major.ec == std::errc() && major.ptr != end && *major.ptr == '.')
    std::from_chars(major.ptr + 1, end, version.second);
  if (version >= WITHOUT_PAGE_RULE) return TABLE_LIMIT;
  // An older kernel, or one whose release cannot be read: a page as well, the smaller of the two
  // (a page size that cannot be read: the smallest any system has).
  constexpr std::uint64_t SMALLEST_PAGE = 4096;
  return std::min(TABLE_LIMIT, page_size == 0 ? SMALLEST_PAGE : page_size);
}

std::optional<std::string> program_version_of(int fd) {
  if (!is_native_executable(fd)) return std::nullopt;
  const std::optional<ElfHeader> header = read_record<ElfHeader>(fd, 0);
  if (!header || header->e_shentsize != sizeof(SectionHeader) || header->e_shstrndx >= header->e_shnum)
    return std::nullopt;
  const auto section = [&](std::uint64_t index) {
    return read_record<SectionHeader>(fd, header->e_shoff + index * sizeof(SectionHeader));
  };
  const std::optional<SectionHeader> names = section(header->e_shstrndx);
  if (!names) return std::nullopt;
  for (std::uint64_t i = 0; i < header->e_shnum; ++i) {
    const std::optional<SectionHeader> s = section(i);
    if (!s || s->sh_name >= names->sh_size) continue;
    const std::optional<std::string> name =
        read_at(fd, names->sh_offset + s->sh_name, std::min<std::uint64_t>(PROGRAM_VERSION_SECTION.size() + 1,
                                                                            names->sh_size - s->sh_name));
    if (!name || std::string_view(name->c_str()) != PROGRAM_VERSION_SECTION) continue;
    const std::optional<std::string> text = read_at(fd, s->sh_offset, std::min<std::uint64_t>(s->sh_size, 64));
    if (!text) return std::nullopt;
    return std::string(text->c_str());
  }
  return std::nullopt;
}

std::optional<std::string> program_version_of(const std::string& path) {
  FileDescriptor file(open_for_reading(path));
  return file.valid() ? program_version_of(file.get()) : std::nullopt;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool is_native_executable(int fd) {
  const std::optional<ElfKind>& own = own_elf_kind();
  const std::optional<ElfKind> kind = read_elf_kind(fd);
  struct stat file {};
  if (!own || !kind || ::fstat(fd, &file) != 0) return false;
  const auto size = static_cast<std::uint64_t>(file.st_size);
  const ElfHeader& h = kind->header;
  const ElfHeader& o = own->header;
  if (h.e_ident[EI_CLASS] != o.e_ident[EI_CLASS] || h.e_ident[EI_DATA] != o.e_ident[EI_DATA] ||
      h.e_ident[EI_VERSION] != EV_CURRENT || h.e_machine != o.e_machine)
    return false;
  // A build for another system, C library or ABI: it would not start, or not as this program.
  if (loader_abi(h.e_ident[EI_OSABI]) != loader_abi(o.e_ident[EI_OSABI]) || h.e_flags != o.e_flags ||
      kind->interpreter != own->interpreter)
    return false;
  if (h.e_type != ET_EXEC && h.e_type != ET_DYN) return false;
  // The section table, where there is one, usually ends the file: a body cut short loses it.
  return h.e_shoff == 0 || table_inside(h.e_shoff, h.e_shnum, h.e_shentsize, size);
}

bool is_native_executable(const std::string& path) {
  FileDescriptor file(open_for_reading(path));
  return file.valid() && is_native_executable(file.get());
}

std::optional<FileIdentity> identity_of(const std::string& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) return std::nullopt;
  return FileIdentity{.device = file.st_dev, .inode = file.st_ino};
}

std::vector<std::string> parse_update_hosts(const std::string& value) {
  std::vector<std::string> hosts;
  std::size_t i = 0;
  while (i < value.size()) {
    const std::size_t end = std::min(value.find_first_of(",; \t", i), value.size());
    if (end > i) hosts.push_back(lower_case(value.substr(i, end - i)));
    i = end + 1;
  }
  return hosts;
}

std::optional<UpdateResult> offer_source_refusal(const UpdateOffer& offer) {
  const std::optional<win::HttpAddress> address = win::read_http_address(offer.url);
  return host_refusal(address ? address->host : std::string(), offer);
}

std::optional<UpdateResult> address_refusal(const win::HttpAddress& address, const UpdateOffer& offer) {
  if (!is_https_address(address.url)) return UpdateResult::NotHttps;
  if (!is_ascii(address.url)) return UpdateResult::NonAsciiAddress;
  return host_refusal(address.host, offer);
}

std::optional<UpdateResult> address_refusal(const std::string& url, const UpdateOffer& offer) {
  if (!is_https_address(url)) return UpdateResult::NotHttps;
  if (!is_ascii(url)) return UpdateResult::NonAsciiAddress;
  const std::optional<win::HttpAddress> address = win::read_http_address(url);
  return address ? address_refusal(*address, offer) : host_refusal(std::string(), offer);
}

bool copy_over(const std::string& from, const std::string& to) {
  FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  struct stat file {};
  if (!source.valid() || ::fstat(source.get(), &file) != 0 || !S_ISREG(file.st_mode)) return false;
  std::string fresh;
  FileDescriptor copy = make_download_file(folder_of(to), fresh);
  if (!copy.valid()) return false;
  bool ok = true;
  std::array<char, 65536> block{};
  for (;;) {
    const ssize_t n = ::read(source.get(), block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!write_all(copy.get(), std::string_view(block.data(), static_cast<std::size_t>(n)))) {
      ok = false;
      break;
    }
  }
  ok = ok && ::fchmod(copy.get(), file.st_mode & 07777) == 0 && ::fsync(copy.get()) == 0;
  ok = copy.close() && ok && ::rename(fresh.c_str(), to.c_str()) == 0;
  if (!ok) ::unlink(fresh.c_str());
  return ok;
}

namespace {

// What the confirmation pipe has said so far.
enum class Confirmation {
  Pending,            // nothing yet, and its writing end is still open somewhere
  Confirmed,          // the byte came
  ClosedUnconfirmed,  // every writing end closed without it
};

// Reads the pipe's reading end, which does not block.
Confirmation confirmation_in(int reading) {
  char byte = 0;
  ssize_t n = 0;
  do n = ::read(reading, &byte, 1);
  while (n < 0 && errno == EINTR);
  if (n == 1) return Confirmation::Confirmed;
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Confirmation::Pending;
  return Confirmation::ClosedUnconfirmed;
}

}  // namespace

// In the new program every file of this process is closed but the standard three and the pipe's end.
ProgramStart start_and_watch(const std::string& program, const std::vector<std::string>& arguments,
                             std::uint32_t timeout_ms, std::string_view display_kind, const StartWaiting& waiting) {
  std::vector<std::string> owned = arguments.empty() ? std::vector<std::string>{program} : arguments;
  std::vector<char*> argv = pointers_to(owned);
  std::vector<std::string> variables = confirming_environment(display_kind);
  std::vector<char*> envp = pointers_to(variables);
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0) return ProgramStart::NotStarted;
  FileDescriptor reading(ends[0]);
  // Kept clear of the number it takes in the new program, so that the move clears close-on-exec.
  FileDescriptor writing(::fcntl(ends[1], F_DUPFD_CLOEXEC, UPDATE_CONFIRM_FD + 1));
  ::close(ends[1]);
  // Only this reading end is made not to block; the new program's end is left as a pipe's is.
  if (!writing.valid() || ::fcntl(reading.get(), F_SETFL, O_NONBLOCK) != 0) return ProgramStart::NotStarted;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, writing.get(), UPDATE_CONFIRM_FD);
  posix_spawn_file_actions_addclosefrom_np(&actions, UPDATE_CONFIRM_FD + 1);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  writing.close();  // the new program holds the only writing end: its end closes it
  if (rc != 0) return ProgramStart::NotStarted;
  // Its end is watched from the start, whatever holds the pipe: a program it started may keep the
  // pipe open long after it ended. Not reaped until it is seen to have ended, it is there to watch.
  const FileDescriptor ending(end_watch_of(pid));

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool pipe_open = true;
  for (;;) {
    if (waiting) waiting();
    // Its end is looked at before the pipe: a program that confirmed and then ended has its byte
    // there by the time its end is seen, and counts as started.
    const bool ended = has_ended(pid);
    if (pipe_open) {
      const Confirmation said = confirmation_in(reading.get());
      if (said == Confirmation::Confirmed) return ProgramStart::Started;
      pipe_open = said == Confirmation::Pending;
    }
    if (ended) return ProgramStart::Ended;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return ProgramStart::Started;
    // In slices while the caller has a window to keep answering; every ENDED_LOOK_MS where the
    // end cannot be watched.
    long long slice = waiting ? std::min<long long>(left.count(), UPDATE_START_WAIT_SLICE_MS) : left.count();
    if (!ending.valid()) slice = std::min(slice, ENDED_LOOK_MS);
    std::array<pollfd, 2> watch = {pollfd{.fd = pipe_open ? reading.get() : -1, .events = POLLIN, .revents = 0},
                                   pollfd{.fd = ending.get(), .events = POLLIN, .revents = 0}};
    ::poll(watch.data(), watch.size(), static_cast<int>(slice));
  }
}

UpdateSystem running_process() {
  UpdateSystem system;
  system.executable = read_executable_path();
  system.arguments = read_arguments();
  // The file this process runs, even when it has been replaced or deleted since.
  system.started_from = identity_of("/proc/self/exe");
  const display::Backend* shown_on = display::backend_if_created();
  const std::string display_kind = shown_on ? shown_on->name() : "headless";
  system.start_program = [display_kind](const std::string& program, const std::vector<std::string>& arguments,
                                        const StartWaiting& waiting) {
    return start_and_watch(program, arguments, UPDATE_START_CONFIRM_TIMEOUT_MS, display_kind, waiting);
  };
  return system;
}

UpdateResult install_update(const UpdateOffer& offer, const std::string& own_version, const UpdateSystem& system,
                            const UpdateProgress& progress, const StartWaiting& waiting) {
  if (!version_is_newer(offer.version, own_version)) return UpdateResult::NotNewer;
  if (const std::optional<UpdateResult> refusal = address_refusal(offer.url, offer)) return *refusal;
  if (was_refused_before(offer, system.refused_offers_file)) return UpdateResult::RefusedBefore;
  if (system.executable.empty()) return UpdateResult::FolderNotWritable;

  const std::string folder = folder_of(system.executable);
  const UpdateLock lock(folder);
  if (lock.busy()) return UpdateResult::UnderWay;
  if (!lock.taken()) return UpdateResult::FolderNotWritable;
  remove_leftover_downloads(folder);
  std::string target;
  FileDescriptor file = make_download_file(folder, target);
  if (!file.valid()) return UpdateResult::FolderNotWritable;

  const std::string previous = system.executable + std::string(UPDATE_PREVIOUS_SUFFIX);
  const auto ok = [](UpdateResult r) { return r == UpdateResult::HandedOver; };
  UpdateResult result = still_started_file(system) ? UpdateResult::HandedOver : UpdateResult::AlreadyReplaced;
  bool decoded = false;
  if (ok(result)) result = download(offer, file.get(), system, progress, decoded);
  if (ok(result) && !is_native_executable(file.get())) result = UpdateResult::NotExecutable;
  if (ok(result) && !is_announced_version(program_version_of(file.get()), offer.version))
    result = UpdateResult::WrongVersion;
  // A body libcurl decoded is not the server's last word on the program: a coded stream that stops
  // early in a response of whole length (libcurl raises no error for it) leaves a program cut
  // short, the line's doing. It is tried again at the next start, not remembered.
  if (decoded && (result == UpdateResult::NotExecutable || result == UpdateResult::WrongVersion))
    result = UpdateResult::Incomplete;
  if (ok(result) && !finish_download(file, system.executable)) result = UpdateResult::NotWritten;
  // Checked again just before: a program's file changed by anything else is left alone.
  if (ok(result) && !still_started_file(system)) result = UpdateResult::AlreadyReplaced;
  if (ok(result) && !(keep_previous(system.executable, previous) &&
                      ::rename(target.c_str(), system.executable.c_str()) == 0))
    result = UpdateResult::NotReplaced;
  if (result != UpdateResult::HandedOver) {
    ::unlink(target.c_str());
    if (is_refusal_of_the_download(result)) remember_refusal(offer, system.refused_offers_file);
    return result;
  }
  const ProgramStart start =
      system.start_program ? system.start_program(system.executable, system.arguments, waiting) : ProgramStart::NotStarted;
  if (start == ProgramStart::Started) return UpdateResult::HandedOver;
  // The previous program goes back in its place: the program's file always holds one that starts,
  // and this process, that program, goes on.
  ::rename(previous.c_str(), system.executable.c_str());
  if (start == ProgramStart::NotStarted) return UpdateResult::NotStarted;
  remember_refusal(offer, system.refused_offers_file);
  return UpdateResult::EndedAtStart;
}

}  // namespace app
