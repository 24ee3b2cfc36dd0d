/*
 * Binds sprites, nine-slice sprites, sprite frames and frame animations to Python. The first three
 * are built in two steps: __new__ attaches a script-made engine wrapper, then __init__ picks one
 * engine initialiser from the arguments given. An animation gets its engine object in __init__
 * instead. Methods parse their arguments, look up the engine object, convert geometry and then
 * call the engine under a guard; a missing engine object or an unusable value usually ends the
 * call quietly. Sprite frames link the sections, since sprites display them and animations collect
 * them.
 */
#include "import/objects/sg/python_object_sg_sprite.h"

#include <cstdio>

#include "binding/core/Conventions.h"
#include "binding/core/DataConvert.h"
#include "binding/core/PropertyRows.h"
#include "binding/core/SpriteRows.h"
#include "binding/core/ValueConvert.h"
#include "engine/base/SGArray.h"
#include "engine/platform/Log.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/renderer/SGTextureAtlas.h"
#include "engine/scene/SGSpriteBatchNode.h"
#include "engine/scene/SGSpriteFrameCache.h"
#include "import/objects/sg/python_object_sg_batchnode.h"
#include "import/objects/sg/python_object_sg_texture.h"

namespace stage2d {
namespace binding {

// [SECTION] shared helpers
// [SECTION] SGSprite
// [SECTION] SGScale9Sprite
// [SECTION] SGSpriteFrame
// [SECTION] SGAnimation

// ---------------------------------------------------------------- [SECTION] shared helpers

namespace {

constexpr const char* kSpriteClass = "SGSprite";
constexpr const char* kSpriteWrapperClass = "__SGSpriteWrapper";
constexpr const char* kScale9Class = "SGScale9Sprite";
constexpr const char* kFrameWrapperClass = "__SGSpriteFrameWrapper";
constexpr const char* kAnimationClass = "stage2d::SGAnimation";

struct SpriteCall {
  using Engine = SGSprite;
  static constexpr const char* kClass = kSpriteClass;
};
struct Scale9Call {
  using Engine = SGScale9Sprite;
  static constexpr const char* kClass = kScale9Class;
};
// The engine type is the script-made wrapper, while the property rows below name SGSpriteFrame
// members, which the wrapper inherits.
struct FrameCall {
  using Engine = __SGSpriteFrameWrapper;
  static constexpr const char* kClass = kFrameWrapperClass;
};
struct AnimationCall {
  using Engine = SGAnimation;
  static constexpr const char* kClass = kAnimationClass;
};

// True when `arg` is an object of binding class C or of a subclass (a type test).
template <class C>
bool isA(PyObject* arg) {
  // The ready flag is tested because a static type that PyType_Ready has not processed has no base
  // chain to search yet; the answer is then simply false. A null argument gives false too.
  PyTypeObject* type = __CPyClassBase::GetTypeObject<C>();
  return arg && (type->tp_flags & Py_TPFLAGS_READY) && PyObject_TypeCheck(arg, type);
}

// Treats an omitted argument and an explicit None alike, so a script can pass rect=None to ask for
// the form without a rectangle.
bool given(PyObject* arg) { return arg && arg != Py_None; }

// A constructor's engine call: 0, or -1 with the guard's ValueError.
template <class F>
int initUnder(const char* engineClass, F&& call) {
  // The extra lambda drops whatever the call returns, so it takes an exception, not a return
  // value, to make the constructor report -1.
  return guardSetter(engineClass, [&] { call(); });
}

}  // namespace

SGSpriteFrame* spriteFrameIn(PyObject* argument) { return bridgeIn<SGSpriteFrame>(argument); }
SGAnimation* animationIn(PyObject* argument) { return bridgeIn<SGAnimation>(argument); }

// Turns a null frame into None, so an engine result can be passed in without a test of its own.
PyObject* spriteFrameOut(SGSpriteFrame* frame) {
  if (!frame) Py_RETURN_NONE;
  return CPySGObject::create<CPySpriteFrame>(frame);
}

PyObject* animationOut(SGAnimation* animation) {
  if (!animation) Py_RETURN_NONE;
  return CPySGObject::create<CPyAnimation>(animation);
}

// ---------------------------------------------------------------- [SECTION] SGSprite

int initSpriteFromArguments(SGSprite* sprite, PyObject* args, PyObject* kwds) {
  // The first source given wins, in the order file, texture, frame, frame name; later ones are not
  // looked at. With both fileName="a.png" and a texture, the file is loaded and the texture
  // ignored. The rectangle counts only with a file or a texture, and the rotated flag only with a
  // texture and a rectangle together.
  static const char* keywords[] = {"fileName", "rect", "texture", "spriteFrame", "spriteFrameName", "rotated", nullptr};
  // The defaults are empty strings rather than null, and the s format refuses None, so both
  // pointers can be dereferenced below without a null test. An empty string means the same as
  // leaving the argument out.
  const char *fileName = "", *frameName = "";
  PyObject *rect = nullptr, *texture = nullptr, *frame = nullptr;
  // The b format stores an integer from 0 to 255: True arrives as 1, while 300 makes the parsing
  // fail. It is not the object comparison that other rotated arguments in these bindings use.
  unsigned char rotated = 0;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|sOOOsb", const_cast<char**>(keywords), &fileName, &rect, &texture,
                                   &frame, &frameName, &rotated)) {
    SGLog("Failed to create sprit");
    return setterFailed();
  }
  // Comes after the parsing, so malformed arguments are still reported when there is no engine
  // sprite to set up.
  if (!sprite) return 0;
  SGRect r;
  if (*fileName) {
    if (!given(rect)) return initUnder(kSpriteClass, [&] { sprite->initWithFile(fileName); });
    // A rectangle that was given but does not convert ends the constructor with success and
    // without an engine initialiser; it does not fall back to the whole file.
    if (!toRect(rect, &r)) return 0;
    return initUnder(kSpriteClass, [&] { sprite->initWithFile(fileName, r); });
  }
  if (given(texture)) {
    SGTexture2D* t = textureIn(texture);
    if (!t) return 0;
    if (!given(rect)) return initUnder(kSpriteClass, [&] { sprite->initWithTexture(t); });
    if (!toRect(rect, &r)) return 0;
    // The form with a rectangle is the one that carries the rotated flag; the whole-texture call
    // above has no place for it.
    return initUnder(kSpriteClass, [&] { sprite->initWithTexture(t, r, rotated != 0); });
  }
  if (given(frame)) {
    // Two different outcomes: an object of another type is ignored without an error, while a real
    // SGSpriteFrame object with no engine frame behind it raises ValueError.
    if (!isA<CPySpriteFrame>(frame)) return 0;
    SGSpriteFrame* f = spriteFrameIn(frame);
    if (!f) {
      PyErr_SetString(PyExc_ValueError, "Invalid argument received:spriteframe is NULL");
      return -1;
    }
    return initUnder(kSpriteClass, [&] { sprite->initWithSpriteFrame(f); });
  }
  if (*frameName) {
    // The name is looked up here instead of being handed to the sprite, so that a missing frame
    // can be reported to the script as a ValueError naming it.
    SGSpriteFrame* f = SGSpriteFrameCache::getInstance()->spriteFrameByName(frameName);
    if (!f) {
      // The fixed text takes 25 bytes before the name and 10 after it, and the terminator takes
      // one, so a name of up to 64 bytes leaves the message whole: 25 + 64 + 10 = 99. A longer
      // name first pushes out the words "not found" and is then cut itself.
      char message[100];  // a longer name is cut to fit
      snprintf(message, sizeof message, "initWithSpriteFrameName: %s not found", frameName);
      PyErr_SetString(PyExc_ValueError, message);
      return -1;
    }
    return initUnder(kSpriteClass, [&] { sprite->initWithSpriteFrame(f); });
  }
  // No source was given, so no initialiser runs and the sprite stays as __new__ left it.
  return 0;
}

