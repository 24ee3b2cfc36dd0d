/*
 * Finds the running program's folder through /proc/self/exe and puts relative paths under it, one
 * at a time or in a ':' list, leaving absolute and empty ones as they are.
 */
#include "launcher/InstallLayout.h"

#include <limits.h>
#include <unistd.h>

namespace stage2d {
namespace launcher {

std::string executableDir() {
  char path[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";  // no /proc: the paths stay relative to the working folder
  const std::string exe(path, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string besideExecutable(const std::string& relative) {
  if (relative.empty() || relative[0] == '/') return relative;
  const std::string dir = executableDir();
  return dir == "/" ? dir + relative : dir + "/" + relative;
}

std::string besideExecutableList(const std::string& relatives) {
  std::string out;
  size_t start = 0;
  // With the executable in /opt/bin, "a:/b" becomes "/opt/bin/a:/b".
  while (start <= relatives.size()) {
    size_t end = relatives.find(':', start);
    if (end == std::string::npos) end = relatives.size();
    if (!out.empty()) out += ':';
    out += besideExecutable(relatives.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace launcher
}  // namespace stage2d
