// The application delegate: configures the director when the app starts, shows
// the logo scene, and after 1.5 seconds starts the script host, which runs the
// game's Python code from then on.
#pragma once

#include "engine/platform/SGApplication.h"

namespace stage2d {
namespace host {

class AppDelegate : public SGApplication {
 public:
  AppDelegate() = default;
  ~AppDelegate() override;

  bool applicationDidFinishLaunching() override;   // always true
  void applicationDidEnterBackground() override;   // animation stopped, music paused
  void applicationWillEnterForeground() override;  // animation started, music resumed

  void showLoadingScene();                         // the logo scene
  void showGameScene();                            // the script host runs the module "game"
};

}  // namespace host
}  // namespace stage2d
