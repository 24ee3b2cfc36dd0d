// The network layer and the network object inside the engine: lazy
// connection to the stored remote address, the poll as the layer's per-frame
// update, one delivery per frame, and what closes a connection.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/SGObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGScene.h"
#include "engine/scene/SGScheduler.h"
#include "loopback_server.h"
#include "net/Network.h"

namespace {

using namespace sock_test;
using stage2d::SGDirector;

// Drives a network object through real engine frames against a loopback server and checks when it
// connects, writes, delivers and closes. Storing a remote opens nothing; a send queues a frame and
// starts the connection, and later polls confirm it, write the queue and hand over received
// packets. Those polls come from the director's main loop, so the object must be in the running
// scene for anything to progress. The fixture advances a manual clock once per frame and records
// log lines and packets with their frame number, which lets tests check timing as well as content.
// The dump test at the end uses no engine and works in its own temporary folder.
struct Delivery {
  int frame;
  std::string payload;
};

class NetworkLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With the clock in manual mode engine time moves only in frame(), so a slow machine does not
    // change what a frame sees.
    stage2d::Clock::setManual(true);
    // The pool is created before the director and deleted after it, so it encloses the whole life
    // of the scene and the network object.
    m_pool = new stage2d::SGAutoreleasePool();
    m_sink = stage2d::log::addSink(
        [this](stage2d::LogLevel, const std::string&, const std::string& text) { log.push_back(text); });
    scene = stage2d::SGScene::create();
    SGDirector::getInstance()->runWithScene(scene);
    // One frame runs before the network object exists, so frameCount is already 1 when a test body
    // starts.
    frame();
    network = CNetwork::create();
    ASSERT_NE(network, nullptr);
    network->setPacketHandler([this](const uint8_t* data, unsigned length) {
      deliveries.push_back({frameCount, std::string(reinterpret_cast<const char*>(data), length)});
    });
  }
  void TearDown() override {
    // The sink captures the fixture, so it has to be removed before the fixture goes. Removing it
    // first also keeps shutdown lines out of the log.
    stage2d::log::removeSink(m_sink);
    SGDirector::destroyInstance();
    delete m_pool;
  }

  // This member hides sock_test::frame inside the fixture, which is why the tests write the
  // qualified name when they build wire bytes. The counter rises after the main loop, so a packet
  // delivered during a frame is stamped with the count of frames finished before it.
  void frame() {
    stage2d::Clock::advance(1.0 / 60.0);
    SGDirector::getInstance()->mainLoop();
    ++frameCount;
  }
  // Runs frames until done() holds; false after a bounded wait.
  bool framesUntil(const std::function<bool()>& done) {
    // The frame runs before the check, so done() sees the state that frame has just produced.
    return waitFor([&] { frame(); return done(); });
  }
  // One static buffer serves every call, so a returned pointer shows the bytes of the latest call
  // only. Pass it to Send before building the next payload.
  static CAutoExpandBuffer<512>* payload(const std::string& bytes) {
    static CAutoExpandBuffer<512> buffer;
    buffer.CopyFrom(const_cast<char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    return &buffer;
  }
  // Compares whole lines; a line that merely contains the text does not count.
  bool logged(const std::string& line) const {
    for (const auto& l : log)
      if (l == line) return true;
    return false;
  }
  // The network object in the running scene, connected to `server`, `first` sent.
  void connectTo(LoopbackServer& server, const std::string& first) {
    // The order matters: the layer must be in the scene to be polled, the remote must be stored
    // before Send can connect, and the server accepts before frames are run to confirm the
    // connection. A failed ASSERT here leaves only this helper, not the calling test.
    scene->addChild(network);
    ASSERT_TRUE(network->SetRemote("127.0.0.1", server.port()));
    ASSERT_TRUE(network->Send(payload(first)));
    ASSERT_TRUE(server.accept());
    ASSERT_TRUE(framesUntil([&] { return network->alive(); }));
    frame();  // writes the first frame
  }

  stage2d::SGAutoreleasePool* m_pool = nullptr;
  int m_sink = 0;
  std::vector<std::string> log;
  stage2d::SGScene* scene = nullptr;
  CNetwork* network = nullptr;
  std::vector<Delivery> deliveries;
  int frameCount = 0;
  LoopbackServer server;
};

TEST_F(NetworkLayerTest, SendWithoutRemoteDropsSilently) {
  scene->addChild(network);
  // Lines logged during set-up are dropped, so an empty log below means that Send itself logged
  // nothing.
  log.clear();
  EXPECT_FALSE(network->Send(payload("\x07\x00\x00\x00\x00")));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(network->pendingSendBytes(), 0u);
  EXPECT_FALSE(server.pending(20));
}

