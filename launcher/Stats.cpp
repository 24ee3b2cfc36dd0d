/*
 * Measures the time from beginFrame to endFrame and turns it into a CSV row and an on-screen
 * graph. endFrame joins that time with the director's, the node count's and the Python callbacks'
 * figures in one sample, which goes to the file, the history and m_last. drawOverlay is called
 * between the two, so it shows the sample of the frame before. These three do nothing until start
 * has succeeded. finish clears what it closes, so the destructor can call it again.
 */
#include "launcher/Stats.h"

#include <chrono>
#include <cstring>

#include "engine/base/SGArray.h"
#include "engine/renderer/SGDrawPrimitives.h"
#include "engine/renderer/SGMatrixStack.h"
#include "engine/renderer/SGTexture2D.h"
#include "engine/scene/SGDirector.h"
#include "engine/scene/SGNode.h"
#include "engine/scene/SGScene.h"

namespace stage2d {
namespace launcher {
namespace {

const size_t kHistory = 120;       // frames in the overlay's graph
const size_t kCostliest = 3;       // callables named a frame
const double kTextRefresh = 0.25;  // seconds between new overlay texts

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A callable's name inside the top_callables field: the field's own separators
// (and the CSV's) cannot appear in it.
std::string fieldSafe(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == ',' || c == ';' || c == '=' || c == '"' || c == '\n' || c == '\r') c = '_';
  return out;
}

}  // namespace

const char* statsCsvHeader() {
  return "frame,frame_ms,update_ms,draw_ms,draw_calls,nodes,python_ms,top_callables\n";
}

std::string statsCsvRow(const FrameSample& s) {
  char head[160];
  snprintf(head, sizeof head, "%ld,%.3f,%.3f,%.3f,%u,%u,%.3f,", s.frame, s.frameMs, s.updateMs, s.drawMs,
           s.drawCalls, s.nodes, s.pythonMs);
  std::string row = head;
  for (size_t i = 0; i < s.costliest.size(); ++i) {
    char ms[32];
    snprintf(ms, sizeof ms, "=%.3f", s.costliest[i].seconds * 1000.0);
    // Entries are joined by semicolons, with none before the first: a at 0.002 s and b at 0.0005 s
    // give "a=2.000;b=0.500".
    row += (i ? ";" : "") + fieldSafe(s.costliest[i].name) + ms;
  }
  return row + "\n";
}

unsigned countNodes(const SGNode* node) {
  if (!node) return 0;
  unsigned n = 1;
  // An entry that is not an SGNode casts to null and counts as 0. A node with two leaf children
  // gives 1 + 1 + 1 = 3.
  if (SGArray* children = node->getChildren())
    for (unsigned i = 0; i < children->count(); ++i)
      n += countNodes(dynamic_cast<SGNode*>(children->objectAtIndex(i)));
  return n;
}

FrameStats::~FrameStats() { finish(); }

bool FrameStats::start(const std::string& csvFile, bool overlay, std::string* error) {
  if (!csvFile.empty()) {
    m_csv = fopen(csvFile.c_str(), "w");
    if (!m_csv) {
      *error = "cannot write the statistics file " + csvFile;
      return false;
    }
    fputs(statsCsvHeader(), m_csv);
  }
  m_overlay = overlay;
  m_active = true;
  binding::setCallbackTiming(true);
  binding::takeCallbackTimes(nullptr, 0);  // what start-up ran is no frame's
  return true;
}

void FrameStats::beginFrame() {
  if (!m_active) return;
  m_frameStart = wallSeconds();
  // m_lastStart is -1 until the first frame has begun, so that frame adds no interval.
  if (m_lastStart >= 0) {
    m_intervals.push_back(m_frameStart - m_lastStart);
    // The rate is averaged over at most 30 intervals, about half a second at 60 frames a second.
    if (m_intervals.size() > 30) m_intervals.pop_front();
  }
  m_lastStart = m_frameStart;
}

void FrameStats::endFrame(long frame) {
  if (!m_active) return;
  const double end = wallSeconds();
  SGDirector* director = SGDirector::getInstance();
  FrameSample s;
  s.frame = frame;
  s.frameMs = (end - m_frameStart) * 1000.0;
  s.updateMs = director->getUpdateSecondsOfLastFrame() * 1000.0;
  s.drawMs = director->getDrawSecondsOfLastFrame() * 1000.0;
  s.drawCalls = director->getDrawCallsOfLastFrame();
  s.nodes = countNodes(director->getRunningScene());
  s.pythonMs = binding::takeCallbackTimes(&s.costliest, kCostliest) * 1000.0;
  if (m_csv) fputs(statsCsvRow(s).c_str(), m_csv);
  m_history.push_back(s.frameMs);
  if (m_history.size() > kHistory) m_history.pop_front();
  m_last = s;
}

void FrameStats::finish() {
  if (m_csv) fclose(m_csv);
  m_csv = nullptr;
  // Timing is switched off only by an object whose start switched it on.
  if (m_active) binding::setCallbackTiming(false);
  m_active = false;
  if (m_text) m_text->release();
  m_text = nullptr;
}

// A dark panel at the bottom left: the last whole frame's figures, and below them a bar a frame
// for the last 120 frame times with a line at 1/60 s. The panel is drawn after
// the frame's draw calls were counted, so it never counts itself.
void FrameStats::drawOverlay(int width, int height) {
  if (!m_active || !m_overlay) return;
  const FrameSample& s = m_last;
  const float panelW = 300, panelH = 150, left = 8, top = panelH + 8;
  // The 120 bars share 300 - 16 = 284 units, about 2.37 each. With top at 158 the graph's base
  // lies at 16.
  const float graphH = 50, graphBottom = top - panelH + 8, barW = (panelW - 16) / kHistory;
  const double msFull = 50.0;  // a bar of the graph's whole height
  // Both matrices are saved here and put back at the end, so the overlay's pixel coordinates, with
  // the origin at the bottom left, do not leak into the game's drawing.
  sgGLMatrixMode(SG_GL_PROJECTION);
  sgGLPushMatrix();
  sgGLLoadMatrix(sgMat4::orthographic(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1));
  sgGLMatrixMode(SG_GL_MODELVIEW);
  sgGLPushMatrix();
  sgGLLoadIdentity();

  sgDrawSolidRect(SGPoint(left, top - panelH), SGPoint(left + panelW, top), sgColor4F{0, 0, 0, 0.6f});
  std::vector<sgVertex2F> bars;
  for (size_t i = 0; i < m_history.size(); ++i) {
    const float x = left + 8 + i * barW;
    // A 25 ms frame gives 25 / 50 * 50 + 1 = 26 units. From 50 ms on the bar stays at 51, and the
    // added 1 keeps a frame near 0 ms visible.
    const float h = static_cast<float>(std::min(1.0, m_history[i] / msFull) * graphH) + 1;
    const sgVertex2F bl{x, graphBottom}, br{x + barW * 0.8f, graphBottom}, tl{x, graphBottom + h},
        tr{x + barW * 0.8f, graphBottom + h};
    // Two triangles make one bar and share its br-tl diagonal; the 0.8 width leaves a gap before
    // the next.
    bars.insert(bars.end(), {bl, br, tl, br, tr, tl});
  }
  if (!bars.empty())
    sgDrawTriangles(bars.data(), static_cast<unsigned>(bars.size()), sgColor4F{0.3f, 0.9f, 0.4f, 1});
  const float budget = graphBottom + static_cast<float>(1000.0 / 60.0 / msFull * graphH);
  sgDrawLine(SGPoint(left + 8, budget), SGPoint(left + panelW - 8, budget), sgColor4F{1, 0.4f, 0.3f, 1});

  // The age grows by the time between the last two frame starts, so the text is remade about four
  // times a second and not on each frame.
  m_textAge += m_intervals.empty() ? 0.0 : m_intervals.back();
  if (!m_text || m_textAge >= kTextRefresh) {
    double sum = 0;
    for (double d : m_intervals) sum += d;
    // 30 intervals that sum to 0.5 s give 60 fps; before the second frame there is no interval and
    // the rate shows as 0.
    const double fps = sum > 0 ? m_intervals.size() / sum : 0;
    char text[256];
    snprintf(text, sizeof text, "%.1f fps   frame %.2f ms\ndraw calls %u   nodes %u\npython %.2f ms", fps, s.frameMs,
             s.drawCalls, s.nodes, s.pythonMs);
    SGTexture2D* made = new SGTexture2D;
    // The old texture is released only once the new one is made; after a failure it stays on
    // screen.
    if (made->initWithString(text, "", 16)) {
      if (m_text) m_text->release();
      m_text = made;
    } else {
      made->release();
    }
    m_textAge = 0;
  }
  if (m_text) m_text->drawAtPoint(SGPoint(left + 8, graphBottom + graphH + 8));

  // The modelview stack is still the selected one, so it is popped first; the projection follows,
  // and the mode is left at modelview.
  sgGLPopMatrix();
  sgGLMatrixMode(SG_GL_PROJECTION);
  sgGLPopMatrix();
  sgGLMatrixMode(SG_GL_MODELVIEW);
}

}  // namespace launcher
}  // namespace stage2d
