// What the download's trust rests on: every redirect checked before its host is connected; a
// system HTTP library that cannot hold the checks refused before anything is asked; and a body
// coded on the way decoded by libcurl, or refused without the offer being remembered.
#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/curl_library.h"
#include "platform/win/library_loader.h"
#include "tests/app/update/self_update_fixture.h"

namespace app {
namespace {

// A listener on 127.0.0.1 that counts the connections made to it and closes each at once: a host
// that must never be reached.
class ConnectionCounter {
 public:
  ConnectionCounter() {
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(m_socket, 16) == 0 &&
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] {
      while (!m_stop) {
        pollfd ready{.fd = m_socket, .events = POLLIN, .revents = 0};
        if (::poll(&ready, 1, 20) <= 0) continue;
        const int connection = ::accept(m_socket, nullptr, nullptr);
        if (connection < 0) continue;
        ++m_connections;
        ::close(connection);
      }
    });
  }
  ~ConnectionCounter() {
    m_stop = true;
    m_thread.join();
    ::close(m_socket);
  }
  ConnectionCounter(const ConnectionCounter&) = delete;
  ConnectionCounter& operator=(const ConnectionCounter&) = delete;

  int port() const { return m_port; }
  int connections() const { return m_connections; }

 private:
  int m_socket = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_connections{0};
  std::thread m_thread;
};

// A redirect the offer's own address could not have: to another host under any 3xx status with a
// Location, down to plain http, or with two Location headers, a foreign one first (the one
// followed).
struct Redirect {
  std::string what;
  int status;
  std::vector<std::string> locations;
  UpdateResult result;
};

std::vector<Redirect> foreign_redirects(int foreign_port) {
  const std::string foreign = "https://localhost:" + std::to_string(foreign_port) + "/moved";
  const std::string plain = "http://127.0.0.1:" + std::to_string(foreign_port) + "/moved";
  std::vector<Redirect> redirects;
  for (const int status : {300, 301, 302, 303, 304, 305, 306, 307, 308, 399})
    redirects.push_back({"status " + std::to_string(status) + " to another host", status, {foreign}, UpdateResult::ForeignHost});
  for (const int status : {300, 304})
    redirects.push_back({"status " + std::to_string(status) + " to plain http", status, {plain}, UpdateResult::NotHttps});
  redirects.push_back({"two Location headers, another host's first", 302, {foreign, "/moved"}, UpdateResult::ForeignHost});
  return redirects;
}

// The checks of a death test's child, which says how many failed by its exit code.
struct ChildChecks {
  int failures = 0;
  void expect(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    ++failures;
  }
};

class UpdateTrustTest : public SelfUpdateTest {
 protected:
  // Runs the update offered at the test server, whose answer is `redirect`; its result.
  UpdateResult run_redirected(const Redirect& redirect) {
    old_program_again();
    m_reply = [&redirect](TestResponse& r) {
      r.status = redirect.status;
      for (const std::string& location : redirect.locations) r.headers.emplace_back("Location", location);
    };
    const UpdateOffer offer{.version = "1.02", .url = url(), .secure_service_url = service_url()};
    return install_update(offer, "1.01", system(), nullptr);
  }
};

// Every redirect is put to the check when its headers come, whatever its 3xx status, on the
// Location followed: the host it names is never connected, and nothing of it is installed.
TEST_F(UpdateTrustTest, EveryRedirectIsCheckedAtItsHeadersBeforeItsHostIsConnected) {
  ConnectionCounter foreign_host;
  for (const Redirect& r : foreign_redirects(foreign_host.port())) {
    SCOPED_TRACE(r.what);
    m_moved_requests = 0;
    const int connections_before = foreign_host.connections();
    EXPECT_EQ(run_redirected(r), r.result);
    EXPECT_EQ(foreign_host.connections(), connections_before) << "the redirect's host was connected";
    EXPECT_EQ(m_moved_requests, 0);
    expect_untouched();
  }
}

// With a system HTTP library that cannot hold https only and the check of each redirect (the
// stand-in answers that it does not know their options), the download is refused before anything
// is asked of any host, and the window says why.
TEST_F(UpdateTrustTest, ALibraryThatCannotHoldTheChecksDownloadsNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        win::load_library_file_in_place_of(win::kCurlLibraryFile, CURL_STANDIN_WITHOUT_CHECKS);
        ConnectionCounter foreign_host;
        ChildChecks checks;
        const auto expect = [&checks](bool holds, const std::string& what) { checks.expect(holds, what); };
        for (const Redirect& r : foreign_redirects(foreign_host.port())) {
          m_requests = m_moved_requests = 0;
          const int connections_before = foreign_host.connections();
          const UpdateResult result = run_redirected(r);
          expect(result == UpdateResult::UnsafeLibrary, r.what + ": refused for the library");
          expect(foreign_host.connections() == connections_before && m_moved_requests == 0,
                 r.what + ": the redirect's host was reached");
          expect(m_requests == 0, r.what + ": the offer's host was asked");
          expect(read_file(m_program_file) == kOldProgram && m_started.empty(), r.what + ": the program was replaced");
        }
        old_program_again();
        m_requests = 0;
        m_reply = [](TestResponse& r) { binary(r, new_program()); };
        UpdateWindow& update = offered("1.02", url());
        expect(update.run() == UpdateResult::UnsafeLibrary, "a plain download: refused for the library");
        expect(m_requests == 0, "a plain download: the offer's host was asked");
        expect(update.version_line.text() == update_failure_text(UpdateResult::UnsafeLibrary),
               "a plain download: the window says why");
        std::exit(checks.failures);
      },
      ::testing::ExitedWithCode(0), "does not take CURLOPT_PROTOCOLS_STR");
}

