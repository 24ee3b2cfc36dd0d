// The launcher runs a game with a button and a text field and replays a tap, a
// drag and typed text into it (`F text`, `F key backspace`); the game prints the
// button's touch events and the field's text, and the test reads the log.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/launcher/ProcessRun.h"

namespace {

TEST(WidgetsEndToEnd, ButtonEventsInOrderAndTypedTextInTheField) {
  const std::string dir = stage2d_test::tempDir();
  const std::string log = dir + "/game.log";
  const std::string command = std::string(STAGE2D_RUN) + " --assets " + STAGE2D_E2E_ASSETS + " --writable " + dir +
                              "/writable --frames 140 --fixed-dt 0.0166667 --input " + STAGE2D_E2E_INPUT +
                              " --log " + log;
  stage2d_test::RunResult result = stage2d_test::run(command);
  ASSERT_EQ(result.code, 0) << result.output;
  std::vector<std::string> printed, errors;
  std::istringstream lines(stage2d_test::readFile(log));
  const std::string mark = "[python] >>> e2e ";
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(mark);
    if (at != std::string::npos) printed.push_back(line.substr(at + mark.size()));
    if (line.find("[python-error]") != std::string::npos) errors.push_back(line);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
  // The drag stays on the button: began, moved, ended. Text typed before any
  // field has the keyboard goes nowhere; after the tap on the field it lands
  // there, the backspace taking the last letter back.
  const std::vector<std::string> expected = {
      "button 0", "button 1", "button 2", "field \"\"", "button 0", "button 2", "field \"Ada Lovelac?\"",
  };
  EXPECT_EQ(printed, expected) << result.output;
}

}  // namespace
