// The main job's replay of the demo (demo/server/main_job.py, as
// scripts/run-main.sh runs it): every screen reached, as the log says and the
// screenshots show, the score and the server exchange as the input makes them,
// and the new high score in the encrypted database afterwards. Without the
// servers the game still plays and says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/SGGLSurface.h"
#include "tests/launcher/ProcessRun.h"

namespace {

using stage2d_test::Pixel;
using stage2d_test::pixelAt;
using stage2d_test::run;
using stage2d_test::RunResult;

std::string mainJob(const std::string& out, const std::string& more = "") {
  return std::string(STAGE2D_PYTHON3) + " " + STAGE2D_SOURCE + "/demo/server/main_job.py --run " + STAGE2D_RUN +
         " --assets " + STAGE2D_ASSETS + " --out " + out + more;
}

struct Shot {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  bool load(const std::string& path) { return stage2d::sgLoadPNG(path, &w, &h, &rgba); }
  Pixel at(int x, int y) const { return pixelAt(rgba, w, x, y); }
  // Pixels of the box (pixels, origin top left) that pass `test`.
  template <typename Test>
  int count(int x0, int y0, int x1, int y1, Test test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
    return n;
  }
};

bool white(const Pixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool bluish(const Pixel& p) { return p.b > 140 && p.r < 110; }
// The row image's fill is greener than red; the background's gradient never is.
bool rowColour(const Pixel& p) { return p.g > p.r + 4 && p.b > 60 && p.b < 110; }

void expectLines(const std::string& output, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
}

TEST(MainJob, ReplayReachesEveryScreenScoresAndKeepsTheHighScore) {
  const std::string out = stage2d_test::tempDir();
  RunResult r = run(mainJob(out));
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.output.find("ERROR"), std::string::npos) << r.output;
  expectLines(r.output, {
      "  database: best none\n  no account bridge: playing as guest\n  menu (Play, Settings, High scores)\n",
      "  news \"News: Double points weekend",
      "  hit gem 0: score 10\n  hit gem 1: score 20\n  miss at 480,80\n  hit gem 3: score 30\n"
      "  round over: score 30, saved\n  menu (Play, Settings, High scores)\n  settings\n  music off\n"
      "  settings saved: volume 75, music off\n",
      "  high scores: 1 rows (1.  guest  30)\n  leaderboard received 10 rows, rank 6\n"
      "  leaderboard list scrolled\n  leaderboard list scrolled to the bottom\n",
      "---- score: 30\n",
      "  news server: GET /news -> 200\n",
      "  game server: submit guest 30 -> rank 6 of 10\n",
      "  frames 640: frame ",
      "launcher exit status 0",
  });

  Shot menu, play, settings, scores, scrolled;
  ASSERT_TRUE(menu.load(out + "/main/frame_00100.png"));
  ASSERT_TRUE(play.load(out + "/main/frame_00160.png"));
  ASSERT_TRUE(settings.load(out + "/main/frame_00440.png"));
  ASSERT_TRUE(scores.load(out + "/main/frame_00560.png"));
  ASSERT_TRUE(scrolled.load(out + "/main/frame_00600.png"));
  // The menu's three buttons, each blue with its label's white letters across its middle.
  for (int y : {240, 330, 420}) {
    EXPECT_GT(menu.count(360, y - 20, 600, y + 20, bluish), 3000) << "button at y " << y;
    EXPECT_GT(menu.count(380, y - 14, 580, y + 14, white), 60) << "label of the button at y " << y;
  }
  EXPECT_EQ(menu.count(360, 480, 600, 500, white), 0) << "no button below the third";
  // The round's five gems on their row, in the sheet's order: red, green, blue, gold, red.
  struct Gem { int x; bool (*is)(const Pixel&); };
  const Gem gems[] = {{160, [](const Pixel& p) { return p.r > 150 && p.g < 90; }},
                      {320, [](const Pixel& p) { return p.g > 140 && p.r < 100; }},
                      {480, [](const Pixel& p) { return p.b > 160 && p.r < 110; }},
                      {640, [](const Pixel& p) { return p.r > 170 && p.g > 130 && p.b < 90; }},
                      {800, [](const Pixel& p) { return p.r > 150 && p.g < 90; }}};
  for (const Gem& g : gems) EXPECT_GT(play.count(g.x - 8, 340 - 8, g.x + 8, 340 + 8, g.is), 100) << "gem at x " << g.x;
  // The slider's knob at 75% of the bar (x 280 to 680).
  EXPECT_GT(settings.count(572, 252, 588, 268, white), 100);
  EXPECT_EQ(settings.count(472, 252, 488, 268, white), 0) << "no knob at the middle";
  // High scores: one row on the left; on the right the leaderboard's first eight rows, each
  // with its text, until the drag scrolls the list to its bottom and the tenth row's text shows.
  auto expectRow = [&](int x0, int y, bool shown) {
    EXPECT_EQ(scores.count(x0, y - 15, x0 + 400, y + 15, rowColour) > 3000, shown) << "row at " << x0 << "," << y;
    EXPECT_EQ(scores.count(x0, y - 8, x0 + 400, y + 8, white) > 40, shown) << "text at " << x0 << "," << y;
  };
  expectRow(60, 170, true);
  expectRow(60, 216, false);
  for (int i = 0; i < 8; ++i) expectRow(500, 170 + 46 * i, true);
  EXPECT_LT(scores.count(500, 504, 900, 516, white), 10) << "no row's text at the list's foot before the drag";
  EXPECT_GT(scrolled.count(500, 504, 900, 516, white), 40) << "the last row's text at the list's foot after it";

  // The database, read by an independent reader with the build's key.
  RunResult db = run(std::string(STAGE2D_PYTHON3) + " " + STAGE2D_SOURCE + "/tests/data/read_device_db.py " + out +
                     "/main-writable/demo.db '" + STAGE2D_TEST_DB_KEY + "' dump");
  ASSERT_EQ(db.code, 0) << db.output;
  expectLines(db.output, {"{\"rows\": [[1, \"guest\", 30, 1]], \"table\": \"scores\"}",
                          "{\"rows\": [[\"volume\", 75], [\"music\", 0]], \"table\": \"settings\"}"});
}

TEST(MainJob, WithoutTheServersTheGamePlaysAndSaysTheyAreOffline) {
  const std::string out = stage2d_test::tempDir();
  RunResult r = run(mainJob(out, " --no-servers"));
  ASSERT_EQ(r.code, 0) << r.output;
  expectLines(r.output, {"  news offline (no server)\n", "  round over: score 30, saved\n",
                         "  leaderboard offline (no server named)\n", "---- score: 30\n", "  servers not started\n"});
}

}  // namespace
