// Text fields sized, painted and scrolled on the native container over the
// recording canvas. Its fake fonts make every code point half the font size
// wide: the fields' 16px font gives 8px characters and 20px lines. Inputs
// have 2px 4px of padding and text areas 4px (the master sheet).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "PaintWalk.h"
#include "render/dom/Document.h"
#include "render/dom/ElTextInput.h"
#include "render/foundation/Limits.h"
#include "render/layout/RenderItem.h"
#include "render/paint/NativeContainer.h"
#include "render/support/RecordingCanvas.h"
#include "tools/support/FakeContainer.h"

namespace lumora {
namespace {

using testing::TRecordingCanvas;

constexpr int32_t kShift = ssShift, kCtrl = ssCtrl;

// The recording canvas, optionally with a "0" wider than the other
// characters, so that sizes show which width they were computed from.
class TFieldCanvas : public TRecordingCanvas {
 public:
  float ZeroWidth = 0;
  float MeasureText(std::string_view text, TLumoraFontHandle font) override {
    if (ZeroWidth > 0 && text == "0") return ZeroWidth;
    return TRecordingCanvas::MeasureText(text, font);
  }
};

// Inputs without a type lose their padding here, so that their numbers stay
// round; typed ones keep the master sheet's. Fields are aligned to the top
// of their line, so that they start at the page's top whatever room the
// line's strut takes above the master sheet's middle alignment.
constexpr const char* kPlainInputCss =
    "input:not([type]){padding:0} input,textarea{vertical-align:top}";

// A page holding one field with id "f", laid out on the native container.
class TFieldFrame {
 public:
  explicit TFieldFrame(const std::string& body, const std::string& css = "", float zeroWidth = 0) {
    Canvas.ZeroWidth = zeroWidth;
    Document = TLumoraDocument::CreateFromString(
        "<!DOCTYPE html><style>body{margin:0}" + std::string(kPlainInputCss) + css + "</style>" + body,
        &Container, "", "");
    Document->Render(800);
  }
  TLumoraElTextBase& Field() {
    auto* field = dynamic_cast<TLumoraElTextBase*>(Document->FindElementById("f"));
    if (!field) {
      ADD_FAILURE() << "no text field";
      static TLumoraElTextInput none(nullptr);
      return none;
    }
    return *field;
  }
  TLumoraRenderItem& Item() { return *Field().GetRenderItem(); }
  // The field's content box in the document.
  TLumoraPosition Content() { return Item().GetAbsolutePosition(); }
  void Focus() { Document->SetFocus(&Field()); }
  void Type(std::string_view letters) {
    for (char c : letters) Field().OnKeyPress(std::string(1, c));
  }
  // The field's own Draw, with the calls of the given names.
  std::vector<std::string> Paint(std::initializer_list<std::string_view> names = {}) {
    Canvas.Log.Clear();
    TLumoraRenderItem& item = Item();
    const TLumoraPosition origin =
        item.Parent ? item.Parent->GetAbsolutePosition() : TLumoraPosition();
    Field().Draw(origin.X, origin.Y, nullptr, &item);
    return names.size() ? Canvas.Log.Named(names) : Canvas.Log.Calls;
  }

