#pragma once

// A plain panel that shows a colour value, an optional caption in its own font
// colour, and may cover its colour with an opacity over white: the
// current-colour panel, the stack slots and the history panel are these.

#include "platform/BCPanel.h"

namespace tintwell {

class TColorPanel : public TBCPanel {
  Q_OBJECT

 public:
  explicit TColorPanel(QWidget* parent = nullptr) : TBCPanel(parent) { SetCheckerboard(false); }
};

}  // namespace tintwell
