// The SVG renderer base on arbitrary bytes: loading (DOCTYPE entities, size
// and viewBox), the element walk with shapes, markers, clips, masks and text,
// and the paint servers, with the hook calls' pairing checked.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render/foundation/Limits.h"
#include "tools/fuzz/FuzzChecks.h"
#include "tools/fuzz/FuzzOptions.h"
#include "tools/fuzz/SvgFuzzChecks.h"

// The bomb seeds run to 70 KB, and libFuzzer's default takes the largest seed
// as the input bound: parsing and walking inputs that long spends most of a
// run on bulk the fan-outs do not need. 8 KB holds every fixture and the
// start of every bomb.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzcheck::AddDefaultOptions(argc, argv, {"-max_len=8192"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzzcheck::TPairCheckingSvgRenderer renderer;
  float width = 0, height = 0;
  if (!renderer.Load(text, width, height)) return 0;
  const auto natural = renderer.NaturalSize();
  fuzzcheck::Require(std::isfinite(natural.Ratio) && natural.Ratio >= 0, "natural ratio");
  fuzzcheck::Require(!natural.HasWidth || natural.Width >= 0, "natural width below 0");
  fuzzcheck::Require(!natural.HasHeight || natural.Height >= 0, "natural height below 0");
  (void)renderer.GetAspectRatio();

  renderer.RenderDocument();
  if (const char* fault = renderer.Fault()) fuzzcheck::Fail(fault);
  fuzzcheck::Require(renderer.UseDepth == 0, "use depth not restored");
  fuzzcheck::Require(renderer.MarkerDepth == 0, "marker depth not restored");
  renderer.SetCurrentColor(lumora::TLumoraWebColor::Create(10, 20, 30, 255));

  std::vector<std::string> ids;
  for (const auto& entry : renderer.Ids) ids.push_back(entry.first);
  for (const std::string& id : ids) {
    if (const lumora::TLumoraSvgGradient* gradient = renderer.ResolveGradient(id)) {
      fuzzcheck::Require(!gradient->Stops.empty(), "a resolved gradient without stops");
      for (const auto& stop : gradient->Stops)
        fuzzcheck::Require(stop.Offset >= 0 && stop.Offset <= 1, "stop offset outside 0..1");
    }
    lumora::TLumoraSvgPatternInfo info;
    const bool usable = renderer.GetPatternInfo(id, info);
    fuzzcheck::Require(!usable || renderer.IsPatternRef(id), "a usable pattern that is none");
    if (usable && info.HasContent) {
      // Pattern content is drawn the way the painter draws it.
      renderer.Reset();
      renderer.SaveState();
      renderer.RenderChildren(info.Content, renderer.State);
      renderer.RestoreState();
      if (const char* fault = renderer.Fault()) fuzzcheck::Fail(fault);
    }
  }
  return 0;
}
