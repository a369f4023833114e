// The HTML and Markdown view controls driven through Qt events, offscreen:
// painting, properties, the wheel, keys, a drag selection copied to the
// clipboard, a fragment link and the cursor kinds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <fstream>
#include <iterator>
#include <string>

#include "render/markdown/MarkdownHtmlWriter.h"
#include "render/view/MarkdownView.h"

namespace lumora::testing {
namespace {

// Builds the event as Qt itself would report it. A move carries no button of its own but lists the
// left one as held, and a release lists none as held. sendEvent delivers directly, so the view has
// already reacted when this returns.
void Mouse(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, at, w.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                    type == QEvent::MouseMove ? Qt::MouseButtons(Qt::LeftButton) : held,
                    Qt::NoModifier);
  QApplication::sendEvent(&w, &event);
}

void Drag(QWidget& w, QPointF from, QPointF to) {
  Mouse(w, QEvent::MouseButtonPress, from);
  // A stop halfway makes the pointer travel like a real drag instead of jumping to its end.
  Mouse(w, QEvent::MouseMove, (from + to) / 2);
  Mouse(w, QEvent::MouseMove, to);
  Mouse(w, QEvent::MouseButtonRelease, to);
}

void Click(QWidget& w, QPointF at) {
  Mouse(w, QEvent::MouseButtonPress, at);
  Mouse(w, QEvent::MouseButtonRelease, at);
}

// The return value tells whether the view kept the key. An event that the view ignores comes back
// unaccepted, which is how Qt lets a parent widget have it.
bool Key(QWidget& w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
         const QString& text = {}) {
  QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(&w, &event);
  return event.isAccepted();
}

void Wheel(QWidget& w, QPointF at, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The pixel delta stays empty and the movement is given as an angle, where 120 stands for one
  // notch of an ordinary mouse wheel.
  QWheelEvent event(at, w.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&w, &event);
}

// Paints once, so the page is laid out as it is on screen.
void Show(QWidget& w) { w.grab(); }

std::string LongMarkdown() {
  std::string text = "# Title\n\nFirst words of the page.\n\n";
  // Blank lines keep the paragraphs apart. Sixty of them make the page several times as tall as
  // the view, which the scrolling tests need.
  for (int i = 0; i < 60; ++i) text += "Paragraph " + std::to_string(i) + " of filler text.\n\n";
  return text;
}

TEST(HtmlView, StartsAt400By300OnWhiteAndPaintsOnlyTheBackground) {
  TLumoraHtmlViewBase view;
  EXPECT_EQ(view.size(), QSize(400, 300));
  // Strong focus lets the view take the keyboard by Tab as well as by a click.
  EXPECT_EQ(view.focusPolicy(), Qt::StrongFocus);
  const QImage image = view.grab().toImage();
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
  // This is the last pixel of the 400 x 300 image, so the background reaches the far corner.
  EXPECT_EQ(image.pixelColor(399, 299), QColor(Qt::white));
  EXPECT_TRUE(view.GetCaretTimer().IsEnabled());
  EXPECT_EQ(view.GetCaretTimer().GetInterval(), 530);
}

TEST(HtmlView, PaintsThePage) {
  TLumoraHtmlViewBase view;
  view.LoadHtml("<body style='margin:0;background:#0000ff'></body>", "");
  const QImage image = view.grab().toImage();
  // The empty body has no height, yet the middle of the view is blue: its background covers the
  // whole canvas.
  EXPECT_EQ(image.pixelColor(200, 150), QColor(0, 0, 255));
}

// Reads a test file byte for byte; binary mode keeps line ends and the mark as they are stored. A
// file that cannot be opened gives an empty string.
std::string Fixture(const char* name) {
  std::ifstream file(std::string(TINTWELL_SOURCE_DIR) + "/tests/byte-order-mark/" + name,
                     std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// Files saved with a byte-order mark, as editors save them, show as they do
// without it: a page in no-quirks mode with no stray line on top, an SVG drawn
// as a picture.
TEST(HtmlView, FilesWithAByteOrderMarkShowAsWithout) {
  const std::string svg =
      "\xEF\xBB\xBF<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
      "<rect width='40' height='40' fill='#0000ff'/></svg>";
  for (const std::string& text : {Fixture("page.html"), Fixture("fragment.html"), svg}) {
    // This also catches a fixture that is missing or was saved again without its mark, in which
    // case the comparison would prove nothing.
    ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF"));
    TLumoraHtmlViewBase marked, plain;
    marked.LoadHtml(text, "");
    // The mark is three bytes long in UTF-8, so dropping three characters leaves the same text
    // without it.
    plain.LoadHtml(text.substr(3), "");
    EXPECT_EQ(marked.grab().toImage(), plain.grab().toImage()) << text;
    const TLumoraDocument* document = marked.GetCore().GetDocument();
    // The SVG text has a picture instead of a document, so there is no mode to compare.
    if (document) {
      EXPECT_EQ(document->GetQuirksMode(), plain.GetCore().GetDocument()->GetQuirksMode());
    }
  }
  TLumoraHtmlViewBase page;
  page.LoadHtml(Fixture("page.html"), "");
  // The loop only shows that both views agree. This makes sure they do not agree on the wrong
  // mode.
  EXPECT_EQ(page.GetCore().GetDocument()->GetQuirksMode(), qmNoQuirks);
}

TEST(HtmlView, PropertiesGoThroughTheCore) {
  TLumoraHtmlViewBase view;
  int parses = 0;
  view.GetCore().OnBeforeParse = [&](void* sender) {
    // The core reports the control as the sender and not itself, so handlers can tell which view
    // is parsing.
    EXPECT_EQ(sender, &view);
    ++parses;
  };
  view.SetZoom(8);
  EXPECT_EQ(view.Zoom(), 4.0);
  view.LoadHtml("<p>x</p>", "");
  view.SetUserCss("");
  // Setting the empty style sheet again is no change, so the count stays at the one parse of
  // LoadHtml.
  EXPECT_EQ(parses, 1);
  view.SetUserCss("p { color: red }");
  EXPECT_EQ(view.UserCss(), "p { color: red }");
  EXPECT_EQ(parses, 2);
}

TEST(HtmlView, MousePositionsAreDividedByZoomAndTheScaleFactor) {
  TLumoraHtmlViewBase view;
  // The override replaces the screen's own factor, so the numbers hold on any display: 300 / (1.5
  // * 2) = 100 and 150 / 3 = 50.
  view.SetScaleFactorOverride(1.5f);
  view.SetZoom(2);
  view.LoadHtml("<body style='margin:0'><div style='height:2000px'></div></body>", "");
  // Laying the page out first gives the click something to land on.
  Show(view);
  Click(view, QPointF(300, 150));
  EXPECT_EQ(view.GetCore().GetDocument()->GetMouseDownX(), 100);
  EXPECT_EQ(view.GetCore().GetDocument()->GetMouseDownY(), 50);
}

// The view is 300 px high, so Page Down moves 300 and End reaches 2000 - 300 = 1700. Keys the page
// has no use for come back unaccepted.
TEST(HtmlView, ScrollingKeysAreTakenAndOthersPassedOn) {
  TLumoraHtmlViewBase view;
  view.LoadHtml("<body style='margin:0'><div style='height:2000px'></div></body>", "");
  Show(view);
  EXPECT_TRUE(Key(view, Qt::Key_PageDown));
  EXPECT_EQ(view.GetCore().GetScrollY(), 300);
  EXPECT_FALSE(Key(view, Qt::Key_Left));
  EXPECT_FALSE(Key(view, Qt::Key_F5));
  EXPECT_TRUE(Key(view, Qt::Key_End));
  EXPECT_EQ(view.GetCore().GetScrollY(), 1700);
  // Tab stays in the page even with nothing to focus there.
  EXPECT_TRUE(Key(view, Qt::Key_Tab));
}

TEST(HtmlView, CtrlWheelZooms) {
  TLumoraHtmlViewBase view;
  Wheel(view, QPointF(10, 10), 120, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(view.Zoom(), 1.1);
  EXPECT_TRUE(Key(view, Qt::Key_0, Qt::ControlModifier));
  EXPECT_EQ(view.Zoom(), 1.0);
}

// The default kind comes last, so the arrow has to be set back after other shapes and is not
// merely the one a new widget starts with.
TEST(HtmlView, CursorKinds) {
  TLumoraHtmlViewBase view;
  const struct {
    TLumoraViewCursor Kind;
    Qt::CursorShape Shape;
  } cases[] = {{TLumoraViewCursor::HandPoint, Qt::PointingHandCursor},
               {TLumoraViewCursor::IBeam, Qt::IBeamCursor},
               {TLumoraViewCursor::Cross, Qt::CrossCursor},
               {TLumoraViewCursor::SizeAll, Qt::SizeAllCursor},
               {TLumoraViewCursor::Default, Qt::ArrowCursor}};
  for (const auto& c : cases) {
    view.SetViewCursor(c.Kind);
    EXPECT_EQ(view.cursor().shape(), c.Shape) << int(c.Kind);
  }
  // CSS names without a kind of their own, such as "wait", fall back to the default.
  const struct {
    const char* Css;
    TLumoraViewCursor Kind;
  } css[] = {{"pointer", TLumoraViewCursor::HandPoint}, {"text", TLumoraViewCursor::IBeam},
             {"crosshair", TLumoraViewCursor::Cross},   {"move", TLumoraViewCursor::SizeAll},
             {"auto", TLumoraViewCursor::Default},      {"wait", TLumoraViewCursor::Default}};
  for (const auto& c : css) EXPECT_EQ(ViewCursorForCss(c.Css), c.Kind) << c.Css;
}

// Qt reports Shift+Tab as a key of its own, Key_Backtab. It shares the code of Tab, so the
// direction has to come from the shift state. Keys without a code, such as F1, give 0.
TEST(HtmlView, KeyCodesOfTheElementModel) {
  const struct {
    int QtKey;
    uint16_t Code;
  } cases[] = {
      {Qt::Key_Tab, vkTab},      {Qt::Key_Backtab, vkTab},   {Qt::Key_Backspace, vkBack},
      {Qt::Key_Enter, vkReturn}, {Qt::Key_PageUp, vkPageUp}, {Qt::Key_PageDown, vkPageDown},
      {Qt::Key_Home, vkHome},    {Qt::Key_Delete, vkDelete}, {Qt::Key_A, vkA},
      {Qt::Key_Z, vkZ},          {Qt::Key_0, vk0},           {Qt::Key_F1, 0}};
  for (const auto& c : cases) EXPECT_EQ(ViewKeyCode(c.QtKey), c.Code) << c.QtKey;
  EXPECT_EQ(ViewShiftState(Qt::ShiftModifier | Qt::ControlModifier), ssShift | ssCtrl);
}

TEST(MarkdownView, ScrollSelectAndCopyThroughQtEvents) {
  TLumoraMarkdownView view;
  view.Markdown().SetText(LongMarkdown());
  Show(view);
  TLumoraHtmlViewCore& core = view.GetCore();
  // With more than 1000 px in a view of 300, the steps below, which go up to 380, cannot run into
  // the end of the page.
  ASSERT_GT(core.GetDocumentHeight(), 1000);

  Wheel(view, QPointF(100, 100), -120);
  EXPECT_EQ(core.GetScrollY(), 40);
  Key(view, Qt::Key_Down);
  EXPECT_EQ(core.GetScrollY(), 80);
  Key(view, Qt::Key_PageDown);
  EXPECT_EQ(core.GetScrollY(), 380);
  // Besides checking the key, this brings the page back to the top, where document and widget
  // coordinates agree. The drag below uses the title's document position directly.
  Key(view, Qt::Key_Home);
  EXPECT_EQ(core.GetScrollY(), 0);

  // Select the paragraph under the title from its first letter to its end.
  TLumoraPosition title;
  core.GetElementPosition(core.GetDocument()->FindElementById("title"), title);
  // A height above 0 shows that the heading got the id "title" and was laid out. Otherwise the
  // drag would start at a meaningless place.
  ASSERT_GT(title.Height, 0);
  const float below = title.Bottom() + 30;
  // The clipboard is shared, so text left there earlier could satisfy the check below.
  QGuiApplication::clipboard()->clear();
  Drag(view, QPointF(title.X + 1, below), QPointF(390, below));
  ASSERT_TRUE(core.GetDocument()->HasSelection());
  EXPECT_TRUE(Key(view, Qt::Key_C, Qt::ControlModifier));
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("First words of the page"))
      << QGuiApplication::clipboard()->text().toStdString();
}

TEST(MarkdownView, AFragmentLinkScrollsToItsHeading) {
  TLumoraMarkdownView view;
  // The long text ends with a blank line, so "## End" begins a block of its own and becomes a
  // heading with the id "end".
  std::string text = "<p id=\"go\"><a href=\"#end\">jump</a></p>\n\n" + LongMarkdown() + "## End\n";
  view.Markdown().SetText(text);
  Show(view);
  TLumoraHtmlViewCore& core = view.GetCore();
  TLumoraPosition link, end;
  core.GetElementPosition(core.GetDocument()->FindElementById("go"), link);
  core.GetElementPosition(core.GetDocument()->FindElementById("end"), end);
  ASSERT_GT(link.Width, 0);
  ASSERT_GT(end.Y, 1000);
  Click(view, QPointF(link.X + 5, link.Y + link.Height / 2));  // on the link text
  // The heading is the last thing on the page, so it may not be able to reach the top of the view;
  // the scroll then ends at the maximum.
  EXPECT_EQ(core.GetScrollY(), std::min(end.Y, core.MaxScroll()));
}

TEST(MarkdownView, DefaultStylesComeFirstAndRenderOncePerChange) {
  TLumoraMarkdownView view;
  int renders = 0;
  view.GetCore().OnBeforeParse = [&](void*) { ++renders; };
  view.Markdown().SetText("Some *text*");
  EXPECT_EQ(renders, 1);
  const auto& styled = view.GetCore().GetDocument()->GetStyleTexts();
  ASSERT_FALSE(styled.empty());
  // The default sheet is the first in the document, so rules of the page that come later can
  // override it.
  EXPECT_EQ(styled.front().Text, GetMarkdownDefaultCss());

  view.SetUseDefaultStyles(false);
  // The repeated call changes nothing and must not render, which is why the count is 2 and not 3.
  view.SetUseDefaultStyles(false);
  EXPECT_EQ(renders, 2);
  // The document is asked for again, because rendering has replaced the one that styled was taken
  // from.
  EXPECT_TRUE(view.GetCore().GetDocument()->GetStyleTexts().empty());
  EXPECT_EQ(view.GetCore().GetHtmlText().front().rfind("<p>", 0), 0u);

  view.SetUseDefaultStyles(true);
  EXPECT_EQ(renders, 3);
  EXPECT_EQ(view.GetCore().GetHtmlText().front().rfind("<style>", 0), 0u);

  // Each change of the lines renders: clearing, then adding line by line.
  view.Markdown().Clear();
  view.Markdown().Add("a");
  view.Markdown().Add("b");
  // One clearing and two added lines make three renders on top of the earlier three. Adding many
  // lines singly therefore costs a render each, while SetText needs one.
  EXPECT_EQ(renders, 6);
}

// The first heading of a Markdown file saved with a byte-order mark stays a heading.
TEST(MarkdownView, AByteOrderMarkIsNoText) {
  TLumoraMarkdownView view;
  // Without the default styles the first line of HTML is the heading itself and not the style
  // element.
  view.SetUseDefaultStyles(false);
  view.Markdown().SetText(Fixture("title.md"));
  EXPECT_EQ(view.GetCore().GetHtmlText().front(), "<h1 id=\"title\">Title</h1>");
}

TEST(MarkdownView, ControlBytesAreBinaryContent) {
  TLumoraMarkdownView view;
  // The blank after the escape is needed: b is a hexadecimal digit, so without it the compiler
  // would read a single escape, \x02b, and there would be no control byte.
  EXPECT_THROW(view.Markdown().SetText(std::string("a\x02 b")), ELumoraBinaryContent);
  EXPECT_EQ(view.GetCore().GetDocument(), nullptr);
  // A refusal does not block the view: the next text is accepted, and a tab in it is not taken for
  // binary content.
  EXPECT_NO_THROW(view.Markdown().SetText("a\tb"));
}

}  // namespace
}  // namespace lumora::testing
