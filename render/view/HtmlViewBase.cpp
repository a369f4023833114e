/*
 * Binds the view core to a Qt widget in both directions: Qt events become core calls, and the core
 * reaches back through callbacks that capture the widget. paintEvent records the dirty rectangle,
 * which PaintContent then hands to the core as its clip. Keys go to the core's KeyDown first and
 * fall back to typed text, while input-method commits go straight to typed text. The event
 * handlers use the core without a null check, so it has to live from the end of the constructor
 * until the destructor.
 */
#include "render/view/HtmlViewBase.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPalette>
#include <cmath>
#include <exception>

namespace lumora {

namespace {

// The container of a view on screen: its clipboard is the system's.
class TQtClipboardContainer : public TLumoraNativeContainer {
 public:
  using TLumoraNativeContainer::TLumoraNativeContainer;
  std::string GetClipboardText() override {
    return QGuiApplication::clipboard()->text().toStdString();
  }
  void SetClipboardText(const std::string& text) override {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  }
};

bool IsLeft(const QMouseEvent* event) { return event->button() == Qt::LeftButton; }

// No exception may cross the event loop; a failed input leaves the view as
// the failure found it.
template <class F>
void Guarded(F&& action) {
  try {
    action();
  } catch (const std::exception&) {
  }
}

}  // namespace

uint16_t ViewKeyCode(int qtKey) {
  // Qt numbers its letters and digits without gaps, so an offset is enough: Qt::Key_C is two past
  // Qt::Key_A and gives vkA + 2.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return uint16_t(vkA + (qtKey - Qt::Key_A));
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return uint16_t(vk0 + (qtKey - Qt::Key_0));
  switch (qtKey) {
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; the direction survives in the ssShift bit, which
    // ViewShiftState takes from the modifiers.
    case Qt::Key_Backtab:
      return vkTab;
    case Qt::Key_Backspace:
      return vkBack;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vkReturn;
    case Qt::Key_PageUp:
      return vkPageUp;
    case Qt::Key_PageDown:
      return vkPageDown;
    case Qt::Key_End:
      return vkEnd;
    case Qt::Key_Home:
      return vkHome;
    case Qt::Key_Left:
      return vkLeft;
    case Qt::Key_Up:
      return vkUp;
    case Qt::Key_Right:
      return vkRight;
    case Qt::Key_Down:
      return vkDown;
    case Qt::Key_Delete:
      return vkDelete;
    default:
      // With 0, keyPressEvent skips KeyDown and tries the key's text instead.
      return 0;
  }
}

int32_t ViewShiftState(Qt::KeyboardModifiers modifiers) {
  int32_t shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  return shift;
}

TLumoraHtmlViewBase::TLumoraHtmlViewBase(QWidget* parent)
    : TLumoraCustomControl(parent), CaretTimer(CaretIntervalMs, [this] { Core->ToggleCaret(); }) {
  // Started before the core exists, because the core's tick callback reads the elapsed time.
  Clock.start();
  setAttribute(Qt::WA_InputMethodEnabled);
  // Without tracking, Qt reports moves only while a button is held, and the core would see no
  // hovering.
  setMouseTracking(true);
  SetColor(Qt::white);
  // The core is still null here. Qt holds back the resize event of a hidden widget until it is
  // shown, so resizeEvent does not run yet.
  resize(400, 300);
  TLumoraCanvas* canvas = GetRenderCanvas();
  Core = std::make_unique<TLumoraHtmlViewCore>(canvas,
                                               std::make_unique<TQtClipboardContainer>(*canvas));
  Core->Sender = this;
  InstallHostCallbacks();
  // Enabled last, since the timer's callback dereferences the core.
  CaretTimer.SetEnabled(true);
}

TLumoraHtmlViewBase::~TLumoraHtmlViewBase() {
  CaretTimer.SetEnabled(false);
  // Destroyed by hand while the other members are alive. Left to member order, the core would go
  // after CaretTimer and Clock, which its callbacks use.
  Core.reset();
}

void TLumoraHtmlViewBase::InstallHostCallbacks() {
  TLumoraHtmlViewCore& core = *Core;
  core.HostInvalidate = [this] { update(); };
  core.HostInvalidateRect = [this](const TLumoraPosition& r) {
    // Rounds outwards so that partly covered pixels are repainted too. QRect's second corner is
    // inclusive, hence the -1: X 10.4 with width 5.2 ends at 15.6, which gives the columns 10 to
    // 15.
    const int left = int(std::floor(r.X)), top = int(std::floor(r.Y));
    update(QRect(QPoint(left, top),
                 QPoint(int(std::ceil(r.X + r.Width)) - 1, int(std::ceil(r.Y + r.Height)) - 1)));
  };
  core.HostSetCursor = [this](TLumoraViewCursor kind) { SetViewCursor(kind); };
  core.HostSetFocus = [this] { setFocus(Qt::MouseFocusReason); };
  // Width and height are in the widget's logical units, which the core treats as device pixels;
  // PaintContent applies the real pixel ratio.
  core.HostGetClientWidth = [this] { return float(width()); };
  core.HostGetClientHeight = [this] { return float(height()); };
  core.HostGetScaleFactor = [this] { return GetScaleFactor(); };
  core.HostGetBackgroundColor = [this](TLumoraWebColor& color) { GetBackgroundColor(color); };
  core.HostCopyToClipboard = [](const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
  };
  // 0 stands for "no tick" in the core, so the count starts at 1.
  core.HostGetTickCount = [this] { return uint64_t(Clock.elapsed()) + 1; };
  core.HostRestartCaretTimer = [this] { CaretTimer.Restart(); };
  core.HostUpdateImeWindow = [this] { UpdateImeWindow(); };
}

void TLumoraHtmlViewBase::LoadHtml(const std::string& html, const std::string& baseUrl) {
  Core->SetHtml(html, baseUrl);
}

void TLumoraHtmlViewBase::SetColor(const QColor& color) {
  QPalette p = palette();
  // Without a colour group, setColor changes all of them, so the background role keeps its colour
  // in an inactive window.
  p.setColor(backgroundRole(), color);
  setPalette(p);
  update();
}

float TLumoraHtmlViewBase::GetScaleFactor() const {
  return ScaleFactorOverride > 0 ? ScaleFactorOverride : TLumoraCustomControl::GetScaleFactor();
}

void TLumoraHtmlViewBase::paintEvent(QPaintEvent* event) {
  // Kept in a member because PaintContent takes no arguments.
  PaintRect = event->rect();
  TLumoraCustomControl::paintEvent(event);
}

void TLumoraHtmlViewBase::PaintContent() {
  TLumoraCanvas* canvas = GetRenderCanvas();
  // Qt's device-pixel ratio is the only scale between the widget's units and
  // the image's pixels; the core's scale covers zoom and the screen factor.
  const qreal ratio = devicePixelRatioF();
  canvas->SetSize(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)),
                  float(ratio));
  // A null rectangle means that no paint event has come yet, and the whole widget is painted.
  const QRect r = PaintRect.isNull() ? rect() : PaintRect;
  TLumoraPosition clip;
  clip.Create(float(r.x()), float(r.y()), float(r.width()), float(r.height()));
  Core->Paint(GetPaintDC(), clip);
}

