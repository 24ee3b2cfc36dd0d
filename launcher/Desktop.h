// What the launcher adds for a game developer on the desktop: the built-in logos,
// the report of stale archives in a reused writable folder, the log's level filter.
#pragma once

#include <string>
#include <vector>

namespace stage2d {
namespace launcher {

// The logo images the start-up scene shows.
extern const char* const kLogoImages[2];

// When the assets lack a logo image, the file utilities are given `builtinDir` as a
// second search path after the assets (one log line says so) and true is returned:
// call endBuiltinLogos() once the logo scene is made, so that the scripts never see
// that search path.
bool supplyBuiltinLogos(const std::string& assets, const std::string& builtinDir);
void endBuiltinLogos();

// The archives (bin/game.ppk unless `scriptsFolder`, bin/system.ppk) whose copy in the
// writable folder differs from the assets' one: one warning each, naming the rule and
// --fresh-writable. With `fresh`, those copies are removed instead, so that the host
// copies the assets' archives again.
void checkWritableArchives(const std::string& assets, const std::string& writable, bool scriptsFolder, bool fresh);

// Replaces the log's stderr and file output by one that drops lines below `minLevel`
// (a LogLevel); the scripts' stderr ("[python-error]") counts as an error. False when
// the log file cannot be opened.
bool filterLog(int minLevel, const std::string& logFile);

}  // namespace launcher
}  // namespace stage2d