namespace {

// setTextureRect(rect, rotated, untrimmedSize): all three required.
PyObject* setTextureRect_Callable(PyObject* self, PyObject* args) {
  PyObject *rect = nullptr, *rotated = nullptr, *untrimmed = nullptr;
  if (!PyArg_ParseTuple(args, "OOO", &rect, &rotated, &untrimmed)) return argsFailed();
  auto* sprite = engineObject<SGSprite>(self);
  SGRect r;
  SGSize size;
  // Both conversions must succeed before the engine is touched, so a bad size never leaves the
  // sprite with just a new rectangle.
  if (!sprite || !toRect(rect, &r) || !toSize(untrimmed, &size)) Py_RETURN_NONE;
  return guard(kSpriteClass, [&] {
    // Compared with the False object, not tested for truth: 0 and None both count as rotated here.
    sprite->setTextureRect(r, rotated != Py_False, size);
    return pyNone();
  });
}

PyObject* setDisplayFrameWithAnimationName_Callable(PyObject* self, PyObject* args) {
  // The parsed pointer refers to text owned by the Python string in args, so it is good for the
  // length of this call and must not be stored.
  const char* name = nullptr;
  int index = 0;
  if (!PyArg_ParseTuple(args, "si", &name, &index)) return argsFailed();
  auto* sprite = engineObject<SGSprite>(self);
  if (!sprite) Py_RETURN_NONE;
  return guard(kSpriteClass, [&] {
    sprite->setDisplayFrameWithAnimationName(name, index);
    return pyNone();
  });
}

PyObject* isFrameDisplayed_Callable(PyObject*, PyObject*, PyObject*) { Py_RETURN_FALSE; }

// BatchNode and TextureAtlas are weak pointers of the sprite, which its batch
// node sets and clears as the sprite joins and leaves it. A write is taken only
// where it agrees with that: the batch node the sprite is a child of, the atlas
// of the sprite's batch node. Any other node or atlas could die while the sprite
// still pointed at it (and drew into it); such writes are ignored (logged).
using BatchNodeRow = ObjectProperty<SpriteCall, CPySpriteBatchNode, SGSpriteBatchNode, &SGSprite::getBatchNode,
                                    &SGSprite::setBatchNode>;
using TextureAtlasRow = ObjectProperty<SpriteCall, CPyTextureAtlas, SGTextureAtlas, &SGSprite::getTextureAtlas,
                                       &SGSprite::setTextureAtlas>;

int setter_BatchNode(PyObject* self, PyObject* value, void*) {
  auto* sprite = engineObject<SGSprite>(self);
  auto* batch = bridgeIn<SGSpriteBatchNode>(value);
  // None yields no batch node and is ignored as well, so a script cannot use this property to
  // detach a sprite.
  if (!sprite || !batch) return 0;
  return guardSetter(kSpriteClass, [&] {
    // Compares the direct parent. A sprite that sits under another sprite inside the batch node is
    // refused, although it is a descendant of that node.
    if (sprite->getParent() == batch) sprite->setBatchNode(batch);
    else SGLog("SGSprite.BatchNode: the sprite is not a child of that batch node; ignored");
  });
}

int setter_TextureAtlas(PyObject* self, PyObject* value, void*) {
  auto* sprite = engineObject<SGSprite>(self);
  auto* atlas = bridgeIn<SGTextureAtlas>(value);
  if (!sprite || !atlas) return 0;
  return guardSetter(kSpriteClass, [&] {
    SGSpriteBatchNode* batch = sprite->getBatchNode();
    // A sprite without a batch node refuses every atlas, so a script setting both properties has
    // to assign BatchNode first.
    if (batch && batch->getTextureAtlas() == atlas) sprite->setTextureAtlas(atlas);
    else SGLog("SGSprite.TextureAtlas: not the atlas of the sprite's batch node; ignored");
  });
}

// The underscore methods reach the g_ hooks of a script-made sprite; any other
// sprite does nothing.
template <void (ISpriteHooks::*Hook)()>
PyObject* hook_Callable(PyObject* self, PyObject*) {
  // The hook is a template argument because a method table holds plain C function pointers: each
  // hook without arguments gets a function of its own from this one body. Hooks that take an
  // argument are written out separately below.
  auto* hooks = engineObject<ISpriteHooks>(self);
  if (!hooks) Py_RETURN_NONE;
  return guard(kSpriteWrapperClass, [&] {
    (hooks->*Hook)();
    return pyNone();
  });
}

PyObject* setTextureCoords_Callable(PyObject* self, PyObject* args) {
  PyObject* rect = nullptr;
  if (!PyArg_ParseTuple(args, "O", &rect)) return argsFailed();
  auto* hooks = engineObject<ISpriteHooks>(self);
  SGRect r;
  // Leaves the coordinates untouched when the sprite has no hooks or the argument is not a
  // rectangle; the script receives None either way.
  if (!hooks || !toRect(rect, &r)) Py_RETURN_NONE;
  return guard(kSpriteWrapperClass, [&] {
    hooks->g_setTextureCoords(r);
    return pyNone();
  });
}

PyObject* setDirtyRecursively_Callable(PyObject* self, PyObject* args) {
  PyObject* flag = nullptr;
  if (!PyArg_ParseTuple(args, "O", &flag)) return argsFailed();
  auto* hooks = engineObject<ISpriteHooks>(self);
  if (!hooks) Py_RETURN_NONE;
  return guard(kSpriteWrapperClass, [&] {
    // Just the True object sets the flag: 1 or a non-empty string counts as false. This is the
    // reverse of setTextureRect, where everything but False counts as true.
    hooks->g_setDirtyRecursively(flag == Py_True);
    return pyNone();
  });
}

}  // namespace

