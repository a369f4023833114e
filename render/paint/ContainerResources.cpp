// How the native container turns names into images, fonts and style sheets:
// resolving against a base, reading data: URIs, named streams, program
// resources, local files and the host's fetch callback, decoding, and the
// caches that make every URL load once.
#include "render/paint/ContainerResources.h"

#include <cstring>
#include <limits>
#include <vector>

#include "render/foundation/LocalFile.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/Url.h"
#include "render/foundation/Utf8.h"
#include "render/image/ApngDecode.h"
#include "render/image/GifDecode.h"
#include "render/image/WebPDecode.h"
#include "render/paint/NativeContainer.h"

namespace lumora {

namespace {

// A text shorter than the prefix compares unequal, because substr clamps the length instead of
// reading past the end.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// A lone # or @ is not a name, so at least one character must follow the mark. Named images keep
// the # in their NamedImages key, while Resources are stored without the @.
bool IsNamedImage(std::string_view src) { return src.size() >= 2 && src[0] == '#'; }
bool IsResourceImage(std::string_view src) { return src.size() >= 2 && src[0] == '@'; }
bool IsDataUri(std::string_view src) { return src.size() >= 6 && StartsWith(src, "data:"); }

// The signatures of the two animated formats; the decoders' own tests then
// read the whole file.
bool MayBeAnimated(const uint8_t* head, size_t size) {
  // The PNG signature starts still and animated files alike, so a true result only says that the
  // whole file is worth reading.
  static constexpr uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return (size >= 4 && std::memcmp(head, "GIF8", 4) == 0) ||
         (size >= sizeof png && std::memcmp(head, png, sizeof png) == 0);
}

// The folder part of a local path with its trailing separator.
std::string LocalFolder(const std::string& path) {
  // "/site/css/main.css" gives "/site/css/", and a name without a slash gives an empty folder.
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The whole stream from its start, in memory.
std::unique_ptr<TMemoryStream> CopyToMemory(TLumoraStream& stream) {
  auto memory = std::make_unique<TMemoryStream>();
  stream.Seek(0);
  // The stream is copied in blocks of 64 KB until a read returns nothing, so its size need not be
  // known beforehand.
  std::vector<uint8_t> block(64 * 1024);
  while (size_t got = stream.Read(block.data(), block.size())) memory->Write(block.data(), got);
  memory->Seek(0);
  return memory;
}

}  // namespace

bool IsHttpUrl(std::string_view url) {
  return url.size() > 7 && (StartsWith(url, "http://") || StartsWith(url, "https://"));
}

// Turns %XX into the byte it names and copies everything else, malformed escapes included: "a%20b"
// becomes "a b", while "%4" and "%zz" stay as they are. The result is raw bytes, not checked as
// UTF-8. It is decoded once, so "%2541" gives "%41" and not "A".
std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: in "%41" the percent sign is at 0 and 0 + 2 < 3 holds,
    // while in "%4" it does not.
    if (text[i] == '%' && i + 2 < text.size() && IsAsciiHexDigit(text[i + 1]) &&
        IsAsciiHexDigit(text[i + 2])) {
      out += char(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
      // Steps over the two digits; the loop's own increment steps over the percent sign.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Looks at no more than 12 bytes and puts the stream back where it was, so the caller can hand it
// on to a decoder. It picks out the two formats DecodeImageStream handles specially; GIF, PNG and
// the rest come out as sniOther.
TLumoraSniffedImage SniffImageFormat(TLumoraStream& stream) {
  const size_t position = stream.Position();
  uint8_t head[12] = {};
  const size_t got = stream.Read(head, sizeof head);
  stream.Seek(position);
  // The shortest signatures tested below are four bytes long.
  if (got < 4) return sniOther;
  const std::string_view bytes(reinterpret_cast<const char*>(head), got);
  // An XML declaration or a byte order mark followed by "<" is also taken for SVG, since none of
  // the raster signatures used here begins that way.
  if (StartsWith(bytes, "<svg") || StartsWith(bytes, "<?xm") || StartsWith(bytes, "\xEF\xBB\xBF<"))
    return sniSvg;
  // A WebP file has its own mark at offset 8, after the RIFF tag and a four-byte length, so all 12
  // bytes must have been read.
  if (got == 12 && StartsWith(bytes, "RIFF") && bytes.substr(8, 4) == "WEBP") return sniWebP;
  return sniOther;
}

// Normalises a style sheet's bytes: the byte order mark goes, CR LF and lone CR become LF, and
// text that is not empty ends in LF. "a\r\nb\rc" becomes "a\nb\nc\n". Empty input stays empty,
// which ImportCssSource and KeepCss test for.
std::string LinesToText(std::string bytes) {
  // In place: the text is never longer than the bytes, bar the last LF.
  const size_t size = bytes.size();
  // The length of the byte order mark, or 0 without one. The reading position starts behind it and
  // the writing position at 0, so writing does not overtake reading.
  size_t from = bytes.size() - WithoutByteOrderMark(bytes).size();
  size_t to = 0;
  for (; from < size; ++from) {
    if (bytes[from] == '\r') {
      // Skips the CR of a pair so that CR LF gives one line feed, not two.
      if (from + 1 < size && bytes[from + 1] == '\n') ++from;
      bytes[to++] = '\n';
    } else {
      bytes[to++] = bytes[from];
    }
  }
  bytes.resize(to);
  if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
  return bytes;
}

// Takes over the stream, which stays undecoded until the image is first asked for. A null stream
// changes nothing. The name is the one pages use, with its #, as LoadNamedImage looks it up
// unchanged.
void TLumoraNativeContainer::AddNamedImage(const std::string& name,
                                           std::unique_ptr<TLumoraStream> stream) {
  if (!stream) return;
  NamedImages[name].Stream = std::move(stream);
  // An earlier request may have failed for want of this stream; without this line LoadImageCore
  // would go on answering 0 for the name.
  FailedImages.erase(name);
}

void TLumoraNativeContainer::AddResource(const std::string& name, std::string bytes) {
  Resources[name] = std::move(bytes);
  // Failures are recorded under the source as the page writes it, with the @, while the Resources
  // key is the bare name.
  FailedImages.erase("@" + name);
}

// Besides the style sheets this forgets the failed images and the failures already told, so they
// are tried and reported afresh. Decoded images and animations stay cached.
void TLumoraNativeContainer::ClearCssCache() {
  CssCache.clear();
  ParsedSheets.clear();
  FailedImages.clear();
  LoadFailures.clear();
  FailureKeys.clear();
}

// Records a failure once for each pair of kind and URL, then tells the host. Later failures of the
// same pair are dropped, even with another reason, until ClearCssCache empties FailureKeys.
void TLumoraNativeContainer::NoteLoadFailure(std::string_view kind, const std::string& url,
                                             std::string why) {
  std::string key(kind);
  // The NUL keeps the kind and the URL apart in the key, so two different pairs cannot run
  // together into the same text.
  key += '\0';
  key += url;
  if (!FailureKeys.insert(std::move(key)).second) return;
  // A data: URI is shown by its start only; data: URIs that start alike
  // are still told once each.
  LoadFailures.push_back(
      {std::string(kind), IsDataUri(url) ? url.substr(0, 40) : url, std::move(why)});
  if (OnLoadFailure) OnLoadFailure(this, LoadFailures.back());
}

// The location serves as the base for relative URLs and, when it is a local path, as the page
// folder. An empty location or one with "://" leaves PageFolder empty, and MayReadLocalFile then
// refuses every local file.
void TLumoraNativeContainer::SetPageLocation(const std::string& location) {
  ParsedSheets.clear();
  BaseUrl = location;
  PageFolder =
      location.empty() || location.find("://") != std::string::npos ? std::string() : location;
}

std::string TLumoraNativeContainer::LocalPageFolder() const {
  if (PageFolder.empty() || PageFolder.back() == '/') return PageFolder;
  return PageFolder + '/';
}

// An empty result means that no folder confines local reads: either there is no page folder or
// LocalReadsInPageFolder is off. Callers that must tell the two apart need PageFolder itself.
std::string TLumoraNativeContainer::LocalReadFolder() const {
  return PageFolder.empty() || !LocalReadsInPageFolder ? std::string()
                                                       : ResolveLocalPath(PageFolder);
}

// The one gate for images, fonts and style sheets read from disk. The tests run on the resolved
// path, so callers must open resolved and not the path they passed in. On refusal why holds the
// reason, and resolved may still hold a path; on success why is left untouched, which
// ImportCssSource relies on.
bool TLumoraNativeContainer::MayReadLocalFile(const std::string& path, std::string& resolved,
                                              std::string& why) const {
  resolved.clear();
  if (PageFolder.empty())
    why = "the page reads no local files";
  else if ((resolved = ResolveLocalPath(path)).empty())
    why = "no such file";
  else if (IsSystemPath(resolved))
    why = "refused: a file of the system";
  else if (LocalReadsInPageFolder && !IsInsideFolder(resolved, ResolveLocalPath(PageFolder)))
    why = "outside the page's folder";
  else
    return true;
  return false;
}

// The result is the key of the image and style-sheet caches, so every lookup must go through here
// with the same base. With an HTTP base the usual URL resolution applies. Otherwise the base is
// taken as a folder: "img/a%20b.png" against "/pages" gives "/pages/img/a b.png".
std::string TLumoraNativeContainer::GetAbsoluteUrl(const std::string& url,
                                                   const std::string& base) {
  if (url.find("://") != std::string::npos) return url;
  // An empty base stands for the page's own location, set by SetPageLocation.
  const std::string& useBase = base.empty() ? BaseUrl : base;
  if (IsHttpUrl(useBase)) return ResolveUrl(TLumoraUrl::Parse(useBase), TLumoraUrl::Parse(url)).Url;
  // Must come before the test for a single slash, which would take a scheme-relative URL for a
  // local path.
  if (StartsWith(url, "//")) return "https:" + url;
  // Only local paths are percent-decoded, since file names on disk are not escaped; URLs resolved
  // against an HTTP base skip this step.
  if (StartsWith(url, "/") || useBase.empty()) return PercentDecode(url);
  std::string path = useBase;
  if (path.back() != '/') path += '/';
  return path + PercentDecode(url);
}

std::string TLumoraNativeContainer::GetAbsoluteImageUrl(const std::string& src,
                                                        const std::string& base) {
  // These sources have no place to resolve against and serve as their own cache keys. Without this
  // test "#logo" would be joined to the base and no longer match its entry.
  if (IsNamedImage(src) || IsResourceImage(src) || IsDataUri(src)) return src;
  return GetAbsoluteUrl(src, base);
}

// An animated image answers with its first frame, whose handle stays the property of the
// animation. An animation without frames is passed over, and the still images are searched.
bool TLumoraNativeContainer::FindCachedImage(const std::string& url,
                                             TLumoraImageHandle& image) const {
  if (auto found = AnimationCache.find(url);
      found != AnimationCache.end() && found->second->FrameCount() > 0) {
    image = found->second->Frames[0].Image;
    return true;
  }
  if (auto found = ImageCache.find(url); found != ImageCache.end()) {
    image = found->second;
    return true;
  }
  return false;
}

// Looks in the caches, then in the list of failures, and only then loads. A failed URL answers 0
// without another attempt until ClearCssCache runs or AddNamedImage or AddResource supplies that
// name. The returned handle belongs to a cache, so callers must not free it.
TLumoraImageHandle TLumoraNativeContainer::LoadImageCore(const std::string& src,
                                                         const std::string& base) {
  const std::string resolved = GetAbsoluteImageUrl(src, base);
  TLumoraImageHandle image = 0;
  if (FindCachedImage(resolved, image)) return image;
  if (FailedImages.count(resolved)) return 0;
  std::string why;
  // Comparing the count before and after the load shows whether the budget refused anything during
  // it; a 0 handle alone does not tell why.
  const int64_t refusals = ImageBudget.RefusalCount();
  {
    const TLumoraImageBudgetScope scope(*Canvas, &ImageBudget);
    image = LoadUncachedImage(src, resolved, why);
  }
  // A refusal by the budget replaces whatever reason the loader gave, as the bytes may have been
  // perfectly good.
  if (image == 0 && ImageBudget.RefusalCount() != refusals) why = kImageBudgetFailure;
  if (image == 0) {
    FailedImages.insert(resolved);
    NoteLoadFailure("image", resolved, why.empty() ? "not an image that can be decoded" : why);
    return 0;
  }
  // LoadAnimation has already stored an animated image, and its first frame is the handle at hand.
  // Putting it in ImageCache as well would give one handle two owners.
  if (!AnimationCache.count(resolved)) {
    TLumoraImageHandle& cached = ImageCache[resolved];
    // The lookup above found no entry, so a handle here was stored while this load ran. It is
    // freed before being replaced, unless it is the same one.
    if (cached != 0 && cached != image) Canvas->FreeImage(cached);
    cached = image;
  }
  return image;
}

// why is left empty when the bytes were had but gave no image.
TLumoraImageHandle TLumoraNativeContainer::LoadUncachedImage(const std::string& src,
                                                             const std::string& resolved,
                                                             std::string& why) {
  if (IsNamedImage(src) || IsResourceImage(src)) {
    // Must be worked out before loading, because LoadNamedImage removes the entry it decodes.
    const bool known =
        IsNamedImage(src) ? NamedImages.count(src) > 0 : Resources.count(src.substr(1)) > 0;
    if (!known) why = "no such named image";
    return IsNamedImage(src) ? LoadNamedImage(src) : LoadResourceImage(src.substr(1));
  }
  if (IsDataUri(src)) {
    std::unique_ptr<TMemoryStream> stream;
    if (!DecodeDataUri(src, stream) || !stream) {
      why = "a malformed data: URI";
      return 0;
    }
    // The whole data: URI is passed on as the key, so an animated one is kept under the same text
    // LoadImageCore looks up.
    return DecodeImageStream(*stream, resolved);
  }
  if (IsHttpUrl(resolved)) {
    TMemoryStream stream;
    if (!Fetch(resolved, stream)) {
      why = OnFetchUrl ? "not fetched" : "the page fetches nothing from the network";
      return 0;
    }
    return DecodeImageStream(stream, resolved);
  }
  return LoadLocalImage(resolved, why);
}

// The path is the cache key from LoadImageCore; the file actually opened is resolved. GIF and PNG
// files are read into memory for the animation test, and other formats go to the canvas by name.
TLumoraImageHandle TLumoraNativeContainer::LoadLocalImage(const std::string& path,
                                                          std::string& why) {
  std::string resolved;
  if (!MayReadLocalFile(path, resolved, why)) return 0;
  TLumoraLocalFile file;
  // Whatever is not a readable regular file is not handed to the canvas
  // either, so a page naming a FIFO or a device cannot make it block.
  if (!file.Open(resolved)) {
    why = "refused: not a readable regular file within the size cap";
    return 0;
  }
  // Eight bytes are enough for the longer of the two signatures MayBeAnimated knows.
  uint8_t head[8];
  const size_t got = file.ReadPrefix(head, sizeof head);
  if (MayBeAnimated(head, got)) {
    std::string bytes;
    if (file.ReadAll(bytes)) {
      TReadOnlyStream stream(bytes.data(), bytes.size());
      TLumoraImageHandle image = 0;
      // The animation is stored under path, not resolved, because FindCachedImage will ask by that
      // key. The return value is ignored: a GIF with one frame returns false yet still yields an
      // image.
      if (IsGifStream(&stream) || IsApngStream(&stream)) LoadAnimation(stream, path, image);
      if (image != 0) return image;
    }
  }
  return Canvas->LoadImageFile(resolved);
}

// True with at least one byte in the stream, rewound.
bool TLumoraNativeContainer::Fetch(const std::string& url, TMemoryStream& stream) {
  if (!OnFetchUrl) return false;
  bool success = false;
  OnFetchUrl(this, url, stream, success);
  // A callback that reports success but writes nothing counts as a failure, so callers need not
  // test for an empty body.
  if (!success || stream.Size() == 0) return false;
  stream.Seek(0);
  return true;
}

// Tries the decoders in a fixed order: SVG, animation, the canvas, WebP, then the fallback reader.
// Each of the later ones runs only when those before it gave no image, and a budget refusal ends
// the search. The url is the key for an animation and, for SVG, the base of relative references.
TLumoraImageHandle TLumoraNativeContainer::DecodeImageStream(TLumoraStream& stream,
                                                             const std::string& url) {
  if (stream.Size() == 0) return 0;
  const TLumoraSniffedImage format = SniffImageFormat(stream);
  if (format == sniSvg) {
    // The SVG path decides alone: a broken document is no raster image. A
    // fetched document's relative references point next to it; data: URIs,
    // named images and resources have no place of their own.
    const std::string location = IsHttpUrl(url) ? url : std::string();
    // A stream already in memory is viewed directly; any other kind is copied first, since
    // LoadSvgImage takes the text as one piece.
    if (auto* memory = dynamic_cast<TMemoryStream*>(&stream))
      return Canvas->LoadSvgImage(memory->View(), location);
    return Canvas->LoadSvgImage(CopyToMemory(stream)->View(), location);
  }
  TLumoraImageBudget* budget = Canvas->ImageBudget();
  // The canvas may carry no budget; the count then stays 0 and the refusal tests below do not
  // apply.
  const int64_t refusals = budget ? budget->RefusalCount() : 0;
  if (IsGifStream(&stream) || IsApngStream(&stream)) {
    TLumoraImageHandle image = 0;
    LoadAnimation(stream, url, image);
    if (image != 0) return image;
    // An animation without room for a frame has no room as a still image.
    if (budget && budget->RefusalCount() != refusals) return 0;
  }
  // The format tests and a failed animation may have moved the stream, and the canvas must see it
  // from the first byte.
  stream.Seek(0);
  if (const TLumoraImageHandle image = Canvas->LoadImageStream(&stream)) return image;
  // Refused for the budget, the bytes are not tried again another way.
  if (budget && budget->RefusalCount() != refusals) return 0;
  if (format == sniWebP && IsWebPAvailable()) {
    const std::unique_ptr<TMemoryStream> memory = CopyToMemory(stream);
    const std::vector<uint8_t>& bytes = memory->Bytes();
    int32_t width = 0, height = 0;
    uint8_t* pixels = nullptr;
    // The decoder takes the length as a 32-bit signed integer, so longer data must be turned away
    // before the cast.
    if (!bytes.empty() && bytes.size() <= size_t(std::numeric_limits<int32_t>::max()) &&
        DecodeWebP(bytes.data(), int32_t(bytes.size()), width, height, pixels, budget)) {
      const TLumoraImageHandle image = Canvas->CreateImage(width, height, pixels, width * 4);
      // The pixels came from the WebP decoder and go back to it whether or not the canvas made an
      // image. Rows are packed at four bytes a pixel, so a width of 100 gives a stride of 400.
      FreeWebP(pixels);
      if (image != 0) return image;
    }
  }
  if (!FallbackReader) return 0;
  stream.Seek(0);
  const std::unique_ptr<TLumoraDecodedImage> picture = FallbackReader->Read(stream);
  if (!picture) return 0;
  std::vector<uint8_t> pixels;
  int32_t width = 0, height = 0, stride = 0;
  ImageToPremultipliedBgra(*picture, pixels, width, height, stride);
  // The reader tells no size before decoding, so its image is charged after.
  if (pixels.empty() || (budget && !budget->Take(width, height))) return 0;
  return Canvas->CreateImage(width, height, pixels.data(), stride);
}

// Returns true only when an animation was put in AnimationCache, which then owns all its frames,
// image included. On false, image is either 0 or a still image that passes to the caller. When
// nothing could be decoded, the stream is put back where it stood.
bool TLumoraNativeContainer::LoadAnimation(TLumoraStream& stream, const std::string& url,
                                           TLumoraImageHandle& image) {
  image = 0;
  const size_t position = stream.Position();
  std::unique_ptr<TLumoraAnimatedImage> animation(Canvas->LoadAnimatedImage(&stream));
  if (!animation) {
    stream.Seek(position);
    return false;
  }
  // An animation needs a URL to be found again; without one just its first frame survives.
  if (animation->FrameCount() > 1 && !url.empty()) {
    image = animation->Frames[0].Image;
    // The pointer is taken before the move, because animation is null by the time the host is
    // told.
    TLumoraAnimatedImage* kept = animation.get();
    std::unique_ptr<TLumoraAnimatedImage>& slot = AnimationCache[url];
    // Frames of an animation replaced under the same URL are freed through the canvas first; after
    // the assignment their handles would be out of reach.
    if (slot) FreeAnimationImages(*slot);
    slot = std::move(animation);
    if (OnImageAnimated) OnImageAnimated(this, url, kept);
    return true;
  }
  // Only a still image is kept: the first frame.
  if (animation->FrameCount() > 0) image = animation->Frames[0].Image;
  // Starts at 1: frame 0 is the image handed to the caller and must not be freed.
  for (int32_t i = 1; i < animation->FrameCount(); ++i)
    Canvas->FreeImage(animation->Frames[size_t(i)].Image);
  animation->Clear();
  return false;
}

// The handles must go back to the canvas before Clear, while the frame list still names them.
void TLumoraNativeContainer::FreeAnimationImages(TLumoraAnimatedImage& animation) {
  for (const TLumoraAnimFrame& frame : animation.Frames) Canvas->FreeImage(frame.Image);
  animation.Clear();
}

TLumoraImageHandle TLumoraNativeContainer::LoadResourceImage(const std::string& name) {
  auto found = Resources.find(name);
  if (found == Resources.end()) return 0;
  TReadOnlyStream stream(found->second.data(), found->second.size());
  // The empty URL means that an animated resource is kept as a still image, its first frame.
  return DecodeImageStream(stream, std::string());
}

TLumoraImageHandle TLumoraNativeContainer::LoadNamedImage(const std::string& name) {
  auto found = NamedImages.find(name);
  if (found == NamedImages.end()) return 0;
  // The entry goes whatever the outcome: a named stream is decoded once.
  const std::unique_ptr<TLumoraStream> stream = std::move(found->second.Stream);
  NamedImages.erase(found);
  if (!stream) return 0;
  stream->Seek(0);
  // The name, with its #, is also the cache key, so an animated named image is found again
  // although its stream is gone.
  return DecodeImageStream(*stream, name);
}

// Walks the font-family list in order and loads matching web fonts on demand. The first face that
// loads replaces the whole list: "Face A, serif" becomes the family name read from Face A's file.
// When no face fits, the description stays as it was.
void TLumoraNativeContainer::SubstituteWebFont(TLumoraFontDescription& description,
                                               TLumoraFontFaceRegistry& faces) {
  std::string_view list = description.Family;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    std::string item = TrimChars(list.substr(0, comma), " \t\n\r\f");
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    if (item.size() > 1 && (item[0] == '"' || item[0] == '\''))
      item = item.substr(1, item.size() - 2);
    if (item.empty()) continue;
    for (const std::unique_ptr<TLumoraFontFaceEntry>& entry : faces.Entries) {
      if (!entry || !SameTextAscii(entry->Family, item)) continue;
      // The two flags let each entry be tried once; several entries may share a family, so a
      // failed one does not end the search.
      if (!entry->Loaded && !entry->LoadFailed) LoadWebFont(*entry);
      if (entry->Loaded && !entry->LoadedFamily.empty()) {
        // The list is a view into description.Family, so it must not be read after this
        // assignment; the return follows at once.
        description.Family = entry->LoadedFamily;
        return;
      }
    }
  }
}

// Tries the sources in order and stops at the first one the canvas accepts. Sources of another
// declared format are skipped without a failure being noted. If none loads, LoadFailed keeps later
// text from trying the entry again.
void TLumoraNativeContainer::LoadWebFont(TLumoraFontFaceEntry& entry) {
  for (const TLumoraFontFaceSrc& source : entry.Sources) {
    // WOFF and WOFF2 need decompressing, which the platform's font
    // registration cannot do.
    if (!source.Format.empty() && source.Format != "truetype") continue;
    std::string bytes, why;
    const std::string url = GetAbsoluteUrl(source.Url, entry.BaseUrl);
    if (!ReadFontSource(url, bytes, why) || bytes.empty() ||
        bytes.size() > std::numeric_limits<uint32_t>::max()) {
      NoteLoadFailure("font", url, why.empty() ? "empty or too large" : why);
      continue;
    }
    uint64_t handle = 0;
    if (Canvas->LoadFontData(bytes.data(), uint32_t(bytes.size()), handle)) {
      entry.Loaded = true;
      entry.FontDataHandle = handle;
      // Text asks for the font by the name inside its file, which may differ from the @font-face
      // family. If no name can be read, SubstituteWebFont passes the entry over.
      entry.LoadedFamily =
          ReadFontFamilyName(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      return;
    }
    NoteLoadFailure("font", url, "not a font that can be loaded");
  }
  entry.LoadFailed = true;
}

bool TLumoraNativeContainer::ReadFontSource(const std::string& url, std::string& bytes,
                                            std::string& why) {
  if (IsHttpUrl(url) && OnFetchUrl) {
    TMemoryStream stream;
    if (!Fetch(url, stream)) {
      why = "not fetched";
      return false;
    }
    bytes.assign(stream.View());
    return true;
  }
  std::string resolved;
  if (!MayReadLocalFile(url, resolved, why)) return false;
  if (!ReadLocalFile(resolved, bytes)) {
    why = "refused: not a readable regular file within the size cap";
    return false;
  }
  return true;
}

void TLumoraNativeContainer::ImportCss(std::string& text, const std::string& url,
                                       std::string& baseUrl) {
  // On failure the text is emptied and baseUrl keeps the value it came in with.
  const TLumoraCssSourceRef source = ImportCssSource(url, baseUrl);
  text = source ? std::string(source->Text()) : std::string();
}

// baseUrl goes in as the base for url and comes out as the sheet's own folder, against which its
// relative URLs resolve. Failures are not cached, so the sheet is asked for again next time. A
// local sheet that is empty is cached as null and not read again.
TLumoraCssSourceRef TLumoraNativeContainer::ImportCssSource(const std::string& url,
                                                            std::string& baseUrl) {
  const std::string key = GetAbsoluteUrl(url, baseUrl);
  if (auto found = CssCache.find(key); found != CssCache.end()) {
    baseUrl = found->second.BaseUrl;
    return found->second.Text;
  }
  // The bytes are read into storage with room for what LinesToText and the
  // source add, so they become the kept text where they stand.
  constexpr size_t spare = 1 + TLumoraCssSource::Padding;
  if (IsHttpUrl(key) && OnFetchUrl) {
    std::string text;
    TMemoryStream stream;
    if (Fetch(key, stream) && stream.Size() <= kMaxStyleSheetBytes) {
      text.reserve(stream.View().size() + spare);
      text.assign(stream.View());
      // Moving the text in and out keeps the reserved storage, so the final LF and the padding
      // need no new allocation.
      text = LinesToText(std::move(text));
    }
    // Covers a failed fetch, a body past the size cap and one with no text in it; all are reported
    // alike.
    if (text.empty()) {
      NoteLoadFailure("style sheet", key, "not fetched");
      return nullptr;
    }
    const TLumoraUrl parsed = TLumoraUrl::Parse(key);
    baseUrl =
        TLumoraUrl::Build(parsed.Scheme, parsed.Authority, UrlDirectory(parsed.Path), "", "").Url;
    return KeepCss(key, std::move(text), baseUrl);
  }
  std::string bytes, resolved, why;
  if (IsHttpUrl(key)) {
    why = "the page fetches nothing from the network";
  } else if (MayReadLocalFile(key, resolved, why) &&
             !ReadLocalFile(resolved, bytes, kMaxStyleSheetBytes, spare)) {
    // A sheet past the cap is refused by its size, before any of it is read.
    why = "refused: not a readable regular file within the size cap";
  }
  // An empty reason is the sign that the file was read; each refusal above sets one.
  if (why.empty()) {
    baseUrl = LocalFolder(key);
    return KeepCss(key, LinesToText(std::move(bytes)), baseUrl);
  }
  NoteLoadFailure("style sheet", key, std::move(why));
  return nullptr;
}

TLumoraCssSourceRef TLumoraNativeContainer::KeepCss(const std::string& key, std::string text,
                                                    const std::string& baseUrl) {
  // Empty text is kept as a null source together with its base, so a cache hit still sets the
  // caller's baseUrl.
  TLumoraCssSourceRef source = text.empty() ? nullptr : MakeCssSource(std::move(text));
  CssCache[key] = TLumoraCssCacheEntry{source, baseUrl};
  return source;
}

std::shared_ptr<TLumoraLinkedSheet> TLumoraNativeContainer::ImportStylesheet(
    const TLumoraDocument* document, const std::string& url, std::string_view media,
    uint8_t quirks) {
  // Parsed sheets serve one document at a time, so a request from another empties the cache first.
  // The texts in CssCache remain and only need parsing again.
  if (document != SheetsDocument) {
    ParsedSheets.clear();
    SheetsDocument = document;
  }
  std::string key = GetAbsoluteUrl(url, std::string());
  // The mode and the media attribute are part of the key because the sheet is parsed under them.
  // For quirks 1 and media "print" the key is the URL, a NUL and "1print".
  key += '\0';
  key += static_cast<char>('0' + quirks);
  key += media;
  if (auto found = ParsedSheets.find(key); found != ParsedSheets.end()) return found->second;
  std::shared_ptr<TLumoraLinkedSheet> sheet =
      TLumoraContainer::ImportStylesheet(document, url, media, quirks);
  // Like the texts, a sheet that could not be read is asked for again.
  if (sheet) ParsedSheets.emplace(std::move(key), sheet);
  return sheet;
}

}  // namespace lumora
