#include "render/drawing/QtCanvas.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "render/drawing/PathWithinDevice.h"
#include "render/drawing/QtCanvasSupport.h"
#include "render/foundation/Limits.h"

namespace lumora {

namespace {

// Frames from this size on are mapped in huge pages.
constexpr size_t kHugePageFrameBytes = size_t(2) << 20;

struct TMappedFrame {
  void* Memory;
  size_t Bytes;
};

// A frame's image on memory the system hands out zeroed: a fresh frame is
// then transparent without a pass over every pixel. A large one is mapped in
// huge pages: touching a full page's 64 MiB 4 KiB at a time cost more in
// page faults than all its painting.
QImage ZeroedImage(int32_t width, int32_t height) {
  const qsizetype stride = qsizetype(width) * 4;
  const size_t bytes = size_t(height) * size_t(stride);
  if (bytes < kHugePageFrameBytes) {
    void* memory = std::calloc(size_t(height), size_t(stride));
    if (!memory) return QImage();
    return QImage(
        static_cast<uchar*>(memory), width, height, stride, QImage::Format_ARGB32_Premultiplied,
        [](void* m) { std::free(m); }, memory);
  }
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return QImage();
#ifdef MADV_HUGEPAGE
  madvise(memory, bytes, MADV_HUGEPAGE);
#endif
  auto* frame = new TMappedFrame{memory, bytes};
  return QImage(
      static_cast<uchar*>(memory), width, height, stride, QImage::Format_ARGB32_Premultiplied,
      [](void* info) {
        auto* mapped = static_cast<TMappedFrame*>(info);
        munmap(mapped->Memory, mapped->Bytes);
        delete mapped;
      },
      frame);
}

std::unique_ptr<QPainter> StartPainter(QImage& image) {
  auto painter = std::make_unique<QPainter>(&image);
  painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  return painter;
}

// Bilinear sample of an alpha map, edges extended beyond the map.
int SampleClamped(const QImage& alpha, double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0;
  const int width = alpha.width(), height = alpha.height();
  x = std::clamp(x - 0.5, 0.0, double(width - 1));
  y = std::clamp(y - 0.5, 0.0, double(height - 1));
  const int x0 = int(x), y0 = int(y);
  const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
  const double fx = x - x0, fy = y - y0;
  const uchar* row0 = alpha.constScanLine(y0);
  const uchar* row1 = alpha.constScanLine(y1);
  const double top = row0[x0] + (row0[x1] - row0[x0]) * fx;
  const double bottom = row1[x0] + (row1[x1] - row1[x0]) * fx;
  return int(std::nearbyint(top + (bottom - top) * fy));
}

// Scales every premultiplied pixel of the group by the mask's alpha there.
void ApplyMask(QImage& layer, QPoint origin, const QImage& mask, const QTransform& maskToImage) {
  bool invertible = false;
  const QTransform toMask = maskToImage.inverted(&invertible);
  if (!invertible) {
    layer.fill(0);
    return;
  }
  for (int row = 0; row < layer.height(); ++row) {
    auto* line = reinterpret_cast<QRgb*>(layer.scanLine(row));
    for (int column = 0; column < layer.width(); ++column) {
      if (line[column] == 0) continue;
      const QPointF at = toMask.map(QPointF(origin.x() + column + 0.5, origin.y() + row + 0.5));
      const int a = SampleClamped(mask, at.x(), at.y());
      const QRgb p = line[column];
      auto scale = [a](int c) { return (c * a + 127) / 255; };
      line[column] = qRgba(scale(qRed(p)), scale(qGreen(p)), scale(qBlue(p)), scale(qAlpha(p)));
    }
  }
}

}  // namespace

TLumoraQtCanvas::TLumoraQtCanvas() : Target(std::make_unique<TTarget>()) {}

TLumoraQtCanvas::~TLumoraQtCanvas() {
  while (!SavedTargets.empty()) EndOffscreen();
  EndTarget();
  // SVG images draw on this canvas and may free images of their own: they go
  // while the canvas is whole.
  std::exchange(Images, {}).clear();
}

// --- Frames ---

void TLumoraQtCanvas::BeginPaint(TLumoraDeviceContext dc) {
  while (!SavedTargets.empty()) FreeImage(EndOffscreen());
  EndTarget();
  PaintDC = 0;
  FrameSensitive = false;
  DashBudget = TLumoraDashBudget();
  TTarget& target = *Target;
  if (!ImageSizeAllowed(target.Width, target.Height)) return;
  // A frame whose image someone still holds starts on a new one rather than
  // copying the held pixels only to paint over them.
  const bool fresh = target.Image.width() != target.Width ||
                     target.Image.height() != target.Height || !target.Image.isDetached();
  if (fresh) target.Image = ZeroedImage(target.Width, target.Height);
  if (target.Image.isNull()) return;
  if (!fresh || Background != 0) target.Image.fill(Background);
  target.Painter = StartPainter(target.Image);
  const qreal scale = qreal(Scale) * target.Ratio;
  target.Matrix = QTransform::fromScale(scale, scale);
  if (FrameTop != 0) target.Matrix *= QTransform::fromTranslate(0, -qreal(FrameTop));
  ApplyTransform();
  PaintDC = dc;
}

void TLumoraQtCanvas::SetBackground(const TLumoraWebColor& color) {
  Background = qPremultiply(qRgba(color.Red, color.Green, color.Blue, color.Alpha));
}

void TLumoraQtCanvas::EndPaint() {
  while (!SavedTargets.empty()) FreeImage(EndOffscreen());
  const bool painted = Target->Painter != nullptr;
  EndTarget();
  if (painted && PaintDC != 0) {
    auto* widgetPainter = reinterpret_cast<QPainter*>(PaintDC);
    const TTarget& target = *Target;
    widgetPainter->drawImage(
        QRectF(0, 0, target.Width / target.Ratio, target.Height / target.Ratio), target.Image);
  }
  PaintDC = 0;
}

// Closes the target's groups onto its image and ends its painter.
void TLumoraQtCanvas::EndTarget() {
  PopTo(0);
  Target->Depth = 0;
  Target->Overflow = 0;
  if (Target->Painter) Target->Painter->end();
  Target->Painter.reset();
}

// --- State ---

void TLumoraQtCanvas::SaveState() {
  TTarget& target = *Target;
  if (target.Depth == kMaxCanvasStateDepth) {
    ++target.Overflow;
    return;
  }
  const TState state{target.Matrix, target.Entries.size()};
  if (static_cast<size_t>(target.Depth) < target.States.size())
    target.States[static_cast<size_t>(target.Depth)] = state;
  else
    target.States.push_back(state);
  ++target.Depth;
}

void TLumoraQtCanvas::RestoreState() {
  TTarget& target = *Target;
  if (target.Overflow > 0) {
    --target.Overflow;
    return;
  }
  if (target.Depth == 0) return;
  --target.Depth;
  const TState& state = target.States[target.Depth];
  PopTo(state.EntryCount);
  target.Matrix = state.Matrix;
  ApplyTransform();
}

QPainter* TLumoraQtCanvas::TopPainter(QPoint& origin) const {
  if (!Target->Groups.empty()) {
    const TEntry& group = *Target->Groups.back();
    origin = group.Origin;
    return group.Painter.get();
  }
  origin = QPoint();
  return Target->Painter.get();
}

QPainter* TLumoraQtCanvas::Ready() {
  NoteInk(-std::numeric_limits<qreal>::infinity(), std::numeric_limits<qreal>::infinity());
  QPoint origin;
  QPainter* painter = TopPainter(origin);
  return painter && IsFiniteTransform(Target->Matrix) ? painter : nullptr;
}

QPainter* TLumoraQtCanvas::ReadyWithin(const QRectF& bounds, bool spends) {
  if (!Target->Matrix.isAffine()) return Ready();
  const QRectF image = Target->Matrix.mapRect(bounds);
  return ReadyWithinRows(image.top(), image.bottom(), spends);
}

QPainter* TLumoraQtCanvas::ReadyWithinRows(qreal top, qreal bottom, bool spends) {
  NoteInk(top, bottom);
  // A smoothed edge shades one row past the shape's own.
  const bool missed = !spends && SavedTargets.empty() &&
                      (bottom + 1 <= 0 || top - 1 >= qreal(Target->Image.height()));
  QPoint origin;
  QPainter* painter = TopPainter(origin);
  return painter && !missed && IsFiniteTransform(Target->Matrix) ? painter : nullptr;
}

// --- Ink spans ---

void TLumoraQtCanvas::NoteInk(qreal top, qreal bottom) {
  if (OpenInkSpans == 0) return;
  // Offscreen rows are not the picture's; a bound that is not a number
  // bounds nothing.
  if (!SavedTargets.empty() || !(top <= bottom)) return Ink.Add(TLumoraInkRows::Everywhere());
  // A smoothed edge shades the pixel beyond the shape's own; rows are
  // counted from the picture's top.
  Ink.Add({std::floor(double(top)) - 1 + FrameTop, std::ceil(double(bottom)) + 1 + FrameTop});
}

void TLumoraQtCanvas::MarkState(TStateMark& mark) const {
  mark.Target = Target.get();
  mark.Matrix = Target->Matrix;
  mark.Entries = Target->Entries.size();
  mark.Depth = Target->Depth;
  mark.Overflow = Target->Overflow;
  mark.HasPath = HasPath;
  mark.Cap = LineCap;
  mark.Join = LineJoin;
  mark.Dashes.assign(DashArray.begin(), DashArray.end());
  mark.DashOffset = DashOffset;
  mark.DashStepsLeft = DashBudget.Steps;
}

bool TLumoraQtCanvas::StateIs(const TStateMark& mark) const {
  // The scalars first: the transform and the dashes are read only when
  // every scalar holds.
  return mark.Target == Target.get() && mark.Entries == Target->Entries.size() &&
         mark.Depth == Target->Depth && mark.Overflow == Target->Overflow &&
         mark.HasPath == HasPath && mark.Cap == LineCap && mark.Join == LineJoin &&
         mark.DashOffset == DashOffset && mark.DashStepsLeft == DashBudget.Steps &&
         mark.Matrix == Target->Matrix && mark.Dashes == DashArray;
}

void TLumoraQtCanvas::BeginInkSpan() {
  if (OpenInkSpans == InkSpans.size()) InkSpans.emplace_back();
  TInkSpan& span = InkSpans[OpenInkSpans++];
  span.Outer = Ink;
  MarkState(span.Mark);
  Ink = TLumoraInkRows();
}

std::optional<TLumoraInkRows> TLumoraQtCanvas::EndInkSpan() {
  if (OpenInkSpans == 0) return std::nullopt;
  const TInkSpan& span = InkSpans[--OpenInkSpans];
  // Passing over a span that changed the state (or spent dashes that later
  // strokes would otherwise have had) would change what comes after it.
  const TLumoraInkRows mine = StateIs(span.Mark) ? Ink : TLumoraInkRows::Everywhere();
  Ink = span.Outer;
  Ink.Add(mine);
  return mine;
}

std::optional<TLumoraInkRows> TLumoraQtCanvas::FrameRows() const {
  const TTarget& picture = SavedTargets.empty() ? *Target : *SavedTargets.front();
  return TLumoraInkRows{double(FrameTop), double(FrameTop) + picture.Height};
}

void TLumoraQtCanvas::ApplyTransform() {
  QPoint origin;
  QPainter* painter = TopPainter(origin);
  if (!painter || !IsFiniteTransform(Target->Matrix)) return;
  painter->setWorldTransform(Target->Matrix * QTransform::fromTranslate(-origin.x(), -origin.y()));
}

QRect TLumoraQtCanvas::ClipBounds() const {
  QRectF bounds(0, 0, Target->Image.width(), Target->Image.height());
  for (const auto& entry : Target->Entries) {
    if (entry->Kind == TEntry::TKind::Clip || entry->Kind == TEntry::TKind::PathClip)
      bounds = bounds.intersected(entry->Bounds);
    else if (entry->Kind != TEntry::TKind::Nothing)
      bounds = bounds.intersected(QRectF(entry->Origin, entry->Layer.size()));
  }
  return bounds.isEmpty() ? QRect() : bounds.toAlignedRect();
}

const TLumoraQtCanvas::TEntry* TLumoraQtCanvas::TopPainterClip() const {
  const auto& entries = Target->Entries;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    switch ((*it)->Kind) {
      case TEntry::TKind::Clip:
      case TEntry::TKind::PathClip:
        return it->get();
      case TEntry::TKind::Opacity:
      case TEntry::TKind::Mask:
        return nullptr;  // a group paints with a painter of its own
      case TEntry::TKind::Nothing:
        break;
    }
  }
  return nullptr;
}

