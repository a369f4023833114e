// The document container of the HTML view: every container operation on a
// canvas, plus the loading and caching of images, web fonts and imported
// style sheets (ContainerResources.cpp). Viewport, media and default fonts
// come from fields the view sets; navigation, clicks, the caption and
// animations go to the view through the callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "render/css/FontFace.h"
#include "render/foundation/DataUri.h"
#include "render/foundation/Streams.h"
#include "render/image/AnimatedImage.h"
#include "render/paint/Canvas.h"
#include "render/paint/Container.h"

namespace lumora {

class TLumoraNativeContainer;

// The platform's general image reader, which lies above this folder: the
// container tries it last, on a stream no decoder of its own took.
class TLumoraImageReader {
 public:
  virtual ~TLumoraImageReader() = default;
  // Null when the stream holds no image the reader knows.
  virtual std::unique_ptr<TLumoraDecodedImage> Read(TLumoraStream& stream) = 0;
};

// An image stream the host supplied under a name, not decoded yet.
struct TLumoraPendingImage {
  std::unique_ptr<TLumoraStream> Stream;
};

// One imported style sheet.
struct TLumoraCssCacheEntry {
  // Shared with the sheets parsed from it; null for an empty sheet.
  TLumoraCssSourceRef Text;
  std::string BaseUrl;  // URLs inside the sheet resolve against it
};

// A resource the page named that could not be had, and why.
struct TLumoraLoadFailure {
  std::string Kind;    // "image", "style sheet" or "font"
  std::string Url;     // resolved
  std::string Reason;  // "no such file", "outside the page's folder", ...
};

using TLumoraAnchorClickEvent =
    std::function<void(TLumoraNativeContainer* sender, const std::string& url)>;
using TLumoraElementClickEvent =
    std::function<bool(TLumoraNativeContainer* sender, TLumoraElement* element)>;
// The host fills the empty stream with the resource's bytes and sets success
// (false on entry). The container owns the stream.
using TLumoraFetchUrlEvent = std::function<void(
    TLumoraNativeContainer* sender, const std::string& url, TMemoryStream& stream, bool& success)>;
using TLumoraImageAnimatedEvent = std::function<void(
    TLumoraNativeContainer* sender, const std::string& url, TLumoraAnimatedImage* animation)>;
using TLumoraStartAnimationEvent = std::function<TLumoraAnimationCursor*(
    TLumoraNativeContainer* sender, TLumoraElement* element, TLumoraAnimatedImage* animation)>;
using TLumoraLoadFailureEvent =
    std::function<void(TLumoraNativeContainer* sender, const TLumoraLoadFailure& failure)>;
using TLumoraStopAnimationEvent =
    std::function<void(TLumoraNativeContainer* sender, TLumoraAnimationCursor* cursor)>;
using TLumoraNotifyEvent = std::function<void(TLumoraNativeContainer* sender)>;

class TLumoraNativeContainer : public TLumoraContainer {
 public:
  // The canvas is not owned and must outlive the container.
  // imagePixels: the page's budget of decoded image pixels.
  explicit TLumoraNativeContainer(TLumoraCanvas& canvas, int64_t imagePixels = kMaxPageImagePixels);
  // Frees every image and animation frame it loaded through the canvas.
  ~TLumoraNativeContainer() override;

  // --- Container operations ---

