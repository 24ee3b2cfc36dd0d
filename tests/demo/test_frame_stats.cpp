// stage2d-run --stats-file against a scene whose draw calls, nodes and Python
// time are known; the CSV's columns and rows; the chart script's PNG; the CSV
// row format itself.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/SGGLSurface.h"
#include "launcher/Stats.h"
#include "tests/launcher/ProcessRun.h"

namespace {

using stage2d_test::readFile;
using stage2d_test::run;
using stage2d_test::RunResult;

// getline yields no empty part after a final delimiter, so a file ending in a newline gives
// exactly its lines, while an empty field inside a row is kept: "a,,b" splits into three parts.
std::vector<std::string> split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, by)) out.push_back(part);
  return out;
}

TEST(FrameStats, RowsCountTheScenesDrawCallsNodesAndPythonTime) {
  const std::string dir = stage2d_test::tempDir();
  const std::string csv = dir + "/stats.csv";
  RunResult r = run(std::string(STAGE2D_RUN) + " --assets " + STAGE2D_ASSETS + " --scripts " + STAGE2D_SOURCE +
                    "/tests/demo/stats_game --writable " + dir + "/w --frames 130 --fixed-dt 0.016666666666666666" +
                    " --stats --stats-file " + csv + " --screenshot " + dir + "/last.png");
  ASSERT_EQ(r.code, 0) << r.output;
  ASSERT_NE(r.output.find("stats scene up"), std::string::npos) << r.output;
  const std::vector<std::string> lines = split(readFile(csv), '\n');
  ASSERT_EQ(lines.size(), 131u) << "a header and one row a frame";
  // split took the newline off, so it goes back on before the comparison with the header text,
  // which ends in one.
  EXPECT_EQ(lines[0] + "\n", stage2d::launcher::statsCsvHeader());
  EXPECT_EQ(lines[0], "frame,frame_ms,update_ms,draw_ms,draw_calls,nodes,python_ms,top_callables");
  for (size_t i = 110; i < lines.size(); ++i) {  // the game's scene is up well before frame 110
    const std::vector<std::string> f = split(lines[i], ',');
    // Stops the test before f[7] is read from a short row; a comma inside a callable's name would
    // show up here as a ninth part.
    ASSERT_EQ(f.size(), 8u) << lines[i];
    EXPECT_EQ(std::stol(f[0]), static_cast<long>(i - 1)) << lines[i];
    EXPECT_EQ(f[4], "3") << "layer, batch, lone sprite: " << lines[i];
    EXPECT_EQ(f[5], "8") << "scene, layer, batch and its 4 sprites, lone sprite: " << lines[i];
    // The bound sits 0.1 ms under the nominal 3 ms, and there is no upper bound, so a slow machine
    // does not fail the test.
    EXPECT_GE(std::stod(f[6]), 2.9) << "the layer's 3 ms a frame: " << lines[i];
    EXPECT_GE(std::stod(f[1]), std::stod(f[6])) << "the frame holds its Python time: " << lines[i];
    // rfind from position 0 can match only at the start, so this is a prefix test: Busy.spin must
    // be the first callable listed, whatever time follows the "=".
    EXPECT_EQ(f[7].rfind("Busy.spin (game.py:11)=", 0), 0u) << lines[i];
  }
  // The overlay is drawn over the game without counting itself: its panel darkens the bottom left.
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(stage2d::sgLoadPNG(dir + "/last.png", &w, &h, &rgba));
  // Both samples share one pixel row and differ only in x, 300 under the panel and 600 beside it.
  const stage2d_test::Pixel panel = stage2d_test::pixelAt(rgba, w, 300, h - 20);
  const stage2d_test::Pixel scene = stage2d_test::pixelAt(rgba, w, 600, h - 20);
  EXPECT_LT(panel.b, scene.b) << "the panel's dark veil over the layer's blue";

  // The chart script turns the file into a PNG.
  RunResult chart = run(std::string(STAGE2D_PYTHON3) + " " + STAGE2D_SOURCE + "/scripts/stats_chart.py " + csv + " " +
                        dir + "/chart.png --width 400 --height 200");
  ASSERT_EQ(chart.code, 0) << chart.output;
  ASSERT_TRUE(stage2d::sgLoadPNG(dir + "/chart.png", &w, &h, &rgba));
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 200);
  // A PNG given as the CSV must end in exit code 2.
  RunResult bad = run(std::string(STAGE2D_PYTHON3) + " " + STAGE2D_SOURCE + "/scripts/stats_chart.py " + dir +
                      "/last.png " + dir + "/x.png");
  EXPECT_EQ(bad.code, 2) << bad.output;
}

TEST(FrameStats, AnUnwritableFileIsABadCommandLine) {
  RunResult r = run(std::string(STAGE2D_RUN) + " --assets " + STAGE2D_ASSETS + " --frames 1 --stats-file /nonexistent/s.csv");
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("cannot write the statistics file /nonexistent/s.csv"), std::string::npos) << r.output;
}

TEST(FrameStats, CallableNamesCannotBreakTheRow) {
  stage2d::launcher::FrameSample s;
  s.frame = 7;
  s.frameMs = 1.5;
  s.drawCalls = 2;
  s.nodes = 3;
  s.pythonMs = 0.25;
  // Times go in as seconds and come out as milliseconds, 0.0002 as 0.200. Comma, "=" and ";"
  // separate columns, name from time, and entries, so inside a name each becomes "_". The third
  // value of an entry does not appear in the row, and the unset update and draw times print as
  // 0.000.
  s.costliest = {{"A.b (x,y.py:3)", 0.0002, 1}, {"f=g;h (z.py:9)", 0.00005, 2}};
  EXPECT_EQ(stage2d::launcher::statsCsvRow(s),
            "7,1.500,0.000,0.000,2,3,0.250,A.b (x_y.py:3)=0.200;f_g_h (z.py:9)=0.050\n");
}

}  // namespace
