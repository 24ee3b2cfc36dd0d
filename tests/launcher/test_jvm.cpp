// The JVM harness: a Java process loads libgame.so and calls its native entries,
// with and without the platform classes of the account bridge on its class path.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/platform/SGGLSurface.h"
#include "tests/launcher/ProcessRun.h"

using namespace stage2d_test;

namespace {

RunResult runHarness(const std::string& dir, bool withPlatform, int frames, const std::string& pause = "") {
  std::string classPath = std::string(STAGE2D_JAVA_CLASSES) + ":" + STAGE2D_HARNESS_CLASSES;
  if (withPlatform) classPath += std::string(":") + STAGE2D_HALVOR_CLASSES;
  return run(std::string(STAGE2D_JAVA) + " -Xrs -cp " + classPath + " JvmHarness " + STAGE2D_LIBGAME + " " +
             STAGE2D_JVM_ASSETS + " " + dir + "/ " + std::to_string(frames) + " " + dir + "/jvm.png " + pause);
}

// The frame announced last before the first line that holds `text`, or -1.
int frameOf(const std::string& output, const std::string& text) {
  std::istringstream in(output);
  std::string line;
  int frame = -1;
  while (std::getline(in, line)) {
    if (line.rfind("frame ", 0) == 0) frame = std::stoi(line.substr(6));
    else if (line.find(text) != std::string::npos) return frame;
  }
  return -1;
}

size_t count(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(JvmHarness, StartsTheGameAfterTheLogoAndLogsInThroughJava) {
  const std::string dir = tempDir();
  RunResult r = runHarness(dir, true, 120);
  ASSERT_EQ(r.code, 0) << r.output;
  const std::string& out = r.output;
  EXPECT_NE(out.find("JvmHarness: 120 frames"), std::string::npos);
  // The second initialisation changed nothing: one start, at the first size.
  EXPECT_EQ(count(out, "surface 320x240"), 1u) << out;
  EXPECT_EQ(out.find("surface 640x480"), std::string::npos) << out;
  EXPECT_NE(out.find(dir + "/bin/system.ppk"), std::string::npos) << out;
  EXPECT_NE(out.find("(stdout) already redirect."), std::string::npos);
  EXPECT_NE(out.find("(stderr) already redirect."), std::string::npos);
  EXPECT_NE(out.find("[python] >>> ['" + dir + "/bin/system.ppk', '" + dir + "', '" + dir + "/bin/game.ppk']"),
            std::string::npos) << out;
  // 1.5 s of 1/60 s frames: not before frame 90 (frames count from 0; the first one
  // has no time step), and within the two frames that the sums of float steps take.
  EXPECT_EQ(count(out, "[python] >>> game main"), 1u);
  int started = frameOf(out, "game main");
  EXPECT_GE(started, 90);
  EXPECT_LE(started, 93);
  EXPECT_NE(out.find("[python] >>> device id 'stand-in-device-0001'"), std::string::npos) << out;
  EXPECT_NE(out.find("[python] >>> qz callback True False"), std::string::npos) << out;
  EXPECT_NE(out.find("[python] >>> qz login True"), std::string::npos) << out;
  EXPECT_NE(out.find("[python] >>> halvor login True"), std::string::npos) << out;
  // Results come from Java threads and reach the scripts on the rendering thread, a frame later.
  EXPECT_NE(out.find("[python] >>> login result 0 alice-ok pw-token"), std::string::npos) << out;
  EXPECT_NE(out.find("[python] >>> interface result 7 hello bob/secret"), std::string::npos) << out;
  EXPECT_GT(frameOf(out, "login result"), started);
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(stage2d::sgLoadPNG(dir + "/jvm.png", &w, &h, &rgba));
  EXPECT_GT(pixelAt(rgba, w, 160, 120).r, 230);  // the partner logo's centre
}

TEST(JvmHarness, TheLogoDelayStandsStillInTheBackground) {
  const std::string dir = tempDir();
  RunResult r = runHarness(dir, true, 200, "30 60");
  ASSERT_EQ(r.code, 0) << r.output;
  int started = frameOf(r.output, "game main");
  // Sixty frames in the background do not count towards the logo's 1.5 s.
  EXPECT_GE(started, 150) << r.output;
  EXPECT_LE(started, 153) << r.output;
}

TEST(JvmHarness, MissingPlatformClassesGiveFalseAndAnEmptyId) {
  const std::string dir = tempDir();
  RunResult r = runHarness(dir, false, 100);
  ASSERT_EQ(r.code, 0) << r.output;
  const std::string& out = r.output;
  EXPECT_NE(out.find("[python] >>> game main"), std::string::npos) << out;
  EXPECT_NE(out.find("[python] >>> device id ''"), std::string::npos) << out;
  EXPECT_NE(out.find("[python] >>> qz login False"), std::string::npos) << out;
  EXPECT_NE(out.find("[python] >>> halvor login False"), std::string::npos) << out;
  EXPECT_EQ(out.find("login result"), std::string::npos);
  EXPECT_EQ(out.find("interface result"), std::string::npos);
}

// The launcher's --jvm: the platform stand-ins report their results through the
// library's native result entries, which reach the script as in the harness above.
TEST(LauncherJvm, LoginResultsReachTheScript) {
  const std::string dir = tempDir();
  RunResult r = run(std::string(STAGE2D_RUN) + " --jvm --assets " + STAGE2D_JVM_ASSETS + " --writable " + dir +
                    "/w --frames 110 --fixed-dt 0.016666666666666666 --size 320x240");
  ASSERT_EQ(r.code, 0) << r.output;
  const std::string& out = r.output;
  EXPECT_NE(out.find("[python] >>> qz login True"), std::string::npos) << out;
  EXPECT_NE(out.find("[python] >>> halvor login True"), std::string::npos) << out;
  EXPECT_NE(out.find("[python] >>> login result 0 alice-ok pw-token"), std::string::npos) << out;
  EXPECT_NE(out.find("[python] >>> interface result 7 hello bob/secret"), std::string::npos) << out;
  EXPECT_EQ(out.find("UnsatisfiedLinkError"), std::string::npos) << out;
}
