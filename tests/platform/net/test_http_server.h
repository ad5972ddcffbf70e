// Test servers on 127.0.0.1 and a free port, each on its own thread from construction to
// destruction.
//
// LocalHttpServer is an ordinary HTTP server (cpp-httplib underneath): routes by method and path.
// RawHttpServer (plain or over TLS) reads each request (headers and a Content-Length body), records it, and answers
// with the bytes its handler gives after the handler's delay, then closes the connection: for
// replies no ordinary server sends (a body cut short, silence, a proxy that answers itself, a
// reply that trickles or never ends). TunnelProxy answers CONNECT requests as its handler says
// and relays the tunnels it opens.
//
// The servers live in their own library, built apart from the code-page-936 tests.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct TestRequest {
  std::string method;
  std::string path;
  std::string target;  // the request line's target, query included
  std::map<std::string, std::string> params;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string header(const std::string& name) const;  // the first of that name (any case), or ""
  bool has_header(const std::string& name) const;
};

struct TestResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string content_type = "text/plain";
  int delay_ms = 0;  // waits this long before answering
  // Announces the whole body's length but sends only this many bytes of it, then drops the
  // connection; -1: the whole body.
  long long cut_body_at = -1;
  // Announces the whole body's length, sends this many bytes of it and then nothing more, holding
  // the connection open until the server stops (a download that stalls); -1: no hold.
  long long hold_body_at = -1;
  bool chunked = false;  // the body in chunks, with no Content-Length
};

class LocalHttpServer {
 public:
  using Handler = std::function<void(const TestRequest&, TestResponse&)>;
  LocalHttpServer();
  // An HTTPS server with the certificate and key in these PEM files.
  LocalHttpServer(const std::string& certificate_file, const std::string& key_file);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Methods: GET (also serves HEAD), POST, PUT, DELETE, OPTIONS, PATCH.
  void on(const std::string& method, const std::string& path, Handler handler);
  void start();
  int port() const;
  std::string url(const std::string& path = "/") const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

class RawHttpServer {
 public:
  struct Reply {
    std::string bytes;
    int delay_ms = 0;
    int hold_ms = 0;  // keeps the connection open this long after the bytes (a stalled body)
    // A slow service: the bytes go `piece` at a time, `interval_ms` apart (piece 0: all at once),
    // and then, for `endless_ms`, body bytes go on coming the same way (a reply that never ends):
    // `endless_piece` each time, or `piece` bytes of 'x' when it is empty.
    std::size_t piece = 0;
    int interval_ms = 0;
    int endless_ms = 0;
    std::string endless_piece = {};
  };
  using Handler = std::function<Reply(const std::string& request)>;
  explicit RawHttpServer(Handler handler);
  // The same over TLS, with the certificate and key in these PEM files: bytes no ordinary server
  // sends, from an https address.
  RawHttpServer(Handler handler, const std::string& certificate_file, const std::string& key_file);
  ~RawHttpServer();
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  int port() const;
  std::string url(const std::string& path = "/") const;
  std::vector<std::string> requests() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// A proxy for https on 127.0.0.1, as the environment's proxy variables name one: it reads each
// CONNECT request and records it, answers with the bytes its handler gives for it and, when those
// are a 200 answer, relays the bytes between the client and the port on 127.0.0.1 the request
// names until either side closes. Each connection has a thread of its own.
class TunnelProxy {
 public:
  // An answer that goes on: after its bytes, `endless_piece` (4 KB of 'x' when it is empty) over
  // and over, as fast as the client takes it, for `endless_ms`, or until the client goes or the
  // proxy stops (a body that never ends).
  struct Answer {
    std::string bytes;
    int endless_ms = 0;
    std::string endless_piece = {};
  };
  using Handler = std::function<std::string(const std::string& request)>;
  using AnswerHandler = std::function<Answer(const std::string& request)>;
  explicit TunnelProxy(Handler handler);
  explicit TunnelProxy(AnswerHandler handler);
  ~TunnelProxy();
  TunnelProxy(const TunnelProxy&) = delete;
  TunnelProxy& operator=(const TunnelProxy&) = delete;

  int port() const;
  std::vector<std::string> requests() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// The answer of a tunnel opened.
inline constexpr const char* kTunnelOpened = "HTTP/1.1 200 Connection established\r\n\r\n";

// A reply whose body is the request as it arrived, with the status and extra header lines given
// (each ending in CR LF).
RawHttpServer::Reply echo_reply(const std::string& request, const std::string& status = "200 OK",
                                const std::string& extra_headers = "");

// Makes a self-signed certificate for 127.0.0.1 and localhost and its key in a new temporary
// folder (with the openssl tool); false when that cannot be done.
bool make_self_signed_certificate(std::string& certificate_file, std::string& key_file);

// A port on 127.0.0.1 that nothing listens on.
int unused_port();
// Milliseconds of a steady clock, for measuring how long a call took.
long long steady_ms();
