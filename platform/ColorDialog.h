#pragma once

// The platform's colour dialog, behind one replaceable function so tests can
// answer it.

#include <functional>

#include "colour/ColorValue.h"

namespace tintwell {

// Shows the dialog on `color` ("Select Color", every colour, the sixteen
// basic custom colours). True with `color` set when the user confirms.
bool RunColorDialog(TColor& color);

// Fills the dialog's custom colours (done by RunColorDialog before it shows).
void SetDialogCustomColors();

using TColorDialogRunner = std::function<bool(TColor& color)>;
// Replaces the dialog (an empty function restores the real one); returns the
// previous replacement.
TColorDialogRunner InstallColorDialogRunner(TColorDialogRunner runner);

}  // namespace tintwell
