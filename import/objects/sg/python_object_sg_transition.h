// Scene transitions.
#pragma once

#include "binding/core/ClassBase.h"
#include "binding/core/ObjectRecord.h"
#include "binding/core/PySGObject.h"
#include "import/objects/sg/python_object_sg_node.h"

namespace stage2d {
namespace binding {

struct CPyTransitionEaseScene : PyClass<CPyTransitionEaseScene, CPyPlainRecord> {
  static constexpr const char* __name__ = "SGTransitionEaseScene";
  static constexpr const char* __doc__ = "Python SGTransitionEaseScene Object";
};

struct CPyTransitionScene : PyClass<CPyTransitionScene, CPyNodeRecord, CPyScene> {
  static constexpr const char* __name__ = "SGTransitionScene";
  static constexpr const char* __doc__ = "Python SGTransitionScene Object";
};

struct CPyTransitionSceneOriented : PyClass<CPyTransitionSceneOriented, CPyNodeRecord, CPyTransitionScene> {
  static constexpr const char* __name__ = "SGTransitionSceneOriented";
  static constexpr const char* __doc__ = "Python SGTransitionSceneOriented Object";
};

struct CPyTransitionRotoZoom : PyClass<CPyTransitionRotoZoom, CPyNodeRecord, CPyTransitionScene> {
  static constexpr const char* __name__ = "SGTransitionRotoZoom";
  static constexpr const char* __doc__ = "Python SGTransitionRotoZoom Object";
};

struct CPyTransitionJumpZoom : PyClass<CPyTransitionJumpZoom, CPyNodeRecord, CPyTransitionScene> {
  static constexpr const char* __name__ = "SGTransitionJumpZoom";
  static constexpr const char* __doc__ = "Python SGTransitionJumpZoom Object";
};

struct CPyTransitionMoveInL : PyClass<CPyTransitionMoveInL, CPyNodeRecord, CPyTransitionScene, CPyTransitionEaseScene> {
  static constexpr const char* __name__ = "SGTransitionMoveInL";
  static constexpr const char* __doc__ = "Python SGTransitionMoveInL Object";
};

struct CPyTransitionMoveInR : PyClass<CPyTransitionMoveInR, CPyNodeRecord, CPyTransitionMoveInL> {
  static constexpr const char* __name__ = "SGTransitionMoveInR";
  static constexpr const char* __doc__ = "Python SGTransitionMoveInR Object";
};

struct CPyTransitionMoveInT : PyClass<CPyTransitionMoveInT, CPyNodeRecord, CPyTransitionMoveInL> {
  static constexpr const char* __name__ = "SGTransitionMoveInT";
  static constexpr const char* __doc__ = "Python SGTransitionMoveInT Object";
};

struct CPyTransitionMoveInB : PyClass<CPyTransitionMoveInB, CPyNodeRecord, CPyTransitionMoveInL> {
  static constexpr const char* __name__ = "SGTransitionMoveInB";
  static constexpr const char* __doc__ = "Python SGTransitionMoveInB Object";
};

struct CPyTransitionSlideInL : PyClass<CPyTransitionSlideInL, CPyNodeRecord, CPyTransitionScene, CPyTransitionEaseScene> {
  static constexpr const char* __name__ = "SGTransitionSlideInL";
  static constexpr const char* __doc__ = "Python SGTransitionSlideInL Object";
};

struct CPyTransitionSlideInR : PyClass<CPyTransitionSlideInR, CPyNodeRecord, CPyTransitionSlideInL> {
  static constexpr const char* __name__ = "SGTransitionSlideInR";
  static constexpr const char* __doc__ = "Python SGTransitionSlideInR Object";
};

struct CPyTransitionSlideInT : PyClass<CPyTransitionSlideInT, CPyNodeRecord, CPyTransitionMoveInL> {
  static constexpr const char* __name__ = "SGTransitionSlideInT";
  static constexpr const char* __doc__ = "Python SGTransitionSlideInT Object";
};

struct CPyTransitionSlideInB : PyClass<CPyTransitionSlideInB, CPyNodeRecord, CPyTransitionMoveInL> {
  static constexpr const char* __name__ = "SGTransitionSlideInB";
  static constexpr const char* __doc__ = "Python SGTransitionSlideInB Object";
};

struct CPyTransitionShrinkGrow : PyClass<CPyTransitionShrinkGrow, CPyNodeRecord, CPyTransitionScene, CPyTransitionEaseScene> {
  static constexpr const char* __name__ = "SGTransitionShrinkGrow";
  static constexpr const char* __doc__ = "Python SGTransitionShrinkGrow Object";
};

struct CPyTransitionFlipX : PyClass<CPyTransitionFlipX, CPyNodeRecord, CPyTransitionSceneOriented> {
  static constexpr const char* __name__ = "SGTransitionFlipX";
  static constexpr const char* __doc__ = "Python SGTransitionFlipX Object";
};

struct CPyTransitionFlipY : PyClass<CPyTransitionFlipY, CPyNodeRecord, CPyTransitionSceneOriented> {
  static constexpr const char* __name__ = "SGTransitionFlipY";
  static constexpr const char* __doc__ = "Python SGTransitionFlipY Object";
};

struct CPyTransitionFlipAngular : PyClass<CPyTransitionFlipAngular, CPyNodeRecord, CPyTransitionSceneOriented> {
  static constexpr const char* __name__ = "SGTransitionFlipAngular";
  static constexpr const char* __doc__ = "Python SGTransitionFlipAngular Object";
};

struct CPyTransitionZoomFlipX : PyClass<CPyTransitionZoomFlipX, CPyNodeRecord, CPyTransitionSceneOriented> {
  static constexpr const char* __name__ = "SGTransitionZoomFlipX";
  static constexpr const char* __doc__ = "Python SGTransitionZoomFlipX Object";
};

struct CPyTransitionZoomFlipY : PyClass<CPyTransitionZoomFlipY, CPyNodeRecord, CPyTransitionSceneOriented> {
  static constexpr const char* __name__ = "SGTransitionZoomFlipY";
  static constexpr const char* __doc__ = "Python SGTransitionZoomFlipY Object";
};

struct CPyTransitionZoomFlipAngular : PyClass<CPyTransitionZoomFlipAngular, CPyNodeRecord, CPyTransitionSceneOriented> {
  static constexpr const char* __name__ = "SGTransitionZoomFlipAngular";
  static constexpr const char* __doc__ = "Python SGTransitionZoomFlipAngular Object";
};

struct CPyTransitionFade : PyClass<CPyTransitionFade, CPyNodeRecord, CPyTransitionScene> {
  static constexpr const char* __name__ = "SGTransitionFade";
  static constexpr const char* __doc__ = "Python SGTransitionFade Object";
};

struct CPyTransitionCrossFade : PyClass<CPyTransitionCrossFade, CPyNodeRecord, CPyTransitionScene> {
  static constexpr const char* __name__ = "SGTransitionCrossFade";
  static constexpr const char* __doc__ = "Python SGTransitionCrossFade Object";
};

struct CPyTransitionTurnOffTiles : PyClass<CPyTransitionTurnOffTiles, CPyNodeRecord, CPyTransitionScene, CPyTransitionEaseScene> {
  static constexpr const char* __name__ = "SGTransitionTurnOffTiles";
  static constexpr const char* __doc__ = "Python SGTransitionTurnOffTiles Object";
};

struct CPyTransitionSplitCols : PyClass<CPyTransitionSplitCols, CPyNodeRecord, CPyTransitionScene, CPyTransitionEaseScene> {
  static constexpr const char* __name__ = "SGTransitionSplitCols";
  static constexpr const char* __doc__ = "Python SGTransitionSplitCols Object";
};

struct CPyTransitionSplitRows : PyClass<CPyTransitionSplitRows, CPyNodeRecord, CPyTransitionSplitCols> {
  static constexpr const char* __name__ = "SGTransitionSplitRows";
  static constexpr const char* __doc__ = "Python SGTransitionSplitRows Object";
};

struct CPyTransitionFadeTR : PyClass<CPyTransitionFadeTR, CPyNodeRecord, CPyTransitionScene, CPyTransitionEaseScene> {
  static constexpr const char* __name__ = "SGTransitionFadeTR";
  static constexpr const char* __doc__ = "Python SGTransitionFadeTR Object";
};

struct CPyTransitionFadeBL : PyClass<CPyTransitionFadeBL, CPyNodeRecord, CPyTransitionFadeTR> {
  static constexpr const char* __name__ = "SGTransitionFadeBL";
  static constexpr const char* __doc__ = "Python SGTransitionFadeBL Object";
};

struct CPyTransitionFadeUp : PyClass<CPyTransitionFadeUp, CPyNodeRecord, CPyTransitionFadeTR> {
  static constexpr const char* __name__ = "SGTransitionFadeUp";
  static constexpr const char* __doc__ = "Python SGTransitionFadeUp Object";
};

struct CPyTransitionFadeDown : PyClass<CPyTransitionFadeDown, CPyNodeRecord, CPyTransitionFadeTR> {
  static constexpr const char* __name__ = "SGTransitionFadeDown";
  static constexpr const char* __doc__ = "Python SGTransitionFadeDown Object";
};

struct CPyTransitionPageTurn : PyClass<CPyTransitionPageTurn, CPyNodeRecord, CPyTransitionScene> {
  static constexpr const char* __name__ = "SGTransitionPageTurn";
  static constexpr const char* __doc__ = "Python SGTransitionPageTurn Object";
};

struct CPyTransitionProgress : PyClass<CPyTransitionProgress, CPyNodeRecord, CPyTransitionScene> {
  static constexpr const char* __name__ = "SGTransitionProgress";
  static constexpr const char* __doc__ = "Python SGTransitionProgress Object";
};

struct CPyTransitionProgressRadialCCW : PyClass<CPyTransitionProgressRadialCCW, CPyNodeRecord, CPyTransitionProgress> {
  static constexpr const char* __name__ = "SGTransitionProgressRadialCCW";
  static constexpr const char* __doc__ = "Python SGTransitionProgressRadialCCW Object";
};

struct CPyTransitionProgressRadialCW : PyClass<CPyTransitionProgressRadialCW, CPyNodeRecord, CPyTransitionProgress> {
  static constexpr const char* __name__ = "SGTransitionProgressRadialCW";
  static constexpr const char* __doc__ = "Python SGTransitionProgressRadialCW Object";
};

struct CPyTransitionProgressHorizontal : PyClass<CPyTransitionProgressHorizontal, CPyNodeRecord, CPyTransitionProgress> {
  static constexpr const char* __name__ = "SGTransitionProgressHorizontal";
  static constexpr const char* __doc__ = "Python SGTransitionProgressHorizontal Object";
};

struct CPyTransitionProgressVertical : PyClass<CPyTransitionProgressVertical, CPyNodeRecord, CPyTransitionProgress> {
  static constexpr const char* __name__ = "SGTransitionProgressVertical";
  static constexpr const char* __doc__ = "Python SGTransitionProgressVertical Object";
};

struct CPyTransitionProgressInOut : PyClass<CPyTransitionProgressInOut, CPyNodeRecord, CPyTransitionProgress> {
  static constexpr const char* __name__ = "SGTransitionProgressInOut";
  static constexpr const char* __doc__ = "Python SGTransitionProgressInOut Object";
};

struct CPyTransitionProgressOutIn : PyClass<CPyTransitionProgressOutIn, CPyNodeRecord, CPyTransitionProgress> {
  static constexpr const char* __name__ = "SGTransitionProgressOutIn";
  static constexpr const char* __doc__ = "Python SGTransitionProgressOutIn Object";
};

}  // namespace binding
}  // namespace stage2d
