// [SECTION] key table and field values
// [SECTION] building widgets and timelines from fields
// [SECTION] the JSON form
// [SECTION] the binary form
// [SECTION] files
#include "engine/ui/UILayoutReader.h"

// RapidJSON's internal stacks start as null pointers and add to them before
// their first allocation; clang's pointer-overflow check stops at that. The
// arithmetic is never used on a null stack, so the check is left out for
// RapidJSON's own functions only.
#include <istream>  // standard headers RapidJSON pulls in, read before the attribute applies
#include <ostream>
#include <string>
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/LittleEndian.h"
#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/UIListView.h"
#include "engine/ui/UIPageView.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UITimeline.h"
#include "engine/ui/UIWidgets.h"

namespace stage2d {
namespace extension {

// ---------------------------------------------------------------- [SECTION] key table and field values

namespace {

// One row of the key table: the field's name in the JSON form and the one value type it may have.
// The binary form has no names; it uses the row's index as the key.
struct KeyRow {
  const char* name;
  LayoutValueType type;
};

// Indexed by the LK_ key, so a row's place has to match its key's value. The binary form stores
// that index as a byte, so moving rows changes what existing binary layouts mean. A key added to
// the enum without a row here would get a null name, which the comparison in keyNamed cannot take.
const KeyRow kKeys[LK_COUNT] = {
    {"kind", LV_STRING},          {"name", LV_STRING},
    {"tag", LV_NUMBER},           {"position", LV_PAIR},
    {"size", LV_PAIR},            {"anchor", LV_PAIR},
    {"visible", LV_BOOL},         {"touchEnabled", LV_BOOL},
    {"zOrder", LV_NUMBER},        {"scale", LV_PAIR},
    {"rotation", LV_NUMBER},      {"opacity", LV_NUMBER},
    {"color", LV_COLOR},          {"sizePercent", LV_PAIR},
    {"positionPercent", LV_PAIR}, {"backGroundImage", LV_STRING},
    {"backGroundColor", LV_COLOR}, {"backGroundColorType", LV_NUMBER},
    {"backGroundColorOpacity", LV_NUMBER}, {"clipping", LV_BOOL},
    {"layoutType", LV_NUMBER},    {"normal", LV_STRING},
    {"pressed", LV_STRING},       {"disabled", LV_STRING},
    {"title", LV_STRING},         {"fontSize", LV_NUMBER},
    {"fontName", LV_STRING},      {"text", LV_STRING},
    {"image", LV_STRING},         {"scale9", LV_BOOL},
    {"placeHolder", LV_STRING},   {"maxLength", LV_NUMBER},
    {"charMap", LV_STRING},       {"itemWidth", LV_NUMBER},
    {"itemHeight", LV_NUMBER},    {"startChar", LV_STRING},
    {"bar", LV_STRING},           {"progressBar", LV_STRING},
    {"ball", LV_STRING},          {"percent", LV_NUMBER},
    {"direction", LV_NUMBER},     {"innerSize", LV_PAIR},
    {"bounce", LV_BOOL},          {"itemsMargin", LV_NUMBER},
    {"gravity", LV_NUMBER},       {"enabled", LV_BOOL},
    {"relativeName", LV_STRING},  {"align", LV_NUMBER},
    {"frame", LV_NUMBER},         {"unitTime", LV_NUMBER},
    {"loop", LV_BOOL},            {"widget", LV_STRING},
};

// Looks a name up by a linear scan; -1 means the key is not in the table, which jsonFields takes
// as a member to pass over.
int keyNamed(std::string_view name) {
  for (int k = 0; k < LK_COUNT; ++k)
    if (name == kKeys[k].name) return k;
  return -1;
}

// A field's value; meaningful only while its key's bit in Fields::present is set.
// Plain members only: a record's table of fields then costs nothing to make, as
// nothing is written to a field before it is given. A text is followed by a NUL
// in both forms (RapidJSON's strings, the binary reader's copy of the string
// table), so it can be handed on as a C string.
struct Field {
  // The type decides which members below hold something: a for a number, a and b for a pair,
  // textData and textSize for a string, rgb for a colour, flag for a bool.
  LayoutValueType type;
  double a, b;
  const char* textData;
  std::size_t textSize;
  uint8_t rgb[3];
  bool flag;
  std::string_view text() const { return std::string_view(textData, textSize); }
  // Keeps only the pointer and length, so the bytes have to outlive the record.
  void setText(std::string_view t) {
    textData = t.data();
    textSize = t.size();
  }
  sgColor3B color() const { return sgColor3B{rgb[0], rgb[1], rgb[2]}; }
  void setColor(uint8_t r, uint8_t g, uint8_t b) {
    rgb[0] = r;
    rgb[1] = g;
    rgb[2] = b;
  }
};

// One record's fields by key. Strings view the parsed document's or the string table's bytes.
struct Fields {
  // The presence bits live in one uint64_t, so a 65th key would have no bit; this stops the build
  // instead.
  static_assert(LK_COUNT <= 64, "a bit per key");
  uint64_t present = 0;  // a bit per key: the values themselves are left unset until given
  Field f[LK_COUNT];
  // The shift binds tighter than the &, so this tests bit k: with present = 0b1000, has(3) is true
  // and has(2) is false.
  bool has(int k) const { return (present >> k & 1) != 0; }
  // Marks the key as given and hands back its slot, whose value is still unset; the caller has to
  // write it at once. Setting a key a second time overwrites the first value.
  Field& set(int k, LayoutValueType type) {
    present |= uint64_t{1} << k;
    f[k].type = type;
    return f[k];
  }
  double num(int k, double otherwise = 0) const { return has(k) ? f[k].a : otherwise; }
  // Clamps before the cast, because converting a double outside int's range is undefined: 3e9
  // becomes INT_MAX. Within the range the fraction is dropped, so 2.9 gives 2. No NaN gets this
  // far, as setNumber refuses it.
  int integer(int k, int otherwise = 0) const {
    if (!has(k)) return otherwise;
    return static_cast<int>(std::max<double>(INT_MIN, std::min<double>(INT_MAX, f[k].a)));
  }
  // The bounds apply to a given value only; `otherwise` is returned as it is.
  float clampedFloat(int k, float lo, float hi, float otherwise) const {
    return has(k) ? static_cast<float>(std::max<double>(lo, std::min<double>(hi, f[k].a))) : otherwise;
  }
  std::string str(int k) const { return has(k) ? std::string(f[k].text()) : std::string(); }
  // Suits names handed on as C strings. A text with a NUL inside appears cut there, while str()
  // keeps its full length.
  const char* cstr(int k) const { return has(k) ? f[k].textData : ""; }
  // Unlike the getters above, this has no fallback: check has(k) first, or it reads values that
  // were never written.
  SGPoint pair(int k) const { return SGPoint(static_cast<float>(f[k].a), static_cast<float>(f[k].b)); }
  bool flag(int k, bool otherwise) const { return has(k) ? f[k].flag : otherwise; }
  // A NaN or infinite number is treated as not given: no bit is set, and an earlier value for the
  // same key stays.
  void setNumber(int k, double v) {
    if (!std::isfinite(v)) return;
    set(k, LV_NUMBER).a = v;
  }
  // Both halves have to be finite; one bad half drops the whole pair.
  void setPair(int k, double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b)) return;
    Field& field = set(k, LV_PAIR);
    field.a = a;
    field.b = b;
  }
};

// Numbers of a record that the engine holds as float stay within this, so that
// casts and sizes stay meaningful.
constexpr double kCoordinateLimit = 1e7;
// Limits in double first, then narrows: 1e9 becomes 1e7, and a double too large for float never
// reaches the cast.
float coordinate(double v) { return static_cast<float>(std::max(-kCoordinateLimit, std::min(kCoordinateLimit, v))); }

// ---------------------------------------------------------------- [SECTION] building widgets and timelines

struct PendingNode {
  // A track of a timeline that knows its target by name only. storeAnimations looks the widget up
  // once the whole tree exists.
  std::string widget;
  std::vector<ActionFrame> frames;
};
// A timeline as read from either form, holding its own copies of the names. It stays apart from
// the engine's objects until the tree is complete, so a binary layout that turns out to be corrupt
// near its end has put nothing in the action store.
struct PendingAnimation {
  std::string name;
  // The same default as the one both readers pass when the record gives no unit time.
  float unitTime = 0.1f;
  bool loop = false;
  std::vector<PendingNode> nodes;
};

// The kinds a layout names, in the order of kKindNames. Building goes by the
// kind the record names, so no widget's class is asked for at run time.
enum WidgetKind : int {
  WK_WIDGET, WK_LAYOUT, WK_BUTTON, WK_LABEL, WK_IMAGE_VIEW, WK_TEXT_FIELD, WK_LABEL_ATLAS, WK_SLIDER,
  WK_LOADING_BAR, WK_SCROLL_VIEW, WK_LIST_VIEW, WK_PAGE_VIEW, WK_COUNT
};
// Indexed by WidgetKind, so both lists have to be changed together. kindNamed compares exactly,
// letter case included.
const char* const kKindNames[WK_COUNT] = {"Widget", "Layout", "Button", "Label", "ImageView", "TextField",
                                          "LabelAtlas", "Slider", "LoadingBar", "ScrollView", "ListView",
                                          "PageView"};

// A widget together with the kind it was made as. The kind is what permits the static_casts in
// attach and applyKind, so the two have to stay paired.
struct Built {
  UIWidget* widget;  // null: not built
  WidgetKind kind;
};

// The part both forms share: it turns records into widgets, links them and stores the timelines. A
// reader calls build for a record, then attach to hang the widget on its parent, and
// storeAnimations once at the end with the finished root. Its only state is the name used in log
// lines and as the key of the action store.
class TreeBuilder {
 public:
  explicit TreeBuilder(const std::string& file) : m_file(file) {}

