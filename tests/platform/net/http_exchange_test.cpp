#include "platform/net/http_exchange.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/net/test_http_server.h"

namespace {

using namespace win;

// Line breaks in a header, the verb or the address would let the caller's text write header
// lines (or a second request) of its own: such a request never reaches the wire.
TEST(HttpExchange, RefusesLineBreaksInWhatGoesOnTheWire) {
  RawHttpServer server([](const std::string& request) { return RawHttpServer::Reply{echo_reply(request).bytes, 0}; });
  struct Case {
    const char* what;
    std::string verb;
    std::string path;
    std::vector<std::string> headers;
  };
  const Case cases[] = {
      {"bare LF in a header value", "GET", "/", {"X-Name: a\nInjected: 1"}},
      {"bare CR in a header value", "GET", "/", {"X-Name: a\rInjected: 1"}},
      {"CR LF in a header value", "GET", "/", {"X-Name: a\r\nInjected: 1"}},
      {"CR LF in the verb", "GET / HTTP/1.1\r\nInjected: 1\r\nX:", "/", {}},
      {"CR LF in the path", "GET", "/a\r\nInjected: 1", {}},
  };
  for (const Case& c : cases) {
    HttpExchangeRequest request;
    request.verb = c.verb;
    request.url = server.url(c.path);
    request.headers = c.headers;
    const HttpExchangeResponse response = perform_http_exchange(request);
    EXPECT_EQ(response.failure, HttpExchangeFailure::Send) << c.what;
    EXPECT_EQ(response.status, 0) << c.what;
  }
  for (const std::string& seen : server.requests()) EXPECT_EQ(seen.find("Injected"), std::string::npos) << seen;

  // An ordinary header still goes out as given.
  HttpExchangeRequest plain;
  plain.url = server.url("/");
  plain.headers = {"X-Name: a\tb"};
  const HttpExchangeResponse ok = perform_http_exchange(plain);
  EXPECT_EQ(ok.failure, HttpExchangeFailure::None);
  EXPECT_NE(ok.body.find("X-Name: a\tb\r\n"), std::string::npos) << ok.body;
}

}  // namespace

namespace {

// The caller's cookies and server credentials belong to the host the request names: a redirect
// to another host does not carry them along.
TEST(HttpExchange, KeepsTheCallersCookiesAndCredentialsOffOtherHosts) {
  RawHttpServer other([](const std::string& request) { return RawHttpServer::Reply{echo_reply(request).bytes, 0}; });
  RawHttpServer origin([&](const std::string& request) {
    if (request.rfind("GET /same ", 0) == 0) return RawHttpServer::Reply{echo_reply(request).bytes, 0};
    const std::string to = request.rfind("GET /away ", 0) == 0 ? "http://localhost:" + std::to_string(other.port()) + "/there" : "/same";
    return RawHttpServer::Reply{"HTTP/1.1 302 Found\r\nLocation: " + to + "\r\nContent-Length: 0\r\n\r\n", 0};
  });
  for (const bool engine : {true, false}) {
    HttpExchangeRequest request;
    request.cookie_engine = engine;
    request.headers = {"Cookie: secret=1"};
    request.user = "name";
    request.password = "word";

    request.url = origin.url("/here");
    const HttpExchangeResponse same = perform_http_exchange(request);
    EXPECT_NE(same.body.find("secret=1"), std::string::npos) << engine << same.body;
    EXPECT_NE(same.body.find("Authorization: Basic"), std::string::npos) << engine << same.body;

    request.url = origin.url("/away");
    const HttpExchangeResponse away = perform_http_exchange(request);
    ASSERT_EQ(away.status, 200) << engine << away.error;
    EXPECT_NE(away.body.find("GET /there "), std::string::npos) << away.body;
    EXPECT_EQ(away.body.find("secret=1"), std::string::npos) << engine << away.body;
    EXPECT_EQ(away.body.find("Authorization"), std::string::npos) << engine << away.body;
  }
}

}  // namespace