// A reply of a raw https service: the status line and fields given, then the body, framed as
// `framing` says.
enum class Framing { Length, Chunked, ToTheClose };

std::string raw_reply(const std::string& head, const std::string& body, Framing framing = Framing::Length) {
  switch (framing) {
    case Framing::Length:
      return head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    case Framing::Chunked: {
      char size[32];
      std::snprintf(size, sizeof size, "%zx", body.size());
      return head + "\r\n" + size + "\r\n" + body + "\r\n0\r\n\r\n";
    }
    case Framing::ToTheClose:
      break;
  }
  return head + "\r\n" + body;
}

// A redirect to another host is checked when libcurl has read its headers, however its status
// line is spaced and however its Location field is written: the host it names is never
// connected, and nothing is installed. Where libcurl refuses the reply, the exchange ends there.
TEST_F(UpdateTrustTest, EveryRedirectIsCheckedAsLibcurlReadsItBeforeItsHostIsConnected) {
  ConnectionCounter foreign_host;
  const std::string port = std::to_string(foreign_host.port());
  const std::string foreign = "https://localhost:" + port + "/moved";
  const std::string found = "HTTP/1.1 302 Found\r\n";
  const std::string location = "Location: " + foreign + "\r\n";
  struct Case {
    const char* what;
    std::string head;  // the status lines and fields before the length
    UpdateResult result;
    std::string reply = {};  // the whole reply, when the block ends otherwise than with its length
  };
  const Case cases[] = {
      {"two blanks", "HTTP/1.1  302 Found\r\nLocation: " + foreign + "\r\n", UpdateResult::ForeignHost},
      {"a tab", "HTTP/1.1\t302 Found\r\nLocation: " + foreign + "\r\n", UpdateResult::NoConnection},
      {"a vertical tab", "HTTP/1.1\v302 Found\r\nLocation: " + foreign + "\r\n", UpdateResult::NoConnection},
      {"a blank and a tab", "HTTP/1.1 \t302 Found\r\nLocation: " + foreign + "\r\n", UpdateResult::ForeignHost},
      {"a blank in the version", "HTTP/ 1.1 302 Found\r\nLocation: " + foreign + "\r\n", UpdateResult::ForeignHost},
      {"a blank in the minor version", "HTTP/1. 1 302 Found\r\nLocation: " + foreign + "\r\n", UpdateResult::ForeignHost},
      {"HTTP/1.0", "HTTP/1.0 302 Found\r\nLocation: " + foreign + "\r\n", UpdateResult::ForeignHost},
      {"no reason", "HTTP/1.1 302\r\nLocation: " + foreign + "\r\n", UpdateResult::ForeignHost},
      {"a 1xx first", "HTTP/1.1 100 Continue\r\n\r\n" + found + "Location: " + foreign + "\r\n", UpdateResult::ForeignHost},
      {"a spaced 1xx first", "HTTP/1.1  100 Continue\r\n\r\nHTTP/1.1  302 Found\r\nLocation: " + foreign + "\r\n",
       UpdateResult::ForeignHost},
      {"Location in lower case, no blank", found + "location:" + foreign + "\r\n", UpdateResult::ForeignHost},
      {"Location in upper case, tabs", found + "LOCATION:\t" + foreign + " \t\r\n", UpdateResult::ForeignHost},
      {"Location without a scheme", found + "Location: //localhost:" + port + "/moved\r\n", UpdateResult::ForeignHost},
      {"an empty Location first", found + "Location:\r\nLocation: " + foreign + "\r\n", UpdateResult::ForeignHost},
      {"Location folded", found + "Location:\r\n " + foreign + "\r\n", UpdateResult::BadStatus},
      {"a blank before Location's colon", found + "Location : " + foreign + "\r\n", UpdateResult::BadStatus},
      {"a field libcurl refuses before Location", found + std::string("X-Note: a\0b\r\n", 14) + "Location: " + foreign + "\r\n",
       UpdateResult::BadStatus},
      // The block ends for libcurl on a line that starts with CR or NUL, or at the close, with no
      // empty line for the header callback.
      {"a line of CR, blank, CR LF ends the block", "", UpdateResult::ForeignHost, found + location + "\r \r\n"},
      {"a line of CR, X, CR LF ends the block", "", UpdateResult::ForeignHost, found + location + "\rX\r\n"},
      {"a line of CR, tab, LF ends the block", "", UpdateResult::ForeignHost, found + location + "\r\t\n"},
      {"a line starting with NUL ends the block", "", UpdateResult::ForeignHost,
       found + location + std::string("\0X\r\n", 4)},
      {"the close before the blank line ends the block", "", UpdateResult::ForeignHost, found + location},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    old_program_again();
    RawHttpServer service(
        [&c](const std::string&) { return RawHttpServer::Reply{c.reply.empty() ? raw_reply(c.head, "") : c.reply, 0}; },
        m_certificate, m_key);
    const UpdateOffer offer{.version = "1.02", .url = service.url("/velmora"), .secure_service_url = service_url()};
    const int connections_before = foreign_host.connections();
    EXPECT_EQ(install_update(offer, "1.01", system(), nullptr), c.result);
    EXPECT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(foreign_host.connections(), connections_before) << "the redirect's host was connected";
    expect_untouched();
  }
}

