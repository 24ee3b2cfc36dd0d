// The engine's HTTP client against http_server.py on 127.0.0.1 (run through
// it: it passes the ports and its certificate in the environment). Frames are
// the director's scheduler updated by hand, as the director does every frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/SGObject.h"
#include "engine/http/SGHttpClient.h"
#include "engine/http/SGHttpRequest.h"
#include "engine/http/SGHttpResponse.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGScheduler.h"

using namespace stage2d;

namespace {

// Sends requests to a local server and checks what comes back through the scheduler. send() hands
// a request to the client, frames() updates the scheduler until enough responses have come, and
// the receiver's callback copies each response into a record that the test then looks up by tag or
// by arrival order. The callback runs on the test's own thread during an update, so nothing
// arrives unless frames are driven. Each test gets a new receiver, client and director, but the
// frame counter and the environment last for the whole process.
struct Seen {
  std::string tag;
  bool succeed;
  long code;
  std::string data, header, error;
  std::thread::id thread;
  int frame;
};

// Counts the updates made by frames(). It is not reset between tests, so a test compares it with a
// value it took itself.
int g_frame = 0;

class Receiver : public SGObject {
 public:
  void onResponse(SGHttpClient*, SGHttpResponse* r) {
    const auto& d = r->getResponseData();
    const auto& h = r->getResponseHeader();
    // The body and header are copied as byte ranges, so a NUL inside them does not cut them short.
    seen.push_back({r->getHttpRequest()->getTag(), r->isSucceed(), r->getResponseCode(), std::string(d.begin(), d.end()),
                    std::string(h.begin(), h.end()), r->getErrorBuffer(), std::this_thread::get_id(), g_frame});
  }
  // Gives the first record with this tag, or null. The pointer goes into the vector, so it holds
  // only until the next response is recorded.
  const Seen* byTag(const std::string& tag) const {
    for (const Seen& s : seen)
      if (s.tag == tag) return &s;
    return nullptr;
  }
  std::vector<Seen> seen;
};

std::string env(const char* name) {
  const char* v = std::getenv(name);
  // An unset variable becomes an empty string, since a std::string must not be built from a null
  // pointer.
  return v ? v : "";
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    port = env("STAGE2D_TEST_HTTP_PORT");
    // The skip leaves SetUp at once, but TearDown still runs, with receiver and client null.
    if (port.empty()) GTEST_SKIP() << "run through tests/http/http_server.py";
    // The client falls back on this variable. A value left by the TLS test or by the caller's
    // shell would let the "untrusted" case below connect.
    unsetenv("STAGE2D_HTTP_CA_BUNDLE");
    // The director comes before the client and goes after it, as the client's responses come
    // through the director's scheduler.
    SGDirector::getInstance();
    receiver = new Receiver();
    client = SGHttpClient::getInstance();
  }
  void TearDown() override {
    SGHttpClient::destroyInstance();
    SG_SAFE_RELEASE(receiver);
    SGDirector::destroyInstance();
  }

  std::string url(const std::string& path, const char* portVariable = "STAGE2D_TEST_HTTP_PORT",
                  const char* scheme = "http") {
    // `portVariable` names an environment variable, not a port: with "STAGE2D_TEST_HTTPS_PORT" and
    // "https" the path "/nul" goes to the TLS port that the server script passed on.
    return std::string(scheme) + "://127.0.0.1:" + env(portVariable) + path;
  }

  // Sends a request for `full` (a whole URL) and lets go of it: the client holds it now.
  void send(const std::string& full, const std::string& tag, int type = SGHttpRequest::kHttpGet,
            const std::string& body = "", std::vector<std::string> headers = {}) {
    SGHttpRequest* request = new SGHttpRequest();
    request->setUrl(full.c_str());
    request->setTag(tag.c_str());
    request->setRequestType(type);
    request->setRequestData(body.data(), body.size());
    request->setHeaders(std::move(headers));
    request->setResponseCallback(receiver, httpresponse_selector(Receiver::onResponse));
    client->send(request);
    // Drops the reference that `new` gave. Without this every request would outlive its response
    // and the live object counts below would not come back.
    request->release();
  }