  // The kind a name names; WK_COUNT for a name that is no kind.
  static int kindNamed(std::string_view name) {
    int kind = 0;
    while (kind < WK_COUNT && name != kKindNames[kind]) ++kind;
    return kind;
  }
  // A record without a kind is a plain widget. One with an unknown kind gives WK_COUNT, which
  // build refuses.
  static int kindOf(const Fields& r) { return r.has(LK_KIND) ? kindNamed(r.f[LK_KIND].text()) : WK_WIDGET; }

  // A widget of the record's kind (kindOf, or what the reader found for the
  // record's kind name); none (logged) for a kind the reader does not know.
  Built build(const Fields& r, int kind) {
    if (kind < 0 || kind >= WK_COUNT) {
      SGLog("layout %s: unknown widget kind \"%s\" (name \"%s\"); skipped with its children", m_file.c_str(),
            r.str(LK_KIND).c_str(), r.cstr(LK_NAME));
      return {nullptr, WK_WIDGET};
    }
    const Built b{make(static_cast<WidgetKind>(kind)), static_cast<WidgetKind>(kind)};
    if (!b.widget) return b;
    // The kind's own settings go first and the common ones after, so the size, scale, colour and
    // opacity a record gives are set after its images and texts are loaded.
    applyKind(b, r);
    applyCommon(b.widget, r);
    return b;
  }

  // List and page views take children through their own calls instead of addChild. The order of
  // the calls is the order of items or pages, so both readers attach siblings in the order the
  // layout lists them.
  void attach(const Built& parent, const Built& child) {
    if (parent.kind == WK_LIST_VIEW) {
      static_cast<UIListView*>(parent.widget)->pushBackCustomItem(child.widget);
    } else if (parent.kind == WK_PAGE_VIEW) {
      auto* pages = static_cast<UIPageView*>(parent.widget);
      // A layout child becomes a page of its own; another widget goes on the last page added so
      // far. After two pages, a button is put on page index 1.
      if (isLayout(child.kind)) pages->addPage(static_cast<UILayout*>(child.widget));
      else pages->addWidgetToPage(child.widget, static_cast<int>(pages->getPages().size()) - 1, true);
    } else {
      parent.widget->addChild(child.widget);
    }
  }

