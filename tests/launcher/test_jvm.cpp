// The JVM harness: a Java process loads libgame.so and calls its native entries.
#include <gtest/gtest.h>

#include "engine/platform/SGGLSurface.h"
#include "tests/launcher/ProcessRun.h"

using namespace stage2d_test;

TEST(JvmHarness, LoadsTheLibraryAndDrivesFrames) {
  const std::string dir = tempDir();
  RunResult r = run(std::string(STAGE2D_JAVA) + " -Xrs -cp " + STAGE2D_JAVA_CLASSES + ":" + STAGE2D_HARNESS_CLASSES +
              " JvmHarness " + STAGE2D_LIBGAME + " " + STAGE2D_ASSETS + " " + dir + "/ 4 " + dir + "/jvm.png");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("JvmHarness: 4 frames"), std::string::npos);
  // The second initialisation changed nothing: one start, at the first size.
  EXPECT_NE(r.output.find("surface 320x240"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("surface 640x480"), std::string::npos) << r.output;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(stage2d::sgLoadPNG(dir + "/jvm.png", &w, &h, &rgba));
  EXPECT_EQ(pixelAt(rgba, w, 160, 120).r, 255);
}