TEST_F(NetworkLayerTest, FirstSendConnectsAndTheFrameGoesOutAfterTheConfirmingFrame) {
  scene->addChild(network);
  ASSERT_TRUE(network->SetRemote("127.0.0.1", server.port()));
  EXPECT_TRUE(logged("set remote target: 127.0.0.1:" + std::to_string(server.port()) + "!"));
  log.clear();
  EXPECT_TRUE(network->Send(payload("hello")));
  EXPECT_TRUE(logged("reconnect request create suscess!"));
  EXPECT_TRUE(logged("inet_addr: 127.0.0.1"));
  ASSERT_TRUE(server.accept());
  ASSERT_TRUE(framesUntil([&] { return network->alive(); }));
  EXPECT_EQ(server.drain(), "") << "the confirming poll writes nothing";
  frame();
  // 21 bytes are the 16-byte header and the five bytes of "hello".
  EXPECT_EQ(server.read(21), sock_test::frame("hello"));
}

TEST_F(NetworkLayerTest, PollRunsOnlyWhileTheLayerIsInTheRunningScene) {
  // The update is scheduled as soon as the object is created, so being scheduled is not enough to
  // be polled.
  ASSERT_TRUE(SGDirector::getInstance()->getScheduler()->hasUpdateForTarget(network));
  ASSERT_TRUE(network->SetRemote("127.0.0.1", server.port()));
  ASSERT_TRUE(network->Send(payload("x")));
  // The server has accepted before the frames run, so only the absence of polls can keep the
  // object from becoming alive.
  ASSERT_TRUE(server.accept());
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_FALSE(network->alive()) << "not in the scene: not polled";
  scene->addChild(network);
  EXPECT_TRUE(framesUntil([&] { return network->alive(); }));
}

TEST_F(NetworkLayerTest, ServerPacketsArriveOnePerFrameAndRepliesGoOutInTheSamePoll) {
  connectTo(server, "hi");
  ASSERT_EQ(server.read(18), sock_test::frame("hi"));
  // This handler replaces the one from SetUp and sends from inside the delivery callback, in the
  // middle of a poll.
  network->setPacketHandler([this](const uint8_t* data, unsigned length) {
    deliveries.push_back({frameCount, std::string(reinterpret_cast<const char*>(data), length)});
    network->Send(payload("re:" + deliveries.back().payload));
  });
  ASSERT_TRUE(server.write(sock_test::frame("a") + sock_test::frame("bb")));
  ASSERT_TRUE(framesUntil([&] { return deliveries.size() == 2; }));
  EXPECT_EQ(deliveries[0].payload, "a");
  EXPECT_EQ(deliveries[1].payload, "bb");
  // Both frames were written together, yet the second waits for the following frame: a poll
  // delivers one packet at most.
  EXPECT_EQ(deliveries[1].frame, deliveries[0].frame + 1);
  // No frame runs after the one that delivered "bb", so its reply can only have been written by
  // that same poll. The sizes are 16 + 4 for "re:a" and 16 + 5 for "re:bb".
  EXPECT_EQ(server.read(20 + 21), sock_test::frame("re:a") + sock_test::frame("re:bb"));
}

TEST_F(NetworkLayerTest, NewRemoteWhileConnectedClosesAtOnceAndTheNextSendUsesIt) {
  connectTo(server, "old");
  LoopbackServer second;
  // The change of remote alone must close the old connection, so no frame runs between this call
  // and the check of alive().
  ASSERT_TRUE(network->SetRemote("localhost", second.port()));
  EXPECT_FALSE(network->alive());
  EXPECT_TRUE(waitPeerClosed(server.client()));
  frame();
  EXPECT_FALSE(network->alive()) << "no reconnection without a send";
  EXPECT_FALSE(second.pending(20));
  ASSERT_TRUE(network->Send(payload("new")));
  ASSERT_TRUE(second.accept());
  ASSERT_TRUE(framesUntil([&] { return second.drain() == sock_test::frame("new"); }));
}

TEST_F(NetworkLayerTest, CloseDiscardsQueuedFramesAndTheNextSendReconnects) {
  connectTo(server, "first");
  // Taking the first frame off the server's side means that anything found unread after the close
  // comes from the three later sends.
  ASSERT_EQ(server.read(21), sock_test::frame("first"));
  // No frame runs between these sends and the close, so all three are still queued when the
  // connection goes.
  for (const char* p : {"one", "two", "three"}) network->Send(payload(p));
  network->close();
  std::string unread;
  EXPECT_TRUE(waitPeerClosed(server.client(), &unread));
  EXPECT_EQ(unread, "");
  ASSERT_TRUE(network->Send(payload("only")));
  ASSERT_TRUE(server.accept());
  std::string got;
  // 20 bytes are the header and "only". Bytes are collected over several frames because they may
  // arrive in pieces.
  ASSERT_TRUE(framesUntil([&] { got += server.drain(); return got.size() >= 20; }));
  // One more frame gives a leftover of the closed connection the chance to appear as extra bytes.
  frame();
  got += server.drain();
  EXPECT_EQ(got, sock_test::frame("only"));
}