  void tooDeep(const Fields& r) {
    SGLog("layout %s: widget \"%s\" lies deeper than %d levels; skipped with its children", m_file.c_str(),
          r.str(LK_NAME).c_str(), UILayoutReader::kMaxDepth);
  }

  // Turns a record into a key frame. The has... flags tell a property the frame sets from one it
  // leaves alone, so a frame with only a rotation does not touch the position. A negative frame
  // number becomes 0.
  static ActionFrame frameOf(const Fields& r) {
    ActionFrame f;
    f.frame = std::max(0, r.integer(LK_FRAME));
    // The assignment inside the condition is intended: it records whether the field was given and
    // tests it in one step. The lines below do the same.
    if ((f.hasPosition = r.has(LK_POSITION))) f.position = SGPoint(coordinate(r.f[LK_POSITION].a), coordinate(r.f[LK_POSITION].b));
    if ((f.hasScale = r.has(LK_SCALE))) {
      f.scaleX = coordinate(r.f[LK_SCALE].a);
      f.scaleY = coordinate(r.f[LK_SCALE].b);
    }
    if ((f.hasRotation = r.has(LK_ROTATION))) f.rotation = coordinate(r.num(LK_ROTATION));
    if ((f.hasOpacity = r.has(LK_OPACITY))) f.opacity = static_cast<int>(r.clampedFloat(LK_OPACITY, 0, 255, 255));
    if ((f.hasColor = r.has(LK_COLOR))) f.color = r.f[LK_COLOR].color();
    return f;
  }

  // The timelines, their nodes pointing at the widgets of `root` they name.
  void storeAnimations(UIWidget* root, const std::vector<PendingAnimation>& animations) {
    UIActionStore* store = UIActionStore::getInstance();
    // Drops the timelines stored earlier under this name, so loading the same layout again
    // replaces them instead of adding a second set.
    store->removeFile(m_file);
    for (const PendingAnimation& a : animations) {
      ActionObject* action = ActionObject::create();
      action->setName(a.name);
      action->setUnitTime(a.unitTime);
      action->setLoop(a.loop);
      for (const PendingNode& n : a.nodes) {
        // The search starts at this layout's root, so a track finds its target within this tree
        // only. If the name is not found, just that track is dropped; the timeline is still stored
        // with its other tracks.
        UIWidget* target = UIHelper::seekWidgetByName(root, n.widget.c_str());
        if (!target) {
          SGLog("layout %s: timeline \"%s\" names no widget \"%s\"; that track is left out", m_file.c_str(),
                a.name.c_str(), n.widget.c_str());
          continue;
        }
        ActionNode* node = ActionNode::create();
        node->setTarget(target);
        for (const ActionFrame& f : n.frames) node->addFrame(f);
        action->addActionNode(node);
      }
      store->add(m_file, action);
    }
  }

 private:
  // The kinds that are cast to UILayout. Add a kind here only if its class derives from UILayout,
  // since applyKind and attach rely on the answer for a static_cast.
  static bool isLayout(WidgetKind k) { return k == WK_LAYOUT || k == WK_SCROLL_VIEW || k == WK_LIST_VIEW || k == WK_PAGE_VIEW; }

  // Each case has to return the class that applyKind and attach cast that kind to. A new kind
  // without a case would end up in the default as a plain UIWidget and then be cast to something
  // it is not.
  static UIWidget* make(WidgetKind kind) {
    switch (kind) {
      case WK_LAYOUT: return UILayout::create();
      case WK_BUTTON: return UIButton::create();
      case WK_LABEL: return UILabel::create();
      case WK_IMAGE_VIEW: return UIImageView::create();
      case WK_TEXT_FIELD: return UITextField::create();
      case WK_LABEL_ATLAS: return UILabelAtlas::create();
      case WK_SLIDER: return UISlider::create();
      case WK_LOADING_BAR: return UILoadingBar::create();
      case WK_SCROLL_VIEW: return UIScrollView::create();
      case WK_LIST_VIEW: return UIListView::create();
      case WK_PAGE_VIEW: return UIPageView::create();
      default: return UIWidget::create();
    }
  }

  // The image's name when the file is there; empty (logged) when it is not.
  std::string image(const Fields& r, int key) {
    // No field and an empty name both give an empty string without a log line; only a named image
    // that cannot be found is reported.
    if (!r.has(key)) return std::string();
    std::string name = r.str(key);
    if (name.empty()) return name;
    SGFileUtils* files = SGFileUtils::getInstance();
    if (files->isFileExist(files->fullPathForFilename(name.c_str()))) return name;
    SGLog("layout %s: image \"%s\" (%s of \"%s\") not found; left out", m_file.c_str(), name.c_str(), kKeys[key].name,
          r.str(LK_NAME).c_str());
    return std::string();
  }

