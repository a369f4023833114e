/*
 * Supplies button pictures from the desktop's icon theme, with vector glyphs as the fallback.
 * ButtonImage gets an icon name from ThemeName and uses it when the theme has that icon; otherwise
 * DrawnButtonImage wraps the image in a TDrawnIconEngine. When Qt asks for a picture, the engine
 * scales the painter to a 24-unit grid and TGlyphPainter::Draw strokes the glyph at that size. A
 * new TButtonImage value needs a case in both switches: without one in Draw, its fallback is
 * blank.
 */
#include "platform/ButtonImages.h"

#include <QAbstractButton>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>

namespace tintwell {

namespace {

// Freedesktop names; an empty name has no theme icon that fits.
const char* ThemeName(TButtonImage image) {
  switch (image) {
    case TButtonImage::Copy:
      return "edit-copy";
    case TButtonImage::Paste:
      return "edit-paste";
    case TButtonImage::StayOnTop:
      return "go-top";
    case TButtonImage::ToTray:
      return "go-bottom";
    case TButtonImage::Shrink:
      return "go-up";
    case TButtonImage::Grow:
      return "go-down";
    case TButtonImage::TitleBar:
      return "preferences-system-windows";
    case TButtonImage::ColorDialog:
      return "color-select";
    case TButtonImage::Options:
      return "preferences-system";
    case TButtonImage::Modules:
      return "view-list-details";
    case TButtonImage::About:
      return "help-about";
    case TButtonImage::Help:
      return "help-contents";
    case TButtonImage::Close:
      return "application-exit";
    case TButtonImage::RandomColor:
      return "media-playlist-shuffle";
    case TButtonImage::InvertColor:
      return "";
    case TButtonImage::OpenList:
      return "document-open";
    case TButtonImage::AddToList:
      return "list-add";
    case TButtonImage::DeleteFromList:
      return "list-remove";
    case TButtonImage::FillStack:
      return "";
    case TButtonImage::NewList:
      return "document-new";
    case TButtonImage::EditList:
      return "document-edit";
    // Shares go-next with Next, as HideAll shares go-previous with Previous: a theme shows each
    // pair alike, while the drawn forms differ by a second chevron.
    case TButtonImage::ShowAll:
      return "go-next";
    case TButtonImage::HideAll:
      return "go-previous";
    case TButtonImage::Undo:
      return "edit-undo";
    case TButtonImage::Redo:
      return "edit-redo";
    case TButtonImage::First:
      return "go-first";
    case TButtonImage::Previous:
      return "go-previous";
    case TButtonImage::Next:
      return "go-next";
    case TButtonImage::Last:
      return "go-last";
    case TButtonImage::Save:
      return "document-save";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn when a new value lacks a case.
  return "";
}

const QColor kInk(60, 60, 60);

// All images are drawn on a 24 by 24 grid and scaled to the size asked for.
class TGlyphPainter {
 public:
  // Keeps a reference, so the painter must outlive this object. The hint and pen set here stay on
  // the painter; TDrawnIconEngine::paint undoes them with its restore.
  explicit TGlyphPainter(QPainter& painter) : p_(painter) {
    p_.setRenderHint(QPainter::Antialiasing);
    Ink();
  }

  // Sets the state each glyph starts from, and is also the way back after a step that changed the
  // pen.
  void Ink(qreal width = 2) {
    p_.setPen(QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p_.setBrush(Qt::NoBrush);
  }

  void Line(qreal x1, qreal y1, qreal x2, qreal y2) {
    p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
  }

  void Lines(std::initializer_list<QPointF> points) {
    p_.drawPolyline(QPolygonF(QList<QPointF>(points)));
  }

  // The fill lasts for this box alone: the brush is cleared again, so a Circle drawn next stays
  // hollow.
  void Box(const QRectF& box, const QColor& fill = Qt::transparent) {
    p_.setBrush(fill);
    p_.drawRoundedRect(box, 1.5, 1.5);
    p_.setBrush(Qt::NoBrush);
  }

  // Drawn without an outline. The pen then returns to the default width of 2, so a caller using
  // another width has to set it again.
  void Disc(const QPointF& centre, qreal radius, const QColor& fill) {
    p_.setPen(Qt::NoPen);
    p_.setBrush(fill);
    p_.drawEllipse(centre, radius, radius);
    Ink();
  }

  void Circle(const QPointF& centre, qreal radius) { p_.drawEllipse(centre, radius, radius); }

  // A chevron pointing left (-1) or right (+1), its tip at x.
  void Chevron(qreal x, int direction) {
    // The arms start 5 units behind the tip: Chevron(12, 1) runs (7, 6), (12, 12), (7, 18), while
    // direction -1 puts their ends at x = 17.
    Lines({{x - 5 * direction, 6}, {x, 12}, {x - 5 * direction, 18}});
  }

  // An arrow along y = 12 from x1 to x2, its head at x2.
  void Arrow(qreal x1, qreal x2) {
    // The barbs lie on the side the arrow comes from: Arrow(19, 5) gives back = 5, so they start
    // at x = 10.
    const qreal back = x2 > x1 ? -5 : 5;
    Line(x1, 12, x2, 12);
    Lines({{x2 + back, 7}, {x2, 12}, {x2 + back, 17}});
  }

  // An arrow along x = 12 from y1 to y2, its head at y2.
  void VerticalArrow(qreal y1, qreal y2) {
    const qreal back = y2 > y1 ? -5 : 5;
    Line(12, y1, 12, y2);
    Lines({{7, y2 + back}, {12, y2}, {17, y2 + back}});
  }

  void Text(const QRectF& box, const QString& text) {
    QFont font = p_.font();
    // This size is in grid units, since the painter's scale applies to text too: in a 48-pixel
    // icon the font comes out at 30 pixels.
    font.setPixelSize(15);
    font.setBold(true);
    p_.setFont(font);
    p_.drawText(box, Qt::AlignCenter, text);
  }

  void Page() { Lines({{15, 3}, {6, 3}, {6, 21}, {18, 21}, {18, 6}, {15, 3}, {15, 6}, {18, 6}}); }

  void Draw(TButtonImage image);

 private:
  QPainter& p_;
};

void TGlyphPainter::Draw(TButtonImage image) {
  switch (image) {
    case TButtonImage::Copy:
      Box({8, 3, 12, 14});
      // The front sheet is filled with white to hide the part of the back sheet it overlaps, so it
      // must be drawn second.
      Box({4, 7, 12, 14}, Qt::white);
      break;
    case TButtonImage::Paste:
      Box({5, 5, 14, 16});
      Box({9, 2.5, 6, 4}, kInk);
      Line(8.5, 11, 15.5, 11);
      Line(8.5, 15, 15.5, 15);
      break;
    case TButtonImage::StayOnTop:
      Line(5, 4, 19, 4);
      VerticalArrow(20, 8);
      break;
    case TButtonImage::ToTray:
      Lines({{4, 15}, {4, 20}, {20, 20}, {20, 15}});
      VerticalArrow(3, 15);
      break;
    case TButtonImage::Shrink:
      Lines({{6, 15}, {12, 9}, {18, 15}});
      break;
    case TButtonImage::Grow:
      Lines({{6, 9}, {12, 15}, {18, 9}});
      break;
    case TButtonImage::TitleBar:
      Box({3, 5, 18, 14});
      p_.fillRect(QRectF(3, 5, 18, 4), kInk);
      break;
    case TButtonImage::ColorDialog:
      // The discs are partly transparent, so their colours mix where they overlap.
      Disc({12, 8.5}, 5.5, QColor(230, 40, 40, 200));
      Disc({8, 15}, 5.5, QColor(40, 180, 60, 200));
      Disc({16, 15}, 5.5, QColor(40, 90, 230, 200));
      break;
    case TButtonImage::Options:
      // Each of the eight teeth is the same line, from radius 6 to 9.5, turned about the centre in
      // steps of 45 degrees. Without save and restore, the shifts and turns would add up from one
      // tooth to the next.
      for (int tooth = 0; tooth < 8; ++tooth) {
        p_.save();
        p_.translate(12, 12);
        p_.rotate(tooth * 45.0);
        Ink(3);
        Line(0, 6, 0, 9.5);
        p_.restore();
      }
      Ink();
      Circle({12, 12}, 6);
      Circle({12, 12}, 2.5);
      break;
    case TButtonImage::Modules:
      Box({4, 4, 16, 4});
      Box({4, 10, 16, 4});
      Box({4, 16, 16, 4});
      break;
    case TButtonImage::About:
      Circle({12, 12}, 9);
      Line(12, 11, 12, 17);
      Disc({12, 7.5}, 1.3, kInk);
      break;
    case TButtonImage::Help:
      Circle({12, 12}, 9);
      Text({3, 3, 18, 18}, "?");
      break;
    case TButtonImage::Close:
      Ink(2.5);
      Line(6, 6, 18, 18);
      Line(18, 6, 6, 18);
      break;
    case TButtonImage::RandomColor: {
      const std::array<QColor, 4> colours = {QColor(230, 60, 60), QColor(250, 190, 30),
                                             QColor(60, 170, 80), QColor(60, 110, 230)};
      // i % 2 picks the column and i / 2 the row, so i = 3 lands at (13, 13).
      for (int i = 0; i < 4; ++i) Box({4.0 + (i % 2) * 9, 4.0 + (i / 2) * 9, 7, 7}, colours[i]);
      break;
    }
    case TButtonImage::InvertColor: {
      QPainterPath half;
      half.moveTo(12, 3);
      // Angles run counterclockwise from three o'clock, so a start of 90 and a sweep of 180 go
      // from the top through the left to the bottom. Closing the path makes it the left half of
      // the disc.
      half.arcTo(QRectF(3, 3, 18, 18), 90, 180);
      half.closeSubpath();
      p_.fillPath(half, kInk);
      Circle({12, 12}, 9);
      break;
    }
    case TButtonImage::OpenList:
      Lines({{3, 19}, {3, 5}, {9, 5}, {11, 7}, {19, 7}, {19, 10}});
      Lines({{3, 19}, {6, 10}, {21, 10}, {18, 19}, {3, 19}});
      break;
    case TButtonImage::AddToList:
      Ink(2.5);
      Line(12, 5, 12, 19);
      Line(5, 12, 19, 12);
      break;
    case TButtonImage::DeleteFromList:
      Ink(2.5);
      Line(5, 12, 19, 12);
      break;
    case TButtonImage::FillStack:
      p_.setPen(Qt::NoPen);
      // A 4 by 4 grid with a pitch of 4.5: square 5 sits at (8, 8). The hue steps by 22 degrees
      // and ends at 330, below the full turn that fromHsv rejects.
      for (int i = 0; i < 16; ++i)
        p_.fillRect(QRectF(3.5 + (i % 4) * 4.5, 3.5 + (i / 4) * 4.5, 3.5, 3.5),
                    QColor::fromHsv(i * 22, 200, 220));
      Ink();
      break;
    case TButtonImage::NewList:
      Page();
      Line(9, 14, 15, 14);
      Line(12, 11, 12, 17);
      break;
    case TButtonImage::EditList:
      Page();
      Ink(3);
      Line(9, 18, 19, 8);
      Ink();
      break;
    case TButtonImage::ShowAll:
      Chevron(12, 1);
      Chevron(18, 1);
      break;
    case TButtonImage::HideAll:
      Chevron(6, -1);
      Chevron(12, -1);
      break;
    case TButtonImage::Undo:
      Arrow(19, 5);
      break;
    case TButtonImage::Redo:
      Arrow(5, 19);
      break;
    case TButtonImage::First:
      Line(6, 6, 6, 18);
      Chevron(9, -1);
      break;
    case TButtonImage::Previous:
      Chevron(9, -1);
      break;
    case TButtonImage::Next:
      Chevron(15, 1);
      break;
    case TButtonImage::Last:
      Line(18, 6, 18, 18);
      Chevron(15, 1);
      break;
    case TButtonImage::Save:
      Lines({{4, 4}, {17, 4}, {20, 7}, {20, 20}, {4, 20}, {4, 4}});
      Box({8, 4, 8, 5});
      Box({7, 13, 10, 7});
      break;
  }
}

class TDrawnIconEngine final : public QIconEngine {
 public:
  explicit TDrawnIconEngine(TButtonImage image) : image_(image) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    painter->save();
    // The largest square that fits is centred: a 32 by 20 rectangle gives side 20, a shift of 6
    // across and a scale of 20 / 24.
    const qreal side = std::min(rect.width(), rect.height());
    painter->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
    painter->scale(side / 24.0, side / 24.0);
    if (mode == QIcon::Disabled) painter->setOpacity(0.35);
    TGlyphPainter(*painter).Draw(image_);
    painter->restore();
  }

  // The base class leaves the pixmap's pixels undefined around the picture.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    // The pixmap holds size times scale real pixels. With size 24 by 24 and scale 2 that is 48 by
    // 48, and the device pixel ratio keeps the painter's coordinates at 24 by 24.
    QPixmap pixmap(size * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
  }

  // image_ is the engine's whole state, so a new engine built from it draws the same picture.
  QIconEngine* clone() const override { return new TDrawnIconEngine(image_); }
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("TDrawnIconEngine"); }

 private:
  TButtonImage image_;
};

}  // namespace

// QIcon takes ownership of the engine and deletes it with the last copy of the icon.
QIcon DrawnButtonImage(TButtonImage image) { return QIcon(new TDrawnIconEngine(image)); }

QIcon ButtonImage(TButtonImage image) {
  const QString name = QString::fromLatin1(ThemeName(image));
  // The check comes first because fromTheme can return a null icon for a missing name, which would
  // leave the button without a picture.
  if (!name.isEmpty() && QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  return DrawnButtonImage(image);
}

void SetButtonImage(QAbstractButton* button, TButtonImage image) {
  button->setIcon(ButtonImage(image));
}

}  // namespace tintwell
