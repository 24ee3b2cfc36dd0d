// A list view of 20 labelled rows, scrolled half way, drawn headless: the rows
// that the scroll position puts in the view show with their colours and labels,
// those scrolled out are not drawn (nor visited), and nothing shows outside the
// view. The screenshot goes to test-output/engine/widgets_scroll_list.png.
#include <string>

#include "engine/ui/UIListView.h"
#include "engine/ui/UIWidgets.h"
#include "gl_test_support.h"

namespace stage2d {
namespace {

using namespace extension;
using testing_support::Pixel;

constexpr int kWidth = 480, kHeight = 320;
constexpr int kRows = 20, kRowHeight = 40;
constexpr float kListX = 90, kListY = 60, kListW = 300, kListH = 200;

Pixel rowColour(int i) { return Pixel{i * 12, 255 - i * 12, 128, 255}; }

class ScrollPictures : public testing_support::GLSceneTest<kWidth, kHeight, kSGDirectorProjection2D, 8> {};

TEST_F(ScrollPictures, ListOfTwentyLabelledRowsScrolledHalfWay) {
  UIListView* list = UIListView::create();
  list->setSize(SGSize(kListW, kListH));
  list->setPosition(SGPoint(kListX, kListY));
  for (int i = 0; i < kRows; ++i) {
    UILayout* row = UILayout::create();
    row->setSize(SGSize(kListW, kRowHeight));
    row->setBackGroundColorType(LAYOUT_COLOR_SOLID);
    const Pixel c = rowColour(i);
    row->setBackGroundColor(sgc3(c.r, c.g, c.b));
    UILabel* label = UILabel::create();
    label->setText("Row " + std::to_string(i));
    label->setFontSize(20);
    label->setAnchorPoint(SGPoint(0, 0.5f));
    label->setPosition(SGPoint(10, kRowHeight / 2.0f));
    row->addChild(label);
    list->pushBackCustomItem(row);
  }
  scene->addChild(list);
  frame();
  list->jumpToPercentVertical(50);
  render("widgets_scroll_list");

  // Inner container 800 high at y = -(800 - 200) / 2 = -300: row i spans
  // 460 - 40i .. 500 - 40i in the view, so rows 8 to 11 fill it and rows 7 and 12
  // are cut by its top and bottom edges.
  ASSERT_EQ(list->getInnerContainer()->getPosition().y, -300);
  for (int i = 8; i <= 11; ++i) {
    const int y = static_cast<int>(kListY) + 480 - 40 * i;  // the row's middle
    expectPixel(static_cast<int>(kListX + kListW) - 20, y, rowColour(i));
    int light = 0;  // the label's glyphs at the row's left end
    for (int x = static_cast<int>(kListX) + 10; x < static_cast<int>(kListX) + 80; ++x)
      for (int dy = -8; dy <= 8; ++dy) light += at(x, y + dy).r > 230 && at(x, y + dy).g > 230 ? 1 : 0;
    EXPECT_GT(light, 20) << "row " << i << " has no label";
  }
  expectPixel(static_cast<int>(kListX) + 150, static_cast<int>(kListY + kListH) - 10, rowColour(7));
  expectPixel(static_cast<int>(kListX) + 150, static_cast<int>(kListY) + 10, rowColour(12));
  // Outside the view: the clear colour, no row.
  expectPixel(static_cast<int>(kListX) + 150, static_cast<int>(kListY + kListH) + 20, Pixel{0, 0, 0, 255});
  expectPixel(static_cast<int>(kListX) + 150, static_cast<int>(kListY) - 20, Pixel{0, 0, 0, 255});
  // Only the rows whose bottom lies within one and a half rows of the view (6 to 12) are visited.
  auto* inner = static_cast<UIScrollInnerContainer*>(list->getInnerContainer());
  EXPECT_EQ(inner->getVisitedChildCount(), 7u);
}

}  // namespace
}  // namespace stage2d
