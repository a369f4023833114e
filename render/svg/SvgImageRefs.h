// Image references of SVG documents: where an image, mask or pattern image
// comes from, and whether drawing it would draw a document inside itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

enum class TLumoraSvgImageRefKind : uint8_t {
  None,       // not to be read
  DataUri,    // Text is the reference unchanged
  Url,        // Text is an absolute URL of a scheme other than file:
  LocalFile,  // Text is the resolved path of a regular file under the image size cap
};

struct TLumoraSvgImageRef {
  TLumoraSvgImageRefKind Kind = TLumoraSvgImageRefKind::None;
  std::string Text;
};

// Resolves `href` against the location of the document naming it (a local
// path, a file: URL, another URL, or empty). As with pages, only a document
// that is itself local reads local files, and with readFolder given only
// files below it. A reference to a place inside the same document, a system
// path and anything but a regular file under the cap give None.
TLumoraSvgImageRef ResolveSvgImageRef(std::string_view href, std::string_view location,
                                      std::string_view readFolder = {});

// The resolved path of a document location that is a local file; empty
// otherwise.
std::string LocalDocumentPath(std::string_view location);

// Whether drawing the image `ref` inside the documents `open` (resolved
// paths or URLs, outermost first) would come back to one of them or to any
// document on the way: SVG files and SVG data: URIs are read and their image
// references followed. Chains deeper or wider than the bounds (Limits.h)
// count as coming back.
bool SvgImageLeadsBack(const TLumoraSvgImageRef& ref, std::vector<std::string> open);

}  // namespace lumora