void TLumoraHtmlViewBase::resizeEvent(QResizeEvent* event) {
  TLumoraCustomControl::resizeEvent(event);
  Core->Resize();
}

void TLumoraHtmlViewBase::DoMouseLeave() {
  Guarded([&] { Core->MouseLeave(); });
}

bool TLumoraHtmlViewBase::event(QEvent* event) {
  // Tab moves the focus inside the page, not to the next widget.
  if (event->type() == QEvent::KeyPress) {
    // QWidget::event would use Tab and Backtab for a focus change before keyPressEvent saw them,
    // so they are delivered by hand.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return TLumoraCustomControl::event(event);
}

bool TLumoraHtmlViewBase::TypeText(const QString& text) {
  bool taken = false;
  // UCS-4 joins surrogate pairs, so a character beyond U+FFFF reaches the core as one four-byte
  // UTF-8 string, not as two halves.
  for (char32_t codePoint : text.toUcs4()) {
    // Control characters come as keys (Return, Backspace), or with Ctrl.
    if (codePoint < 0x20 || codePoint == 0x7f) continue;
    if (Core->KeyPress(QString::fromUcs4(&codePoint, 1).toStdString())) taken = true;
  }
  return taken;
}

void TLumoraHtmlViewBase::keyPressEvent(QKeyEvent* event) {
  try {
    const int32_t shift = ViewShiftState(event->modifiers());
    const uint16_t key = ViewKeyCode(event->key());
    // KeyDown comes first, so a key the core acts on does not also insert its text.
    bool handled = key != 0 && Core->KeyDown(key, shift, (shift & ssCtrl) != 0);
    // Ctrl combinations are not typed. One the core leaves unhandled is ignored below, and Qt can
    // offer it to the parent.
    if (!handled && !(shift & ssCtrl)) handled = TypeText(event->text());
    if (handled)
      event->accept();
    else
      event->ignore();
  } catch (const std::exception&) {
    // Handling may have taken effect in part before it failed, so the key is not passed on to the
    // parent.
    event->accept();
  }
}

void TLumoraHtmlViewBase::inputMethodEvent(QInputMethodEvent* event) {
  try {
    // Composition text still being edited is not forwarded; the core receives it once committed.
    TypeText(event->commitString());
  } catch (const std::exception&) {
  }
  event->accept();
}

QVariant TLumoraHtmlViewBase::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImCursorRectangle || query == Qt::ImEnabled) {
    float x = 0, y = 0, height = 0;
    TLumoraDocument* document = Core->GetDocument();
    const bool caret = document && document->GetCaretPos(x, y, height);
    // The input method is enabled just while the document has a caret to type at.
    if (query == Qt::ImEnabled) return caret;
    if (!caret) return QRect();
    // The caret is in document coordinates, so the scroll position is subtracted before scaling.
    // With y 120, height 16, scroll 100 and a factor of 1.5, the rectangle starts at 30 and is 24
    // high.
    const float f = GetScaleFactor() * float(Core->GetZoom());
    return QRect(int(RoundHalfEven(f * x)), int(RoundHalfEven(f * (y - Core->GetScrollY()))), 1,
                 int(std::ceil(f * height)));
  }
  return TLumoraCustomControl::inputMethodQuery(query);
}