  // Frames until `count` responses have come (false after 20 s).
  bool frames(size_t count) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // `count` is the total since the test began, not the number still to come: after frames(1), a
    // second response is awaited with frames(2).
    while (receiver->seen.size() < count) {
      if (std::chrono::steady_clock::now() > end) return false;
      ++g_frame;
      SGDirector::getInstance()->getScheduler()->update(1.0f / 60);
      // Gives the client's worker thread time between updates. The limit above is real time, so it
      // does not depend on how many frames fit into it.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // As a member it is made before SetUp and destroyed after TearDown, so it covers both.
  SGAutoreleasePool pool;  // the director's objects go with each test
  std::string port;
  Receiver* receiver = nullptr;
  SGHttpClient* client = nullptr;
};

TEST_F(HttpClientTest, EveryMethodSendsItsBodyAndHeadersByteForByte) {
  // The length is given because the second byte is NUL: from the literal alone the string would be
  // just "a".
  const std::string binary("a\0b\xff\r\nc", 7);
  struct Case {
    const char* tag;
    int type;
    const char* method;
    std::string body;
  } cases[] = {
      {"get", SGHttpRequest::kHttpGet, "GET", ""},
      {"post", SGHttpRequest::kHttpPost, "POST", binary},
      {"post-empty", SGHttpRequest::kHttpPost, "POST", ""},
      {"put", SGHttpRequest::kHttpPut, "PUT", std::string(3000, 'p')},
      {"put-empty", SGHttpRequest::kHttpPut, "PUT", ""},
      {"delete", SGHttpRequest::kHttpDelete, "DELETE", ""},
  };
  int startFrame = g_frame;
  for (const Case& c : cases)
    send(url("/echo"), c.tag, c.type, c.body, {"X-One: 1", "X-Two: two  words", "Content-Type: application/octet-stream"});
  EXPECT_TRUE(receiver->seen.empty()) << "never called from send()";
  ASSERT_TRUE(frames(std::size(cases)));

  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const Seen* s = receiver->byTag(c.tag);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->succeed);
    EXPECT_EQ(s->code, 200);
    EXPECT_EQ(s->error, "");
    EXPECT_EQ(s->thread, std::this_thread::get_id());
    EXPECT_GT(s->frame, startFrame);
    // The server answers with the request as it received it, so the response body shows what went
    // over the wire. rfind with position 0 tests for a prefix.
    EXPECT_EQ(s->data.rfind(std::string(c.method) + " /echo HTTP/1.1\r\n", 0), 0u) << s->data;
    EXPECT_NE(s->data.find("\r\nX-One: 1\r\nX-Two: two  words\r\n"), std::string::npos) << s->data;
    // An Expect header would announce that the client waits for an interim answer before it sends
    // the body.
    EXPECT_EQ(s->data.find("Expect:"), std::string::npos);
    // A body of no bytes must still be announced, as "Content-Length: 0", for both POST and PUT.
    if (c.type == SGHttpRequest::kHttpPost || c.type == SGHttpRequest::kHttpPut) {
      EXPECT_NE(s->data.find("\r\nContent-Length: " + std::to_string(c.body.size()) + "\r\n"), std::string::npos);
    }
    std::string tail = "\r\n\r\n" + c.body;
    // A shorter answer would wrap the subtraction in the next line round to a huge position, and
    // substr would throw.
    ASSERT_GE(s->data.size(), tail.size());
    EXPECT_EQ(s->data.substr(s->data.size() - tail.size()), tail);
    EXPECT_EQ(s->header.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_NE(s->header.find("X-Echo: yes\r\n"), std::string::npos);
  }
}

