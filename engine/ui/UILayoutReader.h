// The layout reader: builds a widget tree, and the timelines that animate it,
// from a layout file in its JSON form or its binary form (docs/layout-format.md).
// Both forms carry the same fields under the same key names; the binary one
// names keys by their number in the key table below and needs no text parsing.
//
// A widget of a kind the reader does not know is skipped with its children,
// an image that is not there is left out; both are logged, and the rest of the
// tree loads. Bytes that are not a layout (wrong magic, not JSON, no root
// widget, cut or corrupt data) give null and build nothing.
#pragma once

#include <cstddef>
#include <string>

#include "engine/ui/UIWidget.h"

namespace stage2d {
namespace extension {

// Key numbers of the binary form; the names are the JSON form's member names.
enum LayoutKey : int {
  LK_KIND = 0, LK_NAME, LK_TAG, LK_POSITION, LK_SIZE, LK_ANCHOR, LK_VISIBLE, LK_TOUCH_ENABLED, LK_ZORDER,
  LK_SCALE, LK_ROTATION, LK_OPACITY, LK_COLOR, LK_SIZE_PERCENT, LK_POSITION_PERCENT, LK_BACKGROUND_IMAGE,
  LK_BACKGROUND_COLOR, LK_BACKGROUND_COLOR_TYPE, LK_BACKGROUND_COLOR_OPACITY, LK_CLIPPING, LK_LAYOUT_TYPE,
  LK_NORMAL, LK_PRESSED, LK_DISABLED, LK_TITLE, LK_FONT_SIZE, LK_FONT_NAME, LK_TEXT, LK_IMAGE, LK_SCALE9,
  LK_PLACE_HOLDER, LK_MAX_LENGTH, LK_CHAR_MAP, LK_ITEM_WIDTH, LK_ITEM_HEIGHT, LK_START_CHAR, LK_BAR,
  LK_PROGRESS_BAR, LK_BALL, LK_PERCENT, LK_DIRECTION, LK_INNER_SIZE, LK_BOUNCE, LK_ITEMS_MARGIN, LK_GRAVITY,
  LK_ENABLED, LK_RELATIVE_NAME, LK_ALIGN, LK_FRAME, LK_UNIT_TIME, LK_LOOP, LK_WIDGET,
  LK_COUNT
};
// Value types of the binary form.
enum LayoutValueType : int { LV_NUMBER = 1, LV_STRING = 2, LV_BOOL = 3, LV_PAIR = 4, LV_COLOR = 5 };

class UILayoutReader {
 public:
  static UILayoutReader* getInstance();
  static const char* keyName(int key);                     // null outside the table
  static LayoutValueType keyType(int key);

  // The root widget (autoreleased) or null. The file's timelines go to
  // UIActionStore under the file name given.
  UIWidget* widgetFromJsonFile(const char* fileName);
  UIWidget* widgetFromBinaryFile(const char* fileName);
  UIWidget* widgetFromJsonData(const char* data, std::size_t size, const std::string& fileName);
  UIWidget* widgetFromBinaryData(const unsigned char* data, std::size_t size, const std::string& fileName);

  static constexpr int kMaxDepth = 64;                     // deeper widgets are skipped (logged)
};

}  // namespace extension
}  // namespace stage2d