void TLumoraHtmlViewBase::UpdateImeWindow() {
  // The input method serves the focused widget, so a view without focus has nothing to update.
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void TLumoraHtmlViewBase::mousePressEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  Guarded([&] { Core->MouseDown(IsLeft(event), false, float(p.x()), float(p.y())); });
}

void TLumoraHtmlViewBase::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  // Qt sends this event in place of the second press, so it must act as a MouseDown of its own,
  // with the double-click flag set.
  Guarded([&] { Core->MouseDown(IsLeft(event), true, float(p.x()), float(p.y())); });
}

void TLumoraHtmlViewBase::mouseMoveEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  Guarded([&] { Core->MouseMove(float(p.x()), float(p.y())); });
}

void TLumoraHtmlViewBase::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  Guarded([&] { Core->MouseUp(IsLeft(event), float(p.x()), float(p.y())); });
}

void TLumoraHtmlViewBase::wheelEvent(QWheelEvent* event) {
  // MouseWheel expects CSS pixels, unlike the other mouse calls, which take widget units. At a
  // scale of 1.5, a pointer at 300 is passed as 200.
  const float s = Core->GetEffectiveScale();
  const QPointF p = event->position();
  Guarded([&] {
    Core->MouseWheel(event->angleDelta().y(), (event->modifiers() & Qt::ControlModifier) != 0,
                     ClampToInt32(RoundHalfEven(float(p.x()) / s)),
                     ClampToInt32(RoundHalfEven(float(p.y()) / s)));
  });
  // Accepted even when nothing scrolled, so the wheel does not move a scrolling parent.
  event->accept();
}

void TLumoraHtmlViewBase::showEvent(QShowEvent* event) {
  TLumoraCustomControl::showEvent(event);
  Core->ResumeAnimations();
}

void TLumoraHtmlViewBase::hideEvent(QHideEvent* event) {
  TLumoraCustomControl::hideEvent(event);
  // A hidden view steps no animation; showEvent resumes them.
  Core->PauseAnimations();
}

}  // namespace lumora
