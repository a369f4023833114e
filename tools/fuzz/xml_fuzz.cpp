// The SVG XML reader on arbitrary bytes, from text and from a stream.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/foundation/Limits.h"
#include "render/foundation/SimpleXml.h"
#include "render/foundation/Streams.h"
#include "tools/fuzz/FuzzChecks.h"
#include "tools/fuzz/FuzzOptions.h"

namespace {

void CheckTree(const lumora::TDOMElement& root) {
  struct Item {
    const lumora::TDOMNode* Node;
    int Depth;
  };
  std::vector<Item> stack{{&root, 1}};
  while (!stack.empty()) {
    Item item = stack.back();
    stack.pop_back();
    fuzzcheck::Require(item.Depth <= lumora::kMaxXmlDepth + 1, "XML tree deeper than its bound");
    if (item.Node->NodeKind == lumora::TDOMNode::ElementNode) {
      const auto* element = static_cast<const lumora::TDOMElement*>(item.Node);
      fuzzcheck::Require(element->AttrNames.size() == element->AttrValues.size(),
                         "attribute names and values out of step");
      for (const auto& value : element->AttrValues)
        fuzzcheck::Require(fuzzcheck::IsValidUtf8(value), "attribute value not UTF-8");
      (void)element->GetAttribute("id");
    } else {
      fuzzcheck::Require(fuzzcheck::IsValidUtf8(item.Node->Text), "text not UTF-8");
    }
    const lumora::TDOMNode* last = nullptr;
    for (const lumora::TDOMNode* child = item.Node->FirstChild.get(); child;
         child = child->NextSibling.get()) {
      stack.push_back({child, item.Depth + 1});
      last = child;
    }
    fuzzcheck::Require(last == item.Node->LastChild, "LastChild is not the last child");
  }
}

}  // namespace

// Seeded as svg_fuzz is, from bombs that run to 70 KB; libFuzzer's default
// takes the largest seed as the input bound, and reading inputs that long
// spends most of a run on bulk the reader's edge cases do not need. 8 KB
// holds every fixture and the start of every bomb.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzcheck::AddDefaultOptions(argc, argv, {"-max_len=8192"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<lumora::TXMLDocument> document;
  std::string cutInside;
  lumora::ReadXmlDocument(document, text, &cutInside);
  if (document && document->DocumentElement) CheckTree(*document->DocumentElement);
  fuzzcheck::Require(fuzzcheck::IsValidUtf8(cutInside), "cut element's name not UTF-8");
  fuzzcheck::Require(document || cutInside.empty(), "a cut reported without a document");

  lumora::TReadOnlyStream stream(data, size);
  std::unique_ptr<lumora::TXMLDocument> fromStream;
  lumora::ReadXmlDocument(fromStream, &stream);
  fuzzcheck::Require((document == nullptr) == (fromStream == nullptr),
                     "text and stream readers disagree");

  const std::string decoded = lumora::DecodeXmlEntity(text.substr(0, 64));
  fuzzcheck::Require(fuzzcheck::IsValidUtf8(decoded), "entity decoding made ill-formed text");
  return 0;
}
