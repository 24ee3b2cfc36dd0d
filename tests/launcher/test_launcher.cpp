// The desktop launcher, run as a separate process the way tools and CI run it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/SGGLSurface.h"
#include "launcher/Options.h"
#include "tests/launcher/ProcessRun.h"

using namespace stage2d_test;

namespace {
// Held as a std::string so that the tests can build shell commands with +, which two plain
// literals do not allow.
const std::string kRun = STAGE2D_RUN;
}  // namespace

TEST(Launcher, HelpListsEveryFlag) {
  RunResult r = run(kRun + " --help");
  EXPECT_EQ(r.code, 0);
  // The space after "--screenshot" is deliberate: without it the search would also be met by
  // "--screenshot-every", and a help text that had lost the shorter flag would still pass.
  for (const char* flag : {"--assets", "--writable", "--size", "--frames", "--fixed-dt", "--screenshot ",
                           "--screenshot-every", "--input", "--log", "--window", "--jvm", "--help", "--scripts",
                           "--watch", "--record", "--log-level", "--strict", "--fresh-writable", "Exit status"})
    EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

TEST(Launcher, MissingAssetsFolderFailsClearly) {
  RunResult r = run(kRun + " --assets /nonexistent --frames 1");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("the assets folder /nonexistent does not exist"), std::string::npos) << r.output;
}