namespace {

// Whether the outline lies inside the clip's outline, so that the two
// intersect to the outline alone. A rectangle clip counts by the whole
// pixels Qt keeps of it; two equal outlines hold each other, which Qt's own
// test, counting touching edges as crossing, does not find.
bool LiesWithin(const QPainterPath& outline, const QPainterPath& clip, bool clipIsRect) {
  const QRectF bounds = outline.boundingRect();
  if (bounds.isEmpty()) return false;
  const QRectF clipBounds = clip.boundingRect();
  if (clipIsRect)
    return QRectF(QPointF(std::ceil(clipBounds.left()), std::ceil(clipBounds.top())),
                  QPointF(std::floor(clipBounds.right()), std::floor(clipBounds.bottom())))
        .contains(bounds);
  if (!clipBounds.contains(bounds)) return false;
  return outline == clip || clip.contains(outline);
}

}  // namespace

void TLumoraQtCanvas::PushClip(const QPainterPath& outline, bool isRect, TEntry::TKind kind) {
  // Cut to the image (and a pixel round it, so that no cut edge shows) in
  // double precision before Qt sees it.
  const QPainterPath deviceOutline = OutlineWithinBox(
      outline, QRectF(-1, -1, Target->Image.width() + 2, Target->Image.height() + 2));
  auto entry = std::make_unique<TEntry>();
  entry->Kind = kind;
  entry->Level = Target->Depth;
  entry->Outline = deviceOutline;
  entry->Bounds = deviceOutline.boundingRect();
  entry->IsRect = isRect;
  QPoint origin;
  QPainter* painter = TopPainter(origin);
  entry->SavedPainter = painter != nullptr;
  // A clip inside the one the painter holds replaces it: intersecting would
  // give the same region, but Qt keeps every clip intersected since the
  // last replacement in each saved state, so nested clips would cost the
  // square of their depth.
  const TEntry* below = painter ? TopPainterClip() : nullptr;
  entry->Exact =
      !below || (below->Exact && LiesWithin(deviceOutline, below->Outline, below->IsRect));
  const Qt::ClipOperation operation = below && entry->Exact ? Qt::ReplaceClip : Qt::IntersectClip;
  Target->Entries.push_back(std::move(entry));
  if (!painter) return;
  painter->save();
  painter->setWorldTransform(QTransform::fromTranslate(-origin.x(), -origin.y()));
  if (isRect)
    painter->setClipRect(deviceOutline.boundingRect(), operation);
  else
    painter->setClipPath(deviceOutline, operation);
  ApplyTransform();
}