namespace {

// A body limit keeps that many bytes and ends the transfer there, as a body cut short: the rest is
// never received, however long the server says it is; a body within the limit is untouched.
TEST(HttpExchange, ABodyLimitEndsTheTransferThere) {
  struct Case {
    std::size_t limit;
    std::size_t body;
    HttpExchangeFailure failure;
    std::size_t kept;
  };
  const Case cases[] = {
      {0, 100000, HttpExchangeFailure::None, 100000},
      {100000, 100000, HttpExchangeFailure::None, 100000},
      {99999, 100000, HttpExchangeFailure::Read, 99999},
      {1, 100000, HttpExchangeFailure::Read, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.body << " bytes, limit " << c.limit);
    RawHttpServer server([&](const std::string&) {
      return RawHttpServer::Reply{
          "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(c.body) + "\r\n\r\n" + std::string(c.body, 'x'), 0};
    });
    HttpExchangeRequest request;
    request.url = server.url("/");
    request.max_body_bytes = c.limit;
    const HttpExchangeResponse response = perform_http_exchange(request);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.failure, c.failure);
    EXPECT_EQ(response.body.size(), c.kept);
  }
}

// The total time-out bounds the whole exchange where the receive time-out, a limit on silence,
// never ends it: a server that sends its headers a byte a second, or a body that never ends. The
// bound checked leaves a loaded machine room (the slow replies would take a minute and more).
TEST(HttpExchange, ATotalTimeOutEndsAnExchangeThatTricklesOrNeverEnds) {
  struct Case {
    const char* name;
    RawHttpServer::Reply reply;
    HttpExchangeFailure failure;
  };
  const Case cases[] = {
      {"headers a byte a second", {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", 0, 0, 1, 1000, 0},
       HttpExchangeFailure::Receive},
      {"a body that never ends", {"HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n", 0, 0, 256, 100, 60000},
       HttpExchangeFailure::Read},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawHttpServer server([&](const std::string&) { return c.reply; });
    HttpExchangeRequest request;
    request.url = server.url("/");
    request.connect_timeout_ms = 2000;
    request.receive_timeout_ms = 2000;
    request.total_timeout_ms = 2000;
    const long long started = steady_ms();
    const HttpExchangeResponse response = perform_http_exchange(request);
    EXPECT_LT(steady_ms() - started, 10000);
    EXPECT_EQ(response.failure, c.failure);
  }
}

// The total time-out ends the exchange wherever libcurl stands, whether the caller asks to go on
// or not: in a proxy's answer to the CONNECT that never ends, which libcurl 7.88 reads a byte at a
// time without looking at its own limit. It ends within the limit and a second, timed out.
TEST(HttpExchange, ATotalTimeOutEndsAProxysAnswerThatNeverEnds) {
  RawHttpServer proxy([](const std::string&) {
    return RawHttpServer::Reply{"HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 1000000000000\r\n\r\n",
                                0, 0, 4096, 0, 20000};
  });
  HttpExchangeRequest request;
  request.url = "https://127.0.0.1:" + std::to_string(unused_port()) + "/";
  request.proxy = "127.0.0.1:" + std::to_string(proxy.port());
  request.total_timeout_ms = 2000;
  const long long started = steady_ms();
  const HttpExchangeResponse response = perform_http_exchange(request);
  EXPECT_LT(steady_ms() - started, request.total_timeout_ms + 1000);
  EXPECT_TRUE(response.timed_out);
  EXPECT_EQ(response.status, 407);
  EXPECT_EQ(proxy.requests().size(), 1u);
}

}  // namespace

namespace {

// A caller that takes the body block by block gets every byte once, with the status and the
// announced length, keeps none in the response, and ends the transfer by answering false.
TEST(HttpExchange, HandsTheBodyOverBlockByBlockAndStopsWhenTheCallerSaysSo) {
  const std::string body(100000, 'x');
  RawHttpServer server([&](const std::string&) {
    return RawHttpServer::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + body, 0};
  });
  std::string taken;
  int blocks = 0;
  HttpExchangeRequest request;
  request.url = server.url("/");
  request.on_body_block = [&](const HttpBodyBlock& block) {
    EXPECT_EQ(block.status, 200);
    EXPECT_EQ(block.content_length, 100000);
    taken.append(block.bytes);
    ++blocks;
    return true;
  };
  const HttpExchangeResponse whole = perform_http_exchange(request);
  EXPECT_EQ(whole.failure, HttpExchangeFailure::None);
  EXPECT_EQ(taken, body);
  EXPECT_GT(blocks, 1);
  EXPECT_TRUE(whole.body.empty());

