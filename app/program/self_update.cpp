#include "app/program/self_update.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "app/program/program_version.h"
#include "app/program/start_up.h"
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

// The request the download sends, as the program always has.
const std::vector<std::string>& download_headers() {
  static const std::vector<std::string> headers = {
      "Accept: */*", "Accept-Language: zh-cn", "Accept-Encoding: gzip, deflate",
      "User-Agent: Mozilla/4.0(compatible; MSIE 6.0; Windows NT 5.0; MyIE2; .NET CLR 1.1.4322)"};
  return headers;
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

// `count` bytes of the file from `offset`; nullopt when the file is shorter.
std::optional<std::string> read_at(std::ifstream& in, std::uint64_t offset, std::uint64_t count) {
  std::string bytes(count, '\0');
  in.clear();
  if (!in.seekg(static_cast<std::streamoff>(offset)) || !in.read(bytes.data(), static_cast<std::streamsize>(count)))
    return std::nullopt;
  return bytes;
}

template <class Record>
std::optional<Record> read_record(std::ifstream& in, std::uint64_t offset) {
  const std::optional<std::string> bytes = read_at(in, offset, sizeof(Record));
  if (!bytes) return std::nullopt;
  Record record{};
  std::memcpy(&record, bytes->data(), sizeof record);
  return record;
}

std::optional<ElfHeader> read_elf_header(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  ElfHeader header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return std::nullopt;
  return header;
}

// The running program's own header: what "this machine's kind" means.
const std::optional<ElfHeader>& own_elf_header() {
  static const std::optional<ElfHeader> header = read_elf_header("/proc/self/exe");
  return header;
}

// Whether `count` entries of `size` bytes from `offset` lie inside a file of `file_size` bytes.
bool table_inside(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t file_size) {
  return offset <= file_size && count * size <= file_size - offset;
}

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

// Starts the program without waiting; every file of this process but the standard three is closed
// in the new one.
bool spawn_program(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> owned = arguments.empty() ? std::vector<std::string>{program} : arguments;
  std::vector<char*> argv;
  argv.reserve(owned.size() + 1);
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0;
}

// What the download saw, block by block.
struct Download {
  int fd = -1;
  const UpdateProgress* progress = nullptr;
  std::int64_t done = 0;
  std::int64_t announced = -1;
  bool bad_status = false;
  bool write_failed = false;
  bool abandoned = false;

  bool take(const win::HttpBodyBlock& block) {
    if (block.status != 200) {
      bad_status = true;
      return false;
    }
    if (!write_all(fd, block.bytes)) {
      write_failed = true;
      return false;
    }
    done += static_cast<std::int64_t>(block.bytes.size());
    announced = block.content_length;
    if (*progress && !(*progress)(done, announced)) {
      abandoned = true;
      return false;
    }
    return true;
  }
};

UpdateResult download_result(const Download& d, const win::HttpExchangeResponse& response) {
  if (d.abandoned) return UpdateResult::Abandoned;
  if (d.write_failed) return UpdateResult::Incomplete;
  if (d.bad_status || (response.status != 0 && response.status != 200)) return UpdateResult::BadStatus;
  if (response.status == 0) return UpdateResult::NoConnection;
  if (response.failure != win::HttpExchangeFailure::None) return UpdateResult::Incomplete;
  if (d.announced >= 0 && d.done != d.announced) return UpdateResult::Incomplete;
  return UpdateResult::HandedOver;
}

// Downloads into the file at `target` (created or emptied), closed whole when the result is
// HandedOver; FolderNotWritable when it cannot be made.
UpdateResult download(const std::string& url, const std::string& target, const std::string& ca_file,
                      const UpdateProgress& progress) {
  FileDescriptor file(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (!file.valid()) return UpdateResult::FolderNotWritable;
  Download d;
  d.fd = file.get();
  d.progress = &progress;
  win::HttpExchangeRequest request;
  request.url = url;
  request.headers = download_headers();
  request.connect_timeout_ms = UPDATE_CONNECT_TIMEOUT_MS;
  request.receive_timeout_ms = UPDATE_SILENCE_TIMEOUT_MS;
  request.https_only = true;
  request.ca_file = ca_file;
  request.on_body_block = [&d](const win::HttpBodyBlock& block) { return d.take(block); };
  const win::HttpExchangeResponse response = win::perform_http_exchange(request);
  const UpdateResult result = download_result(d, response);
  if (result != UpdateResult::HandedOver) return result;
  if (::fsync(file.get()) != 0 || !file.close()) return UpdateResult::Incomplete;
  return result;
}

// The download takes the program file's permissions (at least executable by its owner), then
// replaces it in one rename.
bool replace(const std::string& download_file, const std::string& executable) {
  struct stat own {};
  const mode_t mode = ::stat(executable.c_str(), &own) == 0 ? (own.st_mode & 07777) | S_IXUSR : 0755;
  if (::chmod(download_file.c_str(), mode) != 0) return false;
  return ::rename(download_file.c_str(), executable.c_str()) == 0;
}

// A version at all (later than 0) and the same as the announced one, compared as numbers.
bool is_announced_version(const std::optional<std::string>& version, const std::string& announced) {
  return version && !version_is_newer(*version, announced) && !version_is_newer(announced, *version) &&
         version_is_newer(*version, "0");
}

}  // namespace

std::optional<std::string> program_version_of(const std::string& path) {
  if (!is_native_executable(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  const std::optional<ElfHeader> header = read_record<ElfHeader>(in, 0);
  if (!header || header->e_shentsize != sizeof(SectionHeader) || header->e_shstrndx >= header->e_shnum)
    return std::nullopt;
  const auto section = [&](std::uint64_t index) {
    return read_record<SectionHeader>(in, header->e_shoff + index * sizeof(SectionHeader));
  };
  const std::optional<SectionHeader> names = section(header->e_shstrndx);
  if (!names) return std::nullopt;
  for (std::uint64_t i = 0; i < header->e_shnum; ++i) {
    const std::optional<SectionHeader> s = section(i);
    if (!s || s->sh_name >= names->sh_size) continue;
    const std::optional<std::string> name =
        read_at(in, names->sh_offset + s->sh_name, std::min<std::uint64_t>(PROGRAM_VERSION_SECTION.size() + 1,
                                                                            names->sh_size - s->sh_name));
    if (!name || std::string_view(name->c_str()) != PROGRAM_VERSION_SECTION) continue;
    const std::optional<std::string> text = read_at(in, s->sh_offset, std::min<std::uint64_t>(s->sh_size, 64));
    if (!text) return std::nullopt;
    return std::string(text->c_str());
  }
  return std::nullopt;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool is_native_executable(const std::string& path) {
  const std::optional<ElfHeader>& own = own_elf_header();
  const std::optional<ElfHeader> header = read_elf_header(path);
  struct stat file {};
  if (!own || !header || ::stat(path.c_str(), &file) != 0) return false;
  const auto size = static_cast<std::uint64_t>(file.st_size);
  const ElfHeader& h = *header;
  if (h.e_ident[EI_CLASS] != own->e_ident[EI_CLASS] || h.e_ident[EI_DATA] != own->e_ident[EI_DATA] ||
      h.e_ident[EI_VERSION] != EV_CURRENT || h.e_machine != own->e_machine)
    return false;
  if (h.e_type != ET_EXEC && h.e_type != ET_DYN) return false;
  if (h.e_phnum == 0 || h.e_phentsize != sizeof(ProgramHeader) || !table_inside(h.e_phoff, h.e_phnum, h.e_phentsize, size))
    return false;
  // The section table, where there is one, usually ends the file: a body cut short loses it.
  return h.e_shoff == 0 || table_inside(h.e_shoff, h.e_shnum, h.e_shentsize, size);
}

UpdateSystem running_process() {
  UpdateSystem system;
  system.executable = read_executable_path();
  system.arguments = read_arguments();
  system.start_program = spawn_program;
  return system;
}

UpdateResult install_update(const UpdateOffer& offer, const std::string& own_version, const UpdateSystem& system,
                            const UpdateProgress& progress) {
  if (!version_is_newer(offer.version, own_version)) return UpdateResult::NotNewer;
  if (!is_https_address(offer.url)) return UpdateResult::NotHttps;
  if (system.executable.empty()) return UpdateResult::FolderNotWritable;
  const std::string target = folder_of(system.executable) + "/" + std::string(UPDATE_DOWNLOAD_NAME);

  UpdateResult result = download(offer.url, target, system.ca_file, progress);
  if (result == UpdateResult::HandedOver && !is_native_executable(target)) result = UpdateResult::NotExecutable;
  if (result == UpdateResult::HandedOver && !is_announced_version(program_version_of(target), offer.version))
    result = UpdateResult::WrongVersion;
  if (result == UpdateResult::HandedOver && !replace(target, system.executable)) result = UpdateResult::NotReplaced;
  if (result != UpdateResult::HandedOver) {
    if (result != UpdateResult::FolderNotWritable) ::unlink(target.c_str());
    return result;
  }
  if (!system.start_program || !system.start_program(system.executable, system.arguments))
    return UpdateResult::NotStarted;
  return UpdateResult::HandedOver;
}

}  // namespace app