void TLumoraQtCanvas::ClipRect(const TLumoraPosition& rect, const TLumoraBorderRadii&) {
  QPainterPath outline;
  if (IsFiniteTransform(Target->Matrix) && AllFinite({rect.X, rect.Y, rect.Width, rect.Height}))
    outline.addRect(SnapRect(rect.X, rect.Y, rect.Width, rect.Height).normalized());
  const bool axisAligned = Target->Matrix.type() <= QTransform::TxScale;
  PushClip(Target->Matrix.map(outline), axisAligned, TEntry::TKind::Clip);
}

// --- Groups ---

void TLumoraQtCanvas::PushGroup(std::unique_ptr<TEntry> entry, const QRect* limit) {
  entry->Level = Target->Depth;
  if (Target->Groups.size() >= size_t(kMaxCanvasGroupDepth)) {
    entry->Kind = TEntry::TKind::Nothing;
    Target->Entries.push_back(std::move(entry));
    return;
  }
  QPoint origin;
  const QRect bounds = limit ? ClipBounds().intersected(*limit) : ClipBounds();
  if (TopPainter(origin) && !bounds.isEmpty()) {
    entry->Origin = bounds.topLeft();
    entry->Layer = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    if (!entry->Layer.isNull()) {
      entry->Layer.fill(0);
      entry->Painter = StartPainter(entry->Layer);
    }
  }
  Target->Groups.push_back(entry.get());
  Target->Entries.push_back(std::move(entry));
  ApplyTransform();
}