// `bytes` gzip-coded at `level`.
std::string gzipped(const std::string& bytes, int level = Z_BEST_SPEED) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::string coded(deflateBound(&z, bytes.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(coded.data());
  z.avail_out = static_cast<uInt>(coded.size());
  deflate(&z, Z_FINISH);
  coded.resize(z.total_out);
  deflateEnd(&z);
  return coded;
}

// A program sent in a coding libcurl knows, as a content coding or a transfer coding, named in
// one field or two, is decoded by libcurl and put in place; one that names a coding libcurl does
// not know, or whose bytes are not in the coding named, ends the transfer in an error, and the
// offer is not remembered: it is asked for again at the next start. No field names a coding at
// all when it is empty.
TEST_F(UpdateTrustTest, ABodyIsDecodedAsLibcurlReadsItsCodingsAndAnUnknownOneIsNotRemembered) {
  m_refused_offers_file = m_folder + "/" + std::string(UPDATE_REFUSED_FILE_NAME);
  const std::string ok = "HTTP/1.1 200 OK\r\n";
  const std::string once = gzipped(new_program());
  const std::string twice = gzipped(once);
  struct Case {
    const char* what;
    std::string fields;
    std::string body;
    Framing framing;
    UpdateResult result;
  };
  const Case cases[] = {
      {"content gzip", "Content-Encoding: gzip\r\n", once, Framing::Length, UpdateResult::HandedOver},
      {"content gzip in two lines", "Content-Encoding: gzip\r\nContent-Encoding: gzip\r\n", twice, Framing::Length,
       UpdateResult::HandedOver},
      {"content gzip twice in one line", "Content-Encoding: gzip, gzip\r\n", twice, Framing::Length,
       UpdateResult::HandedOver},
      {"content identity, gzip", "Content-Encoding: identity, gzip\r\n", once, Framing::Length, UpdateResult::HandedOver},
      {"content x-gzip in upper case", "CONTENT-ENCODING: X-GZIP\r\n", once, Framing::Length, UpdateResult::HandedOver},
      {"transfer gzip, chunked", "Transfer-Encoding: gzip, chunked\r\n", once, Framing::Chunked, UpdateResult::HandedOver},
      {"transfer gzip, then chunked", "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n", once,
       Framing::Chunked, UpdateResult::HandedOver},
      {"transfer chunked CR, gzip", "Transfer-Encoding: chunked\r, gzip\r\n", once, Framing::Chunked,
       UpdateResult::HandedOver},
      {"transfer gzip to the close", "Transfer-Encoding: gzip\r\n", once, Framing::ToTheClose, UpdateResult::HandedOver},
      {"content and transfer gzip", "Content-Encoding: gzip\r\nTransfer-Encoding: gzip, chunked\r\n", twice,
       Framing::Chunked, UpdateResult::HandedOver},
      {"an empty content coding", "Content-Encoding:\r\n", new_program(), Framing::Length, UpdateResult::HandedOver},
      {"a blank content coding", "Content-Encoding: \r\n", new_program(), Framing::Length, UpdateResult::HandedOver},
      {"identity", "Content-Encoding: identity\r\n", new_program(), Framing::Length, UpdateResult::HandedOver},
      {"identity, chunked", "Content-Encoding: IDENTITY\r\nTransfer-Encoding: chunked\r\n", new_program(),
       Framing::Chunked, UpdateResult::HandedOver},
      {"an unknown content coding", "Content-Encoding: x-velmora\r\n", once, Framing::Length, UpdateResult::Incomplete},
      {"gzip with parameters", "Content-Encoding: gzip; level=9\r\n", once, Framing::Length, UpdateResult::Incomplete},
      {"an unknown transfer coding", "Transfer-Encoding: x-velmora, chunked\r\n", once, Framing::Chunked,
       UpdateResult::Incomplete},
      {"gzip named, the program as it is", "Content-Encoding: gzip\r\n", new_program(), Framing::Length,
       UpdateResult::Incomplete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawHttpServer service(
        [&](const std::string&) { return RawHttpServer::Reply{raw_reply(ok + c.fields, c.body, c.framing), 0}; },
        m_certificate, m_key);
    fs::remove(m_refused_offers_file);
    // Twice, as two starts of the program would ask.
    for (std::size_t start = 1; start <= 2; ++start) {
      old_program_again();
      UpdateWindow& update = offered("1.02", service.url("/velmora"));
      EXPECT_EQ(update.run(), c.result);
      EXPECT_EQ(service.requests().size(), start) << "asked for again at each start";
      EXPECT_FALSE(fs::exists(m_refused_offers_file)) << "nothing remembered of the offer";
      if (c.result != UpdateResult::HandedOver) {
        expect_untouched();
        EXPECT_EQ(update.version_line.text(), update_failure_text(c.result));
      } else {
        EXPECT_TRUE(read_file(m_program_file) == new_program()) << "the new program in place";
      }
    }
  }
}

// However many fields a reply has, reading it costs their number, not its square: a program
// that comes after 72,000 fields is put in place well within the download's time limit (reading
// the fields one call after another over libcurl's list took 40 s and more, all in one call of
// libcurl's, where no time limit ends it).
TEST_F(UpdateTrustTest, AReplyOfManyFieldsIsReadWithinTheTimeLimit) {
  std::string fields = "HTTP/1.1 200 OK\r\n";
  // As short as fields come, to stay within libcurl's own limit on a header block (300 KB).
  for (int i = 0; i < 72000; ++i) fields += "a:\r\n";
  RawHttpServer service(
      [&](const std::string&) { return RawHttpServer::Reply{raw_reply(fields, new_program()), 0}; }, m_certificate,
      m_key);
  m_limits.total_timeout_ms = 15000;
  const UpdateOffer offer{.version = "1.02", .url = service.url("/velmora"), .secure_service_url = service_url()};
  const long long started = steady_ms();
  EXPECT_EQ(install_update(offer, "1.01", system(), nullptr), UpdateResult::HandedOver);
  // Seconds at the most, on a loaded machine too; the square of the fields' number took minutes.
  EXPECT_LT(steady_ms() - started, 15000);
  EXPECT_TRUE(read_file(m_program_file) == new_program()) << "the new program in place";
}

// `mib` MiB of zero bytes gzip-coded, made without coding them all: the coding of one MiB, a
// block after which the coder starts afresh (a full flush), is the same each time.
std::string gzipped_zeros(std::size_t mib) {
  const std::string zeros(std::size_t{1} << 20, '\0');
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::string block(deflateBound(&z, zeros.size()) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
  z.avail_in = static_cast<uInt>(zeros.size());
  z.next_out = reinterpret_cast<Bytef*>(block.data());
  z.avail_out = static_cast<uInt>(block.size());
  deflate(&z, Z_FULL_FLUSH);
  block.resize(block.size() - z.avail_out);
  std::string last(64, '\0');
  z.next_out = reinterpret_cast<Bytef*>(last.data());
  z.avail_out = static_cast<uInt>(last.size());
  deflate(&z, Z_FINISH);
  last.resize(last.size() - z.avail_out);
  deflateEnd(&z);
  const uLong one = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size()));
  uLong crc = crc32(0, nullptr, 0);
  std::string coded("\x1f\x8b\x08\0\0\0\0\0\0\xff", 10);
  for (std::size_t i = 0; i < mib; ++i) {
    coded += block;
    crc = crc32_combine(crc, one, static_cast<z_off_t>(zeros.size()));
  }
  coded += last;
  const auto size = static_cast<std::uint32_t>(mib << 20);
  for (const std::uint32_t word : {static_cast<std::uint32_t>(crc), size}) {
    for (int shift = 0; shift < 32; shift += 8) coded.push_back(static_cast<char>((word >> shift) & 0xFF));
  }
  return coded;
}

// A body of a few hundred bytes that decodes to 4 GiB, and the Content-Encoding field that names
// its codings: zeros gzip-coded, coded again until the body is that small.
struct CodingBomb {
  std::string body = gzipped_zeros(4096);
  std::string field = "Content-Encoding: gzip\r\n";
  CodingBomb() {
    while (body.size() > 1000) {
      body = gzipped(body, Z_BEST_COMPRESSION);
      field.insert(field.size() - 2, ", gzip");
    }
  }
};

// The longest time between two calls of the progress routine, the time from its last call to the
// update's return, and how the download ended.
struct WatchedUpdate {
  UpdateResult result;
  long long longest_gap_ms = 0;
  long long last_call_to_end_ms = 0;
  long long took_ms = 0;
};

class UpdateHopTest : public UpdateTrustTest {
 protected:
  // Runs the update of `offer`, with a progress routine that notes the time of each call and
  // abandons the download from `abandon_after_ms` on (never when negative).
  WatchedUpdate run_watched(const UpdateOffer& offer, long long abandon_after_ms = -1) {
    old_program_again();
    WatchedUpdate watched{};
    long long last = -1;
    const long long started = steady_ms();
    watched.result = install_update(offer, "1.01", system(), [&](std::int64_t, std::int64_t) {
      const long long now = steady_ms();
      if (last >= 0) watched.longest_gap_ms = std::max(watched.longest_gap_ms, now - last);
      last = now;
      return abandon_after_ms < 0 || now - started < abandon_after_ms;
    });
    const long long ended = steady_ms();
    watched.took_ms = ended - started;
    watched.last_call_to_end_ms = ended - (last >= 0 ? last : started);
    return watched;
  }

  // The same for the update offered at `service`'s /velmora.
  WatchedUpdate run_watched(const RawHttpServer& service) {
    return run_watched({.version = "1.02", .url = service.url("/velmora"), .secure_service_url = service_url()});
  }
};

// The reply of a service whose /velmora answers `redirect` and whose /moved sends the program.
RawHttpServer::Handler redirecting(const RawHttpServer::Reply& redirect,
                                   const std::string& moved = raw_reply("HTTP/1.1 200 OK\r\n", new_program())) {
  return [redirect, moved](const std::string& request) {
    return request.rfind("GET /moved", 0) == 0 ? RawHttpServer::Reply{moved, 0} : redirect;
  };
}

// A redirect costs its headers only, as libcurl's own following makes it cost: its body is never
// decoded (a few hundred bytes that decode to 4 GiB, or bytes not in the coding they name) nor
// read on a connection that closes (a body that never ends), and the hop is taken at once, the
// progress routine called all through, never a second apart (decoding the 4 GiB held it for tens
// of seconds; nothing in these exchanges waits a second). A 3xx response libcurl does not follow,
// without a Location, ends at its body's first block.
TEST_F(UpdateHopTest, ARedirectCostsItsHeadersOnly) {
  const CodingBomb bomb;
  ASSERT_LT(bomb.body.size(), 1000u);
  const std::string found = "HTTP/1.1 302 Found\r\nLocation: /moved\r\n";
  struct Case {
    const char* what;
    RawHttpServer::Reply redirect;
    UpdateResult result;
  };
  const Case cases[] = {
      {"a body of a few hundred bytes that decodes to 4 GiB", {raw_reply(found + bomb.field, bomb.body)},
       UpdateResult::HandedOver},
      {"a body not in the coding it names", {raw_reply(found + "Content-Encoding: gzip\r\n", "<html>moved</html>")},
       UpdateResult::HandedOver},
      {"a body that never ends, the connection closing", {found + "Connection: close\r\n\r\n", 0, 0, 4096, 10, 120000},
       UpdateResult::HandedOver},
      {"a body that never ends, up to the close", {found + "\r\n", 0, 0, 4096, 10, 120000}, UpdateResult::HandedOver},
      {"no Location, a body that decodes to 4 GiB",
       {raw_reply("HTTP/1.1 300 Multiple Choices\r\n" + bomb.field, bomb.body)}, UpdateResult::BadStatus},
  };
  m_limits.total_timeout_ms = 15000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawHttpServer service(redirecting(c.redirect), m_certificate, m_key);
    const WatchedUpdate watched = run_watched(service);
    EXPECT_EQ(watched.result, c.result);
    EXPECT_LT(watched.took_ms, m_limits.total_timeout_ms);
    EXPECT_LT(watched.longest_gap_ms, 1000);
    EXPECT_EQ(service.requests().size(), c.result == UpdateResult::HandedOver ? 2u : 1u);
  }
}

