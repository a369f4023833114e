// The editor's pages at any font: every caption fits its control, and the
// pages grow with the window.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>

#include "list_editor/fButton.h"
#include "tests/list_editor/EditorFormFixture.h"
#include "tests/main_window/CaptionFit.h"

namespace tintwell::testing {
namespace {

// Measures the editor's pages in the running window. The first test visits each visible page and
// each inner tab and checks the captions at the form's own font and again at 20 pixels. The others
// enlarge the window and compare sizes, or compare positions inside a row. A page has to be the
// current one before it is measured, so the tests select it first and, where they read sizes or
// positions themselves, let pending events run.
class EditorLayoutTest : public EditorFormTest {
 protected:
  // Every caption of the window; a multi-line button's text wraps inside it.
  static void ExpectVisibleCaptionsFit(QWidget& window, const QString& where) {
    // The callback returns false for a button that is not a TfButton. For a TfButton it does the
    // measuring itself, with word wrap, and returns true.
    tintwell::testing::ExpectVisibleCaptionsFit(window, where, [](QAbstractButton& button) {
      auto* multiline = qobject_cast<TfButton*>(&button);
      if (multiline == nullptr) return false;
      // Six pixels are kept free on each side, so a button of 100 by 40 wraps its text at 88 and
      // may need at most 28 in height.
      const QRect needed = multiline->fontMetrics().boundingRect(
          multiline->rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap,
          multiline->text());
      EXPECT_LE(needed.height(), multiline->height() - 12) << multiline->objectName().toStdString();
      return true;
    });
  }

  // Each page, and each page of its inner page controls, in turn.
  static void ExpectEveryPageFits(TEditListForm& editor) {
    for (int page = 0; page < editor.PageControl1->count(); ++page) {
      if (!editor.PageControl1->isTabVisible(page)) continue;
      editor.PageControl1->setCurrentIndex(page);
      const QString where = editor.PageControl1->tabText(page);
      if (page == 0) editor.Edit1CheckInput(",");  // shows the warning label
      ExpectVisibleCaptionsFit(editor, where);
      // findChildren searches the whole subtree, so tab widgets nested deeper in the page are
      // visited too.
      for (QTabWidget* inner : editor.PageControl1->widget(page)->findChildren<QTabWidget*>()) {
        for (int index = 0; index < inner->count(); ++index) {
          inner->setCurrentIndex(index);
          ExpectVisibleCaptionsFit(editor, where + " / " + inner->tabText(index));
        }
      }
    }
  }
};

TEST_F(EditorLayoutTest, EveryCaptionFitsAtTheFormsFontAndAtALargerOne) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  ExpectEveryPageFits(editor);
  // A desktop with a larger default font.
  QFont larger = editor.font();
  larger.setPixelSize(20);
  editor.setFont(larger);
  ExpectEveryPageFits(editor);
}

TEST_F(EditorLayoutTest, PagesGrowWithTheWindow) {
  TEditListForm& editor = StartAll();
  ActiveList(kEightColors);
  OpenEditor();
  struct Grower {
    int page;
    QWidget* widget;
  };
  // Page 2 appears twice because two of its widgets are measured. The entry order matters:
  // before[i] belongs to growers[i].
  const Grower growers[] = {{0, editor.ListView},
                            {1, editor.ListviewDubbel},
                            {2, editor.HEXMemo},
                            {2, editor.PC2},
                            {3, editor.CSSMemo}};
  std::vector<QSize> before;
  for (const Grower& grower : growers) {
    editor.PageControl1->setCurrentIndex(grower.page);
    // The layout of a page that has just become current may still be pending; without this the
    // size read next could be an old one.
    QCoreApplication::processEvents();
    before.push_back(grower.widget->size());
  }
  editor.resize(editor.width() + 300, editor.height() + 200);
  for (std::size_t i = 0; i < std::size(growers); ++i) {
    editor.PageControl1->setCurrentIndex(growers[i].page);
    QCoreApplication::processEvents();
    const QSize after = growers[i].widget->size();
    // Strictly greater: a widget that keeps its size in either direction fails, but it need not
    // take up all of the added 300 by 200.
    EXPECT_GT(after.width(), before[i].width()) << growers[i].widget->objectName().toStdString();
    EXPECT_GT(after.height(), before[i].height()) << growers[i].widget->objectName().toStdString();
  }
  // The bottom bar's last button stays at the window's right edge.
  EXPECT_GT(editor.BtnApply->mapTo(&editor, QPoint(editor.BtnApply->width(), 0)).x(),
            editor.width() - 20);
}

TEST_F(EditorLayoutTest, MovedControlsTakeTheirPlaceInTheRowOfTheirNewPanel) {
  TEditListForm& editor = StartAll();
  OpenEditor();
  editor.PageControl1->setCurrentIndex(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(editor.CopyAsCLE->parentWidget(), editor.Panel6);
  // indexOf gives -1 for a widget the layout does not manage, which the parent check alone would
  // not reveal.
  EXPECT_GE(editor.Panel6->layout()->indexOf(editor.CopyAsCLE), 0);
  EXPECT_GT(editor.CopyAsCLE->x(), editor.cbShowColorValues->x());
  // With a label at x 10 and width 50 the bound is 59, so the check box may start at 60, directly
  // after the label, but not overlap it.
  EXPECT_GT(editor.cbShowColorValues->x(), editor.BCLabel2->x() + editor.BCLabel2->width() - 1);
  editor.PageControl1->setCurrentIndex(3);
  editor.PageControl2->setCurrentIndex(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(editor.cbCreateFrom->parentWidget(), editor.pnGimp);
  EXPECT_TRUE(editor.cbCreateFrom->isVisible());
  // The + 1 lets the two controls touch: a right edge equal to the button's x passes, one pixel
  // more fails.
  EXPECT_LT(editor.cbCreateFrom->x() + editor.cbCreateFrom->width(),
            editor.btnCreateGIMPPalette->x() + 1);
  ExpectVisibleCaptionsFit(editor, "GIMP");
}

}  // namespace
}  // namespace tintwell::testing
