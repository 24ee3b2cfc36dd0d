// The JVM harness: a Java process loads libgame.so and calls its native entries.
#include <gtest/gtest.h>

#include "engine/platform/SGGLSurface.h"
#include "tests/launcher/ProcessRun.h"

using namespace stage2d_test;

TEST(JvmHarness, LoadsTheLibraryAndDrivesFrames) {
  const std::string dir = tempDir();
  RunResult r = run(std::string(STAGE2D_JAVA) + " -Xrs -cp " + STAGE2D_JAVA_CLASSES + ":" + STAGE2D_HARNESS_CLASSES +
              " JvmHarness " + STAGE2D_LIBGAME + " " + STAGE2D_ASSETS + " " + dir + "/ 100 " + dir + "/jvm.png");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("JvmHarness: 100 frames"), std::string::npos);
  // The second initialisation changed nothing: one start, at the first size.
  EXPECT_NE(r.output.find("surface 320x240"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("surface 640x480"), std::string::npos) << r.output;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(stage2d::sgLoadPNG(dir + "/jvm.png", &w, &h, &rgba));
  EXPECT_GT(pixelAt(rgba, w, 160, 120).r, 230);  // the partner logo's centre
  // 1.5 s of 1/60 s frames later the script host started and ran the demo's __GameMain__.
  EXPECT_NE(r.output.find("(stdout) already redirect."), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("[python] >>> demo: started"), std::string::npos) << r.output;
}
