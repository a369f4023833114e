// Small element classes: the body, presentational attributes of div, p,
// font, ol, ul and hr, the document-level title, base, link and style
// elements, script content, and comment and CDATA nodes.
#pragma once

#include <string>

#include "render/dom/HtmlTag.h"

namespace lumora {

class TLumoraElBody : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  // A body's overflow is visible while the root's is: the root's viewport
  // takes it.
  void ComputeStyles(bool recursive) override;
  bool IsBody() const override { return true; }
  void ParseOwnAttributes() override;
};

class TLumoraElBreak : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  bool IsBreak() const override { return true; }
};

class TLumoraElDiv : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  void ParseOwnAttributes() override;
};

class TLumoraElPara : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  void ParseOwnAttributes() override;
};

class TLumoraElFont : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  void ParseOwnAttributes() override;
  // The font-size keyword of a size attribute: "+1" is large, "abc" medium.
  static const char* FontSizeKeyword(std::string_view size);
};

class TLumoraElOl : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  void ParseOwnAttributes() override;
};

class TLumoraElUl : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  void ParseOwnAttributes() override;
};

class TLumoraElHr : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  void ParseOwnAttributes() override;
};

// The document-level elements talk to the container while their attributes
// are read, once per styling, so they extend ReadAttributeState and not the
// part a pointer restyle repeats.

class TLumoraElLink : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  // A style sheet link hands the sheet's text to the document; any other
  // link goes to the container's Link.
  void ReadAttributeState() override;
};

class TLumoraElTitle : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  void ReadAttributeState() override;
};

class TLumoraElBase : public TLumoraHtmlTag {
 public:
  using TLumoraHtmlTag::TLumoraHtmlTag;
  void ReadAttributeState() override;
};

// Keeps its text out of the tree: a script has no children and no box.
class TLumoraElScript : public TLumoraElement {
 public:
  using TLumoraElement::TLumoraElement;
  bool AppendChild(TLumoraElement* child) override;
  int32_t GetTag() const override;
  std::string GetTagName() const override { return "script"; }
  std::unique_ptr<TLumoraRenderItem> CreateRenderItem(TLumoraRenderItem* parent) override;
  const std::string& GetScriptText() const { return ScriptText; }

 private:
  std::string ScriptText;
};

// Collects its text runs, not attached to it, into one author style text.
class TLumoraElStyle : public TLumoraElement {
 public:
  using TLumoraElement::TLumoraElement;
  bool AppendChild(TLumoraElement* child) override;
  int32_t GetTag() const override;
  std::string GetTagName() const override { return "style"; }
  // Only "media" is kept.
  void SetAttribute(std::string_view name, std::string_view value) override;
  void ComputeStyles(bool recursive) override;
  void ReadAttributeState() override;

 private:
  TLumoraElementList TextChildren;  // not owning
  std::string Media;
};

class TLumoraElCData : public TLumoraElement {
 public:
  using TLumoraElement::TLumoraElement;
  void SetData(std::string_view data) override { Data += data; }
  void GetText(std::string& text) const override { text += Data; }

 private:
  std::string Data;
};

class TLumoraElComment : public TLumoraElement {
 public:
  using TLumoraElement::TLumoraElement;
  void SetData(std::string_view data) override { Data += data; }
  bool IsComment() const override { return true; }
  void GetText(std::string& text) const override { text += Data; }
  std::unique_ptr<TLumoraRenderItem> CreateRenderItem(TLumoraRenderItem* parent) override;

 private:
  std::string Data;
};

}  // namespace lumora