// The helper has to match the C function's signature: method for those taking self and args,
// methodWithKeywords for those that also take a keyword dictionary.
PyMethodDef CPySprite::__methods__[] = {
    method("setTextureRect", setTextureRect_Callable),
    method("setDisplayFrameWithAnimationName", setDisplayFrameWithAnimationName_Callable),
    methodWithKeywords("isFrameDisplayed", isFrameDisplayed_Callable),
    method("_updateColor", hook_Callable<&ISpriteHooks::g_updateColor>),
    method("_setTextureCoords", setTextureCoords_Callable),
    method("_updateBlendFunc", hook_Callable<&ISpriteHooks::g_updateBlendFunc>),
    method("_setReorderChildDirtyRecursively", hook_Callable<&ISpriteHooks::g_setReorderChildDirtyRecursively>),
    method("_setDirtyRecursively", setDirtyRecursively_Callable),
    kEndOfMethods,
};

// BatchNode and TextureAtlas combine the generated getter with the checked setter written above.
// Replacing them with plain ObjectProperty rows would let a script store a pointer the sprite does
// not keep alive. VertexRect is the one row without a getter.
PyGetSetDef CPySprite::__getsets__[] = {
    readOnly<PropertyRow<SpriteCall, kind::ValueOf<sgV3F_C4B_T2F_Quad>, &SGSprite::getQuad, nullptr>>("Quad"),
    readOnly<BoolIsTrue<SpriteCall, &SGSprite::isTextureRectRotated>>("isTextureRectRotated"),
    readOnly<Rect<SpriteCall, &SGSprite::getTextureRect>>("TextureRect"),
    readOnly<Point<SpriteCall, &SGSprite::getOffsetPosition>>("OffsetPosition"),
    property("BatchNode", &BatchNodeRow::getter_, setter_BatchNode),
    writeOnly<Rect<SpriteCall, nullptr, &SGSprite::setVertexRect>>("VertexRect"),
    property<ObjectProperty<SpriteCall, CPySpriteFrame, SGSpriteFrame, &SGSprite::displayFrame,
                            &SGSprite::setDisplayFrame>>("displayFrame"),
    property<Unsigned<SpriteCall, &SGSprite::getAtlasIndex, &SGSprite::setAtlasIndex>>("AtlasIndex"),
    property<BoolNotFalse<SpriteCall, &SGSprite::isDirty, &SGSprite::setDirty>>("Dirty"),
    property("TextureAtlas", &TextureAtlasRow::getter_, setter_TextureAtlas),
    property<BoolNotFalse<SpriteCall, &SGSprite::isFlipX, &SGSprite::setFlipX>>("FlipX"),
    property<BoolNotFalse<SpriteCall, &SGSprite::isFlipY, &SGSprite::setFlipY>>("FlipY"),
    kEndOfProperties,
};

