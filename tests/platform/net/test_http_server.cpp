#include "tests/platform/net/test_http_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <csignal>
#include <sys/socket.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

extern char** environ;

namespace {

bool same_name(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char past ASCII can be, hence
           // the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A socket listening on 127.0.0.1 and a free port, which goes into `port`.
int listen_on_loopback(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // sin_port is still 0 from the initialisation, so the kernel picks a free port here, and
  // getsockname below is what tells which.
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // From here the kernel completes connections and queues them, so a client may connect before the
  // serving thread reaches its first accept.
  listen(fd, 8);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// Whether `fd` has something to read within `ms` milliseconds.
bool readable_within(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  // A time-out (0) and an error (-1) both count as not readable. A closed or broken connection
  // counts as readable, so that the caller's next read reports it.
  return poll(&p, 1, ms) > 0;
}

}  // namespace

// The first header of that name wins, whatever its case. An absent header and an empty one both
// give an empty string; has_header tells them apart.
std::string TestRequest::header(const std::string& name) const {
  for (const auto& [n, v] : headers) {
    if (same_name(n, name)) return v;
  }
  return {};
}

bool TestRequest::has_header(const std::string& name) const {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return same_name(h.first, name); });
}

// Only the difference of two calls means anything; unlike the wall clock, this one is never set
// back.
long long steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct LocalHttpServer::Impl {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;
  bool tls = false;
  std::atomic<bool> stopping{false};  // ends the held replies, so that the server's threads can stop
};

LocalHttpServer::LocalHttpServer() : m_impl(std::make_unique<Impl>()) { m_impl->server = std::make_unique<httplib::Server>(); }

LocalHttpServer::LocalHttpServer(const std::string& certificate_file, const std::string& key_file)
    : m_impl(std::make_unique<Impl>()) {
  m_impl->server = std::make_unique<httplib::SSLServer>(certificate_file.c_str(), key_file.c_str());
  m_impl->tls = true;
}

LocalHttpServer::~LocalHttpServer() {
  // The flag goes up first: a reply held in its content provider leaves its loop only on this
  // flag, and the join below would otherwise wait for it.
  m_impl->stopping = true;
  m_impl->server->stop();
  if (m_impl->thread.joinable()) m_impl->thread.join();
}

void LocalHttpServer::on(const std::string& method, const std::string& path, Handler handler) {
  // The adapter keeps its own copy of the handler but only a pointer to the flag, which stays
  // valid because the destructor joins the server's thread before the Impl goes.
  auto adapter = [handler, stopping = &m_impl->stopping](const httplib::Request& req, httplib::Response& res) {
    TestRequest request;
    request.method = req.method;
    request.path = req.path;
    request.target = req.target;
    // A parameter given twice keeps its last value here, while repeated headers are all kept, in
    // the order httplib yields them.
    for (const auto& [k, v] : req.params) request.params[k] = v;
    for (const auto& [k, v] : req.headers) request.headers.emplace_back(k, v);
    request.body = req.body;
    TestResponse response;
    handler(request, response);
    if (response.delay_ms > 0) sleep_ms(response.delay_ms);
    res.status = response.status;
    for (const auto& [k, v] : response.headers) res.set_header(k, v);
    // The body modes exclude each other in this order: cut, held, chunked, plain. With both
    // cut_body_at and hold_body_at set, the body is cut.
    if (response.cut_body_at >= 0) {
      const auto cut = static_cast<std::size_t>(response.cut_body_at);
      // The full size is announced though less is sent. For a body of 10 bytes cut at 4, the first
      // call writes bytes 0 to 3, the next comes with offset 4 and answers false, and the
      // connection ends 6 bytes short.
      res.set_content_provider(response.body.size(), response.content_type,
                               [body = response.body, cut](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset >= cut) return false;
                                 sink.write(body.data() + offset, cut - offset);
                                 return true;
                               });
    } else if (response.hold_body_at >= 0) {
      const auto hold = static_cast<std::size_t>(response.hold_body_at);
      res.set_content_provider(response.body.size(), response.content_type,
                               [body = response.body, hold, stopping](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 // The first call sends everything before the hold point; the next
                                 // arrives with offset equal to hold and waits below, with the
                                 // connection open, until the server is destroyed.
                                 if (offset < hold) return sink.write(body.data() + offset, hold - offset);
                                 while (!*stopping) sleep_ms(10);
                                 return false;
                               });
    } else if (response.chunked) {
      // No length is announced: the client learns where the body ends from the closing chunk that
      // done() writes.
      res.set_chunked_content_provider(response.content_type,
                                       [body = response.body](std::size_t, httplib::DataSink& sink) {
                                         sink.write(body.data(), body.size());
                                         sink.done();
                                         return true;
                                       });
    } else if (!response.body.empty() || request.method != "HEAD") {
      // An empty body is still set for methods other than HEAD, so that the reply carries its
      // content type.
      res.set_content(response.body, response.content_type);
    }
  };
  httplib::Server& s = *m_impl->server;
  // httplib answers HEAD through the GET routes, which is why the adapter looks at the request's
  // method and not at the one registered.
  if (method == "GET") s.Get(path, adapter);
  if (method == "POST") s.Post(path, adapter);
  if (method == "PUT") s.Put(path, adapter);
  if (method == "DELETE") s.Delete(path, adapter);
  if (method == "OPTIONS") s.Options(path, adapter);
  if (method == "PATCH") s.Patch(path, adapter);
}

