#include "import/objects/sg/python_object_sg_batchnode.h"

#include <vector>

#include "binding/core/Conventions.h"
#include "binding/core/PropertyRows.h"
#include "binding/core/ValueConvert.h"
#include "binding/core/ValueTypes.h"
#include "engine/platform/Log.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/scene/SGSprite.h"

namespace stage2d {
namespace binding {

// A script may only hand the atlas back the index buffer it already has: an
// address of its choosing would become memory the atlas writes, draws from
// and frees. The same buffer again marks the indices for a new upload.
void __SGTextureAtlasWrapper::set_m_pIndices(GLushort* indices) {
  if (indices != m_indices) {
    SGLog("SGTextureAtlas._pIndices: only the atlas's own index buffer can be set; refused");
    return;
  }
  m_indicesDirty = true;
}

namespace {

constexpr const char* kBatchClass = "__SGSpriteBatchNodeWrapper";
constexpr const char* kAtlasClass = "__SGTextureAtlasWrapper";
constexpr const char* kAtlasNodeClass = "stage2d::SGAtlasNode";
constexpr unsigned int kIndexLimit = 0x80000000u;   // indices and counts below 2^31

IBatchNodeHooks* batchOf(PyObject* self) { return engineObject<IBatchNodeHooks>(self); }
__SGTextureAtlasWrapper* atlasOf(PyObject* self) { return engineObject<__SGTextureAtlasWrapper>(self); }
PyObject* pyUnsigned(unsigned int v) { return Py_BuildValue("I", v); }

// ---------------------------------------------------------------- SGSpriteBatchNode

PyObject* getter_TextureAtlas(PyObject* self, void*) {
  IBatchNodeHooks* batch = batchOf(self);
  if (!batch) Py_RETURN_NONE;
  return guard(kBatchClass, [&] { return CPySGObject::create<CPyTextureAtlas>(batch->g_getTextureAtlas()); });
}

int setter_TextureAtlas(PyObject* self, PyObject* value, void*) {
  IBatchNodeHooks* batch = batchOf(self);
  SGTextureAtlas* atlas = bridgeIn<SGTextureAtlas>(value);
  if (!batch || !atlas) return 0;
  return guardSetter(kBatchClass, [&] { batch->g_setTextureAtlas(atlas); });
}

PyObject* getter_Descendants(PyObject* self, void*) {
  IBatchNodeHooks* batch = batchOf(self);
  if (!batch) Py_RETURN_NONE;
  return guard(kBatchClass, [&]() -> PyObject* {
    SGArray* descendants = batch->g_getDescendants();
    if (!descendants) Py_RETURN_NONE;
    PyObject* tuple = PyTuple_New(descendants->count());
    for (unsigned int i = 0; tuple && i < descendants->count(); ++i) {
      PyObject* item = CPySGObject::create<CPySGObject>(descendants->objectAtIndex(i));
      if (!item) {
        Py_CLEAR(tuple);
        break;
      }
      PyTuple_SET_ITEM(tuple, i, item);
    }
    return tuple;
  });
}

PyObject* initWithFile_Callable(PyObject* self, PyObject* args) {
  const char* file = nullptr;
  unsigned int capacity = 0;
  if (!PyArg_ParseTuple(args, "sI", &file, &capacity)) return argsFailed();
  IBatchNodeHooks* batch = batchOf(self);
  if (!batch) Py_RETURN_NONE;
  return guard(kBatchClass, [&] { return pyBool(batch->g_batch()->initWithFile(file, capacity)); });
}

PyObject* initWithTexture_Callable(PyObject* self, PyObject* args) {
  PyObject* texture = nullptr;
  unsigned int capacity = 0;
  if (!PyArg_ParseTuple(args, "OI", &texture, &capacity)) return argsFailed();
  IBatchNodeHooks* batch = batchOf(self);
  if (!batch) Py_RETURN_NONE;
  SGTexture2D* t = textureIn(texture);
  if (!t) return pyBool(false);
  return guard(kBatchClass, [&] { return pyBool(batch->g_batch()->initWithTexture(t, capacity)); });
}

PyObject* increaseAtlasCapacity_Callable(PyObject* self, PyObject*) {
  IBatchNodeHooks* batch = batchOf(self);
  if (!batch) Py_RETURN_NONE;
  return guard(kBatchClass, [&] {
    batch->g_batch()->increaseAtlasCapacity();
    return pyNone();
  });
}

PyObject* removeChildAtIndex_Callable(PyObject* self, PyObject* args) {
  unsigned int index = 0;
  PyObject* cleanup = nullptr;
  if (!PyArg_ParseTuple(args, "IO", &index, &cleanup)) return argsFailed();
  IBatchNodeHooks* batch = batchOf(self);
  if (!batch || index >= kIndexLimit) Py_RETURN_NONE;
  return guard(kBatchClass, [&] {
    batch->g_batch()->removeChildAtIndex(index, cleanup != Py_False);
    return pyNone();
  });
}

// The methods of one sprite argument: `call(batch, sprite)` gives the result.
template <class F>
PyObject* withSprite(PyObject* self, PyObject* args, F call) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  IBatchNodeHooks* batch = batchOf(self);
  SGSprite* sprite = bridgeIn<SGSprite>(arg);
  if (!batch || !sprite) Py_RETURN_NONE;
  return guard(kBatchClass, [&] { return call(batch, sprite); });
}

// The methods of a sprite and an unsigned number ("OI"); with `limited` the
// number must be below 2^31, or nothing happens.
template <bool limited, class F>
PyObject* withSpriteAnd(PyObject* self, PyObject* args, F call) {
  PyObject* arg = nullptr;
  unsigned int n = 0;
  if (!PyArg_ParseTuple(args, "OI", &arg, &n)) return argsFailed();
  IBatchNodeHooks* batch = batchOf(self);
  SGSprite* sprite = bridgeIn<SGSprite>(arg);
  if (!batch || !sprite || (limited && n >= kIndexLimit)) Py_RETURN_NONE;
  return guard(kBatchClass, [&] { return call(batch, sprite, n); });
}

// The batch node's own operations, also for the game's batch (whose overrides
// are the flat ones its parent sprite uses).
PyObject* insertChild_Callable(PyObject* self, PyObject* args) {
  return withSpriteAnd<true>(self, args, [](IBatchNodeHooks* b, SGSprite* s, unsigned int i) {
    b->g_batch()->SGSpriteBatchNode::insertChild(s, i);
    return pyNone();
  });
}

PyObject* appendChild_Callable(PyObject* self, PyObject* args) {
  return withSprite(self, args, [](IBatchNodeHooks* b, SGSprite* s) {
    b->g_batch()->SGSpriteBatchNode::appendChild(s);
    return pyNone();
  });
}

PyObject* removeSpriteFromAtlas_Callable(PyObject* self, PyObject* args) {
  return withSprite(self, args, [](IBatchNodeHooks* b, SGSprite* s) {
    b->g_batch()->SGSpriteBatchNode::removeSpriteFromAtlas(s);
    return pyNone();
  });
}

PyObject* rebuildIndexInOrder_Callable(PyObject* self, PyObject* args) {
  return withSpriteAnd<true>(self, args, [](IBatchNodeHooks* b, SGSprite* s, unsigned int i) {
    return pyUnsigned(b->g_batch()->rebuildIndexInOrder(s, i));
  });
}

PyObject* highestAtlasIndexInChild_Callable(PyObject* self, PyObject* args) {
  return withSprite(self, args, [](IBatchNodeHooks* b, SGSprite* s) {
    return pyUnsigned(b->g_batch()->highestAtlasIndexInChild(s));
  });
}

PyObject* lowestAtlasIndexInChild_Callable(PyObject* self, PyObject* args) {
  return withSprite(self, args, [](IBatchNodeHooks* b, SGSprite* s) {
    return pyUnsigned(b->g_batch()->lowestAtlasIndexInChild(s));
  });
}

PyObject* atlasIndexForChild_Callable(PyObject* self, PyObject* args) {
  return withSpriteAnd<false>(self, args, [](IBatchNodeHooks* b, SGSprite* s, unsigned int z) {
    return pyUnsigned(b->g_batch()->atlasIndexForChild(s, static_cast<int>(z)));
  });
}

PyObject* reorderBatch_Callable(PyObject* self, PyObject* args) {
  PyObject* reorder = nullptr;
  if (!PyArg_ParseTuple(args, "O", &reorder)) return argsFailed();
  IBatchNodeHooks* batch = batchOf(self);
  if (!batch) Py_RETURN_NONE;
  return guard(kBatchClass, [&] {
    batch->g_batch()->reorderBatch(reorder != Py_False);
    return pyNone();
  });
}

PyObject* _insertQuadFromSprite_Callable(PyObject* self, PyObject* args) {
  return withSpriteAnd<true>(self, args, [](IBatchNodeHooks* b, SGSprite* s, unsigned int i) {
    b->g_insertQuadFromSprite(s, i);
    return pyNone();
  });
}

PyObject* _updateQuadFromSprite_Callable(PyObject* self, PyObject* args) {
  return withSpriteAnd<true>(self, args, [](IBatchNodeHooks* b, SGSprite* s, unsigned int i) {
    b->g_updateQuadFromSprite(s, i);
    return pyNone();
  });
}

PyObject* _addSpriteWithoutQuad_Callable(PyObject* self, PyObject* args) {
  return withSpriteAnd<true>(self, args, [](IBatchNodeHooks* b, SGSprite* s, unsigned int z) {
    b->g_addSpriteWithoutQuad(s, static_cast<int>(z), 0);
    return pyNone();
  });
}

// ---------------------------------------------------------------- SGTextureAtlas

PyObject* getter__TotalQuads(PyObject* self, void*) {
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) Py_RETURN_NONE;
  return pyUnsigned(atlas->getTotalQuads());
}

PyObject* getter__Capacity(PyObject* self, void*) {
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) Py_RETURN_NONE;
  return pyUnsigned(atlas->getCapacity());
}