// A whole Location with a blank or with bytes past ASCII is requested as libcurl's own following
// requests it, percent-encoded, and the program it leads to is installed.
TEST_F(UpdateHopTest, AWholeLocationWithABlankOrBytesPastAsciiIsFollowedPercentEncoded) {
  for (const std::string path : {"/moved?file=velmora 1.02", "/moved/\xe6\x9b\xb4\xe6\x96\xb0/velmora"}) {
    SCOPED_TRACE(path);
    std::string location;  // on the service itself, whose port is known once it listens
    RawHttpServer service(
        [&location](const std::string& request) {
          return request.rfind("GET /moved", 0) == 0
                     ? RawHttpServer::Reply{raw_reply("HTTP/1.1 200 OK\r\n", new_program())}
                     : RawHttpServer::Reply{raw_reply("HTTP/1.1 302 Found\r\nLocation: " + location + "\r\n", "")};
        },
        m_certificate, m_key);
    location = service.url(path);
    EXPECT_EQ(run_watched(service).result, UpdateResult::HandedOver);
    EXPECT_TRUE(read_file(m_program_file) == new_program()) << "the new program in place";
    const std::vector<std::string> requests = service.requests();
    EXPECT_EQ(requests.size(), 2u);
    const std::string line = requests.back().substr(0, requests.back().find("\r\n"));
    EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 2) << line;
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }))
        << line;
  }
}