void LocalHttpServer::start() {
  // Binding happens on the caller's thread, so port() and url() are right as soon as start()
  // returns.
  m_impl->port = m_impl->server->bind_to_any_port("127.0.0.1");
  // The wait below also serves the destructor: stop() acts on a running server, so stopping one
  // that has not begun to listen would leave the join waiting.
  m_impl->thread = std::thread([this] { m_impl->server->listen_after_bind(); });
  while (!m_impl->server->is_running()) std::this_thread::yield();
}

int LocalHttpServer::port() const { return m_impl->port; }

std::string LocalHttpServer::url(const std::string& path) const {
  return (m_impl->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_impl->port) + path;
}

bool make_self_signed_certificate(std::string& certificate_file, std::string& key_file) {
  // mkdtemp writes the directory's name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char dir[] = "/tmp/velmora-tls-XXXXXX";
  if (!mkdtemp(dir)) return false;
  certificate_file = std::string(dir) + "/cert.pem";
  key_file = std::string(dir) + "/key.pem";
  // The key is left unencrypted (-nodes) so that a server can load it without a passphrase.
  // Clients match an address against the subjectAltName entries, hence both the IP and the DNS
  // name there.
  std::vector<std::string> args = {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                   "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
                                   "-keyout", key_file, "-out", certificate_file};
  // These pointers lead into the strings of args, which must stay unchanged until the spawn has
  // returned.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  // Descriptor 2 is the child's standard error, where openssl reports its progress; the test's own
  // output is not affected.
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawnp returns the error number itself and does not report through errno; 0 means there
  // is a child to wait for.
  const int rc = posix_spawnp(&pid, "openssl", &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One accepted connection of a raw server: its socket, and its TLS session when the server has one.
class RawConnection {
 public:
  // Takes ownership of the socket. With TLS the handshake runs right here, on the serving thread;
  // if it fails, ok() is false and the object still has to release both session and socket.
  RawConnection(int fd, SSL_CTX* tls) : m_fd(fd) {
    if (tls == nullptr) return;
    // A client that connects and never says hello does not hold the server.
    const timeval limit{.tv_sec = 10, .tv_usec = 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    m_ssl = SSL_new(tls);
    SSL_set_fd(m_ssl, fd);
    m_ok = SSL_accept(m_ssl) == 1;
  }
  ~RawConnection() {
    if (m_ssl != nullptr) {
      // A closing alert may only be sent on a session whose handshake succeeded. SSL_set_fd leaves
      // the socket to its owner, so it is closed separately, after the session that uses it.
      if (m_ok) SSL_shutdown(m_ssl);
      SSL_free(m_ssl);
    }
    close(m_fd);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool ok() const { return m_ok; }
  int fd() const { return m_fd; }
  // Bytes already read from the socket and waiting in the TLS session.
  bool has_pending() const { return m_ssl != nullptr && SSL_pending(m_ssl) > 0; }
  // Plain or TLS, a result of 0 or less means that nothing more will be read, and callers test for
  // just that.
  ssize_t receive(char* buffer, std::size_t size) {
    if (m_ssl == nullptr) return recv(m_fd, buffer, size, 0);
    return SSL_read(m_ssl, buffer, static_cast<int>(size));
  }
  ssize_t send_bytes(const char* bytes, std::size_t size) {
    if (m_ssl == nullptr) return send(m_fd, bytes, size, MSG_NOSIGNAL);
    // SSL_write is not defined for zero bytes, so an empty piece is answered here. SSL_write has
    // no counterpart to MSG_NOSIGNAL, which is why serve() blocks SIGPIPE.
    return size == 0 ? 0 : SSL_write(m_ssl, bytes, static_cast<int>(size));
  }

 private:
  int m_fd;
  SSL* m_ssl = nullptr;
  bool m_ok = true;
};

struct RawHttpServer::Impl {
  Handler handler;
  SSL_CTX* tls = nullptr;  // null: plain TCP
  int listen_fd = -1;
  int port = 0;
  std::atomic<bool> stop{false};
  std::thread thread;
  mutable std::mutex mutex;
  std::vector<std::string> requests;

  // Polls in steps of 10 ms so that a raised stop flag is noticed soon; false means the server is
  // stopping.
  bool wait_readable(int fd) const {
    while (!stop) {
      if (readable_within(fd, 10)) return true;
    }
    return false;
  }

  // Listens on 127.0.0.1 and a free port, and serves on a thread of its own.
  void start() {
    listen_fd = listen_on_loopback(port);
    thread = std::thread([this] { serve(); });
  }

  // A piece every interval: the bytes, then body bytes for endless_ms; ends early when the client
  // goes or the server stops.
  void send_slowly(RawConnection& client, const Reply& reply) const {
    std::size_t sent = 0;
    std::optional<std::chrono::steady_clock::time_point> body_until;
    const std::string filler = reply.endless_piece.empty() ? std::string(reply.piece, 'x') : reply.endless_piece;
    while (!stop) {
      std::string_view piece;
      if (sent < reply.bytes.size()) {
        // substr shortens the last piece: 10 bytes with a piece of 4 go out as 4, 4 and 2.
        piece = std::string_view(reply.bytes).substr(sent, reply.piece);
      } else {
        // The time for the filler starts once the reply's own bytes are out, however slowly they
        // went. With endless_ms at 0 the next check returns at once.
        if (!body_until) body_until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.endless_ms);
        if (std::chrono::steady_clock::now() >= *body_until) return;
        piece = filler;
      }
      if (client.send_bytes(piece.data(), piece.size()) <= 0) return;
      sent += piece.size();
      const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.interval_ms);
      while (!stop && std::chrono::steady_clock::now() < next) sleep_ms(5);
    }
  }

  void serve() {
    // A TLS write to a client that has gone fails here rather than ending the test's process.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    // The mask belongs to this thread alone, so the rest of the test process keeps its own
    // handling of the signal.
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    while (wait_readable(listen_fd)) {
      const int fd = accept(listen_fd, nullptr, nullptr);
      if (fd < 0) continue;
      // Closed at the end of this turn of the loop: a connection carries one request, and the next
      // client waits in the listen queue until then.
      RawConnection client(fd, tls);
      std::string request;
      char buffer[4096];
      // npos means that the head is not complete yet; after that it is the size of the whole
      // request.
      std::size_t needed = std::string::npos;
      while (client.ok() && (needed == std::string::npos || request.size() < needed)) {
        // Pending TLS bytes are asked about first: they have already left the socket, so poll
        // would not see them and the wait could last until the server stops.
        if (!client.has_pending() && !wait_readable(client.fd())) break;
        const ssize_t n = client.receive(buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
        const std::size_t end = request.find("\r\n\r\n");
        if (end != std::string::npos && needed == std::string::npos) {
          std::size_t body = 0;
          for (const char* name : {"Content-Length: ", "content-length: "}) {
            const std::size_t at = request.find(name);
            // 16 is the length of either spelling with its colon and blank. The name must lie
            // before the blank line, so that the same text in a body does not count.
            if (at != std::string::npos && at < end) body = std::strtoul(request.c_str() + at + 16, nullptr, 10);
          }
          // With the blank line found at 60 and a length of 5, the request is complete at 60 + 4 +
          // 5 = 69 bytes; without a length it ends with its head.
          needed = end + 4 + body;
        }
      }
      {
        std::lock_guard lock(mutex);
        // Each accepted connection adds an entry, even an empty or partial one when the client
        // leaves early, so the size of the list counts connections.
        requests.push_back(request);
      }
      // Called on the server's thread and outside the lock, so a handler may itself call
      // requests().
      const Reply reply = handler(request);
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delay_ms);
      while (!stop && std::chrono::steady_clock::now() < until) sleep_ms(5);
      if (reply.piece == 0) {
        if (!stop && !reply.bytes.empty()) client.send_bytes(reply.bytes.data(), reply.bytes.size());
      } else {
        send_slowly(client, reply);
      }
      // The connection stays open and silent for this long after the last byte, which is how a
      // reply shorter than its announced length keeps a client waiting.
      const auto held = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.hold_ms);
      while (!stop && std::chrono::steady_clock::now() < held) sleep_ms(5);
    }
  }
};

RawHttpServer::RawHttpServer(Handler handler) : m_impl(std::make_unique<Impl>()) {
  m_impl->handler = std::move(handler);
  m_impl->start();
}

RawHttpServer::RawHttpServer(Handler handler, const std::string& certificate_file, const std::string& key_file)
    : m_impl(std::make_unique<Impl>()) {
  m_impl->handler = std::move(handler);
  m_impl->tls = SSL_CTX_new(TLS_server_method());
  // A certificate or key that cannot be loaded ends the test program, so no test goes on against a
  // server that cannot complete a handshake.
  if (m_impl->tls == nullptr || SSL_CTX_use_certificate_chain_file(m_impl->tls, certificate_file.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(m_impl->tls, key_file.c_str(), SSL_FILETYPE_PEM) != 1)
    std::abort();
  // Started last, because the new thread reads the handler and the TLS context without a lock.
  m_impl->start();
}

RawHttpServer::~RawHttpServer() {
  m_impl->stop = true;
  // The thread polls the listening socket and makes sessions from the TLS context, so both are
  // released only after it has ended.
  if (m_impl->thread.joinable()) m_impl->thread.join();
  close(m_impl->listen_fd);
  if (m_impl->tls != nullptr) SSL_CTX_free(m_impl->tls);
}

int RawHttpServer::port() const { return m_impl->port; }

std::string RawHttpServer::url(const std::string& path) const {
  return (m_impl->tls != nullptr ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_impl->port) + path;
}

std::vector<std::string> RawHttpServer::requests() const {
  // The list is copied under the lock, as the serving thread may be appending to it.
  std::lock_guard lock(m_impl->mutex);
  return m_impl->requests;
}

// The body is the request exactly as received, so a test can search it for what the client sent.
// Each line in extra_headers has to bring its own CR LF.
RawHttpServer::Reply echo_reply(const std::string& request, const std::string& status, const std::string& extra_headers) {
  return {"HTTP/1.1 " + status + "\r\n" + extra_headers + "Content-Length: " + std::to_string(request.size()) + "\r\n\r\n" + request, 0};
}

struct TunnelProxy::Impl {
  AnswerHandler handler;
  int listen_fd = -1;
  int port = 0;
  std::atomic<bool> stop{false};
  std::thread thread;
  std::vector<std::thread> tunnels;  // the accepting thread's alone
  mutable std::mutex mutex;
  std::vector<std::string> requests;

  // Reads the request's head, answers it and relays the tunnel it opens.
  void tunnel(int client) {
    std::string request;
    char buffer[16384];
    while (!stop && request.find("\r\n\r\n") == std::string::npos) {
      if (!readable_within(client, 10)) continue;
      const ssize_t n = recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    {
      std::lock_guard lock(mutex);
      requests.push_back(request);
    }
    const Answer said = handler(request);
    const std::string& answer = said.bytes;
    // The answer goes out before any connection to the target is tried; if that connection then
    // fails, the client sees its tunnel close.
    send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    if (said.endless_ms > 0) send_endlessly(client, said);
    const std::size_t colon = request.find(':');
    // A tunnel needs both a 200 from the handler and a CONNECT from the client; otherwise server
    // stays -1 and the client is closed after the answer.
    const bool opened = answer.rfind("HTTP/1.1 200 ", 0) == 0 && request.rfind("CONNECT ", 0) == 0 &&
                        colon != std::string::npos;
    const int server = opened ? socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(opened ? std::atoi(request.c_str() + colon + 1) : 0));
    if (server >= 0 && connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
      relay(client, server);
    if (server >= 0) close(server);
    close(client);
  }

  // The answer's endless piece over and over, as fast as the client takes it, for its endless_ms;
  // never waiting long for a client that does not read.
  void send_endlessly(int client, const Answer& answer) const {
    const std::string piece = answer.endless_piece.empty() ? std::string(4096, 'x') : answer.endless_piece;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer.endless_ms);
    std::size_t at = 0;  // where the next send starts in the piece
    while (!stop && std::chrono::steady_clock::now() < until) {
      pollfd writable{client, POLLOUT, 0};
      if (poll(&writable, 1, 10) <= 0) continue;
      // Room for some bytes is not room for the whole piece, and a blocking send could wait past
      // the deadline and the stop flag; EAGAIN just leads to another poll.
      const ssize_t n = send(client, piece.data() + at, piece.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno != EAGAIN) return;
      // If 1000 bytes of a 4096-byte piece are taken, the next send starts at 1000; once the other
      // 3096 are gone, the remainder brings it back to 0.
      if (n > 0) at = (at + static_cast<std::size_t>(n)) % piece.size();
    }
  }

  // Bytes each way until either side closes or the proxy stops.
  void relay(int a, int b) {
    char buffer[16384];
    while (!stop) {
      std::array<pollfd, 2> sides = {pollfd{a, POLLIN, 0}, pollfd{b, POLLIN, 0}};
      if (poll(sides.data(), sides.size(), 10) <= 0) continue;
      for (std::size_t i = 0; i < sides.size(); ++i) {
        // Any event counts, a hang-up included: recv then gives 0 or an error and the relay ends
        // for both directions.
        if (sides[i].revents == 0) continue;
        const ssize_t n = recv(sides[i].fd, buffer, sizeof buffer, 0);
        // 1 - i is the opposite side, so what is read from one goes to the other.
        if (n <= 0 || send(sides[1 - i].fd, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL) != n) return;
      }
    }
  }

  void serve() {
    while (!stop) {
      if (!readable_within(listen_fd, 10)) continue;
      const int client = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) tunnels.emplace_back([this, client] { tunnel(client); });
    }
    // The tunnels use this Impl, so they are joined before the accepting thread ends; the
    // destructor then needs to join that thread alone.
    for (std::thread& t : tunnels) t.join();
  }
};

TunnelProxy::TunnelProxy(Handler handler)
    : TunnelProxy(AnswerHandler([handler = std::move(handler)](const std::string& request) {
        return Answer{handler(request)};
      })) {}

TunnelProxy::TunnelProxy(AnswerHandler handler) : m_impl(std::make_unique<Impl>()) {
  m_impl->handler = std::move(handler);
  m_impl->listen_fd = listen_on_loopback(m_impl->port);
  m_impl->thread = std::thread([this] { m_impl->serve(); });
}

TunnelProxy::~TunnelProxy() {
  m_impl->stop = true;
  m_impl->thread.join();
  close(m_impl->listen_fd);
}

int TunnelProxy::port() const { return m_impl->port; }

std::vector<std::string> TunnelProxy::requests() const {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->requests;
}

// The socket is bound but never listens, so a connection to the port is refused as long as nobody
// else takes it. Nothing reserves the number after the close, so ask for it shortly before use.
int unused_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}