PyObject* getter__Texture(PyObject* self, void*) {
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) Py_RETURN_NONE;
  return guard(kAtlasClass, [&] { return textureOut(atlas->getTexture()); });
}

void releaseAtlas(PyObject* capsule) {
  static_cast<SGTextureAtlas*>(PyCapsule_GetPointer(capsule, "SGTextureAtlas"))->release();
}

// A view of the first quad in the atlas's own array, no copy. Its owner holds a
// reference on the engine atlas, so the array outlives the view unless the
// atlas itself reallocates it (a resize, or an insertion past the capacity).
PyObject* getter__Quads(PyObject* self, void*) {
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas || !atlas->getQuads()) Py_RETURN_NONE;
  PyObject* owner = PyCapsule_New(static_cast<SGTextureAtlas*>(atlas), "SGTextureAtlas", releaseAtlas);
  if (!owner) return nullptr;
  atlas->retain();
  PyObject* view = createView<CPyV3F_C4B_T2F_Quad>(atlas->getQuads(), owner);
  Py_DECREF(owner);
  return view;
}

PyObject* getter__pIndices(PyObject* self, void*) {
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) Py_RETURN_NONE;
  PyTypeObject* type = __CPyClassBase::GetType<CPyPointer>();
  PyObject* pointer = type->tp_alloc(type, 0);
  Py_DECREF(type);
  if (!pointer) return nullptr;
  reinterpret_cast<CPyPointerRecord*>(pointer)->ptr = reinterpret_cast<uintptr_t>(atlas->get_m_pIndices());
  reinterpret_cast<CPyPointerRecord*>(pointer)->size = 0;
  return pointer;
}

