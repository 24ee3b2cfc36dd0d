// Watches a folder tree for saved changes (inotify): a file written, touched,
// created, moved or deleted anywhere below it. Editor back-ups ("~", ".swp"),
// hidden files and byte code are left out.
#pragma once

#include <map>
#include <string>

namespace stage2d {
namespace launcher {

class FolderWatch {
 public:
  ~FolderWatch();
  bool start(const std::string& dir, std::string* error);  // false with *error when it cannot watch dir
  std::string changed();  // the path of a file changed since the last call, or ""; never blocks

 private:
  void watchTree(const std::string& dir);
  int m_fd = -1;
  std::map<int, std::string> m_dirs;  // watch descriptor -> folder
};

}  // namespace launcher
}  // namespace stage2d
