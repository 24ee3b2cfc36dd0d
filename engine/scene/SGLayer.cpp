/*
 * Connects scene nodes to touch, key and acceleration input, and adds variants that fill a
 * rectangle with a flat or graded colour or switch between layers. The enable setters store a flag
 * and reach the dispatchers only while the node is running; otherwise onEnter applies the stored
 * flag later. In the colour variants, size changes rewrite the four vertices and colour changes go
 * through the virtual updateColor, so draw just hands two ready arrays to OpenGL. The multiplex
 * keeps its layers in m_layers, which initWithArray creates, so init has to succeed before layers
 * are added or switched.
 */
#include "engine/scene/SGLayer.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdarg>

#include "engine/input/SGTouchDispatcher.h"
#include "engine/platform/Log.h"
#include "engine/renderer/SGGLStateCache.h"
#include "engine/renderer/SGShaderCache.h"
#include "engine/scene/SGDirector.h"

namespace stage2d {

// ---------------------------------------------------------------- SGLayer

SGLayer* SGLayer::create() {
  // A failed init gives the object up and returns null, so callers have to check the result. On
  // success the layer is autoreleased: retain it or add it to a parent to keep it.
  SGLayer* layer = new SGLayer();
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return autoreleased(layer);
}

SGLayer::~SGLayer() = default;

bool SGLayer::init() {
  if (!SGNode::init()) return false;
  // With the anchor ignored, the position of an unscaled, unrotated layer names its lower left
  // corner, while scale and rotation still pivot on the centre set on the next line.
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(SGPoint(0.5f, 0.5f));
  setContentSize(SGDirector::getInstance()->getWinSize());
  return true;
}

// Does not check for an earlier registration; the callers here register only after a change, an
// unregister or on entering. An override must also set m_touchRegistered, or unregisterTouches
// will skip the removal.
void SGLayer::registerWithTouchDispatcher() {
  SGTouchDispatcher* dispatcher = SGDirector::getInstance()->getTouchDispatcher();
  if (m_touchMode == kSGTouchesAllAtOnce) dispatcher->addStandardDelegate(this, 0);
  else dispatcher->addTargetedDelegate(this, m_touchPriority, true);
  m_touchRegistered = true;
}

void SGLayer::unregisterTouches() {
  // onExit calls this whether or not touch is enabled; the flag turns the extra call into a no-op.
  if (!m_touchRegistered) return;
  SGDirector::getInstance()->getTouchDispatcher()->removeDelegate(this);
  m_touchRegistered = false;
}

void SGLayer::setTouchEnabled(bool enabled) {
  if (enabled == m_touchEnabled) return;
  m_touchEnabled = enabled;
  // Off the stage just the flag changes; onEnter reads it later and registers then.
  if (!m_running) return;
  if (enabled) registerWithTouchDispatcher();
  else unregisterTouches();
}

void SGLayer::setTouchMode(int mode) {
  if (mode != kSGTouchesAllAtOnce && mode != kSGTouchesOneByOne) {
    SGLog("SGLayer::setTouchMode: unknown mode %d", mode);
    return;
  }
  if (mode == m_touchMode) return;
  m_touchMode = mode;
  if (m_touchRegistered) {
    // removeDelegate is given just the layer, so the mode may already be the new one here, and
    // registerWithTouchDispatcher has to see the new one.
    unregisterTouches();
    registerWithTouchDispatcher();
  }
}

void SGLayer::setTouchPriority(int priority) {
  if (priority == m_touchPriority) return;
  m_touchPriority = priority;
  // The dispatcher was handed the priority at registration, so the layer is taken out and added
  // again. In all-at-once mode registration passes 0, and the stored value waits for a switch to
  // one-by-one.
  if (m_touchRegistered) {
    unregisterTouches();
    registerWithTouchDispatcher();
  }
}

bool SGLayer::sgTouchBegan(SGTouch*, SGEvent*) { return true; }

void SGLayer::setAccelerometerEnabled(bool enabled) {
  if (enabled == m_accelerometerEnabled) return;
  m_accelerometerEnabled = enabled;
  // There is no registered flag as for touches: m_running and the enabled flag together tell
  // whether the layer is a delegate. That is why an unchanged value must return early above.
  if (!m_running) return;
  SGAccelerometer* accelerometer = SGDirector::getInstance()->getAccelerometer();
  if (enabled) accelerometer->addDelegate(this);
  else accelerometer->removeDelegate(this);
}

void SGLayer::setAccelerometerInterval(double interval) {
  // The interval goes to the director's accelerometer and is not kept in the layer, so layers that
  // set different values override one another.
  SGDirector::getInstance()->getAccelerometer()->setAccelerometerInterval(static_cast<float>(interval));
}

void SGLayer::setKeypadEnabled(bool enabled) {
  if (enabled == m_keypadEnabled) return;
  m_keypadEnabled = enabled;
  if (!m_running) return;
  SGKeypadDispatcher* keypad = SGDirector::getInstance()->getKeypadDispatcher();
  if (enabled) keypad->addDelegate(this);
  else keypad->removeDelegate(this);
}

void SGLayer::onEnter() {
  SGDirector* director = SGDirector::getInstance();
  // Comes before SGNode::onEnter, which enters the children, so this layer registers for touches
  // ahead of its children. Accelerometer and keypad follow once the children have entered.
  if (m_touchEnabled) registerWithTouchDispatcher();
  SGNode::onEnter();
  if (m_accelerometerEnabled) director->getAccelerometer()->addDelegate(this);
  if (m_keypadEnabled) director->getKeypadDispatcher()->addDelegate(this);
}

void SGLayer::onExit() {
  SGDirector* director = SGDirector::getInstance();
  // Input is cut off before SGNode::onExit clears m_running and takes the children out. The
  // enabled flags stay as they are, so a later onEnter registers the layer again.
  unregisterTouches();
  if (m_accelerometerEnabled) director->getAccelerometer()->removeDelegate(this);
  if (m_keypadEnabled) director->getKeypadDispatcher()->removeDelegate(this);
  SGNode::onExit();
}

void SGLayer::onEnterTransitionDidFinish() { SGNode::onEnterTransitionDidFinish(); }

// ---------------------------------------------------------------- SGLayerRGBA

SGLayerRGBA* SGLayerRGBA::create() {
  SGLayerRGBA* layer = new SGLayerRGBA();
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return autoreleased(layer);
}

// ---------------------------------------------------------------- SGLayerColor

SGLayerColor* SGLayerColor::create() {
  SGLayerColor* layer = new SGLayerColor();
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return autoreleased(layer);
}

SGLayerColor* SGLayerColor::create(const sgColor4B& color) {
  SGLayerColor* layer = new SGLayerColor();
  if (!layer->initWithColor(color)) {
    layer->release();
    return nullptr;
  }
  return autoreleased(layer);
}

SGLayerColor* SGLayerColor::create(const sgColor4B& color, float width, float height) {
  SGLayerColor* layer = new SGLayerColor();
  if (!layer->initWithColor(color, width, height)) {
    layer->release();
    return nullptr;
  }
  return autoreleased(layer);
}

// Alpha 0 with straight blending shows nothing until an opacity is set.
bool SGLayerColor::init() { return initWithColor(sgc4(0, 0, 0, 0)); }

bool SGLayerColor::initWithColor(const sgColor4B& color) {
  const SGSize win = SGDirector::getInstance()->getWinSize();
  return initWithColor(color, win.width, win.height);
}

bool SGLayerColor::initWithColor(const sgColor4B& color, float width, float height) {
  // The call is qualified because init is virtual and its override leads back here; an unqualified
  // call would recurse without end.
  if (!SGLayerRGBA::init()) return false;
  m_blendFunc = sgBlendFuncStraight();
  m_displayedColor = m_realColor = sgc3(color.r, color.g, color.b);
  m_displayedOpacity = m_realOpacity = color.a;
  // setContentSize writes four of the eight coordinates and the rest stay at the zero set here:
  // 300 x 200 gives (0,0), (300,0), (0,200), (300,200). Zeroing after it would collapse the
  // rectangle.
  for (sgVertex2F& v : m_squareVertices) v = sgVertex2F{0, 0};
  setContentSize(SGSize(width, height));
  // Virtual, so a gradient works out its corner colours here, from fields it must have set before
  // calling this method.
  updateColor();
  setShaderProgram(SGShaderCache::getInstance()->programForKey(kSGShader_PositionColor));
  return true;
}

void SGLayerColor::changeWidth(float width) { setContentSize(SGSize(width, m_contentSize.height)); }
void SGLayerColor::changeHeight(float height) { setContentSize(SGSize(m_contentSize.width, height)); }
void SGLayerColor::changeWidthAndHeight(float width, float height) { setContentSize(SGSize(width, height)); }

void SGLayerColor::setContentSize(const SGSize& size) {
  // bl, br, tl, tr: the order a triangle strip needs.
  m_squareVertices[1].x = size.width;
  m_squareVertices[2].y = size.height;
  m_squareVertices[3].x = size.width;
  m_squareVertices[3].y = size.height;
  // SGNode's version returns at once for an unchanged size, so the vertices are written before it
  // and do not depend on it.
  SGLayerRGBA::setContentSize(size);
}

void SGLayerColor::setColor(const sgColor3B& color) {
  // The base call goes first because updateColor reads m_displayedColor.
  SGLayerRGBA::setColor(color);
  updateColor();
}

void SGLayerColor::setOpacity(uint8_t opacity) {
  SGLayerRGBA::setOpacity(opacity);
  updateColor();
}

void SGLayerColor::updateDisplayedColor(const sgColor3B& parentColor) {
  // Reached when a parent cascades its colour, as sgCascadeColorToChildren does; the corner
  // colours have to be refreshed then too.
  SGLayerRGBA::updateDisplayedColor(parentColor);
  updateColor();
}

void SGLayerColor::updateDisplayedOpacity(uint8_t parentOpacity) {
  SGLayerRGBA::updateDisplayedOpacity(parentOpacity);
  updateColor();
}

// Scales 0..255 to 0..1, so opacity 128 becomes about 0.502. The colour is not multiplied by
// alpha, which is what the straight blend function expects.
void SGLayerColor::updateColor() {
  const sgColor4F c{m_displayedColor.r / 255.0f, m_displayedColor.g / 255.0f, m_displayedColor.b / 255.0f,
                    m_displayedOpacity / 255.0f};
  for (sgColor4F& corner : m_squareColors) corner = c;
}

void SGLayerColor::draw() {
  SGGLProgram* program = m_shaderProgram;
  if (!program) return;
  // Uniform uploads act on the program in use, so this has to come before setUniformsForBuiltins.
  program->use();
  if (!program->isReady()) return;
  program->setUniformsForBuiltins();
  sgGLEnableVertexAttribs(kSGVertexAttribFlag_Position | kSGVertexAttribFlag_Color);
  glBindBuffer(GL_ARRAY_BUFFER, 0);  // client-side vertices
  // Stride 0 means tightly packed, so sgVertex2F must stay two floats and sgColor4F four, with no
  // other members. GL reads the arrays at glDrawArrays, not at this call.
  glVertexAttribPointer(kSGVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_squareVertices);
  glVertexAttribPointer(kSGVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, m_squareColors);
  sgGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  sgIncrementGLDraws(1);
}

// ---------------------------------------------------------------- SGLayerGradient

SGLayerGradient* SGLayerGradient::create() {
  SGLayerGradient* layer = new SGLayerGradient();
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return autoreleased(layer);
}

SGLayerGradient* SGLayerGradient::create(const sgColor4B& start, const sgColor4B& end) {
  SGLayerGradient* layer = new SGLayerGradient();
  if (!layer->initWithColor(start, end)) {
    layer->release();
    return nullptr;
  }
  return autoreleased(layer);
}

SGLayerGradient* SGLayerGradient::create(const sgColor4B& start, const sgColor4B& end, const SGPoint& vector) {
  SGLayerGradient* layer = new SGLayerGradient();
  if (!layer->initWithColor(start, end, vector)) {
    layer->release();
    return nullptr;
  }
  return autoreleased(layer);
}

bool SGLayerGradient::init() { return initWithColor(sgc4(0, 0, 0, 255), sgc4(0, 0, 0, 255)); }

bool SGLayerGradient::initWithColor(const sgColor4B& start, const sgColor4B& end) {
  return initWithColor(start, end, SGPoint(0, -1));
}

bool SGLayerGradient::initWithColor(const sgColor4B& start, const sgColor4B& end, const SGPoint& vector) {
  // These fields are stored first because SGLayerColor::initWithColor calls updateColor, which
  // already reads them.
  m_endColor = sgc3(end.r, end.g, end.b);
  m_endOpacity = end.a;
  m_startOpacity = start.a;
  m_alongVector = vector;
  m_compressedInterpolation = true;
  // The layer's own opacity stays full: the two ends carry theirs.
  return SGLayerColor::initWithColor(sgc4(start.r, start.g, start.b, 255));
}

void SGLayerGradient::updateColor() {
  SGLayerColor::updateColor();
  const float length = m_alongVector.length();
  // A zero vector has no direction: the flat fill from the base call stays, and the division below
  // is avoided.
  if (length == 0) return;
  // The corners sit at (+-1, +-1); each takes the share of the way from the end
  // colour to the start colour that its projection on the direction gives.
  const float c = std::sqrt(2.0f);
  // Just the direction counts: (0, -5) gives the same gradient as (0, -1).
  SGPoint u(m_alongVector.x / length, m_alongVector.y / length);
  if (m_compressedInterpolation) {
    // Stretch the direction so the nearest corners reach 0 and 1 exactly.
    const float stretch = 1.0f / (std::fabs(u.x) + std::fabs(u.y));
    // For (0, -1) this gives (0, -1.414), so t is 0 at the bottom corners and 1 at the top.
    // Unstretched, they would get about 0.146 and 0.854. For an exact diagonal such as (1, -1) the
    // factor is 1.
    u = u * (stretch * c);
  }
  const float opacity = m_displayedOpacity / 255.0f;
  // The start colour is the displayed one, so a parent's tint can reach it; m_endColor is used as
  // set. The layer's opacity scales both ends: start opacity 128 under displayed opacity 128 gives
  // about 0.252.
  const sgColor4F s{m_displayedColor.r / 255.0f, m_displayedColor.g / 255.0f, m_displayedColor.b / 255.0f,
                    m_startOpacity * opacity / 255.0f};
  const sgColor4F e{m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f,
                    m_endOpacity * opacity / 255.0f};
  auto mix = [&](float t) {
    return sgColor4F{e.r + (s.r - e.r) * t, e.g + (s.g - e.g) * t, e.b + (s.b - e.b) * t, e.a + (s.a - e.a) * t};
  };
  // For the vector (1, -1), u is (0.707, -0.707) and t comes out as 0.5, 0, 1 and 0.5 in the order
  // below: start colour top left, end colour bottom right.
  m_squareColors[0] = mix((c + u.x + u.y) / (2.0f * c));  // bottom left  (-1, -1)
  m_squareColors[1] = mix((c - u.x + u.y) / (2.0f * c));  // bottom right ( 1, -1)
  m_squareColors[2] = mix((c + u.x - u.y) / (2.0f * c));  // top left     (-1,  1)
  m_squareColors[3] = mix((c - u.x - u.y) / (2.0f * c));  // top right    ( 1,  1)
}

// The start colour is the layer's own colour, and the setColor override already refreshes the
// corners.
void SGLayerGradient::setStartColor(const sgColor3B& color) { setColor(color); }

void SGLayerGradient::setEndColor(const sgColor3B& color) {
  m_endColor = color;
  updateColor();
}

void SGLayerGradient::setStartOpacity(uint8_t opacity) {
  m_startOpacity = opacity;
  updateColor();
}

void SGLayerGradient::setEndOpacity(uint8_t opacity) {
  m_endOpacity = opacity;
  updateColor();
}

void SGLayerGradient::setVector(const SGPoint& vector) {
  m_alongVector = vector;
  updateColor();
}

void SGLayerGradient::setCompressedInterpolation(bool compressed) {
  m_compressedInterpolation = compressed;
  updateColor();
}

// ---------------------------------------------------------------- SGLayerMultiplex

SGLayerMultiplex* SGLayerMultiplex::create() {
  SGLayerMultiplex* layer = new SGLayerMultiplex();
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return autoreleased(layer);
}

SGLayerMultiplex* SGLayerMultiplex::createWithArray(SGArray* layers) {
  SGLayerMultiplex* layer = new SGLayerMultiplex();
  if (!layer->initWithArray(layers)) {
    layer->release();
    return nullptr;
  }
  return autoreleased(layer);
}

SGLayerMultiplex* SGLayerMultiplex::create(SGLayer* first, ...) {
  SGArray* layers = SGArray::create();
  va_list args;
  va_start(args, first);
  // Stops at the first null, so the arguments must end with a null pointer. A null first argument
  // gives an empty multiplex.
  for (SGLayer* l = first; l; l = va_arg(args, SGLayer*)) layers->addObject(l);
  va_end(args);
  return createWithArray(layers);
}

SGLayerMultiplex* SGLayerMultiplex::createWithLayer(SGLayer* layer) { return create(layer, nullptr); }

SGLayerMultiplex::~SGLayerMultiplex() { SG_SAFE_RELEASE(m_layers); }

bool SGLayerMultiplex::init() { return initWithArray(nullptr); }

bool SGLayerMultiplex::initWithArray(SGArray* layers) {
  if (!SGLayer::init()) return false;
  // Lets the method run again on a used object: the shown child and the old list go before new
  // ones are set up.
  removeAllChildrenWithCleanup(true);
  SG_SAFE_RELEASE(m_layers);
  m_layers = new SGArray();
  m_enabledLayer = 0;
  if (layers) {
    for (SGObject* o : *layers) {
      // Layers are copied into the multiplex's own list, so later changes to the caller's array
      // have no effect here. A null entry fails the cast and is skipped too.
      if (auto* layer = dynamic_cast<SGLayer*>(o)) m_layers->addObject(layer);
      else SGLog("SGLayerMultiplex: an item that is not a layer was skipped");
    }
  }
  if (m_layers->count() > 0) addChild(static_cast<SGLayer*>(m_layers->objectAtIndex(0)));
  return true;
}

void SGLayerMultiplex::addLayer(SGLayer* layer) {
  if (!layer) {
    SGLog("SGLayerMultiplex::addLayer: the layer is null");
    return;
  }
  m_layers->addObject(layer);
  if (m_layers->count() == 1) {  // the first layer is shown at once
    m_enabledLayer = 0;
    if (!layer->getParent()) addChild(layer);
  }
}

void SGLayerMultiplex::switchTo(unsigned int n) {
  if (n >= m_layers->count()) {
    SGLog("SGLayerMultiplex::switchTo: %u is out of range (%u layers)", n, m_layers->count());
    return;
  }
  if (m_enabledLayer < m_layers->count()) {
    // The layer stays in m_layers, so detaching does not free it, but cleanup drops its actions
    // and timers. Switching to the layer already shown takes it off and puts it back.
    removeChild(static_cast<SGNode*>(m_layers->objectAtIndex(m_enabledLayer)), true);
  }
  m_enabledLayer = n;
  SGLayer* layer = static_cast<SGLayer*>(m_layers->objectAtIndex(n));
  if (!layer->getParent()) addChild(layer);
}

void SGLayerMultiplex::switchToAndReleaseMe(unsigned int n) {
  const unsigned int count = m_layers->count();
  // Stricter than switchTo: the shown layer itself is refused as a target, because it is about to
  // be dropped.
  if (n >= count || n == m_enabledLayer || m_enabledLayer >= count) {
    SGLog("SGLayerMultiplex::switchToAndReleaseMe: %u refused (%u layers, showing %u)", n, count, m_enabledLayer);
    return;
  }
  SGNode* current = static_cast<SGNode*>(m_layers->objectAtIndex(m_enabledLayer));
  removeChild(current, true);
  // m_enabledLayer keeps the old index for the comparison below. Showing 0 of three with n = 2,
  // the list shrinks to two and n becomes 1, the same layer; showing 2 with n = 0, n stays 0.
  m_layers->removeObjectAtIndex(m_enabledLayer);
  // n counted the dropped layer; the ones after it moved down by one.
  if (n > m_enabledLayer) --n;
  m_enabledLayer = n;
  SGLayer* layer = static_cast<SGLayer*>(m_layers->objectAtIndex(n));
  if (!layer->getParent()) addChild(layer);
}

}  // namespace stage2d