int setter__pIndices(PyObject* self, PyObject* value, void*) {
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  PyTypeObject* type = __CPyClassBase::GetTypeObject<CPyPointer>();
  if (!atlas || !value || !(type->tp_flags & Py_TPFLAGS_READY) || !PyObject_TypeCheck(value, type)) return 0;
  atlas->set_m_pIndices(reinterpret_cast<GLushort*>(reinterpret_cast<CPyPointerRecord*>(value)->ptr));
  return 0;
}

template <int I>
PyObject* getter__pBuffersVBO(PyObject* self, void*) {
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) Py_RETURN_NONE;
  return pyUnsigned(atlas->get_m_pBuffersVBO(I));
}

template <int I>
int setter__pBuffersVBO(PyObject* self, PyObject* value, void*) {
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas || !value) return 0;
  unsigned long name = PyInt_AsUnsignedLongMask(value);
  if (PyErr_Occurred()) return setterFailed();
  atlas->set_m_pBuffersVBO(I, static_cast<GLuint>(name));
  return 0;
}

PyObject* getter__bDirty(PyObject* self, void*) {
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) Py_RETURN_NONE;
  return pyBool(atlas->get_m_bDirty());
}

int setter__bDirty(PyObject* self, PyObject* value, void*) {
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (atlas && value) atlas->set_m_bDirty(value == Py_True);
  return 0;
}

