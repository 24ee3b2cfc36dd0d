/*
 * Plays animated changes from one scene to another. A transition is itself a scene that holds the
 * incoming and the outgoing scene, and it draws both while actions move, scale, hide or tile them.
 * initWithDuration() picks the two scenes, onEnter() puts the incoming one on stage and starts the
 * actions, and the last action calls finish(), which schedules setNewScene() to have the director
 * replace the transition with the incoming scene. onExit() and cleanup() then read m_finished to
 * tell a completed change from one cut short. Subclasses call the base onEnter() first and stop if
 * m_inScene is still null.
 */
#include "engine/scene/SGTransition.h"

#include <stdexcept>

#include "engine/actions/SGActionAppearance.h"
#include "engine/actions/SGActionEase.h"
#include "engine/actions/SGActionGrid.h"
#include "engine/actions/SGActionInstant.h"
#include "engine/actions/SGActionInterval.h"
#include "engine/actions/SGActionProgressTimer.h"
#include "engine/actions/SGActionTransform.h"
#include "engine/input/SGTouchDispatcher.h"
#include "engine/platform/Log.h"
#include "engine/renderer/SGGrid.h"
#include "engine/renderer/SGRenderTexture.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGLayer.h"
#include "engine/scene/SGProgressTimer.h"
#include "engine/scene/SGSprite.h"

