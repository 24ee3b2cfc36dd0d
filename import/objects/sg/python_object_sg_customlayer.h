// The game's own layers and sprites: touch-forwarding scene layer, rolling and
// following layers, colliding sprite. Each is script-aware by itself: the
// engine object made for a Python object implements IWrapper and holds one
// reference on its Python object, but forwards no lifecycle callbacks and has
// no timed update (its own update does the work).
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "binding/core/Wrapper.h"
#include "binding/core/WrapperImpl.h"
#include "custom/SGCustomLayers.h"
#include "import/objects/sg/python_object_sg_layer.h"
#include "import/objects/sg/python_object_sg_sprite.h"

namespace stage2d {
namespace binding {

struct CPySceneTouch : PyClass<CPySceneTouch, CPyNodeRecord, CPyLayer> {
  static constexpr const char* __name__ = "SceneTouch";
  static constexpr const char* __doc__ = "Python SceneTouch Object";
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

struct CPyRoll : PyClass<CPyRoll, CPyNodeRecord, CPyLayer> {
  static constexpr const char* __name__ = "SGRoll";
  static constexpr const char* __doc__ = "Python SGRoll Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

struct CPyFollowLayer : PyClass<CPyFollowLayer, CPyNodeRecord, CPyLayer> {
  static constexpr const char* __name__ = "SGFollowLayer";
  static constexpr const char* __doc__ = "Python SGFollowLayer Object";
  static PyMethodDef __methods__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
};

struct CPySGCollideSprite : PyClass<CPySGCollideSprite, CPyNodeRecord, CPySprite> {
  static constexpr const char* __name__ = "SGCollideSprite";
  static constexpr const char* __doc__ = "Python SGCollideSprite Object";
  static PyMethodDef __methods__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);  // the SGSprite arguments
};

// An engine class E made script-aware for binding class P (W is the class itself):
// the link to its Python object only, without the wrappers' timed update (these
// classes keep their own update) or lifecycle calls.
template <class W, class E, class P>
class TScriptAware : public TScriptLinked<W, E, P> {
 public:
  ~TScriptAware() override {
    PyObject* noUpdate = nullptr;
    unlinkPythonObject(&this->m_pyObject, &noUpdate);
    if (Py_IsInitialized()) Py_XDECREF(static_cast<PyObject*>(this->getUserData()));  // the UserData slot's reference
    this->setUserData(nullptr);
  }

 protected:
  TScriptAware() = default;
};

class __SGRollObject : public TScriptAware<__SGRollObject, SGRoll, CPyRoll> {};
class __SGFollowLayerObject : public TScriptAware<__SGFollowLayerObject, SGFollowLayer, CPyFollowLayer> {};
class __SGSceneTouchObject : public TScriptAware<__SGSceneTouchObject, SGSceneTouch, CPySceneTouch> {};

class __SGCollideSpriteObject : public TScriptAware<__SGCollideSpriteObject, SGCollideSprite, CPySGCollideSprite> {
 public:
  // A hit on a script-aware node goes to the script's onCollided(node).
  void onCollided(SGNode* hit) override;
};

}  // namespace binding
}  // namespace stage2d
