// A text input painted through the native container on the Qt canvas: the
// pixels of its rim or focus ring, its fill and a selection.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "render/dom/Document.h"
#include "render/dom/ElTextInput.h"
#include "render/dom/PaintWalk.h"
#include "render/drawing/PixelTestSupport.h"
#include "render/layout/RenderItem.h"
#include "render/paint/NativeContainer.h"

namespace lumora {
namespace {

using testing::IsNear;
using testing::Opaque;
using testing::Rgba;
using testing::TPixel;

const TPixel kRim = Opaque(Rgba(153, 153, 153));
const TPixel kRing = Opaque(Rgba(0, 112, 201));
const TPixel kFill = Opaque(Rgba(255, 255, 255));
const TPixel kSelection = Opaque(Rgba(51, 102, 204));

// One field with id "f" laid out at the frame's width; Paint draws the page.
class TFieldPicture {
 public:
  explicit TFieldPicture(const std::string& field) : Frame(300, 60), Container(Frame.Canvas) {
    Document = TLumoraDocument::CreateFromString(
        "<!DOCTYPE html><html><head><style>body{margin:0} input{font-family:'DejaVu Sans'}"
        "</style></head><body>" +
            field + "</body></html>",
        &Container, "", "");
    Document->Render(300);
  }
  TLumoraElTextBase& Field() {
    return dynamic_cast<TLumoraElTextBase&>(*Document->FindElementById("f"));
  }
  // The content box and the face (the padding box) in the page.
  TLumoraPosition Content() { return Field().GetRenderItem()->GetAbsolutePosition(); }
  TLumoraPosition Face() {
    TLumoraPosition face = Content();
    face.Inflate(Field().GetRenderItem()->Padding());
    return face;
  }
  float TextWidth(std::string_view text) {
    return Frame.Canvas.TextWidth(text, Field().GetCss().FontHandle);
  }
  void Paint() {
    if (TLumoraRenderItem* root = Document->GetRootRenderItem()) testing::PaintBoxes(*root, 0, 0);
  }
  TPixel At(float x, float y) {
    return Frame.At(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
  }

  testing::TPixelFrame Frame;
  TLumoraNativeContainer Container;
  std::unique_ptr<TLumoraDocument> Document;
};

TEST(TextFieldPixels, ASelectionFillsBetweenItsEdgesInsideTheRim) {
  // The selection covers only spaces, so no glyph covers the probe.
  TFieldPicture picture("<input id=f type=text value='ab        cd'>");
  TLumoraElTextBase& field = picture.Field();
  picture.Document->SetFocus(&field);
  field.SetCaret(2);
  for (int i = 0; i < 8; ++i) field.OnKeyDown(vkRight, ssShift);
  const TLumoraPosition content = picture.Content(), face = picture.Face();
  const float selLeft = content.X + picture.TextWidth("ab");
  const float selRight = content.X + picture.TextWidth("ab        ");
  ASSERT_GT(selRight - selLeft, 20);
  picture.Paint();
  const float middle = content.Y + content.Height / 2;
  EXPECT_TRUE(IsNear(picture.At((selLeft + selRight) / 2, middle), kSelection));
  EXPECT_TRUE(IsNear(picture.At(selLeft + 2, content.Y + 1), kSelection));
  // Focused: a 2 px ring, then the white fill.
  EXPECT_TRUE(IsNear(picture.At(face.X + 0.5f, middle), kRing));
  EXPECT_TRUE(IsNear(picture.At(face.X + 1.5f, middle), kRing));
  EXPECT_TRUE(IsNear(picture.At(face.X + 2.5f, middle), kFill));
  EXPECT_TRUE(IsNear(picture.At(face.Right() - 0.5f, middle), kRing));
  EXPECT_TRUE(IsNear(picture.At(face.Right() - 5, middle), kFill));
  // The selection ends where the selected text does; outside the face the
  // page stays clear.
  EXPECT_TRUE(IsNear(picture.At(selRight + 2, face.Y + 3), kFill));
  EXPECT_TRUE(IsNear(picture.At(face.Right() + 3, middle), testing::Clear));
}

TEST(TextFieldPixels, AnUnfocusedFieldHasAOnePixelGreyRimAndNoSelection) {
  TFieldPicture picture("<input id=f type=text value='ab        cd'>");
  TLumoraElTextBase& field = picture.Field();
  field.OnKeyDown(vkA, ssCtrl);
  picture.Paint();
  const TLumoraPosition content = picture.Content(), face = picture.Face();
  const float middle = content.Y + content.Height / 2;
  EXPECT_TRUE(IsNear(picture.At(face.X + 0.5f, middle), kRim));
  EXPECT_TRUE(IsNear(picture.At(face.X + 1.5f, middle), kFill));
  EXPECT_TRUE(IsNear(picture.At(face.X + 3, face.Y + 0.5f), kRim));
  const float spaces = content.X + (picture.TextWidth("ab") + picture.TextWidth("ab        ")) / 2;
  EXPECT_TRUE(IsNear(picture.At(spaces, middle), kFill));
}

}  // namespace
}  // namespace lumora
