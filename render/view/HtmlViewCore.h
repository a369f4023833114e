// The non-visual heart of the HTML view: it owns the container and either a
// document (HTML text) or an SVG renderer (SVG text), keeps the zoom and the
// vertical scroll position, paints through the control's canvas with an
// overlay scroll bar, steps animated images and turns fragment links into
// scrolling. It talks to its control only through the host callbacks and
// reports through the events; no toolkit type crosses this interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/dom/Document.h"
#include "render/paint/NativeContainer.h"
#include "render/svg/SvgCanvasRenderer.h"
#include "render/view/ViewTimer.h"

namespace lumora {

enum class TLumoraScrollbarMode : uint8_t { sbmAlwaysVisible = 0, sbmHidden = 1, sbmAutoHide = 2 };

struct TLumoraScrollbarSettings {
  int32_t Width = 4;  // CSS px
  int32_t Margin = 2;
  int32_t MinThumbLength = 16;
  TLumoraWebColor ThumbColor = TLumoraWebColor::Create(128, 128, 128, 160);
  TLumoraWebColor TrackColor = TLumoraWebColor::Transparent();
  TLumoraScrollbarMode Mode = TLumoraScrollbarMode::sbmAutoHide;
  std::function<void()> OnChange;
};

// The thumb of the overlay scroll bar in CSS pixels of the view.
struct TLumoraScrollbarGeometry {
  float TrackLength = 0;
  float ThumbLength = 0;
  float ThumbTop = 0;
};

// Thumb length and top for a document of the height in a view of height vh
// scrolled to scrollY.
TLumoraScrollbarGeometry ScrollbarGeometry(const TLumoraScrollbarSettings& settings,
                                           float documentHeight, float vh, float scrollY);

// Cursor kinds the core asks its host for.
enum class TLumoraViewCursor : uint8_t {
  Default = 0,
  HandPoint = 1,
  IBeam = 2,
  Cross = 3,
  SizeAll = 4
};
TLumoraViewCursor ViewCursorForCss(const std::string& cssCursor);

// Key codes the view reacts to besides those the element model keeps.
inline constexpr int32_t vk0 = 48;

class TLumoraHtmlViewCore {
 public:
  using TAnchorClickEvent = std::function<void(void* sender, const std::string& url)>;
  using TElementClickEvent = std::function<bool(void* sender, TLumoraElement* element)>;
  using TFetchUrlEvent = std::function<void(void* sender, const std::string& url,
                                            TMemoryStream& stream, bool& success)>;
  using TNotifyEvent = std::function<void(void* sender)>;

  static constexpr double MinZoom = 0.25, MaxZoom = 4.0;
  static constexpr int32_t AutoScrollIntervalMs = 50, FadeIntervalMs = 50, AnimationIntervalMs = 33;
  // The wheel stays still this long after a fragment jump, so the rest of a
  // wheel gesture does not move the target away.
  static constexpr uint64_t FragmentWheelGuardMs = 200;

  // The canvas is not owned and must outlive the core. A host with a system
  // clipboard passes a container of its own made on the same canvas.
  explicit TLumoraHtmlViewCore(TLumoraCanvas* canvas,
                               std::unique_ptr<TLumoraNativeContainer> container = nullptr);
  ~TLumoraHtmlViewCore();
  TLumoraHtmlViewCore(const TLumoraHtmlViewCore&) = delete;
  TLumoraHtmlViewCore& operator=(const TLumoraHtmlViewCore&) = delete;

  // --- Content ---

  // Throws ELumoraBinaryContent for text with control bytes; the view is
  // then empty.
  void SetHtml(const std::string& html, const std::string& baseUrl);
  void SetBaseUrl(const std::string& url);
  void SetUserCss(const std::string& css);
  void Reload();
  void ReloadIfLoaded();
  const std::vector<std::string>& GetHtmlText() const { return HtmlText; }
  const std::string& GetBaseUrl() const { return BaseUrl; }
  const std::string& GetUserCss() const { return UserCss; }

  // --- Zoom and scrolling ---

  void SetZoom(double value);
  double GetZoom() const { return Zoom; }
  float GetEffectiveScale() const;
  // Callers clamp first (ClampScroll).
  void SetScrollY(float value);
  float GetScrollY() const { return ScrollY; }
  float GetDocumentHeight() const { return DocumentHeight; }
  float ViewWidth() const;   // CSS px
  float ViewHeight() const;  // CSS px
  float MaxScroll() const;
  float ClampScroll(float value) const;

  // --- Painting and sizing ---

  // The clip rectangle is in device pixels.
  void Paint(TLumoraDeviceContext dc, const TLumoraPosition& clipRect);
  void Resize();
  void Invalidate();
  void InvalidateRect(const TLumoraPosition& rect);  // CSS px of the view
  void InvalidateDocumentRect(const TLumoraPosition& rect);
  void GetElementPosition(const TLumoraElement* element, TLumoraPosition& position) const;

  // --- Caret and animations ---

  void ToggleCaret();
  void ResetCaret();
  void PauseAnimations();
  void ResumeAnimations();

  // --- Input (HtmlViewInput.cpp); X and Y in device pixels ---

  void MouseDown(bool leftButton, bool doubleClick, float x, float y);
  void MouseMove(float x, float y);
  void MouseUp(bool leftButton, float x, float y);
  void MouseLeave();
  // x and y in CSS pixels of the view; always true.
  bool MouseWheel(int32_t wheelDelta, bool ctrlDown, int32_t x, int32_t y);
  bool KeyDown(uint16_t key, int32_t shift, bool ctrlDown);
  bool KeyPress(const std::string& text);

