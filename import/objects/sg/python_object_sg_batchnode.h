// Sprite batch nodes and atlas nodes, and the wrappers scripts make for them
// (the texture atlas's own type lives with the textures; its wrapper is here).
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "binding/core/WrapperImpl.h"
#include "engine/renderer/SGTextureAtlas.h"
#include "engine/scene/SGAtlasNode.h"
#include "engine/scene/SGSpriteBatchNode.h"
#include "import/objects/sg/python_object_sg_node.h"
#include "import/objects/sg/python_object_sg_protocols.h"
#include "import/objects/sg/python_object_sg_texture.h"

namespace stage2d {
namespace binding {

struct CPySpriteBatchNode : PyClass<CPySpriteBatchNode, CPyNodeRecord, CPyNode, CPyTextureProtocol> {
  static constexpr const char* __name__ = "SGSpriteBatchNode";
  static constexpr const char* __doc__ = "Python SGSprite Object";
  static PyMethodDef __methods__[];
  static PyGetSetDef __getsets__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  // SGSpriteBatchNode(fileImage="", texture=None, capacity=29)
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

struct CPyAtlasNode : PyClass<CPyAtlasNode, CPyNodeRecord, CPyNodeRGBA, CPyTextureProtocol> {
  static constexpr const char* __name__ = "SGAtlasNode";
  static constexpr const char* __doc__ = "Python SGAtlasNode Object";
  static PyMethodDef __methods__[];
  static PyObject* __new__(PyTypeObject* type, PyObject* args, PyObject* kwds);
  // SGAtlasNode(tile, tileWidth, tileHeight, itemsToRender)
  static int __init__(PyObject* self, PyObject* args, PyObject* kwds);
};

// The batch node's protected bookkeeping, as every script-made batch node (the
// engine's and the game's) makes it callable.
class IBatchNodeHooks {
 public:
  virtual ~IBatchNodeHooks() = default;
  virtual SGSpriteBatchNode* g_batch() = 0;
  virtual void g_insertQuadFromSprite(SGSprite* sprite, unsigned int index) = 0;
  virtual void g_updateQuadFromSprite(SGSprite* sprite, unsigned int index) = 0;
  virtual void g_addSpriteWithoutQuad(SGSprite* sprite, int z, int tag) = 0;
  virtual SGTextureAtlas* g_getTextureAtlas() = 0;
  virtual void g_setTextureAtlas(SGTextureAtlas* atlas) = 0;
  virtual sgBlendFunc g_getBlendFunc() = 0;
  virtual void g_setBlendFunc(sgBlendFunc blend) = 0;
  virtual SGArray* g_getDescendants() = 0;
};

template <class W, class E, class P>
class TBatchNodeWrapper : public TNodeWrapper<W, E, P>, public IBatchNodeHooks {
 public:
  SGSpriteBatchNode* g_batch() override { return this; }
  void g_insertQuadFromSprite(SGSprite* sprite, unsigned int index) override { this->insertQuadFromSprite(sprite, index); }
  void g_updateQuadFromSprite(SGSprite* sprite, unsigned int index) override { this->updateQuadFromSprite(sprite, index); }
  void g_addSpriteWithoutQuad(SGSprite* sprite, int z, int tag) override { this->addSpriteWithoutQuad(sprite, z, tag); }
  SGTextureAtlas* g_getTextureAtlas() override { return this->m_textureAtlas; }
  void g_setTextureAtlas(SGTextureAtlas* atlas) override { this->setTextureAtlas(atlas); }
  sgBlendFunc g_getBlendFunc() override { return this->m_blendFunc; }
  void g_setBlendFunc(sgBlendFunc blend) override { this->m_blendFunc = blend; }
  SGArray* g_getDescendants() override { return this->m_descendants; }

 protected:
  TBatchNodeWrapper() = default;
};

class __SGSpriteBatchNodeWrapper
    : public TBatchNodeWrapper<__SGSpriteBatchNodeWrapper, SGSpriteBatchNode, CPySpriteBatchNode> {};
class __SGAtlasNodeWrapper : public TNodeWrapper<__SGAtlasNodeWrapper, SGAtlasNode, CPyAtlasNode> {};

// A script-made texture atlas: not a node, so the link and the timed update,
// and the accessors of its buffers and dirty flag.
class __SGTextureAtlasWrapper : public TWrapper<__SGTextureAtlasWrapper, SGTextureAtlas, CPyTextureAtlas> {
 public:
  bool init() {  // empty until initialised with a file or a texture
    m_pyObject = nullptr;
    m_updateInterval = 1.0f;
    m_lastUpdate = 0;
    return true;
  }
  GLushort* get_m_pIndices() { return m_indices; }
  void set_m_pIndices(GLushort* indices);   // only the atlas's own buffer (see the .cpp)
  GLuint get_m_pBuffersVBO(int i) const { return getBufferVBO(i); }
  void set_m_pBuffersVBO(int i, GLuint name) { setBufferVBO(i, name); }
  bool get_m_bDirty() const { return m_dirty; }
  void set_m_bDirty(bool dirty) { m_dirty = dirty; }
};

// The same constructor arguments serve the game's batch (fileImage, texture, capacity).
int initBatchFromArguments(SGSpriteBatchNode* batch, PyObject* args, PyObject* kwds);

// A constructor's initialisation result (True/False, or null after the guard's
// ValueError) as __init__ returns it: the result is dropped, a failed
// initialisation leaves the default object and raises nothing.
int constructorResult(PyObject* result);

}  // namespace binding
}  // namespace stage2d
