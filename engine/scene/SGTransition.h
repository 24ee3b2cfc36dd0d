// Transition scenes: a scene that animates the change from the running scene
// (the outgoing one) to a new one (the incoming one). Handed to the director's
// replaceScene or pushScene, it runs its animation and, at its end (finish()),
// asks the director to replace it by the incoming scene.
//
// The scene callbacks of both scenes, in order:
//   the transition enters:  out.onExitTransitionDidStart(), in.onEnter()
//   the transition ends:    out.onExit(), in.onEnterTransitionDidFinish()
// so the incoming scene runs from the start of the transition on, and the
// outgoing one stops when it is no longer seen. Touches are not dispatched
// while a transition runs.
//
// A transition draws the two scenes itself (they are not its children); a
// scene with a grid attached (SGGrid.h) is drawn through it.
//
// Cut short: a transition that starts while another one runs takes that one's
// incoming scene as its outgoing scene and ends the other at once (its
// outgoing scene exits, its incoming one hears it finished); a plain scene that
// replaces a running transition makes both of the transition's scenes exit.
#pragma once

#include "engine/base/SGTypes.h"
#include "engine/renderer/SGGrid.h"
#include "engine/scene/SGScene.h"

namespace stage2d {

class SGActionInterval;
class SGLayerColor;
class SGRenderTexture;
class SGProgressTimer;

enum sgTransitionOrientation : int {
  kSGTransitionOrientationLeftOver = 0,    // the incoming scene comes over from the left
  kSGTransitionOrientationRightOver = 1,
  kSGTransitionOrientationUpOver = 0,
  kSGTransitionOrientationDownOver = 1,
};

// The transitions whose animation goes through an ease of the engine's choice.
class SGTransitionEaseScene {
 public:
  virtual ~SGTransitionEaseScene() = default;
  virtual SGActionInterval* easeActionWithAction(SGActionInterval* action) = 0;  // autoreleased, or null
};

class SGTransitionScene : public SGScene {
 public:
  static SGTransitionScene* create(float t, SGScene* scene);
  // Takes the director's running scene as the outgoing one (an empty scene when
  // none runs). False (logged) for no scene; an incoming scene that is the
  // outgoing one is a programming error: std::invalid_argument.
  virtual bool initWithDuration(float t, SGScene* scene);
  ~SGTransitionScene() override;

  bool isTransition() const override { return true; }
  void finish();                           // the scenes back to rest; the director gets the incoming one
  void hideOutShowIn();
  float getDuration() const { return m_duration; }
  SGScene* getInScene() const { return m_inScene; }
  SGScene* getOutScene() const { return m_outScene; }
  bool isInSceneOnTop() const { return m_isInSceneOnTop; }

  void draw() override;
  void visit() override;
  void onEnter() override;
  void onExit() override;
  void cleanup() override;

 protected:
  SGTransitionScene() = default;
  virtual void sceneOrder() { m_isInSceneOnTop = true; }
  void setNewScene(float dt);
  void supersede();                        // another transition takes over from this one now
  static void visitScene(SGNode* scene);   // through the scene's grid, if it has one
  void runFinish(SGNode* node, SGActionInterval* action);   // node runs action, then finish()
  SGSize winSize() const;
  void placeInScene(const SGPoint& start);  // moves the incoming scene, if there is one

  SGScene* m_inScene = nullptr;            // retained
  SGScene* m_outScene = nullptr;           // retained
  float m_duration = 0;
  bool m_isInSceneOnTop = true;
  bool m_sendCleanupToScene = false;
  bool m_cameByReplace = false;            // replaced the scene below (else pushed over it)
  bool m_finished = false;                 // the incoming scene is the director's, or was handed on
  SGTransitionScene* m_superseded = nullptr;   // retained: the transition this one cuts short
};

class SGTransitionSceneOriented : public SGTransitionScene {
 public:
  static SGTransitionSceneOriented* create(float t, SGScene* scene, sgTransitionOrientation orientation);
  virtual bool initWithDuration(float t, SGScene* scene, sgTransitionOrientation orientation);
  using SGTransitionScene::initWithDuration;
  sgTransitionOrientation getOrientation() const { return m_orientation; }

 protected:
  SGTransitionSceneOriented() = default;
  sgTransitionOrientation m_orientation = kSGTransitionOrientationLeftOver;
};

// Declares a transition kind whose only difference is its animation.
#define SG_DECLARE_TRANSITION(Name, Base)                        \
  class Name : public Base {                                     \
   public:                                                       \
    static Name* create(float t, SGScene* scene);                \
    void onEnter() override;                                     \
                                                                 \
   protected:                                                    \
    Name() = default;                                            \
  }

SG_DECLARE_TRANSITION(SGTransitionRotoZoom, SGTransitionScene);   // spins and shrinks out, the new one back in
SG_DECLARE_TRANSITION(SGTransitionJumpZoom, SGTransitionScene);   // zooms out, jumps away, the new one jumps in

// ---------------------------------------------------------------- moving and sliding in

class SGTransitionMoveInL : public SGTransitionScene, public SGTransitionEaseScene {
 public:
  static SGTransitionMoveInL* create(float t, SGScene* scene);
  virtual SGActionInterval* action();      // the move of the incoming scene
  virtual void initScenes();               // the incoming scene at its start place
  SGActionInterval* easeActionWithAction(SGActionInterval* action) override;
  void onEnter() override;

