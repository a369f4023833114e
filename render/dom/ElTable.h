// Table, row and cell elements: their HTML presentational attributes become
// declarations of their own blocks, and a table keeps only section and
// caption children.
#pragma once

#include <string>

#include "render/dom/HtmlTag.h"

namespace lumora {

class TLumoraElTable : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;

  // Only tbody, thead, tfoot, caption and colgroup are taken.
  bool AppendChild(TLumoraElement* child) override;
  void ParseOwnAttributes() override;

  // Read by the cells.
  std::string RulesAttr;  // lower case
  std::string CellPaddingAttr;
  std::string BorderAttr;
};

class TLumoraElTr : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  void ParseOwnAttributes() override;
};

// "td" and "th".
class TLumoraElTd : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  void ParseOwnAttributes() override;
};

}  // namespace lumora
