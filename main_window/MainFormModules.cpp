// The module layout, the all-values and plus/minus buttons, and placing the
// side windows beside the main window.

#include <QFrame>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "colour/NotationFormatter.h"
#include "main_window/ColorPanel.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "main_window/ModuleForm.h"
#include "main_window/WindowPlacement.h"
#include "platform/BCPanel.h"
#include "platform/uScreenColorPicker.h"

namespace tintwell {

void TMainForm::LayoutModules() {
  LayoutModuleFlags({Module01, Module02, Module03, Module04, Module05, Module06});
}

void TMainForm::LayoutModuleFlags(const std::array<bool, 6>& flags) {
  const int T = ToolBar1->height();
  const int B = pnBasic->height();
  const int R = pnRGB->height();
  const int H = pnHSV->height();
  const int S = pnStack->height();
  const int M = pnBottomPanel->height();
  for (QFrame* panel : {pnBasic, pnRGB, pnHSV, pnStack, pnBottomPanel}) panel->hide();

  // Each shown module stands directly below the shown ones above it; "All"
  // shows every module and so leaves nothing for the single flags to add (a
  // hand-edited file with "All" and single modules set would otherwise stack
  // some modules twice into the height).
  int height = T;
  if (flags[0]) {
    for (QFrame* panel : {pnBasic, pnRGB, pnHSV, pnStack, pnBottomPanel}) panel->show();
    pnRGB->move(pnRGB->x(), T + B);
    pnHSV->move(pnHSV->x(), T + B + R);
    pnStack->move(pnStack->x(), T + B + R + H);
    pnBottomPanel->move(pnBottomPanel->x(), T + B + R + H + S);
    height = T + B + R + H + S + M + 2;
  } else {
    int top = T;
    auto stack = [&](QFrame* panel, bool shown, int panelHeight) {
      if (!shown) return;
      panel->move(panel->x(), top);
      panel->show();
      top += panelHeight;
      height += panelHeight;
    };
    stack(pnBasic, flags[1], B);
    stack(pnRGB, flags[2], R);
    stack(pnHSV, flags[3], H);
    stack(pnStack, flags[4], S);
    if (flags[5]) {
      pnBottomPanel->show();
      height += M + 2;
    }
  }
  // The current-colour column beside the modules is no module: the window
  // never cuts it, whatever few modules are shown.
  height = std::max(height, CurrentColorColumnHeight());
  resize(width(), height);
  LayoutHeight = height;
  AlignEdgePanels();
}

int TMainForm::CurrentColorColumnHeight() const {
  const QWidget* const parts[] = {pnNewColor, BCPanel, ScreenColorPicker1, btnUndo,
                                  btnRedo,    pnlZoom, btnClickandDrag,    seZoom};
  int bottom = 0;
  for (const QWidget* part : parts) bottom = std::max(bottom, part->geometry().bottom() + 1);
  return bottom + pnNewColor->y();
}

void TMainForm::mnShowModulesClick() {
  if (!ModuleForm) return;
  PlaceBeside(*ModuleForm, false);
  ModuleForm->LoadBoxesFromSettings();
}

void TMainForm::btnShowAllClick() {
  if (AllValuesHidden) {
    resize(FullWidth, height());
    pnColorNames->show();
    SetImageIndex(btnShowAll, 5);
    btnShowAll->setToolTip("Hide all Color Values ");
    FillAllNotations(pnNewColor->Color());
  } else {
    resize(NarrowWidth, height());
    pnColorNames->hide();
    SetImageIndex(btnShowAll, 4);
    btnShowAll->setToolTip("Show all Color Values ");
  }
  btnShowAll->setText(AllValuesHidden ? "<<" : ">>");
  AllValuesHidden = !AllValuesHidden;
}

void TMainForm::btnPlusMinClick() {
  if (BigSmall) {
    // The bottom module lets go of the bottom edge before the window shrinks,
    // or the resize would pull it up over the tool bar.
    bottomPanelAligned_ = false;
    resize(StackWidth, ToolBar1->height());
    SetImageIndex(btnPlusMin, 59);
    for (QWidget* window : {TopLevelForm(kEditorFormName), TopLevelForm(kNewListFormName),
                            static_cast<QWidget*>(ModuleForm)})
      if (window && window->isVisible()) window->hide();
    EditorShown = false;
    NewListShown = false;
  } else {
    bottomPanelAligned_ = true;
    resize(AllValuesHidden ? NarrowWidth : FullWidth, LayoutHeight);
    SetImageIndex(btnPlusMin, 60);
  }
  AlignEdgePanels();
  BigSmall = !BigSmall;
  MaakplnZoomZichtbaar();
}

void TMainForm::MaakplnZoomZichtbaar() {
  // The magnifier redraws its last grab with the last marker.
  DrawMagnifier(LastZoomMarker);
}

void TMainForm::PlaceBeside(QWidget& window, bool keepOnScreen) {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
  // The size it will show at: style sheets and layouts not yet applied to a
  // window never shown may still widen it.
  window.ensurePolished();
  if (window.layout() != nullptr) window.layout()->activate();
  const QSize frame = window.size().grownBy(ExpectedFrameMargins(window, this));
  window.move(PlaceBesidePosition(frameGeometry(), frame, area, keepOnScreen));
  window.show();
}

}  // namespace tintwell
