#include "render/svg/SvgImageRefs.h"

#include <algorithm>
#include <memory>

#include "render/foundation/DataUri.h"
#include "render/foundation/Limits.h"
#include "render/foundation/LocalFile.h"
#include "render/foundation/SimpleXml.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/Url.h"
#include "render/foundation/Utf8.h"
#include "render/paint/ContainerResources.h"
#include "render/svg/SvgDoctype.h"
#include "render/svg/SvgElementWalk.h"
#include "render/svg/SvgRendererBase.h"
#include "render/svg/SvgValues.h"

namespace lumora {

namespace {

using Kind = TLumoraSvgImageRefKind;

// The reference without the rules on local reads: a chain is judged by
// every file it could reach.
TLumoraSvgImageRef ResolveAnyImageRef(std::string_view href, std::string_view location);

bool IsOtherScheme(const TLumoraUrl& url) {
  return url.HasScheme() && !SameAsLowerAscii(url.Scheme, "file");
}

TLumoraSvgImageRef LocalImageRef(const std::string& path) {
  const std::string resolved = ResolveLocalPath(path);
  if (resolved.empty() || IsSystemPath(resolved)) return {};
  TLumoraLocalFile file;
  if (!file.Open(resolved, kMaxImageFileBytes)) return {};
  return {Kind::LocalFile, resolved};
}

// Markup after an optional byte-order mark and blanks: what an SVG text
// starts with, and no raster format does.
bool LooksLikeMarkup(std::string_view bytes) {
  const std::string_view text = TrimSvgBlanks(WithoutByteOrderMark(bytes));
  return !text.empty() && text.front() == '<';
}

// A depth-first walk over the image references of SVG documents, with the
// documents of the current chain on Open.
class TImageChainSearch {
 public:
  explicit TImageChainSearch(std::vector<std::string> open) : Open(std::move(open)) {}

  bool LeadsBack(const TLumoraSvgImageRef& ref) {
    if (ref.Kind == Kind::None) return false;
    if (ref.Kind != Kind::DataUri && std::find(Open.begin(), Open.end(), ref.Text) != Open.end())
      return true;
    // Only local files and data: URIs are read when images are drawn.
    if (ref.Kind == Kind::Url) return false;
    if (--FilesLeft < 0) return true;
    std::string text;
    if (!ReadDocumentText(ref, text)) return false;
    // Only SVG documents nest; a picture at the end of a chain adds no level.
    if (static_cast<int64_t>(Open.size()) >= kMaxSvgImageNesting) return true;
    ExpandDoctypeEntities(text);
    std::unique_ptr<TXMLDocument> doc;
    ReadXmlDocument(doc, text);
    if (!doc || !doc->DocumentElement) return false;

    // A data: document has no location: its relative references read
    // nothing, but it still counts as a level of the chain.
    const std::string location = ref.Kind == Kind::LocalFile ? ref.Text : std::string();
    Open.push_back(ref.Kind == Kind::LocalFile ? ref.Text : std::string("data:"));
    const bool back = AnyImageLeadsBack(doc->DocumentElement.get(), location);
    Open.pop_back();
    return back;
  }

 private:
  static bool ReadDocumentText(const TLumoraSvgImageRef& ref, std::string& text) {
    if (ref.Kind == Kind::DataUri) {
      std::unique_ptr<TMemoryStream> stream;
      // A picture is told by its first bytes, before any copy is made.
      if (!DecodeDataUri(ref.Text, stream) || !stream || !LooksLikeMarkup(stream->View()))
        return false;
      text.assign(stream->View());
      return true;
    }
    TLumoraLocalFile file;
    if (!file.Open(ref.Text, kMaxImageFileBytes)) return false;
    char head[512];
    if (!LooksLikeMarkup(std::string_view(head, file.ReadPrefix(head, sizeof head)))) return false;
    return file.ReadAll(text);
  }

  bool AnyImageLeadsBack(const TDOMElement* root, const std::string& location) {
    std::vector<const TDOMElement*> pending{root};
    while (!pending.empty()) {
      const TDOMElement* element = pending.back();
      pending.pop_back();
      if (ClassifySvgTag(element->TagName) == TLumoraSvgTag::Image &&
          LeadsBack(ResolveAnyImageRef(GetHref(element), location)))
        return true;
      for (const TDOMNode* node = element->FirstChild.get(); node; node = node->NextSibling.get())
        if (node->NodeKind == TDOMNode::ElementNode)
          pending.push_back(static_cast<const TDOMElement*>(node));
    }
    return false;
  }

