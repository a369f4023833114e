#pragma once

// The images of the program's image buttons. Each comes from the desktop's
// icon theme by its freedesktop name where the theme has one, and is drawn
// in code otherwise, so a desktop without a theme still shows pictures and
// never letter codes.

#include <QIcon>

class QAbstractButton;

namespace tintwell {

enum class TButtonImage {
  Copy,
  Paste,
  StayOnTop,
  ToTray,
  Shrink,
  Grow,
  TitleBar,
  ColorDialog,
  Options,
  Modules,
  About,
  Help,
  Close,
  RandomColor,
  InvertColor,
  OpenList,
  AddToList,
  DeleteFromList,
  FillStack,
  NewList,
  EditList,
  ShowAll,
  HideAll,
  Undo,
  Redo,
  First,
  Previous,
  Next,
  Last,
  Save,
};

// The theme's icon for the image, or ours when the theme has none.
QIcon ButtonImage(TButtonImage image);

// Ours alone, drawn at whatever size is asked for; the disabled form faded.
QIcon DrawnButtonImage(TButtonImage image);

// The button shows the image. A tool button shows the image alone; its
// caption stays as the button's accessible text.
void SetButtonImage(QAbstractButton* button, TButtonImage image);

}  // namespace tintwell
