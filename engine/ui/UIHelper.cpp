/*
 * Finds widgets in a tree for three public searches that differ only in the test they hand to one
 * shared walk. The walk keeps its own stack of widgets still to visit and stops at the first
 * match.
 */
#include "engine/ui/UIHelper.h"

#include <vector>


namespace stage2d {
namespace extension {

namespace {

// Iterative, so that a deep tree cannot exhaust the stack.
template <class Match>
UIWidget* seek(UIWidget* root, Match&& match) {
  if (!root) return nullptr;
  std::vector<UIWidget*> pending{root};
  while (!pending.empty()) {
    UIWidget* w = pending.back();
    pending.pop_back();
    if (match(w)) return w;
    const std::vector<UIWidget*>& children = w->getWidgetChildren();
    // Pushed last to first, so the first child is popped next: children A, B go on as B, A, and
    // A's whole subtree is visited before B.
    for (size_t i = children.size(); i-- > 0;) pending.push_back(children[i]);
  }
  return nullptr;
}

}  // namespace

UIWidget* UIHelper::seekWidgetByTag(UIWidget* root, int tag) {
  return seek(root, [tag](UIWidget* w) { return w->getTag() == tag; });
}

UIWidget* UIHelper::seekWidgetByName(UIWidget* root, const char* name) {
  if (!name) return nullptr;
  return seek(root, [name](UIWidget* w) { return w->getName() == name; });
}

UIWidget* UIHelper::seekWidgetByRelativeName(UIWidget* root, const char* name) {
  if (!name) return nullptr;
  return seek(root, [name](UIWidget* w) {
    UILayoutParameter* p = w->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE);
    return p && p->relativeName == name;
  });
}

}  // namespace extension
}  // namespace stage2d
