// Runs the unittest cases of one Python file in the interpreter that is running.
#pragma once

#include <string>

namespace stage2d {
namespace testing {

// Loads `testFile` as a module, runs its TestCase classes with a verbose text
// runner on the real stderr, and returns 0 when at least one test ran and all
// passed, else 1.
int runUnitTestFile(const std::string& testFile);

// The folder of a path ("." for a bare file name).
std::string folderOf(const std::string& path);

}  // namespace testing
}  // namespace stage2d