  TLumoraFontHandle CreateFont(const TLumoraFontDescription& description,
                               TLumoraFontSource* document, TLumoraFontMetrics& metrics) override;
  void DeleteFont(TLumoraFontHandle font) override;
  void UnloadFontFace(uint64_t handle) override;
  float TextWidth(std::string_view text, TLumoraFontHandle font) override;
  void DrawText(uint64_t hdc, std::string_view text, TLumoraFontHandle font,
                const TLumoraWebColor& color, const TLumoraPosition& box) override;
  float PtToPx(float points) override;
  float GetDefaultFontSize() override;
  std::string GetDefaultFontName() override;
  void DrawListMarker(uint64_t hdc, const TLumoraListMarker& marker) override;
  // Loads at once; there is no later redraw to ask for.
  void LoadImage(const std::string& src, const std::string& baseUrl, bool redrawOnReady) override;
  void GetImageExtent(const std::string& src, const std::string& baseUrl,
                      TLumoraImageExtent& extent) override;
  void DrawImage(uint64_t hdc, const TLumoraBackgroundLayer& layer, const std::string& url,
                 const std::string& baseUrl, TLumoraImageHandle image) override;
  TLumoraAnimatedImage* GetAnimatedImage(const std::string& src,
                                         const std::string& baseUrl) override;
  TLumoraAnimationCursor* StartAnimation(TLumoraElement* element,
                                         TLumoraAnimatedImage* animation) override;
  void StopAnimation(TLumoraAnimationCursor* cursor) override;
  void DrawSolidFill(uint64_t hdc, const TLumoraBackgroundLayer& layer,
                     const TLumoraWebColor& color) override;
  void DrawLinearGradient(uint64_t hdc, const TLumoraBackgroundLayer& layer,
                          const TLumoraLinearGradientLayer* gradient) override;
  void DrawRadialGradient(uint64_t hdc, const TLumoraBackgroundLayer& layer,
                          const TLumoraRadialGradientLayer* gradient) override;
  void DrawConicGradient(uint64_t hdc, const TLumoraBackgroundLayer& layer,
                         const TLumoraConicGradientLayer* gradient) override;
  void DrawBorders(uint64_t hdc, const TLumoraBorders& borders, const TLumoraPosition& box,
                   bool isRoot) override;
  void SetCaption(const std::string& caption) override;
  void SetBaseUrl(const std::string& url) override;
  void Link(TLumoraDocument* document, TLumoraElement* element) override;
  void OnAnchorClick(const std::string& url, TLumoraElement* element) override;
  bool OnElementClick(TLumoraElement* element) override;
  void OnMouseEvent(TLumoraElement* element, uint8_t event) override;
  void SetCursor(const std::string& cursor) override;
  void TransformText(std::string& text, TLumoraTextTransform transform) override;
  // A copy of the text ImportCssSource keeps.
  void ImportCss(std::string& text, const std::string& url, std::string& baseUrl) override;
  // Read once per resolved URL, then kept in CssCache until the cache is
  // cleared.
  TLumoraCssSourceRef ImportCssSource(const std::string& url, std::string& baseUrl) override;
  // Kept per resolved URL, media attribute and quirks mode until the cache
  // is cleared, the page location changes or another document asks.
  std::shared_ptr<TLumoraLinkedSheet> ImportStylesheet(const TLumoraDocument* document,
                                                       const std::string& url,
                                                       std::string_view media,
                                                       uint8_t quirks) override;
  void BeginOpacity(float opacity) override;
  void EndOpacity() override;
  void SetClip(const TLumoraPosition& box, const TLumoraBorderRadii& radii) override;
  void DelClip() override;
  void BeginCanvasInk() override { Canvas->BeginInkSpan(); }
  std::optional<TLumoraInkRows> EndCanvasInk() override { return Canvas->EndInkSpan(); }
  std::optional<TLumoraInkRows> CanvasFrameRows() const override { return Canvas->FrameRows(); }
  void GetViewport(TLumoraPosition& viewport) override;
  void GetMediaFeatures(TLumoraMediaFeatures& media) override;
  void GetLanguage(std::string& language, std::string& culture) override;
  TLumoraElement* CreateElement(std::string_view tagName,
                                std::span<const TLumoraHtmlAttribute> attributes,
                                TLumoraDocument* document) override;
  void FillRect(uint64_t hdc, const TLumoraPosition& box, const TLumoraWebColor& color) override;
  void DrawLine(uint64_t hdc, float x1, float y1, float x2, float y2, const TLumoraWebColor& color,
                float lineWidth, TLumoraTextDecorationStyle style) override;
  // Kept in memory: a host with a system clipboard overrides both.
  std::string GetClipboardText() override { return ClipboardText; }
  void SetClipboardText(const std::string& text) override { ClipboardText = text; }

  // --- Resources (ContainerResources.cpp) ---

  // A stream a page can name as "#name" (name given with its "#"); it is
  // decoded on first use and then found in the caches under the name.
  void AddNamedImage(const std::string& name, std::unique_ptr<TLumoraStream> stream);
  // Bytes of the program a page can name as "@name" (name given without
  // the "@").
  void AddResource(const std::string& name, std::string bytes);
  // Forgets the imported style sheets, parsed or not, and the resources that
  // failed to load; the view calls it whenever new HTML is set.
  void ClearCssCache();
  // The reference resolved against base, or against BaseUrl when base is
  // empty. A local base names a folder.
  std::string GetAbsoluteUrl(const std::string& url, const std::string& base);
  // As GetAbsoluteUrl, but "#name", "@name" and data: URIs stay as they are.
  std::string GetAbsoluteImageUrl(const std::string& src, const std::string& base);
  // The image behind every image operation: loaded once, then cached; 0
  // when none can be had.
  TLumoraImageHandle LoadImageCore(const std::string& src, const std::string& base);
  // Where the host loaded the page from, given with the page: its local
  // folder, its http(s) URL, or empty for a page made from a string. Sets
  // BaseUrl as well. Only a page from a local folder reads local files; a
  // <base> in the page moves BaseUrl, never this.
  void SetPageLocation(const std::string& location);
  // The local folder the page's files may be read from, with a trailing
  // separator, and the folder its reads are narrowed to (empty: any local
  // folder but the system's); both empty when the page reads no local file.
  std::string LocalPageFolder() const;
  std::string LocalReadFolder() const;