PyObject* atlasInitWithFile_Callable(PyObject* self, PyObject* args) {
  const char* file = nullptr;
  int capacity = 0;
  if (!PyArg_ParseTuple(args, "si", &file, &capacity)) return argsFailed();
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) Py_RETURN_NONE;
  return guard(kAtlasClass, [&] { return pyBool(atlas->initWithFile(file, static_cast<unsigned int>(capacity))); });
}

PyObject* atlasInitWithTexture_Callable(PyObject* self, PyObject* args) {
  PyObject* texture = nullptr;
  int capacity = 0;
  if (!PyArg_ParseTuple(args, "Oi", &texture, &capacity)) return argsFailed();
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) Py_RETURN_NONE;
  SGTexture2D* t = textureIn(texture);
  if (!t) return pyBool(false);
  return guard(kAtlasClass, [&] { return pyBool(atlas->initWithTexture(t, static_cast<unsigned int>(capacity))); });
}

// The methods of a quad and an index ("OI"); a non-quad does nothing.
template <void (SGTextureAtlas::*Operation)(const sgV3F_C4B_T2F_Quad*, unsigned int)>
PyObject* quadAt_Callable(PyObject* self, PyObject* args) {
  PyObject* quad = nullptr;
  unsigned int index = 0;
  if (!PyArg_ParseTuple(args, "OI", &quad, &index)) return argsFailed();
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  const sgV3F_C4B_T2F_Quad* q = valueOf<CPyV3F_C4B_T2F_Quad>(quad);
  if (!atlas || !q) Py_RETURN_NONE;
  return guard(kAtlasClass, [&] {
    (atlas->*Operation)(q, index);
    return pyNone();
  });
}

// insertQuads(quads, index): all the quads of a sequence, or none of them.
PyObject* insertQuads_Callable(PyObject* self, PyObject* args) {
  PyObject* quads = nullptr;
  unsigned int index = 0;
  if (!PyArg_ParseTuple(args, "OI", &quads, &index)) return argsFailed();
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas || !PySequence_Check(quads)) Py_RETURN_NONE;
  PyObject* items = PySequence_Fast(quads, "");
  if (!items) return argsFailed();
  std::vector<sgV3F_C4B_T2F_Quad> copied;
  for (Py_ssize_t i = 0, n = PySequence_Fast_GET_SIZE(items); i < n; ++i) {
    const sgV3F_C4B_T2F_Quad* q = valueOf<CPyV3F_C4B_T2F_Quad>(PySequence_Fast_GET_ITEM(items, i));
    if (!q) {
      copied.clear();
      break;
    }
    copied.push_back(*q);
  }
  Py_DECREF(items);
  if (copied.empty()) Py_RETURN_NONE;
  return guard(kAtlasClass, [&] {
    atlas->insertQuads(copied.data(), index, static_cast<unsigned int>(copied.size()));
    return pyNone();
  });
}