std::unique_ptr<TLumoraQtCanvas::TEntry> TLumoraQtCanvas::OpacityEntry(float opacity) {
  auto entry = std::make_unique<TEntry>();
  entry->Kind = TEntry::TKind::Opacity;
  entry->Opacity = std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 0.0f;
  return entry;
}

void TLumoraQtCanvas::PushOpacity(float opacity) { PushGroup(OpacityEntry(opacity)); }

void TLumoraQtCanvas::PushOpacityWithin(float opacity, const TLumoraPosition& area) {
  // An area that cannot be mapped leaves the group empty, as drawing with
  // such a transform or outside the area leaves nothing.
  QRect limit;
  if (IsFiniteTransform(Target->Matrix) && AllFinite({area.X, area.Y, area.Width, area.Height})) {
    // Cut to the image before whole pixels are taken, so that a huge area
    // stays within int.
    const QRectF device =
        Target->Matrix.mapRect(QRectF(area.X, area.Y, area.Width, area.Height))
            .adjusted(-1, -1, 1, 1)
            .intersected(QRectF(0, 0, Target->Image.width(), Target->Image.height()));
    if (!device.isEmpty()) limit = device.toAlignedRect();
  }
  PushGroup(OpacityEntry(opacity), &limit);
}

void TLumoraQtCanvas::PopOpacity() { PopGroup(); }