TEST(Launcher, BadCommandLinesAreRefused) {
  const std::string dir = tempDir();
  // The first line is valid and the second has an unknown action, so the expected "bad.txt:2:"
  // also shows that lines are counted from 1.
  std::ofstream(dir + "/bad.txt") << "0 touch down 1 10 10\n3 wiggle\n";
  struct Case {
    // args is appended to the command line as it stands; says is a piece of the message that the
    // output must hold.
    std::string args, says;
  } cases[] = {
      {"--size 0x10", "--size wants WxH"},
      {"--size big", "--size wants WxH"},
      {"--size 4294967297x10", "too large"},  // would wrap to 1x10
      {"--size 10x99999999999999999999", "too large"},
      {"--size 32768x32768", "larger than the GL driver's surfaces"},  // the driver crashed drawing it
      {"--size 100000x100000", "larger than the GL driver's surfaces"},
      {"--frames -1", "--frames wants"},
      {"--frames x", "--frames wants"},
      {"--fixed-dt 0", "--fixed-dt wants"},
      {"--fixed-dt nan", "--fixed-dt wants"},
      {"--fixed-dt inf", "--fixed-dt wants"},
      {"--fixed-dt 1e308", "--fixed-dt wants"},  // finite, but the game never started
      {"--screenshot-every 0 out", "--screenshot-every wants"},
      {"--no-such-flag", "unknown option"},
      {"--log", "--log needs a value"},
      {"--input " + dir + "/bad.txt", "bad.txt:2: cannot read"},
      {"--input /nonexistent/input", "cannot read the input file"},
      {"--input " + dir, "is a folder"},
      {"--watch", "--watch needs --scripts DIR"},
      {"--record " + dir + "/rec.txt", "--record needs --window"},
      {"--scripts /nonexistent/scripts", "the scripts folder /nonexistent/scripts does not exist"},
  };
  for (const Case& c : cases) {
    // The case's arguments go last. "--log" must be the final word to lack its value, and cases
    // such as "--frames -1" come after a valid "--frames 1", so the later value has to be checked
    // too.
    RunResult r = run(kRun + " --frames 1 --writable " + dir + "/w " + c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
    // The prefix shows that the launcher itself printed the refusal, not the shell or the loader.
    EXPECT_NE(r.output.find("stage2d-run: "), std::string::npos) << c.args;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
}

TEST(LauncherOptions, SurfaceSizeWithinTheDriversLimits) {
  using stage2d::launcher::SurfaceLimits;
  struct Case {
    // The three limits are the greatest width, the greatest height and the greatest number of
    // pixels, where 0 means no pixel limit. With 1 << 20 = 1048576 pixels, 1024x1024 fits exactly,
    // while 1025x1024 = 1049600 does not, although both sides are far below 8192.
    SurfaceLimits limits;
    int width, height;
    bool fits;
  } cases[] = {
      {{4096, 4096, 0}, 4096, 4096, true},
      {{4096, 4096, 0}, 4097, 1, false},
      {{4096, 2048, 0}, 1, 2049, false},
      {{8192, 8192, 1 << 20}, 1024, 1024, true},   // a pixel limit of its own
      {{8192, 8192, 1 << 20}, 1025, 1024, false},
      {{65536, 65536, 0}, 65536, 65536, true},     // the product does not overflow
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(stage2d::launcher::checkSurfaceSize(c.width, c.height, c.limits, &error), c.fits)
        << c.width << "x" << c.height;
    // The message and the result must agree: a size that fits leaves error empty, and a refused
    // one fills it.
    EXPECT_EQ(error.empty(), c.fits) << error;
  }
}

// What an input line did wrong, in a line a person can read: the frame number that
// does not fit, the line cut and its bytes escaped.
TEST(LauncherOptions, InputFileErrorsSayWhatIsWrongInOneShortLine) {
  const std::string dir = tempDir();
  struct Case {
    // line is written to the file byte for byte, so the cases with zero bytes build their strings
    // with an explicit length; a plain literal would end at the first zero. says is the text
    // expected right after the file name and line number.
    std::string line, says;
  } cases[] = {
      {"99999999999999999999 key back", "the frame number \"99999999999999999999\" is too large"},
      {"-3 key back", "frame numbers count from 0"},
      {"soon key back", "a line starts with its frame number, not \"soon\""},
      {"4 key \"esc\"\\", "cannot read \"4 key \\\"esc\\\"\\\\\""},
      {"4 key " + std::string("\0\x01\xff", 3), "cannot read \"4 key \\x00\\x01\\xff\""},
      {"4 key " + std::string(2 << 20, 'x') + std::string(1, '\0'), "cannot read \"4 key xxx"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir + "/in.txt", std::ios::binary) << "0 key menu\n" << c.line << "\n";
    std::vector<stage2d::launcher::InputEvent> events;
    std::string error;
    EXPECT_FALSE(stage2d::launcher::readInputFile(dir + "/in.txt", &events, &error));
    // Cut to 200 characters, so that a failure to shorten the 2 MiB line does not flood the test's
    // output.
    SCOPED_TRACE(error.substr(0, 200));
    EXPECT_NE(error.find(dir + "/in.txt:2: " + c.says), std::string::npos);
    // The 160 characters beyond the folder's name have to hold "/in.txt:2: " and the whole
    // message, which the 2 MiB line can only meet by being cut.
    EXPECT_LT(error.size(), dir.size() + 160);
    EXPECT_EQ(error.find('\0'), std::string::npos);
    // Only printable ASCII may remain. A raw byte such as 0xff fails whether char is signed (it is
    // negative, below 0x20) or unsigned (it is above 0x7e). The number is printed because the
    // character itself may be invisible.
    for (char ch : error) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << int(ch);
  }
}

TEST(LauncherOptions, InputFileEvents) {
  const std::string dir = tempDir();
  // The comment line and the blank line must yield no events, which leaves seven: frames 2 to 7
  // and frame 9.
  std::ofstream(dir + "/in.txt") << "# a tap, the back key and a pause\n"
                                    "2 touch down 7 100 50.5\n"
                                    "3 touch up 7 100 50.5\n\n"
                                    "4 key back\n5 key menu\n6 accel 0.1 -0.2 0.98\n7 pause\n9 resume\n";
  std::vector<stage2d::launcher::InputEvent> events;
  std::string error;
  ASSERT_TRUE(stage2d::launcher::readInputFile(dir + "/in.txt", &events, &error)) << error;
  // An assertion that ends the test, because the checks below index up to events[6].
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(events[0].frame, 2);
  EXPECT_EQ(events[0].id, 7);
  EXPECT_FLOAT_EQ(events[0].y, 50.5f);
  // The names in the file become Android key codes: back is 4 and menu is 82.
  EXPECT_EQ(events[2].keyCode, 4);
  EXPECT_EQ(events[3].keyCode, 82);
  EXPECT_FLOAT_EQ(events[4].z, 0.98f);
  EXPECT_EQ(events[5].kind, stage2d::launcher::InputEvent::Pause);
  EXPECT_EQ(events[6].kind, stage2d::launcher::InputEvent::Resume);
}

TEST(Launcher, HeadlessRunWritesScreenshotsAndLog) {
  const std::string dir = tempDir();
  std::ofstream(dir + "/in.txt") << "1 touch down 0 480 320\n2 touch up 0 480 320\n3 key back\n";
  // Six frames at 1/60 s are only 0.1 s, so the logo is still on screen at the end. A screenshot
  // every 3 frames gives files numbered 3 and 6, counted from 1 and padded to five digits.
  RunResult r = run(kRun + " --frames 6 --fixed-dt 0.0166667 --size 300x200 --writable " + dir + "/w --screenshot " +
              dir + "/last.png --screenshot-every 3 " + dir + "/shots --log " + dir + "/run.log --input " + dir +
              "/in.txt");
  ASSERT_EQ(r.code, 0) << r.output;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(stage2d::sgLoadPNG(dir + "/last.png", &w, &h, &rgba));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  // The logo scene: the partner logo's light centre over the blue background logo,
  // which covers the whole surface at scale 2.
  Pixel centre = pixelAt(rgba, w, 150, 100), corner = pixelAt(rgba, w, 5, 5);
  // Check these pixels before the loads below, which reuse w, h and rgba for the numbered
  // screenshots.
  EXPECT_GT(centre.r, 230);
  EXPECT_GT(centre.g, 230);
  EXPECT_GT(centre.b, 200);
  EXPECT_LT(corner.r, 60);
  EXPECT_GT(corner.b, 80);
  EXPECT_TRUE(stage2d::sgLoadPNG(dir + "/shots/frame_00003.png", &w, &h, &rgba));
  EXPECT_TRUE(stage2d::sgLoadPNG(dir + "/shots/frame_00006.png", &w, &h, &rgba));
  const std::string log = readFile(dir + "/run.log");
  EXPECT_NE(log.find("surface 300x200"), std::string::npos) << log;
  EXPECT_NE(log.find("stage2d-run: 6 frames"), std::string::npos) << log;
  // The test never creates this folder, so its presence shows that the launcher did.
  EXPECT_EQ(access((dir + "/w").c_str(), F_OK), 0);
}

TEST(Launcher, WindowRunUnderAVirtualDisplay) {
  if (system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string dir = tempDir();
  // One virtual display for both runs: a size beyond the window context's GL limits
  // is refused, then a window run draws.
  RunResult r = run("xvfb-run -a sh -c '" + kRun + " --window --frames 1 --size 100000x8; echo \"too large: $?\"; exec " +
                    kRun + " --window --frames 5 --fixed-dt 0.0166667 --size 320x200 --screenshot " + dir +
                    "/window.png'");
  // r.code is the status of the second run alone, since exec replaces the shell with it. The first
  // run's status is visible only in the echoed "too large: 2".
  EXPECT_NE(r.output.find("larger than the GL driver's surfaces"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("too large: 2"), std::string::npos) << r.output;
  ASSERT_EQ(r.code, 0) << r.output;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(stage2d::sgLoadPNG(dir + "/window.png", &w, &h, &rgba));
  EXPECT_EQ(w, 320);
  EXPECT_GT(pixelAt(rgba, w, 160, 100).r, 230);  // the partner logo's centre, drawn in the window
}

TEST(Launcher, ArchivesAlreadyInTheWritableFolderAreNotReplaced) {
  const std::string dir = tempDir();
  // Both runs share one writable folder, which is what the test is about. 100 frames of 1/60 s
  // make about 1.67 s, enough to get past the 1.5 s logo and start the game's script.
  const std::string args = " --frames 100 --fixed-dt 0.0166667 --size 200x100 --writable " + dir + "/w";
  RunResult first = run(kRun + args);
  ASSERT_EQ(first.code, 0) << first.output;
  EXPECT_NE(first.output.find("[python] >>> demo: started"), std::string::npos) << first.output;
  // Another game in the writable folder's archive: the next start runs it, not the package's.
  const std::string game = dir + "/other";
  system(("mkdir -p " + game).c_str());
  // The script is Python 2, and the stream closes here, before the packer reads the folder.
  std::ofstream(game + "/game.py") << "def __GameMain__():\n    print 'other game'\n";
  RunResult pack = run(std::string(STAGE2D_PYTHON) + " " + STAGE2D_MAKE_PPK + " game " + dir + "/w/bin/game.ppk " + game);
  ASSERT_EQ(pack.code, 0) << pack.output;
  RunResult second = run(kRun + args);
  ASSERT_EQ(second.code, 0) << second.output;
  EXPECT_NE(second.output.find("[python] >>> other game"), std::string::npos) << second.output;
  // The package's game must not run as well as the replacement, so its start line has to be
  // absent.
  EXPECT_EQ(second.output.find("demo: started"), std::string::npos);
}