TEST_F(HttpClientTest, BodiesArriveWhole) {
  send(url("/bytes/1048576"), "big");
  send(url("/nul"), "nul");
  send(url("/empty"), "empty");
  ASSERT_TRUE(frames(3));
  const Seen* big = receiver->byTag("big");
  ASSERT_EQ(big->data.size(), 1048576u);
  bool pattern = true;
  // The pattern repeats every 251 bytes, which fits no power of two: byte 4096 must be 80, so a
  // lost or doubled block of 4096 bytes shifts the values and shows.
  for (size_t i = 0; i < big->data.size() && pattern; ++i) pattern = static_cast<unsigned char>(big->data[i]) == i % 251;
  EXPECT_TRUE(pattern);
  EXPECT_EQ(receiver->byTag("nul")->data, std::string("a\0b\0\0c\0", 7));
  EXPECT_TRUE(receiver->byTag("empty")->succeed);
  EXPECT_EQ(receiver->byTag("empty")->data, "");
}

TEST_F(HttpClientTest, FailuresArriveAsResponsesWithCodeAndText) {
  struct Case {
    const char* tag;
    std::string url;
    int type;
    long code;
    const char* errorPart;  // a part of the error text
  } cases[] = {
      {"refused", url("/", "STAGE2D_TEST_REFUSED_PORT"), SGHttpRequest::kHttpGet, 0, "onnect"},
      {"unknown host", "http://no-such-host.invalid/", SGHttpRequest::kHttpGet, 0, "esolv"},  // or its time-out
      {"status", url("/status/404"), SGHttpRequest::kHttpGet, 404, "404"},
      {"type", url("/echo"), 7, 0, "unknown request type 7"},
      {"not http", "file:///etc/hostname", SGHttpRequest::kHttpGet, 0, "file"},
      {"untrusted", url("/nul", "STAGE2D_TEST_HTTPS_PORT", "https"), SGHttpRequest::kHttpGet, 0, "certificate"},
  };
  // Has to stay well under the 20 s that frames() waits, or the unknown host could use up the time
  // of the whole table.
  client->setTimeoutForConnect(5);  // a name server that never answers ends in time too
  for (const Case& c : cases) send(c.url, c.tag, c.type);
  ASSERT_TRUE(frames(std::size(cases)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const Seen* s = receiver->byTag(c.tag);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->succeed);
    // The code is 0 when no HTTP answer came at all; only the "status" case has one, and it keeps
    // its 404 although it counts as failed.
    EXPECT_EQ(s->code, c.code);
    // The parts "onnect" and "esolv" leave out the first letter, so either case of it matches.
    EXPECT_NE(s->error.find(c.errorPart), std::string::npos) << s->error;
  }
  EXPECT_EQ(receiver->byTag("status")->data, "status 404");
}

// The script follows a redirect itself: it gets the 3xx with its Location.
TEST_F(HttpClientTest, RedirectComesBackToTheCaller) {
  send(url("/moved"), "moved");
  ASSERT_TRUE(frames(1));
  const Seen& s = receiver->seen[0];
  // A 302 counts as success, unlike the 404 above, and the empty body shows that /echo was not
  // fetched.
  EXPECT_TRUE(s.succeed);
  EXPECT_EQ(s.code, 302);
  EXPECT_NE(s.header.find("\r\nLocation: /echo\r\n"), std::string::npos) << s.header;
  EXPECT_EQ(s.data, "");
}

// A server that never answers: other transfers go on meanwhile, and the read
// time-out ends it.
TEST_F(HttpClientTest, ReadTimeOutEndsASilentServer) {
  client->setTimeoutForRead(1);
  send(url("/hang"), "hang");
  send(url("/empty"), "empty");
  ASSERT_TRUE(frames(2));
  // "hang" was sent first, yet "empty" arrives first: the silent transfer does not hold up the one
  // behind it.
  EXPECT_EQ(receiver->seen[0].tag, "empty");
  const Seen& hang = receiver->seen[1];
  EXPECT_FALSE(hang.succeed);
  EXPECT_EQ(hang.code, 0);
  EXPECT_NE(hang.error, "");
}