  // The pointer belongs to the given string, so the string has to be a named variable that lives
  // through the call, as n, p and d do in applyKind.
  static const char* orNull(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

  void applyLayout(UILayout* l, const Fields& r) {
    const std::string bg = image(r, LK_BACKGROUND_IMAGE);
    if (!bg.empty()) l->setBackGroundImage(bg.c_str());
    if (r.has(LK_SCALE9)) l->setBackGroundImageScale9Enabled(r.flag(LK_SCALE9, false));
    // Numbers are forced into the enum's range before the cast: a colour type of 7 becomes 2
    // (gradient) and -1 becomes 0 (none). The layout type below is held to 0 to 3 in the same way.
    if (r.has(LK_BACKGROUND_COLOR_TYPE))
      l->setBackGroundColorType(static_cast<LayoutBackGroundColorType>(std::max(0, std::min(2, r.integer(LK_BACKGROUND_COLOR_TYPE)))));
    if (r.has(LK_BACKGROUND_COLOR)) l->setBackGroundColor(r.f[LK_BACKGROUND_COLOR].color());
    if (r.has(LK_BACKGROUND_COLOR_OPACITY))
      l->setBackGroundColorOpacity(static_cast<uint8_t>(r.clampedFloat(LK_BACKGROUND_COLOR_OPACITY, 0, 255, 255)));
    if (r.has(LK_CLIPPING)) l->setClippingEnabled(r.flag(LK_CLIPPING, false));
    if (r.has(LK_LAYOUT_TYPE)) l->setLayoutType(static_cast<LayoutType>(std::max(0, std::min(3, r.integer(LK_LAYOUT_TYPE)))));
  }

  // Applies the fields that belong to the widget's kind; fields meant for other kinds are ignored.
  // Scroll, list and page views first take the layout's settings, and a list view then takes those
  // of a scroll view too, before its own.
  void applyKind(const Built& built, const Fields& r) {
    UIWidget* w = built.widget;
    const WidgetKind k = built.kind;
    if (isLayout(k)) applyLayout(static_cast<UILayout*>(w), r);
    if (k == WK_SCROLL_VIEW || k == WK_LIST_VIEW) {
      auto* s = static_cast<UIScrollView*>(w);
      if (r.has(LK_DIRECTION)) s->setDirection(r.integer(LK_DIRECTION));
      if (r.has(LK_BOUNCE)) s->setBounceEnabled(r.flag(LK_BOUNCE, false));
      // Set here, ahead of applyCommon, so that the view already has its own size when the inner
      // container's size is set on the next line.
      if (r.has(LK_SIZE)) s->setSize(sizeOf(r, LK_SIZE));
      if (r.has(LK_INNER_SIZE)) s->setInnerContainerSize(sizeOf(r, LK_INNER_SIZE));
    }
    if (k == WK_LIST_VIEW) {
      auto* list = static_cast<UIListView*>(w);
      if (r.has(LK_ITEMS_MARGIN)) list->setItemsMargin(coordinate(r.num(LK_ITEMS_MARGIN)));
      if (r.has(LK_GRAVITY)) list->setGravity(r.integer(LK_GRAVITY));
    } else if (k == WK_BUTTON) {
      auto* b = static_cast<UIButton*>(w);
      // Held in named strings because orNull returns pointers into them. A state without a usable
      // image is passed as null.
      const std::string n = image(r, LK_NORMAL), p = image(r, LK_PRESSED), d = image(r, LK_DISABLED);
      if (r.has(LK_SCALE9)) b->setScale9Enabled(r.flag(LK_SCALE9, false));
      b->loadTextures(orNull(n), orNull(p), orNull(d));
      // The font first: each title setter sets the text out again.
      if (r.has(LK_FONT_SIZE)) b->setTitleFontSize(r.clampedFloat(LK_FONT_SIZE, 1, 512, 14));
      if (r.has(LK_FONT_NAME)) b->setTitleFontName(r.str(LK_FONT_NAME));
      if (r.has(LK_TITLE)) b->setTitleText(r.str(LK_TITLE));
    } else if (k == WK_LABEL) {
      auto* label = static_cast<UILabel*>(w);
      if (r.has(LK_FONT_SIZE)) label->setFontSize(static_cast<int>(r.clampedFloat(LK_FONT_SIZE, 1, 512, 20)));
      if (r.has(LK_FONT_NAME)) label->setFontName(r.str(LK_FONT_NAME));
      if (r.has(LK_TEXT)) label->setText(r.str(LK_TEXT));
    } else if (k == WK_IMAGE_VIEW) {
      auto* iv = static_cast<UIImageView*>(w);
      if (r.has(LK_SCALE9)) iv->setScale9Enabled(r.flag(LK_SCALE9, false));
      const std::string img = image(r, LK_IMAGE);
      if (!img.empty()) iv->loadTexture(img.c_str());
    } else if (k == WK_TEXT_FIELD) {
      auto* field = static_cast<UITextField*>(w);
      if (r.has(LK_FONT_SIZE)) field->setFontSize(static_cast<int>(r.clampedFloat(LK_FONT_SIZE, 1, 512, 20)));
      // A given maximum also switches the limit on, and it is set before the text below. The
      // number is held to 0 to 1048576 (1 << 20).
      if (r.has(LK_MAX_LENGTH)) {
        field->setMaxLengthEnabled(true);
        field->setMaxLength(static_cast<int>(r.clampedFloat(LK_MAX_LENGTH, 0, 1 << 20, 10)));
      }
      if (r.has(LK_PLACE_HOLDER)) field->setPlaceHolder(r.str(LK_PLACE_HOLDER));
      if (r.has(LK_TEXT)) field->setText(r.str(LK_TEXT));
    } else if (k == WK_LABEL_ATLAS) {
      auto* atlas = static_cast<UILabelAtlas*>(w);
      const std::string map = image(r, LK_CHAR_MAP);
      // A missing or negative width gives 0, which the test below takes as no usable character
      // size; the height works alike.
      const int iw = static_cast<int>(r.clampedFloat(LK_ITEM_WIDTH, 0, 4096, 0));
      const int ih = static_cast<int>(r.clampedFloat(LK_ITEM_HEIGHT, 0, 4096, 0));
      // The map, the cell size, the text and the start character go in together. Without a map
      // image, or with a width or height below 1, the atlas stays as it was created and its text
      // is not set either.
      if (!map.empty() && iw > 0 && ih > 0) atlas->setProperty(r.str(LK_TEXT), map, iw, ih, r.str(LK_START_CHAR));
    } else if (k == WK_SLIDER) {
      auto* slider = static_cast<UISlider*>(w);
      const std::string bar = image(r, LK_BAR), progress = image(r, LK_PROGRESS_BAR), ball = image(r, LK_BALL);
      if (!bar.empty()) slider->loadBarTexture(bar.c_str());
      if (!progress.empty()) slider->loadProgressBarTexture(progress.c_str());
      // A record names one ball image only, so the other two textures are passed as null.
      if (!ball.empty()) slider->loadSlidBallTextures(ball.c_str(), nullptr, nullptr);
      if (r.has(LK_PERCENT)) slider->setPercent(static_cast<int>(r.clampedFloat(LK_PERCENT, 0, 100, 0)));
    } else if (k == WK_LOADING_BAR) {
      auto* bar = static_cast<UILoadingBar*>(w);
      const std::string img = image(r, LK_IMAGE);
      if (!img.empty()) bar->loadTexture(img.c_str());
      if (r.has(LK_DIRECTION)) bar->setDirection(std::max(0, std::min(1, r.integer(LK_DIRECTION))));
      if (r.has(LK_PERCENT)) bar->setPercent(static_cast<int>(r.clampedFloat(LK_PERCENT, 0, 100, 100)));
    }
  }

  // Reads the pair without checking that it was given, so callers test has(k) first. Negative
  // sides become 0: (-5, 20) gives 0 by 20.
  static SGSize sizeOf(const Fields& r, int k) {
    return SGSize(std::max(0.0f, coordinate(r.f[k].a)), std::max(0.0f, coordinate(r.f[k].b)));
  }

  // Applies the fields any kind can have. A field that was not given leaves the widget's own
  // default, which is why each setter stands behind its has() test instead of being called with a
  // fallback.
  static void applyCommon(UIWidget* w, const Fields& r) {
    if (r.has(LK_NAME)) w->setName(r.cstr(LK_NAME));
    if (r.has(LK_TAG)) w->setTag(r.integer(LK_TAG));
    if (r.has(LK_ANCHOR)) w->setAnchorPoint(SGPoint(coordinate(r.f[LK_ANCHOR].a), coordinate(r.f[LK_ANCHOR].b)));
    if (r.has(LK_SIZE)) w->setSize(sizeOf(r, LK_SIZE));
    // Comes after the absolute size, and switches the size type before giving the percentages. A
    // record may hold both; the position below follows the same pattern.
    if (r.has(LK_SIZE_PERCENT)) {
      w->setSizeType(SIZE_PERCENT);
      w->setSizePercent(SGPoint(coordinate(r.f[LK_SIZE_PERCENT].a), coordinate(r.f[LK_SIZE_PERCENT].b)));
    }
    if (r.has(LK_POSITION)) w->setPosition(SGPoint(coordinate(r.f[LK_POSITION].a), coordinate(r.f[LK_POSITION].b)));
    if (r.has(LK_POSITION_PERCENT)) {
      w->setPositionType(POSITION_PERCENT);
      w->setPositionPercent(SGPoint(coordinate(r.f[LK_POSITION_PERCENT].a), coordinate(r.f[LK_POSITION_PERCENT].b)));
    }
    if (r.has(LK_VISIBLE)) w->setVisible(r.flag(LK_VISIBLE, true));
    if (r.has(LK_ENABLED)) w->setEnabled(r.flag(LK_ENABLED, true));
    if (r.has(LK_TOUCH_ENABLED)) w->setTouchEnabled(r.flag(LK_TOUCH_ENABLED, false));
    if (r.has(LK_ZORDER)) w->setZOrder(r.integer(LK_ZORDER));
    if (r.has(LK_SCALE)) {
      w->setScaleX(coordinate(r.f[LK_SCALE].a));
      w->setScaleY(coordinate(r.f[LK_SCALE].b));
    }
    if (r.has(LK_ROTATION)) w->setRotation(coordinate(r.num(LK_ROTATION)));
    if (r.has(LK_OPACITY)) {
      // The widget is in no tree yet: an opacity it already has and shows (as
      // its renderers do) would only be handed down to them again.
      const uint8_t opacity = static_cast<uint8_t>(r.clampedFloat(LK_OPACITY, 0, 255, 255));
      // Both values are compared because they can differ: the call is left out only if the
      // widget's own opacity and the displayed one already equal the wanted value.
      if (opacity != w->getOpacity() || opacity != w->getDisplayedOpacity()) w->setOpacity(opacity);
    }
    if (r.has(LK_COLOR)) w->setColor(r.f[LK_COLOR].color());
    if (r.has(LK_RELATIVE_NAME) || r.has(LK_ALIGN)) {
      // A record that gives only the name gets alignment 0. Larger numbers are held to the last
      // enumerator before the cast.
      const int align = std::max(0, std::min(static_cast<int>(RELATIVE_LOCATION_BELOW_RIGHTALIGN), r.integer(LK_ALIGN)));
      w->setLayoutParameter(UILayoutParameter::createRelative(static_cast<UIRelativeAlign>(align), UIMargin(),
                                                              r.str(LK_RELATIVE_NAME).c_str()));
    }
  }

  std::string m_file;
};

// ---------------------------------------------------------------- [SECTION] the JSON form

using JsonValue = rapidjson::Value;

// Takes a part that the caller has checked to be a number, holds it to 0 to 255 and drops the
// fraction: 300 gives 255, -4 gives 0 and 12.7 gives 12.
uint8_t colourPart(const JsonValue& v) {
  const double d = v.GetDouble();
  return static_cast<uint8_t>(std::isfinite(d) ? std::max(0.0, std::min(255.0, d)) : 0);
}

// The members of a JSON object that are in the key table, by their type;
// members of another type are passed over.
Fields jsonFields(const JsonValue& object) {
  Fields r;
  for (auto m = object.MemberBegin(); m != object.MemberEnd(); ++m) {
    // Built with the explicit length, so a name with a NUL inside is compared whole and not as its
    // first part.
    const int k = keyNamed(std::string_view(m->name.GetString(), m->name.GetStringLength()));
    if (k < 0) continue;
    const JsonValue& v = m->value;
    switch (kKeys[k].type) {
      case LV_NUMBER:
        if (v.IsNumber()) r.setNumber(k, v.GetDouble());
        break;
      case LV_STRING:
        if (v.IsString()) {
          // Only a view into the parsed document is kept, so the record must not outlive it.
          r.set(k, LV_STRING).setText(std::string_view(v.GetString(), v.GetStringLength()));
        }
        break;
      case LV_BOOL:
        if (v.IsBool()) {
          r.set(k, LV_BOOL).flag = v.GetBool();
        }
        break;
      case LV_PAIR:
        // Needs exactly two numbers; an array such as [1, 2, 3] or [1, "2"] counts as not given.
        // Colours below need exactly three.
        if (v.IsArray() && v.Size() == 2 && v[0].IsNumber() && v[1].IsNumber()) r.setPair(k, v[0].GetDouble(), v[1].GetDouble());
        break;
      case LV_COLOR:
        if (v.IsArray() && v.Size() == 3 && v[0].IsNumber() && v[1].IsNumber() && v[2].IsNumber()) {
          r.set(k, LV_COLOR).setColor(colourPart(v[0]), colourPart(v[1]), colourPart(v[2]));
        }
        break;
    }
  }
  return r;
}

// Null means the member is missing, which differs from a member whose value is JSON null. The
// value passed in has to be an object, as FindMember requires one; the callers check that
// beforehand.
const JsonValue* member(const JsonValue& object, const char* name) {
  auto m = object.FindMember(name);
  return m == object.MemberEnd() ? nullptr : &m->value;
}

const JsonValue* arrayMember(const JsonValue& object, const char* name) {
  const JsonValue* v = member(object, name);
  return v && v->IsArray() ? v : nullptr;
}

// Builds the tree depth first with a stack of its own, so a deeply nested layout does not use up
// the call stack. A widget is attached to its parent before its children are built. When a record
// is refused, its children are never pushed, which skips the whole subtree. Null is returned only
// when the root itself cannot be built.
UIWidget* treeFromJson(const JsonValue& rootObject, TreeBuilder& builder) {
  struct Pending {
    const JsonValue* object;
    Built parent;  // none for the root
    int depth;
  };
  UIWidget* root = nullptr;
  std::vector<Pending> pending{{&rootObject, {nullptr, WK_WIDGET}, 0}};
  while (!pending.empty()) {
    // Copied before the pop, as the entry is gone afterwards and the pushes further down may move
    // the vector's storage.
    const Pending p = pending.back();
    pending.pop_back();
    const Fields r = jsonFields(*p.object);
    // The root has depth 0, so the deepest level built is kMaxDepth - 1.
    if (p.depth >= UILayoutReader::kMaxDepth) {
      builder.tooDeep(r);
      continue;
    }
    const Built w = builder.build(r, TreeBuilder::kindOf(r));
    if (!w.widget) {
      if (!p.parent.widget) return nullptr;  // the root's kind unknown: nothing to show
      continue;
    }
    if (p.parent.widget) builder.attach(p.parent, w);
    else root = w.widget;
    if (const JsonValue* children = arrayMember(*p.object, "children")) {
      // Pushed last to first, so that they are popped in the listed order: children 0, 1, 2 are
      // pushed as 2, 1, 0. The decrement inside the test lets an unsigned index stop at 0 without
      // wrapping.
      for (rapidjson::SizeType i = children->Size(); i-- > 0;)
        if ((*children)[i].IsObject()) pending.push_back({&(*children)[i], w, p.depth + 1});
    }
  }
  return root;
}

// Reads the timelines without looking at the widgets. A missing "animations" array gives an empty
// list, which storeAnimations still takes, clearing what was stored under the name before. Entries
// that are not objects are skipped at each level.
std::vector<PendingAnimation> animationsFromJson(const JsonValue& document) {
  std::vector<PendingAnimation> out;
  const JsonValue* animations = arrayMember(document, "animations");
  if (!animations) return out;
  for (const JsonValue& a : animations->GetArray()) {
    if (!a.IsObject()) continue;
    const Fields ar = jsonFields(a);
    PendingAnimation pa;
    pa.name = ar.str(LK_NAME);
    pa.unitTime = static_cast<float>(ar.num(LK_UNIT_TIME, 0.1));
    pa.loop = ar.flag(LK_LOOP, false);
    if (const JsonValue* nodes = arrayMember(a, "nodes")) {
      for (const JsonValue& n : nodes->GetArray()) {
        if (!n.IsObject()) continue;
        PendingNode pn;
        pn.widget = jsonFields(n).str(LK_WIDGET);
        if (const JsonValue* frames = arrayMember(n, "frames"))
          for (const JsonValue& f : frames->GetArray())
            if (f.IsObject()) pn.frames.push_back(TreeBuilder::frameOf(jsonFields(f)));
        pa.nodes.push_back(std::move(pn));
      }
    }
    out.push_back(std::move(pa));
  }
  return out;
}

// ---------------------------------------------------------------- [SECTION] the binary form

constexpr unsigned char kMagic[4] = {'S', '2', 'D', 'L'};
// readHeader accepts this number only, so raise it when the format changes in a way this reader
// could not follow.
constexpr uint16_t kBinaryVersion = 1;

// The bytes of a value by its type (0: no such type).
constexpr unsigned char kValueSize[] = {0, 8 /* number */, 4 /* string */, 1 /* bool */, 16 /* pair */, 3 /* colour */};

// A forward reader that turns every read past the end into a failure.
class Cursor {
 public:
  Cursor(const unsigned char* p, std::size_t size) : m_p(p), m_end(p + size) {}
  bool ok() const { return m_ok; }
  std::size_t left() const { return static_cast<std::size_t>(m_end - m_p); }
  bool atEnd() const { return m_p == m_end; }
  // Hands out the next n bytes and steps over them. The length is compared with what is left
  // instead of being added to the pointer, so a huge n cannot overflow. The first failure is
  // permanent: later calls return null even for n = 0. On success a length of 0 still moves
  // nothing and does not count as a failure.
  const unsigned char* take(std::size_t n) {
    if (!m_ok || left() < n) {
      m_ok = false;
      return nullptr;
    }
    const unsigned char* p = m_p;
    m_p += n;
    return p;
  }
  // Like u16 and u32, gives 0 past the end, so a caller may read several numbers and check ok()
  // once before relying on them.
  uint8_t u8() {
    const unsigned char* p = take(1);
    return p ? p[0] : 0;
  }
  uint16_t u16() {
    const unsigned char* p = take(2);
    // Low byte first: the bytes 02 01 give 0x0102, that is 258.
    return p ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
  }
  uint32_t u32() {
    const unsigned char* p = take(4);
    return p ? loadLE32(p) : 0;
  }
  void fail() { m_ok = false; }