namespace stage2d {

namespace {

constexpr int kSceneFade = 0xFADEFADE;      // tag of the fade's colour layer
constexpr int kSceneRadial = 0xC001;        // tag of the progress transitions' timer
constexpr int kSceneCrossFade = 0xFADE;     // tag of the cross-fade's pictures

// Turns the result of `new` plus init into what create() returns: an autoreleased object, or null
// when init failed. A caller that wants to keep the transition must retain it.
template <class T>
T* created(T* transition, bool ok) {
  if (!ok) {
    transition->release();
    return nullptr;
  }
  transition->autorelease();
  return transition;
}

// The grid of a transition's tile effects: about twelve cells high, square cells.
sgGridSize tileGrid(const SGSize& win) {
  // A window of no height counts as square, which avoids a division by zero.
  const float aspect = win.height > 0 ? win.width / win.height : 1.0f;
  // The width is cut to whole cells: 480 x 320 gives 12 * 1.5 = 18, so an 18 x 12 grid. A very
  // narrow window would come out at 0 columns, so the next line keeps at least one.
  int x = static_cast<int>(12 * aspect);
  return sgGridSize(x > 0 ? x : 1, 12);
}

// The tag of the actions a transition runs, so that one cut short can stop them.
constexpr int kTransitionAction = 0x7A5C7A5C;

// Tags the action before running it, since supersede() finds what it has to stop by that tag. A
// null action is ignored and the node stays as it is.
void runTagged(SGNode* node, SGAction* action) {
  if (!action) return;
  action->setTag(kTransitionAction);
  node->runAction(action);
}

// Undoes what the transitions' actions leave on a scene. RotoZoom, for one, ends with the incoming
// scene at a rotation of -720, and ShrinkGrow moves both anchor points.
void resetScene(SGNode* scene, bool visible) {
  scene->setVisible(visible);
  scene->setPosition(SGPointZero);
  scene->setScale(1.0f);
  scene->setRotation(0.0f);
  scene->setSkewX(0.0f);
  scene->setSkewY(0.0f);
  scene->setAnchorPoint(SGPoint(0.5f, 0.5f));
}

}  // namespace

// ---------------------------------------------------------------- SGTransitionScene

SGTransitionScene* SGTransitionScene::create(float t, SGScene* scene) {
  auto* transition = new SGTransitionScene;
  return created(transition, transition->initWithDuration(t, scene));
}

// Chooses and retains both scenes but does not touch the stage; that waits for onEnter(). Returns
// false without an incoming scene, and throws std::invalid_argument when that scene is already the
// running one.
bool SGTransitionScene::initWithDuration(float t, SGScene* scene) {
  if (!scene) {
    SGLog("SGTransitionScene: no incoming scene");
    return false;
  }
  SGScene* out = SGDirector::getInstance()->getRunningScene();
  if (scene == out) throw std::invalid_argument("the incoming scene is the running scene");
  if (!SGScene::init()) return false;
  // Over a running transition, the scene it brings in is the one to leave.
  SG_SAFE_RELEASE_NULL(m_superseded);
  // The cast gives null when nothing is running or a plain scene is. If the running transition
  // already brings in this same scene, it is not superseded, and the transition itself becomes the
  // outgoing scene.
  auto* running = dynamic_cast<SGTransitionScene*>(out);
  if (running && running != this && running->m_inScene && running->m_inScene != scene) {
    // Retained here because it is ended later, in this transition's onEnter().
    m_superseded = running;
    m_superseded->retain();
    out = running->m_inScene;
  }
  // Negative durations become 0, and so does NaN, as the comparison is false for it.
  m_duration = t > 0 ? t : 0;
  // Retain comes before release, so initialising again with the same scene cannot drop its last
  // reference in between. The outgoing scene below is handled the same way.
  SG_SAFE_RETAIN(scene);
  SG_SAFE_RELEASE(m_inScene);
  m_inScene = scene;
  // With nothing running, an empty scene stands in as the outgoing one, so later code can use
  // m_outScene without a case of its own.
  if (!out) out = SGScene::create();
  SG_SAFE_RETAIN(out);
  SG_SAFE_RELEASE(m_outScene);
  m_outScene = out;
  sceneOrder();
  return true;
}

// m_superseded is still set here if this transition was made over another one but never entered.
SGTransitionScene::~SGTransitionScene() {
  SG_SAFE_RELEASE(m_inScene);
  SG_SAFE_RELEASE(m_outScene);
  SG_SAFE_RELEASE(m_superseded);
}

SGSize SGTransitionScene::winSize() const { return SGDirector::getInstance()->getWinSize(); }

// Draws one scene, through its grid if a grid effect is active on it. The page turn and the tile
// fades run on a single scene and depend on this bracket around visit().
void SGTransitionScene::visitScene(SGNode* scene) {
  if (!scene) return;
  SGGridBase* grid = SGGridBase::gridOf(scene);
  if (grid && grid->isActive()) {
    grid->beforeDraw();
    scene->visit();
    grid->afterDraw();
  } else {
    scene->visit();
  }
}

// The same bracket for the transition as a whole, needed by effects that run on the transition
// itself, such as the split into columns.
void SGTransitionScene::visit() {
  SGGridBase* grid = SGGridBase::gridOf(this);
  if (grid && grid->isActive()) {
    grid->beforeDraw();
    SGScene::visit();
    grid->afterDraw();
  } else {
    SGScene::visit();
  }
}

// The scene visited last covers the other, so m_isInSceneOnTop decides which one an effect can
// uncover.
void SGTransitionScene::draw() {
  SGScene::draw();
  if (m_isInSceneOnTop) {
    visitScene(m_outScene);
    visitScene(m_inScene);
  } else {
    visitScene(m_inScene);
    visitScene(m_outScene);
  }
}

// Puts the incoming scene on stage beside the outgoing one. Without scenes it returns early,
// having changed neither the touch dispatch nor any other scene.
void SGTransitionScene::onEnter() {
  SGScene::onEnter();
  if (!m_inScene) {
    SGLog("SGTransitionScene: entered without being initialised; it shows nothing and never ends");
    return;
  }
  // Remembers whether this transition replaced the scene before it or was pushed over it.
  // cleanup() and supersede() use this later to decide if the outgoing scene may be cleaned up.
  m_cameByReplace = SGDirector::getInstance()->isSendCleanupToScene();
  // The older transition has to end before touches are switched off below, because its onExit()
  // switches them on again. Ending it also leaves its incoming scene, our outgoing one, running
  // and reset.
  if (m_superseded) {
    m_superseded->supersede();
    SG_SAFE_RELEASE_NULL(m_superseded);
  }
  // No touches while the scenes change: a tap must not start a second change.
  if (SGTouchDispatcher* touches = SGDirector::getInstance()->getTouchDispatcher()) touches->setDispatchEvents(false);
  if (m_outScene->isRunning()) m_outScene->onExitTransitionDidStart();
  if (!m_inScene->isRunning()) m_inScene->onEnter();
}

// A transition that did not get to its end (a plain scene replaced it) takes
// its incoming scene off the stage too.
void SGTransitionScene::onExit() {
  SGScene::onExit();
  // Matches the early return in onEnter(): without scenes, touches were never switched off and
  // nobody was entered.
  if (!m_inScene) return;
  if (SGTouchDispatcher* touches = SGDirector::getInstance()->getTouchDispatcher()) touches->setDispatchEvents(true);
  if (m_outScene->isRunning()) m_outScene->onExit();
  // After a completed change the incoming scene stays running and only learns that the transition
  // is over. Calling its onExit() here would stop the scene that has just taken the stage.
  if (m_finished) m_inScene->onEnterTransitionDidFinish();
  else if (m_inScene->isRunning()) m_inScene->onExit();
}

// Ends this transition early because a newer one takes its incoming scene as the one to leave.
// m_finished is set first: it makes onExit() keep that scene running, makes cleanup() spare it,
// and turns a setNewScene() still waiting into a no-op.
void SGTransitionScene::supersede() {
  m_finished = true;
  for (SGNode* node : {static_cast<SGNode*>(this), static_cast<SGNode*>(m_inScene), static_cast<SGNode*>(m_outScene)}) {
    while (node->getActionByTag(kTransitionAction)) node->stopActionByTag(kTransitionAction);
  }
  // The scene may have been caught half-way through a move or still hidden, and the newer
  // transition starts from it.
  resetScene(m_inScene, true);
  // Skipped if the transition has already left the stage, so that the scenes do not get their exit
  // calls twice.
  if (isRunning()) {
    onExitTransitionDidStart();
    onExit();
  }
  // cleanup() takes its finished path here and reads this flag, which setNewScene() may not have
  // set yet. A transition that was pushed gives false, so the scene beneath it is kept intact.
  m_sendCleanupToScene = m_cameByReplace;
  cleanup();
}

// Cleans up the scenes that will not be shown again. The incoming scene is cleaned up only if the
// change was cut short; the outgoing one only if it was replaced and not left on the stack.
void SGTransitionScene::cleanup() {
  SGScene::cleanup();
  if (!m_inScene) return;
  if (!m_finished) {   // replaced before its end: both scenes are done with
    if (m_cameByReplace) m_outScene->cleanup();
    m_inScene->cleanup();
    return;
  }
  if (m_sendCleanupToScene) m_outScene->cleanup();
}

// Called by the last action. It puts both scenes back to their normal state and hides the outgoing
// one, then leaves the replacement to the scheduler, so the scene is not swapped from inside the
// action's own callback. m_finished stays false until setNewScene() runs.
void SGTransitionScene::finish() {
  if (!m_inScene || m_finished) return;
  resetScene(m_inScene, true);
  resetScene(m_outScene, false);
  scheduleOnce(schedule_selector(SGTransitionScene::setNewScene), 0);
}

void SGTransitionScene::setNewScene(float) {
  unschedule(schedule_selector(SGTransitionScene::setNewScene));
  SGDirector* director = SGDirector::getInstance();
  // Another scene asked for meanwhile takes over (a transition over this one ends it).
  if (m_finished || (director->getNextScene() && director->getNextScene() != m_inScene)) return;
  // Set before replaceScene(), since the onExit() and cleanup() that follow from the replacement
  // depend on it.
  m_finished = true;
  // A transition pushed over a scene leaves that scene on the stack: it is not cleaned up.
  m_sendCleanupToScene = director->isSendCleanupToScene();
  director->replaceScene(m_inScene);
  // finish() hid the outgoing scene. It may still be on the stack under a pushed transition, and
  // must be visible when it comes back.
  m_outScene->setVisible(true);
}

// Used as a callback in the middle of an effect, at the moment when the picture hides the swap.
void SGTransitionScene::hideOutShowIn() {
  if (!m_inScene) return;
  m_inScene->setVisible(true);
  m_outScene->setVisible(false);
}

// Runs the action and then finish(). Give it the action that ends last, because finish() resets
// both scenes whatever else is still running on them. A null action goes straight to finish(), so
// the transition still ends, as a plain cut.
void SGTransitionScene::runFinish(SGNode* node, SGActionInterval* action) {
  SGFiniteTimeAction* done = SGCallFunc::create(this, callfunc_selector(SGTransitionScene::finish));
  runTagged(node, action ? SGSequence::create(action, done, nullptr) : static_cast<SGAction*>(done));
}

// ---------------------------------------------------------------- oriented

SGTransitionSceneOriented* SGTransitionSceneOriented::create(float t, SGScene* scene,
                                                             sgTransitionOrientation orientation) {
  auto* transition = new SGTransitionSceneOriented;
  return created(transition, transition->initWithDuration(t, scene, orientation));
}

bool SGTransitionSceneOriented::initWithDuration(float t, SGScene* scene, sgTransitionOrientation orientation) {
  m_orientation = orientation;
  return SGTransitionScene::initWithDuration(t, scene);
}

// ---------------------------------------------------------------- roto-zoom, jump-zoom

#define SG_DEFINE_CREATE(Name)                                  \
  Name* Name::create(float t, SGScene* scene) {                 \
    auto* transition = new Name;                                \
    return created(transition, transition->initWithDuration(t, scene)); \
  }

// These kinds take just a duration and a scene, so their create() differs by type alone. What sets
// them apart is done in onEnter() and the hooks it calls.
SG_DEFINE_CREATE(SGTransitionRotoZoom)
SG_DEFINE_CREATE(SGTransitionJumpZoom)
SG_DEFINE_CREATE(SGTransitionMoveInL)
SG_DEFINE_CREATE(SGTransitionMoveInR)
SG_DEFINE_CREATE(SGTransitionMoveInT)
SG_DEFINE_CREATE(SGTransitionMoveInB)
SG_DEFINE_CREATE(SGTransitionSlideInL)
SG_DEFINE_CREATE(SGTransitionSlideInR)
SG_DEFINE_CREATE(SGTransitionSlideInT)
SG_DEFINE_CREATE(SGTransitionSlideInB)
SG_DEFINE_CREATE(SGTransitionShrinkGrow)
SG_DEFINE_CREATE(SGTransitionCrossFade)
SG_DEFINE_CREATE(SGTransitionTurnOffTiles)
SG_DEFINE_CREATE(SGTransitionSplitCols)
SG_DEFINE_CREATE(SGTransitionSplitRows)
SG_DEFINE_CREATE(SGTransitionFadeTR)
SG_DEFINE_CREATE(SGTransitionFadeBL)
SG_DEFINE_CREATE(SGTransitionFadeUp)
SG_DEFINE_CREATE(SGTransitionFadeDown)
SG_DEFINE_CREATE(SGTransitionProgress)
SG_DEFINE_CREATE(SGTransitionProgressRadialCCW)
SG_DEFINE_CREATE(SGTransitionProgressRadialCW)
SG_DEFINE_CREATE(SGTransitionProgressHorizontal)
SG_DEFINE_CREATE(SGTransitionProgressVertical)
SG_DEFINE_CREATE(SGTransitionProgressInOut)
SG_DEFINE_CREATE(SGTransitionProgressOutIn)
#undef SG_DEFINE_CREATE

void SGTransitionRotoZoom::onEnter() {
  // The outgoing scene spins twice (720 degrees) while shrinking in the first half; the incoming
  // one waits, then grows while spinning the other way. With a duration of 2, each half takes 1
  // second.
  SGTransitionScene::onEnter();
  if (!m_inScene) return;
  const float half = m_duration / 2;
  m_inScene->setScale(0.001f);
  m_outScene->setScale(1.0f);
  m_inScene->setAnchorPoint(SGPoint(0.5f, 0.5f));
  m_outScene->setAnchorPoint(SGPoint(0.5f, 0.5f));
  runTagged(m_outScene, SGSequence::create(
      SGSpawn::create(SGScaleTo::create(half, 0.001f), SGRotateBy::create(half, 720), nullptr),
      SGDelayTime::create(half), nullptr));
  // The incoming scene's sequence carries finish(), as its movement is the one that fills the
  // second half.
  runFinish(m_inScene, SGSequence::create(
      SGDelayTime::create(half),
      SGSpawn::create(SGScaleTo::create(half, 1.0f), SGRotateBy::create(half, -720), nullptr), nullptr));
}

// Four equal steps: the outgoing scene shrinks to half size, then jumps out to the left; the
// incoming one jumps in from the right, then grows to full size. With a duration of 2, each step
// takes 0.5 seconds.
void SGTransitionJumpZoom::onEnter() {
  SGTransitionScene::onEnter();
  if (!m_inScene) return;
  const SGSize s = winSize();
  const float quarter = m_duration / 4;
  m_inScene->setScale(0.5f);
  // The start lies exactly one jump away: in a window 480 wide, the scene goes from x = 480 by
  // -480 to 0, in two hops 120 high.
  m_inScene->setPosition(SGPoint(s.width, 0));
  runTagged(m_outScene, SGSequence::create(SGScaleTo::create(quarter, 0.5f),
                                           SGJumpBy::create(quarter, SGPoint(-s.width, 0), s.width / 4, 2), nullptr));
  // Waiting two quarters lets the outgoing scene finish shrinking and jumping first.
  runFinish(m_inScene, SGSequence::create(SGDelayTime::create(2 * quarter),
                                          SGJumpBy::create(quarter, SGPoint(-s.width, 0), s.width / 4, 2),
                                          SGScaleTo::create(quarter, 1.0f), nullptr));
}

// ---------------------------------------------------------------- move in

// Where the incoming scene starts; a transition made without scenes has none to place.
void SGTransitionScene::placeInScene(const SGPoint& start) {
  if (m_inScene) m_inScene->setPosition(start);
}

// The move ends at the origin wherever it began, so this one action serves all four directions and
// the kinds differ by their starting point.
SGActionInterval* SGTransitionMoveInL::action() { return SGMoveTo::create(m_duration, SGPointZero); }
void SGTransitionMoveInL::initScenes() { placeInScene(SGPoint(-winSize().width, 0)); }
void SGTransitionMoveInR::initScenes() { placeInScene(SGPoint(winSize().width, 0)); }
void SGTransitionMoveInT::initScenes() { placeInScene(SGPoint(0, winSize().height)); }
void SGTransitionMoveInB::initScenes() { placeInScene(SGPoint(0, -winSize().height)); }

// Null is passed through, and runFinish() then ends the transition at once.
SGActionInterval* SGTransitionMoveInL::easeActionWithAction(SGActionInterval* action) {
  return action ? SGEaseOut::create(action, 2.0f) : nullptr;
}

void SGTransitionMoveInL::onEnter() {
  SGTransitionScene::onEnter();
  if (!m_inScene) return;
  // The scene must be at its starting point before the move begins.
  initScenes();
  runFinish(m_inScene, easeActionWithAction(action()));
}

// ---------------------------------------------------------------- slide in
// The incoming scene starts half a point short of the edge, so the two never
// leave a gap between them.

SGActionInterval* SGTransitionSlideInL::action() {
  // A relative move, because the same distance is applied to both scenes. In a window 480 wide,
  // the incoming scene goes from -479.5 to 0 and the outgoing one from 0 to 479.5.
  return SGMoveBy::create(m_duration, SGPoint(winSize().width - 0.5f, 0));
}
void SGTransitionSlideInL::initScenes() { placeInScene(SGPoint(-(winSize().width - 0.5f), 0)); }
// In each direction, the move must be the exact opposite of the start set in initScenes(), or the
// incoming scene would not stop at the origin.
SGActionInterval* SGTransitionSlideInR::action() {
  return SGMoveBy::create(m_duration, SGPoint(-(winSize().width - 0.5f), 0));
}
void SGTransitionSlideInR::initScenes() { placeInScene(SGPoint(winSize().width - 0.5f, 0)); }
SGActionInterval* SGTransitionSlideInT::action() {
  return SGMoveBy::create(m_duration, SGPoint(0, -(winSize().height - 0.5f)));
}
void SGTransitionSlideInT::initScenes() { placeInScene(SGPoint(0, winSize().height - 0.5f)); }
SGActionInterval* SGTransitionSlideInB::action() {
  return SGMoveBy::create(m_duration, SGPoint(0, winSize().height - 0.5f));
}
void SGTransitionSlideInB::initScenes() { placeInScene(SGPoint(0, -(winSize().height - 0.5f))); }

SGActionInterval* SGTransitionSlideInL::easeActionWithAction(SGActionInterval* action) {
  return action ? SGEaseOut::create(action, 2.0f) : nullptr;
}

void SGTransitionSlideInL::onEnter() {
  SGTransitionScene::onEnter();
  if (!m_inScene) return;
  initScenes();
  // action() is called once per scene, so each gets an action object of its own. Both last equally
  // long, and only the second carries finish().
  runTagged(m_inScene, easeActionWithAction(action()));
  runFinish(m_outScene, easeActionWithAction(action()));
}

// ---------------------------------------------------------------- shrink and grow

SGActionInterval* SGTransitionShrinkGrow::easeActionWithAction(SGActionInterval* action) {
  return action ? SGEaseOut::create(action, 2.0f) : nullptr;
}

void SGTransitionShrinkGrow::onEnter() {
  SGTransitionScene::onEnter();
  if (!m_inScene) return;
  m_inScene->setScale(0.001f);
  m_outScene->setScale(1.0f);
  // Each scene scales about its anchor point, so the two sit apart: for scenes 480 wide, the
  // incoming one grows out of x = 320 and the outgoing one shrinks towards x = 160. finish() puts
  // the anchors back to the centre.
  m_inScene->setAnchorPoint(SGPoint(2 / 3.0f, 0.5f));
  m_outScene->setAnchorPoint(SGPoint(1 / 3.0f, 0.5f));
  runTagged(m_inScene, easeActionWithAction(SGScaleTo::create(m_duration, 1.0f)));
  runFinish(m_outScene, easeActionWithAction(SGScaleTo::create(m_duration, 0.01f)));
}

// ---------------------------------------------------------------- flips
// Without a camera the turn is drawn as a squeeze to edge-on with a skew towards
// the leading side; the zooming kinds also shrink to half size on the way.

namespace {

struct FlipShape {
  float scaleX, scaleY;   // the scale at edge-on
  float skewX, skewY;     // the skew at edge-on, for orientation 0
};

// Turns the outgoing scene to edge-on in the first half and the incoming one from edge-on to flat
// in the second. The incoming scene starts with the opposite skew, so the lean changes sides at
// the middle as in one continuous turn. For FlipX with side 1, the outgoing skewY runs from 0 to
// 20 and the incoming one from -20 to 0.
void runFlip(SGTransitionSceneOriented* transition, SGScene* in, SGScene* out, float duration, FlipShape shape,
             void (SGTransitionScene::*finish)()) {
  const float half = duration / 2;
  const float side = transition->getOrientation() == kSGTransitionOrientationLeftOver ? 1.0f : -1.0f;
  // Hidden until the middle, so that the edge-on shape set below is not drawn during the first
  // half.
  in->setVisible(false);
  in->setScaleX(shape.scaleX);
  in->setScaleY(shape.scaleY);
  in->setSkewX(-side * shape.skewX);
  in->setSkewY(-side * shape.skewY);
  runTagged(out, SGSequence::create(
      SGSpawn::create(SGScaleTo::create(half, shape.scaleX, shape.scaleY),
                      SGSkewTo::create(half, side * shape.skewX, side * shape.skewY), nullptr),
      SGHide::create(), SGDelayTime::create(half), nullptr));
  // This sequence ends the transition. It calls finish through the pointer passed in, as runFlip()
  // is a free function and does not go through runFinish().
  runTagged(in, SGSequence::create(
      SGDelayTime::create(half), SGShow::create(),
      SGSpawn::create(SGScaleTo::create(half, 1.0f, 1.0f), SGSkewTo::create(half, 0, 0), nullptr),
      SGCallFunc::create(transition, static_cast<SEL_CallFunc>(finish)), nullptr));
}

}  // namespace

// Defines create() and onEnter() for one kind of flip. The arguments after the name fill FlipShape
// in the order scaleX, scaleY, skewX, skewY.
#define SG_DEFINE_FLIP(Name, ...)                                                                 \
  Name* Name::create(float t, SGScene* scene, sgTransitionOrientation orientation) {             \
    auto* transition = new Name;                                                                  \
    return created(transition, transition->initWithDuration(t, scene, orientation));             \
  }                                                                                               \
  void Name::onEnter() {                                                                          \
    SGTransitionScene::onEnter();                                                                 \
    if (!m_inScene) return;                                                                       \
    runFlip(this, m_inScene, m_outScene, m_duration, FlipShape{__VA_ARGS__}, &SGTransitionScene::finish); \
  }
// A scale of 0 marks the axis that is squeezed to edge-on. The zooming kinds differ from the plain
// ones in the other axis, which is halved: 1.0 becomes 0.5 and 0.7 becomes 0.35.
SG_DEFINE_FLIP(SGTransitionFlipX, 0.0f, 1.0f, 0.0f, 20.0f)
SG_DEFINE_FLIP(SGTransitionFlipY, 1.0f, 0.0f, 20.0f, 0.0f)
SG_DEFINE_FLIP(SGTransitionFlipAngular, 0.0f, 0.7f, 20.0f, 20.0f)
SG_DEFINE_FLIP(SGTransitionZoomFlipX, 0.0f, 0.5f, 0.0f, 20.0f)
SG_DEFINE_FLIP(SGTransitionZoomFlipY, 0.5f, 0.0f, 20.0f, 0.0f)
SG_DEFINE_FLIP(SGTransitionZoomFlipAngular, 0.0f, 0.35f, 20.0f, 20.0f)
#undef SG_DEFINE_FLIP

// ---------------------------------------------------------------- fade

SGTransitionFade* SGTransitionFade::create(float t, SGScene* scene, const sgColor3B& color) {
  auto* transition = new SGTransitionFade;
  return created(transition, transition->initWithDuration(t, scene, color));
}

bool SGTransitionFade::initWithDuration(float t, SGScene* scene, const sgColor3B& color) {
  m_color = color;
  return SGTransitionScene::initWithDuration(t, scene);
}

// Fades a layer of plain colour in over the outgoing scene, swaps the scenes while the colour
// covers them, and fades it out again. With a duration of 1, the swap comes at 0.5 seconds.
void SGTransitionFade::onEnter() {
  SGTransitionScene::onEnter();
  if (!m_inScene) return;
  // The layer starts with alpha 0, so the first frame still shows the outgoing scene unchanged.
  SGLayerColor* layer = SGLayerColor::create(sgc4(m_color.r, m_color.g, m_color.b, 0));
  if (!layer) return;
  m_inScene->setVisible(false);
  addChild(layer, 2, kSceneFade);
  const float half = m_duration / 2;
  runFinish(layer, SGSequence::create(SGFadeIn::create(half),
                                      SGCallFunc::create(this, callfunc_selector(SGTransitionScene::hideOutShowIn)),
                                      SGFadeOut::create(half), nullptr));
}

void SGTransitionFade::onExit() {
  SGTransitionScene::onExit();
  removeChildByTag(kSceneFade, false);
}

// ---------------------------------------------------------------- cross-fade

namespace {
// A picture of `scene` as it looks now, on opaque black.
SGRenderTexture* pictureOf(SGNode* scene, const SGSize& pixels) {
  SGRenderTexture* texture =
      SGRenderTexture::create(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
  if (!texture) return nullptr;
  texture->beginWithClear(0, 0, 0, 1);
  // A hidden scene would leave the picture black, so it is made visible for the visit and then put
  // back as the caller had it.
  const bool visible = scene->isVisible();
  scene->setVisible(true);
  scene->visit();
  scene->setVisible(visible);
  texture->end();
  return texture;
}
}  // namespace

void SGTransitionCrossFade::draw() {}   // the two pictures are its children

// Works on two still pictures, taken after the base class has entered the incoming scene. What
// moves in either scene from then on does not show until the transition is over.
void SGTransitionCrossFade::onEnter() {
  SGTransitionScene::onEnter();
  if (!m_inScene) return;
  const SGSize pixels = SGDirector::getInstance()->getWinSizeInPixels();
  SGRenderTexture* inPicture = pictureOf(m_inScene, pixels);
  SGRenderTexture* outPicture = pictureOf(m_outScene, pixels);
  if (!inPicture || !outPicture) {   // no pictures: a plain cut at the end
    runFinish(this, SGDelayTime::create(m_duration));
    return;
  }
  SGNode* layer = SGNode::create();
  // The outgoing picture lies on top, so fading it to 0 uncovers the incoming one beneath it.
  layer->addChild(inPicture, 1);
  layer->addChild(outPicture, 2);
  addChild(layer, 2, kSceneCrossFade);
  runFinish(outPicture->getSprite(),
            SGSequence::create(SGFadeTo::create(m_duration, 0),
                               SGCallFunc::create(this, callfunc_selector(SGTransitionScene::hideOutShowIn)),
                               nullptr));
}

void SGTransitionCrossFade::onExit() {
  removeChildByTag(kSceneCrossFade, false);
  SGTransitionScene::onExit();
}

// ---------------------------------------------------------------- tiles

SGActionInterval* SGTransitionTurnOffTiles::easeActionWithAction(SGActionInterval* action) { return action; }

// The effect runs on the outgoing scene, so visitScene() draws that scene through the grid while
// the incoming one is drawn as usual.
void SGTransitionTurnOffTiles::onEnter() {
  SGTransitionScene::onEnter();
  if (!m_inScene) return;
  runFinish(m_outScene, easeActionWithAction(SGTurnOffTiles::create(m_duration, tileGrid(winSize()))));
}

// Half the duration, because onEnter() plays the split once forwards and once in reverse: with a
// duration of 2, one second apart and one second back together.
SGActionInterval* SGTransitionSplitCols::action() { return SGSplitCols::create(m_duration / 2, 3); }
SGActionInterval* SGTransitionSplitRows::action() { return SGSplitRows::create(m_duration / 2, 3); }

SGActionInterval* SGTransitionSplitCols::easeActionWithAction(SGActionInterval* action) {
  return action ? SGEaseInOut::create(action, 3.0f) : nullptr;
}

// Runs on the transition itself, so whichever scene is visible gets split. The outgoing scene
// comes apart, the scenes are swapped, and the reversed action joins the incoming one together.
void SGTransitionSplitCols::onEnter() {
  SGTransitionScene::onEnter();
  if (!m_inScene) return;
  m_inScene->setVisible(false);
  SGActionInterval* split = action();
  if (!split) return;
  SGSequence* there = SGSequence::create(
      split, SGCallFunc::create(this, callfunc_selector(SGTransitionScene::hideOutShowIn)), split->reverse(), nullptr);
  // The easing covers the whole sequence, there and back, and not each half by itself.
  runFinish(this, easeActionWithAction(there));
}

// The four fades differ just in the tile action they return here; the grid size and the ending
// come from onEnter().
SGActionInterval* SGTransitionFadeTR::actionWithSize(const sgGridSize& size) {
  return SGFadeOutTRTiles::create(m_duration, size);
}
SGActionInterval* SGTransitionFadeBL::actionWithSize(const sgGridSize& size) {
  return SGFadeOutBLTiles::create(m_duration, size);
}
SGActionInterval* SGTransitionFadeUp::actionWithSize(const sgGridSize& size) {
  return SGFadeOutUpTiles::create(m_duration, size);
}
SGActionInterval* SGTransitionFadeDown::actionWithSize(const sgGridSize& size) {
  return SGFadeOutDownTiles::create(m_duration, size);
}

SGActionInterval* SGTransitionFadeTR::easeActionWithAction(SGActionInterval* action) { return action; }

void SGTransitionFadeTR::onEnter() {
  SGTransitionScene::onEnter();
  if (!m_inScene) return;
  runFinish(m_outScene, easeActionWithAction(actionWithSize(tileGrid(winSize()))));
}

// ---------------------------------------------------------------- page turn

SGTransitionPageTurn* SGTransitionPageTurn::create(float t, SGScene* scene, bool backwards) {
  auto* transition = new SGTransitionPageTurn;
  return created(transition, transition->initWithDuration(t, scene, backwards));
}

bool SGTransitionPageTurn::initWithDuration(float t, SGScene* scene, bool backwards) {
  m_back = backwards;
  return SGTransitionScene::initWithDuration(t, scene);
}

SGActionInterval* SGTransitionPageTurn::actionWithSize(const sgGridSize& size) {
  return SGPageTurn3D::create(m_duration, size);
}

void SGTransitionPageTurn::onEnter() {
  SGTransitionScene::onEnter();
  if (!m_inScene) return;
  const SGSize s = winSize();
  // The longer side gets 16 cells: 480 x 320 uses 16 x 12, while 320 x 480 uses 12 x 16, as does a
  // square window.
  const sgGridSize grid = s.width > s.height ? sgGridSize(16, 12) : sgGridSize(12, 16);
  SGActionInterval* turn = actionWithSize(grid);
  if (!turn) return;
  // Forwards, the outgoing scene is turned away. Backwards, the same turn is played in reverse on
  // the incoming scene, which so comes to lie flat at the end.
  if (!m_back) {
    runFinish(m_outScene, turn);
  } else {
    // Hidden until the sequence starts, or the scene could be seen flat before its page begins to
    // turn.
    m_inScene->setVisible(false);
    runFinish(m_inScene, SGSequence::create(SGShow::create(), SGReverseTime::create(turn), nullptr));
  }
}

// ---------------------------------------------------------------- progress

void SGTransitionProgress::setupTransition() {
  // By default, the picture of the outgoing scene shrinks from 100 to 0 percent. An override must
  // set all three fields, since onEnter() reads them right after this call.
  m_sceneToBeModified = m_outScene;
  m_from = 100;
  m_to = 0;
}

// Shows a still picture of one scene through a progress timer and runs its percentage from m_from
// to m_to. The subclass supplies the shape of the timer, and setupTransition() the scene and the
// direction.
void SGTransitionProgress::onEnter() {
  SGTransitionScene::onEnter();
  if (!m_inScene) return;
  setupTransition();
  const SGSize pixels = SGDirector::getInstance()->getWinSizeInPixels();
  SGRenderTexture* picture = pictureOf(m_sceneToBeModified, pixels);
  SGProgressTimer* timer = picture ? progressTimerNodeWithRenderTexture(picture) : nullptr;
  // Without a picture or a timer, the transition waits out its duration and then cuts to the
  // incoming scene.
  if (!timer) {
    runFinish(this, SGDelayTime::create(m_duration));
    return;
  }
  // The picture now stands for the outgoing scene, so the real one is hidden and the incoming
  // scene appears wherever the picture shrinks away.
  if (m_sceneToBeModified == m_outScene) hideOutShowIn();
  timer->setAnchorPoint(SGPointZero);
  timer->setPosition(SGPointZero);
  // Set before the action starts, so that the timer does not show another percentage first.
  timer->setPercentage(m_from);
  addChild(timer, 2, kSceneRadial);
  runFinish(timer, SGProgressFromTo::create(m_duration, m_from, m_to));
}

void SGTransitionProgress::onExit() {
  removeChildByTag(kSceneRadial, true);
  SGTransitionScene::onExit();
}

namespace {
// Builds the timer from the picture's sprite; null if that fails, which onEnter() handles. For the
// bar types, `rate` sets how far each axis takes part: (1, 0) changes the width alone, (0, 1) the
// height alone and (1, 1) both.
SGProgressTimer* timerOver(SGRenderTexture* texture, SGProgressTimerType type, bool reverse, const SGPoint& midpoint,
                           const SGPoint& rate) {
  SGProgressTimer* timer = SGProgressTimer::create(texture->getSprite());
  if (!timer) return nullptr;
  timer->setType(type);
  timer->setReverseDirection(reverse);
  timer->setMidpoint(midpoint);
  timer->setBarChangeRate(rate);
  return timer;
}
}  // namespace

// The two radial kinds sweep around the centre and differ in the reverse flag alone.
SGProgressTimer* SGTransitionProgressRadialCCW::progressTimerNodeWithRenderTexture(SGRenderTexture* texture) {
  return timerOver(texture, kSGProgressTimerTypeRadial, false, SGPoint(0.5f, 0.5f), SGPoint(1, 1));
}
SGProgressTimer* SGTransitionProgressRadialCW::progressTimerNodeWithRenderTexture(SGRenderTexture* texture) {
  return timerOver(texture, kSGProgressTimerTypeRadial, true, SGPoint(0.5f, 0.5f), SGPoint(1, 1));
}
SGProgressTimer* SGTransitionProgressHorizontal::progressTimerNodeWithRenderTexture(SGRenderTexture* texture) {
  return timerOver(texture, kSGProgressTimerTypeBar, false, SGPoint(1, 0), SGPoint(1, 0));
}
SGProgressTimer* SGTransitionProgressVertical::progressTimerNodeWithRenderTexture(SGRenderTexture* texture) {
  return timerOver(texture, kSGProgressTimerTypeBar, false, SGPoint(0, 0), SGPoint(0, 1));
}
SGProgressTimer* SGTransitionProgressInOut::progressTimerNodeWithRenderTexture(SGRenderTexture* texture) {
  return timerOver(texture, kSGProgressTimerTypeBar, false, SGPoint(0.5f, 0.5f), SGPoint(1, 1));
}
// The same timer as for InOut, about the centre on both axes. The difference lies in
// setupTransition(): here the outgoing picture shrinks, there the incoming one grows.
SGProgressTimer* SGTransitionProgressOutIn::progressTimerNodeWithRenderTexture(SGRenderTexture* texture) {
  return timerOver(texture, kSGProgressTimerTypeBar, false, SGPoint(0.5f, 0.5f), SGPoint(1, 1));
}

// Here the picture is of the incoming scene and grows, so onEnter() does not hide the outgoing
// scene.
void SGTransitionProgressInOut::setupTransition() {
  m_sceneToBeModified = m_inScene;
  m_from = 0;
  m_to = 100;
}

}  // namespace stage2d
