// The online update against a local HTTPS server whose self-signed certificate only the test
// trusts: the program's file in a folder of the test's own is replaced by the download and the new
// program is started with the program's arguments (both watched through the process seam, nothing
// is run), and every download that is refused leaves the program's file as it was, says why in the
// update window and lets start-up go on.
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/program/app_state.h"
#include "app/program/program_constants.h"
#include "app/program/program_version.h"
#include "app/program/self_update.h"
#include "app/program/start_up.h"
#include "app/program/update_window.h"
#include "platform/display/headless/headless.h"
#include "platform/win/codepage.h"
#include "tests/app/support/desktop_program_fixture.h"
#include "tests/app/startup/notice_service.h"
#include "tests/platform/net/test_http_server.h"
#include "tests/app/update/left_child.h"
#include "tests/app/update/self_update_fixture.h"

namespace app {
namespace {

// The bar's colour at a point of its middle row, as the window shows it.
std::uint32_t bar_colour_at(const UpdateWindow& update, int x) {
  return display::headless::window_image(update.window.hwnd()).at(x, 237) & 0xFFFFFF;
}
constexpr std::uint32_t kThemeShown = 0xE53256;  // the theme colour 0x5632E5 as the screen has it

TEST_F(SelfUpdateTest, ReplacesTheProgramInOneStepStartsItWithTheSameArgumentsAndEnds) {
  UpdateWindow& update = offered("1.02", url());
  std::vector<std::int32_t> positions;
  update.progress.when_position_changed([&](std::int32_t position) { positions.push_back(position); });
  EXPECT_EQ(update.run(), UpdateResult::HandedOver);

  EXPECT_EQ(read_file(m_program_file), new_program());
  struct stat s {};
  ASSERT_EQ(stat(m_program_file.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 07777, 0750U) << "the new program keeps the old one's permissions";
  EXPECT_EQ(downloads_left(), 0) << "renamed, not copied";
  EXPECT_EQ(read_file(previous_file()), kOldProgram) << "the old program is kept beside the new one";
  EXPECT_EQ(m_started, std::vector<std::string>{m_program_file});
  EXPECT_EQ(m_started_arguments, kArguments);
  EXPECT_EQ(m_file_at_start, new_program());
  EXPECT_EQ(m_ended, 1);
  EXPECT_EQ(m_requests, 1);
  EXPECT_EQ(m_last_request.header("User-Agent").rfind("Mozilla/4.0(compatible;", 0), 0U);
  EXPECT_EQ(m_last_request.header("Accept-Language"), "zh-cn");
  EXPECT_EQ(m_last_request.header("Cache-Control"), "no-cache") << "no cached copy";
  EXPECT_EQ(m_last_request.header("Pragma"), "no-cache");

  // What the window showed while it worked.
  EXPECT_EQ(update.headline.text(), UPDATE_HEADLINE);
  EXPECT_EQ(update.version_line.text(), std::string(UPDATE_VERSION_PREFIX) + "1.02");
  const auto state = display::headless::window_state(update.window.hwnd());
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(state->topmost);
  EXPECT_EQ(state->rect.left, (1920 - UPDATE_WIDTH) / 2);
  EXPECT_EQ(state->rect.top, (1040 - UPDATE_HEIGHT) / 2);
  EXPECT_EQ(state->rect.right - state->rect.left, UPDATE_WIDTH);

  // The bar moved with the blocks, in whole percent of the announced length, to the full bar.
  ASSERT_GE(positions.size(), 2U) << "a move after each block";
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  EXPECT_EQ(positions.back(), 100);
  display::headless::run_for(100);
  EXPECT_EQ(bar_colour_at(update, 5), kThemeShown);
  EXPECT_EQ(bar_colour_at(update, UPDATE_WIDTH - 5), kThemeShown);
}

TEST_F(SelfUpdateTest, WithoutAnAnnouncedLengthTheBarStaysAtItsStartAndTheDownloadStillEnds) {
  m_reply = [](TestResponse& r) {
    binary(r, new_program());
    r.chunked = true;
  };
  UpdateWindow& update = offered("1.02", url());
  std::vector<std::int32_t> positions;
  update.progress.when_position_changed([&](std::int32_t position) { positions.push_back(position); });
  EXPECT_EQ(update.run(), UpdateResult::HandedOver);
  EXPECT_EQ(read_file(m_program_file), new_program());
  EXPECT_TRUE(positions.empty());
  EXPECT_EQ(update.progress.position(), UPDATE_PROGRESS_START);
  display::headless::run_for(100);
  EXPECT_EQ(bar_colour_at(update, 5), kThemeShown) << "the first 5 percent";
  EXPECT_NE(bar_colour_at(update, UPDATE_WIDTH / 2), kThemeShown) << "the rest unfilled";
}

struct Refusal {
  const char* what;
  const char* version;
  bool http_address;
  std::function<void(TestResponse&)> reply;
  UpdateResult result;
  bool requested;  // whether the server was asked at all
};

const std::vector<Refusal>& refusals() {
  static const std::vector<Refusal> cases = {
      {"an http address", "1.02", true, nullptr, UpdateResult::NotHttps, false},
      {"an equal version", "1.01", false, nullptr, UpdateResult::NotNewer, false},
      {"an equal version written otherwise", "1.1", false, nullptr, UpdateResult::NotNewer, false},
      {"an older version", "1.0", false, nullptr, UpdateResult::NotNewer, false},
      {"no version", "", false, nullptr, UpdateResult::NotNewer, false},
      {"status 404", "1.02", false,
       [](TestResponse& r) {
         r.status = 404;
         r.body = new_program();
       },
       UpdateResult::BadStatus, true},
      {"status 500 with an error page", "1.02", false,
       [](TestResponse& r) {
         r.status = 500;
         r.body = "<html>busy</html>";
       },
       UpdateResult::BadStatus, true},
      {"a body cut short of its announced length", "1.02", false,
       [](TestResponse& r) {
         r.body = new_program();
         r.cut_body_at = static_cast<long long>(new_program().size() / 2);
       },
       UpdateResult::Incomplete, true},
      {"a redirect to an http address", "1.02", false,
       [](TestResponse& r) {
         r.status = 302;
         r.headers.emplace_back("Location", "http://127.0.0.1:" + std::to_string(unused_port()) + "/velmora");
       },
       UpdateResult::NotHttps, true},
      {"a web page", "1.02", false, [](TestResponse& r) { r.body = "<html><body>download</body></html>"; },
       UpdateResult::NotExecutable, true},
      {"an empty body", "1.02", false, [](TestResponse& r) { r.body.clear(); }, UpdateResult::NotExecutable, true},
      {"another machine's program", "1.02", false,
       [](TestResponse& r) {
         r.body = with_header(new_program(), [](ElfW(Ehdr)& h) { h.e_machine = h.e_machine == EM_S390 ? EM_SPARC : EM_S390; });
       },
       UpdateResult::NotExecutable, true},
      {"a program of the other word size", "1.02", false,
       [](TestResponse& r) {
         r.body = with_header(new_program(), [](ElfW(Ehdr)& h) {
           h.e_ident[EI_CLASS] = h.e_ident[EI_CLASS] == ELFCLASS64 ? ELFCLASS32 : ELFCLASS64;
         });
       },
       UpdateResult::NotExecutable, true},
      {"a program of an older version than announced", "1.02", false,
       [](TestResponse& r) { binary(r, native_executable(1000, "1.01")); }, UpdateResult::WrongVersion, true},
      {"a program of a later version than announced", "1.02", false,
       [](TestResponse& r) { binary(r, native_executable(1000, "1.03")); }, UpdateResult::WrongVersion, true},
      {"a program of this machine that carries no version", "1.02", false,
       [](TestResponse& r) { binary(r, native_executable(1000, "")); }, UpdateResult::WrongVersion, true},
      // A body whose bytes are not in the coding its reply names ends the transfer in libcurl's
      // error, which says nothing of the offer (see the trust tests).
      {"the program compressed on the way", "1.02", false,
       [](TestResponse& r) {
         binary(r, "\x1f\x8b\x08" + new_program().substr(0, 1000));
         r.headers.emplace_back("Content-Encoding", "gzip");
       },
       UpdateResult::Incomplete, true},
      // Builds for another system, C library or ABI of this machine's processor.
      {"a program for another C library", "1.02", false,
       [](TestResponse& r) { binary(r, native_executable(1000, "1.02", "/lib/ld-musl-velmora.so.1")); },
       UpdateResult::NotExecutable, true},
      {"a static program where this one has an interpreter", "1.02", false,
       [](TestResponse& r) { binary(r, native_executable(1000, "1.02", std::nullopt)); }, UpdateResult::NotExecutable,
       true},
      {"a program for another system's ABI", "1.02", false,
       [](TestResponse& r) {
         binary(r, with_header(native_executable(1000, "1.02"), [](ElfW(Ehdr)& h) { h.e_ident[EI_OSABI] = ELFOSABI_FREEBSD; }));
       },
       UpdateResult::NotExecutable, true},
      {"a program with other ABI flags", "1.02", false,
       [](TestResponse& r) {
         binary(r, with_header(native_executable(1000, "1.02"), [](ElfW(Ehdr)& h) { h.e_flags ^= 0x1000; }));
       },
       UpdateResult::NotExecutable, true},
      // The system's loader takes the first program interpreter: another's first is not this
      // machine's kind, and a file with two is no program at all.
      {"a program whose first interpreter is another loader", "1.02", false,
       [](TestResponse& r) {
         binary(r, native_executable_with(1000, "1.02", {"/lib/ld-musl-velmora.so.1", *own_interpreter()}));
       },
       UpdateResult::NotExecutable, true},
      {"a program with its own interpreter twice", "1.02", false,
       [](TestResponse& r) { binary(r, native_executable_with(1000, "1.02", {*own_interpreter(), *own_interpreter()})); },
       UpdateResult::NotExecutable, true},
      {"a library's object file", "1.02", false,
       [](TestResponse& r) { r.body = with_header(new_program(), [](ElfW(Ehdr)& h) { h.e_type = ET_REL; }); },
       UpdateResult::NotExecutable, true},
      // Sent in chunks, with no length to hold it to: the file's own tables show it ends early.
      {"a program cut short without an announced length", "1.02", false,
       [](TestResponse& r) {
         r.body = with_header(new_program(), [](ElfW(Ehdr)& h) {
           h.e_shoff = new_program().size() + 4096;
           h.e_shnum = 30;
           h.e_shentsize = sizeof(ElfW(Shdr));
         });
         r.chunked = true;
       },
       UpdateResult::NotExecutable, true},
  };
  return cases;
}

TEST_F(SelfUpdateTest, EachRefusalLeavesTheProgramAsItWasAndSaysWhyInTheWindow) {
  for (const Refusal& c : refusals()) {
    SCOPED_TRACE(c.what);
    m_requests = 0;
    m_reply = c.reply;
    const std::string address = c.http_address ? "http://127.0.0.1:" + std::to_string(m_server->port()) + "/velmora" : url();
    UpdateWindow& update = offered(c.version, address);
    EXPECT_EQ(update.run(), c.result);
    expect_untouched();
    EXPECT_EQ(m_requests, c.requested ? 1 : 0);
    EXPECT_EQ(update.headline.text(), UPDATE_FAILED_HEADLINE);
    EXPECT_EQ(update.version_line.text(), update_failure_text(c.result));
    EXPECT_NE(win::IsWindow(update.window.hwnd()), 0) << "the window stays to say it";
  }
}

// The system's loader takes an interpreter entry only when it is a path ending in a NUL within the
// entry's size: one that does not would be refused when started, so it is no program of any kind.
TEST(NativeExecutable, AnInterpreterEntryCountsOnlyWhenItEndsInItsNul) {
  if (!own_interpreter()) GTEST_SKIP() << "a static build has no interpreter to compare with";
  const std::string own = *own_interpreter();
  struct Case {
    const char* what;
    std::string entry;
    bool native;
  };
  const Case cases[] = {
      {"the path and its NUL", own + '\0', true},
      {"the path and its NUL, more NULs after it", own + std::string(3, '\0'), true},
      {"the path, its NUL, other bytes and a NUL last", own + '\0' + "xyz" + '\0', true},
      {"the path without its NUL", own, false},
      {"the path and its NUL, other bytes last", own + '\0' + "xyz", false},
      {"a NUL alone", std::string(1, '\0'), false},
  };
  char pattern[] = "/tmp/velmora-elf-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = folder + "/program";
    write_file(file, native_executable_with_entries(1000, "1.02", {c.entry}));
    EXPECT_EQ(is_native_executable(file), c.native);
  }
  fs::remove_all(folder);
}

// Whether the running kernel starts the program at `path`: false when it refuses the file as no
// program (ENOEXEC). What a program it started goes on to do is not waited for: it is ended.
bool kernel_starts(const std::string& path) {
  int report[2] = {-1, -1};
  EXPECT_EQ(pipe2(report, O_CLOEXEC), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    char* const envp[] = {nullptr};
    execve(path.c_str(), argv, envp);
    const int error = errno;
    (void)!write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);
  int error = 0;
  ssize_t n = 0;
  do n = read(report[0], &error, sizeof error);
  while (n < 0 && errno == EINTR);
  close(report[0]);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (n <= 0) return true;
  EXPECT_EQ(error, ENOEXEC) << "the kernel refuses the file for what it is, nothing else";
  return false;
}

// The kernel reads a program's whole header table before it starts it, and refuses one larger
// than it reads (no more than 64 KiB): the check passes a program exactly when the kernel starts
// it, at its limit, one entry under and one over, and at the page older kernels stopped at.
TEST(NativeExecutable, AProgramHeaderTablePassesExactlyWhenTheKernelReadsIt) {
  if (!own_interpreter()) GTEST_SKIP() << "a static build has no interpreter to compare with";
  constexpr std::size_t kEntry = sizeof(ElfW(Phdr));
  const std::size_t most = 65536 / kEntry;
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) / kEntry;
  const std::size_t counts[] = {2, page - 1, page, page + 1, most - 1, most, most + 1};
  char pattern[] = "/tmp/velmora-elf-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  const std::string file = folder + "/program";
  for (const std::size_t count : counts) {
    SCOPED_TRACE(std::to_string(count) + " program headers");
    write_file(file, native_executable_with_entries(1000, "1.02", {*own_interpreter() + '\0'}, count - 2));
    chmod(file.c_str(), 0700);
    const bool started = kernel_starts(file);
    EXPECT_EQ(is_native_executable(file), started);
    if (count == 2) {
      EXPECT_TRUE(started) << "the file is a program the kernel starts";
    }
    if (count == most + 1) {
      EXPECT_FALSE(started) << "no kernel reads more than 64 KiB of them";
    }
  }
  fs::remove_all(folder);
}

// Which kernels read more than a page of them, from the release uname gives.
TEST(NativeExecutable, TheProgramHeaderLimitFollowsTheKernelsRelease) {
  struct Case {
    const char* release;
    std::uint64_t page_size;
    std::uint64_t limit;
  };
  const Case cases[] = {
      {"6.17.0", 4096, 65536},      {"6.18.44-fc-v2771", 4096, 65536}, {"7.0.1-arch1-1", 4096, 65536},
      {"10.2", 4096, 65536},        {"6.16.12-200.fc42.x86_64", 4096, 4096}, {"6.9.3", 4096, 4096},
      {"5.15.0-91-generic", 16384, 16384}, {"4.19.0", 65536, 65536},       {"6", 4096, 4096},
      {"", 4096, 4096},             {"linux", 0, 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    EXPECT_EQ(kernel_program_header_limit(c.release, c.page_size), c.limit);
  }
}

TEST(NativeExecutable, RealProgramsOfThisMachinePassAndTheProgramCarriesItsVersion) {
  EXPECT_TRUE(is_native_executable("/proc/self/exe"));
  EXPECT_EQ(program_version_of("/proc/self/exe"), std::string(APP_VERSION)) << "every build carries it";
  EXPECT_EQ(program_version_of("/bin/sh"), std::nullopt);
  EXPECT_TRUE(is_native_executable("/bin/sh"));
  EXPECT_FALSE(is_native_executable("/etc/hostname"));
  EXPECT_FALSE(is_native_executable("/nonexistent/velmora"));
}

TEST_F(SelfUpdateTest, AServerTheSystemDoesNotTrustGetsNoRequestThrough) {
  UpdateSystem untrusting = system();
  untrusting.ca_file.clear();
  program().remote.latest_version = "1.02";
  program().remote.update_url = url();
  program().remote.secure_service_url = service_url();
  program().update.set_process(untrusting, [this] { ++m_ended; });
  EXPECT_EQ(program().update.run(), UpdateResult::NoConnection);
  expect_untouched();
  EXPECT_EQ(m_requests, 0);
}

TEST_F(SelfUpdateTest, AFolderThatCannotBeWrittenIsSaidAndNothingIsDownloaded) {
  // A system-wide install: the folder is not the user's. Where the test runs with every right,
  // a folder of the kernel's stands in for it.
  std::string folder = m_folder + "/system";
  fs::create_directory(folder);
  write_file(folder + "/velmora", kOldProgram);
  chmod(folder.c_str(), 0555);
  if (access(folder.c_str(), W_OK) == 0) folder = "/sys";
  UpdateSystem installed = system();
  installed.executable = folder + "/velmora";
  program().remote.latest_version = "1.02";
  program().remote.update_url = url();
  program().remote.secure_service_url = service_url();
  program().update.set_process(installed, [this] { ++m_ended; });

  EXPECT_EQ(program().update.run(), UpdateResult::FolderNotWritable);
  EXPECT_EQ(m_requests, 0);
  EXPECT_TRUE(m_started.empty());
  EXPECT_EQ(m_ended, 0);
  EXPECT_EQ(program().update.version_line.text(), "程序目录不可写，请用系统的软件包升级");
  if (folder != "/sys") {
    EXPECT_EQ(read_file(folder + "/velmora"), kOldProgram);
  }
  chmod((m_folder + "/system").c_str(), 0755);
}

TEST_F(SelfUpdateTest, ANewProgramThatCannotBeStartedIsReplacedByThePreviousOneAndTheProgramGoesOn) {
  m_start = ProgramStart::NotStarted;
  EXPECT_EQ(offered("1.02", url()).run(), UpdateResult::NotStarted);
  EXPECT_EQ(m_file_at_start, new_program()) << "the new program was in place when its start failed";
  EXPECT_EQ(read_file(m_program_file), kOldProgram) << "the next start runs the old program";
  EXPECT_EQ(identity_of(m_program_file), m_started_from) << "the very file put back";
  struct stat s {};
  ASSERT_EQ(stat(m_program_file.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 07777, 0750U);
  EXPECT_EQ(downloads_left(), 0);
  EXPECT_EQ(m_ended, 0);
  EXPECT_EQ(program().update.version_line.text(), update_failure_text(UpdateResult::NotStarted));
}

TEST_F(SelfUpdateTest, TheCloseButtonDuringTheDownloadAbandonsItAndEndsTheProgram) {
  // The press waits in the input queue; the first block's message handling delivers it.
  const win::POINT close{(1920 - UPDATE_WIDTH) / 2 + 372, (1040 - UPDATE_HEIGHT) / 2 + 25};
  display::headless::inject_click(close);
  EXPECT_EQ(offered("1.02", url()).run(), UpdateResult::Abandoned);
  EXPECT_EQ(read_file(m_program_file), kOldProgram);
  EXPECT_EQ(downloads_left(), 0);
  EXPECT_TRUE(m_started.empty());
  EXPECT_EQ(m_ended, 1);
}

// The window is asked again while a server holds the rest of the download back, not only when a
// block comes: a close asked then abandons the download at once, as one asked between blocks does.
TEST_F(SelfUpdateTest, ADownloadTheServerHoldsBackIsAbandonedWhenTheCallerAsksWhileItWaits) {
  constexpr std::int64_t kSent = 1000;
  m_reply = [](TestResponse& r) {
    binary(r, new_program());
    r.hold_body_at = kSent;
  };
  // Bounds the run when nothing is asked while the server holds back.
  m_limits.total_timeout_ms = 20000;
  int asked_with_all_sent = 0;
  const UpdateOffer offer{.version = "1.02", .url = url(), .secure_service_url = service_url()};
  EXPECT_EQ(install_update(offer, "1.01", system(),
                           [&](std::int64_t done, std::int64_t total) {
                             EXPECT_LE(done, kSent);
                             if (done == kSent) {
                               EXPECT_EQ(total, static_cast<std::int64_t>(new_program().size()));
                             }
                             // The first answer after the block that brought the last byte sent
                             // can only come while the server holds the rest.
                             return done < kSent || ++asked_with_all_sent < 2;
                           }),
            UpdateResult::Abandoned);
  expect_untouched();
}

// While the new program starts the window paints and answers: a change to it is shown, and its
// close button closes it at once and ends the program when the wait is over, whichever way the
// start went (the previous program back in place when it did not start).
TEST_F(SelfUpdateTest, TheWindowPaintsAndAnswersWhileTheNewProgramStarts) {
  struct Case {
    ProgramStart start;
    UpdateResult result;
    std::string program_after;
  };
  const Case cases[] = {
      {ProgramStart::Started, UpdateResult::HandedOver, new_program()},
      {ProgramStart::Ended, UpdateResult::EndedAtStart, kOldProgram},
      {ProgramStart::NotStarted, UpdateResult::NotStarted, kOldProgram},
  };
  const win::POINT close{(1920 - UPDATE_WIDTH) / 2 + 372, (1040 - UPDATE_HEIGHT) / 2 + 25};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.start));
    old_program_again();
    m_start = c.start;
    UpdateWindow& update = offered("1.02", url());
    bool painted = false;
    bool open_after_close = true;
    int ended_while_waiting = -1;
    m_while_starting = [&](const StartWaiting& waiting) {
      ASSERT_TRUE(waiting);
      const win::HWND hwnd = update.window.hwnd();
      display::headless::record_frames(hwnd);
      update.progress.set_position(40);
      waiting();
      painted = !display::headless::recorded_frames().empty();
      display::headless::stop_recording_frames();
      display::headless::inject_click(close);
      waiting();
      open_after_close = win::IsWindow(hwnd) != 0;
      ended_while_waiting = m_ended;
    };
    EXPECT_EQ(update.run(), c.result);
    EXPECT_TRUE(painted) << "the window is painted while the new program starts";
    EXPECT_FALSE(open_after_close) << "the close button closes the window at once";
    EXPECT_EQ(ended_while_waiting, 0) << "the program ends only when the wait is over";
    EXPECT_EQ(m_ended, 1);
    EXPECT_EQ(read_file(m_program_file), c.program_after);
    m_while_starting = nullptr;
  }
}

