// The desktop launcher and the JVM harness, run as separate processes the way
// tools and CI run them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/SGGLSurface.h"
#include "launcher/Options.h"

namespace {

struct RunResult {
  int code;
  std::string output;  // stdout and stderr together
};

RunResult run(const std::string& command) {
  RunResult r{-1, ""};
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string tempDir() {
  char tmpl[] = "/tmp/stage2d-launcher-XXXXXX";
  return mkdtemp(tmpl);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Pixel {
  int r, g, b;
};

Pixel pixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
  const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
  return {p[0], p[1], p[2]};
}

const std::string kRun = STAGE2D_RUN;

}  // namespace

TEST(Launcher, HelpListsEveryFlag) {
  RunResult r = run(kRun + " --help");
  EXPECT_EQ(r.code, 0);
  for (const char* flag : {"--assets", "--writable", "--size", "--frames", "--fixed-dt", "--screenshot ",
                           "--screenshot-every", "--input", "--log", "--window", "--jvm", "--help"})
    EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

TEST(Launcher, MissingAssetsFolderFailsClearly) {
  RunResult r = run(kRun + " --assets /nonexistent --frames 1");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("the assets folder /nonexistent does not exist"), std::string::npos) << r.output;
}

TEST(Launcher, BadCommandLinesAreRefused) {
  const std::string dir = tempDir();
  std::ofstream(dir + "/bad.txt") << "0 touch down 1 10 10\n3 wiggle\n";
  for (const std::string& args : std::vector<std::string>{"--size 0x10", "--size big", "--frames -1", "--frames x", "--fixed-dt 0",
                                  "--screenshot-every 0 out", "--no-such-flag", "--log",
                                  std::string("--input ") + dir + "/bad.txt", "--input /nonexistent/input"}) {
    RunResult r = run(kRun + " " + args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.output;
    EXPECT_NE(r.output.find("stage2d-run: "), std::string::npos) << args;
  }
  RunResult r = run(kRun + " --input " + dir + "/bad.txt");
  EXPECT_NE(r.output.find("bad.txt:2"), std::string::npos) << r.output;
}

TEST(LauncherOptions, InputFileEvents) {
  const std::string dir = tempDir();
  std::ofstream(dir + "/in.txt") << "# a tap, the back key and a pause\n"
                                    "2 touch down 7 100 50.5\n"
                                    "3 touch up 7 100 50.5\n\n"
                                    "4 key back\n5 key menu\n6 accel 0.1 -0.2 0.98\n7 pause\n9 resume\n";
  std::vector<stage2d::launcher::InputEvent> events;
  std::string error;
  ASSERT_TRUE(stage2d::launcher::readInputFile(dir + "/in.txt", &events, &error)) << error;
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(events[0].frame, 2);
  EXPECT_EQ(events[0].id, 7);
  EXPECT_FLOAT_EQ(events[0].y, 50.5f);
  EXPECT_EQ(events[2].keyCode, 4);
  EXPECT_EQ(events[3].keyCode, 82);
  EXPECT_FLOAT_EQ(events[4].z, 0.98f);
  EXPECT_EQ(events[5].kind, stage2d::launcher::InputEvent::Pause);
  EXPECT_EQ(events[6].kind, stage2d::launcher::InputEvent::Resume);
}

TEST(Launcher, HeadlessRunWritesScreenshotsAndLog) {
  const std::string dir = tempDir();
  std::ofstream(dir + "/in.txt") << "1 touch down 0 480 320\n2 touch up 0 480 320\n3 key back\n";
  RunResult r = run(kRun + " --frames 6 --fixed-dt 0.0166667 --size 300x200 --writable " + dir + "/w --screenshot " +
              dir + "/last.png --screenshot-every 3 " + dir + "/shots --log " + dir + "/run.log --input " + dir +
              "/in.txt");
  ASSERT_EQ(r.code, 0) << r.output;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(stage2d::sgLoadPNG(dir + "/last.png", &w, &h, &rgba));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  // The test scene: a dark background and an orange block over the middle third.
  Pixel centre = pixelAt(rgba, w, 150, 100), corner = pixelAt(rgba, w, 5, 5);
  EXPECT_EQ(centre.r, 255);
  EXPECT_EQ(centre.g, 140);
  EXPECT_EQ(centre.b, 0);
  EXPECT_EQ(corner.r, 30);
  EXPECT_EQ(corner.b, 60);
  EXPECT_TRUE(stage2d::sgLoadPNG(dir + "/shots/frame_00003.png", &w, &h, &rgba));
  EXPECT_TRUE(stage2d::sgLoadPNG(dir + "/shots/frame_00006.png", &w, &h, &rgba));
  const std::string log = readFile(dir + "/run.log");
  EXPECT_NE(log.find("surface 300x200"), std::string::npos) << log;
  EXPECT_NE(log.find("stage2d-run: 6 frames"), std::string::npos) << log;
  EXPECT_EQ(access((dir + "/w").c_str(), F_OK), 0);
}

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