// The base __new__ creates the Python object, and newScriptMade then gives it the engine wrapper.
// This has to happen before __init__, which looks the engine sprite up and does nothing without
// one.
PyObject* CPySprite::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGSpriteWrapper>(PyClass::__new__(type, args, kwds));
}

// Delegates to the free function, which is visible outside this unit, so the same argument rules
// can serve another sprite binding. A null lookup result is allowed, since the function tests for
// it after parsing.
int CPySprite::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  return initSpriteFromArguments(engineObject<SGSprite>(self), args, kwds);
}

// ---------------------------------------------------------------- [SECTION] SGScale9Sprite

namespace {

// resizableSpriteWithCapInsets(capInsets): a new nine-slice sprite, not script-made.
PyObject* resizableSpriteWithCapInsets_Callable(PyObject* self, PyObject* args) {
  // Called on an existing sprite, which the engine uses to make a second one. The returned object
  // wraps that new sprite, and self is not replaced.
  PyObject* insets = nullptr;
  if (!PyArg_ParseTuple(args, "O", &insets)) return argsFailed();
  auto* sprite = engineObject<SGScale9Sprite>(self);
  SGRect r;
  if (!sprite || !toRect(insets, &r)) Py_RETURN_NONE;
  return guard(kScale9Class, [&]() -> PyObject* {
    SGScale9Sprite* made = sprite->resizableSpriteWithCapInsets(r);
    if (!made) Py_RETURN_NONE;
    return CPySGObject::create<CPyScale9Sprite>(made);
  });
}

// initWithBatchNode(batchnode, rect, rotated, capInsets=<absent>): the third
// argument is the cap insets, the fourth the rotated flag. A fourth None takes
// the form without the flag; absent or anything else, the form with it (True
// only for the True object).
PyObject* initWithBatchNode_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"batchnode", "rect", "rotated", "capInsets", nullptr};
  PyObject *batch = nullptr, *rect = nullptr, *insets = nullptr, *flag = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "OOO|O", const_cast<char**>(keywords), &batch, &rect, &insets, &flag))
    return argsFailed();
  auto* sprite = engineObject<SGScale9Sprite>(self);
  if (!sprite) Py_RETURN_NONE;
  auto* batchNode = bridgeIn<SGSpriteBatchNode>(batch);
  SGRect r, capInsets;
  // Unusable arguments answer False, whereas an object with no engine sprite has already answered
  // None. Both read as false in a condition, but a script comparing with False sees the
  // difference.
  if (!batchNode || !toRect(rect, &r) || !toRect(insets, &capInsets)) return pyBool(false);
  return guard(kScale9Class, [&] {
    // Left out, the flag is null, so the form with the flag runs with rotated false. None selects
    // the form without it, True gives rotated true, and 1 gives rotated false because it is not
    // the True object.
    if (flag == Py_None) return pyBool(sprite->initWithBatchNode(batchNode, r, capInsets));
    return pyBool(sprite->initWithBatchNode(batchNode, r, flag == Py_True, capInsets));
  });
}

PyObject* updateWithBatchNode_Callable(PyObject* self, PyObject* args) {
  // The order differs from initWithBatchNode: here the rotated flag is third and the insets
  // fourth, and all four are required.
  PyObject *batch = nullptr, *rect = nullptr, *rotated = nullptr, *insets = nullptr;
  if (!PyArg_ParseTuple(args, "OOOO", &batch, &rect, &rotated, &insets)) return argsFailed();
  auto* sprite = engineObject<SGScale9Sprite>(self);
  if (!sprite) Py_RETURN_NONE;
  auto* batchNode = bridgeIn<SGSpriteBatchNode>(batch);
  SGRect r, capInsets;
  if (!batchNode || !toRect(rect, &r) || !toRect(insets, &capInsets)) return pyBool(false);
  return guard(kScale9Class,
               [&] { return pyBool(sprite->updateWithBatchNode(batchNode, r, rotated == Py_True, capInsets)); });
}

}  // namespace

