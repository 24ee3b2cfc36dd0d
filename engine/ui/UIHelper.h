// Searches of a widget tree: depth first, the root itself first, children in
// drawing order. Each returns null when nothing matches.
#pragma once

#include "engine/ui/UIWidget.h"

namespace stage2d {
namespace extension {

class UIHelper {
 public:
  static UIWidget* seekWidgetByTag(UIWidget* root, int tag);
  static UIWidget* seekWidgetByName(UIWidget* root, const char* name);
  // The widget whose relative layout parameter names it `name` among its siblings.
  static UIWidget* seekWidgetByRelativeName(UIWidget* root, const char* name);
};

}  // namespace extension
}  // namespace stage2d
