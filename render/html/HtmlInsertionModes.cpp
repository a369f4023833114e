// The rules of the tree builder's insertion modes, one handler per mode, each
// testing its cases in a fixed order.

#include <algorithm>
#include <array>

#include "render/foundation/StrUtils.h"
#include "render/html/HtmlNameSets.h"
#include "render/html/HtmlTreeBuilder.h"

namespace lumora {

namespace {

// Testing the kind first keeps a character or comment token from matching through whatever its
// TagId happens to hold.
bool IsStart(const TLumoraToken& token, TLumoraTagSet tags) {
  return token.Kind == tkStartTag && tags.Has(token.TagId);
}

bool IsEnd(const TLumoraToken& token, TLumoraTagSet tags) {
  return token.Kind == tkEndTag && tags.Has(token.TagId);
}

bool IsHeadingTag(TLumoraTagId tag) { return TagIdCategories(tag) & kCategoryHeading; }

// The range test has to come before the narrowing cast. U+0120 would otherwise shrink to 0x20 and
// pass for a space, and a negative code point could turn into some ASCII byte.
bool IsWhitespaceToken(const TLumoraToken& token) {
  return token.Kind == tkCharacter && token.CodePoint >= 0 && token.CodePoint < 0x80 &&
         IsHtmlWhitespace(static_cast<char>(token.CodePoint));
}

// Other modes hand these tags to ProcessInHead. Each one has a branch of its own there, so it
// returns before the fallback that pops the current node. A tag added here without such a branch
// would pop an unrelated element off the stack.
constexpr TLumoraTagSet kHeadStartTags =
    TagSetOf({"base", "basefont", "bgsound", "link", "meta", "noframes", "script", "style",
              "template", "title"});

}  // namespace

// Leading whitespace is dropped. A doctype is used up here, while any other token except a comment
// is handled again in the next mode, because it still has to create html, head and body.
void TLumoraTreeBuilder::ProcessInitial(TLumoraToken& token) {
  if (IsWhitespaceToken(token)) return;
  if (token.Kind == tkComment) return InsertComment(token.Data);
  if (token.Kind == tkDoctype) {
    // The last argument is worked out from the text, so a doctype with an empty system id and one
    // with none at all look the same to DetermineQuirksMode.
    Document->QuirksMode = DetermineQuirksMode(token.Name, token.PublicId, token.SystemId,
                                               token.ForceQuirks, !token.SystemId.empty());
    return SetMode(imBeforeHtml);
  }
  // With no doctype the document falls into quirks mode. ProcessInBodyStartTag reads this later,
  // when it decides whether a table closes an open p.
  Document->QuirksMode = qmQuirks;
  ReprocessIn(imBeforeHtml);
}

void TLumoraTreeBuilder::ProcessBeforeHtml(TLumoraToken& token) {
  if (token.Kind == tkComment) return InsertComment(token.Data);
  if (IsWhitespaceToken(token) || token.Kind == tkDoctype) return;
  // These four end tags fall through and create the html element as ordinary content would; other
  // end tags are dropped without touching the tree.
  if (token.Kind == tkEndTag && !TagSetOf({"head", "body", "html", "br"}).Has(token.TagId)) return;
  FlushPendingText();
  std::unique_ptr<Node> html;
  if (IsStart(token, TagSetOf({"html"}))) {
    html = CreateElementForToken(token, nsHtml);
  } else {
    // The implied element needs both TagName and TagId, since the handlers compare ids and
    // AnyOtherEndTagInBody can also compare names. The token has not been used yet, so Reprocess
    // sends it on to the before-head rules.
    html = NewNode(hnElement);
    html->TagName.AssignStatic("html");
    html->TagId = TagIdOf("html");
    Reprocess = true;
  }
  // The document takes ownership and the stack keeps a plain pointer. This puts html at the bottom
  // of OpenElements, where later handlers reach it through front() to merge attributes or append
  // comments.
  PushOpen(Document->AppendChild(std::move(html)));
  SetMode(imBeforeHead);
  UpdateAllowCdata();
}

void TLumoraTreeBuilder::ProcessBeforeHead(TLumoraToken& token) {
  if (token.Kind == tkComment) return InsertComment(token.Data);
  if (IsWhitespaceToken(token) || token.Kind == tkDoctype) return;
  if (IsStart(token, TagSetOf({"html"}))) return ProcessInBody(token);
  if (IsStart(token, TagSetOf({"head"}))) {
    // The pointer is kept after head leaves the stack, because ProcessAfterHead pushes it again
    // for head content that arrives late.
    HeadElement = InsertElementForToken(token);
    return SetMode(imInHead);
  }
  if (token.Kind == tkEndTag && !TagSetOf({"head", "body", "html", "br"}).Has(token.TagId)) return;
  // Content without a head tag still gets an empty head. A p start tag right after html creates
  // head here, pops it in ProcessInHead, creates body in ProcessAfterHead and is finally inserted
  // by the body rules.
  HeadElement = InsertElementNamed(TagIdOf("head"));
  ReprocessIn(imInHead);
}

// Several other modes call this for single tokens. The fallback at the end pops the current node
// on the assumption that it is head, so callers elsewhere must pass only tokens that a branch
// above it handles.
void TLumoraTreeBuilder::ProcessInHead(TLumoraToken& token) {
  if (token.Kind == tkComment) return InsertComment(token.Data);
  if (IsWhitespaceToken(token)) return InsertCharacters(token.Data);
  if (token.Kind == tkDoctype) return;
  if (token.Kind == tkStartTag) {
    if (token.TagId == TagIdOf("html")) return ProcessInBody(token);
    if (TagSetOf({"base", "basefont", "bgsound", "link", "meta"}).Has(token.TagId)) {
      return InsertAndPop(token);
    }
    if (token.TagId == TagIdOf("title")) return StartRawText(token, tsRcdata);
    // The content of noscript is parsed as markup in a mode of its own, not swallowed as raw text
    // as style is.
    if (token.TagId == TagIdOf("noscript")) {
      InsertElementForToken(token);
      return SetMode(imInHeadNoscript);
    }
    if (TagSetOf({"noframes", "style"}).Has(token.TagId)) return StartRawText(token, tsRawtext);
    if (token.TagId == TagIdOf("script")) return StartRawText(token, tsScriptData);
    if (token.TagId == TagIdOf("template")) {
      // The marker separates formatting inside the template from formatting outside it, and the
      // TemplateModes entry records how its content is parsed. Both are undone by the template end
      // tag below or at end of input in ProcessInTemplate, so the pushes and pops must stay
      // paired.
      InsertElementForToken(token);
      PushMarker();
      FramesetOk = false;
      SetMode(imInTemplate);
      TemplateModes.push_back(imInTemplate);
      return;
    }
    if (token.TagId == TagIdOf("head")) return;
  }
  if (token.Kind == tkEndTag) {
    if (token.TagId == TagIdOf("head")) {
      PopCurrent();
      return SetMode(imAfterHead);
    }
    if (token.TagId == TagIdOf("template")) {
      // Without this test a stray end tag would make PopUntil search for a template that is not
      // there.
      if (!HasInScope(TagIdOf("template"))) return;
      GenerateImpliedEndTagsThoroughly();
      PopUntil(TagIdOf("template"));
      ClearActiveFormattingToMarker();
      // The closed template's entry goes before ResetInsertionMode runs, so that an enclosing
      // template's entry is on top when the new mode is chosen.
      if (!TemplateModes.empty()) TemplateModes.pop_back();
      return ResetInsertionMode();
    }
    // The end tags body, html and br close the head and are then handled again; the rest are
    // ignored and leave the head open.
    if (!TagSetOf({"body", "html", "br"}).Has(token.TagId)) return;
  }
  // Content that does not belong in head ends it: head is popped and the same token goes to
  // ProcessAfterHead.
  PopCurrent();
  ReprocessIn(imAfterHead);
}

void TLumoraTreeBuilder::ProcessInHeadNoscript(TLumoraToken& token) {
  if (IsStart(token, TagSetOf({"basefont", "bgsound", "link", "meta", "noframes", "style"}))) {
    return ProcessInHead(token);
  }
  if (IsStart(token, TagSetOf({"head", "noscript"})) || token.Kind == tkDoctype) return;
  if (token.Kind == tkEndTag) {
    if (token.TagId == TagIdOf("noscript")) {
      PopCurrent();
      return SetMode(imInHead);
    }
    // A br end tag counts as content and leaves noscript, unlike other unmatched end tags.
    if (token.TagId != TagIdOf("br")) return;
  }
  if (token.Kind == tkComment || IsWhitespaceToken(token)) return ProcessInHead(token);
  // Anything else closes noscript and is tried again under the head rules. A p start tag therefore
  // leaves noscript first, then head, and ends up in the body.
  PopCurrent();
  ReprocessIn(imInHead);
}

void TLumoraTreeBuilder::ProcessAfterHead(TLumoraToken& token) {
  if (token.Kind == tkComment) return InsertComment(token.Data);
  if (IsWhitespaceToken(token)) return InsertCharacters(token.Data);
  if (token.Kind == tkDoctype) return;
  if (token.Kind == tkStartTag) {
    if (token.TagId == TagIdOf("html")) return ProcessInBody(token);
    if (token.TagId == TagIdOf("body")) {
      InsertElementForToken(token);
      // An explicit body tag rules out a later frameset taking the body's place; the implied body
      // at the end of this method leaves the flag alone.
      FramesetOk = false;
      return SetMode(imInBody);
    }
    if (token.TagId == TagIdOf("frameset")) {
      InsertElementForToken(token);
      return SetMode(imInFrameset);
    }
    if (kHeadStartTags.Has(token.TagId)) {
      if (!HeadElement) return ProcessInHead(token);
      // Head goes back on the stack so that a late element becomes its child. For a style tag the
      // stack runs from html to html, head, style; head is then taken out from under style,
      // leaving html, style. ProcessText later pops style and html is current again.
      PushOpen(HeadElement);
      Node* head = HeadElement;
      ProcessInHead(token);
      // Its first occurrence: the rule may have pushed further elements.
      auto first = std::find(OpenElements.begin(), OpenElements.end(), head);
      if (first != OpenElements.end()) OpenElements.EraseAt(first - OpenElements.begin());
      return;
    }
    if (token.TagId == TagIdOf("head")) return;
  }
  if (token.Kind == tkEndTag) {
    if (token.TagId == TagIdOf("template")) return ProcessInHead(token);
    if (!TagSetOf({"body", "html", "br"}).Has(token.TagId)) return;
  }
  // FramesetOk is left as it is, so a frameset tag can still replace this body as long as nothing
  // that clears the flag has come in between.
  InsertElementNamed(TagIdOf("body"));
  ReprocessIn(imInBody);
}

// Many other modes fall back on these rules without changing Mode, so code reached from here can
// still tell from Mode which context the token came from.
void TLumoraTreeBuilder::ProcessInBody(TLumoraToken& token) {
  switch (token.Kind) {
    case tkCharacter:
      // Formatting elements that were closed early are reopened before the text goes in, so the
      // text lands inside them.
      ReconstructActiveFormatting();
      InsertCharacters(token.Data);
      // Whitespace does not count as content, so blank text before a frameset tag does not block
      // it.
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

// The order of the branches matters. The a and nobr branches must stay above the general
// formatting branch, because they first deal with an earlier element of the same kind.
void TLumoraTreeBuilder::ProcessInBodyStartTag(TLumoraToken& token) {
  const TLumoraTagId name = token.TagId;
  // Body, when open, sits directly above html at index 1. The size test covers a stack holding
  // just html, and the tag test covers other elements at that place, such as head with an open
  // template inside it.
  auto secondIsBody = [this]() {
    return OpenElements.size() >= 2 && OpenElements[1]->TagId == TagIdOf("body");
  };

  if (name == TagIdOf("html")) {
    if (!OpenElements.empty()) MergeMissingAttributes(OpenElements.front(), token);
  } else if (kHeadStartTags.Has(name)) {
    ProcessInHead(token);
  } else if (name == TagIdOf("body")) {
    if (secondIsBody()) {
      FramesetOk = false;
      MergeMissingAttributes(OpenElements[1], token);
    }
  } else if (name == TagIdOf("frameset")) {
    if (FramesetOk && secondIsBody()) {
      Node* body = OpenElements[1];
      // The body subtree moves to Detached instead of being destroyed, since OpenElements still
      // points into it until the resize below. The resize leaves html alone on the stack, so html,
      // body, p becomes html and then html, frameset.
      if (body->Parent) Detached.push_back(body->Parent->RemoveChild(body));
      OpenElements.resize(1);
      InsertElementForToken(token);
      SetMode(imInFrameset);
    }
  } else if (TagSetOf({"address",  "article",    "aside",   "blockquote", "center",
                       "details",  "dialog",     "dir",     "div",        "dl",
                       "fieldset", "figcaption", "figure",  "footer",     "header",
                       "hgroup",   "main",       "menu",    "nav",        "ol",
                       "p",        "search",     "section", "summary",    "ul"})
                 .Has(name)) {
    // An open p ends where a block begins: with p open, a div start tag closes it and the div
    // becomes its sibling, not its child.
    ClosePIfInButtonScope();
    InsertElementForToken(token);
  } else if (IsHeadingTag(name)) {
    ClosePIfInButtonScope();
    // Just the current node is checked. An h2 directly inside h1 closes it and becomes a sibling,
    // while an h2 inside a span inside h1 stays nested.
    if (CurrentNode() && IsHeadingTag(CurrentNode()->TagId)) PopCurrent();
    InsertElementForToken(token);
  } else if (name == TagIdOf("pre") || name == TagIdOf("listing")) {
    ClosePIfInButtonScope();
    InsertElementForToken(token);
    // A line feed directly after the start tag is dropped, so it does not show as a blank first
    // line.
    IgnoreNextLineFeed = true;
    FramesetOk = false;
  } else if (name == TagIdOf("form")) {
    // Outside templates one form is open at a time, tracked by FormElement, and a nested form tag
    // is ignored. Inside a template forms are allowed freely and FormElement is left alone.
    const bool templateOpen = HasInScope(TagIdOf("template"));
    if (!FormElement || templateOpen) {
      ClosePIfInButtonScope();
      Node* form = InsertElementForToken(token);
      if (!templateOpen) FormElement = form;
    }
  } else if (name == TagIdOf("li") || name == TagIdOf("dd") || name == TagIdOf("dt")) {
    FramesetOk = false;
    // Looks down the stack for an item that the new one ends. With ul, li, div open, the div is
    // passed over, the li is found and closed, and the new li becomes its sibling. With ul, li, ul
    // open, the inner ul is special and stops the search, so the new li starts a nested list.
    for (int i = static_cast<int>(OpenElements.size()) - 1; i >= 0; --i) {
      const TLumoraTagId tag = OpenElements[i]->TagId;
      const bool closes = name == TagIdOf("li") ? tag == TagIdOf("li")
                                                : (tag == TagIdOf("dd") || tag == TagIdOf("dt"));
      if (closes) {
        GenerateImpliedEndTags(tag);
        PopUntil(tag);
        break;
      }
      // Address, div and p are special too, but may sit inside an item without hiding it from this
      // search.
      if ((OpenElements.CategoriesAt(i) & kCategorySpecial) &&
          !TagSetOf({"address", "div", "p"}).Has(tag))
        break;
    }
    ClosePIfInButtonScope();
    InsertElementForToken(token);
  } else if (name == TagIdOf("plaintext")) {
    ClosePIfInButtonScope();
    InsertElementForToken(token);
    // The tokenizer treats all remaining input as text from here on, so no end tag can close this
    // element.
    Tokenizer.SetState(tsPlaintext);
  } else if (name == TagIdOf("button")) {
    // Buttons do not nest: an open one is closed before the new one is inserted.
    if (HasInScope(TagIdOf("button"))) {
      GenerateImpliedEndTags();
      PopUntil(TagIdOf("button"));
    }
    ReconstructActiveFormatting();
    InsertElementForToken(token);
    FramesetOk = false;
  } else if (name == TagIdOf("a")) {
    // Links do not nest either. AdoptionAgency may leave the old element in either list, so it is
    // removed from both; otherwise ReconstructActiveFormatting would reopen it around the new
    // link.
    if (Node* open = LastFormattingAfterMarker(TagIdOf("a"))) {
      AdoptionAgency(TagIdOf("a"));
      RemoveFromActiveFormatting(open);
      RemoveFromOpenElements(open);
    }
    ReconstructActiveFormatting();
    PushActiveFormatting(InsertElementForToken(token));
  } else if (name == TagIdOf("nobr")) {
    ReconstructActiveFormatting();
    if (HasInScope(TagIdOf("nobr"))) {
      AdoptionAgency(TagIdOf("nobr"));
      // Closing the old nobr can also close formatting elements inside it, so they are reopened a
      // second time before the new one goes in.
      ReconstructActiveFormatting();
    }
    PushActiveFormatting(InsertElementForToken(token));
  } else if (TagIdCategories(name) & kCategoryFormatting) {
    ReconstructActiveFormatting();
    PushActiveFormatting(InsertElementForToken(token));
  } else if (TagSetOf({"applet", "marquee", "object"}).Has(name)) {
    // The end tags of these clear the formatting list back to a marker, so
    // their start tags must push one.
    ReconstructActiveFormatting();
    InsertElementForToken(token);
    PushMarker();
    FramesetOk = false;
  } else if (name == TagIdOf("table")) {
    // In quirks mode the table stays inside an open p; in the other modes it closes the p.
    if (Document->QuirksMode != qmQuirks) ClosePIfInButtonScope();
    InsertElementForToken(token);
    FramesetOk = false;
    SetMode(imInTable);
  } else if (TagSetOf({"area", "br", "embed", "img", "keygen", "wbr"}).Has(name)) {
    ReconstructActiveFormatting();
    InsertAndPop(token);
    FramesetOk = false;
  } else if (name == TagIdOf("input")) {
    ReconstructActiveFormatting();
    // Asked first: the element takes the token's attributes.
    const bool hidden = SameAsLowerAscii(GetTokenAttribute(token, "type"), "hidden");
    InsertAndPop(token);
    // A hidden input shows nothing, so it does not stop a later frameset from replacing the body.
    if (!hidden) FramesetOk = false;
  } else if (TagSetOf({"param", "source", "track"}).Has(name)) {
    InsertAndPop(token);
  } else if (name == TagIdOf("hr")) {
    ClosePIfInButtonScope();
    InsertAndPop(token);
    FramesetOk = false;
  } else if (name == TagIdOf("image")) {
    // The token is renamed and sent round again in the same mode, where it takes the img branch.
    token.Name = "img";
    token.TagId = TagIdOf("img");
    Reprocess = true;
  } else if (name == TagIdOf("textarea")) {
    InsertElementForToken(token);
    IgnoreNextLineFeed = true;
    Tokenizer.SetState(tsRcdata);
    // Mode must be saved before SetMode replaces it, because ProcessText returns to SavedMode at
    // the end tag. Swapped round, the parser would come back to the text mode itself.
    SavedMode = Mode;
    FramesetOk = false;
    SetMode(imText);
  } else if (name == TagIdOf("xmp")) {
    ClosePIfInButtonScope();
    ReconstructActiveFormatting();
    FramesetOk = false;
    StartRawText(token, tsRawtext);
  } else if (name == TagIdOf("iframe")) {
    FramesetOk = false;
    StartRawText(token, tsRawtext);
  } else if (name == TagIdOf("noembed")) {
    StartRawText(token, tsRawtext);
  } else if (name == TagIdOf("select")) {
    ReconstructActiveFormatting();
    InsertElementForToken(token);
    FramesetOk = false;
    // Mode still names the context the select was met in. For a select inside a td it is imInCell,
    // so the variant is chosen in which table tags close the select.
    const bool inTable = Mode == imInTable || Mode == imInCaption || Mode == imInTableBody ||
                         Mode == imInRow || Mode == imInCell;
    SetMode(inTable ? imInSelectInTable : imInSelect);
  } else if (name == TagIdOf("optgroup") || name == TagIdOf("option")) {
    if (CurrentIs(TagIdOf("option"))) PopCurrent();
    ReconstructActiveFormatting();
    InsertElementForToken(token);
  } else if (name == TagIdOf("rb") || name == TagIdOf("rtc")) {
    if (HasInScope(TagIdOf("ruby"))) GenerateImpliedEndTags();
    InsertElementForToken(token);
  } else if (name == TagIdOf("rp") || name == TagIdOf("rt")) {
    // An open rtc is spared, so rt and rp can nest inside it; rb and rtc above close it along with
    // the other implied ends.
    if (HasInScope(TagIdOf("ruby"))) GenerateImpliedEndTags(TagIdOf("rtc"));
    InsertElementForToken(token);
  } else if (name == TagIdOf("math") || name == TagIdOf("svg")) {
    ReconstructActiveFormatting();
    // The attributes are adjusted before the insertion, since the element takes them from the
    // token.
    if (name == TagIdOf("math")) {
      AdjustMathMlAttributes(token);
    } else {
      AdjustSvgAttributes(token);
    }
    InsertElementForToken(token, name == TagIdOf("math") ? nsMathMl : nsSvg);
    // The self-closing flag is honoured just for these two tags in this method; on an HTML tag
    // such as div it has no effect and the element stays open.
    if (token.SelfClosing) PopCurrent();
    // Runs after the possible pop, so that it sees the final current node and not an svg or math
    // element that has already been closed.
    UpdateAllowCdata();
  } else if (TagSetOf({"caption", "col", "colgroup", "frame", "head", "tbody", "td", "tfoot", "th",
                       "thead", "tr"})
                 .Has(name)) {
    // ignored in body
  } else {
    ReconstructActiveFormatting();
    InsertElementForToken(token);
  }
}

void TLumoraTreeBuilder::ProcessInBodyEndTag(TLumoraToken& token) {
  const TLumoraTagId name = token.TagId;
  if (name == TagIdOf("template")) {
    ProcessInHead(token);
  } else if (name == TagIdOf("body")) {
    // Body is not popped; just the mode changes. Content that follows is sent back by
    // ProcessAfterBody and still lands in the same body.
    if (HasInScope(TagIdOf("body"))) SetMode(imAfterBody);
  } else if (name == TagIdOf("html")) {
    // Acts as a body end tag first, then goes round again so that ProcessAfterBody can handle the
    // html end tag itself.
    if (HasInScope(TagIdOf("body"))) ReprocessIn(imAfterBody);
  } else if (TagSetOf({"address",    "article", "aside",  "blockquote", "button", "center",
                       "details",    "dialog",  "dir",    "div",        "dl",     "fieldset",
                       "figcaption", "figure",  "footer", "header",     "hgroup", "listing",
                       "main",       "menu",    "nav",    "ol",         "pre",    "search",
                       "section",    "summary", "ul"})
                 .Has(name)) {
    if (HasInScope(name)) {
      GenerateImpliedEndTags();
      PopUntil(name);
    }
  } else if (name == TagIdOf("form")) {
    if (!HasInScope(TagIdOf("template"))) {
      Node* form = FormElement;
      // The pointer is cleared even when the form is out of scope, so a later form tag can open a
      // new one.
      FormElement = nullptr;
      if (form && HasInScope(TagIdOf("form"))) {
        GenerateImpliedEndTags();
        // Takes out the form alone and leaves what is above it open: html, body, form, div becomes
        // html, body, div. Inside a template, the branch below pops everything down to the form
        // instead.
        RemoveFromOpenElements(form);
      }
    } else if (HasInScope(TagIdOf("form"))) {
      GenerateImpliedEndTags();
      PopUntil(TagIdOf("form"));
    }
  } else if (name == TagIdOf("p")) {
    // A stray p end tag yields an empty p element, because one is created for ClosePElement to
    // close.
    if (!HasInButtonScope(TagIdOf("p"))) InsertElementNamed(TagIdOf("p"));
    ClosePElement();
  } else if (name == TagIdOf("li")) {
    if (HasInListItemScope(TagIdOf("li"))) {
      GenerateImpliedEndTags(TagIdOf("li"));
      PopUntil(TagIdOf("li"));
    }
  } else if (name == TagIdOf("dd") || name == TagIdOf("dt")) {
    if (HasInScope(name)) {
      GenerateImpliedEndTags(name);
      PopUntil(name);
    }
  } else if (IsHeadingTag(name)) {
    // The level does not have to match: an h2 end tag closes an open h1. The popping stops at the
    // nearest open heading of whatever level.
    const bool headingInScope = HasInScope(TagIdOf("h1")) || HasInScope(TagIdOf("h2")) ||
                                HasInScope(TagIdOf("h3")) || HasInScope(TagIdOf("h4")) ||
                                HasInScope(TagIdOf("h5")) || HasInScope(TagIdOf("h6"));
    if (headingInScope) {
      GenerateImpliedEndTags();
      while (CurrentNode() && !IsHeadingTag(CurrentNode()->TagId)) PopCurrent();
      PopCurrent();
    }
  } else if (TagIdCategories(name) & kCategoryFormatting) {
    AdoptionAgency(name);
  } else if (TagSetOf({"applet", "marquee", "object"}).Has(name)) {
    if (HasInScope(name)) {
      GenerateImpliedEndTags();
      PopUntil(name);
      ClearActiveFormattingToMarker();
    }
  } else if (name == TagIdOf("br")) {
    // A br end tag is treated as a br start tag without attributes.
    ReconstructActiveFormatting();
    InsertElementNamed(TagIdOf("br"));
    PopCurrent();
    FramesetOk = false;
  } else {
    AnyOtherEndTagInBody(token);
  }
}

// Searches down from the current node and gives up at the first special element, so an unmatched
// span end tag inside a div cannot close a span outside that div.
void TLumoraTreeBuilder::AnyOtherEndTagInBody(const TLumoraToken& token) {
  for (int i = static_cast<int>(OpenElements.size()) - 1; i >= 0; --i) {
    Node* node = OpenElements[i];
    // Unknown tags all share kTagOther, so the id alone would let the end tag of one unknown
    // element close another; for them the names are compared as well.
    if (node->TagId == token.TagId && (token.TagId != kTagOther || node->TagName == token.Name)) {
      GenerateImpliedEndTags(token.TagId);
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
      // Buffered text has to be flushed while the element is still current, or it would end up in
      // the parent.
      FlushPendingText();
      PopCurrent();
      return SetMode(SavedMode);
    case tkEndOfFile:
      FlushPendingText();
      PopCurrent();
      // End of input closes the unfinished element, and the restored mode then gets to handle it
      // too.
      return ReprocessIn(SavedMode);
    default:
      return;
  }
}

void TLumoraTreeBuilder::ProcessInTable(TLumoraToken& token) {
  // Text directly inside table structure is first gathered as a whole, since its place depends on
  // whether the run contains anything but whitespace. Row and table-body rules also come here, so
  // SavedMode records whichever mode was active. Text inside another current node takes the
  // fostering path at the end.
  if (token.Kind == tkCharacter && CurrentNode() &&
      TagSetOf({"table", "tbody", "tfoot", "thead", "tr"}).Has(CurrentNode()->TagId)) {
    PendingTableText.clear();
    PendingTableTextNonSpace = false;
    SavedMode = Mode;
    return ReprocessIn(imInTableText);
  }
  if (token.Kind == tkComment) return InsertComment(token.Data);
  if (token.Kind == tkDoctype) return;
  if (token.Kind == tkStartTag) {
    const TLumoraTagId name = token.TagId;
    if (name == TagIdOf("caption")) {
      PopUntilOneOf(TagSetOf({"table", "html"}));
      PushMarker();
      InsertElementForToken(token);
      return SetMode(imInCaption);
    }
    if (name == TagIdOf("colgroup")) {
      PopUntilOneOf(TagSetOf({"table", "html"}));
      InsertElementForToken(token);
      return SetMode(imInColumnGroup);
    }
    // A col outside a colgroup gets an implied one, and the token is then inserted by the
    // column-group rules.
    if (name == TagIdOf("col")) {
      PopUntilOneOf(TagSetOf({"table", "html"}));
      InsertElementNamed(TagIdOf("colgroup"));
      return ReprocessIn(imInColumnGroup);
    }
    if (TagSetOf({"tbody", "tfoot", "thead"}).Has(name)) {
      PopUntilOneOf(TagSetOf({"table", "html"}));
      InsertElementForToken(token);
      return SetMode(imInTableBody);
    }
    // Missing levels are filled in one mode at a time. For a td directly in a table, tbody is
    // created here, tr in ProcessInTableBody, and the cell itself in ProcessInRow.
    if (TagSetOf({"td", "th", "tr"}).Has(name)) {
      PopUntilOneOf(TagSetOf({"table", "html"}));
      InsertElementNamed(TagIdOf("tbody"));
      return ReprocessIn(imInTableBody);
    }
    // A table tag directly in a table ends the open one. The token is then handled again in the
    // mode found by ResetInsertionMode, so the new table follows the old one instead of nesting in
    // it.
    if (name == TagIdOf("table")) {
      if (!HasInTableScope(TagIdOf("table"))) return;
      PopUntil(TagIdOf("table"));
      ResetInsertionMode();
      Reprocess = true;
      return;
    }
    if (TagSetOf({"style", "script", "template"}).Has(name)) return ProcessInHead(token);
    // A hidden input may stay in the table; other inputs fall through and are foster parented.
    if (name == TagIdOf("input") && SameAsLowerAscii(GetTokenAttribute(token, "type"), "hidden")) {
      return InsertAndPop(token);
    }
    if (name == TagIdOf("form")) {
      // The form is popped straight away and stays empty, but FormElement keeps pointing to it, so
      // further form tags are ignored until a form end tag clears it.
      if (FormElement || HasInScope(TagIdOf("template"))) return;
      FormElement = InsertElementForToken(token);
      PopCurrent();
      return;
    }
  }
  if (token.Kind == tkEndTag) {
    if (token.TagId == TagIdOf("table")) {
      if (!HasInTableScope(TagIdOf("table"))) return;
      PopUntil(TagIdOf("table"));
      return ResetInsertionMode();
    }
    if (TagSetOf({"body", "caption", "col", "colgroup", "html", "tbody", "td", "tfoot", "th",
                  "thead", "tr"})
            .Has(token.TagId)) {
      return;
    }
    if (token.TagId == TagIdOf("template")) return ProcessInHead(token);
  }
  if (token.Kind == tkEndOfFile) return ProcessInBody(token);
  // Misplaced content goes through the body rules with foster parenting on, which puts it before
  // the table rather than inside it. The flag must go off again straight after the call, or later
  // nodes that belong in the table would be moved out too.
  FosterParenting = true;
  ProcessInBody(token);
  FosterParenting = false;
}

// One visible character decides for the whole run: two spaces followed by x are all moved out of
// the table, spaces included. A run of pure whitespace stays where it is.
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
      // InsertCharacters may just buffer the text, so it is flushed while FosterParenting is still
      // set; flushed later, it would land in the table.
      FlushPendingText();
      FosterParenting = false;
    } else {
      InsertCharacters(PendingTableText);
    }
  }
  PendingTableText.clear();
  // The token that ended the run has not been used yet, so it goes back to the mode that
  // ProcessInTable saved.
  ReprocessIn(SavedMode);
}

void TLumoraTreeBuilder::ProcessInCaption(TLumoraToken& token) {
  const bool endCaption = IsEnd(token, TagSetOf({"caption"}));
  if (endCaption || IsEnd(token, TagSetOf({"table"})) ||
      IsStart(token, TagSetOf({"caption", "col", "colgroup", "tbody", "td", "tfoot", "th", "thead",
                               "tr"}))) {
    // With no caption in scope the token is dropped, not passed on. Otherwise the caption is
    // closed, its own end tag is used up, and each of the other tags is handled again by the table
    // rules.
    if (!HasInTableScope(TagIdOf("caption"))) return;
    GenerateImpliedEndTags();
    PopUntil(TagIdOf("caption"));
    ClearActiveFormattingToMarker();
    SetMode(imInTable);
    if (!endCaption) Reprocess = true;
    return;
  }
  if (IsEnd(token, TagSetOf({"body", "col", "colgroup", "html", "tbody", "td", "tfoot", "th",
                             "thead", "tr"}))) {
    return;
  }
  ProcessInBody(token);
}

void TLumoraTreeBuilder::ProcessInColumnGroup(TLumoraToken& token) {
  if (token.Kind == tkComment) return InsertComment(token.Data);
  if (IsWhitespaceToken(token)) return InsertCharacters(token.Data);
  if (token.Kind == tkDoctype) return;
  if (IsStart(token, TagSetOf({"html"}))) return ProcessInBody(token);
  if (IsStart(token, TagSetOf({"col"}))) return InsertAndPop(token);
  if (IsStart(token, TagSetOf({"template"})) || IsEnd(token, TagSetOf({"template"})))
    return ProcessInHead(token);
  if (IsEnd(token, TagSetOf({"colgroup"}))) {
    if (!CurrentIs(TagIdOf("colgroup"))) return;
    PopCurrent();
    return SetMode(imInTable);
  }
  if (IsEnd(token, TagSetOf({"col"}))) return;
  if (token.Kind == tkEndOfFile) return ProcessInBody(token);
  // If colgroup is not the current node, there is nothing to close and the token is dropped;
  // popping here would remove some other element.
  if (!CurrentIs(TagIdOf("colgroup"))) return;
  PopCurrent();
  ReprocessIn(imInTable);
}

void TLumoraTreeBuilder::ProcessInTableBody(TLumoraToken& token) {
  // Listing html as a stopping point keeps the search from emptying the stack when no table
  // section is open.
  auto clearToTableBody = [this]() {
    PopUntilOneOf(TagSetOf({"tbody", "tfoot", "thead", "html"}));
  };
  if (IsStart(token, TagSetOf({"tr"}))) {
    clearToTableBody();
    InsertElementForToken(token);
    return SetMode(imInRow);
  }
  if (IsStart(token, TagSetOf({"th", "td"}))) {
    clearToTableBody();
    InsertElementNamed(TagIdOf("tr"));
    return ReprocessIn(imInRow);
  }
  if (IsStart(token, TagSetOf({"caption", "col", "colgroup", "tbody", "tfoot", "thead"})) ||
      IsEnd(token, TagSetOf({"table"}))) {
    if (!HasInTableScope(TagIdOf("tbody")) && !HasInTableScope(TagIdOf("thead")) &&
        !HasInTableScope(TagIdOf("tfoot"))) {
      return;
    }
    // Elements above the section are popped first, so the PopCurrent that follows removes the
    // section itself; the token then goes to the table rules.
    clearToTableBody();
    PopCurrent();
    return ReprocessIn(imInTable);
  }
  if (IsEnd(token, TagSetOf({"tbody", "tfoot", "thead"}))) {
    if (!HasInTableScope(token.TagId)) return;
    clearToTableBody();
    PopCurrent();
    return SetMode(imInTable);
  }
  if (IsEnd(token, TagSetOf({"body", "caption", "col", "colgroup", "html", "td", "th", "tr"})))
    return;
  ProcessInTable(token);
}

void TLumoraTreeBuilder::ProcessInRow(TLumoraToken& token) {
  // Leaves Reprocess untouched: the tr end tag is used up by closing the row, while the other
  // callers set the flag because their token still has to act on the table body.
  auto leaveRow = [this]() {
    PopUntilOneOf(TagSetOf({"tr", "html"}));
    PopCurrent();
    SetMode(imInTableBody);
  };
  if (IsStart(token, TagSetOf({"th", "td"}))) {
    PopUntilOneOf(TagSetOf({"tr", "html"}));
    InsertElementForToken(token);
    SetMode(imInCell);
    // The marker keeps formatting opened in this cell from being reopened in the next one; the
    // list is cleared back to it when the cell closes.
    return PushMarker();
  }
  if (IsStart(token, TagSetOf({"caption", "col", "colgroup", "tbody", "tfoot", "thead", "tr"})) ||
      IsEnd(token, TagSetOf({"table"}))) {
    if (!HasInTableScope(TagIdOf("tr"))) return;
    leaveRow();
    Reprocess = true;
    return;
  }
  if (IsEnd(token, TagSetOf({"tr"}))) {
    if (HasInTableScope(TagIdOf("tr"))) leaveRow();
    return;
  }
  if (IsEnd(token, TagSetOf({"tbody", "tfoot", "thead"}))) {
    // Both the named section and a row must be open; an end tag for a section that is not open
    // must not cost the row.
    if (!HasInTableScope(token.TagId) || !HasInTableScope(TagIdOf("tr"))) return;
    leaveRow();
    Reprocess = true;
    return;
  }
  if (IsEnd(token, TagSetOf({"body", "caption", "col", "colgroup", "html", "td", "th"}))) return;
  ProcessInTable(token);
}

void TLumoraTreeBuilder::ProcessInCell(TLumoraToken& token) {
  if (IsStart(token, TagSetOf({"caption", "col", "colgroup", "tbody", "td", "tfoot", "th", "thead",
                               "tr"}))) {
    // With no cell in scope the token is dropped, since handling it again in the same mode would
    // get nowhere.
    if (!HasInTableScope(TagIdOf("td")) && !HasInTableScope(TagIdOf("th"))) return;
    CloseCell();
    Reprocess = true;
    return;
  }
  if (IsEnd(token, TagSetOf({"td", "th"}))) {
    if (!HasInTableScope(token.TagId)) return;
    GenerateImpliedEndTags();
    PopUntil(token.TagId);
    ClearActiveFormattingToMarker();
    return SetMode(imInRow);
  }
  if (IsEnd(token, TagSetOf({"body", "caption", "col", "colgroup", "html"}))) return;
  if (IsEnd(token, TagSetOf({"table", "tbody", "tfoot", "thead", "tr"}))) {
    if (!HasInTableScope(token.TagId)) return;
    // The nesting limit may have taken the cell off the stack; with no cell
    // to close, going round again would never end.
    if (!HasInTableScope(TagIdOf("td")) && !HasInTableScope(TagIdOf("th"))) return;
    // Outer end tags unwind one level per pass. A table end tag closes the cell here, the row in
    // ProcessInRow, the section in ProcessInTableBody and finally the table in ProcessInTable.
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
    // Start tags without a branch are dropped but their text is kept, so a div inside a select
    // leaves just its text.
    case tkStartTag: {
      const TLumoraTagId name = token.TagId;
      if (name == TagIdOf("html")) return ProcessInBody(token);
      if (name == TagIdOf("option")) {
        if (CurrentIs(TagIdOf("option"))) PopCurrent();
        InsertElementForToken(token);
      } else if (name == TagIdOf("optgroup")) {
        if (CurrentIs(TagIdOf("option"))) PopCurrent();
        if (CurrentIs(TagIdOf("optgroup"))) PopCurrent();
        InsertElementForToken(token);
      } else if (name == TagIdOf("select")) {
        if (HasInSelectScope(TagIdOf("select"))) {
          PopUntil(TagIdOf("select"));
          ResetInsertionMode();
        }
      } else if (TagSetOf({"input", "keygen", "textarea"}).Has(name)) {
        if (HasInSelectScope(TagIdOf("select"))) {
          PopUntil(TagIdOf("select"));
          ResetInsertionMode();
          Reprocess = true;
        }
      } else if (name == TagIdOf("script") || name == TagIdOf("template")) {
        ProcessInHead(token);
      }
      return;
    }
    case tkEndTag: {
      const TLumoraTagId name = token.TagId;
      if (name == TagIdOf("optgroup")) {
        // An optgroup end tag also closes an option directly inside the group: select, optgroup,
        // option goes down to select. With select, option and no group, nothing is popped.
        if (CurrentIs(TagIdOf("option")) && OpenElements.size() >= 2 &&
            OpenElements[OpenElements.size() - 2]->TagId == TagIdOf("optgroup")) {
          PopCurrent();
        }
        if (CurrentIs(TagIdOf("optgroup"))) PopCurrent();
      } else if (name == TagIdOf("option")) {
        if (CurrentIs(TagIdOf("option"))) PopCurrent();
      } else if (name == TagIdOf("select")) {
        if (HasInSelectScope(TagIdOf("select"))) {
          PopUntil(TagIdOf("select"));
          ResetInsertionMode();
        }
      } else if (name == TagIdOf("template")) {
        ProcessInHead(token);
      }
      return;
    }
  }
}

void TLumoraTreeBuilder::ProcessInSelectInTable(TLumoraToken& token) {
  static constexpr TLumoraTagSet kTableParts =
      TagSetOf({"caption", "table", "tbody", "tfoot", "thead", "tr", "td", "th"});
  const bool tablePart = kTableParts.Has(token.TagId);
  const bool endTag = token.Kind == tkEndTag && tablePart;
  if ((token.Kind == tkStartTag && tablePart) || endTag) {
    // An end tag counts just when its element is open around the select, while a table start tag
    // closes the select regardless. The token is then handled again by the table rules.
    if (endTag && !HasInTableScope(token.TagId)) return;
    PopUntil(TagIdOf("select"));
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
      if (kHeadStartTags.Has(token.TagId)) return ProcessInHead(token);
      // The first tag that is not head content decides how the template's content is parsed. A td
      // picks imInRow, where ProcessInRow can insert the cell with no table, tbody or tr created
      // around it.
      TLumoraInsertionMode mode = imInBody;
      if (TagSetOf({"caption", "colgroup", "tbody", "tfoot", "thead"}).Has(token.TagId)) {
        mode = imInTable;
      } else if (token.TagId == TagIdOf("col")) {
        mode = imInColumnGroup;
      } else if (token.TagId == TagIdOf("tr")) {
        mode = imInTableBody;
      } else if (token.TagId == TagIdOf("td") || token.TagId == TagIdOf("th")) {
        mode = imInRow;
      }
      // Replaces the template's entry instead of adding one, so that the single pop at the end of
      // the template still balances the push.
      if (!TemplateModes.empty()) TemplateModes.back() = mode;
      return ReprocessIn(mode);
    }
    case tkEndTag:
      if (token.TagId == TagIdOf("template")) ProcessInHead(token);
      return;
    case tkEndOfFile:
      // The scope test ends the unwinding: each pass closes one template and sends the token on to
      // the mode that ResetInsertionMode picks, and with no template open the method just returns.
      if (!HasInScope(TagIdOf("template"))) return;
      PopUntil(TagIdOf("template"));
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
  if (IsWhitespaceToken(token) || IsStart(token, TagSetOf({"html"}))) return ProcessInBody(token);
  if (token.Kind == tkComment) {
    // A comment after body goes into the html element, although body is still on the stack.
    if (!OpenElements.empty()) AppendCommentTo(OpenElements.front(), token.Data);
    return;
  }
  if (token.Kind == tkDoctype) return;
  if (IsEnd(token, TagSetOf({"html"}))) return SetMode(imAfterAfterBody);
  if (token.Kind == tkEndOfFile) return FlushPendingText();
  // Content after the body end tag resumes the body as if the tag had not been there.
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
      if (token.TagId == TagIdOf("html")) return ProcessInBody(token);
      if (token.TagId == TagIdOf("frameset")) {
        InsertElementForToken(token);
      } else if (token.TagId == TagIdOf("frame")) {
        InsertAndPop(token);
      } else if (token.TagId == TagIdOf("noframes")) {
        ProcessInHead(token);
      }
      return;
    case tkEndTag:
      // With html as the current node there is no frameset to close, and popping would remove the
      // root.
      if (token.TagId == TagIdOf("frameset") && !CurrentIs(TagIdOf("html"))) {
        PopCurrent();
        // After an inner frameset closes, the outer one is current and the mode stays. With html,
        // frameset, frameset, the first end tag changes nothing but the stack, and the second
        // moves on to imAfterFrameset.
        if (!CurrentIs(TagIdOf("frameset"))) SetMode(imAfterFrameset);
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
      // Visible text has no place in a frameset page and is dropped; whitespace is kept.
      if (IsWhitespaceToken(token)) InsertCharacters(token.Data);
      return;
    case tkStartTag:
      if (token.TagId == TagIdOf("html")) return ProcessInBody(token);
      if (token.TagId == TagIdOf("noframes")) ProcessInHead(token);
      return;
    case tkEndTag:
      if (token.TagId == TagIdOf("html")) SetMode(imAfterAfterFrameset);
      return;
    case tkEndOfFile:
      return FlushPendingText();
    case tkDoctype:
      return;
  }
}

void TLumoraTreeBuilder::ProcessAfterAfterBody(TLumoraToken& token) {
  // Comments after the html end tag become children of the document itself, beside html and not
  // inside it.
  if (token.Kind == tkComment) return AppendCommentTo(Document.get(), token.Data);
  if (IsWhitespaceToken(token) || IsStart(token, TagSetOf({"html"}))) return ProcessInBody(token);
  if (token.Kind == tkEndOfFile) return FlushPendingText();
  if (token.Kind == tkDoctype) return;
  ReprocessIn(imInBody);
}

// Unlike ProcessAfterAfterBody there is no way back: tokens that match nothing here are dropped,
// since a frameset page has no body to return to.
void TLumoraTreeBuilder::ProcessAfterAfterFrameset(TLumoraToken& token) {
  if (token.Kind == tkComment) return AppendCommentTo(Document.get(), token.Data);
  if (IsWhitespaceToken(token) || IsStart(token, TagSetOf({"html"}))) return ProcessInBody(token);
  if (IsStart(token, TagSetOf({"noframes"}))) return ProcessInHead(token);
  if (token.Kind == tkEndOfFile) FlushPendingText();
}

}  // namespace lumora