  TFieldCanvas Canvas;
  TLumoraNativeContainer Container{Canvas};
  std::unique_ptr<TLumoraDocument> Document;
};

using TCalls = std::vector<std::string>;

TEST(TextFieldPaintingTest, FieldsAreAsWideAsTheirCountOfZeros) {
  struct TCase {
    const char* Html;
    float ZeroWidth, Width, Height;
  };
  const TCase cases[] = {
      // Twenty "0" characters and one line.
      {"<input id=f>", 0, 160, 20},
      {"<input id=f size=0>", 0, 160, 20},
      {"<input id=f size=abc>", 0, 160, 20},
      {"<input id=f size=5>", 0, 40, 20},
      {"<input id=f size=5 style='font-size:20px'>", 0, 50, 25},
      // The width of "0" itself, not of the font's other characters.
      {"<input id=f size=5>", 10, 50, 20},
      // A huge size is capped and multiplied, never spelt out.
      {"<input id=f size=2000000000>", 0, 8.0f * kMaxTextFieldColumns, 20},
      {"<input id=f style='line-height:32px'>", 0, 160, 32},
      {"<textarea id=f rows=5 cols=10>a\nb</textarea>", 0, 80, 100},
      {"<textarea id=f rows=5 cols=10>a\nb</textarea>", 10, 100, 100},
      {"<textarea id=f></textarea>", 0, 160, 40},
  };
  for (const TCase& c : cases) {
    TFieldFrame frame(c.Html, "", c.ZeroWidth);
    const TLumoraRenderItem& item = frame.Item();
    EXPECT_STREQ(item.ClassName(), "RenderInput") << c.Html;
    EXPECT_EQ(item.Pos.Width, c.Width) << c.Html << " zero " << c.ZeroWidth;
    EXPECT_EQ(item.Pos.Height, c.Height) << c.Html << " zero " << c.ZeroWidth;
    // A text area's text lives in the field, not in boxes.
    EXPECT_TRUE(item.Children.empty()) << c.Html;
  }

  // Without the native canvas the font's ch width stands in for "0".
  lumora::testing::TFakeContainer fake;
  auto document = TLumoraDocument::CreateFromString(
      "<input id=f size=3><textarea id=a rows=3 cols=4></textarea>", &fake, "", "");
  const TLumoraSize input = document->FindElementById("f")->GetContentSize(0);
  const TLumoraSize area = document->FindElementById("a")->GetContentSize(0);
  EXPECT_EQ(std::vector<float>({input.Width, input.Height, area.Width, area.Height}),
            std::vector<float>({24, 20, 32, 60}));
}

TEST(TextFieldPaintingTest, EveryTextInputTypeGetsTheInputPadding) {
  for (const char* html : {"<input id=f>", "<input id=f type=''>", "<input id=f type=text>",
                           "<input id=f type=password>", "<input id=f type=search>",
                           "<input id=f type=email>", "<input id=f type=url>",
                           "<input id=f type=tel>", "<input id=f type=number>"}) {
    lumora::testing::TFakeContainer fake;
    auto document = TLumoraDocument::CreateFromString(html, &fake, "", "");
    document->Render(800);
    const TLumoraRenderItem* item = document->FindElementById("f")->GetRenderItem();
    ASSERT_NE(item, nullptr) << html;
    EXPECT_EQ(item->Padding().Left, 4) << html;
    EXPECT_EQ(item->Padding().Top, 2) << html;
  }
}

TEST(TextFieldPaintingTest, TheFaceShowsRimFocusRingOrDisabledGreys) {
  struct TCase {
    const char* Html;
    bool Focused;
    TCalls Face;
  };
  // Content 160 x 20 inside 2px 4px of padding: the face is 168 x 24.
  const TCase cases[] = {
      {"<input id=f type=text>",
       false,
       {"FillRoundRect 0 0 168 24 r0 #999999FF", "FillRoundRect 1 1 166 22 r0 #FFFFFFFF"}},
      {"<input id=f type=text>",
       true,
       {"FillRoundRect 0 0 168 24 r0 #0070C9FF", "FillRoundRect 2 2 164 20 r0 #FFFFFFFF"}},
      {"<input id=f type=text disabled>",
       false,
       {"FillRoundRect 0 0 168 24 r0 #CCCCCCFF", "FillRoundRect 1 1 166 22 r0 #F5F5F5FF"}},
      {"<input id=f type=text style='border-radius:5px'>",
       false,
       {"FillRoundRect 0 0 168 24 r5,5,5,5,5,5,5,5 #999999FF",
        "FillRoundRect 1 1 166 22 r5,5,5,5,5,5,5,5 #FFFFFFFF"}},
      // The author's border or background (painted as CSS) replaces the face,
      // focused or not.
      {"<input id=f type=text style='border:3px solid red'>", false, {}},
      {"<input id=f type=text style='border:3px solid red'>", true, {}},
      {"<input id=f type=text style='background:yellow'>",
       true,
       {"FillRoundRect 0 0 168 24 r0 #FFFF00FF"}},
      {"<input id=f type=text style='background:transparent'>", false, {}},
      // Disabled greys win over author styles; the rim takes the border's width.
      {"<input id=f type=text disabled style='border:3px solid red;background:yellow'>",
       false,
       {"FillRoundRect 0 0 174 30 r0 #FFFF00FF", "FillRoundRect 3 3 168 24 r0 #CCCCCCFF",
        "FillRoundRect 6 6 162 18 r0 #F5F5F5FF"}},
  };
  for (const TCase& c : cases) {
    TFieldFrame frame(c.Html);
    if (c.Focused) frame.Focus();
    EXPECT_EQ(frame.Paint({"FillRoundRect"}), c.Face) << c.Html << (c.Focused ? " focused" : "");
  }

  // A disabled field cannot take the focus, so it never shows the ring.
  TFieldFrame disabled("<input id=f disabled>");
  disabled.Focus();
  EXPECT_EQ(disabled.Paint({"FillRoundRect"}).at(0), "FillRoundRect 0 0 160 20 r0 #CCCCCCFF");
}

TEST(TextFieldPaintingTest, TextIsPaintedInItsColourOrGreyWhenDisabled) {
  struct TCase {
    const char* Html;
    TCalls Text;
  };
  const TCase cases[] = {
      {"<input id=f value=ab>", {"DrawText ab #2 #000000FF 0 0 260 20"}},
      {"<input id=f value=ab style='color:#123456;border:1px solid'>",
       {"DrawText ab #2 #123456FF 1 1 260 20"}},
      {"<input id=f value=ab disabled style='color:#123456'>",
       {"DrawText ab #2 #999999FF 0 0 260 20"}},
      {"<input id=f type=password value='a\xC3\xA9'>",
       {"DrawText \u2022\u2022 #2 #000000FF 4 2 260 20"}},
      // The placeholder shows in grey while the value is empty.
      {"<input id=f placeholder=hint>", {"DrawText hint #2 #999999FF 0 0 160 20"}},
      {"<input id=f placeholder=hint value=x>", {"DrawText x #2 #000000FF 0 0 260 20"}},
      {"<textarea id=f placeholder=hint></textarea>", {"DrawText hint #2 #999999FF 4 4 160 20"}},
      {"<textarea id=f>one\n\nthree</textarea>",
       {"DrawText one #2 #000000FF 4 4 260 20", "DrawText three #2 #000000FF 4 44 260 20"}},
  };
  for (const TCase& c : cases) {
    TFieldFrame frame(c.Html);
    EXPECT_EQ(frame.Paint({"DrawText"}), c.Text) << c.Html;
    // Text never leaves the content box.
    const TLumoraPosition content = frame.Content();
    EXPECT_EQ(frame.Paint({"ClipRect"}), TCalls{"ClipRect " + testing::LogRect(content) + " r0"})
        << c.Html;
  }

  // Once a character is typed only the value shows.
  TFieldFrame typed("<input id=f placeholder=hint>");
  typed.Focus();
  typed.Type("x");
  EXPECT_EQ(typed.Paint({"DrawText"}), TCalls{"DrawText x #2 #000000FF 0 0 260 20"});
}

TEST(TextFieldPaintingTest, SelectionsArePaintedOnlyInFocusedFields) {
  TFieldFrame frame("<input id=f value='ab cd'>");
  frame.Field().OnKeyDown(vkA, kCtrl);
  frame.Field().SetCaret(1);
  frame.Field().OnKeyDown(vkRight, kShift);
  frame.Field().OnKeyDown(vkRight, kShift);
  // Not focused: the text alone.
  EXPECT_EQ(frame.Paint({"FillRect", "DrawText"}),
            TCalls{"DrawText ab cd #2 #000000FF 0 0 260 20"});
  frame.Focus();
  // Focus from a press keeps the selection; this one came by keys.
  frame.Field().SetCaret(1);
  frame.Field().OnKeyDown(vkRight, kShift);
  frame.Field().OnKeyDown(vkRight, kShift);
  EXPECT_EQ(frame.Paint({"FillRect", "DrawText"}),
            (TCalls{"DrawText ab cd #2 #000000FF 0 0 260 20", "FillRect 8 0 16 20 #3366CCFF",
                    "DrawText b  #2 #FFFFFFFF 8 0 116 20"}));

  // A password field highlights bullets: one per code point before and in
  // the selection.
  TFieldFrame password("<input id=f type=password value='\xC3\xA9\xC3\xA9xy'>");
  password.Focus();
  password.Field().SetCaret(2);
  password.Field().OnKeyDown(vkRight, kShift);
  password.Field().OnKeyDown(vkRight, kShift);
  EXPECT_EQ(
      password.Paint({"FillRect", "DrawText"}),
      (TCalls{"DrawText \u2022\u2022\u2022\u2022 #2 #000000FF 4 2 260 20",
              "FillRect 12 2 16 20 #3366CCFF", "DrawText \u2022\u2022 #2 #FFFFFFFF 12 2 116 20"}));
}

TEST(TextFieldPaintingTest, TextAreaSelectionsWidenAcrossLineBreaks) {
  // Selected from "b" on the first line to after "d" on the third: the first
  // two lines' highlights run half a character past their ends, so the line
  // break and the empty line show as selected.
  TFieldFrame frame("<textarea id=f rows=3>abc\n\ndef</textarea>");
  frame.Focus();
  frame.Field().SetCaret(1);
  for (int i = 0; i < 5; ++i) frame.Field().OnKeyDown(vkRight, kShift);
  EXPECT_EQ(frame.Paint({"FillRect", "DrawText"}),
            (TCalls{"DrawText abc #2 #000000FF 4 4 260 20", "FillRect 12 4 20 20 #3366CCFF",
                    "DrawText bc #2 #FFFFFFFF 12 4 116 20", "FillRect 4 24 4 20 #3366CCFF",
                    "DrawText def #2 #000000FF 4 44 260 20", "FillRect 4 44 8 20 #3366CCFF",
                    "DrawText d #2 #FFFFFFFF 4 44 108 20"}));
}

TEST(TextFieldPaintingTest, TypingPastTheEdgeScrollsTheCaretBackIntoView) {
  // size=10: an 80 px content box; the caret keeps 4 px from its sides.
  struct TCase {
    int32_t Typed;
    float ScrollX;
  };
  const TCase cases[] = {{9, 0}, {10, 4}, {12, 20}, {30, 164}};
  for (const TCase& c : cases) {
    TFieldFrame frame("<input id=f size=10>");
    frame.Focus();
    frame.Type(std::string(static_cast<size_t>(c.Typed), 'x'));
    const TCalls text = frame.Paint({"DrawText"});
    EXPECT_EQ(frame.Field().ScrollX, c.ScrollX) << c.Typed;
    // The text moves left with the scroll and is laid out that much wider.
    ASSERT_EQ(text.size(), 1u);
    EXPECT_TRUE(text[0].ends_with(" #000000FF " + testing::LogNumber(0 - c.ScrollX) + " 0 " +
                                  testing::LogNumber(180 + c.ScrollX) + " 20"))
        << text[0];
    float x = 0, y = 0;
    ASSERT_TRUE(frame.Field().GetCaretOffset(x, y));
    EXPECT_EQ(x, std::min(8.0f * c.Typed, 76.0f)) << c.Typed;
  }

  TFieldFrame frame("<input id=f size=10>");
  frame.Focus();
  frame.Type("abcdefghijkl");  // 96 px: scrolled by 20
  frame.Paint();
  // Moving left stays put until the caret comes within 4 px of the left side.
  struct TMove {
    int32_t Key, Shift, Times;
    float ScrollX;
  };
  const TMove moves[] = {{vkLeft, 0, 8, 20},
                         {vkLeft, 0, 2, 12},
                         {vkEnd, 0, 1, 20},
                         {vkHome, 0, 1, 0},
                         {vkEnd, kShift, 1, 20}};
  for (const TMove& move : moves) {
    for (int i = 0; i < move.Times; ++i) frame.Field().OnKeyDown(move.Key, move.Shift);
    EXPECT_FALSE(frame.Paint().empty());
    EXPECT_EQ(frame.Field().ScrollX, move.ScrollX) << move.Key << " x" << move.Times;
  }
  // A paint without a caret move leaves the scroll alone.
  frame.Field().ScrollX = 7;
  frame.Paint();
  EXPECT_EQ(frame.Field().ScrollX, 7);

  // Clicks land in the scrolled text: 4 px into the box is 24 px into it.
  frame.Field().ScrollX = 20;
  const TLumoraPosition content = frame.Content();
  frame.Document->SetFocus(nullptr);
  frame.Field().OnMouseMove(content.X + 4, content.Y + 5);
  EXPECT_EQ(frame.Field().GetCaretPos(), 3);
}

TEST(TextFieldPaintingTest, CaretOffsetsFollowEveryEditBeforeOrAfterTheCaret) {
  // Each code point is 8 px, whatever its bytes; measured widths are reused
  // from the last caret's, and must never outlive a change before it.
  const std::string e = "\xC3\xA9";
  // Long enough that most steps reuse a width.
  std::string words;
  for (int i = 0; i < 6; ++i) words += "ab" + e + "cd" + e + "efgh ij" + e + "kl mnop ";
  TFieldFrame frame("<input id=f value='" + words + "'>");
  TLumoraElTextBase& field = frame.Field();
  frame.Focus();
  frame.Container.SetClipboardText(e + "xy");
  struct TStep {
    int32_t Key, Shift;
    const char* Typed;
  };
  const TStep steps[] = {{0, 0, "q"},
                         {vkLeft, 0, nullptr},
                         {vkBack, 0, nullptr},
                         {0, 0, "\xC3\xA9"},
                         {vkHome, 0, nullptr},
                         {vkDelete, 0, nullptr},
                         {vkEnd, 0, nullptr},
                         {vkLeft, kCtrl, nullptr},
                         {vkV, kCtrl, nullptr},
                         {vkZ, kCtrl, nullptr},
                         {vkLeft, kShift, nullptr},
                         {vkBack, 0, nullptr},
                         {vkRight, kCtrl, nullptr},
                         {vkEnd, kShift, nullptr},
                         {vkDelete, 0, nullptr},
                         {vkHome, 0, nullptr},
                         {vkRight, 0, nullptr},
                         {vkBack, 0, nullptr},
                         {vkEnd, 0, nullptr}};
  int step = 0;
  for (const TStep& s : steps) {
    if (s.Typed)
      field.OnKeyPress(s.Typed);
    else
      field.OnKeyDown(s.Key, s.Shift);
    float x = 0, y = 0;
    ASSERT_TRUE(field.GetCaretOffset(x, y));
    const int32_t before =
        CodePointCount(std::string_view(field.GetValue()).substr(0, size_t(field.GetCaretPos())));
    EXPECT_EQ(x, 8.0f * before) << "step " << step << ": " << field.GetValue();
    ++step;
  }
  // The attributes give a new value: nothing measured before counts.
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  TFieldFrame restyled("<input id=f value='" + letters + letters + "'>");
  TLumoraElTextBase& other = restyled.Field();
  other.SetCaret(40);
  float x = 0, y = 0;
  other.GetCaretOffset(x, y);
  other.SetAttribute("value", e + e + e + e + e + e + letters + letters);
  restyled.Document->Restyle();
  other.SetCaret(42);
  ASSERT_TRUE(other.GetCaretOffset(x, y));
  EXPECT_EQ(x, 8 * 36);
}

TEST(TextFieldPaintingTest, LongLinesAreDrawnOnlyWhereTheyShow) {
  // 20,000 digits; size=10 gives an 80 px box.
  std::string digits;
  for (int i = 0; i < 20000; ++i) digits += static_cast<char>('0' + i % 10);
  TFieldFrame frame("<input id=f size=10 value='" + digits + "'>");
  TLumoraElTextBase& field = frame.Field();
  frame.Focus();
  // The part drawn must be the value's own text at the value's own place,
  // and cover the box.
  auto checkDrawn = [&](const std::string& what) {
    const TCalls text = frame.Paint({"DrawText"});
    ASSERT_FALSE(text.empty()) << what;
    std::istringstream call(text[0]);
    std::string name, drawn, font, colour;
    float x = 0;
    call >> name >> drawn >> font >> colour >> x;
    EXPECT_LT(drawn.size(), 200u) << what;
    const float offset = (x + field.ScrollX) / 8;
    ASSERT_EQ(offset, std::floor(offset)) << what;
    EXPECT_EQ(drawn, digits.substr(size_t(offset), drawn.size())) << what;
    EXPECT_LE(x, 0) << what;
    // Up to the box's right side, or to the value's end.
    EXPECT_TRUE(x + 8.0f * drawn.size() >= 80 || offset + drawn.size() == digits.size()) << what;
  };
  checkDrawn("at the end");
  EXPECT_EQ(field.ScrollX, 8 * 20000 - 76);
  for (int i = 0; i < 5000; ++i) field.OnKeyDown(vkLeft, 0);
  checkDrawn("in the middle");
  field.OnKeyDown(vkHome, 0);
  checkDrawn("at the start");
  EXPECT_EQ(field.ScrollX, 0);

  // A selection shows within the part drawn; the caret scrolled into view
  // with its 4 px margin.
  field.OnKeyDown(vkEnd, 0);
  frame.Paint();
  for (int i = 0; i < 3; ++i) field.OnKeyDown(vkLeft, kShift);
  EXPECT_EQ(frame.Paint({"FillRect"}), TCalls{"FillRect 52 0 24 20 #3366CCFF"});
  EXPECT_EQ(frame.Paint({"DrawText"}).at(1), "DrawText 789 #2 #FFFFFFFF 52 0 124 20");
  // One reaching far out of view is cut to the part drawn.
  field.OnKeyDown(vkHome, kShift);
  frame.Paint();
  const TCalls fill = frame.Paint({"FillRect"});
  ASSERT_EQ(fill.size(), 1u);
  float left = -1, top = 0, width = 0;
  std::istringstream call(fill[0]);
  std::string name;
  call >> name >> left >> top >> width;
  EXPECT_EQ(left, 0);
  EXPECT_GE(width, 80);
  EXPECT_LT(width, 1000);
}

TEST(TextFieldPaintingTest, TextAreasScrollLinesIntoViewAndPaintOnlyThoseInView) {
  // rows=2: two 20 px lines fit.
  TFieldFrame frame("<textarea id=f rows=2></textarea>");
  frame.Focus();
  frame.Type("a");
  struct TStep {
    int32_t Key, Shift;
    float ScrollY;
  };
  const TStep steps[] = {{vkReturn, 0, 0}, {vkReturn, 0, 20},  {vkReturn, 0, 40}, {vkUp, 0, 40},
                         {vkUp, 0, 20},    {vkHome, kCtrl, 0}, {vkEnd, kCtrl, 40}};
  for (const TStep& step : steps) {
    frame.Field().OnKeyDown(step.Key, step.Shift);
    frame.Paint();
    EXPECT_EQ(frame.Field().ScrollY, step.ScrollY) << step.Key;
  }

  // Scrolled by half a line, three lines show in part.
  TFieldFrame tall("<textarea id=f rows=2>l0\nl1\nl2\nl3\nl4</textarea>");
  tall.Field().ScrollY = 30;
  EXPECT_EQ(tall.Paint({"DrawText"}),
            (TCalls{"DrawText l1 #2 #000000FF 4 -6 260 20", "DrawText l2 #2 #000000FF 4 14 260 20",
                    "DrawText l3 #2 #000000FF 4 34 260 20"}));
}

TEST(TextFieldPaintingTest, TheWheelScrollsTextAreasThreeLinesWithinTheText) {
  // Ten lines, four in view: at most 6 lines (120 px) of scroll.
  TFieldFrame frame("<textarea id=f rows=4>0\n1\n2\n3\n4\n5\n6\n7\n8\n9</textarea>");
  TLumoraElTextBase& field = frame.Field();
  struct TStep {
    int32_t Delta;
    float ScrollY;
  };
  const TStep steps[] = {{-120, 60}, {0, 120}, {-120, 120}, {120, 60}, {120, 0}, {120, 0}};
  for (const TStep& step : steps) {
    EXPECT_TRUE(field.OnMouseWheel(step.Delta)) << step.Delta;
    EXPECT_EQ(field.ScrollY, step.ScrollY) << step.Delta;
  }
  // The wheel leaves the caret; the next caret move scrolls back to it.
  field.OnMouseWheel(-120);
  EXPECT_EQ(field.GetCaretPos(), 0);
  field.OnKeyDown(vkRight, 0);
  frame.Paint();
  EXPECT_EQ(field.ScrollY, 0);

  // Nothing to scroll: one line, or all lines in view.
  for (const char* html : {"<textarea id=f rows=1>one line</textarea>",
                           "<textarea id=f rows=4>0\n1\n2\n3</textarea>"}) {
    TFieldFrame fits(html);
    EXPECT_FALSE(fits.Field().OnMouseWheel(-120)) << html;
    EXPECT_EQ(fits.Field().ScrollY, 0) << html;
  }
  // Inputs take no wheel.
  TFieldFrame input("<input id=f value=x>");
  EXPECT_FALSE(input.Field().OnMouseWheel(-120));
}

TEST(TextFieldPaintingTest, TheCaretBlinksInFocusedEnabledFields) {
  TFieldFrame frame("<input id=f type=text value=abc>");
  TLumoraElTextBase& field = frame.Field();
  // Not focused: the timer's flips need no repaint and show no caret.
  EXPECT_FALSE(field.ToggleCaret());
  EXPECT_TRUE(frame.Paint({"DrawLine"}).empty());

  frame.Focus();
  frame.Container.CaretVisible = false;
  EXPECT_TRUE(frame.Paint({"DrawLine"}).empty());
  EXPECT_TRUE(field.ToggleCaret());
  EXPECT_TRUE(frame.Container.CaretVisible);
  // 1 px wide, from 1 px below the line's top to 1 px above its bottom.
  const TCalls caret{"DrawLine 28 3 28 21 #000000FF 1 0"};
  EXPECT_EQ(frame.Paint({"DrawLine"}), caret);
  EXPECT_TRUE(field.ToggleCaret());
  EXPECT_TRUE(frame.Paint({"DrawLine"}).empty());
  // A key shows it at once.
  EXPECT_TRUE(field.ShowCaret());
  EXPECT_EQ(frame.Paint({"DrawLine"}), caret);

  // A text area's caret sits on its line.
  TFieldFrame area("<textarea id=f>ab\ncd</textarea>");
  area.Focus();
  area.Field().ShowCaret();
  EXPECT_EQ(area.Paint({"DrawLine"}), TCalls{"DrawLine 20 25 20 43 #000000FF 1 0"});

  // Any other container has no blink phase: nothing to repaint.
  lumora::testing::TFakeContainer fake;
  auto document = TLumoraDocument::CreateFromString("<input id=f>", &fake, "", "");
  auto* other = dynamic_cast<TLumoraElTextBase*>(document->FindElementById("f"));
  ASSERT_NE(other, nullptr);
  document->SetFocus(other);
  EXPECT_FALSE(other->ToggleCaret());
  EXPECT_FALSE(other->ShowCaret());
}

TEST(TextFieldPaintingTest, OtherContainersPaintOnlyTheCssBox) {
  lumora::testing::TFakeContainer fake;
  auto document = TLumoraDocument::CreateFromString(
      "<input id=f value=abc placeholder=x style='border:1px solid red'>", &fake, "", "");
  document->Render(400);
  TLumoraElement* field = document->FindElementById("f");
  fake.Log.Clear();
  field->Draw(0, 0, nullptr, field->GetRenderItem());
  EXPECT_EQ(fake.Log.Named({"DrawText", "FillRect", "DrawLine"}), TCalls{});
  EXPECT_EQ(fake.Log.Named({"DrawBorders"}).size(), 1u);
}

TEST(TextFieldPaintingTest, OutsideTheClipOrWithoutAnAreaNothingOfTheFieldIsPainted) {
  TFieldFrame frame("<input id=f value=abc>");
  const TLumoraPosition away{500, 500, 10, 10};
  frame.Canvas.Log.Clear();
  frame.Field().Draw(0, 0, &away, &frame.Item());
  EXPECT_TRUE(frame.Canvas.Log.Named({"FillRoundRect", "DrawText"}).empty());

  TFieldFrame empty("<input id=f value=abc style='width:0'>");
  EXPECT_TRUE(empty.Paint({"FillRoundRect", "DrawText"}).empty());
}

TEST(TextFieldPaintingTest, DocumentPointsBecomeContentBoxPoints) {
  TFieldFrame frame(
      "<div style='height:30px'></div><input id=f type=text style='margin-left:12px'>");
  const TLumoraPosition content = frame.Content();
  EXPECT_EQ(content.X, 16);  // margin and padding
  float x = 0, y = 0;
  EXPECT_TRUE(frame.Field().DocToLocal(40, 50, x, y));
  EXPECT_EQ(x, 40 - content.X);
  EXPECT_EQ(y, 50 - content.Y);
}

}  // namespace
}  // namespace lumora
