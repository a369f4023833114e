// canvas-demo OUT.png [SCALE]: renders the Qt canvas's demo scene, every
// shape, border style and gradient in one image, to compare by eye.
#include <cmath>
#include <cstdio>

#include "render/drawing/PoolPainting.h"
#include "render/drawing/QtCanvas.h"
#include "tools/CanvasDemoScene.h"
#include "tools/ToolArguments.h"
#include "tools/ToolPng.h"

// Parses the operands, sizes a canvas to the scaled scene, paints the scene through the pool and
// writes the image as a PNG. Bad arguments end the run before anything is painted.
int main(int argc, char** argv) {
  using namespace tintwell::tools;
  const TToolRange scaleRange{0, 8, false, false, "1"};
  const std::string usage =
      "usage: canvas-demo OUT.png [SCALE]\n"
      "Paints the canvas's demo scene into OUT.png. SCALE multiplies its size; it is\n" +
      ToolRangeText(scaleRange) + ", 1 when not given.\n";
  const TToolCommandLine line{"canvas-demo", usage, {}, 1, 2};
  TToolArguments args;
  if (const auto stop = ParseToolArguments(line, argc, argv, args)) return *stop;
  float scale = 1.0f;
  std::string why;
  // With one operand the scale stays 1, the default the usage text names.
  if (args.Operands.size() == 2 &&
      !ReadToolNumber("scale", args.Operands[1], scaleRange, scale, why))
    return ToolMisuse(line, why);
  lumora::TLumoraQtCanvas canvas;
  // Rounding up keeps a partly covered last row or column: a side of 401 at scale 0.5 gives 200.5,
  // so 201 pixels.
  canvas.SetSize(int(std::ceil(lumora::demo::SceneWidth * scale)),
                 int(std::ceil(lumora::demo::SceneHeight * scale)), 1);
  canvas.SetScale(scale);
  // The lambda borrows the local canvas, and its image is read right after, so painting must be
  // over when this call returns.
  lumora::PaintInPool([&canvas] {
    canvas.BeginPaint(0);
    lumora::demo::PaintScene(canvas);
    canvas.EndPaint();
  });
  if (!WritePngAtomically(canvas.Image(), args.Operands[0], why)) {
    std::fputs(ToolComplaint("canvas-demo", "write", args.Operands[0], why).c_str(), stderr);
    return 1;
  }
  return 0;
}