 protected:
  SGTransitionMoveInL() = default;
};

#define SG_DECLARE_MOVE_IN(Name, Base)                           \
  class Name : public Base {                                     \
   public:                                                       \
    static Name* create(float t, SGScene* scene);                \
    void initScenes() override;                                  \
                                                                 \
   protected:                                                    \
    Name() = default;                                            \
  }
SG_DECLARE_MOVE_IN(SGTransitionMoveInR, SGTransitionMoveInL);
SG_DECLARE_MOVE_IN(SGTransitionMoveInT, SGTransitionMoveInL);
SG_DECLARE_MOVE_IN(SGTransitionMoveInB, SGTransitionMoveInL);

// Both scenes slide together; the incoming one pushes the outgoing one out.
class SGTransitionSlideInL : public SGTransitionScene, public SGTransitionEaseScene {
 public:
  static SGTransitionSlideInL* create(float t, SGScene* scene);
  virtual SGActionInterval* action();      // the slide of both scenes
  virtual void initScenes();
  SGActionInterval* easeActionWithAction(SGActionInterval* action) override;
  void onEnter() override;

 protected:
  SGTransitionSlideInL() = default;
  void sceneOrder() override { m_isInSceneOnTop = false; }
};

#define SG_DECLARE_SLIDE_IN(Name)                                \
  class Name : public SGTransitionSlideInL {                     \
   public:                                                       \
    static Name* create(float t, SGScene* scene);                \
    SGActionInterval* action() override;                         \
    void initScenes() override;                                  \
                                                                 \
   protected:                                                    \
    Name() = default;                                            \
  }
SG_DECLARE_SLIDE_IN(SGTransitionSlideInR);
SG_DECLARE_SLIDE_IN(SGTransitionSlideInT);
SG_DECLARE_SLIDE_IN(SGTransitionSlideInB);

class SGTransitionShrinkGrow : public SGTransitionScene, public SGTransitionEaseScene {
 public:
  static SGTransitionShrinkGrow* create(float t, SGScene* scene);
  SGActionInterval* easeActionWithAction(SGActionInterval* action) override;
  void onEnter() override;

 protected:
  SGTransitionShrinkGrow() = default;
};

// ---------------------------------------------------------------- flips
// The outgoing scene turns edge-on over the first half, the incoming one turns
// back from edge-on over the second; the orientation picks the side that leads.

#define SG_DECLARE_FLIP(Name)                                                                   \
  class Name : public SGTransitionSceneOriented {                                               \
   public:                                                                                      \
    static Name* create(float t, SGScene* scene, sgTransitionOrientation orientation);          \
    void onEnter() override;                                                                    \
                                                                                                \
   protected:                                                                                   \
    Name() = default;                                                                           \
  }
SG_DECLARE_FLIP(SGTransitionFlipX);
SG_DECLARE_FLIP(SGTransitionFlipY);
SG_DECLARE_FLIP(SGTransitionFlipAngular);
SG_DECLARE_FLIP(SGTransitionZoomFlipX);
SG_DECLARE_FLIP(SGTransitionZoomFlipY);
SG_DECLARE_FLIP(SGTransitionZoomFlipAngular);

// ---------------------------------------------------------------- fades

// Fades to a colour, then from it to the incoming scene.
class SGTransitionFade : public SGTransitionScene {
 public:
  static SGTransitionFade* create(float t, SGScene* scene, const sgColor3B& color = sgBLACK);
  virtual bool initWithDuration(float t, SGScene* scene, const sgColor3B& color);
  bool initWithDuration(float t, SGScene* scene) override { return initWithDuration(t, scene, sgBLACK); }
  const sgColor3B& getColor() const { return m_color; }
  void onEnter() override;
  void onExit() override;

 protected:
  SGTransitionFade() = default;
  sgColor3B m_color;
};

// The outgoing scene's picture fades out over the incoming one's.
class SGTransitionCrossFade : public SGTransitionScene {
 public:
  static SGTransitionCrossFade* create(float t, SGScene* scene);
  void draw() override;                    // only the pictures (its children)
  void onEnter() override;
  void onExit() override;

 protected:
  SGTransitionCrossFade() = default;
};

// ---------------------------------------------------------------- tiles and grids

class SGTransitionTurnOffTiles : public SGTransitionScene, public SGTransitionEaseScene {
 public:
  static SGTransitionTurnOffTiles* create(float t, SGScene* scene);
  SGActionInterval* easeActionWithAction(SGActionInterval* action) override;
  void onEnter() override;

