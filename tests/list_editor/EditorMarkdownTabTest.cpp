// The editor's hidden "Allerlei" page: its memo rendered as Markdown in the
// Markdown view, and the view's web links handed to the desktop.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "render/view/MarkdownView.h"
#include "tests/list_editor/EditorFormFixture.h"

namespace tintwell::testing {
namespace {

// Drives the hidden page through its child widgets, which are looked up by object name. A test
// puts text in the memo, clicks the button that renders it and then inspects the document held by
// the view's core. There is no document until the first render, so Render has to come before
// anything that reads one. Link clicks are fed straight to the view's container and show up in the
// fixture's launcher.
class EditorMarkdownTabTest : public EditorFormTest {
 protected:
  lumora::TLumoraMarkdownView& View() {
    auto* view = Editor().findChild<lumora::TLumoraMarkdownView*>("LumoraMarkdownView1");
    EXPECT_NE(view, nullptr);
    return *view;
  }
  QPlainTextEdit& Memo() { return *Editor().findChild<QPlainTextEdit*>("Memo1"); }
  void Render() { Editor().findChild<QPushButton*>("BitBtn1")->click(); }
};

TEST_F(EditorMarkdownTabTest, ThePageIsHiddenAndItsButtonRendersTheMemo) {
  StartAll();
  auto* pages = Editor().findChild<QTabWidget*>("PageControl1");
  const int page = pages->indexOf(Editor().findChild<QWidget*>("TabSheet3"));
  EXPECT_FALSE(pages->isTabVisible(page));
  EXPECT_EQ(View().geometry(), QRect(8, 16, 400, 576));
  // The view holds no document before the first render, so the non-null check below shows that the
  // click created one.
  EXPECT_EQ(View().GetCore().GetDocument(), nullptr);

  Memo().setPlainText("# Heading\n\nSome **bold** text.\n\n- [web](https://example.org/)\n");
  Render();
  lumora::TLumoraDocument* document = View().GetCore().GetDocument();
  ASSERT_NE(document, nullptr);
  lumora::TLumoraElement* heading = document->FindElementById("heading");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->GetInnerText(), "Heading");
  EXPECT_FALSE(document->GetStyleTexts().empty());  // the default Markdown styles

  // Rendering the same memo twice must give the same HTML; output that piled up on the earlier
  // result would differ here.
  const auto lines = View().GetCore().GetHtmlText();
  Render();
  EXPECT_EQ(View().GetCore().GetHtmlText(), lines);

  // It paints: the heading's text leaves dark pixels on the white view.
  const QImage image = View().grab().toImage();
  // Scans the top left 300 by 80 pixels and stops at the first one darker than the middle of the 0
  // to 255 lightness range.
  bool dark = false;
  for (int y = 0; y < 80 && !dark; ++y)
    for (int x = 0; x < 300 && !dark; ++x) dark = image.pixelColor(x, y).lightness() < 128;
  EXPECT_TRUE(dark);

  // An empty memo still yields a document, but the old heading must be gone from it.
  Memo().clear();
  Render();
  EXPECT_EQ(View().GetCore().GetDocument()->FindElementById("heading"), nullptr);
}

TEST_F(EditorMarkdownTabTest, WebLinksOpenWithTheDesktopAndOthersDoNot) {
  StartAll();
  Render();  // the sample text
  ASSERT_NE(View().GetCore().GetDocument(), nullptr);
  lumora::TLumoraContainer& container = View().GetCore().GetContainer();
  // Of the five links only the https and http ones may reach the launcher, in click order; the
  // mailto, file and relative ones must leave no entry.
  for (const char* link : {"https://example.org/tintwell", "http://example.org/", "mailto:a@b.c",
                           "file:///etc/passwd", "page.html#lists"})
    container.OnAnchorClick(link, nullptr);
  ASSERT_EQ(launcher.openedUrls.size(), 2u);
  EXPECT_EQ(launcher.openedUrls[0], QUrl("https://example.org/tintwell"));
  EXPECT_EQ(launcher.openedUrls[1], QUrl("http://example.org/"));
}

}  // namespace
}  // namespace tintwell::testing