 private:
  const unsigned char* m_p;
  const unsigned char* m_end;
  bool m_ok = true;
};

// Reads the binary form from front to back in a fixed order: readHeader, then readTree, then
// readAnimations, each going on where the one before stopped. The header's string table serves the
// later records, whose texts are indexes into it and whose fields view its strings, so the table
// must not change after readHeader.
class BinaryLayout {
 public:
  BinaryLayout(const unsigned char* data, std::size_t size) : m_in(data, size) {}

  bool readHeader() {
    const unsigned char* magic = m_in.take(4);
    if (!magic || std::memcmp(magic, kMagic, 4) != 0) return false;
    if (m_in.u16() != kBinaryVersion) return false;
    m_in.u16();  // flags, none yet
    const uint32_t count = m_in.u32();
    // Each string needs at least its 4 length bytes, so with 10 bytes left no more than 2 can
    // follow. Checking this first keeps a corrupt count from reserving a huge amount of memory.
    if (!m_in.ok() || count > m_in.left() / 4) return false;
    m_strings.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t length = m_in.u32();
      const unsigned char* p = m_in.take(length);
      if (!p) return false;
      m_strings.emplace_back(reinterpret_cast<const char*>(p), length);
    }
    m_kinds.assign(count, kKindUnknown);
    return m_in.ok();
  }

