// The engine's application: the one object the platform drives through the
// app's life. Constructing it registers it as the shared application; on this
// platform run() calls the launch handler once and returns (the platform's
// renderer then drives the frames).
#pragma once

namespace stage2d {

class SGApplication {
 public:
  SGApplication();                                  // becomes the shared application
  virtual ~SGApplication();

  virtual bool applicationDidFinishLaunching() = 0; // the launch handler
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  int run();                                        // calls the launch handler; 0 when it succeeded
  static SGApplication* sharedApplication();        // null before one is made
};

}  // namespace stage2d