// A hop is a transfer of its own: a first header line of the hop's response that is folded (it
// starts with a blank or a tab and holds a colon), from the server or in the answer of the
// environment's proxy to the hop's CONNECT, ends the download as any reply libcurl refuses does,
// and the process lives on (libcurl 7.88 unfolded it, on a handle that performed before, into a
// header it had freed).
TEST_F(UpdateHopTest, AFoldedFirstLineOfAHopsResponseEndsTheDownloadAndTheProcessLivesOn) {
  const std::string program = raw_reply("HTTP/1.1 200 OK\r\n", new_program());
  struct Case {
    const char* what;
    std::string moved;          // the hop's response
    std::string second_tunnel;  // the proxy's answer to the hop's CONNECT; empty: no proxy
    UpdateResult result;
  };
  const Case cases[] = {
      {"from the server, a blank", raw_reply("HTTP/1.1 200 OK\r\n X-Folded: a\r\n", new_program()), "",
       UpdateResult::Incomplete},
      {"from the server, a tab", raw_reply("HTTP/1.1 200 OK\r\n\tX-Folded: a\r\n", new_program()), "",
       UpdateResult::Incomplete},
      {"from the proxy", program, "HTTP/1.1 200 Connection established\r\n X-Folded: a\r\n\r\n",
       UpdateResult::NoConnection},
  };
  // The downloads run in a process of their own, which says by its exit code how many checks failed.
  const auto failed_checks = [&] {
    ChildChecks checks;
    for (const Case& c : cases) {
      const RawHttpServer::Reply redirect{raw_reply("HTTP/1.1 302 Found\r\nLocation: /moved\r\n", "")};
      RawHttpServer service(redirecting(redirect, c.moved), m_certificate, m_key);
      int tunnels = 0;
      TunnelProxy proxy(
          [&](const std::string&) { return ++tunnels == 1 ? std::string(kTunnelOpened) : c.second_tunnel; });
      std::optional<ProxyEnvironment> environment;
      if (!c.second_tunnel.empty()) environment.emplace("http://127.0.0.1:" + std::to_string(proxy.port()));
      const std::string what = c.what;
      const UpdateResult result = run_watched(service).result;
      checks.expect(result == c.result, what + ": ended with " + std::to_string(static_cast<int>(result)));
      // The proxy's tunnel to the server may be made after its answer: only requests count.
      const std::vector<std::string> requests = service.requests();
      const auto hops = std::count_if(requests.begin(), requests.end(),
                                      [](const std::string& r) { return r.rfind("GET /moved ", 0) == 0; });
      checks.expect(hops == (environment ? 0 : 1), what + ": the hop's requests");
      checks.expect(proxy.requests().size() == (environment ? 2u : 0u), what + ": the tunnels");
      checks.expect(read_file(m_program_file) == kOldProgram && m_started.empty(), what + ": the program was replaced");
    }
    return checks.failures;
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(failed_checks()), ::testing::ExitedWithCode(0), "");
}