PyMethodDef CPyScale9Sprite::__methods__[] = {
    method("resizableSpriteWithCapInsets", resizableSpriteWithCapInsets_Callable),
    methodWithKeywords("initWithBatchNode", initWithBatchNode_Callable),
    method("updateWithBatchNode", updateWithBatchNode_Callable),
    kEndOfMethods,
};

// SpriteFrame can be assigned but not read back, and OriginalSize can be read but not assigned;
// the other rows work both ways.
PyGetSetDef CPyScale9Sprite::__getsets__[] = {
    readOnly<Size<Scale9Call, &SGScale9Sprite::getOriginalSize>>("OriginalSize"),
    writeOnly<ObjectProperty<Scale9Call, CPySpriteFrame, SGSpriteFrame, nullptr, &SGScale9Sprite::setSpriteFrame>>(
        "SpriteFrame"),
    property<Size<Scale9Call, &SGScale9Sprite::getPreferredSize, &SGScale9Sprite::setPreferredSize>>("PreferredSize"),
    property<Rect<Scale9Call, &SGScale9Sprite::getCapInsets, &SGScale9Sprite::setCapInsets>>("CapInsets"),
    property<Float<Scale9Call, &SGScale9Sprite::getInsetLeft, &SGScale9Sprite::setInsetLeft>>("InsetLeft"),
    property<Float<Scale9Call, &SGScale9Sprite::getInsetTop, &SGScale9Sprite::setInsetTop>>("InsetTop"),
    property<Float<Scale9Call, &SGScale9Sprite::getInsetRight, &SGScale9Sprite::setInsetRight>>("InsetRight"),
    property<Float<Scale9Call, &SGScale9Sprite::getInsetBottom, &SGScale9Sprite::setInsetBottom>>("InsetBottom"),
    kEndOfProperties,
};

// Same two steps as for SGSprite, but with the nine-slice wrapper, so that __init__ finds an
// SGScale9Sprite to set up.
PyObject* CPyScale9Sprite::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGScale9SpriteWrapper>(PyClass::__new__(type, args, kwds));
}

// The first case that applies: file with rectangle and/or insets, file alone,
// frame (with insets), frame name (with insets); none leaves the empty default.
int CPyScale9Sprite::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"fileName", "rect", "spriteFrame", "spriteFrameName", "rotated", "capInsets",
                                   nullptr};
  const char *fileName = "", *frameName = "";
  PyObject *rect = nullptr, *frame = nullptr, *rotated = nullptr, *insets = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|sOOsOO", const_cast<char**>(keywords), &fileName, &rect, &frame,
                                   &frameName, &rotated, &insets))
    return setterFailed();
  auto* sprite = engineObject<SGScale9Sprite>(self);
  if (!sprite) return 0;
  SGRect r, capInsets;
  bool hasRect = given(rect), hasInsets = given(insets);
  // Checked before a source is chosen, so a bad rectangle stops the whole construction, even one
  // from a sprite frame, where the rectangle would not have been used. The sprite then stays empty
  // and no error is raised.
  if ((hasRect && !toRect(rect, &r)) || (hasInsets && !toRect(insets, &capInsets))) return 0;
  if (*fileName) {
    if (hasRect && hasInsets) return initUnder(kScale9Class, [&] { sprite->initWithFile(fileName, r, capInsets); });
    if (hasRect) return initUnder(kScale9Class, [&] { sprite->initWithFile(fileName, r); });
    // The insets come before the file name here, and that order is what selects the overload.
    // Written as fileName, capInsets, the call would match the form above and take the insets for
    // the texture rectangle.
    if (hasInsets) return initUnder(kScale9Class, [&] { sprite->initWithFile(capInsets, fileName); });
    return initUnder(kScale9Class, [&] { sprite->initWithFile(fileName); });
  }
  if (given(frame)) {
    // Any object that does not lead to an engine frame is ignored here, including an SGSpriteFrame
    // with nothing behind it, for which the SGSprite constructor raises ValueError.
    SGSpriteFrame* f = isA<CPySpriteFrame>(frame) ? spriteFrameIn(frame) : nullptr;
    if (!f) return 0;
    if (hasInsets) return initUnder(kScale9Class, [&] { sprite->initWithSpriteFrame(f, capInsets); });
    return initUnder(kScale9Class, [&] { sprite->initWithSpriteFrame(f); });
  }
  if (*frameName) {
    // The name goes straight to the engine; unlike the SGSprite constructor, this one does not
    // look in the frame cache itself.
    if (hasInsets) return initUnder(kScale9Class, [&] { sprite->initWithSpriteFrameName(frameName, capInsets); });
    return initUnder(kScale9Class, [&] { sprite->initWithSpriteFrameName(frameName); });
  }
  return 0;
}

// ---------------------------------------------------------------- [SECTION] SGSpriteFrame

namespace {

// The arguments every frame initialisation shares. `rect` must be an SGRect;
// the full form needs an SGPoint offset, an SGSize original size and a rotated
// flag given and not None (true unless it is the False object).
struct FrameGeometry {
  // Filled by read and then used by one of the two init methods, which choose the long or the
  // short engine call by the full flag.
  SGRect rect;
  bool full = false, rotated = false;
  SGPoint offset;
  SGSize originalSize;