TEST_F(SelfUpdateTest, AfterARefusalTheCloseButtonClosesOnlyTheWindow) {
  m_reply = [](TestResponse& r) { r.status = 404; };
  UpdateWindow& update = offered("1.02", url());
  ASSERT_EQ(update.run(), UpdateResult::BadStatus);
  const win::HWND hwnd = update.window.hwnd();
  display::headless::inject_click({(1920 - UPDATE_WIDTH) / 2 + 372, (1040 - UPDATE_HEIGHT) / 2 + 25});
  display::headless::run_for(1000);
  EXPECT_EQ(win::IsWindow(hwnd), 0);
  EXPECT_EQ(m_ended, 0);
}

TEST_F(SelfUpdateTest, StartUpGoesOnToTheMainWindowAfterARefusedDownload) {
  m_reply = [](TestResponse& r) {
    r.status = 200;
    r.body = "not a program";
  };
  program().update.set_process(system(), [this] { ++m_ended; });
  std::vector<std::string> log;
  StartUpSteps steps = program_start_up_steps();
  steps.init_constants = [] {};
  steps.config_thread = [&log](void*) -> win::DWORD {
    log.push_back("config");
    return 0;
  };
  const std::string address = url();
  steps.create_main_window = [&address] {
    RemoteConfig& remote = program().remote;
    remote.server_ok = true;
    remote.config_read = true;
    remote.latest_version = "1.02";
    remote.update_url = address;
    remote.secure_service_url = address.substr(0, address.find("/velmora"));
    program().main.create();
    program().main.window.set_visible(1);
  };
  steps.apply_settings = [&log] {
    log.push_back(program().main.window.visible() != 0 ? "settings, main window shown" : "settings");
  };
  steps.run_message_loop = [&log] {
    log.push_back("loop");
    return 0;
  };
  EXPECT_EQ(start_up(steps), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"config", "settings, main window shown", "loop"}));
  EXPECT_EQ(m_requests, 1);
  expect_untouched();
  EXPECT_EQ(program().update.version_line.text(), update_failure_text(UpdateResult::NotExecutable));
}