void TLumoraQtCanvas::PushMask(TLumoraImageHandle image, float x, float y, float width,
                               float height) {
  FrameSensitive = true;
  auto entry = std::make_unique<TEntry>();
  const QImage* source = ImagePixels(image);
  if (source && !source->isNull() && width > 0 && height > 0 && AllFinite({x, y, width, height}) &&
      IsFiniteTransform(Target->Matrix)) {
    // The mask's coverage is the red channel, as a luminance mask renders it.
    QImage alpha(source->size(), QImage::Format_Alpha8);
    for (int row = 0; row < source->height(); ++row) {
      const auto* in = reinterpret_cast<const QRgb*>(source->constScanLine(row));
      uchar* out = alpha.scanLine(row);
      for (int column = 0; column < source->width(); ++column) out[column] = qRed(in[column]);
    }
    entry->Kind = TEntry::TKind::Mask;
    entry->MaskAlpha = std::move(alpha);
    entry->MaskToImage =
        QTransform(width / source->width(), 0, 0, height / source->height(), x, y) * Target->Matrix;
    PushGroup(std::move(entry));
    return;
  }
  // Marks the push so that the matching PopMask has something to pop.
  entry->Level = Target->Depth;
  Target->Entries.push_back(std::move(entry));
}

void TLumoraQtCanvas::PopMask() { PopGroup(); }

void TLumoraQtCanvas::PopGroup() {
  auto& entries = Target->Entries;
  const size_t floor = Target->Depth > 0 ? Target->States[Target->Depth - 1].EntryCount : 0;
  for (size_t i = entries.size(); i > floor; --i) {
    const TEntry::TKind kind = entries[i - 1]->Kind;
    if (kind == TEntry::TKind::Opacity || kind == TEntry::TKind::Mask ||
        kind == TEntry::TKind::Nothing) {
      PopTo(i - 1);
      return;
    }
  }
}