  // False means the rectangle is unusable and nothing may be initialised. The other three count
  // together or not at all: an offset and a rotated flag without an original size leave full
  // false, so the short form runs and both are dropped.
  bool read(PyObject* rectArg, PyObject* rotatedArg, PyObject* offsetArg, PyObject* sizeArg) {
    if (!toRect(rectArg, &rect)) return false;
    // An early failure may leave offset already filled in. That does no harm, because the init
    // methods read it only when full is true.
    full = toPoint(offsetArg, &offset) && toSize(sizeArg, &originalSize) && given(rotatedArg);
    // Tied to full, so a rotated flag given without offset and size has no effect.
    rotated = full && rotatedArg != Py_False;
    return true;
  }
  // Call it after read has returned true; before that the rectangle has not been taken from the
  // script's arguments.
  void initFromFile(SGSpriteFrame* frame, const char* file) const {
    if (full) frame->initWithTextureFilename(file, rect, rotated, offset, originalSize);
    else frame->initWithTextureFilename(file, rect);
  }
  void initFromTexture(SGSpriteFrame* frame, SGTexture2D* texture) const {
    if (full) frame->initWithTexture(texture, rect, rotated, offset, originalSize);
    else frame->initWithTexture(texture, rect);
  }
};

// Asks for the wrapper type and not for SGSpriteFrame, because the TextureFilename getter needs
// g_getTextureFilename, which it calls on the wrapper. The result can be null, and each caller
// tests it before use.
__SGSpriteFrameWrapper* scriptFrame(PyObject* self) { return engineObject<__SGSpriteFrameWrapper>(self); }

// initWithTexture(filename="", rect, rotated, offset, originalSize): from the texture FILE.
PyObject* initFrameWithFile_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"filename", "rect", "rotated", "offset", "originalSize", nullptr};
  const char* file = "";
  PyObject *rect = nullptr, *rotated = nullptr, *offset = nullptr, *size = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|sOOOO", const_cast<char**>(keywords), &file, &rect, &rotated,
                                   &offset, &size))
    return argsFailed();
  auto* frame = scriptFrame(self);
  FrameGeometry geometry;
  // The parser treats every argument as optional, but the rectangle is needed in practice: without
  // one, read fails and the frame is left unchanged.
  if (!frame || !geometry.read(rect, rotated, offset, size)) Py_RETURN_NONE;
  return guard(kFrameWrapperClass, [&] {
    geometry.initFromFile(frame, file);
    return pyNone();
  });
}

// initWithTextureFilename(texture, rect, rotated, offset, originalSize): from the TEXTURE object.
PyObject* initFrameWithTexture_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"texture", "rect", "rotated", "offset", "originalSize", nullptr};
  PyObject *texture = nullptr, *rect = nullptr, *rotated = nullptr, *offset = nullptr, *size = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|OOOOO", const_cast<char**>(keywords), &texture, &rect, &rotated,
                                   &offset, &size))
    return argsFailed();
  auto* frame = scriptFrame(self);
  SGTexture2D* t = textureIn(texture);
  FrameGeometry geometry;
  // Frame, texture and rectangle are all required before the engine is called; if one is missing,
  // the script gets None and no error.
  if (!frame || !t || !geometry.read(rect, rotated, offset, size)) Py_RETURN_NONE;
  return guard(kFrameWrapperClass, [&] {
    geometry.initFromTexture(frame, t);
    return pyNone();
  });
}

PyObject* getter_TextureFilename(PyObject* self, void*) {
  auto* frame = scriptFrame(self);
  if (!frame) Py_RETURN_NONE;
  return guard(kFrameWrapperClass, [&] { return kind::String::toPython(frame->g_getTextureFilename()); });
}

}  // namespace

PyMethodDef CPySpriteFrame::__methods__[] = {
    methodWithKeywords("initWithTexture", initFrameWithFile_Callable),
    methodWithKeywords("initWithTextureFilename", initFrameWithTexture_Callable),
    kEndOfMethods,
};

// TextureFilename is registered without a setter. The file or texture behind a frame is chosen
// through the constructor, the init methods or the Texture property.
PyGetSetDef CPySpriteFrame::__getsets__[] = {
    property<Rect<FrameCall, &SGSpriteFrame::getRect, &SGSpriteFrame::setRect>>("Rect"),
    property<Rect<FrameCall, &SGSpriteFrame::getRectInPixels, &SGSpriteFrame::setRectInPixels>>("RectInPixels"),
    property<BoolNotFalse<FrameCall, &SGSpriteFrame::isRotated, &SGSpriteFrame::setRotated>>("Rotated"),
    property<Point<FrameCall, &SGSpriteFrame::getOffset, &SGSpriteFrame::setOffset>>("Offset"),
    property<Point<FrameCall, &SGSpriteFrame::getOffsetInPixels, &SGSpriteFrame::setOffsetInPixels>>("OffsetInPixels"),
    property<Size<FrameCall, &SGSpriteFrame::getOriginalSize, &SGSpriteFrame::setOriginalSize>>("OriginalSize"),
    property<Size<FrameCall, &SGSpriteFrame::getOriginalSizeInPixels, &SGSpriteFrame::setOriginalSizeInPixels>>(
        "OriginalSizeInPixels"),
    property<ObjectProperty<FrameCall, CPyTexture2D, SGTexture2D, &SGSpriteFrame::getTexture,
                            &SGSpriteFrame::setTexture>>("Texture"),
    property("TextureFilename", getter_TextureFilename, nullptr),
    kEndOfProperties,
};

