/*
 * Reports a changed file below a folder by reading inotify events without blocking. start opens
 * the descriptor, and watchTree adds a watch for each folder it can reach, keeping the folder's
 * path in m_dirs. changed looks up an event's descriptor there to rebuild the full path, and calls
 * watchTree again for folders that appear later.
 */
#include "launcher/Watch.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace stage2d {
namespace launcher {
namespace {

// IN_CREATE is not among these: a new file counts once its writer closes it, not while it is still
// empty.
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;
constexpr uint32_t kEvents = kFileEvents | IN_CREATE;  // IN_CREATE: new folders are watched too

bool endsWith(const std::string& s, const char* end) {
  const size_t n = strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

// Files an editor or the interpreter writes beside the game's own.
bool ignored(const std::string& name) {
  return name.empty() || name[0] == '.' || endsWith(name, "~") || endsWith(name, ".swp") ||
         endsWith(name, ".pyc") || endsWith(name, ".pyo");
}

}  // namespace

FolderWatch::~FolderWatch() {
  if (m_fd >= 0) close(m_fd);
}

bool FolderWatch::start(const std::string& dir, std::string* error) {
  m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (m_fd < 0) {
    *error = std::string("cannot watch files: ") + strerror(errno);
    return false;
  }
  watchTree(dir);
  // watchTree returns no result; an empty map means that even the top folder got no watch.
  if (m_dirs.empty()) {
    *error = "cannot watch the folder " + dir;
    return false;
  }
  return true;
}

void FolderWatch::watchTree(const std::string& dir) {
  // A watch sees one folder's own entries: each folder below gets one of its own.
  int wd = inotify_add_watch(m_fd, dir.c_str(), kEvents);
  if (wd < 0) return;
  m_dirs[wd] = dir;
  // The listing comes after the watch, so a folder made in the meantime still raises an event.
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* entry = readdir(d)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || ignored(name)) continue;
    const std::string path = dir + "/" + name;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) watchTree(path);
  }
  closedir(d);
}

std::string FolderWatch::changed() {
  if (m_fd < 0) return "";
  alignas(inotify_event) char buffer[8192];
  std::string found;
  for (;;) {
    const ssize_t n = read(m_fd, buffer, sizeof buffer);
    if (n <= 0) break;  // EAGAIN: nothing more for now
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      // Events vary in length: a header, then len bytes of padded name. The step is taken before
      // any continue, or the loop would stay on one event.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      auto dir = m_dirs.find(e->wd);
      if (dir == m_dirs.end() || e->len == 0) continue;
      const std::string name = e->name;
      if (ignored(name)) continue;
      const std::string path = dir->second + "/" + name;
      if (e->mask & IN_ISDIR) {
        if (e->mask & (IN_CREATE | IN_MOVED_TO)) watchTree(path);  // a new folder of modules
        continue;
      }
      // Only the first path is kept, but reading goes on until the queue is empty, so one burst of
      // saves gives one report.
      if ((e->mask & kFileEvents) && found.empty()) found = path;
    }
  }
  return found;
}

}  // namespace launcher
}  // namespace stage2d