 protected:
  SGTransitionTurnOffTiles() = default;
  void sceneOrder() override { m_isInSceneOnTop = false; }
};

// The picture splits in columns that slide off, and the incoming one slides back.
class SGTransitionSplitCols : public SGTransitionScene, public SGTransitionEaseScene {
 public:
  static SGTransitionSplitCols* create(float t, SGScene* scene);
  virtual SGActionInterval* action();
  SGActionInterval* easeActionWithAction(SGActionInterval* action) override;
  void onEnter() override;

 protected:
  SGTransitionSplitCols() = default;
};

class SGTransitionSplitRows : public SGTransitionSplitCols {
 public:
  static SGTransitionSplitRows* create(float t, SGScene* scene);
  SGActionInterval* action() override;

 protected:
  SGTransitionSplitRows() = default;
};

// The outgoing scene's tiles shrink away in a wave towards the top right.
class SGTransitionFadeTR : public SGTransitionScene, public SGTransitionEaseScene {
 public:
  static SGTransitionFadeTR* create(float t, SGScene* scene);
  virtual SGActionInterval* actionWithSize(const sgGridSize& size);
  SGActionInterval* easeActionWithAction(SGActionInterval* action) override;
  void onEnter() override;

 protected:
  SGTransitionFadeTR() = default;
  void sceneOrder() override { m_isInSceneOnTop = false; }
};

#define SG_DECLARE_FADE_TILES_TRANSITION(Name)                         \
  class Name : public SGTransitionFadeTR {                             \
   public:                                                             \
    static Name* create(float t, SGScene* scene);                      \
    SGActionInterval* actionWithSize(const sgGridSize& size) override; \
                                                                       \
   protected:                                                          \
    Name() = default;                                                  \
  }
SG_DECLARE_FADE_TILES_TRANSITION(SGTransitionFadeBL);
SG_DECLARE_FADE_TILES_TRANSITION(SGTransitionFadeUp);
SG_DECLARE_FADE_TILES_TRANSITION(SGTransitionFadeDown);

// The outgoing scene curls away like a page (backwards: the incoming one curls in).
class SGTransitionPageTurn : public SGTransitionScene {
 public:
  static SGTransitionPageTurn* create(float t, SGScene* scene, bool backwards);
  virtual bool initWithDuration(float t, SGScene* scene, bool backwards);
  bool initWithDuration(float t, SGScene* scene) override { return initWithDuration(t, scene, false); }
  SGActionInterval* actionWithSize(const sgGridSize& size);
  bool isBackwards() const { return m_back; }
  void onEnter() override;

 protected:
  SGTransitionPageTurn() = default;
  void sceneOrder() override { m_isInSceneOnTop = m_back; }
  bool m_back = false;
};

// ---------------------------------------------------------------- progress
// A picture of one scene, taken when the transition starts, is shown through a
// progress timer that uncovers (or covers) the other scene.

class SGTransitionProgress : public SGTransitionScene {
 public:
  static SGTransitionProgress* create(float t, SGScene* scene);
  void onEnter() override;
  void onExit() override;

 protected:
  SGTransitionProgress() = default;
  // The timer over the picture, or null (the plain progress transition: a cut at the end).
  virtual SGProgressTimer* progressTimerNodeWithRenderTexture(SGRenderTexture* texture) { return nullptr; }
  virtual void setupTransition();          // which scene the picture shows, and from where to where
  float m_to = 0, m_from = 100;
  SGScene* m_sceneToBeModified = nullptr;  // the scene whose picture is taken
};

#define SG_DECLARE_PROGRESS(Name)                                                          \
  class Name : public SGTransitionProgress {                                               \
   public:                                                                                 \
    static Name* create(float t, SGScene* scene);                                          \
                                                                                           \
   protected:                                                                              \
    Name() = default;                                                                      \
    SGProgressTimer* progressTimerNodeWithRenderTexture(SGRenderTexture* texture) override; \
  }
SG_DECLARE_PROGRESS(SGTransitionProgressRadialCCW);
SG_DECLARE_PROGRESS(SGTransitionProgressRadialCW);
SG_DECLARE_PROGRESS(SGTransitionProgressHorizontal);
SG_DECLARE_PROGRESS(SGTransitionProgressVertical);

class SGTransitionProgressInOut : public SGTransitionProgress {
 public:
  static SGTransitionProgressInOut* create(float t, SGScene* scene);

 protected:
  SGTransitionProgressInOut() = default;
  SGProgressTimer* progressTimerNodeWithRenderTexture(SGRenderTexture* texture) override;
  void sceneOrder() override { m_isInSceneOnTop = false; }
  void setupTransition() override;
};

class SGTransitionProgressOutIn : public SGTransitionProgress {
 public:
  static SGTransitionProgressOutIn* create(float t, SGScene* scene);

 protected:
  SGTransitionProgressOutIn() = default;
  SGProgressTimer* progressTimerNodeWithRenderTexture(SGRenderTexture* texture) override;
};

#undef SG_DECLARE_TRANSITION
#undef SG_DECLARE_MOVE_IN
#undef SG_DECLARE_SLIDE_IN
#undef SG_DECLARE_FLIP
#undef SG_DECLARE_FADE_TILES_TRANSITION
#undef SG_DECLARE_PROGRESS

}  // namespace stage2d