// Where the offer came from: only an https configuration, for the service's own host or a listed
// one, and an address of ASCII characters; anything else never reaches the server.
TEST_F(SelfUpdateTest, AnOfferIsActedOnOnlyFromAnHttpsConfigurationForTheServicesHostOrAListedOne) {
  const std::string port = std::to_string(m_server->port());
  struct Case {
    const char* what;
    std::string service;  // the https service that carried it; empty: an http configuration
    std::string url;
    std::vector<std::string> hosts;
    UpdateResult result;
  };
  const Case cases[] = {
      {"carried by an http configuration", "", url(), {}, UpdateResult::UntrustedOffer},
      {"for another host", service_url(), "https://localhost:" + port + "/velmora", {}, UpdateResult::ForeignHost},
      {"for another host, others listed", service_url(), "https://localhost:" + port + "/velmora",
       {"dl.example", "localhost.example"}, UpdateResult::ForeignHost},
      {"for another host behind the service's as a user name", service_url(),
       "https://127.0.0.1:" + port + "@localhost:" + port + "/velmora", {}, UpdateResult::ForeignHost},
      {"with characters that are not ASCII", service_url(), service_url() + "/更新/velmora", {},
       UpdateResult::NonAsciiAddress},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_requests = 0;
    UpdateWindow& update = offered("1.02", c.url);
    program().remote.secure_service_url = c.service;
    program().constants.update_hosts = c.hosts;
    EXPECT_EQ(update.run(), c.result);
    expect_untouched();
    EXPECT_EQ(m_requests, 0);
    EXPECT_EQ(update.version_line.text(), update_failure_text(c.result));
  }

  // Listed in program.ini's update_hosts (any case there), the other host is trusted.
  m_requests = 0;
  program().constants.update_hosts = parse_update_hosts("dl.example, LocalHost");
  EXPECT_EQ(offered("1.02", "https://localhost:" + port + "/velmora").run(), UpdateResult::HandedOver);
  EXPECT_EQ(m_requests, 1);
  EXPECT_EQ(read_file(m_program_file), new_program());
}