  // --- State ---

  TLumoraCanvas* const Canvas;
  // Still images by resolved URL; owned.
  std::unordered_map<std::string, TLumoraImageHandle> ImageCache;
  // Animations by resolved URL; the frames' images belong to them.
  TLumoraAnimatedImageCache AnimationCache;
  std::unordered_map<std::string, TLumoraPendingImage> NamedImages;
  std::unordered_map<std::string, std::string> Resources;
  std::unordered_map<std::string, TLumoraCssCacheEntry> CssCache;
  // Linked sheets as parsed for SheetsDocument, so that a sheet linked many
  // times is read and parsed once and its rules shared.
  std::unordered_map<std::string, std::shared_ptr<TLumoraLinkedSheet>> ParsedSheets;
  // Resolved image URLs that gave no image, so a page's missing image is not
  // looked for again on every paint.
  std::unordered_set<std::string> FailedImages;
  // What the page's images may still decode; the canvas charges it during
  // this container's loads, and SVG images loaded then keep charging it.
  TLumoraImageBudget ImageBudget;
  // Every resource that could not be had since the cache was last cleared,
  // in the order met, each kind and URL once; OnLoadFailure hears of each as
  // it is added. A page names finitely many URLs, so the list stays bounded.
  std::vector<TLumoraLoadFailure> LoadFailures;
  TLumoraLoadFailureEvent OnLoadFailure;
  std::string BaseUrl;
  // Narrows a local page's reads to its own folder and the folders below it.
  bool LocalReadsInPageFolder = false;
  float DefaultFontSize = 16.0f;
  std::string DefaultFontName = "serif";
  float ViewportWidth = 1024.0f;  // CSS px; the view sets both before layout
  float ViewportHeight = 768.0f;
  TLumoraAnchorClickEvent OnAnchorClickHandler;
  TLumoraElementClickEvent OnElementClickHandler;
  TLumoraFetchUrlEvent OnFetchUrl;
  TLumoraImageAnimatedEvent OnImageAnimated;
  TLumoraStartAnimationEvent OnStartAnimation;
  TLumoraStopAnimationEvent OnStopAnimation;
  TLumoraNotifyEvent OnCaptionChange;
  // Unset, a stream no decoder takes yields no image.
  std::unique_ptr<TLumoraImageReader> FallbackReader;
  std::string Caption;
  std::string Cursor;
  // The caret's blink phase: text inputs draw their caret only while set.
  bool CaretVisible = false;
  uint8_t MediaType = 3;  // screen
  std::string ClipboardText;

 private:
  // The local folder of the page as the host gave it; empty when the page
  // reads no local file.
  std::string PageFolder;
  // Compared, never followed.
  const TLumoraDocument* SheetsDocument = nullptr;

  // Kind and URL of each entry of LoadFailures.
  std::unordered_set<std::string> FailureKeys;

  // Whether the page may read the local file at path, and the resolved path
  // to read it at; why says why not.
  bool MayReadLocalFile(const std::string& path, std::string& resolved, std::string& why) const;
  void NoteLoadFailure(std::string_view kind, const std::string& url, std::string why);
  bool FindCachedImage(const std::string& url, TLumoraImageHandle& image) const;
  TLumoraImageHandle LoadUncachedImage(const std::string& src, const std::string& resolved,
                                       std::string& why);
  TLumoraImageHandle LoadLocalImage(const std::string& path, std::string& why);
  bool Fetch(const std::string& url, TMemoryStream& stream);
  TLumoraImageHandle DecodeImageStream(TLumoraStream& stream, const std::string& url);
  // True when an animation was kept; image is its first frame, or the still
  // image left of a single-frame one.
  bool LoadAnimation(TLumoraStream& stream, const std::string& url, TLumoraImageHandle& image);
  void FreeAnimationImages(TLumoraAnimatedImage& animation);
  TLumoraImageHandle LoadResourceImage(const std::string& name);
  TLumoraImageHandle LoadNamedImage(const std::string& name);
  void SubstituteWebFont(TLumoraFontDescription& description, TLumoraFontFaceRegistry& faces);
  void LoadWebFont(TLumoraFontFaceEntry& entry);
  bool ReadFontSource(const std::string& url, std::string& bytes, std::string& why);
  // Caches a style sheet's text read for key, made ready to parse.
  TLumoraCssSourceRef KeepCss(const std::string& key, std::string text, const std::string& baseUrl);
};

}  // namespace lumora
