// The native container painting on the Qt canvas: what reaches the pixels
// of background layers, list markers and an animated data: URI image.
#include <gtest/gtest.h>

#include <string>

#include "render/drawing/PixelTestSupport.h"
#include "render/paint/NativeContainer.h"
#include "render/support/ResourceFixtures.h"

namespace lumora {
namespace {

using testing::Opaque;
using testing::TPixelFrame;

TLumoraPosition Box(float x, float y, float w, float h) {
  TLumoraPosition box;
  box.Create(x, y, w, h);
  return box;
}

TEST(NativeContainerQt, PaintsLayersMarkersAndImages) {
  TPixelFrame frame(40, 10);
  TLumoraNativeContainer container(frame.Canvas);

  TLumoraBackgroundLayer fill;
  fill.BorderBox = Box(0, 0, 20, 10);
  fill.ClipBox = Box(0, 0, 10, 10);
  container.DrawSolidFill(0, fill, testing::Red);

  TLumoraListMarker marker;
  marker.MarkerType = lmtDisc;
  marker.Color = testing::Green;
  marker.Pos = Box(10, 0, 10, 10);
  container.DrawListMarker(0, marker);

  // Three black 1 x 1 frames, stretched over the layer's origin box.
  std::string uri = "data:image/gif,";
  for (unsigned char c : testing::GifBytes(3)) {
    static constexpr char hex[] = "0123456789ABCDEF";
    uri += {'%', hex[c >> 4], hex[c & 15]};
  }
  TLumoraBackgroundLayer image;
  image.ClipBox = Box(20, 0, 20, 10);
  image.OriginBox = Box(20, 0, 10, 10);
  image.Repeat = bgRepeatX;
  container.DrawImage(0, image, uri, "", 0);
  ASSERT_NE(container.GetAnimatedImage(uri, ""), nullptr);

  EXPECT_TRUE(testing::IsNear(frame.At(5, 5), Opaque(testing::Red)));
  EXPECT_TRUE(testing::IsNear(frame.At(15, 5), Opaque(testing::Green)));
  EXPECT_TRUE(testing::IsNear(frame.At(10, 0), testing::Clear, 60));
  EXPECT_TRUE(testing::IsNear(frame.At(25, 5), Opaque(TLumoraWebColor::Create(0, 0, 0, 255))));
  EXPECT_TRUE(testing::IsNear(frame.At(35, 5), Opaque(TLumoraWebColor::Create(0, 0, 0, 255))));
}

}  // namespace
}  // namespace lumora
