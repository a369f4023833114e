// Document build, restyle and interaction on arbitrary bytes. The input is
// split at NUL bytes into the HTML, an author sheet (put in a style
// element) and a user sheet; the
// first byte chooses the viewport and which interactions run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/dom/Document.h"
#include "render/dom/ElDetails.h"
#include "render/foundation/StringId.h"
#include "tools/fuzz/FuzzChecks.h"
#include "tools/fuzz/FuzzInput.h"
#include "tools/fuzz/FuzzOptions.h"
#include "tools/support/FakeContainer.h"

namespace {

using namespace lumora;

// Hovers, focuses and toggles every element, as a pointer and keyboard would.
void Interact(TLumoraDocument& document) {
  const TLumoraElementList elements = document.GetElements();
  int32_t visited = 0;
  for (TLumoraElement* element : elements) {
    if (!document.IsRegistered(element)) continue;
    if (++visited > 64) break;
    if (element->OnMouseOver()) element->RefreshStyles();
    if (element->OnMouseLeave()) element->RefreshStyles();
    if (element->IsFocusable()) {
      element->OnFocus();
      element->OnBlur();
    }
  }
  // Toggling restyles the document, so collect the details first.
  std::vector<TLumoraElDetails*> details;
  for (TLumoraElement* element : document.GetElements())
    if (auto* d = dynamic_cast<TLumoraElDetails*>(element)) details.push_back(d);
  for (size_t i = 0; i < details.size() && i < 8; ++i) {
    if (!document.IsRegistered(details[i])) break;
    details[i]->Toggle();
  }
}

}  // namespace

// A run touches tens of thousands of coverage features, and libFuzzer's
// entropic scheduler then spends most of the time on its rare-feature
// bookkeeping (about 5x fewer runs). It is off unless the command line
// names it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzcheck::AddDefaultOptions(argc, argv, {"-entropic=0"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string html(fuzzcheck::NextPart(rest));
  const std::string_view author = fuzzcheck::NextPart(rest);
  // A restyle reads the author sheet from the page's own style elements.
  if (!author.empty()) html = "<style>" + std::string(author) + "</style>" + html;
  const std::string_view user = fuzzcheck::NextPart(rest);

  // Kept from run to run, as a view keeps its container from page to page:
  // the built-in master sheet is then parsed once, not at every run.
  static lumora::testing::TFakeContainer narrow(320, 480), wide(1600, 900);
  narrow.Log.Recording = wide.Log.Recording = false;
  std::unique_ptr<TLumoraDocument> document =
      TLumoraDocument::CreateFromString(html, (flags & 1) ? &wide : &narrow, "", user);
  fuzzcheck::Require(document != nullptr, "CreateFromString gave no document");
  if (flags & 4) Interact(*document);
  if (flags & 8) {
    document->SetContainer((flags & 1) ? &narrow : &wide);
    // The fonts went back to the old container; a restyle makes them anew.
    (void)document->MediaChanged();
    document->Restyle();
  }
  if (flags & 16) document->Restyle();
  return 0;
}