  // --- Timer ticks, called by the timers and by tests ---

  void AutoScrollTimerTick();
  void FadeTimerTick();
  void AnimationTimerTick();

  // --- State read by the control and by tests ---

  TLumoraDocument* GetDocument() const { return Document.get(); }
  TLumoraSvgCanvasRenderer* GetSvgRenderer() const { return SvgRenderer.get(); }
  TLumoraNativeContainer& GetContainer() { return *Container; }
  TLumoraScrollbarSettings& GetScrollbarSettings() { return ScrollbarSettings; }
  const TLumoraViewTimer& GetAutoScrollTimer() const { return AutoScrollTimer; }
  const TLumoraViewTimer& GetFadeTimer() const { return FadeTimer; }
  const TLumoraViewTimer& GetAnimationTimer() const { return AnimationTimer; }
  const TLumoraAnimationCursorList& GetAnimationCursors() const { return AnimationCursors; }
  float GetAutoScrollStep() const { return AutoScrollStep; }
  int32_t GetAutoScrollAccel() const { return AutoScrollAccel; }
  float GetScrollbarAlpha() const { return ScrollbarAlpha; }
  void SetScrollbarAlpha(float alpha) { ScrollbarAlpha = alpha; }
  bool IsSelecting() const { return Selecting; }
  bool IsDraggingThumb() const { return DraggingThumb; }
  bool IsNeedingLayout() const { return NeedsLayout; }
  // Whether the scroll bar is drawn and takes presses, by its mode.
  bool IsScrollbarShown() const;

  // --- Events ---

  TAnchorClickEvent OnAnchorClick;
  TElementClickEvent OnElementClick;
  TFetchUrlEvent OnFetchUrl;
  TNotifyEvent OnBeforeParse, OnAfterParse, OnBeforePaint, OnAfterPaint, OnScrollChanged;
  void* Sender = nullptr;

  // --- Host callbacks; the core skips an unset one ---

  std::function<void()> HostInvalidate;
  std::function<void(const TLumoraPosition& deviceRect)> HostInvalidateRect;
  std::function<void(TLumoraViewCursor kind)> HostSetCursor;
  std::function<void()> HostSetFocus;
  std::function<float()> HostGetClientWidth, HostGetClientHeight;
  std::function<float()> HostGetScaleFactor;
  std::function<void(TLumoraWebColor& color)> HostGetBackgroundColor;
  std::function<void(const std::string& text)> HostCopyToClipboard;
  std::function<uint64_t()> HostGetTickCount;
  std::function<void()> HostRestartCaretTimer;
  std::function<void()> HostUpdateImeWindow;

  // Tuning of auto-scroll, in CSS px and acceleration levels.
  int32_t AutoScrollBaseStep = 20;
  int32_t AutoScrollMargin = 10;
  int32_t AutoScrollAccelThreshold = 3;
  int32_t AutoScrollMaxAccel = 3;

 private:
  std::unique_ptr<TLumoraDocument> Document;
  std::unique_ptr<TLumoraSvgCanvasRenderer> SvgRenderer;
  TLumoraCanvas* Canvas;
  std::unique_ptr<TLumoraNativeContainer> Container;
  std::vector<std::string> HtmlText;
  std::string BaseUrl;
  std::string UserCss;
  bool NeedsLayout = true;
  float ScrollY = 0;
  float DocumentHeight = 0;
  double Zoom = 1.0;
  std::vector<TLumoraPosition> RedrawBoxes;
  TLumoraScrollbarSettings ScrollbarSettings;
  bool Selecting = false;
  bool WordSelecting = false;
  bool DraggingThumb = false;
  float ThumbGrabOffset = 0;
  TLumoraViewTimer AutoScrollTimer;
  float AutoScrollStep = 0;
  int32_t AutoScrollAccel = 0;
  int32_t LastMouseX = 0, LastMouseY = 0;
  uint64_t LastFragmentJumpTick = 0;
  float ScrollbarAlpha = 0;
  bool MouseOverScrollbar = false;
  TLumoraViewTimer FadeTimer;
  TLumoraViewTimer AnimationTimer;
  TLumoraAnimationCursorList AnimationCursors;

  float ClientWidth() const;
  float ClientHeight() const;
  uint64_t TickCount() const;
  void FreeContent();
  void LoadText(const std::string& text);
  void LayoutIfNeeded(float vw, float vh);
  void DrawScrollbar(float vw, float vh, const TLumoraPosition& clip);
  TLumoraPosition ScrollbarArea(float vw, float vh) const;
  void AnchorClicked(const std::string& url);
  TLumoraAnimationCursor* StartAnimation(TLumoraElement* element, TLumoraAnimatedImage* animation);
  void StopAnimation(TLumoraAnimationCursor* cursor);
  void UpdateCursor();
  std::vector<TLumoraPosition>& FreshRedrawBoxes();

  // Input helpers (HtmlViewInput.cpp).
  bool PressOnScrollbar(float x, float y);
  void ExtendSelectionTo(float x, float y);
  void ScrollByUser(float target);
  void UpdateAutoScroll(float y, float h, float dx);
  void StopAutoScroll();
  void ShowScrollbar();
  void StartScrollbarFade();
  void InvalidateScrollbar();
};

}  // namespace lumora
