// The fixture of the online update's tests: a folder of the test's own holding "the program", a
// local HTTPS server whose self-signed certificate only the test trusts, the process seam that
// watches what the update starts and ends, and programs of this machine's kind made to measure.
#pragma once

#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program/app_state.h"
#include "app/program/program_version.h"
#include "app/program/self_update.h"
#include "app/program/update_window.h"
#include "tests/app/support/desktop_program_fixture.h"
#include "tests/platform/net/test_http_server.h"

namespace app {

namespace fs = std::filesystem;

constexpr const char* kOldProgram = "#!/bin/sh\necho the old program\n";
inline const std::vector<std::string> kArguments = {"velmora", "--from-login"};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The program interpreter of the running test (none for a static build).
inline std::optional<std::string> own_interpreter() {
  std::ifstream in("/proc/self/exe", std::ios::binary);
  ElfW(Ehdr) header{};
  in.read(reinterpret_cast<char*>(&header), sizeof header);
  for (int i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) p{};
    in.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof p));
    in.read(reinterpret_cast<char*>(&p), sizeof p);
    if (p.p_type != PT_INTERP) continue;
    std::string path(p.p_filesz, '\0');
    in.seekg(static_cast<std::streamoff>(p.p_offset));
    in.read(path.data(), static_cast<std::streamsize>(path.size()));
    return std::string(path.c_str());
  }
  return std::nullopt;
}

// A program of this machine's kind: the running test's own ELF header made to describe its
// program headers (a load segment, a program interpreter entry for each of `entries`, in their
// order, each holding those bytes as they are, then `unused` entries of no type), `payload`
// bytes, and a section table naming the version section that holds `version` (none when empty).
inline std::string native_executable_with_entries(std::size_t payload, const std::string& version,
                                           const std::vector<std::string>& entries, std::size_t unused = 0) {
  ElfW(Ehdr) header{};
  std::ifstream("/proc/self/exe", std::ios::binary).read(reinterpret_cast<char*>(&header), sizeof header);
  header.e_type = ET_DYN;
  header.e_phoff = sizeof header;
  header.e_phentsize = sizeof(ElfW(Phdr));
  header.e_phnum = static_cast<ElfW(Half)>(1 + entries.size() + unused);
  ElfW(Phdr) load{};
  load.p_type = PT_LOAD;
  load.p_flags = PF_R | PF_X;
  std::vector<ElfW(Phdr)> interps;
  std::string body;
  const std::size_t body_at = sizeof header + header.e_phnum * sizeof(ElfW(Phdr));
  for (const std::string& entry : entries) {
    ElfW(Phdr) interp{};
    interp.p_type = PT_INTERP;
    interp.p_flags = PF_R;
    interp.p_offset = body_at + body.size();
    interp.p_filesz = interp.p_memsz = entry.size();
    interps.push_back(interp);
    body += entry;
  }
  for (std::size_t i = 0; i < payload; ++i) body.push_back(static_cast<char>('a' + i % 26));
  const std::size_t names_at = body_at + body.size();
  const std::string names = std::string("\0.shstrtab\0", 11) + std::string(PROGRAM_VERSION_SECTION) + '\0';
  const std::size_t version_at = names_at + names.size();
  const std::string version_bytes = version + '\0';
  std::vector<ElfW(Shdr)> sections(version.empty() ? 2 : 3);
  sections[1].sh_name = 1;
  sections[1].sh_type = SHT_STRTAB;
  sections[1].sh_offset = names_at;
  sections[1].sh_size = names.size();
  if (!version.empty()) {
    sections[2].sh_name = 11;
    sections[2].sh_type = SHT_PROGBITS;
    sections[2].sh_flags = SHF_ALLOC;
    sections[2].sh_offset = version_at;
    sections[2].sh_size = version_bytes.size();
  }
  header.e_shoff = version_at + version_bytes.size();
  header.e_shentsize = sizeof(ElfW(Shdr));
  header.e_shnum = static_cast<ElfW(Half)>(sections.size());
  header.e_shstrndx = 1;
  load.p_filesz = load.p_memsz = header.e_shoff;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(reinterpret_cast<const char*>(&load), sizeof load);
  bytes.append(reinterpret_cast<const char*>(interps.data()), interps.size() * sizeof(ElfW(Phdr)));
  bytes.append(unused * sizeof(ElfW(Phdr)), '\0');
  bytes += body + names + version_bytes;
  bytes.append(reinterpret_cast<const char*>(sections.data()), sections.size() * sizeof(ElfW(Shdr)));
  return bytes;
}

// The same with a program interpreter entry for each of `interpreters`, each ending in its NUL.
inline std::string native_executable_with(std::size_t payload, const std::string& version,
                                   const std::vector<std::string>& interpreters) {
  std::vector<std::string> entries;
  for (const std::string& interpreter : interpreters) entries.push_back(interpreter + '\0');
  return native_executable_with_entries(payload, version, entries);
}

// The same with the one program interpreter given, by default the running test's own (none: a
// static program).
inline std::string native_executable(std::size_t payload, const std::string& version,
                              const std::optional<std::string>& interpreter = own_interpreter()) {
  return native_executable_with(payload, version,
                                interpreter ? std::vector<std::string>{*interpreter} : std::vector<std::string>{});
}

