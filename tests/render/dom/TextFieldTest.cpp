// Text inputs and text areas on pages built over the fake container, whose
// 16px default font makes every code point 8px wide and every line 20px high.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocumentTestPage.h"
#include "render/dom/ElTextInput.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StringId.h"

namespace lumora {
namespace {

using testing::TBuiltPage;

// OnKeyDown takes its modifiers as one bit mask, so these two can be or-ed together, as in kCtrl |
// kShift, and 0 stands for a plain key.
constexpr int32_t kShift = ssShift, kCtrl = ssCtrl;
// Positions in a field are byte offsets into its UTF-8 value, so this letter moves a caret by 2,
// while it counts as one character for maxlength and takes 8px like any other.
const std::string E_ACUTE = "\u00E9";  // two bytes

// A page holding one field with id "f".
class TFieldPage : public TBuiltPage {
 public:
  explicit TFieldPage(const std::string& field) : TBuiltPage(field) {}
  TLumoraElTextBase& Field() {
    auto* field = dynamic_cast<TLumoraElTextBase*>(Find("f"));
    if (!field) {
      ADD_FAILURE() << "no text field";
      static TLumoraElTextInput none(nullptr);
      return none;
    }
    return *field;
  }
  // Gives the two ends as stored, not sorted: the start is the anchor and the end is the side that
  // moves. A selection made backwards from 4 therefore reads "4..0", and an end that is not set
  // reads -1.
  std::string Selection() {
    TLumoraElTextBase& field = Field();
    return std::to_string(field.GetSelStart()) + ".." + std::to_string(field.GetSelEnd());
  }
};

TEST(TextFieldTest, StepsByLeadBytes) {
  const std::string text = "a" + E_ACUTE + "\u20AC\U0001F600";  // 1 + 2 + 3 + 4 bytes
  struct TCase {
    int32_t Pos, Next, Prev;
  };
  // The character boundaries are 0, 1, 3, 6 and 10. Positions outside the text are clamped, so -2
  // steps on to 1 and 99 steps back to 6. Position 4 lies inside the three-byte character that
  // starts at 3: stepping forward leaves it at 6, and stepping back goes to its own start, not to
  // the character before.
  const TCase cases[] = {{-2, 1, 0}, {0, 1, 0},   {1, 3, 0},   {3, 6, 1},
                         {6, 10, 3}, {10, 10, 6}, {99, 10, 6}, {4, 6, 3}};
  for (const TCase& c : cases) {
    EXPECT_EQ(NextCharPos(text, c.Pos), c.Next) << c.Pos;
    EXPECT_EQ(PrevCharPos(text, c.Pos), c.Prev) << c.Pos;
  }
  EXPECT_EQ(CodePointCount(text), 4);
  EXPECT_EQ(CodePointCount(""), 0);
  // A lead byte cut off by the end counts once and steps to the end.
  EXPECT_EQ(NextCharPos("\xE2\x82", 0), 2);
  EXPECT_EQ(CodePointCount("\xE2\x82"), 1);
}

TEST(TextFieldTest, FactoryMakesFieldsForTextTypesAndTextareas) {
  // The type is matched without regard to case, and both a missing type and "number" give a plain
  // text input. The checkbox is the counterexample, which must not become a text field.
  TBuiltPage page(
      "<input id=none><input id=text type=TEXT><input id=pw type=password>"
      "<input id=search type=search><input id=num type=number><input id=box type=checkbox>"
      "<textarea id=area></textarea>");
  for (const char* id : {"none", "text", "pw", "search", "num"}) {
    auto* input = dynamic_cast<TLumoraElTextInput*>(page.Find(id));
    // An assertion rather than an expectation, because the next lines dereference the pointer.
    ASSERT_NE(input, nullptr) << id;
    EXPECT_TRUE(input->IsReplaced());
    EXPECT_TRUE(input->IsFocusable());
    EXPECT_FALSE(input->IsMultiLine());
    EXPECT_EQ(page.Css(id).Display, TLumoraDisplay::InlineBlock) << id;
  }
  EXPECT_EQ(dynamic_cast<TLumoraElTextBase*>(page.Find("box")), nullptr);
  auto* area = dynamic_cast<TLumoraElTextArea*>(page.Find("area"));
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->IsMultiLine());
  EXPECT_EQ(area->DumpGetName(), "textarea");
  EXPECT_EQ(page.Find("pw")->DumpGetName(), "input type=\"password\"");
  // The dump name tells password fields apart from the rest but not search from text.
  EXPECT_EQ(page.Find("search")->DumpGetName(), "input type=\"text\"");
}

TEST(TextFieldTest, ReadsItsAttributes) {
  // The mixed-case type and the blanks around the 7 are deliberate: both attributes must still be
  // understood.
  TFieldPage page(
      "<input id=f type=Password value='a\xC3\xA9z' placeholder=hint readonly maxlength=' 7 '>");
  TLumoraElTextBase& field = page.Field();
  EXPECT_EQ(field.GetValue(), "a" + E_ACUTE + "z");
  EXPECT_TRUE(field.IsPassword());
  // One bullet stands for each code point, not each byte: the value has 4 bytes but 3 characters.
  // Offsets in the shown text and in the value can therefore differ.
  EXPECT_EQ(field.GetShownText(), "\u2022\u2022\u2022");
  EXPECT_EQ(field.GetPlaceholder(), "hint");
  EXPECT_TRUE(field.IsReadOnly());
  EXPECT_EQ(field.GetMaxLength(), 7);
  EXPECT_FALSE(field.IsDisabled());

  // Present with any value, the empty one included.
  TFieldPage disabled("<input id=f disabled=''>");
  EXPECT_TRUE(disabled.Field().IsDisabled());
  // Disabled and read-only are separate states: a disabled field cannot take the focus, yet does
  // not report itself as read-only.
  EXPECT_FALSE(disabled.Field().IsFocusable());
  EXPECT_FALSE(disabled.Field().IsReadOnly());

  // Bytes that are not UTF-8 never reach the value.
  TFieldPage broken("<input id=f>");
  // 0xFF can never occur in UTF-8 and 0xC3 is a lead byte with nothing after it. Each is replaced
  // by its own U+FFFD, which is three bytes long, so the value ends up 7 bytes long.
  broken.Field().InsertText("a\xFF\xC3");
  EXPECT_EQ(broken.Field().GetValue(), "a\uFFFD\uFFFD");
}

TEST(TextFieldTest, NumericAttributesAreCheckedAndCapped) {
  struct TCase {
    const char* Text;
    int32_t MaxLength, Size;
  };
  // The same text goes into maxlength and size, which treat it differently. A maxlength that does
  // not parse becomes -1, meaning no limit, while 0 and -4 are kept as they are. A size that is
  // not a positive number falls back to 20. Trailing letters spoil the whole number, so "5px" is
  // not read as 5. The last row does not fit even in 64 bits and must still end at the cap, not
  // wrap around or count as unparsable.
  const TCase cases[] = {
      {nullptr, -1, 20},
      {"5", 5, 5},
      {"+3", 3, 3},
      {"0", 0, 20},
      {"-4", -4, 20},
      {"abc", -1, 20},
      {"5px", -1, 20},
      {"", -1, 20},
      {"2000000000", kMaxTextFieldMaxLength, kMaxTextFieldColumns},
      {"99999999999999999999", kMaxTextFieldMaxLength, kMaxTextFieldColumns},
  };
  for (const TCase& c : cases) {
    // A null text leaves both attributes out, which is a different case from the empty string,
    // where both are present with no value.
    const std::string attributes =
        c.Text ? std::string(" maxlength='") + c.Text + "' size='" + c.Text + "'" : "";
    TFieldPage page("<input id=f" + attributes + ">");
    auto& input = dynamic_cast<TLumoraElTextInput&>(page.Field());
    EXPECT_EQ(input.GetMaxLength(), c.MaxLength) << (c.Text ? c.Text : "absent");
    EXPECT_EQ(input.GetSize(), c.Size) << (c.Text ? c.Text : "absent");
  }

  struct TAreaCase {
    const char* Attributes;
    int32_t Rows, Cols;
  };
  // Zero and text that is no number fall back to the defaults of 2 rows and 20 columns, and huge
  // numbers stop at the caps.
  const TAreaCase areaCases[] = {
      {"", 2, 20},
      {"rows=5 cols=10", 5, 10},
      {"rows=0 cols=x", 2, 20},
      {"rows=2000000000 cols=2000000000", kMaxTextFieldRows, kMaxTextFieldColumns},
  };
  for (const TAreaCase& c : areaCases) {
    // The content is longer than the maxlength given here, so a limit read by mistake would have
    // something to act on.
    TFieldPage page(std::string("<textarea id=f ") + c.Attributes +
                    " maxlength=3>abcdef</textarea>");
    auto& area = dynamic_cast<TLumoraElTextArea&>(page.Field());
    EXPECT_EQ(area.GetRows(), c.Rows) << c.Attributes;
    EXPECT_EQ(area.GetCols(), c.Cols) << c.Attributes;
    // A text area has no length limit.
    EXPECT_EQ(area.GetMaxLength(), -1);
  }
}

TEST(TextFieldTest, TextareaValueIsItsTextWithoutTheFirstLineFeed) {
  struct TCase {
    const char* Html;
    std::string Value;
  };
  // Runs of blanks and line feeds inside the text are kept as written, and character references
  // arrive decoded.
  const TCase cases[] = {
      {"<textarea id=f>one  two\nthree</textarea>", "one  two\nthree"},
      {"<textarea id=f>\r\n\nx &lt;b&gt; y</textarea>", "x <b> y"},
      {"<textarea id=f></textarea>", ""},
  };
  for (const TCase& c : cases) {
    TFieldPage page(c.Html);
    EXPECT_EQ(page.Field().GetValue(), c.Value) << c.Html;
  }
}

TEST(TextFieldTest, TypingAndDeletingTakeWholeCharacters) {
  TFieldPage page("<input id=f value=a>");
  TLumoraElTextBase& field = page.Field();
  page.Document->SetFocus(&field);  // the caret goes to the end
  // The caret starts at 1, after the "a", and moves on by the two bytes typed, to 3.
  EXPECT_TRUE(field.OnKeyPress(E_ACUTE));
  EXPECT_EQ(field.GetValue(), "a" + E_ACUTE);
  EXPECT_EQ(field.GetCaretPos(), 3);
  EXPECT_TRUE(field.OnKeyDown(vkLeft, 0));
  EXPECT_EQ(field.GetCaretPos(), 1);
  EXPECT_TRUE(field.OnKeyDown(vkRight, 0));
  // Backspace from 3 has to take both bytes of the letter. Removing a single byte would leave a
  // broken sequence in the value.
  EXPECT_TRUE(field.OnKeyDown(vkBack, 0));
  EXPECT_EQ(field.GetValue(), "a");
  EXPECT_EQ(field.GetCaretPos(), 1);
  EXPECT_TRUE(field.IsValueDirty());

  // Control characters come as keys, never as text.
  for (const char* control : {"\n", "\r", "\t", "\x08"}) EXPECT_FALSE(field.OnKeyPress(control));
  EXPECT_EQ(field.GetValue(), "a");

  field.SetCaret(0);
  // Delete takes the character after the caret, so the caret is first put in front of the
  // remaining "a".
  EXPECT_TRUE(field.OnKeyDown(vkDelete, 0));
  EXPECT_EQ(field.GetValue(), "");
  // Handled at the ends too, changing nothing.
  EXPECT_TRUE(field.OnKeyDown(vkDelete, 0));
  EXPECT_TRUE(field.OnKeyDown(vkBack, 0));
  EXPECT_EQ(field.GetCaretPos(), 0);
}

TEST(TextFieldTest, MaxLengthCutsPastesAndUndoRestoresTheLastAttempt) {
  TFieldPage page("<input id=f maxlength=5 value=abcd>");
  TLumoraElTextBase& field = page.Field();
  page.Document->SetFocus(&field);
  // With 4 of 5 characters used, a paste of three is cut to its first one, not refused as a whole.
  page.Container.Clipboard = "xyz";
  EXPECT_TRUE(field.OnKeyDown(vkV, kCtrl));
  EXPECT_EQ(field.GetValue(), "abcdx");
  EXPECT_EQ(field.GetCaretPos(), 5);
  // Full: nothing goes in, yet the attempt saves its own undo copy.
  EXPECT_TRUE(field.OnKeyDown(vkV, kCtrl));
  // A key press that adds nothing because the field is full still counts as handled.
  EXPECT_TRUE(field.OnKeyPress("q"));
  EXPECT_EQ(field.GetValue(), "abcdx");
  // There is a single undo copy, and each attempt overwrites it. The first paste saved "abcd", but
  // the two attempts on the full field replaced that with "abcdx". Undo therefore restores the
  // same text and uses up the copy.
  EXPECT_TRUE(field.OnKeyDown(vkZ, kCtrl));
  EXPECT_EQ(field.GetValue(), "abcdx");
  EXPECT_FALSE(field.HasUndo());

  // Code points are counted, not bytes; a selection makes room first.
  TFieldPage wide("<input id=f maxlength=3 value=ab>");
  TLumoraElTextBase& other = wide.Field();
  other.SetCaret(2);
  // Two characters are in and the limit is 3, so one of the two letters fits. The value then has 4
  // bytes, which a limit counted in bytes would not have allowed.
  other.InsertText(E_ACUTE + E_ACUTE);
  EXPECT_EQ(other.GetValue(), "ab" + E_ACUTE);
  other.SelectAllText();
  // The selected text is removed before the room is counted, so all 3 characters are free and the
  // first three of the four inserted go in.
  other.InsertText(E_ACUTE + "cde");
  EXPECT_EQ(other.GetValue(), E_ACUTE + "cd");
}

TEST(TextFieldTest, UndoIsOneLevelDeep) {
  TFieldPage page("<input id=f value=abc>");
  TLumoraElTextBase& field = page.Field();
  EXPECT_FALSE(field.OnKeyDown(vkZ, kCtrl));  // nothing to undo yet
  field.SetCaret(3);
  // Each typed letter saves its own copy: "abc" before the "d", then "abcd" before the "e". Only
  // the second copy is left to restore.
  field.OnKeyPress("d");
  field.OnKeyPress("e");
  field.SetCaret(1);
  // Shift makes no difference to undo. The caret comes back at 4, the end of the restored text,
  // and not at the 1 it was set to just before.
  EXPECT_TRUE(field.OnKeyDown(vkZ, kCtrl | kShift));
  EXPECT_EQ(field.GetValue(), "abcd");
  EXPECT_EQ(field.GetCaretPos(), 4);
  EXPECT_EQ(field.GetSelStart(), -1);
  // Undo consumes its copy and does not save the text it replaced, so a second press finds nothing
  // and does not act as redo.
  EXPECT_FALSE(field.OnKeyDown(vkZ, kCtrl));
  EXPECT_EQ(field.GetValue(), "abcd");
  // Z without Ctrl is a letter key, which the field leaves to typed text.
  field.OnKeyPress("f");
  // The "f" has just created a new undo copy, so the refusal comes from the missing Ctrl and not
  // from having nothing to undo.
  EXPECT_FALSE(field.OnKeyDown(vkZ, 0));
  EXPECT_EQ(field.GetValue(), "abcdf");
}

TEST(TextFieldTest, WordMovesStepOverPunctuation) {
  struct TCase {
    const char* Value;
    int32_t From, Direction, To;
  };
  // Moving forward skips the rest of the current word and then the punctuation and blanks up to
  // the next word: in "abc, def" that leads from 0 over offsets 3 and 4 to 5. Moving back skips
  // the separators first and then the word, so 5 goes to 0. Hyphen and underscore belong to words,
  // which is why "ab-cd_e f" runs from 0 to 8. Without a further word the move stops at the end of
  // the text.
  const TCase cases[] = {
      {"abc, def", 0, 1, 5},
      {"abc, def", 8, -1, 5},
      {"abc, def", 5, -1, 0},
      {"abc, def", 5, 1, 8},
      {"abc, def", 3, 1, 5},
      {"abc, def", 4, -1, 0},
      {"ab-cd_e f", 0, 1, 8},
      {"x (y) z", 1, 1, 3},
      {"x (y) z", 7, -1, 6},
      // Bytes above 0x7F are word bytes.
      {"\xC3\xA9t\xC3\xA9 a", 0, 1, 6},
      {"...", 0, 1, 3},
      {"...", 3, -1, 0},
      {"", 0, 1, 0},
  };
  for (const TCase& c : cases) {
    TFieldPage page(std::string("<input id=f value='") + c.Value + "'>");
    TLumoraElTextBase& field = page.Field();
    field.SetCaret(c.From);
    // The key is reported as handled even where the caret cannot move, as in the empty value.
    EXPECT_TRUE(field.OnKeyDown(c.Direction < 0 ? vkLeft : vkRight, kCtrl));
    EXPECT_EQ(field.GetCaretPos(), c.To) << c.Value << " from " << c.From;
  }
}

TEST(TextFieldTest, DoubleClickSelectsTheWordAtOrBeforeTheCaret) {
  struct TCase {
    const char* Value;
    int32_t Caret;
    const char* Selection;  // "" for no word
  };
  // The word under the caret wins; otherwise the word ending right at the caret is taken. In
  // "abc-def ghi", 7 is the blank after the first word and selects that word, while 8 is already
  // on the "g". In "a, b", position 2 has a blank after it and a comma before it, so nothing is
  // selected. A word that starts further on is not searched for, as " x" shows.
  const TCase cases[] = {
      {"abc-def ghi", 5, "abc-def"},
      {"abc-def ghi", 7, "abc-def"},
      {"abc-def ghi", 0, "abc-def"},
      {"abc-def ghi", 11, "ghi"},
      {"abc-def ghi", 8, "ghi"},
      {"a, b", 2, ""},
      {"a, b", 0, "a"},
      {" x", 0, ""},
      {"", 0, ""},
  };
  for (const TCase& c : cases) {
    TFieldPage page(std::string("<input id=f value='") + c.Value + "'>");
    TLumoraElTextBase& field = page.Field();
    field.SetCaret(c.Caret);
    EXPECT_EQ(field.OnDoubleClick(), *c.Selection != 0) << c.Value << " at " << c.Caret;
    EXPECT_EQ(field.GetSelectedText(), c.Selection) << c.Value << " at " << c.Caret;
    // After a successful double click the caret sits at the end of the word, wherever in it the
    // click landed.
    if (*c.Selection) {
      EXPECT_EQ(field.GetCaretPos(), field.GetSelEnd());
    }
  }
}

TEST(TextFieldTest, ShiftMovesSelectFromTheCaret) {
  TFieldPage page("<input id=f value=abcdefgh>");
  TLumoraElTextBase& field = page.Field();
  field.SetCaret(2);
  // The first shifted move fixes the anchor at the old caret, 2, and the following ones move the
  // other end to 5.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(field.OnKeyDown(vkRight, kShift));
  EXPECT_EQ(page.Selection(), "2..5");
  EXPECT_EQ(field.GetSelectedText(), "cde");
  // A plain move starts from the caret, not the selection's edge.
  EXPECT_TRUE(field.OnKeyDown(vkLeft, 0));
  EXPECT_FALSE(field.HasSelection());
  EXPECT_EQ(field.GetCaretPos(), 4);

  // Back over the anchor: the anchor stays, the other end moves.
  EXPECT_TRUE(field.OnKeyDown(vkLeft, kShift | kCtrl));
  EXPECT_EQ(page.Selection(), "4..0");
  EXPECT_TRUE(field.OnKeyDown(vkEnd, kShift));
  EXPECT_EQ(page.Selection(), "4..8");
  EXPECT_TRUE(field.OnKeyDown(vkHome, 0));
  EXPECT_EQ(field.GetCaretPos(), 0);
  EXPECT_FALSE(field.HasSelection());

  // Select all leaves the caret; typing replaces the selection.
  EXPECT_TRUE(field.OnKeyDown(vkA, kCtrl));
  EXPECT_EQ(page.Selection(), "0..8");
  EXPECT_EQ(field.GetCaretPos(), 0);
  EXPECT_FALSE(field.OnKeyDown(vkA, 0));
  // The caret is still at 0 here, so the result shows that typing removes the selected range and
  // does not just insert at the caret.
  field.OnKeyPress("z");
  EXPECT_EQ(field.GetValue(), "z");
}

TEST(TextFieldTest, ClipboardKeys) {
  TFieldPage page("<input id=f value='one two'>");
  TLumoraElTextBase& field = page.Field();
  // Copy and cut without a selection report the key as unhandled and leave the clipboard alone, as
  // the log further down confirms.
  EXPECT_FALSE(field.OnKeyDown(vkC, kCtrl));  // no selection
  EXPECT_FALSE(field.OnKeyDown(vkX, kCtrl));
  field.SetCaret(0);
  field.OnDoubleClick();
  EXPECT_TRUE(field.OnKeyDown(vkC, kCtrl));
  EXPECT_EQ(page.Container.Clipboard, "one");
  EXPECT_EQ(field.GetValue(), "one two");
  EXPECT_TRUE(field.OnKeyDown(vkX, kCtrl));
  EXPECT_EQ(field.GetValue(), " two");
  field.OnKeyDown(vkEnd, 0);
  EXPECT_TRUE(field.OnKeyDown(vkV, kCtrl));
  EXPECT_EQ(field.GetValue(), " twoone");
  // There is one entry for the copy and one for the cut. The two refused keys at the start and the
  // paste wrote nothing.
  EXPECT_EQ(page.Container.Log.Named({"SetClipboardText"}),
            (std::vector<std::string>{"SetClipboardText one", "SetClipboardText one"}));
  // Cut saved the text before it for undo.
  field.SetCaret(0);
  field.OnKeyDown(vkRight, kShift);
  field.OnKeyDown(vkX, kCtrl);
  EXPECT_EQ(field.GetValue(), "twoone");
  field.OnKeyDown(vkZ, kCtrl);
  EXPECT_EQ(field.GetValue(), " twoone");
}

TEST(TextFieldTest, PasswordsNeverLeaveTheField) {
  TFieldPage page("<input id=f type=password value=secret>");
  TLumoraElTextBase& field = page.Field();
  page.Container.Clipboard = "before";
  // Everything is selected first, so copy and cut are refused because of the field's type and not
  // for lack of a selection.
  field.OnKeyDown(vkA, kCtrl);
  EXPECT_FALSE(field.OnKeyDown(vkC, kCtrl));
  EXPECT_FALSE(field.OnKeyDown(vkX, kCtrl));
  EXPECT_EQ(page.Container.Clipboard, "before");
  EXPECT_EQ(field.GetValue(), "secret");
  EXPECT_TRUE(page.Container.Log.Named({"SetClipboardText"}).empty());
  // Pasting into a password field works.
  EXPECT_TRUE(field.OnKeyDown(vkV, kCtrl));
  EXPECT_EQ(field.GetValue(), "before");
}

TEST(TextFieldTest, PastedLineBreaksBecomeSpacesOnlyInSingleLineFields) {
  struct TCase {
    const char* Clipboard;
    const char* Input;
  };
  // A carriage return followed by a line feed becomes one space, and any other break becomes one
  // of its own. The reverse order "\n\r" is not a pair and gives two spaces. In "a\r\r\nb" the
  // first return stands alone and the rest is a pair, so it also gives two.
  const TCase cases[] = {
      {"a\r\nb", "a b"}, {"a\n\nb", "a  b"},   {"a\rb\r", "a b "},
      {"\n\r", "  "},    {"a\r\r\nb", "a  b"},
  };
  for (const TCase& c : cases) {
    TBuiltPage page("<input id=i><textarea id=t></textarea>");
    page.Container.Clipboard = c.Clipboard;
    auto* input = dynamic_cast<TLumoraElTextBase*>(page.Find("i"));
    auto* area = dynamic_cast<TLumoraElTextBase*>(page.Find("t"));
    ASSERT_TRUE(input && area);
    EXPECT_TRUE(input->OnKeyDown(vkV, kCtrl));
    EXPECT_TRUE(area->OnKeyDown(vkV, kCtrl));
    EXPECT_EQ(input->GetValue(), c.Input);
    EXPECT_EQ(area->GetValue(), c.Clipboard);
  }
  // The area then holds a carriage return at the end of its first line.
  TFieldPage page("<textarea id=f></textarea>");
  page.Container.Clipboard = "a\r\nb";
  page.Field().OnKeyDown(vkV, kCtrl);
  // Lines are split at line feeds alone, so the carriage return stays behind as part of the first
  // line.
  EXPECT_EQ(page.Field().LineCount(), 2);
  EXPECT_EQ(page.Field().GetLine(0), "a\r");
}

TEST(TextFieldTest, ReadOnlyFieldsMoveAndCopyButDoNotChange) {
  TFieldPage page("<input id=f readonly value='abc def'>");
  TLumoraElTextBase& field = page.Field();
  // Focus puts the caret at 7, the end. The word selection further down starts from there, so it
  // also shows that the refused edits moved nothing.
  page.Document->SetFocus(&field);
  page.Container.Clipboard = "zz";
  EXPECT_FALSE(field.OnKeyPress("x"));
  EXPECT_FALSE(field.OnKeyDown(vkBack, 0));
  EXPECT_FALSE(field.OnKeyDown(vkDelete, 0));
  EXPECT_FALSE(field.OnKeyDown(vkV, kCtrl));
  // The restriction holds for direct calls as well, not just for keys.
  field.InsertText("direct");
  EXPECT_TRUE(field.OnKeyDown(vkLeft, kCtrl | kShift));
  EXPECT_EQ(field.GetSelectedText(), "def");
  EXPECT_FALSE(field.OnKeyDown(vkX, kCtrl));
  EXPECT_TRUE(field.OnKeyDown(vkC, kCtrl));
  EXPECT_EQ(page.Container.Clipboard, "def");
  EXPECT_FALSE(field.OnKeyDown(vkZ, kCtrl));
  EXPECT_EQ(field.GetValue(), "abc def");
  // Refused edits on a read-only field save no undo copy, unlike attempts on a field that is
  // merely full.
  EXPECT_FALSE(field.HasUndo());
  EXPECT_FALSE(field.IsValueDirty());

  TFieldPage area("<textarea id=f readonly>a</textarea>");
  EXPECT_FALSE(area.Field().OnKeyDown(vkReturn, 0));
  EXPECT_EQ(area.Field().GetValue(), "a");
}

TEST(TextFieldTest, DisabledFieldsIgnoreKeysFocusAndTheMouse) {
  TFieldPage page("<input id=f disabled value=abc>");
  TLumoraElTextBase& field = page.Field();
  // Setting the caret from code works on a disabled field. That gives the later checks a position
  // other than 0 that no key, click or mouse move may change.
  field.SetCaret(1);
  for (int32_t key : {vkLeft, vkRight, vkHome, vkEnd, vkBack, vkDelete})
    EXPECT_FALSE(field.OnKeyDown(key, 0)) << key;
  EXPECT_FALSE(field.OnKeyDown(vkA, kCtrl));
  EXPECT_FALSE(field.OnKeyPress("x"));
  EXPECT_FALSE(field.OnDoubleClick());
  EXPECT_FALSE(field.OnMouseMove(20, 5));
  field.OnLButtonDown();
  EXPECT_EQ(page.Document->GetFocusedElement(), nullptr);
  EXPECT_EQ(field.GetValue(), "abc");
  EXPECT_EQ(field.GetCaretPos(), 1);
  EXPECT_FALSE(field.HasSelection());

  TFieldPage area("<textarea id=f disabled>a</textarea>");
  EXPECT_FALSE(area.Field().OnKeyDown(vkReturn, 0));
  EXPECT_FALSE(area.Field().OnKeyDown(vkLeft, 0));
}

TEST(TextFieldTest, FocusPutsTheCaretAtTheEndUnlessAPressPlacedIt) {
  TBuiltPage page("<input id=a value=hello><input id=b value=xy>");
  auto* a = dynamic_cast<TLumoraElTextBase*>(page.Find("a"));
  auto* b = dynamic_cast<TLumoraElTextBase*>(page.Find("b"));
  ASSERT_TRUE(a && b);
  page.Document->SetFocus(a);
  EXPECT_EQ(a->GetCaretPos(), 5);
  EXPECT_TRUE(a->GetCaretChanged());
  // Selects backwards from 5 to 4, so the caret kept after the focus leaves is 4 and can be told
  // apart from the end of the text.
  a->OnKeyDown(vkLeft, kShift);
  EXPECT_TRUE(a->HasSelection());
  // Leaving drops the selection and keeps the caret.
  page.Document->SetFocus(b);
  EXPECT_FALSE(a->HasSelection());
  EXPECT_EQ(a->GetCaretPos(), 4);
  EXPECT_EQ(b->GetCaretPos(), 2);
  EXPECT_TRUE(b->GetPseudoClasses() == std::vector<int32_t>{psid_focus});
  EXPECT_TRUE(a->GetPseudoClasses().empty());

  // A press takes the focus and sets the drag anchor where it landed.
  EXPECT_TRUE(a->OnLButtonDown());
  EXPECT_EQ(page.Document->GetFocusedElement(), a);
  EXPECT_EQ(a->GetCaretPos(), 0);
  EXPECT_EQ(a->GetSelStart(), 0);
  // An anchor at 0 with the end still unset means a drag may begin, but nothing is selected yet.
  EXPECT_EQ(a->GetSelEnd(), -1);
}

TEST(TextFieldTest, PointsGiveTheNearestBoundaryEarlierOnATie) {
  struct TCase {
    float X;
    int32_t Pos;
  };
  // "a", "é", "c": each 8px wide, boundaries at 0, 8, 16, 24 px.
  const TCase cases[] = {{-5, 0},    {3.9f, 0}, {4, 0},  {4.1f, 1}, {12, 1},
                         {12.5f, 3}, {20, 3},   {21, 4}, {500, 4}};
  TFieldPage page("<input id=f value='a" + E_ACUTE + "c'>");
  TLumoraElTextBase& field = page.Field();
  for (const TCase& c : cases) EXPECT_EQ(field.PosFromPoint(c.X, 0), c.Pos) << c.X;
  // The scroll offset is added to the point: 9 + 8 = 17px is nearest to the boundary at 16, which
  // is offset 3.
  field.ScrollX = 8;
  EXPECT_EQ(field.PosFromPoint(9, 0), 3);

  // A password field measures bullets and answers offsets in the value.
  TFieldPage password("<input id=f type=password value='\xC3\xA9\xC3\xA9x'>");
  // 9px is nearest to the end of the first bullet. That bullet stands for a two-byte letter, so
  // the answer is 2; 17px is after two bullets and gives 4.
  EXPECT_EQ(password.Field().PosFromPoint(9, 0), 2);
  EXPECT_EQ(password.Field().PosFromPoint(17, 0), 4);

  // A text area picks the line by y, clamped to the lines it has.
  TFieldPage area("<textarea id=f>abc\nde\nfghij</textarea>");
  struct TAreaCase {
    float X, Y;
    int32_t Pos;
  };
  // The lines start at offsets 0, 4 and 7. At y 25 the second line is hit, and x 9 is one
  // character into it, so the result is 4 + 1 = 5. An x far to the right stops at that line's end,
  // 6, and does not run on into the next line.
  const TAreaCase areaCases[] = {{9, -30, 1}, {9, 5, 1},   {9, 25, 5},
                                 {99, 25, 6}, {17, 45, 9}, {17, 900, 9}};
  for (const TAreaCase& c : areaCases)
    EXPECT_EQ(area.Field().PosFromPoint(c.X, c.Y), c.Pos) << c.X << "," << c.Y;
}

TEST(TextFieldTest, MouseDragsSelectByCharactersOrByWords) {
  TFieldPage page("<input id=f value='one two three'>");
  TLumoraElTextBase& field = page.Field();
  field.OnLButtonDown();                  // at 0, 0
  // The move returns false because the nearest boundary is the one the press already chose.
  EXPECT_FALSE(field.OnMouseMove(2, 0));  // still at 0
  // 30px is nearest to the boundary at 32, so the selection runs to offset 4.
  EXPECT_TRUE(field.OnMouseMove(30, 0));
  EXPECT_EQ(page.Selection(), "0..4");
  EXPECT_EQ(field.GetCaretPos(), 4);

  // After a double click on "two" the drag grows by whole words, keeping it.
  field.SetCaret(5);
  ASSERT_TRUE(field.OnDoubleClick());
  struct TCase {
    float X;
    const char* Selection;
  };
  // These moves form one drag on the same field, so their order matters and "two", at 4..7, stays
  // the base throughout. At 90px the nearest offset is 11, inside the last word, which is then
  // taken whole up to 13. Going left of the base flips the anchor to its far end, 7, so that "two"
  // stays selected while the moving end goes to 0.
  const TCase cases[] = {
      {90, "4..13"},  // inside "three"
      {57, "4..7"},   // on the space after "two": the word before it
      {33, "4..7"},   // inside "two"
      {10, "7..0"},   // inside "one": from the word's end back
  };
  for (const TCase& c : cases) {
    // The return value is true for each move here, even for the third, where the selection is 4..7
    // before and after.
    EXPECT_TRUE(field.OnMouseMove(c.X, 0));
    EXPECT_EQ(page.Selection(), c.Selection) << c.X;
    EXPECT_EQ(field.GetCaretPos(), field.GetSelEnd());
  }
}

TEST(TextFieldTest, TextAreaLines) {
  TFieldPage page("<textarea id=f>abcdef\nab\n\n\xC3\xA9\xC3\xA9\xC3\xA9x</textarea>");
  TLumoraElTextBase& field = page.Field();
  EXPECT_EQ(field.LineCount(), 4);
  // An end is the offset of the line's line feed, or of the end of the text for the last line; on
  // the empty third line start and end are both 10. Asking for a line past the last one gives 18,
  // the length of the text, for both.
  const int32_t starts[] = {0, 7, 10, 11, 18, 18};
  const int32_t ends[] = {6, 9, 10, 18, 18, 18};
  for (int32_t line = 0; line < 6; ++line) {
    EXPECT_EQ(field.LineStart(line), starts[line]) << line;
    EXPECT_EQ(field.LineEnd(line), ends[line]) << line;
  }
  EXPECT_EQ(field.GetLine(3), "\xC3\xA9\xC3\xA9\xC3\xA9x");

  // Up on the first line is handled and moves nothing.
  field.SetCaret(6);
  EXPECT_TRUE(field.OnKeyDown(vkUp, 0));
  EXPECT_EQ(field.GetCaretPos(), 6);
  // Down from the end of a long line to the end of a shorter one.
  EXPECT_TRUE(field.OnKeyDown(vkDown, 0));
  EXPECT_EQ(field.GetCaretPos(), 9);
  // The third line is empty, so the caret can only land at its start, and the selection covers
  // just the line feed at 9.
  EXPECT_TRUE(field.OnKeyDown(vkDown, kShift));
  EXPECT_EQ(page.Selection(), "9..10");
  // The width comes from the caret's present position, 0px on the empty line. The longer lines
  // passed earlier are not remembered, so the caret goes to 11.
  EXPECT_TRUE(field.OnKeyDown(vkDown, 0));
  EXPECT_EQ(field.GetCaretPos(), 11);
  EXPECT_TRUE(field.OnKeyDown(vkDown, 0));  // last line
  EXPECT_EQ(field.GetCaretPos(), 11);
  EXPECT_TRUE(field.OnKeyDown(vkUp, kShift));
  EXPECT_EQ(field.GetSelectedText(), "\n");

  int32_t line = 0, column = 0;
  field.SetCaret(13);
  field.GetCaretLineCol(line, column);
  EXPECT_EQ(line, 3);
  // The column is counted in bytes from the start of the line: 13 - 11 = 2, although just one
  // letter lies before the caret.
  EXPECT_EQ(column, 2);
  // Home and End keep to the line; with Ctrl they go to the text's ends.
  struct TKeyCase {
    int32_t Key, Shift, Caret;
  };
  const TKeyCase keys[] = {{vkHome, 0, 11}, {vkEnd, 0, 18}, {vkHome, kCtrl, 0}, {vkEnd, kCtrl, 18}};
  for (const TKeyCase& c : keys) {
    field.SetCaret(13);
    EXPECT_TRUE(field.OnKeyDown(c.Key, c.Shift));
    EXPECT_EQ(field.GetCaretPos(), c.Caret) << c.Key << " " << c.Shift;
  }
  // Offset 8 lies between the "a" and the "b" of the second line, so Return splits that line in
  // two.
  field.SetCaret(8);
  EXPECT_TRUE(field.OnKeyDown(vkReturn, 0));
  EXPECT_EQ(field.GetLine(1), "a");
  EXPECT_EQ(field.GetLine(2), "b");
  EXPECT_FALSE(field.OnKeyPress("\n"));
}

TEST(TextFieldTest, UpAndDownKeepTheCaretsWidthNotItsBytes) {
  // 16px into the second line is after two two-byte letters, not one.
  TFieldPage page("<textarea id=f>ab\n\xC3\xA9\xC3\xA9\xC3\xA9x</textarea>");
  TLumoraElTextBase& field = page.Field();
  // The caret is 16px into the first line. The second line starts at 3 and its first two letters
  // take 4 bytes, so the same width is reached at 7; copying the byte column would give 5, after
  // one letter.
  field.SetCaret(2);
  EXPECT_TRUE(field.OnKeyDown(vkDown, 0));
  EXPECT_EQ(field.GetCaretPos(), 7);
  EXPECT_TRUE(field.OnKeyDown(vkUp, 0));
  EXPECT_EQ(field.GetCaretPos(), 2);
  field.SetCaret(10);  // after the third letter, 24px in
  // Offset 10 is the end of the text. The first line is shorter than the caret's width, so the
  // moving end stops at that line's end, 2, and the selection runs backwards.
  EXPECT_TRUE(field.OnKeyDown(vkUp, kShift));
  EXPECT_EQ(page.Selection(), "10..2");
}

TEST(TextFieldTest, CaretOffsetsMeasureTheTextBeforeTheCaret) {
  struct TCase {
    const char* Html;
    int32_t Caret;
    float ScrollX, ScrollY, X, Y;
  };
  // The offset is the width of the shown text before the caret on its line, less the scroll
  // position. In the second case two characters give 16 - 10 = 6. The password measures one
  // bullet, not two bytes. In the last case one letter on the second line gives 8 - 3 = 5 across
  // and 20 - 15 = 5 down.
  const TCase cases[] = {
      {"<input id=f value='ab\xC3\xA9'>", 4, 0, 0, 24, 0},
      {"<input id=f value='ab\xC3\xA9'>", 2, 10, 0, 6, 0},
      {"<input id=f type=password value='\xC3\xA9\xC3\xA9'>", 2, 0, 0, 8, 0},
      {"<textarea id=f>abc\nde</textarea>", 6, 0, 0, 16, 20},
      {"<textarea id=f>abc\nde</textarea>", 5, 3, 15, 5, 5},
  };
  for (const TCase& c : cases) {
    TFieldPage page(c.Html);
    TLumoraElTextBase& field = page.Field();
    field.SetCaret(c.Caret);
    field.ScrollX = c.ScrollX;
    field.ScrollY = c.ScrollY;
    // No case expects -1, so a result that was not written shows up as a failure.
    float x = -1, y = -1;
    EXPECT_TRUE(field.GetCaretOffset(x, y));
    EXPECT_EQ(x, c.X) << c.Html << " " << c.Caret;
    EXPECT_EQ(y, c.Y) << c.Html << " " << c.Caret;
  }
  // Nothing to measure with: no container.
  auto document = TLumoraDocument::CreateFromString("<input id=f value=abc>", nullptr, "", "");
  auto* field = dynamic_cast<TLumoraElTextBase*>(testing::FindById(*document, "f"));
  ASSERT_NE(field, nullptr);
  float x = -1, y = -1;
  // Without a container the caret offset reports failure, points map to offset 0, and a paste is
  // still handled but has nothing to insert.
  EXPECT_FALSE(field->GetCaretOffset(x, y));
  EXPECT_EQ(field->PosFromPoint(100, 0), 0);
  EXPECT_TRUE(field->OnKeyDown(vkV, kCtrl));  // an empty clipboard
}

TEST(TextFieldTest, RestylesKeepWhatTheUserTypedAndClampPositions) {
  TFieldPage page("<input id=f value=hello>");
  TLumoraElTextBase& field = page.Field();
  field.SetCaret(5);
  // Leaves the caret at 4 and the anchor at 5, so the shorter value below has to pull in both
  // positions.
  field.OnKeyDown(vkLeft, kShift);
  // Untouched, the value follows the attribute; positions stay inside it.
  field.SetAttribute("value", "h\xC3\xA9");
  page.Document->Restyle();
  EXPECT_EQ(field.GetValue(), "h\xC3\xA9");
  EXPECT_EQ(field.GetCaretPos(), 3);
  EXPECT_EQ(field.GetSelStart(), 3);
  // Byte 3 is inside the second letter: back to its start.
  field.SetAttribute("value", "\xC3\xA9\xC3\xA9");
  page.Document->Restyle();
  EXPECT_EQ(field.GetCaretPos(), 2);
  field.SetAttribute("value", "");
  page.Document->Restyle();
  EXPECT_EQ(field.GetCaretPos(), 0);
  EXPECT_EQ(field.GetSelStart(), 0);

  // Once edited, the user's text stays; other attributes still apply.
  field.OnKeyPress("!");
  field.SetAttribute("value", "x");
  field.SetAttribute("readonly", "");
  page.Document->Restyle();
  EXPECT_EQ(field.GetValue(), "!");
  EXPECT_TRUE(field.IsReadOnly());

  TFieldPage area("<textarea id=f>abc</textarea>");
  area.Field().SetCaret(3);
  // The same rule for an area, whose value comes from its content: the typed line break must
  // survive the restyle.
  area.Field().OnKeyDown(vkReturn, 0);
  area.Document->Restyle();
  EXPECT_EQ(area.Field().GetValue(), "abc\n");
}

TEST(TextFieldTest, TheValueStaysWithinItsByteBound) {
  // A text area has no maxlength, so the byte bound is the one limit at work here.
  TFieldPage page("<textarea id=f></textarea>");
  TLumoraElTextBase& field = page.Field();
  field.InsertText(std::string(kMaxTextFieldBytes - 1, 'a'));
  // A two-byte letter no longer fits whole; a one-byte one does.
  field.InsertText(E_ACUTE);
  EXPECT_EQ(field.GetValue().size(), size_t(kMaxTextFieldBytes - 1));
  // One byte is left, so the "b" goes in and the "c" is dropped. The refused two-byte letter above
  // had not used up that byte.
  field.InsertText("bc");
  EXPECT_EQ(field.GetValue().size(), size_t(kMaxTextFieldBytes));
  EXPECT_EQ(field.GetValue().back(), 'b');
}

}  // namespace
}  // namespace lumora