// A body libcurl decoded is not the server's last word on the program: a gzip-coded program cut
// short inside a whole response (its length that of the coded bytes sent: libcurl raises no error
// for a coded stream that stops early), or a coded program of another version, is Incomplete, not
// remembered, and asked for again at the next start, which installs the whole one. A body sent as
// it is keeps its rules: cut short the same way, it is no program, and remembered.
TEST_F(UpdateHopTest, ACodedBodyThatIsNoProgramOfTheVersionOfferedIsNotRemembered) {
  m_refused_offers_file = m_folder + "/" + std::string(UPDATE_REFUSED_FILE_NAME);
  const std::string coded = gzipped(new_program());
  const std::string gzip = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n";
  struct Case {
    const char* what;
    std::string reply;
    UpdateResult result;
    bool remembered;
  };
  const Case cases[] = {
      {"gzip-coded, cut short", raw_reply(gzip, coded.substr(0, coded.size() / 2)), UpdateResult::Incomplete, false},
      {"gzip-coded, another version", raw_reply(gzip, gzipped(native_executable(200000, "1.03"))),
       UpdateResult::Incomplete, false},
      {"as it is, cut short", raw_reply("HTTP/1.1 200 OK\r\n", new_program().substr(0, new_program().size() / 2)),
       UpdateResult::NotExecutable, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string reply = c.reply;
    RawHttpServer service([&reply](const std::string&) { return RawHttpServer::Reply{reply}; }, m_certificate, m_key);
    fs::remove(m_refused_offers_file);
    EXPECT_EQ(run_watched(service).result, c.result);
    expect_untouched();
    EXPECT_EQ(fs::exists(m_refused_offers_file), c.remembered);
    // The next start: the service sends the whole program, coded.
    reply = raw_reply(gzip, coded);
    EXPECT_EQ(run_watched(service).result, c.remembered ? UpdateResult::RefusedBefore : UpdateResult::HandedOver);
    EXPECT_EQ(service.requests().size(), c.remembered ? 1u : 2u);
    EXPECT_EQ(read_file(m_program_file) == new_program(), !c.remembered);
  }
}

// The download's time limit holds wherever libcurl stands: in a proxy's answer to the CONNECT
// that never ends, with a length or without one (libcurl 7.88 reads it a byte at a time and never
// looks at its own limit), and in a redirect's body that never ends on a connection libcurl keeps
// for the next request, its length far past what comes or chunked (the redirect's status is no
// answer of the server's). Each ends TimedOut within the limit and a second. A non-200 answer of
// the server's own whose body never comes stays BadStatus.
TEST_F(UpdateHopTest, TheTimeLimitHoldsInAnAnswerThatNeverEnds) {
  constexpr int kEndless = 20000;  // far past the limit, however loaded the machine
  const std::string found = "HTTP/1.1 302 Found\r\nLocation: /moved\r\n";
  const std::string chunk = "1000\r\n" + std::string(4096, 'x') + "\r\n";
  struct Case {
    const char* what;
    TunnelProxy::Answer tunnel;  // the proxy's answer to the CONNECT; none: no proxy
    RawHttpServer::Reply reply;  // the service's answer to the first request
    UpdateResult result;
  };
  const Case cases[] = {
      {"a proxy's 407 with a length",
       {"HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"velmora\"\r\n"
        "Content-Length: 1000000000000\r\n\r\n",
        kEndless},
       {},
       UpdateResult::TimedOut},
      {"a proxy's 407 in chunks",
       {"HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"velmora\"\r\n"
        "Transfer-Encoding: chunked\r\n\r\n",
        kEndless, chunk},
       {},
       UpdateResult::TimedOut},
      {"a proxy's 407 up to the close, which libcurl does not wait for",
       {"HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"velmora\"\r\n\r\n", kEndless},
       {},
       UpdateResult::BadStatus},
      {"a redirect whose length is far past what comes",
       {},
       {found + "Content-Length: 1000000000000\r\n\r\n", 0, 0, 4096, 10, kEndless},
       UpdateResult::TimedOut},
      {"a redirect whose chunks never end",
       {},
       {found + "Transfer-Encoding: chunked\r\n\r\n", 0, 0, 4096, 10, kEndless, chunk},
       UpdateResult::TimedOut},
      {"a 404 whose body never comes",
       {},
       {"HTTP/1.1 404 Not Found\r\nContent-Length: 1000\r\n\r\n", 0, kEndless},
       UpdateResult::BadStatus},
  };
  m_limits.total_timeout_ms = 3000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RawHttpServer service(redirecting(c.reply), m_certificate, m_key);
    TunnelProxy proxy([&c](const std::string&) { return c.tunnel; });
    std::optional<ProxyEnvironment> environment;
    if (!c.tunnel.bytes.empty()) environment.emplace("http://127.0.0.1:" + std::to_string(proxy.port()));
    const WatchedUpdate watched = run_watched(service);
    EXPECT_EQ(watched.result, c.result);
    EXPECT_LT(watched.took_ms, m_limits.total_timeout_ms + 1000);
    EXPECT_EQ(proxy.requests().size(), environment ? 1u : 0u);
    expect_untouched();
  }
}