  // One record: a count, then key, type and value per field. Unknown keys are
  // passed over; a type the format does not have makes the file corrupt. Each
  // field's bytes are taken at once (its type gives their number) and its value
  // goes straight into the record's field for a key of that type.
  bool readFields(Fields* r) {
    // Cleared for every record, so that a record without a kind does not take over the one of the
    // record before.
    m_kindString = kNoString;
    // Past the end this is 0, so the loop does not run and the ok() at the end reports the
    // failure.
    const uint8_t count = m_in.u8();
    for (uint8_t i = 0; i < count; ++i) {
      const unsigned char* head = m_in.take(2);
      if (!head) return false;
      const uint8_t key = head[0], type = head[1];
      // A type outside the table, or type 0, has size 0, which leaves v null and ends the reading:
      // without a size, the start of the next field cannot be known.
      const std::size_t size = type < sizeof kValueSize ? kValueSize[type] : 0;
      const unsigned char* v = size ? m_in.take(size) : nullptr;
      if (!v) return false;
      // Tested before unknown keys are passed over, so an index outside the string table makes the
      // layout corrupt whatever key it belongs to.
      if (type == LV_STRING && loadLE32(v) >= m_strings.size()) return false;
      // The value's bytes were already taken, so reading goes on at the next field.
      if (key >= LK_COUNT || kKeys[key].type != type) continue;
      switch (type) {
        case LV_NUMBER: r->setNumber(key, loadLEDouble(v)); break;
        case LV_STRING: {
          const uint32_t index = loadLE32(v);
          // Views the string in m_strings, which stays in place as nothing is added to the table
          // after the header.
          r->set(key, LV_STRING).setText(m_strings[index]);
          if (key == LK_KIND) m_kindString = index;
          break;
        }
        case LV_BOOL: r->set(key, LV_BOOL).flag = v[0] != 0; break;
        case LV_PAIR: r->setPair(key, loadLEDouble(v), loadLEDouble(v + 8)); break;
        // Only the colour type is left here: types without a size were turned away above and the
        // others have their own case.
        default: r->set(key, LV_COLOR).setColor(v[0], v[1], v[2]); break;
      }
    }
    return m_in.ok();
  }

