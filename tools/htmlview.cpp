// Shows an HTML or SVG file in the HTML view: htmlview [--width W] [--height H] [--grab OUT.png]
// FILE

#include "tools/ViewWindow.h"

int main(int argc, char** argv) {
  return tintwell::tools::RunViewWindow(argc, argv, "htmlview", false);
}
