// Scrolling containers and layout files on the headless surface (Mesa llvmpipe).
//
// 1. Frame time of a list view of 10,000 rows against one of 100 rows, in the
//    same run: the same view (300 x 500 points, rows 40 high with a solid
//    colour), scrolled half way, drawing the same rows on screen. Rows far from
//    the view are not visited, so the long list should cost about what the
//    short one does. Goal: at most 1.5x.
// 2. Loading the same 500-widget layout (layout500.json, and layout500.layout
//    made from it by scripts/layout_to_binary.py) from its binary form against
//    its JSON form: milliseconds a load, widgets built included, and the ratio.
//    Goal: at most 0.33x. Before the timing, each form's tree is checked to be
//    the same (kinds, names, tags, places, sizes, texts). The mixed layout has
//    buttons, labels and text fields: a label's and a text field's size follows
//    its text, so their text is set out (measured from the cached glyphs) as
//    they are built, the same work in both forms; rasterising it waits until the
//    text is drawn, which a load does not do. layout500_plain is the same tree of
//    plain widgets, layouts and image views, where reading the file is a larger
//    part of the load.
//    Where the time goes (RelWithDebInfo, llvmpipe machine, 50 loads): about
//    0.12 ms a binary load of layout500 against 0.41 ms for JSON (0.30x), 0.074
//    against 0.32 ms for layout500_plain (0.23x). What is left of a binary load
//    is mostly making the widgets and the renderers they cannot do without
//    (allocation, node constructors, the text renderers' sprites) and reading
//    the fields; parsing the text is most of what the JSON form costs on top.
//
//   widgets_scroll_bench [frames] [loads]     (default 120 frames, 50 loads)
#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/SGObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGGLSurface.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGGLView.h"
#include "engine/scene/SGScene.h"
#include "engine/ui/UILayoutReader.h"
#include "engine/ui/UIListView.h"
#include "engine/ui/UITimeline.h"
#include "engine/ui/UIWidgets.h"

using namespace stage2d;
using namespace stage2d::extension;

namespace {

constexpr int kWidth = 960, kHeight = 640;

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

UIListView* listOf(int rows) {
  UIListView* list = UIListView::create();
  list->setSize(SGSize(300, 500));
  list->setPosition(SGPoint(330, 70));
  list->setItemsMargin(4);
  for (int i = 0; i < rows; ++i) {
    UILayout* row = UILayout::create();
    row->setSize(SGSize(280, 40));
    row->setBackGroundColorType(LAYOUT_COLOR_SOLID);
    row->setBackGroundColor(sgColor3B{static_cast<uint8_t>(i * 37), 120, 200});
    list->pushBackCustomItem(row);
  }
  list->refreshView();
  list->jumpToPercentVertical(50);
  return list;
}

// Milliseconds a frame over `frames` frames with the list on the stage, GL work included.
double frameTime(int rows, int frames) {
  SGScene* scene = SGScene::create();
  scene->addChild(listOf(rows));
  SGDirector* director = SGDirector::getInstance();
  director->replaceScene(scene);
  for (int i = 0; i < 10; ++i) {  // the scene in place, the rows laid out, the GL warm
    Clock::advance(1.0 / 60);
    director->mainLoop();
  }
  glFinish();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    Clock::advance(1.0 / 60);
    director->mainLoop();
    glFinish();
  }
  return msSince(start) / frames;
}

// A widget and everything below it, one line a widget: what both forms must build alike.
void describe(UIWidget* w, int depth, std::string* out) {
  char line[256];
  const SGPoint p = w->getPosition();
  const SGSize s = w->getSize();
  std::snprintf(line, sizeof line, "%*s%s %s %d (%.2f, %.2f) %.2f x %.2f", depth * 2, "", w->getDescription().c_str(),
                w->getName().c_str(), w->getTag(), p.x, p.y, s.width, s.height);
  *out += line;
  if (auto* label = dynamic_cast<UILabel*>(w)) *out += " \"" + label->getStringValue() + "\"";
  if (auto* button = dynamic_cast<UIButton*>(w)) *out += " \"" + button->getTitleText() + "\"";
  if (auto* field = dynamic_cast<UITextField*>(w)) *out += " \"" + field->getShownText() + "\"";
  *out += "\n";
  for (UIWidget* child : w->getWidgetChildren()) describe(child, depth + 1, out);
}

// Milliseconds a load of `file`, the widgets it builds freed between loads.
template <class Load>
double loadTime(Load&& load, int loads) {
  double spent = 0;
  for (int i = 0; i < loads; ++i) {
    SGAutoreleasePool pool;
    auto start = std::chrono::steady_clock::now();
    UIWidget* root = load();
    spent += msSince(start);
    if (!root) {
      std::fprintf(stderr, "widgets_scroll_bench: the layout did not load\n");
      std::exit(1);
    }
    pool.drain();
  }
  return spent / loads;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 120;
  const int loads = argc > 2 ? std::atoi(argv[2]) : 50;
  log::setStderr(false);
  std::string error;
  auto surface = SGGLSurface::createHeadless(kWidth, kHeight, &error);
  if (!surface || !surface->makeCurrent()) {
    std::fprintf(stderr, "widgets_scroll_bench: no headless GL surface: %s\n", error.c_str());
    return 1;
  }
  Clock::setManual(true);
  SGAutoreleasePool bottom;
  SGGLView* view = SGGLView::create();
  view->setFrameSize(kWidth, kHeight);
  view->setDesignResolutionSize(kWidth, kHeight, kResolutionShowAll);
  SGDirector* director = SGDirector::getInstance();
  director->setOpenGLView(view);
  director->setProjection(kSGDirectorProjection2D);
  director->runWithScene(SGScene::create());

  printf("%d frames each, %d x %d headless\n\n", frames, kWidth, kHeight);
  const double short_ = frameTime(100, frames);
  const double long_ = frameTime(10000, frames);
  printf("list view of 100 rows       %8.3f ms a frame\n", short_);
  printf("list view of 10,000 rows    %8.3f ms a frame   ratio %.2fx (goal: at most 1.5x)\n\n", long_,
         long_ / short_);

  UILayoutReader* reader = UILayoutReader::getInstance();
  for (const char* name : {"layout500", "layout500_plain"}) {
    const std::string json = std::string(STAGE2D_BENCH_LAYOUTS) + "/" + name + ".json";
    const std::string binary = std::string(STAGE2D_BENCH_LAYOUTS) + "/" + name + ".layout";
    {
      SGAutoreleasePool pool;
      UIWidget* fromJson = reader->widgetFromJsonFile(json.c_str());
      UIWidget* fromBinary = reader->widgetFromBinaryFile(binary.c_str());
      std::string a, b;
      if (fromJson) describe(fromJson, 0, &a);
      if (fromBinary) describe(fromBinary, 0, &b);
      if (a.empty() || a != b) {
        std::fprintf(stderr, "widgets_scroll_bench: the two forms of %s do not build the same tree\n", name);
        return 1;
      }
    }
    loadTime([&] { return reader->widgetFromJsonFile(json.c_str()); }, 3);  // caches and fonts warm
    const double fromJson = loadTime([&] { return reader->widgetFromJsonFile(json.c_str()); }, loads);
    const double fromBinary = loadTime([&] { return reader->widgetFromBinaryFile(binary.c_str()); }, loads);
    printf("%-16s JSON     %8.3f ms a load\n", name, fromJson);
    printf("%-16s binary   %8.3f ms a load   ratio %.2fx (goal: at most 0.33x)\n", name, fromBinary,
           fromBinary / fromJson);
  }
  UIActionStore::getInstance()->clear();
  return 0;
}
