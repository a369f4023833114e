// Shows a Markdown file in the Markdown view: mdview [--width W] [--height H] [--grab OUT.png]
// FILE.md

#include "tools/ViewWindow.h"

int main(int argc, char** argv) {
  return tintwell::tools::RunViewWindow(argc, argv, "mdview", true);
}