// At start-up an offer carried by an http configuration is not acted on: no update window, no
// request for the download, a line on stderr, and the ordinary start.
TEST_F(SelfUpdateTest, StartUpDoesNotActOnAnOfferCarriedByAnHttpConfiguration) {
  app_test::NoticeService service;  // plain http
  service.ini_reply = app_test::ini_reply("1.02", url());
  program().constants.service_base_url = service.base_url();
  program().constants.sign_key = service.sign_key;
  program().constants.data_key = service.data_key;
  program().update.set_process(system(), [this] { ++m_ended; });
  std::vector<std::string> log;
  StartUpSteps steps = program_start_up_steps();
  steps.init_constants = [] {};
  steps.create_main_window = [] { program().main.create(); };
  steps.apply_settings = [&log] { log.push_back("settings"); };
  steps.run_message_loop = [&log] {
    log.push_back("loop");
    return 0;
  };
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(start_up(steps), 0);
  const std::string said = ::testing::internal::GetCapturedStderr();

  ASSERT_TRUE(program().remote.server_ok) << "the service answered";
  EXPECT_EQ(program().remote.update_url, url());
  EXPECT_EQ(program().remote.secure_service_url, "");
  EXPECT_EQ(log, (std::vector<std::string>{"settings", "loop"}));
  EXPECT_EQ(program().update.window.hwnd(), 0) << "no update window";
  EXPECT_EQ(m_requests, 0);
  expect_untouched();
  EXPECT_NE(said.find("did not come over https"), std::string::npos) << said;
  const std::string line = "velmora: the announced update";
  EXPECT_EQ(said.find(line, said.find(line) + 1), std::string::npos) << "said once";
}

