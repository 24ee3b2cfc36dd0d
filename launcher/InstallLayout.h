// Where stage2d-run finds what it ships with: every path is relative to the
// folder of the executable itself, so the same program runs from its build folder
// and from an installed tree (bin/stage2d-run, lib/libgame.so, share/stage2d/).
#pragma once

#include <string>

namespace stage2d {
namespace launcher {

std::string executableDir();                         // the folder of the running executable; "." if unknown
std::string besideExecutable(const std::string& relative);  // relative as is when absolute, else under executableDir()
std::string besideExecutableList(const std::string& relatives);  // the same for each entry of a ':' list

}  // namespace launcher
}  // namespace stage2d