PyObject* CPySpriteFrame::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGSpriteFrameWrapper>(PyClass::__new__(type, args, kwds));
}

int CPySpriteFrame::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"filename", "texture", "rect", "rotated", "offset", "originalSize", nullptr};
  const char* file = "";
  PyObject *texture = nullptr, *rect = nullptr, *rotated = nullptr, *offset = nullptr, *size = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|sOOOOO", const_cast<char**>(keywords), &file, &texture, &rect,
                                   &rotated, &offset, &size))
    return setterFailed();
  auto* frame = scriptFrame(self);
  FrameGeometry geometry;
  // The rectangle is checked before the source, so a file name or texture without a usable
  // rectangle initialises nothing, and the constructor still succeeds.
  if (!frame || !geometry.read(rect, rotated, offset, size)) return 0;
  // A file name wins over a texture when both are given; the texture argument is then not even
  // looked up.
  if (*file) return initUnder(kFrameWrapperClass, [&] { geometry.initFromFile(frame, file); });
  SGTexture2D* t = textureIn(texture);
  if (!t) return 0;
  return initUnder(kFrameWrapperClass, [&] { geometry.initFromTexture(frame, t); });
}

// ---------------------------------------------------------------- [SECTION] SGAnimation

namespace {

// The frames of a sequence for an animation: animation frames as they are, and
// sprite frames as animation frames of one delay unit; other items are left out.
SGArray* animationFramesOf(PyObject* sequence) {
  // Gives a new reference to a list or tuple: the argument itself if it already is one, otherwise
  // a list built from it. Null means a Python exception is set, and callers take their failure
  // path.
  PyObject* items = PySequence_Fast(sequence, "");
  if (!items) return nullptr;
  SGArray* frames = SGArray::create();
  // The size is read again on each pass because items may be the caller's own list, whose length
  // is not fixed by holding a reference to it.
  for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(items); ++i) {
    // A borrowed reference, kept alive by items, so it is not released here; for the same reason
    // items must outlive the loop.
    PyObject* item = PySequence_Fast_GET_ITEM(items, i);
    // For a list holding a sprite frame A, the number 5 and an animation frame B, the result has
    // two entries: A wrapped with one delay unit, then B unchanged. Order is kept, and the number
    // leaves no gap.
    if (auto* frame = bridgeIn<SGAnimationFrame>(item)) frames->addObject(frame);
    else if (auto* sprite = spriteFrameIn(item)) frames->addObject(SGAnimationFrame::create(sprite, 1));
  }
  Py_DECREF(items);
  return frames;
}

// Frames: a tuple of the frame objects (the array conversion); a write takes a list.
PyObject* getter_Frames(PyObject* self, void*) {
  auto* animation = animationIn(self);
  if (!animation) Py_RETURN_NONE;
  return guard(kAnimationClass, [&]() -> PyObject* {
    // The conversion returns a list this function owns, so it is released after the copy whether
    // or not the tuple could be made. A null at either step is passed on with its exception.
    PyObject* list = SGPyDataConvert::SGArrayToPyList(animation->getFrames());
    if (!list) return nullptr;
    PyObject* tuple = PyList_AsTuple(list);
    Py_DECREF(list);
    return tuple;
  });
}

int setter_Frames(PyObject* self, PyObject* value, void*) {
  auto* animation = animationIn(self);
  // A tuple is not a list, so the value read from Frames cannot be assigned back directly; a
  // script has to write a.Frames = list(b.Frames). Deleting the attribute arrives as a null value
  // and is ignored as well.
  if (!animation || !value || !PyList_Check(value)) return 0;
  SGArray* frames = animationFramesOf(value);
  if (!frames) return setterFailed();
  return guardSetter(kAnimationClass, [&] { animation->setFrames(frames); });
}

PyObject* addSpriteFrame_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  auto* animation = animationIn(self);
  // Takes a sprite frame, not an animation frame; anything else leaves the animation unchanged and
  // returns None.
  SGSpriteFrame* frame = spriteFrameIn(arg);
  if (!animation || !frame) Py_RETURN_NONE;
  return guard(kAnimationClass, [&] {
    animation->addSpriteFrame(frame);
    return pyNone();
  });
}

PyObject* addSpriteFrameWithFileName_Callable(PyObject* self, PyObject* args) {
  const char* name = nullptr;
  if (!PyArg_ParseTuple(args, "s", &name)) return argsFailed();
  auto* animation = animationIn(self);
  if (!animation) Py_RETURN_NONE;
  return guard(kAnimationClass, [&] {
    animation->addSpriteFrameWithFileName(name);
    return pyNone();
  });
}