// Two copies updating at once: the second finds the first's lock and leaves the update to it; one
// whole new program is in place, started once. A copy started from the replaced file does not
// replace it again.
TEST_F(SelfUpdateTest, TwoUpdatersTogetherLeaveOneWholeNewProgramAndAReplacedCopyDoesNotReplaceAgain) {
  const UpdateOffer offer{.version = "1.02", .url = url(), .secure_service_url = service_url()};
  std::mutex mutex;
  std::condition_variable changed;
  bool first_downloading = false;
  bool second_done = false;
  constexpr auto kLongEnough = std::chrono::seconds(60);
  UpdateResult first = UpdateResult::NoConnection;
  std::thread first_copy([&] {
    first = install_update(offer, "1.01", system(), [&](std::int64_t, std::int64_t) {
      std::unique_lock<std::mutex> lock(mutex);
      first_downloading = true;
      changed.notify_all();
      changed.wait_for(lock, kLongEnough, [&] { return second_done; });
      return true;
    });
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    EXPECT_TRUE(changed.wait_for(lock, kLongEnough, [&] { return first_downloading; }));
  }
  const UpdateResult second = install_update(offer, "1.01", system(), nullptr);
  {
    std::lock_guard<std::mutex> lock(mutex);
    second_done = true;
    changed.notify_all();
  }
  first_copy.join();
  EXPECT_EQ(second, UpdateResult::UnderWay);
  EXPECT_EQ(first, UpdateResult::HandedOver);
  EXPECT_EQ(m_requests, 1);
  EXPECT_EQ(read_file(m_program_file), new_program());
  EXPECT_EQ(m_started, std::vector<std::string>{m_program_file});
  EXPECT_EQ(downloads_left(), 0);

  // A third copy, started from the old file before the replacement, comes later.
  EXPECT_EQ(install_update(offer, "1.01", system(), nullptr), UpdateResult::AlreadyReplaced);
  EXPECT_EQ(m_requests, 1) << "nothing downloaded";
  EXPECT_EQ(read_file(m_program_file), new_program());
  EXPECT_EQ(read_file(previous_file()), kOldProgram);
  EXPECT_EQ(m_started.size(), 1U) << "nothing started";
  EXPECT_EQ(downloads_left(), 0);
}

TEST_F(SelfUpdateTest, ADownloadPastTheSizeLimitIsStopped) {
  m_limits.max_bytes = static_cast<std::int64_t>(new_program().size() / 2);
  for (const bool announced : {true, false}) {
    SCOPED_TRACE(announced ? "with its length announced" : "without an announced length");
    m_reply = [announced](TestResponse& r) {
      binary(r, new_program());
      r.chunked = !announced;
    };
    std::int64_t most = 0;
    const UpdateOffer offer{.version = "1.02", .url = url(), .secure_service_url = service_url()};
    EXPECT_EQ(install_update(offer, "1.01", system(),
                             [&most](std::int64_t done, std::int64_t) {
                               most = std::max(most, done);
                               return true;
                             }),
              UpdateResult::TooLarge);
    EXPECT_LE(most, m_limits.max_bytes) << "never more than the limit written";
    expect_untouched();
  }
}

TEST_F(SelfUpdateTest, ADownloadPastItsOverallTimeLimitIsStopped) {
  m_limits.total_timeout_ms = 300;
  m_reply = [](TestResponse& r) {
    binary(r, new_program());
    r.delay_ms = 3000;  // far past the limit
  };
  EXPECT_EQ(offered("1.02", url()).run(), UpdateResult::TimedOut);
  expect_untouched();
}

// A refusal for what was downloaded is remembered with its version and address; while the service
// announces the same, nothing is downloaded; a new announcement is tried afresh.
TEST_F(SelfUpdateTest, AnOfferRefusedForItsDownloadIsNotDownloadedAtTheNextStart) {
  m_refused_offers_file = m_folder + "/settings/" + std::string(UPDATE_REFUSED_FILE_NAME);
  fs::create_directory(m_folder + "/settings");
  m_reply = [](TestResponse& r) { r.body = "<html>not a program</html>"; };
  struct Start {
    const char* what;
    const char* version;
    std::string url;
    UpdateResult result;
    int requests;  // in all, so far
  };
  const Start starts[] = {
      {"first start: refused for what came", "1.02", url(), UpdateResult::NotExecutable, 1},
      {"next start, the same offer", "1.02", url(), UpdateResult::RefusedBefore, 1},
      {"and the next", "1.02", url(), UpdateResult::RefusedBefore, 1},
      {"a new version at the same address", "1.03", url(), UpdateResult::NotExecutable, 2},
      {"the same version at a new address", "1.03", url() + "?again", UpdateResult::NotExecutable, 3},
      {"that one again", "1.03", url() + "?again", UpdateResult::RefusedBefore, 3},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.what);
    UpdateWindow& update = offered(start.version, start.url);
    EXPECT_EQ(update.run(), start.result);
    EXPECT_EQ(m_requests, start.requests);
    EXPECT_EQ(update.version_line.text(), update_failure_text(start.result));
    expect_untouched();
  }

  // A refusal that says nothing of the offer (the server's status) is not remembered.
  m_reply = [](TestResponse& r) { r.status = 503; };
  for (int start = 0; start < 2; ++start) EXPECT_EQ(offered("1.04", url()).run(), UpdateResult::BadStatus);
  EXPECT_EQ(m_requests, 5);
}

