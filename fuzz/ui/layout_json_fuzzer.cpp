// The layout reader's JSON form over any bytes: a tree or null, never a crash,
// nothing left behind.
#include <cstddef>
#include <cstdint>

#include "fuzz/ui/layout_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return layout_fuzz::run([&] {
    return stage2d::extension::UILayoutReader::getInstance()->widgetFromJsonData(
        reinterpret_cast<const char*>(data), size, "fuzz.json");
  });
}
