// Hit testing a touch against a tree of 1,000 widgets (a screen-sized root layout,
// 9 row layouts, 110 buttons in each) with UIWidget::findTouchTarget, as a ratio
// to a plain loop over the same 1,000 widget rectangles, precomputed in world
// space. Both sides look for the front-most widget under each of the same points,
// front to back, and stop at the first hit; a quarter of the points fall between
// the buttons, so those visit every widget. Goal: at most 2x.
//
//   widgets_hit_test_bench [rounds]      (default 2000 rounds of 64 points)
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/base/SGObject.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIWidgets.h"

using namespace stage2d;
using namespace stage2d::extension;

namespace {

constexpr int kRows = 9, kPerRow = 110, kPoints = 64;
constexpr float kCell = 8, kButton = 7, kRowHeight = 60;

double seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Tree {
  UILayout* root = nullptr;
  std::vector<SGRect> rects;            // every widget's world rectangle, in drawing order
  std::vector<UIWidget*> widgets;       // the widget of each rectangle
};

// The tree; the root and rows are not touch-enabled (as panels usually are not).
Tree makeTree() {
  Tree t;
  t.root = UILayout::create();
  t.root->retain();
  t.root->setSize(SGSize(kPerRow * kCell, kRows * kRowHeight));
  t.rects.push_back(SGRect(0, 0, kPerRow * kCell, kRows * kRowHeight));
  t.widgets.push_back(t.root);
  for (int r = 0; r < kRows; ++r) {
    UILayout* row = UILayout::create();
    row->setSize(SGSize(kPerRow * kCell, kRowHeight));
    row->setPosition(SGPoint(0, r * kRowHeight));
    t.root->addChild(row);
    t.rects.push_back(SGRect(0, r * kRowHeight, kPerRow * kCell, kRowHeight));
    t.widgets.push_back(row);
    for (int i = 0; i < kPerRow; ++i) {
      UIButton* b = UIButton::create();
      b->setSize(SGSize(kButton, kButton));
      b->setAnchorPoint(SGPointZero);
      b->setPosition(SGPoint(i * kCell, 10));
      row->addChild(b);
      t.rects.push_back(SGRect(i * kCell, r * kRowHeight + 10, kButton, kButton));
      t.widgets.push_back(b);
    }
  }
  return t;
}

// The plain side: the front-most rectangle holding the point that belongs to a
// widget that takes touches (the buttons).
UIWidget* plainLoop(const Tree& t, const SGPoint& p) {
  for (size_t i = t.rects.size(); i-- > 0;) {
    if (t.rects[i].containsPoint(p) && t.widgets[i]->isTouchEnabled()) return t.widgets[i];
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
  Tree tree = makeTree();
  std::vector<SGPoint> points;
  srand(7);
  for (int i = 0; i < kPoints; ++i) {
    const int r = rand() % kRows, c = rand() % kPerRow;
    const float dy = i % 4 == 0 ? 30.0f : 12.0f;  // between the buttons, or on one
    points.push_back(SGPoint(c * kCell + 3, r * kRowHeight + dy));
  }
  // Both sides find the same widgets.
  for (const SGPoint& p : points) {
    if (UIWidget::findTouchTarget(tree.root, p) != plainLoop(tree, p)) {
      fprintf(stderr, "the two sides disagree at (%g, %g)\n", p.x, p.y);
      return 1;
    }
  }
  long found = 0;
  double best[2] = {1e9, 1e9};
  for (int trial = 0; trial < 5; ++trial) {
    double t0 = seconds();
    for (int r = 0; r < rounds; ++r)
      for (const SGPoint& p : points) found += UIWidget::findTouchTarget(tree.root, p) != nullptr;
    double t1 = seconds();
    for (int r = 0; r < rounds; ++r)
      for (const SGPoint& p : points) found += plainLoop(tree, p) != nullptr;
    double t2 = seconds();
    best[0] = std::min(best[0], t1 - t0);
    best[1] = std::min(best[1], t2 - t1);
  }
  const double n = double(rounds) * kPoints;
  printf("widgets in the tree: %zu, touches per side: %.0f (found %ld)\n", tree.rects.size(), n * 5, found);
  printf("widget tree   %8.1f ns a touch\n", best[0] / n * 1e9);
  printf("plain loop    %8.1f ns a touch\n", best[1] / n * 1e9);
  printf("ratio         %8.2f x (goal: at most 2)\n", best[0] / best[1]);
  tree.root->release();
  return 0;
}