  taken.clear();
  request.on_body_block = [&](const HttpBodyBlock& block) {
    taken.append(block.bytes);
    return false;
  };
  const HttpExchangeResponse stopped = perform_http_exchange(request);
  EXPECT_EQ(stopped.failure, HttpExchangeFailure::Read);
  EXPECT_LT(taken.size(), body.size());
}

// A caller that asks to go on is asked while a server holds the body back too, so that it can stop
// a transfer that waits; its false ends the transfer there.
TEST(HttpExchange, AskingToGoOnGoesOnWhileTheServerHoldsTheBodyBackAndFalseEndsIt) {
  RawHttpServer server([](const std::string&) {
    RawHttpServer::Reply reply{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789", 0};
    reply.hold_ms = 20000;  // bounds the exchange when nobody asks while it waits
    return reply;
  });
  std::string taken;
  int asked_with_all_sent = 0;
  HttpExchangeRequest request;
  request.url = server.url("/");
  request.on_body_block = [&](const HttpBodyBlock& block) {
    taken.append(block.bytes);
    return true;
  };
  request.keep_going = [&] { return taken.size() < 10 || ++asked_with_all_sent < 3; };
  const HttpExchangeResponse response = perform_http_exchange(request);
  EXPECT_EQ(asked_with_all_sent, 3);
  EXPECT_EQ(taken, "0123456789");
  EXPECT_EQ(response.failure, HttpExchangeFailure::Read);
  EXPECT_FALSE(response.timed_out);
}

// https_only refuses a plain address before anything is sent.
TEST(HttpExchange, AnHttpsOnlyRequestSendsNothingToAPlainAddress) {
  RawHttpServer server([](const std::string& request) { return RawHttpServer::Reply{echo_reply(request).bytes, 0}; });
  HttpExchangeRequest request;
  request.url = server.url("/");
  request.https_only = true;
  EXPECT_EQ(perform_http_exchange(request).failure, HttpExchangeFailure::Send);
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace

namespace {

// An exchange that checks its hops takes each itself, on libcurl's reading of where a redirect
// leads: the check sees the address that is then requested, a redirect's own body is never
// handed over as the response's, and the hops carry none of the caller's credentials, to
// another host or its own.
TEST(HttpExchange, AnExchangeThatChecksItsHopsTakesEachItself) {
  RawHttpServer other([](const std::string& request) { return RawHttpServer::Reply{echo_reply(request).bytes, 0}; });
  const std::string away = "http://localhost:" + std::to_string(other.port()) + "/there";
  RawHttpServer origin([&](const std::string& request) {
    if (request.rfind("GET /same ", 0) == 0) return RawHttpServer::Reply{echo_reply(request).bytes, 0};
    const std::string to = request.rfind("GET /away ", 0) == 0 ? away : "/same";
    return RawHttpServer::Reply{
        "HTTP/1.1 302 Found\r\nLocation: " + to + "\r\nContent-Length: 15\r\n\r\nnot the answer.", 0};
  });
  for (const bool engine : {true, false}) {
    SCOPED_TRACE(engine ? "with the cookie engine" : "without the cookie engine");
    std::vector<std::string> checked;
    HttpExchangeRequest request;
    request.cookie_engine = engine;
    request.headers = {"Cookie: secret=1", "X-Kept: yes"};
    request.user = "name";
    request.password = "word";
    request.redirect_allowed = [&checked](const HttpAddress& address) {
      checked.push_back(address.url);
      return true;
    };
    for (const char* path : {"/here", "/away"}) {
      SCOPED_TRACE(path);
      checked.clear();
      request.url = origin.url(path);
      const HttpExchangeResponse response = perform_http_exchange(request);
      ASSERT_EQ(response.status, 200) << response.error;
      const std::string to = std::string(path) == "/away" ? away : origin.url("/same");
      // Each request is checked just before it goes out as well (the hop's again when libcurl
      // finds the connection it kept closed and sends it anew).
      ASSERT_GE(checked.size(), 3u);
      EXPECT_EQ(checked.front(), request.url);
      EXPECT_EQ(std::count(checked.begin(), checked.end(), to), static_cast<long>(checked.size()) - 1) << checked[1];
      EXPECT_EQ(response.body.rfind("GET " + to.substr(to.rfind('/')) + " ", 0), 0u) << response.body;
      EXPECT_EQ(response.body.find("not the answer"), std::string::npos) << response.body;
      EXPECT_NE(response.body.find("X-Kept: yes"), std::string::npos) << response.body;
      EXPECT_EQ(response.body.find("Authorization"), std::string::npos) << response.body;
      if (std::string(path) == "/away" || !engine) {
        EXPECT_EQ(response.body.find("secret=1"), std::string::npos) << response.body;
      }
    }
  }
}

}  // namespace

namespace {

// A checked hop goes where libcurl's own following goes for the same Location: resolved against
// the address that answered and percent-encoded, blanks and bytes past ASCII included; the check
// sees that address, and its host as libcurl reads it.
TEST(HttpExchange, ACheckedHopIsRequestedAsLibcurlsOwnFollowingRequestsIt) {
  std::string location;
  RawHttpServer server([&location](const std::string& request) {
    if (request.rfind("GET /start ", 0) != 0) return RawHttpServer::Reply{echo_reply(request).bytes, 0};
    return RawHttpServer::Reply{"HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n", 0};
  });
  const std::string origin = server.url("");
  const std::string locations[] = {
      origin + "/moved?file=velmora 1.02",
      origin + "/moved/\xe6\x9b\xb4\xe6\x96\xb0/velmora",
      "/moved dir/x y?a b",
      "moved/\xe6\x9b\xb4?\xc3\xa9",
      "//127.0.0.1:" + std::to_string(server.port()) + "/moved?x y",
  };
  // The target of the last request the server saw.
  const auto last_target = [&server] {
    const std::string request = server.requests().back();
    const std::string line = request.substr(0, request.find("\r\n"));
    return line.substr(4, line.rfind(' ') - 4);
  };
  for (const std::string& l : locations) {
    SCOPED_TRACE(l);
    location = l;
    HttpExchangeRequest request;
    request.url = server.url("/start");
    ASSERT_EQ(perform_http_exchange(request).status, 200);
    const std::string followed = last_target();

    std::vector<HttpAddress> checked;
    request.redirect_allowed = [&checked](const HttpAddress& address) {
      checked.push_back(address);
      return true;
    };
    EXPECT_EQ(perform_http_exchange(request).status, 200);
    EXPECT_EQ(last_target(), followed);
    EXPECT_GE(checked.size(), 2u);
    if (checked.size() < 2) continue;
    EXPECT_EQ(checked[1].url, origin + followed);
    EXPECT_EQ(checked[1].host, "127.0.0.1");
  }
}

// With the cookie engine, a cookie a redirect sets goes with its hop, a transfer of its own.
TEST(HttpExchange, ACheckedExchangesCookieEngineKeepsARedirectsCookieForItsHop) {
  RawHttpServer server([](const std::string& request) {
    if (request.rfind("GET /same ", 0) == 0) return RawHttpServer::Reply{echo_reply(request).bytes, 0};
    return RawHttpServer::Reply{
        "HTTP/1.1 302 Found\r\nLocation: /same\r\nSet-Cookie: kept=1; Path=/\r\nContent-Length: 0\r\n\r\n", 0};
  });
  HttpExchangeRequest request;
  request.url = server.url("/here");
  request.cookie_engine = true;
  request.redirect_allowed = [](const HttpAddress&) { return true; };
  const HttpExchangeResponse response = perform_http_exchange(request);
  ASSERT_EQ(response.status, 200) << response.error;
  EXPECT_NE(response.body.find("\r\nCookie: kept=1\r\n"), std::string::npos) << response.body;
}

}  // namespace
