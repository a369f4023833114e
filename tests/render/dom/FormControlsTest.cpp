// Check boxes, radio buttons, labels and buttons on pages built over the fake
// container (clicks, groups, captions, sizes), and their faces painted
// through the native container on a recording canvas.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PaintWalk.h"
#include "render/dom/Document.h"
#include "render/dom/ElFormControls.h"
#include "render/dom/ElTextInput.h"
#include "render/foundation/StringId.h"
#include "render/paint/NativeContainer.h"
#include "render/support/RecordingCanvas.h"
#include "tools/support/FakeContainer.h"

namespace lumora {
namespace {

using testing::LogColor;
using testing::LogNumber;

// Logs each element a click reaches, by id, and lets it travel on.
class TClickContainer : public testing::TFakeContainer {
 public:
  // An element without an id is logged by its tag name. The answer false keeps the click unhandled
  // here, which is why the expected lists run from the clicked element through its ancestors to
  // body.
  bool OnElementClick(TLumoraElement* element) override {
    Clicks.push_back(element->GetAttribute("id", element->GetTagName()));
    return false;
  }
  // The list grows for the life of the page, so a test that checks several clicks clears it
  // between them.
  std::vector<std::string> Clicks;
};

// A page laid out 800 wide over the logging container, with shortcuts by id. The body gets an id
// too, so the end of a click's path shows in the log under a known name.
class TControlPage {
 public:
  explicit TControlPage(const std::string& body, const std::string& css = "") {
    Document = TLumoraDocument::CreateFromString("<!DOCTYPE html><html><head><style>" + css +
                                                     "</style></head><body id=body>" + body +
                                                     "</body></html>",
                                                 &Container, "", "");
    Document->Render(800);
  }
  // A missing id is recorded as a failure but the null is still returned, so callers that
  // dereference the result at once need an id that their markup holds.
  TLumoraElement* Find(const std::string& id) {
    TLumoraElement* element = Document->FindElementById(id);
    if (!element) ADD_FAILURE() << "no element " << id;
    return element;
  }
  // The method hands out a reference and has nothing to return on a mismatch, so it throws, and
  // the test framework reports that as a failure of the running test. A missing id ends here too,
  // because a dynamic_cast of null gives null.
  template <typename T>
  T& As(const std::string& id) {
    auto* element = dynamic_cast<T*>(Find(id));
    if (!element) throw std::runtime_error("element " + id + " has another class");
    return *element;
  }
  bool Checked(const std::string& id) { return As<TLumoraElCheckable>(id).IsChecked(); }
  // The ids of the checked controls, in document order.
  std::string CheckedIds() {
    // Ids are joined by single spaces, so the expected strings must list them in page order and
    // not in click order. With nothing checked the result is the empty string, and a checked
    // control without an id shows as "?".
    std::string ids;
    for (TLumoraElement* element : Document->GetElements())
      if (auto* control = dynamic_cast<TLumoraElCheckable*>(element);
          control && control->IsChecked())
        ids += (ids.empty() ? "" : " ") + control->GetAttribute("id", "?");
    return ids;
  }
  // A press and release on the element, as the document's pointer handling
  // sends them; the answer says whether to restyle.
  bool Click(const std::string& id) {
    // The answer of the press is dropped and only that of the release is returned. The release
    // also ends :active, so a true here does not prove that a control changed; tests that need to
    // know use Release.
    TLumoraElement* element = Find(id);
    element->OnLButtonDown();
    return element->OnLButtonUp(true);
  }
  // A release alone, which changes no :active, answers for the click only.
  bool Release(const std::string& id) { return Find(id)->OnLButtonUp(true); }

