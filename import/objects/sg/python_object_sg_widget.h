// Widgets, the widget layer, the widget helper and widget animations.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "import/objects/sg/python_object_sg_node.h"
#include "import/objects/sg/python_object_sg_layer.h"

namespace stage2d {
namespace binding {

struct CPyUIWidget : PyClass<CPyUIWidget, CPyNodeRecord, CPyNode> {
  static constexpr const char* __name__ = "UIWidget";
  static constexpr const char* __doc__ = "Python UIWidget Object";
};

struct CPyLayout : PyClass<CPyLayout, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UILayout";
  static constexpr const char* __doc__ = "Python UILayout Object";
};

struct CPyUILayer : PyClass<CPyUILayer, CPyNodeRecord, CPyLayer> {
  static constexpr const char* __name__ = "UILayer";
  static constexpr const char* __doc__ = "Python UILayer Object";
};

struct CPyUIButton : PyClass<CPyUIButton, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UIButton";
  static constexpr const char* __doc__ = "Python UIButton Object";
};

struct CPyUILabel : PyClass<CPyUILabel, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UILabel";
  static constexpr const char* __doc__ = "Python UILabel Object";
};

struct CPyUILabelAtlas : PyClass<CPyUILabelAtlas, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UILabelAtlas";
  static constexpr const char* __doc__ = "Python UILabelAtlas Object";
};

struct CPyUIImageView : PyClass<CPyUIImageView, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UIImageView";
  static constexpr const char* __doc__ = "Python UIImageView Object";
};

struct CPyUITextField : PyClass<CPyUITextField, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UITextField";
  static constexpr const char* __doc__ = "Python TextField Object";
};

struct CPyUIHelper : PyClass<CPyUIHelper, CPyPlainRecord> {
  static constexpr const char* __name__ = "UIHelper";
  static constexpr const char* __doc__ = "Python sharedOpenGLView Object";
};

struct CPyUIScrollView : PyClass<CPyUIScrollView, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UIScrollView";
  static constexpr const char* __doc__ = "Python UIScrollView Object";
};

struct CPyUISlider : PyClass<CPyUISlider, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UISlider";
  static constexpr const char* __doc__ = "Python UISlider Object";
};

struct CPyActionObject : PyClass<CPyActionObject, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGActionObject";
  static constexpr const char* __doc__ = "Python SGActionObject Object";
};

struct CPyUIListView : PyClass<CPyUIListView, CPyNodeRecord, CPyUIScrollView> {
  static constexpr const char* __name__ = "UIListView";
  static constexpr const char* __doc__ = "Python UIListView Object";
};

struct CPyUILoadingBar : PyClass<CPyUILoadingBar, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UILoadingBar";
  static constexpr const char* __doc__ = "Python UILoadingBar Object";
};

struct CPyUIPageView : PyClass<CPyUIPageView, CPyNodeRecord, CPyUIWidget> {
  static constexpr const char* __name__ = "UIPageView";
  static constexpr const char* __doc__ = "Python UIPageView Object";
};

}  // namespace binding
}  // namespace stage2d
