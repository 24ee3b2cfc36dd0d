// The game developer's loop on the desktop: a folder of scripts, restarts on a
// change, exit statuses, the error log, built-in logos, stale archives, recording.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/SGGLSurface.h"
#include "launcher/Options.h"
#include "tests/launcher/Processes.h"

using namespace stage2d_test;

namespace {

// Runs the launcher as a separate process on small script folders and judges it from outside, by
// exit status, log text and screenshots. Headless runs go through run(), which waits for the end,
// while window sessions start in the background on a virtual display and are followed through
// their log file. A fixed time step ties game time to the frame number, which is what lets tests
// expect exact frame and error counts. Each test works in its own temporary folder; runs that
// share a writable folder also share the archives copied into it. The option parser's input lines
// are tested directly, without a process.
const std::string kRun = STAGE2D_RUN;
const std::string kGames = STAGE2D_SOURCE "/tests/launcher/games/";
// A 0.05 s step: the logo's 1.5 s are 30 frames.
const std::string kQuick = " --fixed-dt 0.05 --size 200x100";

int count(const std::string& text, const std::string& part) {
  int n = 0;
  // The search goes on one character after each match, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Builds an assets folder holding just the two archives and no logo images, which the built-in
// logo test relies on. A second call with the same folder replaces game.ppk. The builder's output
// is returned, but a failed build is not reported here: it shows in the run that follows.
std::string pack(const std::string& gameDir, const std::string& assets) {
  system(("mkdir -p " + assets + "/bin && cp " STAGE2D_ASSETS "/bin/system.ppk " + assets + "/bin/").c_str());
  return run(std::string(STAGE2D_PYTHON) + " " + STAGE2D_MAKE_PPK + " game " + assets + "/bin/game.ppk " + gameDir)
      .output;
}

}  // namespace

TEST(LauncherDesktop, ExitStatusSaysHowTheGameStarted) {
  const std::string dir = tempDir();
  struct Case {
    const char* game;
    const char* flags;
    int code;
    const char* says;
  } cases[] = {
      {"touch_marks", "", 0, "[python] >>> touch_marks: ready"},
      {"no_import", "", 3, "No module named no_such_module"},
      {"main_raises", "", 4, "***** cannot start"},
      {"no_main", "", 4, "has no callable __GameMain__"},
      {"tick_error", "", 0, "ValueError: the tick failed"},
      {"tick_error", " --strict", 5, "--strict: 9 script errors reported: exit status 5"},
      {"touch_marks", " --strict", 0, "touch_marks: ready"},
  };
  // The table separates a game module that cannot be imported (3), a main function that raises or
  // is missing (4), and script errors under --strict (5). Without --strict, errors in a tick leave
  // the status at 0. The 9 errors fit the 40 frames: ticks begin after 31.
  for (const Case& c : cases) {
    RunResult r = run(kRun + " --frames 40" + kQuick + " --writable " + dir + "/w --scripts " + kGames + c.game + c.flags);
    EXPECT_EQ(r.code, c.code) << c.game << c.flags << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.game << c.flags << "\n" << r.output;
  }
  // A game that does not start ends the run at once, without waiting for --frames.
  RunResult r = run(kRun + " --frames 100000" + kQuick + " --writable " + dir + "/w --scripts " + kGames + "no_import");
  EXPECT_EQ(r.code, 3);
  // 30 frames of logo and two more, out of the 100000 asked for.
  EXPECT_NE(r.output.find("stage2d-run: 32 frames"), std::string::npos) << r.output;
}

// The modules of an archive have no files on disk: the source lines come from the
// archive. The error of every frame is logged once, then counted once a second.
TEST(LauncherDesktop, CallbackErrorsShowTheirSourceLinesAndAreCollapsed) {
  const std::string dir = tempDir();
  // Packed rather than passed with --scripts, so that the traceback has to find its source text
  // inside the archive.
  pack(kGames + "tick_error", dir + "/assets");
  RunResult r = run(kRun + " --frames 100" + kQuick + " --writable " + dir + "/w --assets " + dir + "/assets");
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(count(r.output, "Traceback (most recent call last):"), 1) << r.output;
  EXPECT_NE(r.output.find("[python-error] >>>   File \"game.py\", line 8, in tick"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("[python-error] >>>     ticks.fail(dt)"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("[python-error] >>>     raise ValueError('the tick failed')"), std::string::npos)
      << r.output;
  // 69 failing frames: the first in full, the repeats counted for a second at a
  // time, the last ones when the host ends.
  EXPECT_EQ(count(r.output, "the same error 21 more times in 1.0 s: ValueError: the tick failed @ ticks.py:2"), 3)
      << r.output;
  // The sum covers every failing frame: 1 in full, 3 times 21 repeats and these last 5 make 69.
  EXPECT_NE(r.output.find("the same error 5 more times in 0.2 s"), std::string::npos) << r.output;
}

TEST(LauncherDesktop, LogLevelFiltersTheLog) {
  const std::string dir = tempDir();
  // With 31 frames before the first tick, 33 leave two failing ones, enough for the error to reach
  // the log.
  RunResult r = run(kRun + " --frames 33" + kQuick + " --writable " + dir + "/w --log-level error --log " + dir +
                    "/run.log --scripts " + kGames + "tick_error");
  ASSERT_EQ(r.code, 0) << r.output;
  // The console output and the file given with --log must be filtered alike.
  for (const std::string& text : {r.output, readFile(dir + "/run.log")}) {
    EXPECT_EQ(text.find("I/stage2d: surface"), std::string::npos) << text;
    EXPECT_EQ(text.find("tick_error: started"), std::string::npos) << text;
    EXPECT_NE(text.find("ValueError: the tick failed"), std::string::npos) << text;  // the scripts' stderr
  }
  r = run(kRun + " --frames 1 --log-level loud");
  // A bad option value has a status of its own, apart from those of a game that fails to start.
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("--log-level wants debug, info, warn or error"), std::string::npos) << r.output;
}

TEST(LauncherDesktop, AssetsWithoutLogosShowTheBuiltInOnes) {
  const std::string dir = tempDir();
  pack(kGames + "touch_marks", dir + "/assets");
  // Ten frames of 0.05 s are 0.5 s, well inside the logo's 1.5 s, so the screenshot is taken while
  // the logos still show.
  RunResult r = run(kRun + " --frames 10 --fixed-dt 0.05 --size 300x200 --writable " + dir + "/w --assets " + dir +
                    "/assets --screenshot " + dir + "/logo.png");
  ASSERT_EQ(r.code, 0) << r.output;
  // Exactly one notice for the whole run, not one for each frame or each missing image.
  EXPECT_EQ(count(r.output, "the start-up shows the built-in logos"), 1) << r.output;
  EXPECT_NE(r.output.find("no images/logo/logob.png, images/logo/qz.png"), std::string::npos) << r.output;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(stage2d::sgLoadPNG(dir + "/logo.png", &w, &h, &rgba));
  EXPECT_GT(pixelAt(rgba, w, 150, 100).r, 230);  // the partner logo's light centre
  EXPECT_GT(pixelAt(rgba, w, 5, 5).b, 80);       // over the blue background logo
  // The game's own logos are used when it has them, without a word.
  r = run(kRun + " --frames 1 --fixed-dt 0.05 --size 300x200 --writable " + dir + "/w2");
  EXPECT_EQ(r.output.find("built-in logos"), std::string::npos) << r.output;
}

TEST(LauncherDesktop, AStaleWritableArchiveIsReportedAndRefreshedOnRequest) {
  const std::string dir = tempDir();
  const std::string game = dir + "/game";
  system(("mkdir -p " + game).c_str());
  std::ofstream(game + "/game.py") << "def __GameMain__():\n    print 'version 1'\n";
  pack(game, dir + "/assets");
  // Every run below uses the same writable folder, so the archive that the first run copies there
  // is what the later ones find.
  const std::string args = kRun + " --frames 32" + kQuick + " --writable " + dir + "/w --assets " + dir + "/assets";
  RunResult r = run(args);
  ASSERT_NE(r.output.find("version 1"), std::string::npos) << r.output;
  // A copy just made equals its source, so the first run must not warn.
  EXPECT_EQ(r.output.find("differs from"), std::string::npos) << r.output;
  std::ofstream(game + "/game.py") << "def __GameMain__():\n    print 'version 2'\n";
  pack(game, dir + "/assets");
  r = run(args);
  // The new archive is in the assets, but the copy in the writable folder wins and the old script
  // still runs.
  EXPECT_NE(r.output.find("version 1"), std::string::npos) << r.output;  // as on the device
  EXPECT_NE(r.output.find(dir + "/w/bin/game.ppk differs from " + dir + "/assets/bin/game.ppk"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("run with --fresh-writable"), std::string::npos) << r.output;
  r = run(args + " --fresh-writable");
  EXPECT_NE(r.output.find("version 2"), std::string::npos) << r.output;
  // Without the flag again: the refresh replaced the copy itself, so version 2 stays and nothing
  // differs any more.
  r = run(args);
  EXPECT_NE(r.output.find("version 2"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("differs from"), std::string::npos) << r.output;
}

TEST(LauncherDesktop, LibgameLinksNoWindowSystem) {
  RunResult r = run("readelf -d " STAGE2D_LIBGAME);
  ASSERT_EQ(r.code, 0) << r.output;
  // Makes sure that readelf listed libraries at all; with an empty list the checks below would
  // pass without proving anything.
  ASSERT_NE(r.output.find("(NEEDED)"), std::string::npos) << r.output;
  for (const char* library : {"glfw", "libX", "xcb", "wayland"})
    EXPECT_EQ(r.output.find(library), std::string::npos) << library << "\n" << r.output;
  // The launcher does link the window library, which also shows that such a dependency appears in
  // this listing.
  EXPECT_NE(run("readelf -d " STAGE2D_RUN).output.find("libglfw"), std::string::npos);
}

TEST(LauncherOptions, InputLinesAreSortedAndWrittenBack) {
  const std::string dir = tempDir();
  // The lines are out of order on purpose, and two share the number 2: sorting must keep the touch
  // down ahead of the touch up.
  std::ofstream(dir + "/in.txt") << "9 key back\n2 touch down 1 10.5 20\n2 touch up 1 10.5 20\n0 pause\n";
  std::vector<stage2d::launcher::InputEvent> events;
  std::string error;
  ASSERT_TRUE(stage2d::launcher::readInputFile(dir + "/in.txt", &events, &error)) << error;
  std::string lines;
  for (const auto& e : events) lines += stage2d::launcher::inputLine(e) + "\n";
  EXPECT_EQ(lines, "0 pause\n2 touch down 1 10.5 20\n2 touch up 1 10.5 20\n9 key back\n");
  // Every kind reads back as itself; text no line can hold gives no line.
  const std::string kinds = "1 touch move 3 0.333333343 -7\n1 touch cancel 0 1 2\n2 key menu\n3 key backspace\n"
                            "4 text hello world\n5 accel 0.100000001 -0.5 9.80000019\n6 resume\n";
  std::ofstream(dir + "/kinds.txt") << kinds;
  events.clear();
  ASSERT_TRUE(stage2d::launcher::readInputFile(dir + "/kinds.txt", &events, &error)) << error;
  lines.clear();
  for (const auto& e : events) lines += stage2d::launcher::inputLine(e) + "\n";
  // Compared as text, so numbers must be written with enough digits to give the same float again,
  // such as 0.333333343 for a third.
  EXPECT_EQ(lines, kinds);
  stage2d::launcher::InputEvent text;
  text.kind = stage2d::launcher::InputEvent::Text;
  // A blank at either end, a '#' or a line break would not survive being written as one line and
  // read back, so inputLine() has to refuse each of them with an empty result.
  for (const char* blank : {" ", " a", "a ", "a#b", "a\nb"}) {
    text.text = blank;
    EXPECT_EQ(stage2d::launcher::inputLine(text), "") << blank;
  }
}

// ---------------------------------------------------------------- window sessions
class LauncherWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One display serves the whole suite. A null pointer afterwards means that none could be
    // started, and SetUp then skips each test before it can use the pointer.
    s_display = new VirtualDisplay;
    if (!s_display->start()) {
      delete s_display;
      s_display = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete s_display;
    s_display = nullptr;
  }
  void SetUp() override {
    if (!s_display) GTEST_SKIP() << "Xvfb is not installed";
  }
  // `env` is needed because startCommand() puts "exec" in front, and the shell would take a bare
  // DISPLAY=... after exec for the program's name. As env is replaced by the command in turn, the
  // process id stays that of the launcher.
  std::string onDisplay(const std::string& command) { return "env DISPLAY=" + s_display->name() + " " + command; }
  static VirtualDisplay* s_display;
};
VirtualDisplay* LauncherWindow::s_display = nullptr;

TEST_F(LauncherWindow, WatchRestartsTheGameWhenAScriptChanges) {
  const std::string dir = tempDir();
  system(("mkdir -p " + dir + "/game/levels").c_str());
  std::ofstream(dir + "/game/game.py") << "import levels.first\n"
                                          "def __GameMain__():\n    print 'watch: ' + levels.first.NAME\n";
  // An empty file, which makes the folder a package so that "import levels.first" works.
  std::ofstream(dir + "/game/levels/__init__.py");
  std::ofstream(dir + "/game/levels/first.py") << "NAME = 'one'\n";
  const std::string log = dir + "/out.txt";
  pid_t pid = startCommand(onDisplay(kRun + " --window --watch --frames 120 --fixed-dt 0.05 --size 200x100 --writable " +
                                     dir + "/w --scripts " + dir + "/game"),
                           log);
  // The script may change only after its first version has run; otherwise the launcher could start
  // with the new text and see no change.
  ASSERT_TRUE(waitForText(log, "[python] >>> watch: one", 20)) << readFile(log);
  std::ofstream(dir + "/game/levels/first.py") << "NAME = 'two'\n";  // a module in a folder below
  ASSERT_TRUE(waitForText(log, "[python] >>> watch: two", 20)) << readFile(log);
  const std::string output = readFile(log);
  EXPECT_NE(output.find("stage2d-run: " + dir + "/game/levels/first.py changed: restarting"), std::string::npos)
      << output;
  // `touch` alone restarts it too.
  ASSERT_EQ(system(("touch " + dir + "/game/game.py").c_str()), 0);
  // The message names game.py, so the restart for first.py cannot be mistaken for this one.
  ASSERT_TRUE(waitForText(log, "/game/game.py changed: restarting", 20)) << readFile(log);
  // The run still ends normally at its frame limit after two restarts. The wait also collects the
  // child process.
  EXPECT_EQ(waitCommand(pid), 0) << readFile(log);
}

TEST_F(LauncherWindow, ARecordedSessionReplaysToTheSameScreen) {
  ASSERT_TRUE(s_display->openInput()) << "no XTest on the display";
  const std::string dir = tempDir();
  // Both runs share these options: the same frame count, step, size and scripts, without which the
  // recorded events would not lead to the same picture.
  const std::string game = " --frames 150 --fixed-dt 0.05 --size 320x240 --scripts " + kGames + "touch_marks";
  const std::string log = dir + "/live.txt";
  pid_t pid = startCommand(onDisplay(kRun + " --window --record " + dir + "/session.txt --screenshot " + dir +
                                     "/live.png --writable " + dir + "/w1" + game),
                           log);
  // Input waits until the game is ready, as touches sent during the logo would not reach it.
  ASSERT_TRUE(waitForText(log, "touch_marks: ready", 20)) << readFile(log);
  s_display->moveTo(100, 80);
  s_display->button(true);
  s_display->moveTo(150, 120);
  s_display->button(false);
  s_display->key(0xff1b);  // Escape: the back key
  // The recording and the screenshot are read only after the process has ended, when both are
  // complete.
  ASSERT_EQ(waitCommand(pid), 0) << readFile(log);
  const std::string session = readFile(dir + "/session.txt");
  EXPECT_NE(session.find(" touch down 0 100 80\n"), std::string::npos) << session;
  EXPECT_NE(session.find(" touch up 0 150 120\n"), std::string::npos) << session;
  EXPECT_NE(session.find(" key back\n"), std::string::npos) << session;
  EXPECT_NE(session.find("# 150 frames"), std::string::npos) << session;

  // The replay has neither a window nor the display, and starts with a writable folder of its own,
  // so only the session file carries the input over.
  RunResult replay = run(kRun + " --input " + dir + "/session.txt --screenshot " + dir + "/replay.png --writable " +
                         dir + "/w2" + game);
  ASSERT_EQ(replay.code, 0) << replay.output;
  int w = 0, h = 0, w2 = 0, h2 = 0;
  std::vector<uint8_t> live, replayed;
  ASSERT_TRUE(stage2d::sgLoadPNG(dir + "/live.png", &w, &h, &live));
  ASSERT_TRUE(stage2d::sgLoadPNG(dir + "/replay.png", &w2, &h2, &replayed));
  Pixel up = pixelAt(live, w, 150, 120), background = pixelAt(live, w, 5, 5);
  // The two colour checks show that the touch and the back key really changed the picture. Without
  // them, two equally untouched screens would pass the comparison below.
  EXPECT_GT(up.b, 200) << "the square where the touch went up";
  EXPECT_GT(background.r, 100) << "the olive background after the back key";
  EXPECT_EQ(w, w2);
  EXPECT_EQ(h, h2);
  // Every byte must match. On failure this form prints the message instead of the 307200 bytes of
  // each image.
  EXPECT_TRUE(live == replayed) << "the replay's last frame differs from the session's";
}

// The archive builder runs under whichever Python runs it and leaves nothing
// behind when it fails.
TEST(LauncherDesktop, ArchivesPackUnderAnyPythonAndFailCleanly) {
  const std::string dir = tempDir();
  const std::string pack = std::string(" ") + STAGE2D_MAKE_PPK + " game ";
  RunResult two = run(std::string(STAGE2D_PYTHON) + pack + dir + "/two.ppk " + kGames + "tick_error");
  ASSERT_EQ(two.code, 0) << two.output;
  RunResult three = run("python3" + pack + dir + "/three.ppk " + kGames + "tick_error");
  ASSERT_EQ(three.code, 0) << three.output;
  // Both interpreters must produce the same archive byte for byte, not just two that load.
  EXPECT_EQ(readFile(dir + "/two.ppk"), readFile(dir + "/three.ppk"));
  // The script has a syntax error in its first line, so the builder fails while it handles the
  // game's source.
  system(("mkdir -p " + dir + "/broken && printf 'def f(:\\n' > " + dir + "/broken/game.py").c_str());
  RunResult broken = run("python3" + pack + dir + "/out/broken.ppk " + dir + "/broken");
  EXPECT_EQ(broken.code, 1);
  EXPECT_NE(broken.output.find(dir + "/broken/game.py, line 1: invalid syntax"), std::string::npos) << broken.output;
  // The builder has to make the out folder itself, since ls would otherwise print an error here.
  // With -A a leftover file whose name starts with a dot would be listed too.
  EXPECT_EQ(run("ls -A " + dir + "/out").output, "");
}