// The download goes through the proxy the environment names, as the system's other programs do.
TEST_F(SelfUpdateTest, TheDownloadGoesThroughTheEnvironmentsProxy) {
  RawHttpServer proxy([](const std::string&) {
    return RawHttpServer::Reply{"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n", 0};
  });
  UpdateResult result = UpdateResult::NoConnection;
  {
    const ProxyEnvironment environment("http://127.0.0.1:" + std::to_string(proxy.port()));
    result = offered("1.02", url()).run();
  }
  EXPECT_EQ(result, UpdateResult::BadStatus);
  ASSERT_FALSE(proxy.requests().empty());
  EXPECT_EQ(proxy.requests()[0].rfind("CONNECT 127.0.0.1:" + std::to_string(m_server->port()) + " HTTP/1.1\r\n", 0), 0U)
      << proxy.requests()[0];
  EXPECT_EQ(m_requests, 0);
  expect_untouched();
}

// The download asks for the file as it is: a server that would compress a text body for a client
// that takes compressed content sends the program whole.
TEST_F(SelfUpdateTest, TheDownloadAsksForTheFileAsItIsAndGetsItWhole) {
  m_reply = [](TestResponse& r) {
    r.body = new_program();
    r.content_type = "text/plain";
  };
  EXPECT_EQ(offered("1.02", url()).run(), UpdateResult::HandedOver);
  EXPECT_EQ(m_last_request.header("Accept-Encoding"), "identity");
  EXPECT_EQ(read_file(m_program_file), new_program());
}

// Every hop of a redirect passes the checks the announced address passed: https, ASCII, the
// service's host or a listed one; a refused hop ends the download with its reason, before anything
// is asked of the host it names. The hops are bounded.
TEST_F(SelfUpdateTest, ARedirectIsFollowedOnlyToAnAddressTheOfferItselfCouldHave) {
  const std::string port = std::to_string(m_server->port());
  struct Case {
    const char* what;
    std::string location;
    std::vector<std::string> hosts;  // update_hosts
    UpdateResult result;
    int moved_requests;
  };
  const Case cases[] = {
      {"to another host", "https://localhost:" + port + "/moved", {}, UpdateResult::ForeignHost, 0},
      {"to another host, others listed", "https://localhost:" + port + "/moved", {"dl.example"},
       UpdateResult::ForeignHost, 0},
      {"to another host behind the service's as a user name",
       "https://127.0.0.1:" + port + "@localhost:" + port + "/moved", {}, UpdateResult::ForeignHost, 0},
      {"to an http address on the service's host", "http://127.0.0.1:" + port + "/moved", {}, UpdateResult::NotHttps, 0},
      {"to a listed host", "https://localhost:" + port + "/moved", {"localhost"}, UpdateResult::HandedOver, 1},
      {"to another path of the service's host", "/moved", {}, UpdateResult::HandedOver, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    old_program_again();
    m_requests = m_moved_requests = 0;
    m_reply = [&c](TestResponse& r) {
      r.status = 302;
      r.headers.emplace_back("Location", c.location);
    };
    UpdateWindow& update = offered("1.02", url());
    program().constants.update_hosts = c.hosts;
    EXPECT_EQ(update.run(), c.result);
    EXPECT_EQ(m_requests, 1);
    EXPECT_EQ(m_moved_requests, c.moved_requests) << "nothing asked of a refused hop";
    if (c.result == UpdateResult::HandedOver) {
      EXPECT_EQ(read_file(m_program_file), new_program());
    } else {
      expect_untouched();
      EXPECT_EQ(update.version_line.text(), update_failure_text(c.result));
    }
  }

  // A redirect to itself ends after the limit of hops.
  old_program_again();
  m_requests = 0;
  m_reply = [](TestResponse& r) {
    r.status = 302;
    r.headers.emplace_back("Location", "/velmora");
  };
  const UpdateOffer offer{.version = "1.02", .url = url(), .secure_service_url = service_url()};
  EXPECT_EQ(install_update(offer, "1.01", system(), nullptr), UpdateResult::BadStatus);
  EXPECT_EQ(m_requests, UPDATE_REDIRECT_LIMIT + 1);
}

// A transfer cut short says nothing of the offer: it is tried again at the next start.
TEST_F(SelfUpdateTest, ADownloadCutShortIsTriedAgainAtTheNextStart) {
  m_refused_offers_file = m_folder + "/" + std::string(UPDATE_REFUSED_FILE_NAME);
  m_reply = [](TestResponse& r) {
    binary(r, new_program());
    r.cut_body_at = static_cast<long long>(new_program().size() / 3);
  };
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    EXPECT_EQ(offered("1.02", url()).run(), UpdateResult::Incomplete);
    EXPECT_EQ(m_requests, start);
  }
  EXPECT_FALSE(fs::exists(m_refused_offers_file));
  m_reply = [](TestResponse& r) { binary(r, new_program()); };
  EXPECT_EQ(offered("1.02", url()).run(), UpdateResult::HandedOver);
  EXPECT_EQ(m_requests, 3);
}

