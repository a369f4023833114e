// canvas-demo OUT.png [SCALE]: renders the Qt canvas's demo scene, every
// shape, border style and gradient in one image, to compare by eye.
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "render/drawing/QtCanvas.h"
#include "tools/CanvasDemoScene.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: canvas-demo OUT.png [SCALE]\n");
    return 2;
  }
  const float scale = argc == 3 ? std::strtof(argv[2], nullptr) : 1.0f;
  if (!(scale > 0) || scale > 8) {
    std::fprintf(stderr, "canvas-demo: the scale must lie above 0 and at most 8\n");
    return 2;
  }
  lumora::TLumoraQtCanvas canvas;
  canvas.SetSize(int(std::ceil(lumora::demo::SceneWidth * scale)),
                 int(std::ceil(lumora::demo::SceneHeight * scale)), 1);
  canvas.SetScale(scale);
  canvas.BeginPaint(0);
  lumora::demo::PaintScene(canvas);
  canvas.EndPaint();
  if (!canvas.Image().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "canvas-demo: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
