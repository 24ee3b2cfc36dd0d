/*
 * Builds the engine's Python modules: stage2d, StageSound, stage2d.extension and stage2d.halvor.
 * Each Register method makes a CPyModule on its stack, fills it with classes, and with integer
 * constants where it has a table, then calls Embed. One shared instance carries the only state,
 * the callback stored by addModuleFunctions, which RegisterObjects reads, so it has to be stored
 * before that call. RegisterObjects also has to come before the extension and halvor methods,
 * because those two name stage2d as the parent when they embed.
 */
#include "binding/core/PythonImportImpl.h"

#include <cstdint>

#include "binding/core/Module.h"
#include "binding/core/PyOutput.h"
#include "binding/core/PySGObject.h"
#include "binding/core/ValueTypes.h"
#include "import/objects/sg/python_object_sg_action.h"
#include "import/objects/sg/python_object_sg_batchnode.h"
#include "import/objects/sg/python_object_sg_cache.h"
#include "import/objects/sg/python_object_sg_callfunc.h"
#include "import/objects/sg/python_object_sg_customaction.h"
#include "import/objects/sg/python_object_sg_customlayer.h"
#include "import/objects/sg/python_object_sg_delegates.h"
#include "import/objects/sg/python_object_sg_director.h"
#include "import/objects/sg/python_object_sg_ease.h"
#include "import/objects/sg/python_object_sg_halvor.h"
#include "import/objects/sg/python_object_sg_http.h"
#include "import/objects/sg/python_object_sg_hvspritebn.h"
#include "import/objects/sg/python_object_sg_layer.h"
#include "import/objects/sg/python_object_sg_network.h"
#include "import/objects/sg/python_object_sg_node.h"
#include "import/objects/sg/python_object_sg_particle.h"
#include "import/objects/sg/python_object_sg_protocols.h"
#include "import/objects/sg/python_object_sg_sprite.h"
#include "import/objects/sg/python_object_sg_texture.h"
#include "import/objects/sg/python_object_sg_touch.h"
#include "import/objects/sg/python_object_sg_transition.h"
#include "import/objects/sg/python_object_sg_widget.h"

