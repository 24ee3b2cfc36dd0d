// SGImage::initWithImageData over any bytes. The decoder is chosen by the
// leading magic (PNG, JPEG, WEBP, TIFF), whatever the hint says, so the hint
// is taken from the last byte. A decoded image must be one whole picture of
// the size it reports; a refused one must be left empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/platform/Log.h"
#include "engine/renderer/SGImage.h"

using stage2d::SGImage;

namespace {

void check(bool condition) {
  if (!condition) abort();
}

// Premultiplied alpha: no colour component above its pixel's alpha. TIFF is
// left out: a file that says its alpha is associated is taken at its word.
void checkPremultiplied(const SGImage& image) {
  const uint8_t* p = image.getData();
  for (size_t i = 0; i + 3 < image.getDataLen(); i += 4)
    check(p[i] <= p[i + 3] && p[i + 1] <= p[i + 3] && p[i + 2] <= p[i + 3]);
}

}  // namespace

// Undefined behaviour is a finding like a crash: stop at the first report.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  stage2d::log::setStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SGImage::ImageFormat hint = size ? static_cast<SGImage::ImageFormat>(data[size - 1] % SGImage::kFmtRawData)
                                   : SGImage::kFmtUnKnown;
  SGImage image;
  bool ok = image.initWithImageData(data, size, hint);
  SGImage::ImageFormat format = SGImage::detectFormat(data, size);
  if (!ok) {
    check(image.isEmpty() && image.getWidth() == 0 && image.getHeight() == 0);
    return 0;
  }
  check(format != SGImage::kFmtUnKnown);
  check(image.getWidth() > 0 && image.getHeight() > 0);
  check(image.getWidth() <= SGImage::kMaxSide && image.getHeight() <= SGImage::kMaxSide);
  check(image.getBitsPerComponent() == 8);
  check(image.getDataLen() == size_t(image.getWidth()) * image.getHeight() * image.getBytesPerPixel());
  check(image.isPremultipliedAlpha() == image.hasAlpha());
  if (image.hasAlpha() && format != SGImage::kFmtTiff) checkPremultiplied(image);
  return 0;
}