// The same with one field of its header changed.
inline std::string with_header(std::string bytes, const std::function<void(ElfW(Ehdr)&)>& change) {
  ElfW(Ehdr) header{};
  std::memcpy(&header, bytes.data(), sizeof header);
  change(header);
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

// While it lives, the environment names `proxy` ("http://127.0.0.1:PORT") as its proxy for https
// and no other proxy variable is set; at its end each is as it was.
class ProxyEnvironment {
 public:
  explicit ProxyEnvironment(const std::string& proxy) {
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
      const char* value = std::getenv(name);
      m_saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
      unsetenv(name);
    }
    setenv("https_proxy", proxy.c_str(), 1);
  }
  ~ProxyEnvironment() {
    for (const SavedVariable& v : m_saved) {
      if (v.value) {
        setenv(v.name, v.value->c_str(), 1);
      } else {
        unsetenv(v.name);
      }
    }
  }
  ProxyEnvironment(const ProxyEnvironment&) = delete;
  ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;

 private:
  struct SavedVariable {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<SavedVariable> m_saved;
};

// A reply of bytes as they are.
inline void binary(TestResponse& r, const std::string& bytes) {
  r.body = bytes;
  r.content_type = "application/octet-stream";
}

// A new program of some blocks (the download reads 16 KB and more at a time).
inline const std::string& new_program() {
  static const std::string bytes = native_executable(200000, "1.02");
  return bytes;
}

class SelfUpdateTest : public testing::DesktopProgramTest {
 protected:
  SelfUpdateTest() {
    char pattern[] = "/tmp/velmora-update-XXXXXX";
    m_folder = mkdtemp(pattern);
    m_program_file = m_folder + "/velmora";
    write_file(m_program_file, kOldProgram);
    chmod(m_program_file.c_str(), 0750);
    m_started_from = identity_of(m_program_file);  // the file "this program" was started from
    m_have_certificate = make_self_signed_certificate(m_certificate, m_key);
    if (m_have_certificate) {
      m_server = std::make_unique<LocalHttpServer>(m_certificate, m_key);
      m_server->on("GET", "/velmora", [this](const TestRequest& request, TestResponse& response) {
        ++m_requests;
        m_last_request = request;
        m_reply(response);
      });
      // Where a redirect of the tests leads.
      m_server->on("GET", "/moved", [this](const TestRequest&, TestResponse& response) {
        ++m_moved_requests;
        binary(response, new_program());
      });
      m_server->start();
    }
  }
  ~SelfUpdateTest() override {
    m_server.reset();
    std::error_code ignored;
    fs::permissions(m_folder, fs::perms::owner_all, ignored);
    fs::remove_all(m_folder, ignored);
    if (m_have_certificate) fs::remove_all(fs::path(m_certificate).parent_path(), ignored);
  }

  void SetUp() override {
    if (!m_have_certificate) GTEST_SKIP() << "no openssl tool to make a certificate";
  }

  UpdateSystem system() {
    UpdateSystem s;
    s.executable = m_program_file;
    s.arguments = kArguments;
    s.ca_file = m_certificate;
    s.started_from = m_started_from;
    s.refused_offers_file = m_refused_offers_file;
    s.limits = m_limits;
    s.start_program = [this](const std::string& program, const std::vector<std::string>& arguments,
                             const StartWaiting& waiting) {
      m_started.push_back(program);
      m_started_arguments = arguments;
      // The new program is in place when it is started.
      m_file_at_start = read_file(program);
      if (m_while_starting) m_while_starting(waiting);
      return m_start;
    };
    return s;
  }

  // The update window of the program, with the test's process seam, offered `version` at `url`.
  UpdateWindow& offered(const std::string& version, const std::string& url) {
    program().remote.latest_version = version;
    program().remote.update_url = url;
    program().remote.secure_service_url = service_url();
    program().update.set_process(system(), [this] { ++m_ended; });
    return program().update;
  }

  std::string url() const { return m_server->url("/velmora"); }
  // The service whose https configuration announces the offers: the test server's host.
  std::string service_url() const { return "https://127.0.0.1:" + std::to_string(m_server->port()); }
  std::string previous_file() const { return m_program_file + std::string(UPDATE_PREVIOUS_SUFFIX); }
  // The download files in the program's folder.
  int downloads_left() const {
    int count = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(m_folder))
      count += e.path().filename().string().rfind(UPDATE_DOWNLOAD_NAME, 0) == 0 ? 1 : 0;
    return count;
  }

  // The old program in place again, as the one the running program was started from, after an
  // update that replaced it.
  void old_program_again() {
    write_file(m_program_file, kOldProgram);
    chmod(m_program_file.c_str(), 0750);
    m_started_from = identity_of(m_program_file);
    fs::remove(previous_file());
    m_started.clear();
    m_ended = 0;
  }

  void expect_untouched() {
    EXPECT_EQ(read_file(m_program_file), kOldProgram);
    struct stat s {};
    ASSERT_EQ(stat(m_program_file.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 07777, 0750U);
    EXPECT_EQ(downloads_left(), 0) << "no download is left behind";
    EXPECT_FALSE(fs::exists(previous_file()));
    EXPECT_TRUE(m_started.empty());
    EXPECT_EQ(m_ended, 0);
  }

  std::string m_folder;
  std::string m_program_file;
  std::optional<FileIdentity> m_started_from;
  std::string m_refused_offers_file;  // none: refusals are not remembered
  UpdateLimits m_limits;
  std::string m_certificate, m_key;
  bool m_have_certificate = false;
  std::unique_ptr<LocalHttpServer> m_server;
  std::function<void(TestResponse&)> m_reply = [](TestResponse& r) { binary(r, new_program()); };
  int m_requests = 0;
  TestRequest m_last_request;
  int m_moved_requests = 0;
  ProgramStart m_start = ProgramStart::Started;
  // What happens while the stand-in start is watched, given the updater's waiting routine.
  std::function<void(const StartWaiting&)> m_while_starting;
  std::vector<std::string> m_started;
  std::vector<std::string> m_started_arguments;
  std::string m_file_at_start;
  int m_ended = 0;
};

}  // namespace app
