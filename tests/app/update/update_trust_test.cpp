// What the download's trust rests on: every redirect checked at its headers, before its host is
// connected; a system HTTP library that cannot hold the checks refused before anything is asked;
// and a body coded on the way refused without the offer being remembered.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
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
        int failures = 0;
        const auto expect = [&failures](bool holds, const std::string& what) {
          if (holds) return;
          std::fprintf(stderr, "FAILED: %s\n", what.c_str());
          ++failures;
        };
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
        std::exit(failures);
      },
      ::testing::ExitedWithCode(0), "does not take CURLOPT_PROTOCOLS_STR");
}

// A body coded on the way (a server or cache that compresses though the file is asked for as it
// is) is not the program: the download is refused, but the offer is not remembered, and once the
// file comes as it is it is taken.
TEST_F(UpdateTrustTest, ACodedBodyIsRefusedWithoutTheOfferBeingRemembered) {
  m_refused_offers_file = m_folder + "/" + std::string(UPDATE_REFUSED_FILE_NAME);
  struct Case {
    const char* coding;
    UpdateResult result;
  };
  const Case cases[] = {
      {"gzip", UpdateResult::BadStatus},           {"br", UpdateResult::BadStatus},
      {"identity, gzip", UpdateResult::BadStatus}, {"x-gzip", UpdateResult::BadStatus},
      {"identity", UpdateResult::HandedOver},      {"IDENTITY", UpdateResult::HandedOver},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coding);
    // Twice, as two starts of the program would ask.
    for (int start = 1; start <= 2; ++start) {
      old_program_again();
      m_requests = 0;
      // Coded, the program's bytes would not be the program; as it is, they are.
      m_reply = [&c](TestResponse& r) {
        binary(r, c.result == UpdateResult::HandedOver ? new_program() : "\x1f\x8b\x08" + new_program().substr(0, 1000));
        r.headers.emplace_back("Content-Encoding", c.coding);
      };
      UpdateWindow& update = offered("1.02", url());
      EXPECT_EQ(update.run(), c.result);
      EXPECT_EQ(m_requests, 1) << "asked for again at each start";
      EXPECT_FALSE(fs::exists(m_refused_offers_file)) << "nothing remembered of the offer";
      if (c.result != UpdateResult::HandedOver) {
        expect_untouched();
        EXPECT_EQ(update.version_line.text(), update_failure_text(c.result));
      } else {
        EXPECT_EQ(read_file(m_program_file), new_program());
      }
    }
  }
  old_program_again();
  m_reply = [](TestResponse& r) { binary(r, new_program()); };
  EXPECT_EQ(offered("1.02", url()).run(), UpdateResult::HandedOver) << "the mended server's program is taken";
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
  struct Case {
    const char* what;
    std::string head;  // the status lines and fields before the length
    UpdateResult result;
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
      {"an empty Location first", found + "Location:\r\nLocation: " + foreign + "\r\n", UpdateResult::NotHttps},
      {"Location folded", found + "Location:\r\n " + foreign + "\r\n", UpdateResult::NotHttps},
      {"a blank before Location's colon", found + "Location : " + foreign + "\r\n", UpdateResult::ForeignHost},
      {"a field libcurl refuses before Location", found + std::string("X-Note: a\0b\r\n", 14) + "Location: " + foreign + "\r\n",
       UpdateResult::BadStatus},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    old_program_again();
    RawHttpServer service([&c](const std::string&) { return RawHttpServer::Reply{raw_reply(c.head, ""), 0}; },
                          m_certificate, m_key);
    const UpdateOffer offer{.version = "1.02", .url = service.url("/velmora"), .secure_service_url = service_url()};
    const int connections_before = foreign_host.connections();
    EXPECT_EQ(install_update(offer, "1.01", system(), nullptr), c.result);
    EXPECT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(foreign_host.connections(), connections_before) << "the redirect's host was connected";
    expect_untouched();
  }
}

// A body in any coding but identity, however the reply names it (a content coding in any field
// or form, a transfer coding but chunked), is refused at its first block, and the offer is not
// remembered: it is asked for again at the next start. Identity, and chunked, are taken.
TEST_F(UpdateTrustTest, ABodyInAnyCodingButIdentityIsRefusedHoweverTheReplyNamesIt) {
  m_refused_offers_file = m_folder + "/" + std::string(UPDATE_REFUSED_FILE_NAME);
  const std::string ok = "HTTP/1.1 200 OK\r\n";
  struct Case {
    const char* what;
    std::string fields;
    Framing framing;
    UpdateResult result;
  };
  const Case cases[] = {
      {"two Content-Encoding lines", "Content-Encoding: gzip\r\nContent-Encoding: identity\r\n", Framing::Length,
       UpdateResult::BadStatus},
      {"a folded value", "Content-Encoding:\r\n gzip\r\n", Framing::Length, UpdateResult::BadStatus},
      {"a value folded after identity", "Content-Encoding: identity,\r\n\tgzip\r\n", Framing::Length,
       UpdateResult::BadStatus},
      {"a blank before the colon", "Content-Encoding : gzip\r\n", Framing::Length, UpdateResult::BadStatus},
      {"upper case", "CONTENT-ENCODING: GZIP\r\n", Framing::Length, UpdateResult::BadStatus},
      {"parameters", "Content-Encoding: gzip; level=9\r\n", Framing::Length, UpdateResult::BadStatus},
      {"transfer gzip to the close", "Transfer-Encoding: gzip\r\n", Framing::ToTheClose, UpdateResult::BadStatus},
      {"transfer gzip, chunked", "Transfer-Encoding: gzip, chunked\r\n", Framing::Chunked, UpdateResult::BadStatus},
      {"transfer gzip, then chunked", "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n", Framing::Chunked,
       UpdateResult::BadStatus},
      {"identity", "Content-Encoding: identity\r\n", Framing::Length, UpdateResult::HandedOver},
      // libcurl keeps the line's end in a folded value: not identity as it stands.
      {"identity folded", "Content-Encoding:\r\n identity\r\n", Framing::Length, UpdateResult::BadStatus},
      {"identity in upper case", "Content-Encoding: IDENTITY\r\n", Framing::Length, UpdateResult::HandedOver},
      {"identity, chunked", "Content-Encoding: identity\r\nTransfer-Encoding: chunked\r\n", Framing::Chunked,
       UpdateResult::HandedOver},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Coded, the program's bytes would not be the program; as it is, they are.
    const std::string body =
        c.result == UpdateResult::HandedOver ? new_program() : "\x1f\x8b\x08" + new_program().substr(0, 1000);
    RawHttpServer service(
        [&](const std::string&) { return RawHttpServer::Reply{raw_reply(ok + c.fields, body, c.framing), 0}; },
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
        EXPECT_EQ(read_file(m_program_file), new_program());
      }
    }
  }
}

}  // namespace
}  // namespace app
