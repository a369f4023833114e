// The module layout, the modules window's live preview, and the show-all and
// plus/minus buttons.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <string>

#include "main_window/ColorPanel.h"
#include "main_window/MainGlobals.h"
#include "platform/uScreenColorPicker.h"
#include "tests/main_window/MainFormTestFixture.h"

namespace tintwell::testing {
namespace {

using Flags = std::array<bool, 6>;

// Checks where the modules stand, how tall and wide the window gets, and that its controls stay
// uncovered while the layout changes. The six flags mean all, Basic, RGB, HSV, Stacks and bottom
// panel, in that order; LayoutModuleFlags applies them directly, while the modules window passes
// its check boxes on as a preview and stores them in the Module globals when it closes. The
// show-all and plus/minus buttons then change the width and height on top of that layout.
// Positions add up from the tool bar's 30 px: Basic takes 33, so the module after it starts at 63.
TEST_F(MainFormTest, ModulesStandInOrderUnderTheToolBar) {
  TMainForm& form = Start();
  form.LayoutModuleFlags({false, false, true, false, true, false});
  EXPECT_EQ(form.pnRGB->y(), 30);
  EXPECT_EQ(form.pnStack->y(), 145);
  EXPECT_FALSE(form.pnBasic->isVisibleTo(&form));
  form.LayoutModuleFlags({false, true, false, true, false, true});
  EXPECT_EQ(form.pnHSV->y(), 63);
  // The bottom module sits on the window's bottom edge.
  EXPECT_EQ(form.pnBottomPanel->y() + form.pnBottomPanel->height(), form.height());
  // "All" shows every module, single flags beside it add nothing.
  for (const Flags& all : {Flags{true, false, false, false, false, false},
                           Flags{true, true, false, false, false, false}}) {
    form.LayoutModuleFlags(all);
    EXPECT_EQ(form.height(), 405);
    EXPECT_EQ(LayoutHeight, 405);
    EXPECT_EQ(form.pnBottomPanel->y(), 375);
  }
}

// A control can be reached when it lies inside the window and the widget at
// its centre is the control or one of its parts.
void ExpectReachable(TMainForm& form, QWidget* control, const std::string& layout) {
  // A control may sit several panels deep, so its corner is mapped into the form's coordinates,
  // the ones rect and childAt use.
  const QRect place(control->mapTo(&form, QPoint(0, 0)), control->size());
  const std::string name = layout + ": " + control->objectName().toStdString();
  EXPECT_TRUE(form.rect().contains(place)) << name;
  const QWidget* found = form.childAt(place.center());
  // childAt returns the innermost widget, for instance the line edit inside a spin box, so
  // descendants count as a hit. With nothing found it returns null, which fails both halves.
  EXPECT_TRUE(found == control || control->isAncestorOf(found))
      << name << " covered by " << (found ? found->objectName().toStdString() : "-");
}

TEST_F(MainFormTest, EveryModuleChoiceKeepsTheCurrentColourColumnWhole) {
  const struct {
    const char* name;
    Flags flags;
  } layouts[] = {
      {"none", {false, false, false, false, false, false}},
      {"basic", {false, true, false, false, false, false}},
      {"rgb", {false, false, true, false, false, false}},
      {"hsv", {false, false, false, true, false, false}},
      {"stacks", {false, false, false, false, true, false}},
      {"bottom", {false, false, false, false, false, true}},
      {"all", {true, false, false, false, false, false}},
  };
  TMainForm& form = Start();
  // childAt passes over hidden widgets, so the form has to be shown before reachability can be
  // tested.
  form.show();
  form.btnShowAllClick();
  // The united rectangle reaches from the current colour at one end to the zoom box at the other
  // and gives the height the window must have room for.
  const QRect column = form.pnNewColor->geometry() | form.seZoom->geometry();
  for (const auto& layout : layouts) {
    form.LayoutModuleFlags(layout.flags);
    // QRect::bottom is the last row inside, hence the + 1. The space above the column is asked for
    // again below it: with a top of 34 and a bottom of 333, the window needs at least 334 + 34 =
    // 368.
    EXPECT_GE(form.height(), column.bottom() + 1 + column.top()) << layout.name;
    EXPECT_EQ(LayoutHeight, form.height()) << layout.name;
    // The casts give the braced list one common element type, which the range loop needs.
    for (QWidget* part :
         {static_cast<QWidget*>(form.pnNewColor), static_cast<QWidget*>(form.BCPanel),
          static_cast<QWidget*>(form.ScreenColorPicker1), static_cast<QWidget*>(form.btnUndo),
          static_cast<QWidget*>(form.btnRedo), static_cast<QWidget*>(form.pnlZoom),
          static_cast<QWidget*>(form.btnClickandDrag), static_cast<QWidget*>(form.seZoom)})
      ExpectReachable(form, part, layout.name);
    // So is every control of the shown modules and of the all-values panel.
    for (QWidget* control : form.findChildren<QWidget*>()) {
      const bool input = qobject_cast<QAbstractButton*>(control) ||
                         qobject_cast<QAbstractSpinBox*>(control) ||
                         qobject_cast<QComboBox*>(control) || qobject_cast<QLineEdit*>(control);
      // Hidden and unnamed widgets are left out, and so are the inner parts of spin boxes and
      // combo boxes, which are covered by the check of their owner.
      if (input && control->isVisibleTo(&form) && !control->objectName().isEmpty() &&
          qobject_cast<QWidget*>(control->parent()) != nullptr &&
          !qobject_cast<QAbstractSpinBox*>(control->parentWidget()) &&
          !qobject_cast<QComboBox*>(control->parentWidget()))
        ExpectReachable(form, control, layout.name);
    }
  }
  // Shrinking to the tool bar and back returns to the same height.
  form.LayoutModuleFlags(layouts[1].flags);
  const int height = form.height();
  form.btnPlusMinClick();
  EXPECT_EQ(form.height(), form.ToolBar1->height());
  form.btnPlusMinClick();
  EXPECT_EQ(form.height(), height);
}

TEST_F(MainFormTest, ModulesWindowPreviewsLiveAndCancelRestores) {
  TMainForm& form = Start();
  form.mnShowModulesClick();
  TModuleForm& modules = Modules();
  EXPECT_TRUE(modules.isVisible());
  EXPECT_TRUE(modules.Boxes[0]->isChecked());

  modules.Boxes[1]->setChecked(true);  // "Basic" unchecks "All"
  EXPECT_FALSE(modules.Boxes[0]->isChecked());
  EXPECT_FALSE(form.pnRGB->isVisibleTo(&form));
  modules.Boxes[2]->setChecked(true);
  EXPECT_TRUE(form.pnRGB->isVisibleTo(&form));
  EXPECT_EQ(form.pnRGB->y(), 63);
  EXPECT_FALSE(form.pnStack->isVisibleTo(&form));
  EXPECT_TRUE(Module01);  // the flags change only when the window closes

  // sendEvent delivers the key before it returns, so the checks below already see the cancelled
  // state.
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&modules, &escape);
  EXPECT_FALSE(modules.isVisible());
  EXPECT_TRUE(form.pnStack->isVisibleTo(&form));
  // RGB stands at 63 both in the preview and with all modules shown, since Basic is above it in
  // both. It is the return of Stacks that proves the restore.
  EXPECT_EQ(form.pnRGB->y(), 63);
  EXPECT_TRUE(modules.Boxes[0]->isChecked());
  EXPECT_FALSE(modules.Boxes[1]->isChecked());
  // ReadFile gives an empty string for a missing file, so this holds whether or not a settings
  // file exists yet.
  EXPECT_EQ(ReadFile(IniFileName).find("Module"), std::string::npos);  // nothing saved
}

TEST_F(MainFormTest, ClosingTheModulesWindowSavesTheChoice) {
  TMainForm& form = Start();
  form.mnShowModulesClick();
  TModuleForm& modules = Modules();
  modules.Boxes[0]->setChecked(false);
  EXPECT_FALSE(form.pnBasic->isVisibleTo(&form));
  // With no module left the window still keeps 405 px, because the current colour column needs its
  // room whatever modules are chosen.
  EXPECT_EQ(form.height(), 405);
  modules.btnOKModuleUnit->click();
  EXPECT_FALSE(modules.isVisible());
  EXPECT_FALSE(Module01);
  // Comparing the whole file shows that closing this window writes its own section and nothing
  // else; the other sections wait for the program's exit.
  EXPECT_EQ(ReadFile(IniFileName),
            "[Module]\r\nModule01=0\r\nModule02=0\r\nModule03=0\r\nModule04=0\r\n"
            "Module05=0\r\nModule06=0\r\n");

  // Checking "All" again clears the single boxes; the title-bar close saves too.
  form.mnShowModulesClick();
  modules.Boxes[4]->setChecked(true);
  modules.Boxes[0]->setChecked(true);
  EXPECT_FALSE(modules.Boxes[4]->isChecked());
  modules.close();
  EXPECT_TRUE(Module01);
  EXPECT_FALSE(Module05);
  EXPECT_EQ(form.height(), 405);
}

TEST_F(MainFormTest, ShowAllAndPlusMinusResizeTheWindow) {
  TMainForm& form = Start();
  // That is 569 px narrow, and 569 + 266 = 835 px with the panel of all values.
  EXPECT_EQ(NarrowWidth, 374 + 180 + 15);
  EXPECT_EQ(FullWidth, NarrowWidth + 261 + 5);
  EXPECT_EQ(form.width(), NarrowWidth);
  EXPECT_FALSE(form.pnColorNames->isVisibleTo(&form));

  form.btnShowAll->click();
  EXPECT_EQ(form.width(), FullWidth);
  EXPECT_TRUE(form.pnColorNames->isVisibleTo(&form));
  EXPECT_EQ(form.btnShowAll->toolTip(), "Hide all Color Values ");
  EXPECT_FALSE(AllValuesHidden);

  form.btnPlusMin->click();  // shrink to the tool bar
  EXPECT_EQ(form.height(), 30);
  EXPECT_EQ(form.width(), StackWidth);
  // The button's picture tells the state: 59 while shrunk, 60 while full size. BigSmall follows
  // it, and both are among the keys saved at exit.
  EXPECT_EQ(ImageIndex(form.btnPlusMin), 59);
  EXPECT_FALSE(BigSmall);

  form.btnPlusMin->click();  // restore, all values still shown
  EXPECT_EQ(form.height(), 405);
  EXPECT_EQ(form.width(), FullWidth);
  EXPECT_EQ(ImageIndex(form.btnPlusMin), 60);

  form.btnShowAll->click();
  EXPECT_EQ(form.width(), NarrowWidth);
  EXPECT_EQ(form.btnShowAll->toolTip(), "Show all Color Values ");
}

// Every tool-bar button lies inside the window and is the widget found at its
// centre and near its corners, so no panel covers any part of it.
void ExpectEveryToolButtonReachable(TMainForm& form, const char* layout) {
  // Direct children only, so buttons nested inside another tool-bar widget do not disturb the
  // count of 12.
  const QList<QToolButton*> buttons =
      form.ToolBar1->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(buttons.size(), 12) << layout;
  for (QToolButton* button : buttons) {
    const QRect place(button->mapTo(&form, QPoint(0, 0)), button->size());
    EXPECT_TRUE(form.rect().contains(place)) << layout << ": " << qPrintable(button->objectName());
    // The corner points lie 2 px inside the button, which catches a panel that overlaps an edge
    // but leaves the centre free.
    for (const QPoint point :
         {place.center(), place.topLeft() + QPoint(2, 2), place.bottomRight() - QPoint(2, 2)}) {
      const QWidget* found = form.childAt(point);
      EXPECT_EQ(found, button) << layout << ": " << qPrintable(button->objectName())
                               << " covered by " << qPrintable(found ? found->objectName() : "-");
    }
  }
}

std::map<QString, QRect> ChildGeometries(const QWidget& form) {
  std::map<QString, QRect> geometries;
  // Unnamed widgets would all share the empty key and overwrite one another, so they are skipped.
  // Each rectangle is relative to the widget's own parent.
  for (const QWidget* child : form.findChildren<QWidget*>())
    if (!child->objectName().isEmpty()) geometries[child->objectName()] = child->geometry();
  return geometries;
}

TEST_F(MainFormTest, PlusMinusKeepsTheToolBarUsableBothWays) {
  const std::array<bool, 6> layouts[] = {
      {true, false, false, false, false, false},
      {false, false, false, false, false, true},
      {false, true, false, true, false, true},
  };
  for (const auto& flags : layouts) {
    // Start replaces the main window before the modules window. Without this call, the old main
    // window would be freed while the old modules window built on it still existed.
    Stop();
    TMainForm& form = Start();
    form.show();
    form.LayoutModuleFlags(flags);
    form.btnShowAll->click();
    // Recorded after all values are shown and before shrinking, because this is the state the
    // second click must bring back.
    const QRect window = form.geometry();
    const auto children = ChildGeometries(form);
    ExpectEveryToolButtonReachable(form, "full");

    form.btnPlusMin->click();
    // The reachability check that follows says something about the collapsed window only if the
    // shrinking really happened.
    ASSERT_EQ(form.height(), form.ToolBar1->height());
    ExpectEveryToolButtonReachable(form, "collapsed");

    form.btnPlusMin->click();
    EXPECT_EQ(form.geometry(), window);
    EXPECT_EQ(ChildGeometries(form), children);
    ExpectEveryToolButtonReachable(form, "restored");
  }
}

TEST_F(MainFormTest, ModulesWindowOpensBesideTheMainWindow) {
  TMainForm& form = Start();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  form.move(screen.topLeft() + QPoint(0, 40));
  form.mnShowModulesClick();
  // Frames, not inner sizes, stand 2 px apart, or 6 px on the left.
  const int frame = Modules().frameGeometry().width();
  const int room = screen.width() - form.frameGeometry().width() - 2;
  // The main window's frame starts at the screen's left edge, so the modules window belongs at its
  // width + 2. On a narrow screen min pulls it back until it fits: 800 px with frames of 600 and
  // 300 gives 500, not 602.
  EXPECT_EQ(Modules().pos(),
            screen.topLeft() +
                QPoint(std::min(form.frameGeometry().width() + 2, screen.width() - frame), 40))
      << "room on the right " << room << " for " << frame;
  // At the screen's right edge it goes to the left, 6 px apart.
  const int right = screen.x() + screen.width();
  form.move(right - form.frameGeometry().width(), screen.y() + 50);
  form.mnShowModulesClick();
  // Counted back from the right edge: with a 1920 px screen at x 0 and frames of 600 and 300, the
  // left side is 1920 - 600 - 300 - 6 = 1014.
  EXPECT_EQ(Modules().pos(),
            QPoint(right - form.frameGeometry().width() - frame - 6, screen.y() + 50));
  EXPECT_TRUE(screen.contains(Modules().frameGeometry()));
}

}  // namespace
}  // namespace tintwell::testing