// The methods of two unsigned numbers ("II").
template <void (SGTextureAtlas::*Operation)(unsigned int, unsigned int)>
PyObject* twoIndices_Callable(PyObject* self, PyObject* args) {
  unsigned int a = 0, b = 0;
  if (!PyArg_ParseTuple(args, "II", &a, &b)) return argsFailed();
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) Py_RETURN_NONE;
  return guard(kAtlasClass, [&] {
    (atlas->*Operation)(a, b);
    return pyNone();
  });
}

// The methods of one unsigned number ("I").
template <void (SGTextureAtlas::*Operation)(unsigned int)>
PyObject* oneIndex_Callable(PyObject* self, PyObject* args) {
  unsigned int a = 0;
  if (!PyArg_ParseTuple(args, "I", &a)) return argsFailed();
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) Py_RETURN_NONE;
  return guard(kAtlasClass, [&] {
    (atlas->*Operation)(a);
    return pyNone();
  });
}

// moveQuadsFromIndex(index, newindex, amount=-1): a negative amount moves
// everything from index to the end.
PyObject* moveQuadsFromIndex_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"index", "newindex", "amount", nullptr};
  unsigned int index = 0, newIndex = 0;
  int amount = -1;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "II|i", const_cast<char**>(keywords), &index, &newIndex, &amount))
    return argsFailed();
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) Py_RETURN_NONE;
  return guard(kAtlasClass, [&] {
    if (amount < 0) atlas->moveQuadsFromIndex(index, newIndex);
    else atlas->moveQuadsFromIndex(index, static_cast<unsigned int>(amount), newIndex);
    return pyNone();
  });
}

PyObject* resizeCapacity_Callable(PyObject* self, PyObject* args) {
  unsigned int capacity = 0;
  if (!PyArg_ParseTuple(args, "I", &capacity)) return argsFailed();
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) Py_RETURN_NONE;
  return guard(kAtlasClass, [&] { return pyBool(atlas->resizeCapacity(capacity)); });
}

PyObject* removeAllQuads_Callable(PyObject* self, PyObject*) {
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) Py_RETURN_NONE;
  atlas->removeAllQuads();
  Py_RETURN_NONE;
}

PyObject* drawQuads_Callable(PyObject* self, PyObject*) {
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) Py_RETURN_NONE;
  return guard(kAtlasClass, [&] {
    atlas->drawQuads();
    return pyNone();
  });
}

// drawNumberOfQuads(n, start=-1): a negative start draws from the first quad.
PyObject* drawNumberOfQuads_Callable(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"n", "start", nullptr};
  unsigned int n = 0;
  int start = -1;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "I|i", const_cast<char**>(keywords), &n, &start)) return argsFailed();
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) Py_RETURN_NONE;
  return guard(kAtlasClass, [&] {
    atlas->drawNumberOfQuads(n, start < 0 ? 0u : static_cast<unsigned int>(start));
    return pyNone();
  });
}

PyObject* listenBackToForeground_Callable(PyObject* self, PyObject* args) {
  PyObject* arg = nullptr;
  if (!PyArg_ParseTuple(args, "O", &arg)) return argsFailed();
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) Py_RETURN_NONE;
  return guard(kAtlasClass, [&] {
    atlas->listenBackToForeground(bridgeIn<stage2d::SGObject>(arg));
    return pyNone();
  });
}

// ---------------------------------------------------------------- SGAtlasNode

PyObject* initWithTileFile_Callable(PyObject* self, PyObject* args) {
  const char* tile = nullptr;
  unsigned int w = 0, h = 0, items = 0;
  if (!PyArg_ParseTuple(args, "sIII", &tile, &w, &h, &items)) return argsFailed();
  auto* node = engineObject<SGAtlasNode>(self);
  if (!node) Py_RETURN_NONE;
  return guard(kAtlasNodeClass, [&] { return pyBool(node->initWithTileFile(tile, w, h, items)); });
}

