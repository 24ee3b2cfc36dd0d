// Timeline animations of widgets. An action node drives one widget through key
// frames (frame numbers on the timeline, each setting some of position, scale,
// rotation, opacity and colour); between two key frames a property that both
// set moves linearly, before the first key frame it holds the first one's
// value and after the last the last one's. An action object plays its nodes
// together: frame f is at time f x unitTime; a looping object starts again
// after its last frame, another one stops there.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/SGArray.h"
#include "engine/ui/UIWidget.h"

namespace stage2d {
namespace extension {

struct ActionFrame {
  int frame = 0;
  bool hasPosition = false, hasScale = false, hasRotation = false, hasOpacity = false, hasColor = false;
  SGPoint position;
  float scaleX = 1, scaleY = 1, rotation = 0;
  int opacity = 255;
  sgColor3B color = sgWHITE;
};

class ActionNode : public SGObject {
 public:
  static ActionNode* create();
  ~ActionNode() override;
  void setTarget(UIWidget* widget);                        // not retained: forgotten when the widget goes
  UIWidget* getTarget() const { return static_cast<UIWidget*>(m_target); }
  void addFrame(const ActionFrame& frame);                 // kept in frame order; a frame number again replaces it
  const std::vector<ActionFrame>& getFrames() const { return m_frames; }
  int getLastFrame() const { return m_frames.empty() ? 0 : m_frames.back().frame; }
  void applyAt(float frame);                               // the target as the timeline has it at that frame

 protected:
  ActionNode() = default;

 private:
  SGObject* m_target = nullptr;                            // weak
  std::vector<ActionFrame> m_frames;
};

class ActionObject : public SGObject {
 public:
  static ActionObject* create();
  ~ActionObject() override;

  void setName(const std::string& name) { m_name = name; }
  const std::string& getName() const { return m_name; }
  void setUnitTime(float time);                            // seconds per frame; non-positive values ignored
  float getUnitTime() const { return m_unitTime; }
  void setCurrentTime(float time) { m_currentTime = time; }
  float getCurrentTime() const { return m_currentTime; }
  void setLoop(bool loop) { m_loop = loop; }
  bool getLoop() const { return m_loop; }
  bool isPlaying() const { return m_playing; }
  float getTotalTime() const;                              // the last frame's time

  void addActionNode(ActionNode* node);                    // retained; once
  void removeActionNode(ActionNode* node);
  SGArray* getActionNodes() const { return m_nodes; }

  void play();                                             // from the current time, on the scheduler
  void pause();                                            // keeps the current time
  void stop();                                             // back to time 0; the widgets stay where they are
  void updateToFrameByTime(float time);                    // the current time set and every node applied
  void update(float dt) override;

 protected:
  ActionObject() = default;

 private:
  std::string m_name;
  float m_unitTime = 0.1f, m_currentTime = 0;
  bool m_loop = false, m_playing = false;
  SGArray* m_nodes = nullptr;
};

// The timelines that layout files brought, by file name and action name. They
// stay until their file is read again or removed, or the store is cleared (the
// script host clears it at its end).
class UIActionStore {
 public:
  static UIActionStore* getInstance();
  void add(const std::string& file, ActionObject* action);  // retained; a name again replaces the old one
  ActionObject* get(const std::string& file, const std::string& name) const;
  void removeFile(const std::string& file);
  void clear();

 private:
  std::map<std::string, std::map<std::string, ActionObject*>> m_actions;
};

}  // namespace extension
}  // namespace stage2d