TEST_F(HttpClientTest, TlsPeerAcceptedWithTheCABundleSetting) {
  const std::string ca = env("STAGE2D_TEST_CA_FILE");
  client->setCABundle(ca);
  send(url("/nul", "STAGE2D_TEST_HTTPS_PORT", "https"), "set");
  ASSERT_TRUE(frames(1));
  client->setCABundle("");
  setenv("STAGE2D_HTTP_CA_BUNDLE", ca.c_str(), 1);
  // The second way to name the bundle: the path now comes from the environment, and the next
  // handshake has to use it.
  EXPECT_EQ(client->getCABundle(), ca);
  send(url("/nul", "STAGE2D_TEST_HTTPS_PORT", "https"), "environment");
  ASSERT_TRUE(frames(2));
  for (const Seen& s : receiver->seen) {
    SCOPED_TRACE(s.tag);
    EXPECT_TRUE(s.succeed) << s.error;
    EXPECT_EQ(s.data, std::string("a\0b\0\0c\0", 7));
  }
}

// Leaving with transfers in flight: the worker stops at once, nothing is
// called, every request is released; a new client works afterwards.
TEST_F(HttpClientTest, DestroyingTheClientDropsTransfersInFlight) {
  client->setTimeoutForRead(0);
  // Taken while the client lives and before the requests exist. Any of the three requests still
  // held after the destruction would raise the later count above before - 1.
  int before = SGObject::liveObjects();
  for (int i = 0; i < 3; ++i) send(url("/hang"), "hang");
  // Updates the scheduler directly, without waiting for a response, since none will come from
  // /hang.
  for (int i = 0; i < 5; ++i) SGDirector::getInstance()->getScheduler()->update(1.0f / 60);
  SGHttpClient::destroyInstance();
  EXPECT_EQ(SGObject::liveObjects(), before - 1);  // the client itself is gone too
  EXPECT_TRUE(receiver->seen.empty());

  // destroyInstance() left the fixture's pointer dangling, so it has to be fetched again before
  // send() uses it.
  client = SGHttpClient::getInstance();
  send(url("/empty"), "after");
  ASSERT_TRUE(frames(1));
  EXPECT_TRUE(receiver->seen[0].succeed);
}

// The process leaves with transfers in flight: the stop at exit ends the worker
// before the TLS library goes, and the exit is clean.
TEST_F(HttpClientTest, LeavingWithTransfersInFlightExitsCleanly) {
  // This style starts the test program anew for the child instead of going on from a fork, which
  // would carry over only the calling thread and not the client's worker.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Status 7 says that no response was delivered, 8 that one was. std::exit skips TearDown, so the
  // client is still alive when the exit handlers run.
  EXPECT_EXIT(
      {
        client->setTimeoutForRead(0);
        for (int i = 0; i < 3; ++i) send(url("/hang"), "hang");
        send(url("/hang", "STAGE2D_TEST_HTTPS_PORT", "https"), "hang");
        for (int i = 0; i < 5; ++i) SGDirector::getInstance()->getScheduler()->update(1.0f / 60);
        std::exit(receiver->seen.empty() ? 7 : 8);
      },
      ::testing::ExitedWithCode(7), "");
}

TEST_F(HttpClientTest, EngineObjectsBackAfterManyRequests) {
  // The first request goes before the count, so that objects made once and then kept are already
  // in it.
  send(url("/empty"), "warm");
  ASSERT_TRUE(frames(1));
  int before = SGObject::liveObjects();
  for (int i = 0; i < 200; ++i) send(url(i % 2 ? "/empty" : "/status/500"), "many");
  // The warm-up response and the 200 others, half of them successes and half status 500, so both
  // outcomes must release their objects.
  ASSERT_TRUE(frames(201));
  EXPECT_EQ(client->getPendingCount(), 0u);
  EXPECT_EQ(SGObject::liveObjects(), before);
}

}  // namespace