PyObject* atlasNodeInitWithTexture_Callable(PyObject* self, PyObject* args) {
  PyObject* texture = nullptr;
  unsigned int w = 0, h = 0, items = 0;
  if (!PyArg_ParseTuple(args, "OIII", &texture, &w, &h, &items)) return argsFailed();
  auto* node = engineObject<SGAtlasNode>(self);
  if (!node) Py_RETURN_NONE;
  SGTexture2D* t = textureIn(texture);
  if (!t) return pyBool(false);
  return guard(kAtlasNodeClass, [&] { return pyBool(node->initWithTexture(t, w, h, items)); });
}

struct AtlasNodeCall {
  using Engine = SGAtlasNode;
  static constexpr const char* kClass = kAtlasNodeClass;
};

}  // namespace

// ---------------------------------------------------------------- tables

PyMethodDef CPySpriteBatchNode::__methods__[] = {
    method("initWithFile", initWithFile_Callable),
    method("initWithTexture", initWithTexture_Callable),
    method("increaseAtlasCapacity", increaseAtlasCapacity_Callable),
    method("removeChildAtIndex", removeChildAtIndex_Callable),
    method("insertChild", insertChild_Callable),
    method("appendChild", appendChild_Callable),
    method("removeSpriteFromAtlas", removeSpriteFromAtlas_Callable),
    method("rebuildIndexInOrder", rebuildIndexInOrder_Callable),
    method("highestAtlasIndexInChild", highestAtlasIndexInChild_Callable),
    method("lowestAtlasIndexInChild", lowestAtlasIndexInChild_Callable),
    method("atlasIndexForChild", atlasIndexForChild_Callable),
    method("reorderBatch", reorderBatch_Callable),
    method("_insertQuadFromSprite", _insertQuadFromSprite_Callable),
    method("_updateQuadFromSprite", _updateQuadFromSprite_Callable),
    method("_addSpriteWithoutQuad", _addSpriteWithoutQuad_Callable),
    kEndOfMethods,
};

PyGetSetDef CPySpriteBatchNode::__getsets__[] = {
    property("TextureAtlas", getter_TextureAtlas, setter_TextureAtlas),
    property("Descendants", getter_Descendants, nullptr),
    kEndOfProperties,
};

PyMethodDef CPyTextureAtlas::__methods__[] = {
    method("initWithFile", atlasInitWithFile_Callable),
    method("initWithTexture", atlasInitWithTexture_Callable),
    method("updateQuad", quadAt_Callable<&SGTextureAtlas::updateQuad>),
    method("insertQuad", quadAt_Callable<&SGTextureAtlas::insertQuad>),
    method("insertQuads", insertQuads_Callable),
    method("insertQuadFromIndex", twoIndices_Callable<&SGTextureAtlas::insertQuadFromIndex>),
    methodWithKeywords("moveQuadsFromIndex", moveQuadsFromIndex_Callable),
    method("removeQuadAtIndex", oneIndex_Callable<&SGTextureAtlas::removeQuadAtIndex>),
    method("removeQuadsAtIndex", twoIndices_Callable<&SGTextureAtlas::removeQuadsAtIndex>),
    method("removeAllQuads", removeAllQuads_Callable),
    method("resizeCapacity", resizeCapacity_Callable),
    method("increaseTotalQuadsWith", oneIndex_Callable<&SGTextureAtlas::increaseTotalQuadsWith>),
    method("fillWithEmptyQuadsFromIndex", twoIndices_Callable<&SGTextureAtlas::fillWithEmptyQuadsFromIndex>),
    method("drawQuads", drawQuads_Callable),
    methodWithKeywords("drawNumberOfQuads", drawNumberOfQuads_Callable),
    method("listenBackToForeground", listenBackToForeground_Callable),
    kEndOfMethods,
};