PyObject* addSpriteFrameWithTexture_Callable(PyObject* self, PyObject* args) {
  PyObject *texture = nullptr, *rect = nullptr;
  if (!PyArg_ParseTuple(args, "OO", &texture, &rect)) return argsFailed();
  auto* animation = animationIn(self);
  SGTexture2D* t = textureIn(texture);
  SGRect r;
  if (!animation || !t || !toRect(rect, &r)) Py_RETURN_NONE;
  return guard(kAnimationClass, [&] {
    animation->addSpriteFrameWithTexture(t, r);
    return pyNone();
  });
}

// initWithSpriteFrames(frames, delay=0.0): False for a non-sequence.
PyObject* initWithSpriteFrames_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"frames", "delay", nullptr};
  PyObject* sequence = nullptr;
  float delay = 0;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "O|f", const_cast<char**>(keywords), &sequence, &delay))
    return argsFailed(Py_False);
  auto* animation = animationIn(self);
  if (!animation) Py_RETURN_NONE;
  // Keeps an argument that is no sequence from raising an exception in the conversion. A string
  // passes this test, but its characters are neither kind of frame, so the engine would receive an
  // empty array.
  if (!PySequence_Check(sequence)) return pyBool(false);
  SGArray* frames = animationFramesOf(sequence);
  if (!frames) return argsFailed(Py_False);
  return guard(kAnimationClass, [&] {
    // The engine call wants sprite frames, so the animation frames are unwrapped again. Their own
    // delay units are lost on the way: a frame of 3 units counts like any other, and timing comes
    // from delay alone.
    SGArray* sprites = SGArray::create();
    // The cast holds because animationFramesOf puts nothing but SGAnimationFrame objects into the
    // array.
    for (stage2d::SGObject* o : *frames) sprites->addObject(static_cast<SGAnimationFrame*>(o)->getSpriteFrame());
    return pyBool(animation->initWithSpriteFrames(sprites, delay));
  });
}

// initWithAnimationFrames(frames, delayPerUnit, loops): False for a non-sequence.
PyObject* initWithAnimationFrames_Callable(PyObject* self, PyObject* args) {
  PyObject* sequence = nullptr;
  float delay = 0;
  unsigned int loops = 0;
  if (!PyArg_ParseTuple(args, "OfI", &sequence, &delay, &loops)) return argsFailed(Py_False);
  auto* animation = animationIn(self);
  if (!animation) Py_RETURN_NONE;
  if (!PySequence_Check(sequence)) return pyBool(false);
  // Uses the general array conversion, so the wrapping and filtering done by animationFramesOf do
  // not apply. The sequence should hold animation frames, not sprite frames.
  SGArray* frames = SGPyDataConvert::SGArrayFromPyList(sequence);
  if (!frames) return argsFailed(Py_False);
  return guard(kAnimationClass, [&] { return pyBool(animation->initWithAnimationFrames(frames, delay, loops)); });
}

}  // namespace

PyMethodDef CPyAnimation::__methods__[] = {
    method("addSpriteFrame", addSpriteFrame_Callable),
    method("addSpriteFrameWithFileName", addSpriteFrameWithFileName_Callable),
    method("addSpriteFrameWithTexture", addSpriteFrameWithTexture_Callable),
    methodWithKeywords("initWithSpriteFrames", initWithSpriteFrames_Callable),
    method("initWithAnimationFrames", initWithAnimationFrames_Callable),
    kEndOfMethods,
};

// Duration and TotalDelayUnits have no setter. Frames uses the hand-written pair above, because it
// reads as a tuple and is written from a list.
PyGetSetDef CPyAnimation::__getsets__[] = {
    property<Unsigned<AnimationCall, &SGAnimation::getLoops, &SGAnimation::setLoops>>("Loops"),
    property<BoolIsTrue<AnimationCall, &SGAnimation::getRestoreOriginalFrame, &SGAnimation::setRestoreOriginalFrame>>(
        "RestoreOriginalFrame"),
    property<Float<AnimationCall, &SGAnimation::getDelayPerUnit, &SGAnimation::setDelayPerUnit>>("DelayPerUnit"),
    readOnly<Float<AnimationCall, &SGAnimation::getDuration>>("Duration"),
    readOnly<Float<AnimationCall, &SGAnimation::getTotalDelayUnits>>("TotalDelayUnits"),
    property("Frames", getter_Frames, setter_Frames),
    kEndOfProperties,
};

// The engine animation is autoreleased and not retained by the object: a
// script keeps it with retain(), an action or the animation cache.
int CPyAnimation::__init__(PyObject* self, PyObject*, PyObject*) {
  // Takes no notice of its arguments; frames and delay are set afterwards through the methods and
  // properties. Since the engine object is attached here, a script subclass that overrides
  // __init__ without calling this one has no animation behind it, and its methods then return None
  // without doing anything. Calling __init__ again attaches a fresh animation. Creation runs
  // inside the guard, so an exception from the engine makes the constructor fail.
  return initUnder(kAnimationClass, [&] { setEngineObject(self, SGAnimation::create()); });
}

}  // namespace binding
}  // namespace stage2d