  // Declared before the document, which gets a pointer to it, so that it is built first and
  // destroyed last.
  TClickContainer Container;
  std::unique_ptr<TLumoraDocument> Document;
};

// One click and the controls checked after it.
struct TClickStep {
  const char* Click;
  const char* CheckedAfter;
};

// The steps run on one page and each starts from the state the step before it left, so changing or
// moving one step alters what the later ones must expect.
void ExpectClickSteps(TControlPage& page, const std::vector<TClickStep>& steps) {
  for (const TClickStep& step : steps) {
    page.Click(step.Click);
    EXPECT_EQ(page.CheckedIds(), step.CheckedAfter) << step.Click;
  }
}

// Needs an element that is an HTML tag, as the result of AsHtmlTag is used unchecked. This reads
// the stored pseudo-classes directly, while the margin checks in the tests show whether selectors
// acted on them.
bool HasPseudo(TLumoraElement* element, int32_t pseudoClass) {
  const auto& classes = element->AsHtmlTag()->GetPseudoClasses();
  return std::find(classes.begin(), classes.end(), pseudoClass) != classes.end();
}

// The type is matched without regard to case, as "CheckBox" yields a check box and dumps in lower
// case. A type without a class of its own, such as file, stays a plain tag and is not replaced.
TEST(FormControlsTest, TheFactoryMakesAControlClassPerTagAndType) {
  TControlPage page(
      "<input id=box type=CheckBox><input id=radio type=radio><label id=label>l</label>"
      "<button id=button>b</button><input id=submit type=submit><input id=reset type=reset>"
      "<input id=plain type=button><input id=file type=file>");
  struct TCase {
    const char* Id;
    const char* Dump;
    bool Replaced;
  } cases[] = {
      {"box", "input type=\"checkbox\"", true},
      {"radio", "input type=\"radio\"", true},
      {"label", "label [html_tag]", false},
      {"button", "button", true},
      {"submit", "button", true},
      {"reset", "button", true},
      {"plain", "button", true},
      {"file", "input [html_tag]", false},
  };
  for (const TCase& c : cases) {
    TLumoraElement* element = page.Find(c.Id);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->DumpGetName(), c.Dump) << c.Id;
    EXPECT_EQ(element->IsReplaced(), c.Replaced) << c.Id;
    // Replaced controls keep the keyboard out: Tab passes over them.
    EXPECT_FALSE(element->IsFocusable()) << c.Id;
    if (c.Replaced) {
      EXPECT_EQ(element->GetCss().Display, TLumoraDisplay::InlineBlock) << c.Id;
    }
  }
  // The dump names cannot tell the two button classes apart, since both print "button", so the
  // casts do. An input button is also reached as a TLumoraElButton in the caption test, but a
  // button element is not an input button.
  EXPECT_NE(dynamic_cast<TLumoraElLabel*>(page.Find("label")), nullptr);
  EXPECT_NE(dynamic_cast<TLumoraElInputButton*>(page.Find("submit")), nullptr);
  EXPECT_EQ(dynamic_cast<TLumoraElInputButton*>(page.Find("button")), nullptr);
}

TEST(FormControlsTest, AnyCheckedAttributeChecksAndSelectorsSeeTheState) {
  TControlPage page(
      "<input id=bare type=checkbox checked><input id=empty type=checkbox checked=''>"
      "<input id=false type=checkbox checked=false><input id=none type=checkbox>"
      "<input id=radio type=radio checked><input id=off type=radio disabled>",
      "input:checked { margin-left: 3px } input:disabled { margin-top: 5px }");
  // Only the presence of the attribute counts, so checked='' and even checked=false leave the box
  // checked.
  EXPECT_EQ(page.CheckedIds(), "bare empty false radio");
  EXPECT_EQ(page.Find("bare")->DumpGetName(), "input type=\"checkbox\" checked");
  EXPECT_EQ(page.Find("radio")->DumpGetName(), "input type=\"radio\" checked");
  for (const char* id : {"bare", "empty", "false", "radio"}) {
    EXPECT_TRUE(HasPseudo(page.Find(id), psid_checked)) << id;
    // The margin comes from the input:checked rule, so it shows that the state was already set
    // when the page was first styled and not just stored on the control.
    EXPECT_FLOAT_EQ(page.Find(id)->GetCss().MarginLeft.Value(), 3) << id;
  }
  EXPECT_FALSE(HasPseudo(page.Find("none"), psid_checked));
  EXPECT_TRUE(page.As<TLumoraElCheckable>("off").IsDisabled());
  EXPECT_FLOAT_EQ(page.Find("off")->GetCss().MarginTop.Value(), 5);
}

TEST(FormControlsTest, ClicksToggleAndPassOnButDisabledControlsStay) {
  TControlPage page(
      "<div id=outer><input id=box type=checkbox><input id=offbox type=checkbox disabled checked>"
      "<input id=offradio type=radio disabled><button id=button>Go</button>"
      "<button id=offbutton disabled>No</button></div>");
  // The log must show the box first and then its ancestors: toggling does not stop the click from
  // travelling up.
  EXPECT_TRUE(page.Click("box"));
  EXPECT_TRUE(page.Checked("box"));
  EXPECT_TRUE(HasPseudo(page.Find("box"), psid_checked));
  EXPECT_EQ(page.Container.Clicks, (std::vector<std::string>{"box", "outer", "body"}));
  page.Click("box");
  EXPECT_FALSE(page.Checked("box"));
  EXPECT_FALSE(HasPseudo(page.Find("box"), psid_checked));

  // A disabled check box or radio button keeps its state, yet the click
  // still reaches its ancestors; a disabled button swallows it.
  for (const char* id : {"offbox", "offradio"}) {
    page.Container.Clicks.clear();
    // OnClick is called directly, which leaves out the press and release and tests the click
    // handling alone.
    page.Find(id)->OnClick();
    EXPECT_EQ(page.Container.Clicks, (std::vector<std::string>{id, "outer", "body"})) << id;
  }
  EXPECT_EQ(page.CheckedIds(), "offbox");
  page.Container.Clicks.clear();
  page.Find("offbutton")->OnClick();
  EXPECT_TRUE(page.Container.Clicks.empty());
  page.Find("button")->OnClick();
  EXPECT_EQ(page.Container.Clicks, (std::vector<std::string>{"button", "outer", "body"}));
}

TEST(FormControlsTest, SpaceActsLikeAClickOnTheControlAlone) {
  TControlPage page(
      "<input id=box type=checkbox><input id=r1 type=radio name=g checked>"
      "<input id=r2 type=radio name=g><input id=off type=checkbox disabled>");
  // The steps build on each other. Key 32 is the space bar and 13 is Enter, which does nothing
  // here. The second space on r2 reports no change because a radio button that is already checked
  // stays so, while the last space on box toggles it off and leaves only r2.
  struct TStep {
    const char* Id;
    int32_t Key;
    bool Changed;
    const char* CheckedAfter;
  } steps[] = {
      {"box", 32, true, "box r1"}, {"box", 13, false, "box r1"}, {"r2", 32, true, "box r2"},
      {"r2", 32, false, "box r2"}, {"off", 32, false, "box r2"}, {"box", 32, true, "r2"},
  };
  for (const TStep& step : steps) {
    EXPECT_EQ(page.Find(step.Id)->OnKeyDown(step.Key, 0), step.Changed) << step.Id;
    EXPECT_EQ(page.CheckedIds(), step.CheckedAfter) << step.Id;
  }
  // A key press changes the control without sending a click through the container, so neither the
  // control nor its ancestors appear in the log.
  EXPECT_TRUE(page.Container.Clicks.empty());
}

TEST(FormControlsTest, RadioButtonsUncheckTheirGroup) {
  TControlPage page(
      "<form><input id=a1 type=radio name=a checked><input id=a2 type=radio name=a>"
      "<input id=b type=radio name=b checked><input id=A type=radio name=A checked></form>"
      "<div><input id=a3 type=radio name=a><input id=off type=radio name=a disabled checked>"
      "<input id=anon type=radio></div>");
  // Both a1 and off start checked although they share the name a: the markup's own state is taken
  // as written, and the group is enforced only once a radio button is activated.
  EXPECT_EQ(page.CheckedIds(), "a1 b A off");
  // Traced through: a2 clears a1 and the disabled off, and a3 clears a2 although it sits outside
  // the form. The name A is another group and survives both. After anon has cleared the rest, b
  // checks itself and leaves anon alone, since a nameless button is in no named group.
  const std::vector<TClickStep> steps = {
      // Names compare exactly and the group spans the whole page, disabled
      // members included.
      {"a2", "a2 b A"},
      {"a2", "a2 b A"},
      {"a3", "b A a3"},
      // Without a name every other radio button goes, named or not.
      {"anon", "anon"},
      {"b", "b anon"},
  };
  ExpectClickSteps(page, steps);
  // A click on a checked radio button changes nothing, so nothing restyles.
  EXPECT_FALSE(page.Release("b"));
  // By now a1 is unchecked, so the release checks it and reports a change, in contrast to the
  // release on b just above.
  EXPECT_TRUE(page.Release("a1"));
}

TEST(FormControlsTest, LabelsActivateTheirControlOnce) {
  TControlPage page(
      "<label id=wrap><input id=inner type=checkbox><span id=text>Tick</span></label>"
      "<label id=named for=target>Named</label><input id=target type=checkbox>"
      "<label id=missing for=nothing><input id=fallback type=checkbox></label>"
      "<label id=field for=entry>Field</label><input id=entry>"
      "<label id=radio><b id=bold><input id=r type=radio></b></label>"
      "<label id=empty>none</label>");
  // A control inside its label could be activated twice by one click, once by itself and once by
  // the label as the click passes up. For a check box that would cancel out, so the step on inner
  // must end unchecked after the step on text checked it.
  const std::vector<TClickStep> steps = {
      {"text", "inner"},               // through the label's text
      {"inner", ""},                   // the box itself, passing up through its label
      {"named", "target"},             // "for" names it
      {"missing", "target fallback"},  // "for" names nothing: the box inside
      {"field", "target fallback"},    // "for" names a text field: nothing
      {"radio", "target fallback r"},  // a radio inside is checked, not toggled
      {"radio", "target fallback r"},
      {"empty", "target fallback r"},
  };
  ExpectClickSteps(page, steps);
  // The label does find the text field it names, so the click on it that changed nothing was not a
  // failed lookup.
  EXPECT_EQ(page.As<TLumoraElLabel>("field").FindControl(), page.Find("entry"));
  EXPECT_EQ(page.As<TLumoraElLabel>("empty").FindControl(), nullptr);
  // The label's release reports the change it made so the page restyles.
  EXPECT_TRUE(page.Release("named"));
  // A label without a control has nothing to activate, so its release reports no change.
  EXPECT_FALSE(page.Release("empty"));
}

TEST(FormControlsTest, RestylesKeepWhatTheUserChecked) {
  TControlPage page(
      "<input id=box type=checkbox><input id=pre type=checkbox checked>"
      "<input id=r1 type=radio name=g checked><input id=r2 type=radio name=g>"
      "<input id=untouched type=checkbox checked>",
      "input:checked { margin-left: 3px }");
  // The clicks cover the ways the state can part from the markup: box is checked without the
  // attribute, pre is unchecked despite it, and r1 loses its check only because r2 gains one.
  page.Click("box");
  page.Click("pre");
  page.Click("r2");
  EXPECT_EQ(page.CheckedIds(), "box r2 untouched");
  page.Document->Restyle();
  EXPECT_EQ(page.CheckedIds(), "box r2 untouched");
  // A radio button unchecked by its group counts as changed by the user even though it was never
  // clicked itself. Its checked attribute is still in the markup, yet it must stay unchecked
  // through the restyle.
  EXPECT_TRUE(page.As<TLumoraElCheckable>("r1").IsCheckedDirty());
  EXPECT_FALSE(page.As<TLumoraElCheckable>("untouched").IsCheckedDirty());
  // Runs after the restyle, so the margins show that :checked rules follow the kept state and not
  // the attribute.
  for (const char* id : {"box", "pre", "r1", "r2", "untouched"})
    EXPECT_FLOAT_EQ(page.Find(id)->GetCss().MarginLeft.Value(), page.Checked(id) ? 3 : 0) << id;
}

TEST(FormControlsTest, ButtonsAreSizedForTheirCaptions) {
  TControlPage page(
      "<input id=reset type=ReSeT><input id=submit type=submit><input id=other type=image>"
      "<input id=button type=button><input id=empty type=submit value=''>"
      "<input id=value type=reset value=' Go '><button id=element> \n Send <b>it</b>\t</button>"
      "<button id=upper style='text-transform: uppercase'>ok</button>",
      "#element { padding: 0 }");
  // The caption and the size can differ: an empty caption is still given room for 6 characters,
  // the length of the word "Button" that the face tests see painted. Otherwise the size follows
  // the finished caption, with white space trimmed and collapsed, markup inside the button
  // flattened and text-transform applied, so " \n Send <b>it</b>\t" counts as the 7 characters of
  // "Send it".
  struct TCase {
    const char* Id;
    const char* Caption;
    float Chars;  // what the box is sized for
  } cases[] = {
      {"reset", "Reset", 5}, {"submit", "Submit", 6},   {"button", "", 6},  {"empty", "", 6},
      {"value", "Go", 2},    {"element", "Send it", 7}, {"upper", "OK", 2},
  };
  // Buttons take a 13.333px font, made at 13px: 6.5px a character, lines
  // 16.25px high.
  const TLumoraFontMetrics& font = page.Find("reset")->GetCss().FontMetrics;
  // Every width and height below is derived from this font, so a wrong size stops the test here
  // and does not show up as a failure in each case.
  ASSERT_FLOAT_EQ(font.FontSize, 13);
  const float ch = font.ChWidth, line = font.Height;
  for (const TCase& c : cases) {
    auto& button = page.As<TLumoraElButton>(c.Id);
    EXPECT_EQ(button.GetCaption(), c.Caption) << c.Id;
    const TLumoraRenderItem* item = button.GetRenderItem();
    ASSERT_NE(item, nullptr) << c.Id;
    // Pos holds the content box without padding. For "Reset" that is 5 * 6.5 = 32.5, although the
    // button also has 14 of padding on the left.
    EXPECT_FLOAT_EQ(item->Pos.Width, c.Chars * ch) << c.Id;
    EXPECT_FLOAT_EQ(item->Pos.Height, line) << c.Id;
  }
  // The master sheet's padding surrounds the caption; the children of a
  // button get no boxes.
  EXPECT_FLOAT_EQ(page.Find("reset")->GetRenderItem()->Padding().Left, 14);
  EXPECT_FLOAT_EQ(page.Find("reset")->GetRenderItem()->Padding().Top, 4);
  EXPECT_TRUE(page.Find("element")->GetRenderItem()->Children.empty());
  // An input of an unknown button type is no button at all.
  EXPECT_EQ(dynamic_cast<TLumoraElButton*>(page.Find("other")), nullptr);
}

// --- Faces on the native container ---

class TPaintedControls {
 public:
  // The body margin is removed so that boxes start at the page's edge. The container is built on
  // Canvas, which therefore has to be declared before it, and the document comes last as it uses
  // both.
  explicit TPaintedControls(const std::string& body, const std::string& css = "")
      : Container(Canvas) {
    Document = TLumoraDocument::CreateFromString(
        "<!DOCTYPE html><html><head><style>body { margin: 0 } " + css + "</style></head><body>" +
            body + "</body></html>",
        &Container, "", "");
    Document->Render(800);
  }
  // The canvas calls of the element's own Draw.
  std::vector<std::string> Paint(const std::string& id) {
    TLumoraElement* element = Document->FindElementById(id);
    TLumoraRenderItem* item = element ? element->GetRenderItem() : nullptr;
    if (!item) {
      ADD_FAILURE() << "no box for " << id;
      return {};
    }
    // Draw expects the origin of the parent box and adds the item's own offset itself, so passing
    // the element's position would count that offset twice. A root item has no parent and starts
    // at zero.
    const TLumoraPosition origin =
        item->Parent ? item->Parent->GetAbsolutePosition() : TLumoraPosition();
    // The log is emptied just before drawing, so calls from layout or from an earlier Paint do not
    // mix into the result.
    Canvas.Log.Clear();
    element->Draw(origin.X, origin.Y, nullptr, item);
    // Only calls that make up a face are kept. They stay in painting order, which the tests rely
    // on when they take rim, face and text by index.
    return Canvas.Log.Named({"FillRoundRect", "FillEllipse", "DrawPolyline", "DrawText"});
  }
  // This is the content box in page coordinates; padding lies outside it. The element must exist
  // and have a box, as neither is checked.
  TLumoraPosition ContentBox(const std::string& id) {
    return Document->FindElementById(id)->GetRenderItem()->GetAbsolutePosition();
  }

