// The document's gateway to the world outside the HTML model: fonts and text
// measurement, drawing of text, markers, backgrounds, borders and images,
// image and style-sheet loading, navigation, the cursor, the viewport and
// the media features. The native container implements it on a canvas;
// tests use a fake with exact metrics.
//
// Every drawing operation takes a device-context value first; the document
// passes 0 and the native container ignores it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "render/css/ComputedStyle.h"
#include "render/css/CssTokenizer.h"
#include "render/css/Stylesheet.h"
#include "render/css/UsedBorders.h"
#include "render/foundation/FontDescription.h"
#include "render/foundation/Types.h"
#include "render/foundation/WebColor.h"
#include "render/paint/Background.h"
#include "render/paint/Canvas.h"
#include "render/paint/GradientLayers.h"

namespace lumora {

class TLumoraAnimatedImage;
class TLumoraAnimationCursor;
class TLumoraDocument;
struct TLumoraHtmlAttribute;
class TLumoraElement;

// Indices in the list-style-type keyword list; the rest follow in order:
// armenian, cjk-ideographic, decimal, decimal-leading-zero, georgian, hebrew,
// hiragana, hiragana-iroha, katakana, katakana-iroha, lower-alpha,
// lower-greek, lower-latin, lower-roman, upper-alpha, upper-latin, upper-roman.
inline constexpr uint8_t lmtNone = 0, lmtCircle = 1, lmtDisc = 2, lmtSquare = 3;

struct TLumoraListMarker {
  std::string Image;  // list-style-image URL, empty when none
  std::string BaseUrl;
  uint8_t MarkerType = lmtNone;
  TLumoraWebColor Color;
  TLumoraPosition Pos;
  int32_t Index = 0;  // the item's ordinal
  TLumoraFontHandle Font = 0;
};

// OnMouseEvent's event values.
inline constexpr uint8_t meEnter = 0, meLeave = 1;

// Receives the words and white-space characters of SplitText in order.
using TLumoraSplitTextCallback = void (*)(std::string_view token, bool isSpace, void* userData);

// Style computation reaches the container through TLumoraStyleEnvironment.
class TLumoraContainer : public TLumoraStyleEnvironment {
 public:
  TLumoraContainer() = default;
  TLumoraContainer(const TLumoraContainer&) = delete;
  TLumoraContainer& operator=(const TLumoraContainer&) = delete;
  ~TLumoraContainer() override = default;

  // --- Fonts and text ---

  // The document supplies its @font-face rules; it may be null.
  virtual TLumoraFontHandle CreateFont(const TLumoraFontDescription& description,
                                       TLumoraFontSource* document,
                                       TLumoraFontMetrics& metrics) = 0;
  virtual void DeleteFont(TLumoraFontHandle font) = 0;
  // Releases a web font's system registration; the document calls it for
  // each @font-face entry holding one when it is destroyed.
  virtual void UnloadFontFace(uint64_t handle);
  virtual float TextWidth(std::string_view text, TLumoraFontHandle font) = 0;
  virtual void DrawText(uint64_t hdc, std::string_view text, TLumoraFontHandle font,
                        const TLumoraWebColor& color, const TLumoraPosition& box) = 0;
  float PtToPx(float points) override = 0;
  float GetDefaultFontSize() override = 0;
  std::string GetDefaultFontName() override = 0;
  virtual void DrawListMarker(uint64_t hdc, const TLumoraListMarker& marker) = 0;

  // --- Images ---

  // Starts loading so that later size and draw requests find the image.
  void LoadImage(const std::string& src, const std::string& baseUrl,
                 bool redrawOnReady) override = 0;
  // The one question of an image's size: the sides and ratio it fixes. A
  // side it does not fix (HasWidth or HasHeight false) is open: a box it is
  // drawn in sizes it, from the ratio where there is one; its Width or
  // Height then holds the side the image takes when nothing sizes it (as
  // an img element without width or height). All zero, fixing nothing,
  // when the image cannot be loaded.
  virtual void GetImageExtent(const std::string& src, const std::string& baseUrl,
                              TLumoraImageExtent& extent) = 0;
  // The extent's Width and Height: the size the image takes when nothing
  // sizes it, 0 x 0 when it cannot be loaded.
  void GetImageSize(const std::string& src, const std::string& baseUrl, TLumoraSize& size);
  // Paints an image layer: the given image, or when it is 0 the one url names.
  virtual void DrawImage(uint64_t hdc, const TLumoraBackgroundLayer& layer, const std::string& url,
                         const std::string& baseUrl, TLumoraImageHandle image) = 0;
  // The animation behind an image URL, owned by the container; null when the
  // image is not animated.
  virtual TLumoraAnimatedImage* GetAnimatedImage(const std::string& src,
                                                 const std::string& baseUrl);
  // Asks the host to play the animation for the element; the cursor belongs
  // to the host. Null when nothing plays.
  virtual TLumoraAnimationCursor* StartAnimation(TLumoraElement* element,
                                                 TLumoraAnimatedImage* animation);
  virtual void StopAnimation(TLumoraAnimationCursor* cursor);

  // --- Backgrounds and borders ---

