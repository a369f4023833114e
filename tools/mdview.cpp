// Shows a Markdown file in the Markdown view: mdview [--grab FILE.png] FILE.md

#include "tools/ViewWindow.h"

int main(int argc, char** argv) {
  return tintwell::tools::RunViewWindow(argc, argv, "mdview", true);
}