  // The kind of the record readFields read last: each kind name of the string
  // table is looked up once a file.
  int kindOfLastRecord(const Fields& r) {
    if (!r.has(LK_KIND) || m_kindString == kNoString) return TreeBuilder::kindOf(r);
    int& kind = m_kinds[m_kindString];
    if (kind == kKindUnknown) kind = TreeBuilder::kindNamed(m_strings[m_kindString]);
    return kind;
  }

  // A count of records that follow, each at least `minimum` bytes long.
  bool readCount(uint32_t* count, std::size_t minimum) {
    *count = m_in.u32();
    // Divides instead of multiplying, so a large count cannot overflow. With 12 bytes left and a
    // minimum of 5, a count of 2 passes and 3 does not.
    return m_in.ok() && *count <= m_in.left() / minimum;
  }

  // The widgets in pre-order, each followed by its child count.
  bool readTree(TreeBuilder& builder, UIWidget** root) {
    struct Open {
      Built built;  // none: inside a skipped subtree
      uint32_t childrenLeft;
      int depth;
    };
    std::vector<Open> open;
    bool first = true;
    while (first || !open.empty()) {
      Fields r;
      if (!readFields(&r)) return false;
      uint32_t children = 0;
      // The smallest record is 5 bytes: one for a field count of 0 and four for its child count.
      if (!readCount(&children, 5)) return false;
      Open* parent = open.empty() ? nullptr : &open.back();
      const int depth = parent ? parent->depth + 1 : 0;
      // A skipped widget's descendants still have to be read, or the reader would lose its place;
      // they are just not built or logged.
      const bool skipping = parent && !parent->built.widget;
      Built w{nullptr, WK_WIDGET};
      if (!skipping) {
        if (depth >= UILayoutReader::kMaxDepth) builder.tooDeep(r);
        else w = builder.build(r, kindOfLastRecord(r));
        if (!w.widget && first) return false;  // the root's kind unknown: nothing to show
        if (w.widget && parent) builder.attach(parent->built, w);
        if (first) *root = w.widget;
      }
      first = false;
      // Has to come before the push, which may move the vector's storage and leave `parent`
      // dangling.
      if (parent) --parent->childrenLeft;
      // Every record is pushed, even a childless one; the loop below removes it at once, along
      // with each ancestor whose last child this was.
      open.push_back({w, children, depth});
      while (!open.empty() && open.back().childrenLeft == 0) open.pop_back();
    }
    return true;
  }

