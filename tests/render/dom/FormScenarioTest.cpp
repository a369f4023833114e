// A user filling in a small form through the document's input operations,
// on a page laid out over the fake container (every code point 8px wide,
// every line 20px high, the body without margin).
#include <gtest/gtest.h>

#include <string>

#include "PaintedPage.h"
#include "render/dom/ElFormControls.h"
#include "render/dom/ElTextInput.h"

namespace lumora {
namespace {

using testing::TPaintedPage;

const char* const Form =
    "<p id=words>Hello brave world</p>"
    "<label id=label for=agree>I agree</label><input type=checkbox id=agree>"
    "<div><input id=name></div>"
    "<div><textarea id=notes></textarea></div>"
    "<div><button id=send>Send</button></div>";
const char* const FormCss = "p{margin:0}";

class FormScenario : public ::testing::Test {
 protected:
  FormScenario() : Page(Form, FormCss) {}

  // A press and a release in the middle of the element's box.
  void Click(const char* id) {
    const TLumoraPosition box = Page.Find(id)->GetRenderItem()->GetAbsolutePosition();
    const float x = box.X + box.Width / 2, y = box.Y + box.Height / 2;
    Page.Document->OnLButtonDown(x, y, x, y, Boxes);
    Page.Document->OnLButtonUp(x, y, x, y, Boxes);
  }
  TLumoraElTextBase* Field(const char* id) {
    return dynamic_cast<TLumoraElTextBase*>(Page.Find(id));
  }
  bool Ctrl(int32_t key) { return Page.Document->KeyDown(key, ssCtrl); }

  TPaintedPage Page;
  TLumoraPositionList Boxes;
};

TEST_F(FormScenario, LabelTabTypeCopyPasteUndo) {
  auto* agree = dynamic_cast<TLumoraElCheckbox*>(Page.Find("agree"));
  ASSERT_NE(agree, nullptr);
  ASSERT_NE(Field("name"), nullptr);
  ASSERT_NE(Field("notes"), nullptr);

  // A click on the label checks its box, a second one unchecks it.
  Click("label");
  EXPECT_TRUE(agree->IsChecked());
  Click("label");
  EXPECT_FALSE(agree->IsChecked());
  Click("label");
  EXPECT_TRUE(agree->IsChecked());

  // Tab: the text input, the text area, the button, round to the input.
  ASSERT_TRUE(Page.Document->FocusNext());
  EXPECT_EQ(Page.Document->GetFocusedElement(), Page.Find("name"));
  Page.Document->FocusNext();
  EXPECT_EQ(Page.Document->GetFocusedElement(), Page.Find("notes"));
  Page.Document->FocusPrevious();
  EXPECT_EQ(Page.Document->GetFocusedElement(), Page.Find("name"));

  EXPECT_TRUE(Page.Document->KeyPress("Dear "));
  EXPECT_EQ(Field("name")->GetValue(), "Dear ");

  // A double click on "brave" (x 48..88) selects the word; Ctrl+C copies it.
  ASSERT_TRUE(Page.Document->SelectWordAt(60, 10));
  EXPECT_EQ(Page.Document->GetSelectedText(), "brave");
  ASSERT_TRUE(Page.Document->CopySelection());
  EXPECT_EQ(Page.Container.Clipboard, "brave");

  // Back in the field, Ctrl+V pastes at the caret and Ctrl+Z takes it back.
  Click("name");
  EXPECT_EQ(Page.Document->GetFocusedElement(), Page.Find("name"));
  Page.Document->KeyDown(vkEnd, 0);
  EXPECT_TRUE(Ctrl(vkV));
  EXPECT_EQ(Field("name")->GetValue(), "Dear brave");
  EXPECT_TRUE(Ctrl(vkZ));
  EXPECT_EQ(Field("name")->GetValue(), "Dear ");

  // Select all in the field and cut: the clipboard holds the field's text.
  Ctrl(vkA);
  EXPECT_TRUE(Ctrl(vkX));
  EXPECT_EQ(Page.Container.Clipboard, "Dear ");
  EXPECT_EQ(Field("name")->GetValue(), "");

  // The box stays checked through a restyle of the whole page.
  Page.Document->Render(800);
  EXPECT_TRUE(agree->IsChecked());
}

}  // namespace
}  // namespace lumora