// The settings folder the program uses, named in the code page, holds the refused offer under the
// folder's own name on disk.
TEST_F(SelfUpdateTest, TheProgramsSettingsFolderRemembersARefusedOffer) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::optional<std::string> saved_value = saved ? std::optional<std::string>(saved) : std::nullopt;
  setenv("XDG_CONFIG_HOME", (m_folder + "/config").c_str(), 1);
  init_program_constants(program().constants);
  if (saved_value) {
    setenv("XDG_CONFIG_HOME", saved_value->c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  const std::string folder = m_folder + "/config/tarnwell/" + win::ansi_to_utf8(program().constants.product_title);
  ASSERT_TRUE(fs::is_directory(folder)) << "made under its name on disk";
  ASSERT_NE(win::file_system_path(program().constants.settings_folder), program().constants.settings_folder)
      << "held in the code page";
  m_refused_offers_file = program_update_system(program().constants).refused_offers_file;
  m_reply = [](TestResponse& r) { r.body = "<html>not a program</html>"; };

  EXPECT_EQ(offered("1.02", url()).run(), UpdateResult::NotExecutable);
  EXPECT_EQ(read_file(folder + "/" + std::string(UPDATE_REFUSED_FILE_NAME)), "1.02\n" + url() + "\n");
  EXPECT_EQ(offered("1.02", url()).run(), UpdateResult::RefusedBefore);
  EXPECT_EQ(m_requests, 1) << "not downloaded again";
}

// A settings folder whose name the code page cannot hold (a user's folder in Korean letters) is
// not used under another name: the settings and the refused offers are kept nowhere, and the
// program says why. Nothing is made beside it, whether it exists already or not.
TEST_F(SelfUpdateTest, ASettingsFolderTheCodePageCannotNameIsNotReplacedByAnother) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::optional<std::string> saved_value = saved ? std::optional<std::string>(saved) : std::nullopt;
  for (const bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "the folder exists" : "the folder is missing");
    const std::string config = m_folder + "/" + reinterpret_cast<const char*>(u8"설정");
    if (exists) fs::create_directory(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::testing::internal::CaptureStderr();
    init_program_constants(program().constants);
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (saved_value) {
      setenv("XDG_CONFIG_HOME", saved_value->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(program().constants.settings_folder, "");
    EXPECT_EQ(program().constants.settings_file, "");
    EXPECT_EQ(program_update_system(program().constants).refused_offers_file, "");
    EXPECT_NE(said.find("the settings are not kept"), std::string::npos) << said;
    std::vector<std::string> made;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(m_folder)) made.push_back(e.path().string());
    const std::vector<std::string> expected =
        exists ? std::vector<std::string>{m_program_file, config} : std::vector<std::string>{m_program_file};
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, expected) << "nothing made in the folder's place";
    fs::remove_all(config);
  }
}

