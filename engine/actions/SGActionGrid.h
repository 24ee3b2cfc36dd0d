// Grid actions: they attach a grid to their target when they start (so the
// target is drawn through it, see SGGrid.h), move the grid's vertices or tiles
// as time goes on, and detach it when they stop.
//
//   SGTurnOffTiles      tiles vanish one by one in a shuffled order
//   SGSplitCols/Rows    alternate columns (rows) slide out of the window
//   SGFadeOut*Tiles     tiles shrink to nothing in a wave from one side or corner
//   SGPageTurn3D        the picture curls away like a page, from the bottom right
#pragma once

#include <cstdint>
#include <vector>

#include "engine/actions/SGActionInterval.h"
#include "engine/renderer/SGGrid.h"

namespace stage2d {

class SGGridAction : public SGActionInterval {
 public:
  using SGActionInterval::initWithDuration;
  bool initWithDuration(float duration, const sgGridSize& gridSize);
  const sgGridSize& getGridSize() const { return m_gridSize; }
  SGGridBase* getGrid() const { return m_grid; }     // while started
  void startWithTarget(SGNode* target) override;     // the grid is made and attached
  void stop() override;                              // the grid is detached
  SGActionInterval* reverse() const override;        // the same action backwards in time
  ~SGGridAction() override;

 protected:
  SGGridAction() = default;
  virtual SGGridBase* makeGrid() const = 0;          // autoreleased, or null
  sgGridSize m_gridSize;
  SGGridBase* m_grid = nullptr;                      // retained while started
  SGNode* m_gridTarget = nullptr;
};

class SGTiledGridAction : public SGGridAction {
 protected:
  SGGridBase* makeGrid() const override;
  SGTiledGrid3D* tiles() const { return static_cast<SGTiledGrid3D*>(m_grid); }
};

class SGTurnOffTiles : public SGTiledGridAction {
 public:
  static SGTurnOffTiles* create(float duration, const sgGridSize& gridSize, uint32_t seed = 0);
  bool initWithDuration(float duration, const sgGridSize& gridSize, uint32_t seed);
  SGTurnOffTiles* copy() const override;
  void startWithTarget(SGNode* target) override;
  void update(float t) override;

 protected:
  SGTurnOffTiles() = default;
  uint32_t m_seed = 0;
  std::vector<unsigned int> m_order;
};

class SGSplitCols : public SGTiledGridAction {
 public:
  static SGSplitCols* create(float duration, unsigned int cols);
  SGSplitCols* copy() const override;
  void update(float t) override;

 protected:
  SGSplitCols() = default;
};

class SGSplitRows : public SGTiledGridAction {
 public:
  static SGSplitRows* create(float duration, unsigned int rows);
  SGSplitRows* copy() const override;
  void update(float t) override;

 protected:
  SGSplitRows() = default;
};

// A tile's size at progress t from its place in the wave; subclasses pick the wave.
class SGFadeOutTRTiles : public SGTiledGridAction {
 public:
  static SGFadeOutTRTiles* create(float duration, const sgGridSize& gridSize);
  SGFadeOutTRTiles* copy() const override;
  void update(float t) override;
  virtual float testFunc(const sgGridSize& pos, float t) const;   // 1 whole, 0 gone

 protected:
  SGFadeOutTRTiles() = default;
  void transformTile(const sgGridSize& pos, float distance);
};

#define SG_DECLARE_FADE_TILES(Name)                                         \
  class Name : public SGFadeOutTRTiles {                                    \
   public:                                                                  \
    static Name* create(float duration, const sgGridSize& gridSize);        \
    Name* copy() const override;                                            \
    float testFunc(const sgGridSize& pos, float t) const override;          \
                                                                            \
   protected:                                                               \
    Name() = default;                                                       \
  }
SG_DECLARE_FADE_TILES(SGFadeOutBLTiles);
SG_DECLARE_FADE_TILES(SGFadeOutUpTiles);
SG_DECLARE_FADE_TILES(SGFadeOutDownTiles);
#undef SG_DECLARE_FADE_TILES

class SGPageTurn3D : public SGGridAction {
 public:
  static SGPageTurn3D* create(float duration, const sgGridSize& gridSize);
  SGPageTurn3D* copy() const override;
  void update(float t) override;

 protected:
  SGPageTurn3D() = default;
  SGGridBase* makeGrid() const override;
};

}  // namespace stage2d