  bool readAnimations(std::vector<PendingAnimation>* out) {
    uint32_t count = 0;
    // A timeline, like a node below, takes at least 5 bytes: an empty record and the count that
    // follows it. A frame is a record alone, hence the minimum of 1 there.
    if (!readCount(&count, 5)) return false;
    for (uint32_t a = 0; a < count; ++a) {
      Fields ar;
      if (!readFields(&ar)) return false;
      PendingAnimation pa;
      pa.name = ar.str(LK_NAME);
      pa.unitTime = static_cast<float>(ar.num(LK_UNIT_TIME, 0.1));
      pa.loop = ar.flag(LK_LOOP, false);
      uint32_t nodes = 0;
      if (!readCount(&nodes, 5)) return false;
      for (uint32_t n = 0; n < nodes; ++n) {
        Fields nr;
        if (!readFields(&nr)) return false;
        PendingNode pn;
        pn.widget = nr.str(LK_WIDGET);
        uint32_t frames = 0;
        if (!readCount(&frames, 1)) return false;
        for (uint32_t f = 0; f < frames; ++f) {
          Fields fr;
          if (!readFields(&fr)) return false;
          pn.frames.push_back(TreeBuilder::frameOf(fr));
        }
        pa.nodes.push_back(std::move(pn));
      }
      out->push_back(std::move(pa));
    }
    // The timelines are the last part, so bytes left over after them also make the layout corrupt.
    return m_in.ok() && m_in.atEnd();
  }

 private:
  static constexpr uint32_t kNoString = UINT32_MAX;
  static constexpr int kKindUnknown = -1;           // not looked up yet

  Cursor m_in;
  std::vector<std::string> m_strings;               // NUL-terminated copies, for the fields' texts
  std::vector<int> m_kinds;                         // by string: the widget kind it names, once looked up
  uint32_t m_kindString = kNoString;                // the string index of the last record's kind
};

}  // namespace

// ---------------------------------------------------------------- [SECTION] files

UILayoutReader* UILayoutReader::getInstance() {
  static UILayoutReader reader;
  return &reader;
}

const char* UILayoutReader::keyName(int key) { return key >= 0 && key < LK_COUNT ? kKeys[key].name : nullptr; }
// For a key outside the table the result is 0, which is not the type of any field.
LayoutValueType UILayoutReader::keyType(int key) {
  return key >= 0 && key < LK_COUNT ? kKeys[key].type : static_cast<LayoutValueType>(0);
}

// Parses the text, checks the format and root members, builds the widgets and then stores the
// timelines. fileName is not opened here; it serves log lines and is the name the timelines are
// stored under. On failure the result is null and the timelines stored before stay untouched.
UIWidget* UILayoutReader::widgetFromJsonData(const char* data, std::size_t size, const std::string& fileName) {
  rapidjson::Document doc;
  // The iterative parser keeps its state on the heap, so deeply nested input does not exhaust the
  // call stack. The length is passed on, so the data needs no closing NUL.
  doc.Parse<rapidjson::kParseIterativeFlag>(data, size);
  if (doc.HasParseError() || !doc.IsObject()) {
    SGLog("layout %s: not a layout file (no JSON object)", fileName.c_str());
    return nullptr;
  }
  const JsonValue* format = member(doc, "format");
  const JsonValue* root = member(doc, "root");
  if (!format || !format->IsString() || std::strcmp(format->GetString(), "stage2d-layout") != 0 || !root ||
      !root->IsObject()) {
    SGLog("layout %s: not a layout file (no format \"stage2d-layout\" with a root widget)", fileName.c_str());
    return nullptr;
  }
  TreeBuilder builder(fileName);
  UIWidget* tree = treeFromJson(*root, builder);
  if (tree) builder.storeAnimations(tree, animationsFromJson(doc));
  return tree;
}

UIWidget* UILayoutReader::widgetFromBinaryData(const unsigned char* data, std::size_t size,
                                               const std::string& fileName) {
  BinaryLayout in(data, size);
  TreeBuilder builder(fileName);
  UIWidget* root = nullptr;
  std::vector<PendingAnimation> animations;
  // The order matters, as each call reads on from the last one and || stops at the first failure.
  // Timelines are collected in full here and stored only after the end was reached cleanly.
  if (!in.readHeader() || !in.readTree(builder, &root) || !root || !in.readAnimations(&animations)) {
    SGLog("layout %s: not a binary layout file, or a cut or corrupt one", fileName.c_str());
    return nullptr;  // what was built is autoreleased
  }
  builder.storeAnimations(root, animations);
  return root;
}

namespace {

// The whole file as the file utilities read it (freed with free()), or null
// (logged) when it cannot be read.
struct FreeBytes {
  void operator()(unsigned char* p) const { free(p); }
};
using FileBytes = std::unique_ptr<unsigned char, FreeBytes>;

// The returned pointer owns the bytes, so they are freed when the caller's variable goes out of
// scope. A null or empty name is not looked up and counts as unreadable.
FileBytes readWhole(const char* fileName, unsigned long* size) {
  SGFileUtils* files = SGFileUtils::getInstance();
  *size = 0;
  FileBytes data(fileName && *fileName
                     ? files->getFileData(files->fullPathForFilename(fileName).c_str(), "rb", size)
                     : nullptr);
  if (!data) SGLog("layout %s: cannot be read", fileName ? fileName : "");
  return data;
}

}  // namespace

UIWidget* UILayoutReader::widgetFromJsonFile(const char* fileName) {
  unsigned long size = 0;
  const FileBytes bytes = readWhole(fileName, &size);
  // fileName becomes a std::string only when there are bytes, and there are none for a null name,
  // so a null pointer is never converted. The name as given, not the full path, is what the
  // timelines are stored under.
  return bytes ? widgetFromJsonData(reinterpret_cast<const char*>(bytes.get()), size, fileName) : nullptr;
}

UIWidget* UILayoutReader::widgetFromBinaryFile(const char* fileName) {
  unsigned long size = 0;
  // Stays alive until the call below has returned, as the reader works directly on these bytes.
  const FileBytes bytes = readWhole(fileName, &size);
  return bytes ? widgetFromBinaryData(bytes.get(), size, fileName) : nullptr;
}

}  // namespace extension
}  // namespace stage2d