  virtual void DrawSolidFill(uint64_t hdc, const TLumoraBackgroundLayer& layer,
                             const TLumoraWebColor& color) = 0;
  virtual void DrawLinearGradient(uint64_t hdc, const TLumoraBackgroundLayer& layer,
                                  const TLumoraLinearGradientLayer* gradient) = 0;
  virtual void DrawRadialGradient(uint64_t hdc, const TLumoraBackgroundLayer& layer,
                                  const TLumoraRadialGradientLayer* gradient) = 0;
  virtual void DrawConicGradient(uint64_t hdc, const TLumoraBackgroundLayer& layer,
                                 const TLumoraConicGradientLayer* gradient) = 0;
  virtual void DrawBorders(uint64_t hdc, const TLumoraBorders& borders, const TLumoraPosition& box,
                           bool isRoot) = 0;

  // --- The document and its host ---

  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetBaseUrl(const std::string& url) = 0;
  // A link element that loads no style sheet, while its attributes are read.
  virtual void Link(TLumoraDocument* document, TLumoraElement* element) = 0;
  virtual void OnAnchorClick(const std::string& url, TLumoraElement* element) = 0;
  // True when the host handled the click.
  virtual bool OnElementClick(TLumoraElement* element);
  // meEnter for the new hover element, meLeave for the one the pointer left.
  virtual void OnMouseEvent(TLumoraElement* element, uint8_t event) = 0;
  // The CSS cursor name at the pointer, "auto" over nothing.
  virtual void SetCursor(const std::string& cursor) = 0;
  virtual void TransformText(std::string& text, TLumoraTextTransform transform) = 0;
  // The text of a linked style sheet, with baseUrl replaced by the sheet's
  // own base; empty text when it cannot be read.
  virtual void ImportCss(std::string& text, const std::string& url, std::string& baseUrl) = 0;
  // The same text made ready to parse, null when it is empty. This one
  // takes over ImportCss's text; a container that keeps the texts it read
  // hands out the one it keeps, which the sheets parsed from it share.
  virtual TLumoraCssSourceRef ImportCssSource(const std::string& url, std::string& baseUrl);
  // A linked style sheet read and parsed for the document under the link's
  // media attribute and the quirks mode; null when it cannot be read. This
  // one parses ImportCssSource's text at every call; a container may keep
  // one parsed sheet per URL for its document.
  virtual std::shared_ptr<TLumoraLinkedSheet> ImportStylesheet(const TLumoraDocument* document,
                                                               const std::string& url,
                                                               std::string_view media,
                                                               uint8_t quirks);
  // The built-in master sheet, parsed by the first document in standards
  // (0) or quirks mode (1) and shared by the later ones: parsing it is most
  // of the work of building a small page.
  std::shared_ptr<TLumoraLinkedSheet> BuiltInMasterSheets[2];
  // The word splitter of text layout: each white-space character (space,
  // tab, LF, CR, FF) is a token of its own, and so is each CJK unified
  // ideograph (U+4E00..U+9FCC); other code points make up words. Words are
  // rebuilt from decoded code points, so a bad lead byte comes out as U+FFFD
  // and an encoded surrogate is dropped.
  virtual void SplitText(std::string_view text, TLumoraSplitTextCallback callback, void* userData);

  // --- Clipboard ---

  // The plain text on the clipboard, empty when it holds none. Without a
  // clipboard of the host's, nothing is kept.
  virtual std::string GetClipboardText();
  virtual void SetClipboardText(const std::string& text);

  // --- Groups and clips ---

  // An element's opacity group, ended by EndOpacity.
  virtual void BeginOpacity(float opacity);
  virtual void EndOpacity();
  // Saves the drawing state and clips to the box (overflow clipping) until
  // DelClip restores it.
  virtual void SetClip(const TLumoraPosition& box, const TLumoraBorderRadii& radii) = 0;
  virtual void DelClip() = 0;
  // The canvas's ink spans and frame rows (TLumoraCanvas): nothing unless
  // the container draws on a canvas that measures them.
  virtual void BeginCanvasInk() {}
  virtual std::optional<TLumoraInkRows> EndCanvasInk() { return std::nullopt; }
  virtual std::optional<TLumoraInkRows> CanvasFrameRows() const { return std::nullopt; }

  // --- Environment ---

  // The visible area in CSS pixels.
  virtual void GetViewport(TLumoraPosition& viewport) = 0;
  void GetMediaFeatures(TLumoraMediaFeatures& media) override = 0;
  virtual void GetLanguage(std::string& language, std::string& culture) = 0;
  // Lets the host supply its own element for a tag; the document takes over
  // a returned element. Null: the document builds its standard element. The
  // attributes are the parsed tag's, in its order, viewed only for the call:
  // the document sets them on the element afterwards.
  virtual TLumoraElement* CreateElement(std::string_view tagName,
                                        std::span<const TLumoraHtmlAttribute> attributes,
                                        TLumoraDocument* document) = 0;

  // --- Extra painting ---

  // A selection highlight.
  virtual void FillRect(uint64_t hdc, const TLumoraPosition& box, const TLumoraWebColor& color);
  // A text decoration; style as the canvas's DrawLine.
  virtual void DrawLine(uint64_t hdc, float x1, float y1, float x2, float y2,
                        const TLumoraWebColor& color, float lineWidth,
                        TLumoraTextDecorationStyle style);

  // The byte length of the prefix of text whose end lies nearest to x when
  // set in the font; on a tie the shorter prefix.
  int32_t CharIndexAtX(std::string_view text, TLumoraFontHandle font, float x);
};

}  // namespace lumora
