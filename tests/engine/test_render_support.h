// Shared set-up for the renderer's GL tests: a 128 x 128 surface, a director
// running an empty scene in 2D projection, and helpers to write small test
// images. Screenshots go to the test output folder.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/renderer/SGImage.h"
#include "gl_test_support.h"
#include "tests/common/TempDirs.h"

namespace stage2d {
namespace render_testing {

// A folder of this test process' own for the files the tests write: test
// programs run in parallel, and a shared name would let one read another's file
// half written.
inline const std::string& renderTempDir() {
  static const std::string dir = [] {
    const std::string made = stage2d_test::makeTempDir(::testing::TempDir() + "stage2d-render-XXXXXX");
    return made.empty() ? ::testing::TempDir() : made + "/";
  }();
  return dir;
}

constexpr int kWidth = 128, kHeight = 128;

using testing_support::Pixel;

class RenderTest : public testing_support::GLSceneTest<kWidth, kHeight, kSGDirectorProjection2D, 3> {
 protected:
  // A straight-alpha RGBA image of w x h made by `colour(x, y)` (y = 0 is the top row).
  static SGImage* makeImage(int w, int h, const std::function<Pixel(int, int)>& colour) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Pixel p = colour(x, y);
        px.insert(px.end(), {uint8_t(p.r), uint8_t(p.g), uint8_t(p.b), uint8_t(p.a)});
      }
    SGImage* image = SGImage::create();
    image->initWithImageData(px.data(), px.size(), SGImage::kFmtRawData, w, h, 8);
    return image;
  }
  // The same, written as a PNG file in the test's temporary folder.
  static std::string writeImage(const std::string& name, int w, int h, const std::function<Pixel(int, int)>& colour) {
    std::string path = renderTempDir() + "render_" + name;
    makeImage(w, h, colour)->saveToFile(path.c_str(), false);
    return path;
  }
  // Four quadrants: red top left, green top right, blue bottom left, white bottom right.
  static Pixel quadrant(int x, int y, int w, int h) {
    bool right = x >= w / 2, bottom = y >= h / 2;
    if (!bottom) return right ? Pixel{0, 255, 0, 255} : Pixel{255, 0, 0, 255};
    return right ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 255, 255};
  }
};

}  // namespace render_testing
}  // namespace stage2d
