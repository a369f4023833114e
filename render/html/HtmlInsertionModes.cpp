// The rules of the tree builder's insertion modes, one handler per mode, each
// testing its cases in a fixed order.

#include <algorithm>
#include <array>

#include "render/foundation/StrUtils.h"
#include "render/html/HtmlNameSets.h"
#include "render/html/HtmlTreeBuilder.h"

namespace lumora {

namespace {

bool IsStart(const TLumoraToken& token, std::initializer_list<std::string_view> names) {
  return token.Kind == tkStartTag && IsOneOf(token.Name, names);
}

bool IsEnd(const TLumoraToken& token, std::initializer_list<std::string_view> names) {
  return token.Kind == tkEndTag && IsOneOf(token.Name, names);
}

bool IsWhitespaceToken(const TLumoraToken& token) {
  return token.Kind == tkCharacter && token.CodePoint >= 0 && token.CodePoint < 0x80 &&
         IsHtmlWhitespace(static_cast<char>(token.CodePoint));
}

constexpr std::array<std::string_view, 10> kHeadStartTags = {
    "base",     "basefont", "bgsound", "link",     "meta",
    "noframes", "script",   "style",   "template", "title"};

}  // namespace

void TLumoraTreeBuilder::ProcessInitial(TLumoraToken& token) {
  if (IsWhitespaceToken(token)) return;
  if (token.Kind == tkComment) return InsertComment(token.Data);
  if (token.Kind == tkDoctype) {
    Document->QuirksMode = DetermineQuirksMode(token.Name, token.PublicId, token.SystemId,
                                               token.ForceQuirks, !token.SystemId.empty());
    return SetMode(imBeforeHtml);
  }
  Document->QuirksMode = qmQuirks;
  ReprocessIn(imBeforeHtml);
}

void TLumoraTreeBuilder::ProcessBeforeHtml(TLumoraToken& token) {
  if (token.Kind == tkComment) return InsertComment(token.Data);
  if (IsWhitespaceToken(token) || token.Kind == tkDoctype) return;
  if (token.Kind == tkEndTag && !IsOneOf(token.Name, {"head", "body", "html", "br"})) return;
  FlushPendingText();
  std::unique_ptr<Node> html;
  if (IsStart(token, {"html"})) {
    html = CreateElementForToken(token, nsHtml);
  } else {
    html = NewNode(hnElement);
    html->TagName = "html";
    Reprocess = true;
  }
  PushOpen(Document->AppendChild(std::move(html)));
  SetMode(imBeforeHead);
  UpdateAllowCdata();
}

void TLumoraTreeBuilder::ProcessBeforeHead(TLumoraToken& token) {
  if (token.Kind == tkComment) return InsertComment(token.Data);
  if (IsWhitespaceToken(token) || token.Kind == tkDoctype) return;
  if (IsStart(token, {"html"})) return ProcessInBody(token);
  if (IsStart(token, {"head"})) {
    HeadElement = InsertElementForToken(token);
    return SetMode(imInHead);
  }
  if (token.Kind == tkEndTag && !IsOneOf(token.Name, {"head", "body", "html", "br"})) return;
  HeadElement = InsertElementNamed("head");
  ReprocessIn(imInHead);
}

void TLumoraTreeBuilder::ProcessInHead(TLumoraToken& token) {
  if (token.Kind == tkComment) return InsertComment(token.Data);
  if (IsWhitespaceToken(token)) return InsertCharacters(token.Data);
  if (token.Kind == tkDoctype) return;
  if (token.Kind == tkStartTag) {
    if (token.Name == "html") return ProcessInBody(token);
    if (IsOneOf(token.Name, {"base", "basefont", "bgsound", "link", "meta"})) {
      return InsertAndPop(token);
    }
    if (token.Name == "title") return StartRawText(token, tsRcdata);
    if (token.Name == "noscript") {
      InsertElementForToken(token);
      return SetMode(imInHeadNoscript);
    }
    if (IsOneOf(token.Name, {"noframes", "style"})) return StartRawText(token, tsRawtext);
    if (token.Name == "script") return StartRawText(token, tsScriptData);
    if (token.Name == "template") {
      InsertElementForToken(token);
      PushMarker();
      FramesetOk = false;
      SetMode(imInTemplate);
      TemplateModes.push_back(imInTemplate);
      return;
    }
    if (token.Name == "head") return;
  }
  if (token.Kind == tkEndTag) {
    if (token.Name == "head") {
      PopCurrent();
      return SetMode(imAfterHead);
    }
    if (token.Name == "template") {
      if (!HasInScope("template")) return;
      GenerateImpliedEndTagsThoroughly();
      PopUntil("template");
      ClearActiveFormattingToMarker();
      if (!TemplateModes.empty()) TemplateModes.pop_back();
      return ResetInsertionMode();
    }
    if (!IsOneOf(token.Name, {"body", "html", "br"})) return;
  }
  PopCurrent();
  ReprocessIn(imAfterHead);
}

void TLumoraTreeBuilder::ProcessInHeadNoscript(TLumoraToken& token) {
  if (IsStart(token, {"basefont", "bgsound", "link", "meta", "noframes", "style"})) {
    return ProcessInHead(token);
  }
  if (IsStart(token, {"head", "noscript"}) || token.Kind == tkDoctype) return;
  if (token.Kind == tkEndTag) {
    if (token.Name == "noscript") {
      PopCurrent();
      return SetMode(imInHead);
    }
    if (token.Name != "br") return;
  }
  if (token.Kind == tkComment || IsWhitespaceToken(token)) return ProcessInHead(token);
  PopCurrent();
  ReprocessIn(imInHead);
}

void TLumoraTreeBuilder::ProcessAfterHead(TLumoraToken& token) {
  if (token.Kind == tkComment) return InsertComment(token.Data);
  if (IsWhitespaceToken(token)) return InsertCharacters(token.Data);
  if (token.Kind == tkDoctype) return;
  if (token.Kind == tkStartTag) {
    if (token.Name == "html") return ProcessInBody(token);
    if (token.Name == "body") {
      InsertElementForToken(token);
      FramesetOk = false;
      return SetMode(imInBody);
    }
    if (token.Name == "frameset") {
      InsertElementForToken(token);
      return SetMode(imInFrameset);
    }
    if (IsOneOf(token.Name, kHeadStartTags)) {
      if (!HeadElement) return ProcessInHead(token);
      PushOpen(HeadElement);
      Node* head = HeadElement;
      ProcessInHead(token);
      // Its first occurrence: the rule may have pushed further elements.
      auto first = std::find(OpenElements.begin(), OpenElements.end(), head);
      if (first != OpenElements.end()) OpenElements.EraseAt(first - OpenElements.begin());
      return;
    }
    if (token.Name == "head") return;
  }
  if (token.Kind == tkEndTag) {
    if (token.Name == "template") return ProcessInHead(token);
    if (!IsOneOf(token.Name, {"body", "html", "br"})) return;
  }
  InsertElementNamed("body");
  ReprocessIn(imInBody);
}

void TLumoraTreeBuilder::ProcessInBody(TLumoraToken& token) {
  switch (token.Kind) {
    case tkCharacter:
      ReconstructActiveFormatting();
      InsertCharacters(token.Data);
      if (!IsWhitespaceToken(token)) FramesetOk = false;
      return;
    case tkComment:
      return InsertComment(token.Data);
    case tkEndOfFile:
      return FlushPendingText();
    case tkStartTag:
      return ProcessInBodyStartTag(token);
    case tkEndTag:
      return ProcessInBodyEndTag(token);
    case tkDoctype:
      return;
  }
}

void TLumoraTreeBuilder::ProcessInBodyStartTag(TLumoraToken& token) {
  const std::string& name = token.Name;
  auto secondIsBody = [this]() {
    return OpenElements.size() >= 2 && OpenElements[1]->TagName == "body";
  };

  if (name == "html") {
    if (!OpenElements.empty()) MergeMissingAttributes(OpenElements.front(), token);
  } else if (IsOneOf(name, kHeadStartTags)) {
    ProcessInHead(token);
  } else if (name == "body") {
    if (secondIsBody()) {
      FramesetOk = false;
      MergeMissingAttributes(OpenElements[1], token);
    }
  } else if (name == "frameset") {
    if (FramesetOk && secondIsBody()) {
      Node* body = OpenElements[1];
      if (body->Parent) Detached.push_back(body->Parent->RemoveChild(body));
      OpenElements.resize(1);
      InsertElementForToken(token);
      SetMode(imInFrameset);
    }
  } else if (IsOneOf(name, {"address",  "article",    "aside",   "blockquote", "center",
                            "details",  "dialog",     "dir",     "div",        "dl",
                            "fieldset", "figcaption", "figure",  "footer",     "header",
                            "hgroup",   "main",       "menu",    "nav",        "ol",
                            "p",        "search",     "section", "summary",    "ul"})) {
    ClosePIfInButtonScope();
    InsertElementForToken(token);
  } else if (IsHeading(name)) {
    ClosePIfInButtonScope();
    if (CurrentNode() && IsHeading(CurrentNode()->TagName)) PopCurrent();
    InsertElementForToken(token);
  } else if (name == "pre" || name == "listing") {
    ClosePIfInButtonScope();
    InsertElementForToken(token);
    IgnoreNextLineFeed = true;
    FramesetOk = false;
  } else if (name == "form") {
    const bool templateOpen = HasInScope("template");
    if (!FormElement || templateOpen) {
      ClosePIfInButtonScope();
      Node* form = InsertElementForToken(token);
      if (!templateOpen) FormElement = form;
    }
  } else if (name == "li" || name == "dd" || name == "dt") {
    FramesetOk = false;
    for (int i = static_cast<int>(OpenElements.size()) - 1; i >= 0; --i) {
      const std::string tag = OpenElements[i]->TagName;
      const bool closes = name == "li" ? tag == "li" : (tag == "dd" || tag == "dt");
      if (closes) {
        GenerateImpliedEndTags(tag);
        PopUntil(tag);
        break;
      }
      if (IsSpecial(tag) && !IsOneOf(tag, {"address", "div", "p"})) break;
    }
    ClosePIfInButtonScope();
    InsertElementForToken(token);
  } else if (name == "plaintext") {
    ClosePIfInButtonScope();
    InsertElementForToken(token);
    Tokenizer.SetState(tsPlaintext);
  } else if (name == "button") {
    if (HasInScope("button")) {
      GenerateImpliedEndTags();
      PopUntil("button");
    }
    ReconstructActiveFormatting();
    InsertElementForToken(token);
    FramesetOk = false;
  } else if (name == "a") {
    if (Node* open = LastFormattingAfterMarker("a")) {
      AdoptionAgency("a");
      RemoveFromActiveFormatting(open);
      RemoveFromOpenElements(open);
    }
    ReconstructActiveFormatting();
    PushActiveFormatting(InsertElementForToken(token));
  } else if (name == "nobr") {
    ReconstructActiveFormatting();
    if (HasInScope("nobr")) {
      AdoptionAgency("nobr");
      ReconstructActiveFormatting();
    }
    PushActiveFormatting(InsertElementForToken(token));
  } else if (IsFormatting(name)) {
    ReconstructActiveFormatting();
    PushActiveFormatting(InsertElementForToken(token));
  } else if (IsOneOf(name, {"applet", "marquee", "object"})) {
    // The end tags of these clear the formatting list back to a marker, so
    // their start tags must push one.
    ReconstructActiveFormatting();
    InsertElementForToken(token);
    PushMarker();
    FramesetOk = false;
  } else if (name == "table") {
    if (Document->QuirksMode != qmQuirks) ClosePIfInButtonScope();
    InsertElementForToken(token);
    FramesetOk = false;
    SetMode(imInTable);
  } else if (IsOneOf(name, {"area", "br", "embed", "img", "keygen", "wbr"})) {
    ReconstructActiveFormatting();
    InsertAndPop(token);
    FramesetOk = false;
  } else if (name == "input") {
    ReconstructActiveFormatting();
    // Asked first: the element takes the token's attributes.
    const bool hidden = SameAsLowerAscii(GetTokenAttribute(token, "type"), "hidden");
    InsertAndPop(token);
    if (!hidden) FramesetOk = false;
  } else if (IsOneOf(name, {"param", "source", "track"})) {
    InsertAndPop(token);
  } else if (name == "hr") {
    ClosePIfInButtonScope();
    InsertAndPop(token);
    FramesetOk = false;
  } else if (name == "image") {
    token.Name = "img";
    Reprocess = true;
  } else if (name == "textarea") {
    InsertElementForToken(token);
    IgnoreNextLineFeed = true;
    Tokenizer.SetState(tsRcdata);
    SavedMode = Mode;
    FramesetOk = false;
    SetMode(imText);
  } else if (name == "xmp") {
    ClosePIfInButtonScope();
    ReconstructActiveFormatting();
    FramesetOk = false;
    StartRawText(token, tsRawtext);
  } else if (name == "iframe") {
    FramesetOk = false;
    StartRawText(token, tsRawtext);
  } else if (name == "noembed") {
    StartRawText(token, tsRawtext);
  } else if (name == "select") {
    ReconstructActiveFormatting();
    InsertElementForToken(token);
    FramesetOk = false;
    const bool inTable = Mode == imInTable || Mode == imInCaption || Mode == imInTableBody ||
                         Mode == imInRow || Mode == imInCell;
    SetMode(inTable ? imInSelectInTable : imInSelect);
  } else if (name == "optgroup" || name == "option") {
    if (CurrentIs("option")) PopCurrent();
    ReconstructActiveFormatting();
    InsertElementForToken(token);
  } else if (name == "rb" || name == "rtc") {
    if (HasInScope("ruby")) GenerateImpliedEndTags();
    InsertElementForToken(token);
  } else if (name == "rp" || name == "rt") {
    if (HasInScope("ruby")) GenerateImpliedEndTags("rtc");
    InsertElementForToken(token);
  } else if (name == "math" || name == "svg") {
    ReconstructActiveFormatting();
    if (name == "math") {
      AdjustMathMlAttributes(token);
    } else {
      AdjustSvgAttributes(token);
    }
    InsertElementForToken(token, name == "math" ? nsMathMl : nsSvg);
    if (token.SelfClosing) PopCurrent();
    UpdateAllowCdata();
  } else if (IsOneOf(name, {"caption", "col", "colgroup", "frame", "head", "tbody", "td", "tfoot",
                            "th", "thead", "tr"})) {
    // ignored in body
  } else {
    ReconstructActiveFormatting();
    InsertElementForToken(token);
  }
}

void TLumoraTreeBuilder::ProcessInBodyEndTag(TLumoraToken& token) {
  const std::string& name = token.Name;
  if (name == "template") {
    ProcessInHead(token);
  } else if (name == "body") {
    if (HasInScope("body")) SetMode(imAfterBody);
  } else if (name == "html") {
    if (HasInScope("body")) ReprocessIn(imAfterBody);
  } else if (IsOneOf(name, {"address",    "article", "aside",  "blockquote", "button", "center",
                            "details",    "dialog",  "dir",    "div",        "dl",     "fieldset",
                            "figcaption", "figure",  "footer", "header",     "hgroup", "listing",
                            "main",       "menu",    "nav",    "ol",         "pre",    "search",
                            "section",    "summary", "ul"})) {
    if (HasInScope(name)) {
      GenerateImpliedEndTags();
      PopUntil(name);
    }
  } else if (name == "form") {
    if (!HasInScope("template")) {
      Node* form = FormElement;
      FormElement = nullptr;
      if (form && HasInScope("form")) {
        GenerateImpliedEndTags();
        RemoveFromOpenElements(form);
      }
    } else if (HasInScope("form")) {
      GenerateImpliedEndTags();
      PopUntil("form");
    }
  } else if (name == "p") {
    if (!HasInButtonScope("p")) InsertElementNamed("p");
    ClosePElement();
  } else if (name == "li") {
    if (HasInListItemScope("li")) {
      GenerateImpliedEndTags("li");
      PopUntil("li");
    }
  } else if (name == "dd" || name == "dt") {
    if (HasInScope(name)) {
      GenerateImpliedEndTags(name);
      PopUntil(name);
    }
  } else if (IsHeading(name)) {
    const bool headingInScope = HasInScope("h1") || HasInScope("h2") || HasInScope("h3") ||
                                HasInScope("h4") || HasInScope("h5") || HasInScope("h6");
    if (headingInScope) {
      GenerateImpliedEndTags();
      while (CurrentNode() && !IsHeading(CurrentNode()->TagName)) PopCurrent();
      PopCurrent();
    }
  } else if (IsFormatting(name)) {
    AdoptionAgency(name);
  } else if (IsOneOf(name, {"applet", "marquee", "object"})) {
    if (HasInScope(name)) {
      GenerateImpliedEndTags();
      PopUntil(name);
      ClearActiveFormattingToMarker();
    }
  } else if (name == "br") {
    ReconstructActiveFormatting();
    InsertElementNamed("br");
    PopCurrent();
    FramesetOk = false;
  } else {
    AnyOtherEndTagInBody(token);
  }
}

void TLumoraTreeBuilder::AnyOtherEndTagInBody(const TLumoraToken& token) {
  for (int i = static_cast<int>(OpenElements.size()) - 1; i >= 0; --i) {
    Node* node = OpenElements[i];
    if (node->TagName == token.Name) {
      GenerateImpliedEndTags(token.Name);
      // Pop until that very node is gone (it may have been popped already).
      if (IndexInOpenElements(node) >= 0) OpenElements.resize(IndexInOpenElements(node));
      return;
    }
    if (OpenElements.CategoriesAt(i) & kCategorySpecial) return;
  }
}

void TLumoraTreeBuilder::ProcessText(TLumoraToken& token) {
  switch (token.Kind) {
    case tkCharacter:
      return InsertCharacters(token.Data);
    case tkEndTag:
      FlushPendingText();
      PopCurrent();
      return SetMode(SavedMode);
    case tkEndOfFile:
      FlushPendingText();
      PopCurrent();
      return ReprocessIn(SavedMode);
    default:
      return;
  }
}

void TLumoraTreeBuilder::ProcessInTable(TLumoraToken& token) {
  if (token.Kind == tkCharacter && CurrentNode() &&
      IsOneOf(CurrentNode()->TagName, {"table", "tbody", "tfoot", "thead", "tr"})) {
    PendingTableText.clear();
    PendingTableTextNonSpace = false;
    SavedMode = Mode;
    return ReprocessIn(imInTableText);
  }
  if (token.Kind == tkComment) return InsertComment(token.Data);
  if (token.Kind == tkDoctype) return;
  if (token.Kind == tkStartTag) {
    const std::string& name = token.Name;
    if (name == "caption") {
      PopUntilOneOf({"table", "html"});
      PushMarker();
      InsertElementForToken(token);
      return SetMode(imInCaption);
    }
    if (name == "colgroup") {
      PopUntilOneOf({"table", "html"});
      InsertElementForToken(token);
      return SetMode(imInColumnGroup);
    }
    if (name == "col") {
      PopUntilOneOf({"table", "html"});
      InsertElementNamed("colgroup");
      return ReprocessIn(imInColumnGroup);
    }
    if (IsOneOf(name, {"tbody", "tfoot", "thead"})) {
      PopUntilOneOf({"table", "html"});
      InsertElementForToken(token);
      return SetMode(imInTableBody);
    }
    if (IsOneOf(name, {"td", "th", "tr"})) {
      PopUntilOneOf({"table", "html"});
      InsertElementNamed("tbody");
      return ReprocessIn(imInTableBody);
    }
    if (name == "table") {
      if (!HasInTableScope("table")) return;
      PopUntil("table");
      ResetInsertionMode();
      Reprocess = true;
      return;
    }
    if (IsOneOf(name, {"style", "script", "template"})) return ProcessInHead(token);
    if (name == "input" && SameAsLowerAscii(GetTokenAttribute(token, "type"), "hidden")) {
      return InsertAndPop(token);
    }
    if (name == "form") {
      if (FormElement || HasInScope("template")) return;
      FormElement = InsertElementForToken(token);
      PopCurrent();
      return;
    }
  }
  if (token.Kind == tkEndTag) {
    if (token.Name == "table") {
      if (!HasInTableScope("table")) return;
      PopUntil("table");
      return ResetInsertionMode();
    }
    if (IsOneOf(token.Name, {"body", "caption", "col", "colgroup", "html", "tbody", "td", "tfoot",
                             "th", "thead", "tr"})) {
      return;
    }
    if (token.Name == "template") return ProcessInHead(token);
  }
  if (token.Kind == tkEndOfFile) return ProcessInBody(token);
  FosterParenting = true;
  ProcessInBody(token);
  FosterParenting = false;
}

void TLumoraTreeBuilder::ProcessInTableText(TLumoraToken& token) {
  if (token.Kind == tkCharacter) {
    PendingTableText += token.Data;
    if (!IsWhitespaceToken(token)) PendingTableTextNonSpace = true;
    return;
  }
  if (!PendingTableText.empty()) {
    if (PendingTableTextNonSpace) {
      FosterParenting = true;
      InsertCharacters(PendingTableText);
      FlushPendingText();
      FosterParenting = false;
    } else {
      InsertCharacters(PendingTableText);
    }
  }
  PendingTableText.clear();
  ReprocessIn(SavedMode);
}

void TLumoraTreeBuilder::ProcessInCaption(TLumoraToken& token) {
  const bool endCaption = IsEnd(token, {"caption"});
  if (endCaption || IsEnd(token, {"table"}) ||
      IsStart(token, {"caption", "col", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"})) {
    if (!HasInTableScope("caption")) return;
    GenerateImpliedEndTags();
    PopUntil("caption");
    ClearActiveFormattingToMarker();
    SetMode(imInTable);
    if (!endCaption) Reprocess = true;
    return;
  }
  if (IsEnd(token,
            {"body", "col", "colgroup", "html", "tbody", "td", "tfoot", "th", "thead", "tr"})) {
    return;
  }
  ProcessInBody(token);
}

void TLumoraTreeBuilder::ProcessInColumnGroup(TLumoraToken& token) {
  if (token.Kind == tkComment) return InsertComment(token.Data);
  if (IsWhitespaceToken(token)) return InsertCharacters(token.Data);
  if (token.Kind == tkDoctype) return;
  if (IsStart(token, {"html"})) return ProcessInBody(token);
  if (IsStart(token, {"col"})) return InsertAndPop(token);
  if (IsStart(token, {"template"}) || IsEnd(token, {"template"})) return ProcessInHead(token);
  if (IsEnd(token, {"colgroup"})) {
    if (!CurrentIs("colgroup")) return;
    PopCurrent();
    return SetMode(imInTable);
  }
  if (IsEnd(token, {"col"})) return;
  if (token.Kind == tkEndOfFile) return ProcessInBody(token);
  if (!CurrentIs("colgroup")) return;
  PopCurrent();
  ReprocessIn(imInTable);
}

void TLumoraTreeBuilder::ProcessInTableBody(TLumoraToken& token) {
  auto clearToTableBody = [this]() { PopUntilOneOf({"tbody", "tfoot", "thead", "html"}); };
  if (IsStart(token, {"tr"})) {
    clearToTableBody();
    InsertElementForToken(token);
    return SetMode(imInRow);
  }
  if (IsStart(token, {"th", "td"})) {
    clearToTableBody();
    InsertElementNamed("tr");
    return ReprocessIn(imInRow);
  }
  if (IsStart(token, {"caption", "col", "colgroup", "tbody", "tfoot", "thead"}) ||
      IsEnd(token, {"table"})) {
    if (!HasInTableScope("tbody") && !HasInTableScope("thead") && !HasInTableScope("tfoot")) {
      return;
    }
    clearToTableBody();
    PopCurrent();
    return ReprocessIn(imInTable);
  }
  if (IsEnd(token, {"tbody", "tfoot", "thead"})) {
    if (!HasInTableScope(token.Name)) return;
    clearToTableBody();
    PopCurrent();
    return SetMode(imInTable);
  }
  if (IsEnd(token, {"body", "caption", "col", "colgroup", "html", "td", "th", "tr"})) return;
  ProcessInTable(token);
}

void TLumoraTreeBuilder::ProcessInRow(TLumoraToken& token) {
  auto leaveRow = [this]() {
    PopUntilOneOf({"tr", "html"});
    PopCurrent();
    SetMode(imInTableBody);
  };
  if (IsStart(token, {"th", "td"})) {
    PopUntilOneOf({"tr", "html"});
    InsertElementForToken(token);
    SetMode(imInCell);
    return PushMarker();
  }
  if (IsStart(token, {"caption", "col", "colgroup", "tbody", "tfoot", "thead", "tr"}) ||
      IsEnd(token, {"table"})) {
    if (!HasInTableScope("tr")) return;
    leaveRow();
    Reprocess = true;
    return;
  }
  if (IsEnd(token, {"tr"})) {
    if (HasInTableScope("tr")) leaveRow();
    return;
  }
  if (IsEnd(token, {"tbody", "tfoot", "thead"})) {
    if (!HasInTableScope(token.Name) || !HasInTableScope("tr")) return;
    leaveRow();
    Reprocess = true;
    return;
  }
  if (IsEnd(token, {"body", "caption", "col", "colgroup", "html", "td", "th"})) return;
  ProcessInTable(token);
}

void TLumoraTreeBuilder::ProcessInCell(TLumoraToken& token) {
  if (IsStart(token, {"caption", "col", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"})) {
    if (!HasInTableScope("td") && !HasInTableScope("th")) return;
    CloseCell();
    Reprocess = true;
    return;
  }
  if (IsEnd(token, {"td", "th"})) {
    if (!HasInTableScope(token.Name)) return;
    GenerateImpliedEndTags();
    PopUntil(token.Name);
    ClearActiveFormattingToMarker();
    return SetMode(imInRow);
  }
  if (IsEnd(token, {"body", "caption", "col", "colgroup", "html"})) return;
  if (IsEnd(token, {"table", "tbody", "tfoot", "thead", "tr"})) {
    if (!HasInTableScope(token.Name)) return;
    CloseCell();
    Reprocess = true;
    return;
  }
  ProcessInBody(token);
}

void TLumoraTreeBuilder::ProcessInSelect(TLumoraToken& token) {
  switch (token.Kind) {
    case tkCharacter:
      return InsertCharacters(token.Data);
    case tkComment:
      return InsertComment(token.Data);
    case tkEndOfFile:
      return ProcessInBody(token);
    case tkDoctype:
      return;
    case tkStartTag: {
      const std::string& name = token.Name;
      if (name == "html") return ProcessInBody(token);
      if (name == "option") {
        if (CurrentIs("option")) PopCurrent();
        InsertElementForToken(token);
      } else if (name == "optgroup") {
        if (CurrentIs("option")) PopCurrent();
        if (CurrentIs("optgroup")) PopCurrent();
        InsertElementForToken(token);
      } else if (name == "select") {
        if (HasInSelectScope("select")) {
          PopUntil("select");
          ResetInsertionMode();
        }
      } else if (IsOneOf(name, {"input", "keygen", "textarea"})) {
        if (HasInSelectScope("select")) {
          PopUntil("select");
          ResetInsertionMode();
          Reprocess = true;
        }
      } else if (name == "script" || name == "template") {
        ProcessInHead(token);
      }
      return;
    }
    case tkEndTag: {
      const std::string& name = token.Name;
      if (name == "optgroup") {
        if (CurrentIs("option") && OpenElements.size() >= 2 &&
            OpenElements[OpenElements.size() - 2]->TagName == "optgroup") {
          PopCurrent();
        }
        if (CurrentIs("optgroup")) PopCurrent();
      } else if (name == "option") {
        if (CurrentIs("option")) PopCurrent();
      } else if (name == "select") {
        if (HasInSelectScope("select")) {
          PopUntil("select");
          ResetInsertionMode();
        }
      } else if (name == "template") {
        ProcessInHead(token);
      }
      return;
    }
  }
}

void TLumoraTreeBuilder::ProcessInSelectInTable(TLumoraToken& token) {
  static constexpr std::array<std::string_view, 8> kTableParts = {
      "caption", "table", "tbody", "tfoot", "thead", "tr", "td", "th"};
  const bool tablePart = IsOneOf(token.Name, kTableParts);
  const bool endTag = token.Kind == tkEndTag && tablePart;
  if ((token.Kind == tkStartTag && tablePart) || endTag) {
    if (endTag && !HasInTableScope(token.Name)) return;
    PopUntil("select");
    ResetInsertionMode();
    Reprocess = true;
    return;
  }
  ProcessInSelect(token);
}

void TLumoraTreeBuilder::ProcessInTemplate(TLumoraToken& token) {
  switch (token.Kind) {
    case tkCharacter:
    case tkComment:
      return ProcessInBody(token);
    case tkStartTag: {
      if (IsOneOf(token.Name, kHeadStartTags)) return ProcessInHead(token);
      TLumoraInsertionMode mode = imInBody;
      if (IsOneOf(token.Name, {"caption", "colgroup", "tbody", "tfoot", "thead"})) {
        mode = imInTable;
      } else if (token.Name == "col") {
        mode = imInColumnGroup;
      } else if (token.Name == "tr") {
        mode = imInTableBody;
      } else if (token.Name == "td" || token.Name == "th") {
        mode = imInRow;
      }
      if (!TemplateModes.empty()) TemplateModes.back() = mode;
      return ReprocessIn(mode);
    }
    case tkEndTag:
      if (token.Name == "template") ProcessInHead(token);
      return;
    case tkEndOfFile:
      if (!HasInScope("template")) return;
      PopUntil("template");
      ClearActiveFormattingToMarker();
      if (!TemplateModes.empty()) TemplateModes.pop_back();
      ResetInsertionMode();
      Reprocess = true;
      return;
    case tkDoctype:
      return;
  }
}

void TLumoraTreeBuilder::ProcessAfterBody(TLumoraToken& token) {
  if (IsWhitespaceToken(token) || IsStart(token, {"html"})) return ProcessInBody(token);
  if (token.Kind == tkComment) {
    if (!OpenElements.empty()) AppendCommentTo(OpenElements.front(), token.Data);
    return;
  }
  if (token.Kind == tkDoctype) return;
  if (IsEnd(token, {"html"})) return SetMode(imAfterAfterBody);
  if (token.Kind == tkEndOfFile) return FlushPendingText();
  ReprocessIn(imInBody);
}

void TLumoraTreeBuilder::ProcessInFrameset(TLumoraToken& token) {
  switch (token.Kind) {
    case tkComment:
      return InsertComment(token.Data);
    case tkCharacter:
      if (IsWhitespaceToken(token)) InsertCharacters(token.Data);
      return;
    case tkStartTag:
      if (token.Name == "html") return ProcessInBody(token);
      if (token.Name == "frameset") {
        InsertElementForToken(token);
      } else if (token.Name == "frame") {
        InsertAndPop(token);
      } else if (token.Name == "noframes") {
        ProcessInHead(token);
      }
      return;
    case tkEndTag:
      if (token.Name == "frameset" && !CurrentIs("html")) {
        PopCurrent();
        if (!CurrentIs("frameset")) SetMode(imAfterFrameset);
      }
      return;
    case tkEndOfFile:
      return FlushPendingText();
    case tkDoctype:
      return;
  }
}

void TLumoraTreeBuilder::ProcessAfterFrameset(TLumoraToken& token) {
  switch (token.Kind) {
    case tkComment:
      return InsertComment(token.Data);
    case tkCharacter:
      if (IsWhitespaceToken(token)) InsertCharacters(token.Data);
      return;
    case tkStartTag:
      if (token.Name == "html") return ProcessInBody(token);
      if (token.Name == "noframes") ProcessInHead(token);
      return;
    case tkEndTag:
      if (token.Name == "html") SetMode(imAfterAfterFrameset);
      return;
    case tkEndOfFile:
      return FlushPendingText();
    case tkDoctype:
      return;
  }
}

void TLumoraTreeBuilder::ProcessAfterAfterBody(TLumoraToken& token) {
  if (token.Kind == tkComment) return AppendCommentTo(Document.get(), token.Data);
  if (IsWhitespaceToken(token) || IsStart(token, {"html"})) return ProcessInBody(token);
  if (token.Kind == tkEndOfFile) return FlushPendingText();
  if (token.Kind == tkDoctype) return;
  ReprocessIn(imInBody);
}

void TLumoraTreeBuilder::ProcessAfterAfterFrameset(TLumoraToken& token) {
  if (token.Kind == tkComment) return AppendCommentTo(Document.get(), token.Data);
  if (IsWhitespaceToken(token) || IsStart(token, {"html"})) return ProcessInBody(token);
  if (IsStart(token, {"noframes"})) return ProcessInHead(token);
  if (token.Kind == tkEndOfFile) FlushPendingText();
}

}  // namespace lumora
