// Processes that run beside a test: a command started in the background with its
// output in a file, and a virtual X display (Xvfb) with fake input (XTest, loaded
// at run time, so the build needs no X headers).
#pragma once

#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "tests/launcher/ProcessRun.h"

namespace stage2d_test {

// `command` through sh, its stdout and stderr going to `outputFile`.
inline pid_t startCommand(const std::string& command, const std::string& outputFile) {
  pid_t pid = fork();
  if (pid == 0) {
    const std::string line = "exec " + command + " > '" + outputFile + "' 2>&1";
    execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The exit status of `pid`, once it has ended (-1 when it was killed).
inline int waitCommand(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits until `file` holds `text` `times` times, for at most `seconds`.
inline bool waitForText(const std::string& file, const std::string& text, double seconds, int times = 1) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    const std::string content = readFile(file);
    int found = 0;
    for (size_t at = content.find(text); at != std::string::npos; at = content.find(text, at + 1)) ++found;
    if (found >= times) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class VirtualDisplay {
 public:
  // Starts Xvfb on a free display; false when there is none to start.
  bool start() {
    if (system("command -v Xvfb >/dev/null 2>&1") != 0) return false;
    int fds[2];
    if (pipe(fds) != 0) return false;
    m_pid = fork();
    if (m_pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the number and its newline in two writes, and dies if the
    // second finds the pipe closed: read up to the newline before closing.
    std::string number;
    char c = 0;
    for (;;) {
      ssize_t n = read(fds[0], &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty() || c != '\n') return false;
    m_name = ":" + number;
    return true;
  }
  ~VirtualDisplay() {
    if (m_x11 && m_display) m_close(m_display);
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  const std::string& name() const { return m_name; }

  // Fake input through XTest, at root window pixels (a window without a window
  // manager sits at the top left).
  bool openInput() {
    m_x11 = dlopen("libX11.so.6", RTLD_NOW);
    void* xtest = dlopen("libXtst.so.6", RTLD_NOW);
    if (!m_x11 || !xtest) return false;
    auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(m_x11, "XOpenDisplay"));
    m_close = reinterpret_cast<int (*)(void*)>(dlsym(m_x11, "XCloseDisplay"));
    m_flush = reinterpret_cast<int (*)(void*, int)>(dlsym(m_x11, "XSync"));
    m_keycode = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(m_x11, "XKeysymToKeycode"));
    m_motion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(xtest, "XTestFakeMotionEvent"));
    m_button = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtest, "XTestFakeButtonEvent"));
    m_key = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtest, "XTestFakeKeyEvent"));
    if (!open || !m_close || !m_flush || !m_keycode || !m_motion || !m_button || !m_key) return false;
    m_display = open(m_name.c_str());
    return m_display != nullptr;
  }
  void moveTo(int x, int y) { m_motion(m_display, -1, x, y, 0); sync(); }
  void button(bool down) { m_button(m_display, 1, down, 0); sync(); }
  void key(unsigned long keysym) {
    unsigned code = m_keycode(m_display, keysym);
    m_key(m_display, code, 1, 0);
    m_key(m_display, code, 0, 0);
    sync();
  }

 private:
  void sync() { m_flush(m_display, 0); }
  pid_t m_pid = -1;
  std::string m_name;
  void* m_x11 = nullptr;
  void* m_display = nullptr;
  int (*m_close)(void*) = nullptr;
  int (*m_flush)(void*, int) = nullptr;
  unsigned char (*m_keycode)(void*, unsigned long) = nullptr;
  int (*m_motion)(void*, int, int, int, unsigned long) = nullptr;
  int (*m_button)(void*, unsigned, int, unsigned long) = nullptr;
  int (*m_key)(void*, unsigned, int, unsigned long) = nullptr;
};

}  // namespace stage2d_test
