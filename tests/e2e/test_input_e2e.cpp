// The launcher runs a small game and replays a tap, a drag, the two keys and an
// accelerometer reading into it; the game's layers print what they receive
// (logged as "[python] >>> ..."), and the test reads those lines back from the log.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/launcher/ProcessRun.h"

namespace {

constexpr const char* kPrinted = "[python] >>> ";

struct GameRun {
  int code = -1;
  std::string output;
  std::vector<std::string> printed;  // the game's own lines ("e2e ..."), in order
  std::vector<std::string> errors;   // lines the host logged as script errors
};

GameRun runGame() {
  std::string dir = stage2d_test::tempDir();
  std::string log = dir + "/game.log";
  std::string command = std::string(STAGE2D_RUN) + " --assets " + STAGE2D_E2E_ASSETS + " --writable " + dir +
                        "/writable --frames 150 --fixed-dt 0.0166667 --input " + STAGE2D_E2E_INPUT + " --log " + log;
  GameRun run;
  stage2d_test::RunResult result = stage2d_test::run(command);
  run.code = result.code;
  run.output = result.output;
  std::istringstream lines(stage2d_test::readFile(log));
  for (std::string line; std::getline(lines, line);) {
    size_t at = line.find(kPrinted);
    if (at != std::string::npos && line.compare(at + strlen(kPrinted), 4, "e2e ") == 0)
      run.printed.push_back(line.substr(at + strlen(kPrinted)));
    if (line.find("[python-error]") != std::string::npos) run.errors.push_back(line);
  }
  return run;
}

TEST(InputEndToEnd, LayersReceiveTheReplayedInput) {
  GameRun run = runGame();
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_TRUE(run.errors.empty()) << run.errors.front();
  // The surface is 960x640: the tap at pixel (100, 140) from the top left is GL
  // (100, 500) from the bottom left. The front layer (priority -1) is asked first
  // and refuses; the back layer claims the touch, so only it sees the move and
  // the end. Keys and acceleration go to the back layer, which enabled them.
  std::vector<std::string> expected = {
      "e2e back entered",
      "e2e front entered",
      "e2e front sgTouchBegan 1 gl 100,500 view 100,140",
      "e2e back sgTouchBegan 1 gl 100,500 view 100,140",
      "e2e back sgTouchMoved 1",
      "e2e back sgTouchEnded 1 gl 104,496",
      "e2e back keyBackClicked",
      "e2e back keyMenuClicked",
      "e2e back didAccelerate 0.25 -0.50 1.00",
  };
  EXPECT_EQ(run.printed, expected) << run.output;
}

}  // namespace