  testing::TRecordingCanvas Canvas;
  TLumoraNativeContainer Container;
  std::unique_ptr<TLumoraDocument> Document;
};

// Builds the text the recording canvas logs, so that whole calls can be compared as strings. A
// radius of 0 is written once as "r0", any other one as "r" and eight equal numbers, two for each
// corner.
std::string RoundRect(float x, float y, float w, float h, float r, const char* color) {
  std::string radii = "r0";
  if (r != 0) {
    radii = "r";
    for (int i = 0; i < 8; ++i) radii += (i ? "," : "") + LogNumber(r);
  }
  return "FillRoundRect " + LogNumber(x) + " " + LogNumber(y) + " " + LogNumber(w) + " " +
         LogNumber(h) + " " + radii + " " + color;
}

TEST(FormControlsTest, CheckBoxFacesScaleWithTheirBox) {
  // The box sits at (0, 0) on its own line; u is a 24th of its width.
  TPaintedControls page(
      "<div><input id=on24 type=checkbox checked></div><div><input id=off48 type=checkbox></div>"
      "<div><input id=on16 type=checkbox checked disabled></div>",
      "#on24 { width: 24px; height: 24px } #off48 { width: 48px; height: 48px }");
  // At 24 px one unit is 1 px: the rim is inset by 2.5 with a side of 19, as 2.5 + 19 + 2.5 = 24,
  // and the face by 3.5 with a side of 17. At 48 px all of it doubles, to insets of 5 and 7, sides
  // of 38 and 34 and a radius of 8. The unchecked box has no tick and so makes two calls.
  const TLumoraPosition on24 = page.ContentBox("on24");
  ASSERT_FLOAT_EQ(on24.Width, 24);
  const float x = on24.X, y = on24.Y;
  EXPECT_EQ(page.Paint("on24"), (std::vector<std::string>{
                                    RoundRect(x + 2.5f, y + 2.5f, 19, 19, 4, "#0061A9FF"),
                                    RoundRect(x + 3.5f, y + 3.5f, 17, 17, 4, "#0070C9FF"),
                                    "DrawPolyline " + LogNumber(x + 7) + "," + LogNumber(y + 12) +
                                        "," + LogNumber(x + 10) + "," + LogNumber(y + 15) + "," +
                                        LogNumber(x + 17) + "," + LogNumber(y + 8) + " #FFFFFFFF 2",
                                }));
  const TLumoraPosition off48 = page.ContentBox("off48");
  EXPECT_EQ(page.Paint("off48"), (std::vector<std::string>{
                                     RoundRect(off48.X + 5, off48.Y + 5, 38, 38, 8, "#A0A0A0FF"),
                                     RoundRect(off48.X + 7, off48.Y + 7, 34, 34, 8, "#FFFFFFFF"),
                                 }));
  // At its own 16 px the tick is 1.33 px wide; disabled and checked is grey.
  const std::vector<std::string> on16 = page.Paint("on16");
  // Stops the test before the indexing below would run past the end of a shorter list.
  ASSERT_EQ(on16.size(), 3u);
  EXPECT_TRUE(on16[0].ends_with("#787878FF")) << on16[0];
  EXPECT_TRUE(on16[1].ends_with("#8C8C8CFF")) << on16[1];
  // The expected width is worked out in float, as 2 units of 16/24 px each, so that it prints the
  // same digits as the logged one.
  EXPECT_TRUE(on16[2].ends_with("#FFFFFFFF " + LogNumber(2 * (16.0f / 24)))) << on16[2];
}

TEST(FormControlsTest, RadioFacesAreCirclesAroundTheCentre) {
  TPaintedControls page(
      "<div><input id=on type=radio checked style='width: 24px; height: 24px'></div>"
      "<div><input id=off type=radio disabled></div>");
  const TLumoraPosition on = page.ContentBox("on");
  const float cx = on.X + 12, cy = on.Y + 12;
  // The canvas logs an ellipse by its bounding box, so a circle of radius r becomes the corner (cx
  // - r, cy - r) and a size of 2r. Radius 9.5 gives a rim 19 across, the same as the check box's
  // at this size, and the dot is 8 across.
  auto ellipse = [&](float r, const char* color) {
    return "FillEllipse " + LogNumber(cx - r) + " " + LogNumber(cy - r) + " " + LogNumber(2 * r) +
           " " + LogNumber(2 * r) + " " + color;
  };
  EXPECT_EQ(page.Paint("on"),
            (std::vector<std::string>{ellipse(9.5f, "#0061A9FF"), ellipse(8.5f, "#0070C9FF"),
                                      ellipse(4, "#FFFFFFFF")}));
  const std::vector<std::string> off = page.Paint("off");
  // Unchecked and disabled: a faint ring around a light face.
  ASSERT_EQ(off.size(), 2u);
  EXPECT_TRUE(off[0].ends_with("#BEBEBEFF")) << off[0];
  EXPECT_TRUE(off[1].ends_with("#F0F0F0FF")) << off[1];
}

// The colour of each painted call: the first word that is one.
std::vector<std::string> ColorsOf(const std::vector<std::string>& calls) {
  std::vector<std::string> colors;
  for (const std::string& call : calls) {
    // A caption may itself hold " #", so a match counts as a colour only if the word is exactly
    // "#" and eight digits long. With the space before it that puts the word's end at + 10, and
    // shorter or longer words are skipped.
    size_t at = call.find(" #");
    // At the last word of a call find gives npos, and the min turns that into the length of the
    // text.
    auto wordEnd = [&](size_t from) { return std::min(call.find(' ', from + 1), call.size()); };
    while (at != std::string::npos && wordEnd(at) != at + 10) at = call.find(" #", at + 1);
    // A call without a colour still adds an entry, so the result keeps one item per call and stays
    // lined up with them.
    colors.push_back(at == std::string::npos ? "?" : call.substr(at + 1, 9));
  }
  return colors;
}

TEST(FormControlsTest, ButtonFacesFollowStateAndAuthorStyling) {
  TPaintedControls page(
      "<div><button id=plain>Go</button></div><div><button id=off disabled>Go</button></div>"
      "<div><button id=bg>Go</button></div><div><button id=offbg disabled>Go</button></div>"
      "<div><button id=bordered disabled></button></div><div><input id=bare type=submit value=''>"
      "</div><div><input id=styled type=submit value=''></div>",
      "#bg, #offbg { background-color: #123456; color: #00ff00 }"
      "#bordered { border: 3px solid #ff0000 } #styled { background-color: #fff }");
  // The number of colours also states which parts are painted: bg has no rim or face, while offbg
  // gets both on top of its background. The empty value shows the word "Button" on the plain face
  // of bare, but on styled, with an author background, no text is drawn at all.
  struct TCase {
    const char* Id;
    int Pseudo;                       // -1 for none
    std::vector<std::string> Colors;  // the CSS background first, then rim, face and text
    const char* Caption;
  } cases[] = {
      {"plain", -1, {"#B9B9B9FF", "#EFEFEFFF", "#000000FF"}, "Go"},
      {"plain", psid_hover, {"#AAAAAAFF", "#E4E4E4FF", "#000000FF"}, "Go"},
      {"plain", psid_active, {"#969696FF", "#C8C8C8FF", "#000000FF"}, "Go"},
      {"off", -1, {"#CECECEFF", "#EFEFEFFF", "#A9A9A9FF"}, "Go"},
      // An author background replaces the face; the caption takes the CSS
      // colour, or grey when disabled over a face of the author's colour.
      {"bg", -1, {"#123456FF", "#00FF00FF"}, "Go"},
      {"offbg", -1, {"#123456FF", "#CECECEFF", "#123456FF", "#A9A9A9FF"}, "Go"},
      // A disabled author border makes the rim; an empty caption stays empty.
      {"bordered", -1, {"#FF0000FF", "#EFEFEFFF"}, nullptr},
      {"bare", -1, {"#B9B9B9FF", "#EFEFEFFF", "#000000FF"}, "Button"},
      {"styled", -1, {"#FFFFFFFF"}, nullptr},
  };
  for (const TCase& c : cases) {
    TLumoraElement* button = page.Document->FindElementById(c.Id);
    // The state is set on the element itself and taken off again after painting, because several
    // cases share the button "plain" and the next one must start without it.
    if (c.Pseudo >= 0) button->SetPseudoClass(c.Pseudo, true);
    const std::vector<std::string> calls = page.Paint(c.Id);
    if (c.Pseudo >= 0) button->SetPseudoClass(c.Pseudo, false);
    EXPECT_EQ(ColorsOf(calls), c.Colors) << c.Id << " " << c.Pseudo;
    if (c.Caption) {
      ASSERT_FALSE(calls.empty());
      // The text is drawn last, over the face. The space after the caption in the pattern keeps a
      // longer word that merely begins with it from passing.
      EXPECT_TRUE(calls.back().starts_with(std::string("DrawText ") + c.Caption + " "))
          << calls.back();
    }
  }
}

TEST(FormControlsTest, ButtonFaceGeometryAndCaptionPlacement) {
  // The face is the padding box, with a 1 px rim or the author's border
  // width; the caption is centred in it.
  TPaintedControls page("<button id=b>Go</button><button id=thick>Go</button>",
                        "#b { padding: 4px 10px; font-size: 20px }"
                        "#thick { border: 3px solid #00f; padding: 0; font-size: 20px }");
  const TLumoraPosition content = page.ContentBox("b");
  ASSERT_FLOAT_EQ(content.Width, 20);  // "Go" at 10px a character
  // The content box is widened by the padding to get the face: 20 + 2 * 10 = 40 wide and 4 + 4 = 8
  // higher than the content.
  const float fx = content.X - 10, fy = content.Y - 4, fw = 40, fh = content.Height + 8;
  const std::vector<std::string> calls = page.Paint("b");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], RoundRect(fx, fy, fw, fh, 0, "#B9B9B9FF"));
  EXPECT_EQ(calls[1], RoundRect(fx + 1, fy + 1, fw - 2, fh - 2, 0, "#EFEFEFFF"));
  // The caption is centred by hand: (40 - 20) / 2 = 10 from the left, and half of what the 25 px
  // line leaves of the face's height from the top. The last two numbers are the size of the whole
  // face, not of the text.
  EXPECT_TRUE(calls[2].ends_with("#000000FF " + LogNumber(fx + 10) + " " +
                                 LogNumber(fy + (fh - 25) / 2) + " " + LogNumber(fw) + " " +
                                 LogNumber(fh)))
      << calls[2];

  // The author's border width is used for the rim of a disabled button, so the state is set here,
  // after layout, and the sizes stay as they were.
  page.Document->FindElementById("thick")->SetPseudoClass(psid_disabled, true);
  const TLumoraPosition thick = page.ContentBox("thick");
  const std::vector<std::string> faces = page.Paint("thick");
  ASSERT_EQ(faces.size(), 3u);
  // With no padding the content box is the padding box, and the face lies 3 px inside it on each
  // side, hence 6 less in width and height. The border itself is outside this box.
  EXPECT_EQ(faces[1],
            RoundRect(thick.X + 3, thick.Y + 3, thick.Width - 6, thick.Height - 6, 0, "#EFEFEFFF"));
}

TEST(FormControlsTest, WithoutTheNativeContainerOnlyCssPaints) {
  testing::TFakeContainer container;
  auto document = TLumoraDocument::CreateFromString(
      "<body style='margin:0'><input id=box type=checkbox checked><button id=b>Go</button>"
      "<input id=r type=radio>",
      &container, "", "");
  document->Render(800);
  container.Log.Clear();
  // Walks every box of the page and not a single element, so that a caption drawn from anywhere
  // would be logged. The button does have the caption "Go", which makes the empty text log
  // meaningful.
  testing::PaintBoxes(*document->GetRootRenderItem(), 0, 0);
  EXPECT_TRUE(container.Log.Named({"DrawText"}).empty());
  const TLumoraRenderItem* box = document->FindElementById("box")->GetRenderItem();
  // The check box keeps its default size of 16 by 16 even though nothing paints its face, so
  // layout does not depend on the native container.
  EXPECT_FLOAT_EQ(box->Pos.Width, 16);
  EXPECT_FLOAT_EQ(box->Pos.Height, 16);
}

}  // namespace
}  // namespace lumora
