// canvas-demo OUT.png [SCALE]: renders the Qt canvas's demo scene, every
// shape, border style and gradient in one image, to compare by eye.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "render/drawing/PoolPainting.h"
#include "render/drawing/QtCanvas.h"
#include "tools/CanvasDemoScene.h"
#include "tools/ToolArguments.h"
#include "tools/ToolPng.h"

int main(int argc, char** argv) {
  using namespace tintwell::tools;
  const TToolCommandLine line{"canvas-demo", "usage: canvas-demo OUT.png [SCALE]\n", {}, 1, 2};
  TToolArguments args;
  if (const auto stop = ParseToolArguments(line, argc, argv, args)) return *stop;
  float scale = 1.0f;
  if (args.Operands.size() == 2) {
    const std::string& text = args.Operands[1];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc() || end != text.data() + text.size()) scale = 0;
  }
  if (!(scale > 0) || scale > 8)
    return ToolMisuse(line, "the scale must lie above 0 and at most 8");
  lumora::TLumoraQtCanvas canvas;
  canvas.SetSize(int(std::ceil(lumora::demo::SceneWidth * scale)),
                 int(std::ceil(lumora::demo::SceneHeight * scale)), 1);
  canvas.SetScale(scale);
  lumora::PaintInPool([&canvas] {
    canvas.BeginPaint(0);
    lumora::demo::PaintScene(canvas);
    canvas.EndPaint();
  });
  std::string why;
  if (!WritePngAtomically(canvas.Image(), args.Operands[0], why)) {
    std::fprintf(stderr, "canvas-demo: cannot write %s: %s\n", args.Operands[0].c_str(),
                 why.c_str());
    return 1;
  }
  return 0;
}
