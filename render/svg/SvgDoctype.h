// The DOCTYPE of an SVG text: its internal subset may declare text entities,
// which are substituted into the text before the XML reader sees it (the
// reader itself skips DOCTYPEs).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumora {

struct TLumoraSvgEntity {
  std::string Name;
  std::string Value;
};

// The text entities of an internal subset, in declaration order. Parameter
// entities and external (SYSTEM, PUBLIC) entities are left out; so are
// declarations with an empty name.
std::vector<TLumoraSvgEntity> ReadSubsetEntities(std::string_view subset);

// Removes the first DOCTYPE declaration from `text` and replaces every
// "&name;" of its internal subset's entities in what remains, one pass per
// declaration in order, each pass resuming after the value it inserted. The
// expansion is bounded (see Limits.h): past the bound the remaining
// references stay as written.
void ExpandDoctypeEntities(std::string& text);

}  // namespace lumora