PyGetSetDef CPyTextureAtlas::__getsets__[] = {
    property("_TotalQuads", getter__TotalQuads, nullptr),
    property("_Capacity", getter__Capacity, nullptr),
    property("_Texture", getter__Texture, nullptr),
    property("_Quads", getter__Quads, nullptr),
    property("_pIndices", getter__pIndices, setter__pIndices),
    property("_pBuffersVBO_1", getter__pBuffersVBO<0>, setter__pBuffersVBO<0>),
    property("_pBuffersVBO_2", getter__pBuffersVBO<1>, setter__pBuffersVBO<1>),
    property("_bDirty", getter__bDirty, setter__bDirty),
    kEndOfProperties,
};

PyMethodDef CPyAtlasNode::__methods__[] = {
    method("initWithTileFile", initWithTileFile_Callable),
    method("initWithTexture", atlasNodeInitWithTexture_Callable),
    method<Call<AtlasNodeCall, &SGAtlasNode::updateAtlasValues>>("updateAtlasValues"),
    kEndOfMethods,
};

// ---------------------------------------------------------------- constructors

int constructorResult(PyObject* result) {
  if (!result) return -1;   // the guard's ValueError
  Py_DECREF(result);
  return 0;
}

int initBatchFromArguments(SGSpriteBatchNode* batch, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"fileImage", "texture", "capacity", nullptr};
  const char* file = "";
  PyObject* texture = nullptr;
  unsigned int capacity = SGSpriteBatchNode::kDefaultCapacity;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "|sOI", const_cast<char**>(keywords), &file, &texture, &capacity))
    return setterFailed();
  if (!batch) return 0;
  if (*file) return constructorResult(guard(kBatchClass, [&] { return pyBool(batch->initWithFile(file, capacity)); }));
  SGTexture2D* t = texture && texture != Py_None ? textureIn(texture) : nullptr;
  if (!t) return 0;
  return constructorResult(guard(kBatchClass, [&] { return pyBool(batch->initWithTexture(t, capacity)); }));
}

PyObject* CPySpriteBatchNode::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGSpriteBatchNodeWrapper>(PyClass::__new__(type, args, kwds));
}

int CPySpriteBatchNode::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  IBatchNodeHooks* batch = batchOf(self);
  return initBatchFromArguments(batch ? batch->g_batch() : nullptr, args, kwds);
}

PyObject* CPyTextureAtlas::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGTextureAtlasWrapper>(PyClass::__new__(type, args, kwds));
}

int CPyTextureAtlas::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"capacity", "file", "texture", nullptr};
  unsigned int capacity = 0;
  const char* file = "";
  PyObject* texture = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "I|sO", const_cast<char**>(keywords), &capacity, &file, &texture))
    return setterFailed();
  __SGTextureAtlasWrapper* atlas = atlasOf(self);
  if (!atlas) return 0;
  if (*file) return constructorResult(guard(kAtlasClass, [&] { return pyBool(atlas->initWithFile(file, capacity)); }));
  SGTexture2D* t = textureIn(texture);
  if (!t) return 0;
  return constructorResult(guard(kAtlasClass, [&] { return pyBool(atlas->initWithTexture(t, capacity)); }));
}

PyObject* CPyAtlasNode::__new__(PyTypeObject* type, PyObject* args, PyObject* kwds) {
  return newScriptMade<__SGAtlasNodeWrapper>(PyClass::__new__(type, args, kwds));
}

int CPyAtlasNode::__init__(PyObject* self, PyObject* args, PyObject* kwds) {
  static const char* keywords[] = {"tile", "tileWidth", "tileHeight", "itemsToRender", nullptr};
  const char* tile = nullptr;
  unsigned int w = 0, h = 0, items = 0;
  if (!PyArg_ParseTupleAndKeywords(args, kwds, "sIII", const_cast<char**>(keywords), &tile, &w, &h, &items))
    return setterFailed();
  auto* node = engineObject<SGAtlasNode>(self);
  if (!node) return 0;
  return constructorResult(guard(kAtlasNodeClass, [&] { return pyBool(node->initWithTileFile(tile, w, h, items)); }));
}

}  // namespace binding
}  // namespace stage2d