namespace stage2d {
namespace binding {
namespace {

// One row of a constant table, copied into a module by registerConstants. The rows are plain data,
// so adding a constant takes one more row and no other change.
struct IntConstant {
  // Points at a string literal in both tables, so it stays valid for the life of the program and
  // nobody frees it.
  const char* name;
  // Names may share a value: kSGTexture2DPixelFormat_Default and kSGTexture2DPixelFormat_RGBA8888
  // are both 0. Values need not be consecutive either: SCROLLVIEW_EVENT_SCROLL_TO_RIGHT is 3 and
  // SCROLLVIEW_EVENT_BOUNCE_TOP is 5, so rows cannot be renumbered by position. The smallest value
  // used, INT32_MIN for kSGPrioritySystem, still fits a 32-bit int.
  int value;
};

// Integer constants of stage2d.
const IntConstant kStage2dConstants[] = {
    {"SG_TARGET_PLATFORM", 2},
    {"SG_PLATFORM_UNKNOWN", 0},
    {"SG_PLATFORM_IOS", 1},
    {"SG_PLATFORM_ANDROID", 2},
    {"SG_PLATFORM_WIN32", 3},
    {"SG_PLATFORM_MARMALADE", 4},
    {"SG_PLATFORM_LINUX", 5},
    {"SG_PLATFORM_BADA", 6},
    {"SG_PLATFORM_BLACKBERRY", 7},
    {"SG_PLATFORM_MAC", 8},
    {"SG_PLATFORM_NACL", 9},
    {"STAGE2D_VERSION", 131590},
    {"kResolutionExactFit", 0},
    {"kResolutionNoBorder", 1},
    {"kResolutionShowAll", 2},
    {"kResolutionFixedHeight", 3},
    {"kResolutionFixedWidth", 4},
    {"kResolutionUnKnown", 5},
    {"kSGPrioritySystem", INT32_MIN},
    {"kSGPriorityNonSystemMin", INT32_MIN + 1},
    {"kSGMenuStateWaiting", 0},
    {"kSGMenuStateTrackingTouch", 1},
    {"kSGMenuHandlerPriority", -128},
    {"kSGTransitionOrientationLeftOver", 0},
    {"kSGTransitionOrientationRightOver", 1},
    {"kSGTransitionOrientationUpOver", 0},
    {"kSGTransitionOrientationDownOver", 1},
    {"kSGDirectorProjection2D", 0},
    {"kSGDirectorProjection3D", 1},
    {"kSGDirectorProjectionCustom", 2},
    {"kSGDirectorProjectionDefault", 1},
    {"kSGTouchesAllAtOnce", 0},
    {"kSGTouchesOneByOne", 1},
    {"kSGVerticalTextAlignmentTop", 0},
    {"kSGVerticalTextAlignmentCenter", 1},
    {"kSGVerticalTextAlignmentBottom", 2},
    {"kSGTextAlignmentLeft", 0},
    {"kSGTextAlignmentCenter", 1},
    {"kSGTextAlignmentRight", 2},
    {"kSGParticleDefaultCapacity", 500},
    {"kSGParticleDurationInfinity", -1},
    {"kSGParticleStartSizeEqualToEndSize", -1},
    {"kSGParticleStartRadiusEqualToEndRadius", -1},
    {"kParticleStartSizeEqualToEndSize", -1},
    {"kParticleDurationInfinity", -1},
    {"kSGParticleModeGravity", 0},
    {"kSGParticleModeRadius", 1},
    {"kSGPositionTypeFree", 0},
    {"kSGPositionTypeRelative", 1},
    {"kSGPositionTypeGrouped", 2},
    {"kPositionTypeFree", 0},
    {"kPositionTypeGrouped", 2},
    {"kSGTexture2DPixelFormat_RGBA8888", 0},
    {"kSGTexture2DPixelFormat_RGB888", 1},
    {"kSGTexture2DPixelFormat_RGB565", 2},
    {"kSGTexture2DPixelFormat_A8", 3},
    {"kSGTexture2DPixelFormat_I8", 4},
    {"kSGTexture2DPixelFormat_AI88", 5},
    {"kSGTexture2DPixelFormat_RGBA4444", 6},
    {"kSGTexture2DPixelFormat_RGB5A1", 7},
    {"kSGTexture2DPixelFormat_PVRTC4", 8},
    {"kSGTexture2DPixelFormat_PVRTC2", 9},
    {"kSGTexture2DPixelFormat_Default", 0},
    {"kTexture2DPixelFormat_RGBA8888", 0},
    {"kTexture2DPixelFormat_RGB888", 1},
    {"kTexture2DPixelFormat_RGB565", 2},
    {"kTexture2DPixelFormat_A8", 3},
    {"kTexture2DPixelFormat_RGBA4444", 6},
    {"kTexture2DPixelFormat_RGB5A1", 7},
    {"kTexture2DPixelFormat_Default", 0},
    {"sgimage_kAlignCenter", 51},
    {"sgimage_kAlignTop", 19},
    {"sgimage_kAlignTopRight", 18},
    {"sgimage_kAlignRight", 50},
    {"sgimage_kAlignBottomRight", 34},
    {"sgimage_kAlignBottom", 35},
    {"sgimage_kAlignBottomLeft", 33},
    {"sgimage_kAlignLeft", 49},
    {"sgimage_kAlignTopLeft", 17},
    {"sgimage_kFmtJpg", 0},
    {"sgimage_kFmtPng", 1},
    {"sgimage_kFmtTiff", 2},
    {"sgimage_kFmtWebp", 3},
    {"sgimage_kFmtRawData", 4},
    {"sgimage_kFmtUnKnown", 5},
    {"sgroll_rd_up", 0},
    {"sgroll_rd_down", 1},
    {"sgroll_rd_left", 2},
    {"sgroll_rd_right", 3},
};

// Integer constants of stage2d.extension.
const IntConstant kExtensionConstants[] = {
    {"kSGScrollViewDirectionNone", -1},
    {"kSGScrollViewDirectionHorizontal", 0},
    {"kSGScrollViewDirectionVertical", 1},
    {"kSGScrollViewDirectionBoth", 2},
    {"kSGTableViewFillTopDown", 0},
    {"kSGTableViewFillBottomUp", 1},
    {"BRIGHT_NONE", -1},
    {"BRIGHT_NORMAL", 0},
    {"BRIGHT_HIGHLIGHT", 1},
    {"WidgetTypeWidget", 0},
    {"WidgetTypeContainer", 1},
    {"UI_TEX_TYPE_LOCAL", 0},
    {"UI_TEX_TYPE_PLIST", 1},
    {"TOUCH_EVENT_BEGAN", 0},
    {"TOUCH_EVENT_MOVED", 1},
    {"TOUCH_EVENT_ENDED", 2},
    {"TOUCH_EVENT_CANCELED", 3},
    {"SIZE_ABSOLUTE", 0},
    {"SIZE_PERCENT", 1},
    {"POSITION_ABSOLUTE", 0},
    {"POSITION_PERCENT", 1},
    {"LAYOUT_COLOR_NONE", 0},
    {"LAYOUT_COLOR_SOLID", 1},
    {"LAYOUT_COLOR_GRADIENT", 2},
    {"LAYOUT_ABSOLUTE", 0},
    {"LAYOUT_LINEAR_VERTICAL", 1},
    {"LAYOUT_LINEAR_HORIZONTAL", 2},
    {"LAYOUT_RELATIVE", 3},
    {"SCROLLVIEW_DIR_NONE", 0},
    {"SCROLLVIEW_DIR_VERTICAL", 1},
    {"SCROLLVIEW_DIR_HORIZONTAL", 2},
    {"SCROLLVIEW_EVENT_SCROLL_TO_TOP", 0},
    {"SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM", 1},
    {"SCROLLVIEW_EVENT_SCROLL_TO_LEFT", 2},
    {"SCROLLVIEW_EVENT_SCROLL_TO_RIGHT", 3},
    {"SCROLLVIEW_EVENT_BOUNCE_TOP", 5},
    {"SCROLLVIEW_EVENT_BOUNCE_BOTTOM", 6},
    {"SCROLLVIEW_EVENT_BOUNCE_LEFT", 7},
    {"SCROLLVIEW_EVENT_BOUNCE_RIGHT", 8},
    {"SLIDER_PERCENTCHANGED", 0},
    {"kKeyboardReturnTypeDefault", 0},
    {"kKeyboardReturnTypeDone", 1},
    {"kKeyboardReturnTypeSend", 2},
    {"kKeyboardReturnTypeSearch", 3},
    {"kKeyboardReturnTypeGo", 4},
    {"kEditBoxInputModeAny", 0},
    {"kEditBoxInputModeEmailAddr", 1},
    {"kEditBoxInputModeNumeric", 2},
    {"kEditBoxInputModePhoneNumber", 3},
    {"kEditBoxInputModeUrl", 4},
    {"kEditBoxInputModeDecimal", 5},
    {"kEditBoxInputModeSingleLine", 6},
    {"kEditBoxInputFlagPassword", 0},
    {"kEditBoxInputFlagSensitive", 1},
    {"kEditBoxInputFlagInitialCapsWord", 2},
    {"kEditBoxInputFlagInitialCapsSentence", 3},
    {"kEditBoxInputFlagInitialCapsAllCharacters", 4},
    {"LoadingBarTypeLeft", 0},
    {"LoadingBarTypeRight", 1},
};

// Takes the table by reference to an array, so the compiler deduces N and the tables need neither
// a count nor a closing null row. A plain pointer to IntConstant would not match this parameter.
template <size_t N>
void registerConstants(CPyModule& m, const IntConstant (&table)[N]) {
  // Rows go in from first to last, and each name is passed as a bare pointer together with its
  // value.
  for (const IntConstant& c : table) m.RegisterIntValue(c.name, c.value);
}

}  // namespace

// Gives every caller the same object, which is what lets a callback stored through one call be
// found by RegisterObjects through another. The constructor is private, so other code cannot make
// a second registrar by accident.
CPythonImportImpl* CPythonImportImpl::GetInstance() {
  // Created on the first call; the language makes the initialisation of a local static happen once
  // even when threads race. The object is never deleted, so the stored callback and whatever it
  // captured are not destroyed during static destruction at exit.
  static CPythonImportImpl* instance = new CPythonImportImpl;
  return instance;
}

// Stores the callback without running it; it runs inside RegisterObjects. There is one slot, so a
// second call replaces the earlier callback instead of adding to it, and an empty function clears
// it. The function object is copied, but anything it captures by reference must still be alive
// when RegisterObjects runs.
void CPythonImportImpl::addModuleFunctions(ModuleFunctions functions) { m_stage2dFunctions = functions; }

// stage2d, in registration order: every class comes after its bases.
void CPythonImportImpl::RegisterObjects() {
  // This builder is a local that ends with the method, so the callback below may use the reference
  // it receives during the call but must not keep it.
  CPyModule m("stage2d", "A python wrapper for stage2d-x");
  // Calling an empty std::function throws std::bad_function_call, hence the test: with no callback
  // stored, the module is built without those functions. The callback runs before the constants
  // and classes are registered, so it cannot count on finding them in m.
  if (m_stage2dFunctions) m_stage2dFunctions(m);
  registerConstants(m, kStage2dConstants);
  // The protocol and delegate classes come ahead of the node, layer and sprite classes. When
  // adding a class anywhere in this list, place it below each of its bases and include its header
  // above.
  m.RegisterClass<CPyRGBAProtocol>();
  m.RegisterClass<CPyBlendProtocol>();
  m.RegisterClass<CPyTextureProtocol>();
  m.RegisterClass<CPyLabelProtocol>();
  m.RegisterClass<CPyTouchDelegate>();
  m.RegisterClass<CPyAccelerometerDelegate>();
  m.RegisterClass<CPyKeypadDelegate>();
  // Has to be registered before the redirectStandardStreams call that ends this method, which
  // belongs to the same class.
  m.RegisterClass<CPyOutput>();
  m.RegisterClass<CPyDirector>();
  // The root of the engine-object types, so a class derived from it may not be moved above this
  // line.
  m.RegisterClass<CPySGObject>();
  m.RegisterClass<CPyNode>();
  m.RegisterClass<CPyNodeRGBA>();
  m.RegisterClass<CPyScene>();
  m.RegisterClass<CPyLayer>();
  m.RegisterClass<CPyLayerRGBA>();
  m.RegisterClass<CPyLayerColor>();
  m.RegisterClass<CPySceneTouch>();
  m.RegisterClass<CPySprite>();
  m.RegisterClass<CPySGCollideSprite>();
  m.RegisterClass<CPyScale9Sprite>();
  m.RegisterClass<CPyImage>();
  m.RegisterClass<CPyTexture2D>();
  m.RegisterClass<CPyTextureAtlas>();
  m.RegisterClass<CPySpriteFrame>();
  m.RegisterClass<CPySpriteBatchNode>();
  m.RegisterClass<CPyParticleSystem>();
  m.RegisterClass<CPyParticleSystemQuad>();
  m.RegisterClass<CPyParticleFire>();
  m.RegisterClass<CPyParticleFireworks>();
  m.RegisterClass<CPyParticleSun>();
  m.RegisterClass<CPyParticleGalaxy>();
  m.RegisterClass<CPyParticleFlower>();
  m.RegisterClass<CPyParticleMeteor>();
  m.RegisterClass<CPyParticleSpiral>();
  m.RegisterClass<CPyParticleExplosion>();
  m.RegisterClass<CPyParticleSmoke>();
  m.RegisterClass<CPyParticleSnow>();
  m.RegisterClass<CPyParticleRain>();
  m.RegisterClass<CPyAtlasNode>();
  m.RegisterClass<CPyEGLView>();
  m.RegisterClass<CPyTimer>();
  // The action classes follow the same rule, general ones first: a new action goes below the class
  // it derives from, even if a neighbour with a similar name stands higher up.
  m.RegisterClass<CPyAction>();
  m.RegisterClass<CPyFiniteTimeAction>();
  m.RegisterClass<CPySpeed>();
  m.RegisterClass<CPyFollow>();
  m.RegisterClass<CPyActionInterval>();
  m.RegisterClass<CPySequence>();
  m.RegisterClass<CPyRepeat>();
  m.RegisterClass<CPyRepeatForever>();
  m.RegisterClass<CPySpawn>();
  m.RegisterClass<CPyRotateTo>();
  m.RegisterClass<CPyRotateBy>();
  m.RegisterClass<CPyMoveBy>();
  m.RegisterClass<CPyMoveTo>();
  m.RegisterClass<CPySkewTo>();
  m.RegisterClass<CPySkewBy>();
  m.RegisterClass<CPyJumpBy>();
  m.RegisterClass<CPyJumpTo>();
  m.RegisterClass<CPyBezierBy>();
  m.RegisterClass<CPyBezierTo>();
  m.RegisterClass<CPyScaleTo>();
  m.RegisterClass<CPyScaleBy>();
  m.RegisterClass<CPyBlink>();
  m.RegisterClass<CPyFadeIn>();
  m.RegisterClass<CPyFadeOut>();
  m.RegisterClass<CPyFadeTo>();
  m.RegisterClass<CPyTintBy>();
  m.RegisterClass<CPyTintTo>();
  m.RegisterClass<CPyDelayTime>();
  m.RegisterClass<CPyReverseTime>();
  m.RegisterClass<CPyAnimation>();
  m.RegisterClass<CPyAnimate>();
  m.RegisterClass<CPyTargetedAction>();
  m.RegisterClass<CPyActionInstant>();
  m.RegisterClass<CPyShow>();
  m.RegisterClass<CPyHide>();
  m.RegisterClass<CPyToggleVisibility>();
  m.RegisterClass<CPyRemoveSelf>();
  m.RegisterClass<CPyFlipX>();
  m.RegisterClass<CPyFlipY>();
  m.RegisterClass<CPyPlace>();
  m.RegisterClass<CPyCallFunc>();
  m.RegisterClass<CPyTouch>();
  // The value types start here, parts before the types made of them. A CPyRect hands out its
  // origin and size as CPyPoint and CPySize objects, and the vertex records and quads hand out
  // their fields as value objects too. While a value type is not ready, valueOf gives null for it,
  // so an argument of that type would count as absent.
  m.RegisterClass<CPyPoint>();
  m.RegisterClass<CPySize>();
  m.RegisterClass<CPyRect>();
  m.RegisterClass<CPyColor3B>();
  m.RegisterClass<CPyColor4B>();
  m.RegisterClass<CPyColor4F>();
  m.RegisterClass<CPyVertex2F>();
  m.RegisterClass<CPyVertex3F>();
  m.RegisterClass<CPyTex2F>();
  m.RegisterClass<CPyBlendFunc>();
  m.RegisterClass<CPyTexParams>();
  m.RegisterClass<CPyPointSprite>();
  m.RegisterClass<CPyQuad2>();
  m.RegisterClass<CPyQuad3>();
  m.RegisterClass<CPyV2F_C4B_T2F>();
  m.RegisterClass<CPyV2F_C4F_T2F>();
  m.RegisterClass<CPyV3F_C4B_T2F>();
  m.RegisterClass<CPyV2F_C4B_T2F_Quad>();
  m.RegisterClass<CPyV3F_C4B_T2F_Quad>();
  m.RegisterClass<CPyV2F_C4F_T2F_Quad>();
  m.RegisterClass<CPyT2F_Quad>();
  m.RegisterClass<CPyAnimationCache>();
  m.RegisterClass<CPySpriteFrameCache>();
  m.RegisterClass<CPyTextureCache>();
  m.RegisterClass<CPyFileUtils>();
  // The scene transitions, again with the general classes ahead of the particular effects.
  m.RegisterClass<CPyTransitionEaseScene>();
  m.RegisterClass<CPyTransitionScene>();
  m.RegisterClass<CPyTransitionSceneOriented>();
  m.RegisterClass<CPyTransitionRotoZoom>();
  m.RegisterClass<CPyTransitionJumpZoom>();
  m.RegisterClass<CPyTransitionMoveInL>();
  m.RegisterClass<CPyTransitionMoveInR>();
  m.RegisterClass<CPyTransitionMoveInT>();
  m.RegisterClass<CPyTransitionMoveInB>();
  m.RegisterClass<CPyTransitionSlideInL>();
  m.RegisterClass<CPyTransitionSlideInR>();
  m.RegisterClass<CPyTransitionSlideInT>();
  m.RegisterClass<CPyTransitionSlideInB>();
  m.RegisterClass<CPyTransitionShrinkGrow>();
  m.RegisterClass<CPyTransitionFlipX>();
  m.RegisterClass<CPyTransitionFlipY>();
  m.RegisterClass<CPyTransitionFlipAngular>();
  m.RegisterClass<CPyTransitionZoomFlipX>();
  m.RegisterClass<CPyTransitionZoomFlipY>();
  m.RegisterClass<CPyTransitionZoomFlipAngular>();
  m.RegisterClass<CPyTransitionFade>();
  m.RegisterClass<CPyTransitionCrossFade>();
  m.RegisterClass<CPyTransitionTurnOffTiles>();
  m.RegisterClass<CPyTransitionSplitCols>();
  m.RegisterClass<CPyTransitionSplitRows>();
  m.RegisterClass<CPyTransitionFadeTR>();
  m.RegisterClass<CPyTransitionFadeBL>();
  m.RegisterClass<CPyTransitionFadeUp>();
  m.RegisterClass<CPyTransitionFadeDown>();
  m.RegisterClass<CPyTransitionPageTurn>();
  m.RegisterClass<CPyTransitionProgress>();
  m.RegisterClass<CPyTransitionProgressRadialCCW>();
  m.RegisterClass<CPyTransitionProgressRadialCW>();
  m.RegisterClass<CPyTransitionProgressHorizontal>();
  m.RegisterClass<CPyTransitionProgressVertical>();
  m.RegisterClass<CPyTransitionProgressInOut>();
  m.RegisterClass<CPyTransitionProgressOutIn>();
  // The easing actions stand below the whole action group, so any action class they build on is
  // already registered.
  m.RegisterClass<CPyActionEase>();
  m.RegisterClass<CPyEaseRateAction>();
  m.RegisterClass<CPyEaseIn>();
  m.RegisterClass<CPyEaseOut>();
  m.RegisterClass<CPyEaseInOut>();
  m.RegisterClass<CPyEaseExponentialIn>();
  m.RegisterClass<CPyEaseExponentialOut>();
  m.RegisterClass<CPyEaseExponentialInOut>();
  m.RegisterClass<CPyEaseSineIn>();
  m.RegisterClass<CPyEaseSineOut>();
  m.RegisterClass<CPyEaseSineInOut>();
  m.RegisterClass<CPyEaseElastic>();
  m.RegisterClass<CPyEaseElasticIn>();
  m.RegisterClass<CPyEaseElasticOut>();
  m.RegisterClass<CPyEaseElasticInOut>();
  m.RegisterClass<CPyEaseBounce>();
  m.RegisterClass<CPyEaseBounceIn>();
  m.RegisterClass<CPyEaseBounceOut>();
  m.RegisterClass<CPyEaseBounceInOut>();
  m.RegisterClass<CPyEaseBackIn>();
  m.RegisterClass<CPyEaseBackOut>();
  m.RegisterClass<CPyEaseBackInOut>();
  m.RegisterClass<CPyRoll>();
  m.RegisterClass<CPyFollowLayer>();
  m.RegisterClass<CPyHttpClient>();
  m.RegisterClass<CPyHttpRequest>();
  m.RegisterClass<CPyHttpResponse>();
  // These last three stand far from the other layer and particle classes. That is fine for the
  // order rule, which asks only that a class come after its bases, not next to them.
  m.RegisterClass<CPyLayerGradient>();
  m.RegisterClass<CPyLayerMultiplex>();
  m.RegisterClass<CPyParticleBatchNode>();
  // Comes after the last registration, when the module's contents are complete. The two nulls go
  // with a name that has no dot; a dotted module passes the two halves of its name here instead.
  m.Embed(nullptr, nullptr);
  // Kept last, so that the output class is registered and the module embedded before the streams
  // change. Whatever Python prints during the steps above still goes to the previous sys.stdout
  // and sys.stderr.
  CPyOutput::redirectStandardStreams();
}

// Builds a top-level module with a single class and no constants. It names no parent, so its Embed
// call does not refer to stage2d.
void CPythonImportImpl::RegisterStageSoundObjects() {
  CPyModule m("StageSound", "A python wrapper for stage2d-x StageSound");
  m.RegisterClass<CPySimpleAudioEngine>();
  m.Embed(nullptr, nullptr);
}

void CPythonImportImpl::RegisterExtensionObjects() {
  CPyModule m("stage2d.extension", "A python wrapper for stage2d-x extension");
  // These constants go into stage2d.extension and not into stage2d, so scripts look them up on the
  // submodule.
  registerConstants(m, kExtensionConstants);
  // The list below holds widgets, helpers and a few actions. A base that belongs to stage2d is
  // registered by RegisterObjects and not here, which is one more reason for that method to run
  // first.
  m.RegisterClass<CPyNetwork>();
  m.RegisterClass<CPyUIWidget>();
  m.RegisterClass<CPyLayout>();
  m.RegisterClass<CPyUILayer>();
  m.RegisterClass<CPyUIButton>();
  m.RegisterClass<CPyUILabel>();
  m.RegisterClass<CPyUILabelAtlas>();
  m.RegisterClass<CPyUIImageView>();
  m.RegisterClass<CPyUITextField>();
  m.RegisterClass<CPyUIHelper>();
  m.RegisterClass<CPyUIScrollView>();
  m.RegisterClass<CPyUISlider>();
  m.RegisterClass<CPySmartCSV>();
  m.RegisterClass<CPyActionObject>();
  m.RegisterClass<CPyUIListView>();
  m.RegisterClass<CPyUILoadingBar>();
  m.RegisterClass<CPyUIPageView>();
  m.RegisterClass<CPyProgressTo>();
  m.RegisterClass<CPyProgressFromTo>();
  m.RegisterClass<CPyShake>();
  m.RegisterClass<CPyFallOffShake>();
  // Parent and child name, the two halves of the "stage2d.extension" given to the constructor. The
  // strings are written out separately, so renaming the module means changing both places.
  m.Embed("stage2d", "extension");
}

// Builds the last submodule in the same way as the extension one, but without a constant table:
// classes first, then Embed under stage2d.
void CPythonImportImpl::RegisterHalvorObjects() {
  CPyModule m("stage2d.halvor", "A python wrapper for stage2d-x halvor");
  m.RegisterClass<CPyHVSpriteBN>();
  m.RegisterClass<CPyHVBNSprParent>();
  m.RegisterClass<CPyHVBNSpr>();
  m.RegisterClass<CPyCipher>();
  m.RegisterClass<CPySqlite>();
  // As with the extension module, these two strings have to agree with the dotted name given to
  // the constructor above.
  m.Embed("stage2d", "halvor");
}

}  // namespace binding
}  // namespace stage2d