// Runs `body` in a child forked from the test's process, where it is alone with its thread (as a
// process must be to enter namespaces of its own), and gives back what the child wrote to the
// descriptor it was handed: read until the child ends, for `limit_ms` at most (the child is then
// ended, and the text says so).
std::string output_of_child(const std::function<void(int out)>& body, long long limit_ms) {
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    body(ends[1]);
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string said;
  const long long until = steady_ms() + limit_ms;
  while (child > 0) {
    const long long left = until - steady_ms();
    pollfd ready{.fd = ends[0], .events = POLLIN, .revents = 0};
    const int polled = left > 0 ? ::poll(&ready, 1, static_cast<int>(left)) : 0;
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) {
      said += "(the child did not end in time)\n";
      ::kill(child, SIGKILL);
      break;
    }
    char buffer[4096];
    const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
    if (n <= 0) break;
    said.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(ends[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return child > 0 ? said : "no child";
}

void write_text(int fd, const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

// Writes `text` to the file at `path` in one write (as the kernel takes a namespace's maps);
// false when it cannot.
bool write_file_once(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && written;
}

// A socket of `type` bound to 127.0.0.1:53; -1 when it cannot be.
int name_server_socket(int type) {
  const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(53);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      (type == SOCK_STREAM && ::listen(fd, 16) != 0)) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

// Puts the calling process, which must have one thread, in a network of its own whose only name
// server, on 127.0.0.1, takes every query (by UDP and TCP) and never answers: a dead name server,
// the only one the system's resolver asks (a resolv.conf and an nsswitch.conf written in `folder`
// are mounted over the system's). Empty when it stands; otherwise why not, starting "refused: "
// when the system refuses the namespaces.
std::string stand_silent_name_server(const std::string& folder) {
  const std::string uid = std::to_string(::getuid());
  const std::string gid = std::to_string(::getgid());
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) != 0) {
    const int error = errno;
    return std::string(error == EPERM || error == EINVAL ? "refused: " : "") + "unshare: " + std::strerror(error);
  }
  const auto failed = [](const std::string& what) { return what + ": " + std::strerror(errno); };
  if (!write_file_once("/proc/self/setgroups", "deny") || !write_file_once("/proc/self/uid_map", "0 " + uid + " 1") ||
      !write_file_once("/proc/self/gid_map", "0 " + gid + " 1"))
    return failed("the user namespace's maps");
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return failed("a mount namespace of its own");
  const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq loopback{};
  std::strcpy(loopback.ifr_name, "lo");
  const bool up = control >= 0 && ::ioctl(control, SIOCGIFFLAGS, &loopback) == 0 &&
                  (loopback.ifr_flags = static_cast<short>(loopback.ifr_flags | IFF_UP),
                   ::ioctl(control, SIOCSIFFLAGS, &loopback) == 0);
  if (control >= 0) ::close(control);
  if (!up) return failed("the loopback interface up");
  const int udp = name_server_socket(SOCK_DGRAM);
  const int tcp = name_server_socket(SOCK_STREAM);
  if (udp < 0 || tcp < 0) return failed("the name server's sockets");
  // For the life of the process: each query is read and dropped, each connection held.
  std::thread([udp, tcp] {
    std::vector<int> held;
    for (;;) {
      std::array<pollfd, 2> ready = {pollfd{.fd = udp, .events = POLLIN, .revents = 0},
                                     pollfd{.fd = tcp, .events = POLLIN, .revents = 0}};
      if (::poll(ready.data(), ready.size(), -1) <= 0) continue;
      char query[4096];
      if (ready[0].revents != 0) ::recv(udp, query, sizeof query, 0);
      if (ready[1].revents != 0) held.push_back(::accept4(tcp, nullptr, nullptr, SOCK_CLOEXEC));
    }
  }).detach();
  const std::string resolv = folder + "/resolv.conf";
  const std::string nsswitch = folder + "/nsswitch.conf";
  if (!write_file_once(resolv, "nameserver 127.0.0.1\n") ||
      !write_file_once(nsswitch, "passwd: files\ngroup: files\nhosts: files dns\n"))
    return failed("the resolver's files");
  if (::mount(resolv.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0 ||
      ::mount(nsswitch.c_str(), "/etc/nsswitch.conf", nullptr, MS_BIND, nullptr) != 0)
    return failed("the resolver's files over the system's");
  return {};
}

// A name whose lookup never answers ends the download within its limit and a second, abandoned
// by the progress routine or past its time limit, and the routine is called all through, never a
// second apart, up to the download's return (libcurl waited for its resolver's thread, about 10 s
// of the system resolver's tries, at the end of a transfer that ended during a lookup).
TEST_F(UpdateHopTest, ANameWhoseLookupNeverAnswersEndsTheDownloadWithinItsLimit) {
  struct Case {
    const char* what;
    long long abandon_after_ms;  // never when negative
    UpdateResult result;
  };
  const Case cases[] = {
      {"abandoned", 1000, UpdateResult::Abandoned},
      {"past the time limit", -1, UpdateResult::TimedOut},
  };
  m_limits.total_timeout_ms = 3000;
  const UpdateOffer offer{.version = "1.02",
                          .url = "https://velmora-update.test/velmora",
                          .secure_service_url = "https://velmora-update.test"};
  const std::string said = output_of_child(
      [&](int out) {
        const std::string why = stand_silent_name_server(m_folder);
        if (!why.empty()) return write_text(out, why + "\n");
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) ::unsetenv(name);
        for (const Case& c : cases) {
          const WatchedUpdate watched = run_watched(offer, c.abandon_after_ms);
          const auto expect = [&](bool holds, const std::string& what, long long value) {
            if (!holds) write_text(out, std::string(c.what) + ": " + what + " " + std::to_string(value) + "\n");
          };
          const long long limit = c.abandon_after_ms >= 0 ? c.abandon_after_ms : m_limits.total_timeout_ms;
          expect(watched.result == c.result, "ended with", static_cast<int>(watched.result));
          expect(watched.took_ms < limit + 1000, "took ms", watched.took_ms);
          expect(watched.longest_gap_ms < 1000, "ms between progress calls", watched.longest_gap_ms);
          expect(watched.last_call_to_end_ms < 1000, "ms from the last progress call", watched.last_call_to_end_ms);
        }
        write_text(out, "done\n");
      },
      60000);
  if (said.rfind("refused: ", 0) == 0) GTEST_SKIP() << "no namespaces of the test's own: " << said;
  EXPECT_EQ(said, "done\n");
  expect_untouched();
}

}  // namespace
}  // namespace app
