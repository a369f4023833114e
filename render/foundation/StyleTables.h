// The fixed keyword lists of keyword-valued CSS properties and the longhands
// of each shorthand. Keyword positions are stored and compared as numbers
// all through the engine, so the lists are data: order and words matter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumora {

// Property string id -> lower-case words separated by ";".
using TLumoraKeywordListMap = std::unordered_map<int32_t, std::string>;
// Shorthand property string id -> its longhand ids in order.
using TLumoraShorthandMap = std::unordered_map<int32_t, std::vector<int32_t>>;

const TLumoraKeywordListMap& PropertyKeywordLists();
const TLumoraShorthandMap& ShorthandLonghands();

// The keyword list of a property, or the empty text when it has none.
std::string_view PropertyKeywordList(int32_t propertyId);
// The longhands that a declared inherit of the shorthand reaches, or null.
const std::vector<int32_t>* ShorthandLonghandsOf(int32_t shorthandId);

// Builds both tables now; the readers also build them on first use.
void InitStyleTables();

}  // namespace lumora