  std::vector<std::string> Open;
  int32_t FilesLeft = kMaxSvgImageChainFiles;
};

}  // namespace

namespace {

TLumoraSvgImageRef ResolveAnyImageRef(std::string_view href, std::string_view location) {
  const std::string_view text = TrimSvgBlanks(href);
  // "#id" names a place in the same document.
  if (text.empty() || text.front() == '#') return {};
  if (text.size() >= 5 && SameAsLowerAscii(text.substr(0, 5), "data:"))
    return {Kind::DataUri, std::string(href)};
  const TLumoraUrl ref = TLumoraUrl::Parse(text);
  if (ref.HasScheme()) {
    if (IsOtherScheme(ref)) return {Kind::Url, std::string(text)};
    return LocalImageRef(PercentDecode(ref.Path));
  }
  const TLumoraUrl base = TLumoraUrl::Parse(location);
  if (IsOtherScheme(base)) return {Kind::Url, ResolveUrl(base, ref).Url};
  // A network path, or only a query or fragment: nothing local to read.
  if (ref.HasAuthority() || ref.Path.empty()) return {};
  const std::string path = PercentDecode(ref.Path);
  if (path.front() == '/') return LocalImageRef(path);
  const std::string basePath = base.HasScheme() ? PercentDecode(base.Path) : std::string(location);
  if (basePath.empty()) return {};
  return LocalImageRef(MergeUrlPath(basePath, path));
}

}  // namespace

TLumoraSvgImageRef ResolveSvgImageRef(std::string_view href, std::string_view location,
                                      std::string_view readFolder) {
  TLumoraSvgImageRef ref = ResolveAnyImageRef(href, location);
  if (ref.Kind != Kind::LocalFile) return ref;
  if (location.empty() || IsOtherScheme(TLumoraUrl::Parse(location))) return {};
  if (!readFolder.empty() && !IsInsideFolder(ref.Text, readFolder)) return {};
  return ref;
}

std::string LocalDocumentPath(std::string_view location) {
  if (location.empty()) return {};
  const TLumoraUrl url = TLumoraUrl::Parse(location);
  if (IsOtherScheme(url)) return {};
  return ResolveLocalPath(url.HasScheme() ? PercentDecode(url.Path) : std::string(location));
}

bool SvgImageLeadsBack(const TLumoraSvgImageRef& ref, std::vector<std::string> open) {
  return TImageChainSearch(std::move(open)).LeadsBack(ref);
}

void TLumoraSvgRendererBase::SetDocumentLocation(std::string location,
                                                 std::vector<std::string> outerDocuments) {
  DocumentLocation = std::move(location);
  OuterDocuments = std::move(outerDocuments);
  DocumentPath = LocalDocumentPath(DocumentLocation);
  ResolvedImages.clear();
  ImageChainVerdicts.clear();
}

bool TLumoraSvgRendererBase::GetPatternInfo(const std::string& id, TLumoraSvgPatternInfo& info) {
  PaintServers.GetPatternInfo(Ids, id, info);
  if (!info.ImageHref.empty()) info.ImageHref = ResolveImageHref(info.ImageHref);
  return info.IsUsable();
}

const std::string& TLumoraSvgRendererBase::ResolveImageHref(const std::string& href) {
  auto found = ResolvedImages.find(href);
  if (found == ResolvedImages.end())
    found = ResolvedImages.emplace(href, ResolveImageRef(href)).first;
  return found->second.Itself ? found->first : found->second.Text;
}

TLumoraSvgRendererBase::TResolvedImage TLumoraSvgRendererBase::ResolveImageRef(
    const std::string& href) {
  TLumoraSvgImageRef ref = ResolveSvgImageRef(href, DocumentLocation, LocalReadFolder);
  if (ref.Kind == TLumoraSvgImageRefKind::None) return {};
  std::vector<std::string> open = OuterDocuments;
  const std::string& self = DocumentPath.empty() ? DocumentLocation : DocumentPath;
  if (!self.empty()) open.push_back(self);
  // A data: URI is written one way only: its verdict is asked once, through
  // ResolvedImages, and the URI is not held again as a key.
  if (ref.Kind == TLumoraSvgImageRefKind::DataUri) {
    if (SvgImageLeadsBack(ref, std::move(open))) return {};
    if (ref.Text == href) return {{}, true};
    return {std::move(ref.Text), false};
  }
  // Equal references written differently share one verdict, so a file is
  // read once however many ways the document names it.
  auto verdict = ImageChainVerdicts.find(ref.Text);
  if (verdict == ImageChainVerdicts.end())
    verdict = ImageChainVerdicts.emplace(ref.Text, SvgImageLeadsBack(ref, std::move(open))).first;
  if (verdict->second) return {};
  return {std::move(ref.Text), false};
}

}  // namespace lumora
