// Sprites, nine-slice sprites, sprite frames and animations.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "binding/core/WrapperImpl.h"
#include "engine/scene/SGAnimation.h"
#include "engine/scene/SGScale9Sprite.h"
#include "engine/scene/SGSprite.h"
#include "engine/scene/SGSpriteFrame.h"
#include "import/objects/sg/python_object_sg_node.h"
#include "import/objects/sg/python_object_sg_protocols.h"

namespace stage2d {
namespace binding {

struct CPySprite : PyClass<CPySprite, CPyNodeRecord, CPyNodeRGBA, CPyTextureProtocol> {
  static constexpr const char* __name__ = "SGSprite";
  static constexpr const char* __doc__ = "Python SGSprite Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  // SGSprite(fileName="", rect=None, texture=None, spriteFrame=None, spriteFrameName="", rotated=False)
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyScale9Sprite : PyClass<CPyScale9Sprite, CPyNodeRecord, CPyNodeRGBA> {
  static constexpr const char* __name__ = "SGScale9Sprite";
  static constexpr const char* __doc__ = "Python SGScale9Sprite Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  // SGScale9Sprite(fileName="", rect=None, spriteFrame=None, spriteFrameName="", rotated=None, capInsets=None)
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPySpriteFrame : PyClass<CPySpriteFrame, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGSpriteFrame";
  static constexpr const char* __doc__ = "Python SGSpriteFrame Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  // SGSpriteFrame(filename="", texture=None, rect=None, rotated=None, offset=None, originalSize=None)
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyAnimation : PyClass<CPyAnimation, CPySGObjectRecord, CPySGObject> {
  static constexpr const char* __name__ = "SGAnimation";
  static constexpr const char* __doc__ = "Python SGAnimation Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // an empty engine animation
};

// The protected sprite operations a script-made sprite makes callable (the g_ hooks).
class ISpriteHooks {
 public:
  virtual ~ISpriteHooks() = default;
  virtual void g_updateColor() = 0;
  virtual void g_setTextureCoords(const SGRect& rect) = 0;
  virtual void g_updateBlendFunc() = 0;
  virtual void g_setReorderChildDirtyRecursively() = 0;
  virtual void g_setDirtyRecursively(bool dirty) = 0;
};

// The wrapper of a script-made sprite of engine class E (SGSprite or derived)
// for binding class P: the node wrapper plus the g_ hooks. Subclass families
// (collide sprites, batched sprites) reuse it with their own E and P.
template <class W, class E, class P>
class TSpriteWrapper : public TNodeWrapper<W, E, P>, public ISpriteHooks {
 public:
  void g_updateColor() override { this->updateColor(); }
  void g_setTextureCoords(const SGRect& rect) override { this->setTextureCoords(rect); }
  void g_updateBlendFunc() override { this->updateBlendFunc(); }
  void g_setReorderChildDirtyRecursively() override { this->setReorderChildDirtyRecursively(); }
  void g_setDirtyRecursively(bool dirty) override { this->setDirtyRecursively(dirty); }

 protected:
  TSpriteWrapper() = default;
};

class __SGSpriteWrapper : public TSpriteWrapper<__SGSpriteWrapper, SGSprite, CPySprite> {};
class __SGScale9SpriteWrapper : public TNodeWrapper<__SGScale9SpriteWrapper, SGScale9Sprite, CPyScale9Sprite> {};

// A script-made frame: not a node, so only the link and the timed update.
class __SGSpriteFrameWrapper : public TWrapper<__SGSpriteFrameWrapper, SGSpriteFrame, CPySpriteFrame> {
 public:
  bool init() {  // the engine frame has no initialisation of its own
    m_pyObject = nullptr;
    m_updateInterval = 1.0f;
    m_lastUpdate = 0;
    return true;
  }
  const std::string& g_getTextureFilename() const { return getTextureFilename(); }
};

// The bridge-in rule for frame and animation arguments: the engine object, or
// null. A frame object from the engine (cache, displayFrame) counts as well as
// a script-made one.
SGSpriteFrame* spriteFrameIn(PyObject* argument);
SGAnimation* animationIn(PyObject* argument);
// New objects for engine frames and animations (None for none); a script-made
// frame comes back as its own Python object.
PyObject* spriteFrameOut(SGSpriteFrame* frame);
PyObject* animationOut(SGAnimation* animation);

// The SGSprite constructor's initialisation of `sprite` from its arguments
// (the five sources in their order): 0, or -1 with the ValueError set. For
// subclass families whose constructor takes the same arguments.
int initSpriteFromArguments(SGSprite* sprite, PyObject* args, PyObject* kwds);

}  // namespace binding
}  // namespace stage2d
