/*
 * Fills the global hooks with functions built on the document's own classes. A hook that is
 * already set is kept, so repeated calls change nothing.
 */
#include "render/dom/DocumentHooks.h"

#include "render/dom/Document.h"
#include "render/dom/ElBeforeAfter.h"
#include "render/dom/ElText.h"
#include "render/dom/ElementCounters.h"
#include "render/dom/HtmlTag.h"
#include "render/paint/NativeContainer.h"

namespace lumora {

namespace {

std::unique_ptr<TLumoraElement> MakeTextRun(TLumoraDocument* document, std::string_view text) {
  return std::make_unique<TLumoraElText>(text, document);
}

// A null document gives a null registry instead of an address computed from null.
TLumoraFontFaceRegistry* FontFacesOf(TLumoraDocument* document) {
  return document ? &document->FontFaces : nullptr;
}

}  // namespace

void InstallDocumentHooks() {
  if (!PseudoElementFactory) PseudoElementFactory = CreateGeneratedElement;
  if (!TextRunFactory) TextRunFactory = MakeTextRun;
  if (!DocumentFontFaces) DocumentFontFaces = FontFacesOf;
}

}  // namespace lumora