// A link at the previous program's name is replaced by the previous program, never written
// through: neither by the second name the update makes, nor by the copy made where there can be
// none.
TEST_F(SelfUpdateTest, ALinkAtThePreviousProgramsNameIsReplacedNotWrittenThrough) {
  const std::string victim = m_folder + "/victim";
  write_file(victim, "someone else's file");
  ASSERT_EQ(symlink(victim.c_str(), previous_file().c_str()), 0);
  EXPECT_EQ(offered("1.02", url()).run(), UpdateResult::HandedOver);
  EXPECT_EQ(read_file(victim), "someone else's file");
  EXPECT_FALSE(fs::is_symlink(previous_file()));
  EXPECT_EQ(read_file(previous_file()), kOldProgram);
  EXPECT_EQ(downloads_left(), 0);

  // The copy.
  fs::remove(previous_file());
  ASSERT_EQ(symlink(victim.c_str(), previous_file().c_str()), 0);
  ASSERT_TRUE(copy_over(m_program_file, previous_file()));
  EXPECT_EQ(read_file(victim), "someone else's file");
  EXPECT_FALSE(fs::is_symlink(previous_file()));
  EXPECT_EQ(read_file(previous_file()), new_program());
  struct stat s {};
  ASSERT_EQ(stat(previous_file().c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 07777, 0750U) << "the program's permissions";
  EXPECT_EQ(downloads_left(), 0);
}

// The update lock is a file of the user's own that nobody else may open: a lock on the folder,
// which anyone who can read it may take, holds nothing up, and a link at the lock's name is not
// followed.
TEST_F(SelfUpdateTest, TheUpdateLockIsAFileOfTheUsersOwn) {
  const int folder = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(flock(folder, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(offered("1.02", url()).run(), UpdateResult::HandedOver);
  close(folder);
  const std::string lock = m_folder + "/" + std::string(UPDATE_LOCK_NAME);
  struct stat s {};
  ASSERT_EQ(lstat(lock.c_str(), &s), 0);
  EXPECT_TRUE(S_ISREG(s.st_mode));
  EXPECT_EQ(s.st_mode & 07777, 0600U);
  EXPECT_EQ(s.st_uid, geteuid());

  // A link planted at its name.
  old_program_again();
  fs::remove(lock);
  const std::string target = m_folder + "/elsewhere";
  ASSERT_EQ(symlink(target.c_str(), lock.c_str()), 0);
  EXPECT_EQ(offered("1.02", url()).run(), UpdateResult::FolderNotWritable);
  EXPECT_FALSE(fs::exists(target)) << "nothing made through the link";
  expect_untouched();
}

// Downloads that earlier updates left when they were ended midway go at the next update; only
// regular files of the download names.
TEST_F(SelfUpdateTest, TheNextUpdateRemovesTheDownloadsEarlierOnesLeft) {
  const std::string prefix = m_folder + "/" + std::string(UPDATE_DOWNLOAD_NAME);
  const std::string victim = m_folder + "/victim";
  write_file(victim, "kept");
  write_file(prefix + "a1B2c3", std::string(5000, 'x'));
  write_file(prefix + "Zz9Yy8", "");
  ASSERT_EQ(symlink(victim.c_str(), (prefix + "LnK456").c_str()), 0);
  fs::create_directory(prefix + "DiR789");
  write_file(prefix + "longer1", "not of the pattern");
  write_file(m_folder + "/notes.txt", "not of the pattern");

  EXPECT_EQ(offered("1.02", url()).run(), UpdateResult::HandedOver);
  EXPECT_FALSE(fs::exists(prefix + "a1B2c3"));
  EXPECT_FALSE(fs::exists(prefix + "Zz9Yy8"));
  EXPECT_TRUE(fs::is_symlink(prefix + "LnK456"));
  EXPECT_EQ(read_file(victim), "kept");
  EXPECT_TRUE(fs::is_directory(prefix + "DiR789"));
  EXPECT_TRUE(fs::exists(prefix + "longer1"));
  EXPECT_TRUE(fs::exists(m_folder + "/notes.txt"));
}

// The new program, really started: one that confirms its start takes over; one that ends before
// it confirms is replaced by the previous program, the running one goes on, and the offer is
// remembered as refused.
TEST_F(SelfUpdateTest, ANewProgramThatEndsBeforeItConfirmsItsStartIsReplacedByThePreviousOne) {
  const std::string program_bytes = read_file(UPDATE_TEST_PROGRAM);
  ASSERT_TRUE(is_native_executable(UPDATE_TEST_PROGRAM));
  ASSERT_EQ(program_version_of(UPDATE_TEST_PROGRAM), "1.02");
  m_reply = [&program_bytes](TestResponse& r) { binary(r, program_bytes); };
  m_refused_offers_file = m_folder + "/" + std::string(UPDATE_REFUSED_FILE_NAME);
  UpdateSystem real = system();
  real.start_program = running_process().start_program;

  real.arguments = {"velmora", "--end-at-once"};
  program().update.set_process(real, [this] { ++m_ended; });
  program().remote.latest_version = "1.02";
  program().remote.update_url = url();
  program().remote.secure_service_url = service_url();
  EXPECT_EQ(program().update.run(), UpdateResult::EndedAtStart);
  EXPECT_EQ(read_file(m_program_file), kOldProgram) << "the previous program is back";
  EXPECT_EQ(identity_of(m_program_file), m_started_from);
  EXPECT_EQ(m_ended, 0) << "the running program goes on";
  EXPECT_EQ(program().update.version_line.text(), update_failure_text(UpdateResult::EndedAtStart));
  EXPECT_EQ(read_file(m_refused_offers_file), "1.02\n" + url() + "\n");
  EXPECT_EQ(program().update.run(), UpdateResult::RefusedBefore);
  EXPECT_EQ(m_requests, 1);

  // One that confirms.
  fs::remove(m_refused_offers_file);
  real.arguments = {"velmora", "--confirm"};
  program().update.set_process(real, [this] { ++m_ended; });
  EXPECT_EQ(program().update.run(), UpdateResult::HandedOver);
  EXPECT_EQ(read_file(m_program_file), program_bytes);
  EXPECT_EQ(m_ended, 1);
}

// A new program that ends at once, unconfirmed, while a program it started still holds the pipe
// has ended at its start as soon as it ends, long before the wait's 60 s are over: the previous
// program is back and the running one goes on.
TEST_F(SelfUpdateTest, ANewProgramThatEndsWhileAProgramItStartedHoldsThePipeIsReplacedByThePreviousOneAtOnce) {
  const std::string program_bytes = read_file(UPDATE_TEST_PROGRAM);
  m_reply = [&program_bytes](TestResponse& r) { binary(r, program_bytes); };
  LeftChild child;
  UpdateSystem real = system();
  real.start_program = running_process().start_program;
  real.arguments = {"velmora", "--leave-child", child.id_file()};
  program().update.set_process(real, [this] { ++m_ended; });
  program().remote.latest_version = "1.02";
  program().remote.update_url = url();
  program().remote.secure_service_url = service_url();
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(program().update.run(), UpdateResult::EndedAtStart);
  // Far below the wait's 60 s, and far above what ending at once takes on a loaded machine.
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
  EXPECT_TRUE(child.running()) << "the pipe is still held";
  EXPECT_EQ(read_file(m_program_file), kOldProgram) << "the previous program is back";
  EXPECT_EQ(m_ended, 0) << "the running program goes on";
  EXPECT_EQ(program().update.version_line.text(), update_failure_text(UpdateResult::EndedAtStart));
}

// Through the window: a new program without the display the running one has is replaced by the
// previous one, and the running program goes on, saying why.
TEST_F(SelfUpdateTest, ANewProgramWithoutTheDisplayTheRunningOneHasIsRolledBack) {
  const std::string program_bytes = read_file(UPDATE_TEST_PROGRAM);
  m_reply = [&program_bytes](TestResponse& r) { binary(r, program_bytes); };
  UpdateSystem shown = system();
  shown.arguments = {"velmora", "--confirm", "headless"};
  shown.start_program = [](const std::string& program, const std::vector<std::string>& arguments,
                           const StartWaiting& waiting) {
    return start_and_watch(program, arguments, 60000, "gtk", waiting);
  };
  program().update.set_process(shown, [this] { ++m_ended; });
  program().remote.latest_version = "1.02";
  program().remote.update_url = url();
  program().remote.secure_service_url = service_url();
  EXPECT_EQ(program().update.run(), UpdateResult::EndedAtStart);
  EXPECT_EQ(read_file(m_program_file), kOldProgram) << "the previous program is back";
  EXPECT_EQ(m_ended, 0) << "the running program goes on";
  EXPECT_EQ(program().update.version_line.text(), update_failure_text(UpdateResult::EndedAtStart));
}

// A new program that closes the pipe unconfirmed and runs on a while: the window still answers
// until it ends, and its close button then closes it at once and ends the running program when
// the wait is over (the previous program back in place, as after any start that did not go).
TEST_F(SelfUpdateTest, TheCloseButtonAfterTheNewProgramClosedThePipeUnconfirmedEndsTheProgramAfterTheWait) {
  const std::string program_bytes = read_file(UPDATE_TEST_PROGRAM);
  m_reply = [&program_bytes](TestResponse& r) { binary(r, program_bytes); };
  UpdateWindow& update = offered("1.02", url());
  const win::POINT close{(1920 - UPDATE_WIDTH) / 2 + 372, (1040 - UPDATE_HEIGHT) / 2 + 25};
  bool clicked = false;
  bool open_after_close = true;
  int ended_while_waiting = -1;
  UpdateSystem shown = system();
  // It closes the pipe at once (it has no display where this program has one) and runs on 3 s.
  shown.arguments = {"velmora", "--confirm", "headless", "0", "3000"};
  shown.start_program = [&](const std::string& program, const std::vector<std::string>& arguments,
                            const StartWaiting& waiting) {
    const auto started = std::chrono::steady_clock::now();
    return start_and_watch(program, arguments, 60000, "gtk", [&] {
      waiting();
      // Well after the pipe's close, the close button is pressed.
      if (clicked || std::chrono::steady_clock::now() - started < std::chrono::milliseconds(1000)) return;
      clicked = true;
      const win::HWND hwnd = update.window.hwnd();
      display::headless::inject_click(close);
      waiting();
      open_after_close = win::IsWindow(hwnd) != 0;
      ended_while_waiting = m_ended;
    });
  };
  update.set_process(shown, [this] { ++m_ended; });
  EXPECT_EQ(update.run(), UpdateResult::EndedAtStart);
  EXPECT_TRUE(clicked) << "the window is served after the pipe's close";
  EXPECT_FALSE(open_after_close) << "the close button closes the window at once";
  EXPECT_EQ(ended_while_waiting, 0) << "the program ends only when the wait is over";
  EXPECT_EQ(m_ended, 1);
  EXPECT_EQ(read_file(m_program_file), kOldProgram) << "the previous program is back";
}

}  // namespace
}  // namespace app