TEST_F(NetworkLayerTest, UnreachableRemotesEndIdleWithTheirLogLines) {
  struct Case {
    std::string host;
    unsigned port;
    // A refused port can fail inside the connect call or be found by a later poll, and each way
    // logs its own line. Code 111 is ECONNREFUSED on Linux.
    std::vector<std::string> oneOf;  // at least one of these lines is logged
  } cases[] = {
      {"127.0.0.1", refusedPort(),
       {"reconnect request create fail!", "connect has error, code: 111!"}},
      {"no-such-host.invalid", 9000, {"nslookup hostname: no-such-host.invalid fail"}},
  };
  scene->addChild(network);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    log.clear();
    // A host that cannot be resolved is still accepted here, because the name is looked up only
    // when a send needs the connection.
    ASSERT_TRUE(network->SetRemote(c.host.c_str(), c.port));
    network->Send(payload("lost"));
    EXPECT_TRUE(framesUntil([&] { return !network->alive() && !network->connecting(); }));
    // Further frames show that a failed attempt stays idle and is not retried without a new send.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(network->alive());
    bool found = false;
    for (const auto& line : log)
      for (const auto& want : c.oneOf)
        if (line.find(want) != std::string::npos) found = true;
    EXPECT_TRUE(found);
  }
}

TEST_F(NetworkLayerTest, RemoteThatCannotBeStoredIsRefusedAndCleared) {
  const std::string longest(255, 'h');
  struct Case {
    std::string host;
    unsigned port;
    bool stored;
  } cases[] = {
      {longest, 9000, true},
      {longest + "h", 9000, false},  // never truncated to a name nobody gave
      {"", 9000, false},
      {"127.0.0.1", 0, false},
      {"127.0.0.1", 65536 + 9000, false},  // would wrap to port 9000
      {"127.0.0.1", 65535, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host.size());
    // A valid address is stored before each case, so an empty host and port 0 after a refusal
    // prove that the old value was cleared and not merely left unset.
    ASSERT_TRUE(network->SetRemote("127.0.0.1", 9000));
    EXPECT_EQ(network->SetRemote(c.host.c_str(), c.port), c.stored);
    EXPECT_EQ(std::string(network->GetRemoteHost()), c.stored ? c.host : "");
    EXPECT_EQ(network->GetRemotePort(), c.stored ? c.port : 0u);
  }
  EXPECT_FALSE(network->SetRemote(nullptr, 9000));
  log.clear();
  EXPECT_FALSE(network->Send(payload("x")));
  EXPECT_TRUE(log.empty());
}

TEST_F(NetworkLayerTest, DestroyingTheNetworkObjectClosesItsConnection) {
  connectTo(server, "bye");
  network->removeFromParent();
  // The object must outlive its removal until the next frame, since the pointer is still used
  // here. After that frame it must not be touched.
  EXPECT_FALSE(SGDirector::getInstance()->getScheduler()->hasUpdateForTarget(network));
  frame();  // the pool drains: nothing holds the object any more
  EXPECT_TRUE(waitPeerClosed(server.client()));
}

TEST(NetworkDump, EmptyPacketDumpReplacesTheFileInTheWorkingDirectory) {
  char dir[] = "/tmp/sock_dump_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
  // The dump file has a relative name, so the test moves the whole process into a fresh folder and
  // returns to the previous one at the end.
  ASSERT_EQ(chdir(dir), 0);
  // The second dump is shorter than the first, 5 bytes against 7, so a file that was overwritten
  // without being truncated would keep two stale bytes. The explicit lengths are needed because
  // the data holds zero bytes.
  const std::string first("\x07\x00\x00\x00\x00\x01\x02", 7), second("\x08\x00\x00\x00\x00", 5);
  EXPECT_TRUE(CNetwork::DumpNullPacket(first.data(), 7));
  EXPECT_TRUE(CNetwork::DumpNullPacket(second.data(), 5));
  std::ifstream in(CNetwork::kNullPacketFile, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), second);
  // The file has to go first so that a folder can take the same name.
  std::remove(CNetwork::kNullPacketFile);
  // A folder where the file goes cannot be opened for writing, by root neither.
  ASSERT_EQ(mkdir(CNetwork::kNullPacketFile, 0700), 0);
  EXPECT_FALSE(CNetwork::DumpNullPacket(second.data(), 5)) << "cannot be opened";
  rmdir(CNetwork::kNullPacketFile);
  ASSERT_EQ(chdir(previous), 0);
  rmdir(dir);
}

}  // namespace
