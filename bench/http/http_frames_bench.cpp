// http_frames_bench: does the game keep drawing while HTTP requests are in
// flight? The same scene (400 squares of colour, each turning every frame) is timed frame by
// frame while the client is idle, then with 100 requests in flight against a
// slow local server (each answered after a few seconds), then idle again once
// every response has been delivered. A figure is the median frame of its F
// frames; "ratio" is the in-flight figure against the mean of the two idle ones
// (the goal: at most 1.1).
//
//   http_frames_bench [--frames F] [--repeat R]     (defaults 300 and 5)
//
// Exit code 0 when the median round meets the goal and every response came.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/SGObject.h"
#include "engine/http/SGHttpClient.h"
#include "engine/http/SGHttpRequest.h"
#include "engine/http/SGHttpResponse.h"
#include "bench/common/HeadlessStage.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGGLSurface.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGGLView.h"
#include "engine/scene/SGScene.h"
#include "engine/scene/SGLayer.h"

using namespace stage2d;

namespace {

constexpr int kWidth = 960, kHeight = 640;
constexpr int kSprites = 400;  // squares, each turning every frame
constexpr int kInFlight = 100;
constexpr int kServerDelayMs = 4000;
constexpr double kGoal = 1.1;

class Counter : public SGObject {
 public:
  void onResponse(SGHttpClient*, SGHttpResponse* response) {
    ++delivered;
    if (response->isSucceed()) ++succeeded;
  }
  int delivered = 0, succeeded = 0;
};

// Squares of colour at places that are the same in every run.
std::vector<SGNode*> makeScene() {
  SGScene* scene = SGScene::create();
  std::vector<SGNode*> sprites;
  srand48(1);
  for (int i = 0; i < kSprites; ++i) {
    SGNode* sprite = SGLayerColor::create(sgc4(200, static_cast<uint8_t>(i), 90, 255), 24, 24);
    sprite->setPosition(SGPoint(static_cast<float>(drand48() * kWidth), static_cast<float>(drand48() * kHeight)));
    scene->addChild(sprite);
    sprites.push_back(sprite);
  }
  SGDirector::getInstance()->runWithScene(scene);
  return sprites;
}

// One frame as the game runs it, GL work included (glFinish); its milliseconds.
double frame(const std::vector<SGNode*>& sprites) {
  auto start = std::chrono::steady_clock::now();
  for (SGNode* sprite : sprites) sprite->setRotation(sprite->getRotation() + 1);
  Clock::advance(1.0 / 60);
  SGDirector::getInstance()->mainLoop();
  glFinish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The median frame of `frames`: a figure that one stray spike of the machine does not move.
double medianFrame(const std::vector<SGNode*>& sprites, int frames) {
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) times.push_back(frame(sprites));
  std::nth_element(times.begin(), times.begin() + frames / 2, times.end());
  return times[frames / 2];
}

// The slow server: http_server.py, serving until its stdin (our pipe) closes.
struct Server {
  FILE* pipe = nullptr;
  std::string httpPort;

  bool start() {
    char dir[] = "/tmp/stage2d-http-bench-XXXXXX";
    if (!mkdtemp(dir)) return false;
    std::string portFile = std::string(dir) + "/ports";
    std::string command = std::string(STAGE2D_PYTHON3) + " " + STAGE2D_HTTP_SERVER + " serve " + portFile;
    pipe = popen(command.c_str(), "w");
    if (!pipe) return false;
    for (int i = 0; i < 3000 && httpPort.empty(); ++i) {
      std::ifstream in(portFile);
      if (!(in >> httpPort)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    unlink(portFile.c_str());
    rmdir(dir);
    return !httpPort.empty();
  }
  ~Server() {
    if (pipe) pclose(pipe);
  }
};

struct Round {
  double idleBefore, inFlight, idleAfter;
  int stillInFlight, delivered, succeeded;
  double ratio() const { return inFlight / ((idleBefore + idleAfter) / 2); }
};

Round runRound(const std::vector<SGNode*>& sprites, const std::string& port, int frames) {
  Round round{};
  auto* counter = new Counter();
  SGHttpClient* client = SGHttpClient::getInstance();
  round.idleBefore = medianFrame(sprites, frames);
  std::string url = "http://127.0.0.1:" + port + "/slow/" + std::to_string(kServerDelayMs);
  for (int i = 0; i < kInFlight; ++i) {
    SGHttpRequest* request = new SGHttpRequest();
    request->setUrl(url.c_str());
    request->setRequestType(SGHttpRequest::kHttpGet);
    request->setResponseCallback(counter, httpresponse_selector(Counter::onResponse));
    client->send(request);
    request->release();
  }
  round.inFlight = medianFrame(sprites, frames);
  round.stillInFlight = static_cast<int>(client->getPendingCount());
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (client->getPendingCount() > 0 && std::chrono::steady_clock::now() < end) frame(sprites);
  round.delivered = counter->delivered;
  round.succeeded = counter->succeeded;
  round.idleAfter = medianFrame(sprites, frames);
  counter->release();
  return round;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 300, repeat = 5;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, atoi(argv[++i]));
    else if (!strcmp(argv[i], "--repeat") && i + 1 < argc) repeat = std::max(1, atoi(argv[++i]));
    else {
      fprintf(stderr, "usage: http_frames_bench [--frames F] [--repeat R]\n");
      return 2;
    }
  }
  log::setStderr(false);
  Server server;
  if (!server.start()) {
    fprintf(stderr, "the local server did not start (%s %s)\n", STAGE2D_PYTHON3, STAGE2D_HTTP_SERVER);
    return 1;
  }
  bench::HeadlessStage stage;
  if (!stage.start(kWidth, kHeight, "http_frames_bench", false)) return 1;
  std::vector<SGNode*> sprites = makeScene();
  medianFrame(sprites, 10);  // warm up: buffers, programs

  printf("%d turning squares, median of %d frames a figure, %d requests in flight (answered after %d ms)\n", kSprites, frames,
         kInFlight, kServerDelayMs);
  printf("%6s  %14s  %14s  %14s  %10s  %10s  %7s\n", "round", "idle ms", "in flight ms", "idle after ms",
         "in flight", "delivered", "ratio");
  std::vector<double> ratios;
  bool allDelivered = true;
  for (int r = 0; r < repeat; ++r) {
    Round round = runRound(sprites, server.httpPort, frames);
    printf("%6d  %14.3f  %14.3f  %14.3f  %10d  %6d/%-3d  %6.3fx\n", r + 1, round.idleBefore, round.inFlight,
           round.idleAfter, round.stillInFlight, round.succeeded, kInFlight, round.ratio());
    if (round.stillInFlight != kInFlight)
      printf("        (some responses came during the in-flight figure: fewer frames, or a slower server)\n");
    allDelivered = allDelivered && round.succeeded == kInFlight;
    ratios.push_back(round.ratio());
  }
  std::sort(ratios.begin(), ratios.end());
  double median = ratios[ratios.size() / 2];
  printf("median ratio %.3fx (goal: at most %.1fx)%s\n", median, kGoal, allDelivered ? "" : "; NOT every response came");
  SGHttpClient::destroyInstance();
  SGDirector::destroyInstance();
  return median <= kGoal && allDelivered ? 0 : 1;
}
