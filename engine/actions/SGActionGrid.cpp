/*
 * Distorts a node's picture by moving the cells of a grid attached to it. Starting an action
 * makes, retains and attaches the grid, each update rewrites its tiles or vertices, and stopping
 * detaches and releases it. Positions are computed from the grid's original geometry and the
 * current progress, never from the previous frame, so progress may jump or run backwards without
 * error building up. That is what lets one reverse() serve every action here.
 */
#include "engine/actions/SGActionGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGNode.h"

namespace stage2d {

namespace {

template <class T>
T* finish(T* action, bool ok) { return detail::finishCreate(action, ok); }

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The tile at pos scaled about its centre by `size` (1 whole, 0 nothing).
sgQuad3 scaledTile(const sgQuad3& q, float size) {
  // The midpoint of two opposite corners is the centre of a rectangular tile. At size 0.5 a tile
  // spanning 0 to 10 shrinks to 2.5 to 7.5; z is kept.
  const float cx = (q.bl.x + q.tr.x) * 0.5f, cy = (q.bl.y + q.tr.y) * 0.5f;
  auto scale = [&](const sgVertex3F& v) { return sgVertex3F{cx + (v.x - cx) * size, cy + (v.y - cy) * size, v.z}; };
  return sgQuad3{scale(q.bl), scale(q.br), scale(q.tl), scale(q.tr)};
}

sgQuad3 movedTile(const sgQuad3& q, float dx, float dy) {
  auto move = [&](const sgVertex3F& v) { return sgVertex3F{v.x + dx, v.y + dy, v.z}; };
  return sgQuad3{move(q.bl), move(q.br), move(q.tl), move(q.tr)};
}

}  // namespace

// ---------------------------------------------------------------- SGGridAction

bool SGGridAction::initWithDuration(float duration, const sgGridSize& gridSize) {
  // Refusing empty grids here lets the updates divide by m_gridSize.y, and the cell limit bounds
  // the work done per frame.
  if (gridSize.x <= 0 || gridSize.y <= 0 || static_cast<long>(gridSize.x) * gridSize.y > SGGridBase::kMaxCells) {
    SGLog("SGGridAction: a grid of %d x %d cells is refused", gridSize.x, gridSize.y);
    return false;
  }
  m_gridSize = gridSize;
  return SGActionInterval::initWithDuration(duration);
}

SGGridAction::~SGGridAction() { SG_SAFE_RELEASE(m_grid); }

void SGGridAction::startWithTarget(SGNode* target) {
  SGActionInterval::startWithTarget(target);
  SG_SAFE_RELEASE_NULL(m_grid);
  m_grid = makeGrid();
  SG_SAFE_RETAIN(m_grid);
  m_gridTarget = target;
  if (m_grid) SGGridBase::attach(target, m_grid);
}

void SGGridAction::stop() {
  // Detaching needs both the grid and its node, so it comes before they are cleared. A second
  // stop() finds m_grid null and skips it.
  if (m_grid) SGGridBase::detach(m_gridTarget, m_grid);
  SG_SAFE_RELEASE_NULL(m_grid);
  m_gridTarget = nullptr;
  SGActionInterval::stop();
}

// Plays a copy backwards, leaving this action untouched. copy() gives an owned reference, which is
// released once the wrapper has been made over it.
SGActionInterval* SGGridAction::reverse() const {
  SGFiniteTimeAction* forward = copy();
  SGActionInterval* backward = SGReverseTime::create(forward);
  forward->release();
  return backward;
}

// tiles() casts m_grid without a check, so tiled actions depend on this exact grid type; the page
// turn needs vertices shared between cells instead.
SGGridBase* SGTiledGridAction::makeGrid() const { return SGTiledGrid3D::create(m_gridSize); }
SGGridBase* SGPageTurn3D::makeGrid() const { return SGGrid3D::create(m_gridSize); }

// ---------------------------------------------------------------- SGTurnOffTiles

SGTurnOffTiles* SGTurnOffTiles::create(float duration, const sgGridSize& gridSize, uint32_t seed) {
  auto* a = new SGTurnOffTiles;
  return finish(a, a->initWithDuration(duration, gridSize, seed));
}

bool SGTurnOffTiles::initWithDuration(float duration, const sgGridSize& gridSize, uint32_t seed) {
  m_seed = seed;
  return SGGridAction::initWithDuration(duration, gridSize);
}

SGTurnOffTiles* SGTurnOffTiles::copy() const {
  auto* a = new SGTurnOffTiles;
  return detail::finishCopy(a, a->initWithDuration(m_duration, m_gridSize, m_seed));
}

void SGTurnOffTiles::startWithTarget(SGNode* target) {
  SGGridAction::startWithTarget(target);
  const unsigned int n = static_cast<unsigned int>(m_gridSize.x * m_gridSize.y);
  m_order.resize(n);
  for (unsigned int i = 0; i < n; ++i) m_order[i] = i;
  // A small linear congruential generator: the same seed, the same order, on every platform.
  uint32_t state = m_seed * 2654435761u + 12345u;
  // A Fisher-Yates shuffle from the end: slot i - 1 swaps with a slot from 0 to i - 1, possibly
  // itself. The shift drops the generator's low bits, which repeat with short periods.
  for (unsigned int i = n; i > 1; --i) {
    state = state * 1664525u + 1013904223u;
    std::swap(m_order[i - 1], m_order[(state >> 8) % i]);
  }
}

void SGTurnOffTiles::update(float t) {
  SGTiledGrid3D* grid = tiles();
  if (!grid) return;
  const unsigned int n = static_cast<unsigned int>(m_order.size());
  // Clamping keeps the count within 0..n. With 12 tiles, t = 0.5 turns off the first 6 in the
  // shuffled order; the rest are written back whole, so reversed playback restores them.
  const unsigned int off = static_cast<unsigned int>(clamp01(t) * n);
  for (unsigned int i = 0; i < n; ++i) {
    // Tile numbers run along y first: in a 4 x 3 grid, number 7 is x = 2, y = 1.
    const sgGridSize pos(static_cast<int>(m_order[i] / m_gridSize.y), static_cast<int>(m_order[i] % m_gridSize.y));
    grid->setTile(pos, i < off ? sgQuad3{} : grid->originalTile(pos));
  }
}

// ---------------------------------------------------------------- split columns and rows

SGSplitCols* SGSplitCols::create(float duration, unsigned int cols) {
  auto* a = new SGSplitCols;
  return finish(a, a->initWithDuration(duration, sgGridSize(static_cast<int>(cols), 1)));
}

SGSplitCols* SGSplitCols::copy() const {
  auto* a = new SGSplitCols;
  return detail::finishCopy(a, a->initWithDuration(m_duration, m_gridSize));
}

void SGSplitCols::update(float t) {
  SGTiledGrid3D* grid = tiles();
  if (!grid) return;
  const float height = SGDirector::getInstance()->getWinSize().height;
  for (int x = 0; x < m_gridSize.x; ++x) {
    // Even columns move towards positive y and odd ones the other way. With a window height of
    // 320, t = 0.25 shifts them by +80 and -80.
    const float dy = (x % 2 == 0 ? 1 : -1) * height * t;
    grid->setTile(sgGridSize(x, 0), movedTile(grid->originalTile(sgGridSize(x, 0)), 0, dy));
  }
}

SGSplitRows* SGSplitRows::create(float duration, unsigned int rows) {
  auto* a = new SGSplitRows;
  return finish(a, a->initWithDuration(duration, sgGridSize(1, static_cast<int>(rows))));
}

SGSplitRows* SGSplitRows::copy() const {
  auto* a = new SGSplitRows;
  return detail::finishCopy(a, a->initWithDuration(m_duration, m_gridSize));
}

void SGSplitRows::update(float t) {
  SGTiledGrid3D* grid = tiles();
  if (!grid) return;
  const float width = SGDirector::getInstance()->getWinSize().width;
  for (int y = 0; y < m_gridSize.y; ++y) {
    const float dx = (y % 2 == 0 ? 1 : -1) * width * t;
    grid->setTile(sgGridSize(0, y), movedTile(grid->originalTile(sgGridSize(0, y)), dx, 0));
  }
}

// ---------------------------------------------------------------- fading tiles
// A tile's key k in [0, 1] says when it goes: its size at progress t is
// (1 + k) - 2t, clamped, so half way the tiles with k = 0 are gone and those
// with k = 1 are still whole.

SGFadeOutTRTiles* SGFadeOutTRTiles::create(float duration, const sgGridSize& gridSize) {
  auto* a = new SGFadeOutTRTiles;
  return finish(a, a->initWithDuration(duration, gridSize));
}

SGFadeOutTRTiles* SGFadeOutTRTiles::copy() const {
  auto* a = new SGFadeOutTRTiles;
  return detail::finishCopy(a, a->initWithDuration(m_duration, m_gridSize));
}

// A single step has key 0, which avoids dividing by zero.
static float waveKey(int at, int count) { return count > 1 ? static_cast<float>(at) / (count - 1) : 0.0f; }

float SGFadeOutTRTiles::testFunc(const sgGridSize& pos, float t) const {
  // Tiles on one diagonal share a key. A 4 x 3 grid has 6 diagonals, so tile (1, 1) gets 2 / 5 =
  // 0.4 and at t = 0.5 has size 0.4.
  const float k = waveKey(pos.x + pos.y, m_gridSize.x + m_gridSize.y - 1);
  return clamp01(1 + k - 2 * t);
}

void SGFadeOutTRTiles::transformTile(const sgGridSize& pos, float size) {
  SGTiledGrid3D* grid = tiles();
  grid->setTile(pos, size <= 0 ? sgQuad3{} : scaledTile(grid->originalTile(pos), size));
}

void SGFadeOutTRTiles::update(float t) {
  if (!tiles()) return;
  for (int x = 0; x < m_gridSize.x; ++x) {
    for (int y = 0; y < m_gridSize.y; ++y) transformTile(sgGridSize(x, y), testFunc(sgGridSize(x, y), t));
  }
}

// KEY is expanded inside testFunc, so it can use pos and m_gridSize; it must stay within 0..1 for
// tiles to start whole and end gone.
#define SG_DEFINE_FADE_TILES(Name, KEY)                                      \
  Name* Name::create(float duration, const sgGridSize& gridSize) {          \
    auto* a = new Name;                                                     \
    return finish(a, a->initWithDuration(duration, gridSize));              \
  }                                                                         \
  Name* Name::copy() const {                                                \
    auto* a = new Name;                                                     \
    return detail::finishCopy(a, a->initWithDuration(m_duration, m_gridSize)); \
  }                                                                         \
  float Name::testFunc(const sgGridSize& pos, float t) const {              \
    const float k = (KEY);                                                  \
    return clamp01(1 + k - 2 * t);                                          \
  }
// Subtracting from 1 turns the wave round, so the largest x + y goes first. In the Down variant a
// single row therefore has key 1 and starts shrinking only at half time.
SG_DEFINE_FADE_TILES(SGFadeOutBLTiles, 1 - waveKey(pos.x + pos.y, m_gridSize.x + m_gridSize.y - 1))
SG_DEFINE_FADE_TILES(SGFadeOutUpTiles, waveKey(pos.y, m_gridSize.y))
SG_DEFINE_FADE_TILES(SGFadeOutDownTiles, 1 - waveKey(pos.y, m_gridSize.y))
#undef SG_DEFINE_FADE_TILES

// ---------------------------------------------------------------- page turn
// The fold is a line across the picture, perpendicular to the diagonal, that
// travels from the bottom-right corner to beyond the top-left one. What it has
// passed wraps round a cylinder of radius r lying on the fold and, once past
// half a turn, lies flat again, upside down, on the far side of the fold.

SGPageTurn3D* SGPageTurn3D::create(float duration, const sgGridSize& gridSize) {
  auto* a = new SGPageTurn3D;
  return finish(a, a->initWithDuration(duration, gridSize));
}

SGPageTurn3D* SGPageTurn3D::copy() const {
  auto* a = new SGPageTurn3D;
  return detail::finishCopy(a, a->initWithDuration(m_duration, m_gridSize));
}

void SGPageTurn3D::update(float t) {
  auto* grid = static_cast<SGGrid3D*>(m_grid);
  if (!grid) return;
  const float w = m_gridSize.x * grid->getStep().x, h = m_gridSize.y * grid->getStep().y;
  const float diagonal = std::sqrt(w * w + h * h);
  if (diagonal <= 0) return;
  const float dirX = -w / diagonal, dirY = h / diagonal;   // bottom right towards top left
  const float pi = 3.14159265f, r = diagonal / 12;
  // The extra pi * r lets the last corner finish its half turn: at t = 1 the top-left vertex has u
  // = pi * r, just enough to lie flat.
  const float travelled = clamp01(t) * (diagonal + pi * r);
  // Vertices outnumber cells by one each way, hence <=.
  for (int x = 0; x <= m_gridSize.x; ++x) {
    for (int y = 0; y <= m_gridSize.y; ++y) {
      const sgVertex3F v = grid->originalVertex(sgGridSize(x, y));
      // How far the fold has gone past this vertex (from the bottom-right corner).
      const float along = (v.x - w) * dirX + v.y * dirY;
      const float u = travelled - along;
      sgVertex3F out = v;
      if (u > 0) {
        const float angle = u / r;
        float shift;
        if (angle <= pi) {
          shift = u - r * std::sin(angle);
          out.z = r * (1 - std::cos(angle));
        } else {
          // Meets the curled branch at angle pi, where both give shift pi * r and height 2 * r.
          // For a 300 x 400 picture at t = 0.5, the bottom-right corner has shift 500, the whole
          // diagonal, and lands on the top-left corner.
          shift = 2 * u - pi * r;
          out.z = 2 * r;
        }
        out.x += dirX * shift;
        out.y += dirY * shift;
      }
      grid->setVertex(sgGridSize(x, y), out);
    }
  }
}

}  // namespace stage2d