void TLumoraQtCanvas::PopTo(size_t count) {
  while (Target->Entries.size() > count) PopEntry();
}

void TLumoraQtCanvas::PopEntry() {
  std::unique_ptr<TEntry> entry = std::move(Target->Entries.back());
  Target->Entries.pop_back();
  switch (entry->Kind) {
    case TEntry::TKind::Clip:
    case TEntry::TKind::PathClip:
      if (entry->SavedPainter) {
        QPoint origin;
        TopPainter(origin)->restore();
        ApplyTransform();
      }
      break;
    case TEntry::TKind::Opacity:
    case TEntry::TKind::Mask:
      Target->Groups.pop_back();
      ComposeGroup(*entry);
      break;
    case TEntry::TKind::Nothing:
      break;
  }
}

void TLumoraQtCanvas::ComposeGroup(TEntry& group) {
  if (!group.Painter) return;
  group.Painter->end();
  group.Painter.reset();
  QPoint origin;
  QPainter* painter = TopPainter(origin);
  if (!painter) return;
  if (group.Kind == TEntry::TKind::Mask)
    ApplyMask(group.Layer, group.Origin, group.MaskAlpha, group.MaskToImage);
  painter->setWorldTransform(QTransform::fromTranslate(-origin.x(), -origin.y()));
  painter->setOpacity(group.Opacity);
  painter->drawImage(group.Origin, group.Layer);
  painter->setOpacity(1);
  ApplyTransform();
}

// --- Offscreen drawing ---

bool TLumoraQtCanvas::BeginOffscreen(int32_t width, int32_t height) {
  if (!ImageSizeAllowed(width, height)) return false;
  auto target = std::make_unique<TTarget>();
  target->Image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  if (target->Image.isNull()) return false;
  target->Image.fill(0);
  target->Width = width;
  target->Height = height;
  target->Painter = StartPainter(target->Image);
  SavedTargets.push_back(std::move(Target));
  Target = std::move(target);
  ApplyTransform();
  return true;
}

TLumoraImageHandle TLumoraQtCanvas::EndOffscreen() {
  if (SavedTargets.empty()) return 0;
  EndTarget();
  const QImage image = std::move(Target->Image);
  Target = std::move(SavedTargets.back());
  SavedTargets.pop_back();
  return CreateImage(image.width(), image.height(), image.constBits(),
                     int32_t(image.bytesPerLine()));
}

// --- Transform and size ---

void TLumoraQtCanvas::Transform(float a, float b, float c, float d, float e, float f) {
  Target->Matrix = QTransform(a, b, c, d, e, f) * Target->Matrix;
  ApplyTransform();
}

void TLumoraQtCanvas::GetScale(float& scaleX, float& scaleY) {
  if (!Target->Painter) {
    scaleX = scaleY = 1;
    return;
  }
  const QTransform& m = Target->Matrix;
  scaleX = float(std::hypot(m.m11(), m.m21()));
  scaleY = float(std::hypot(m.m12(), m.m22()));
}

void TLumoraQtCanvas::SetSize(int32_t width, int32_t height, float scaleFactor) {
  Target->Width = width;
  Target->Height = height;
  Target->Ratio = std::isfinite(scaleFactor) && scaleFactor > 0 ? scaleFactor : 1.0f;
}

QRectF TLumoraQtCanvas::SnapRect(float x, float y, float width, float height) const {
  const double scale = double(Scale) * Target->Ratio;
  if (!(scale > 0) || !std::isfinite(scale)) return QRectF(x, y, width, height);
  // Halves round up, never to even: an edge one pixel further along then
  // always snaps one pixel further, so a 1 px rim inside a box never vanishes.
  auto snap = [scale](double value) { return std::floor(value * scale + 0.5) / scale; };
  const double left = snap(x), top = snap(y);
  return QRectF(QPointF(left, top), QPointF(snap(double(x) + width), snap(double(y) + height)));
}

}  // namespace lumora
