/*
 * Turns HTML text into a node tree. Run pulls tokens one at a time, and each goes either to the
 * foreign content rules, when the adjusted current node is SVG or MathML, or to the handler of the
 * current insertion mode. Handlers share the stack of open elements, the list of active formatting
 * elements and a buffer of pending text. That buffer is placed by looking at the stack, so it has
 * to be flushed before the stack changes. Nesting, token reprocessing and element copying are
 * bounded, and a last step flattens a tree that is, or may be, too deep.
 */
#include "render/html/HtmlTreeBuilder.h"

#include <algorithm>
#include <array>

#include "render/foundation/Limits.h"
#include "render/foundation/StrUtils.h"
#include "render/html/HtmlNameSets.h"

namespace lumora {

namespace {

// Empty text counts as white space, since all_of holds for an empty range. FlushPendingText
// returns early on an empty buffer, so it makes no node from that case.
bool IsWhitespaceText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return IsHtmlWhitespace(c); });
}

// Memory a copy of the element takes, near enough to bound many copies.
int64_t CloneCost(const TLumoraHtmlNode& node) {
  // Children and Text are not counted. For a "b" with one attribute class="x" the result is the
  // node size, plus 1, plus the attribute size, plus 6.
  int64_t cost = sizeof(TLumoraHtmlNode) + static_cast<int64_t>(node.TagName.size());
  for (const auto& attribute : node.Attributes) {
    cost += sizeof(TLumoraHtmlAttribute) +
            static_cast<int64_t>(attribute.Name.size() + attribute.Value.size());
  }
  return cost;
}

bool HasTokenAttribute(const TLumoraToken& token, std::string_view name) {
  return std::any_of(token.Attributes.begin(), token.Attributes.end(),
                     [name](const auto& attribute) { return attribute.Name == name; });
}

}  // namespace

// ---------------------------------------------------------------------------
// Quirks decision

namespace {

// Entries must be lower case, because they are compared with a lower-cased public identifier. The
// array size must equal the number of entries: a spare slot would be an empty view, which is a
// prefix of any text and would put every document into quirks mode.
constexpr std::array<std::string_view, 28> kQuirksPublicPrefixes = {
    "+//silmaril//dtd html pro v0r11 19970101//",
    "-//advasoft ltd//dtd html 3.0 aswedit + extensions//",
    "-//as//dtd html 3.0 aswedit + extensions//",
    "-//ietf//dtd html 2.0",
    "-//ietf//dtd html 3.",
    "-//ietf//dtd html level",
    "-//ietf//dtd html strict",
    "-//ietf//dtd html//",
    "-//metrius//dtd metrius presentational//",
    "-//microsoft//dtd internet explorer",
    "-//netscape comm. corp.//dtd",
    "-//softquad software//dtd hotmetal pro",
    "-//softquad//dtd hotmetal pro",
    "-//spyglass//dtd html 2.0 extended//",
    "-//sq//dtd html 2.0 hotmetal + extensions//",
    "-//sun microsystems corp.//dtd hotjava",
    "-//w3c//dtd html 3 1995-03-24//",
    "-//w3c//dtd html 3.2 draft//",
    "-//w3c//dtd html 3.2 final//",
    "-//w3c//dtd html 3.2//",
    "-//w3c//dtd html 3.2s draft//",
    "-//w3c//dtd html 4.0 frameset//",
    "-//w3c//dtd html 4.0 transitional//",
    "-//w3c//dtd html experimental 19960712//",
    "-//w3c//dtd html experimental 970421//",
    "-//w3c//dtd w3 html//",
    "-//w3o//dtd w3 html 3.0//",
    "-//webtechs//dtd mozilla html",
};

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [text](std::string_view prefix) { return text.starts_with(prefix); });
}

}  // namespace

// The checks run from the strongest result to the weakest and the first match wins. The
// identifiers are lower-cased once here, so the literals compared with them must be lower case
// too.
TLumoraQuirksMode DetermineQuirksMode(std::string_view name, std::string_view publicId,
                                      std::string_view systemId, bool forceQuirks,
                                      bool systemIdPresent) {
  const std::string publicLower = LowerCaseAscii(publicId);
  const std::string systemLower = LowerCaseAscii(systemId);
  const bool quirkyPrefix =
      std::any_of(kQuirksPublicPrefixes.begin(), kQuirksPublicPrefixes.end(),
                  [&](std::string_view prefix) { return publicLower.starts_with(prefix); });
  if (forceQuirks || !SameAsLowerAscii(name, "html") || quirkyPrefix ||
      IsOneOf(publicLower, {"-//w3o//dtd w3 html strict 3.0//en//",
                            "-/w3c/dtd html 4.0 transitional/en", "html"}) ||
      systemLower == "http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd") {
    return qmQuirks;
  }
  if (StartsWithAny(publicLower,
                    {"-//w3c//dtd xhtml 1.0 frameset//", "-//w3c//dtd xhtml 1.0 transitional//"})) {
    return qmLimitedQuirks;
  }
  if (StartsWithAny(publicLower,
                    {"-//w3c//dtd html 4.01 frameset//", "-//w3c//dtd html 4.01 transitional//"})) {
    // The HTML 4.01 prefixes are the one case where the presence of a system identifier decides.
    // The flag is needed because an empty systemId cannot tell an absent identifier from one given
    // as an empty string.
    return systemIdPresent ? qmLimitedQuirks : qmQuirks;
  }
  return qmNoQuirks;
}

// ---------------------------------------------------------------------------
// Depth limit of the finished tree

void FlattenBeyondDepth(TLumoraHtmlNode& root, int maxDepth) {
  struct Visit {
    TLumoraHtmlNode* node;
    int depth;
  };
  // An explicit stack replaces recursion, so a very deep tree cannot exhaust the call stack. The
  // root has depth 0 and nodes at maxDepth keep one level of leaves: with maxDepth 2 the deepest
  // node ends up at depth 3.
  std::vector<Visit> pending{{&root, 0}};
  while (!pending.empty()) {
    Visit visit = pending.back();
    pending.pop_back();
    TLumoraHtmlNode* node = visit.node;
    if (visit.depth < maxDepth) {
      for (auto& child : node->Children) pending.push_back({child.get(), visit.depth + 1});
      continue;
    }
    // Lay the subtree out flat in document order under this node.
    bool deeper = std::any_of(node->Children.begin(), node->Children.end(),
                              [](const auto& child) { return !child->Children.empty(); });
    if (!deeper) continue;
    // Children are pushed last to first, so the back is the next node in document order. With
    // children A (holding B) and C the stack is C, A; taking A adds B, giving C, B; the result is
    // A, B, C.
    std::vector<std::unique_ptr<TLumoraHtmlNode>> order;  // reversed work stack
    for (auto it = node->Children.rbegin(); it != node->Children.rend(); ++it) {
      order.push_back(std::move(*it));
    }
    // The moves above left null pointers behind; they must go before the flat list is built in the
    // same container.
    node->Children.clear();
    while (!order.empty()) {
      std::unique_ptr<TLumoraHtmlNode> next = std::move(order.back());
      order.pop_back();
      for (auto it = next->Children.rbegin(); it != next->Children.rend(); ++it) {
        order.push_back(std::move(*it));
      }
      next->Children.clear();
      // A plain push_back into Children does not touch the parent link, so it is set by hand.
      next->Parent = node;
      node->Children.push_back(std::move(next));
    }
  }
}

// ---------------------------------------------------------------------------
// Set-up and run loop

TLumoraTreeBuilder::TLumoraTreeBuilder(std::string html)
    : Tokenizer(std::move(html)), Document(std::make_unique<TLumoraHtmlDocumentNode>()) {
  Start();
}

TLumoraTreeBuilder::TLumoraTreeBuilder(TLumoraInputView html)
    : Tokenizer(html), Document(std::make_unique<TLumoraHtmlDocumentNode>()) {
  Start();
}

void TLumoraTreeBuilder::Start() {
  Tokenizer.SetTextRuns(true);
  // The marker is recognised by its address and is never part of the tree.
  MarkerNode.TagName.AssignStatic("#marker");
  // The budget grows with the input, so the memory spent on reopening formatting elements stays
  // proportional to the input size, plus a fixed allowance.
  CloneBudget =
      kMaxCloneBytes + kMaxCloneBytesPerInputByte * static_cast<int64_t>(Tokenizer.InputSize());
  // Bounds the work of RecordDepthsBelow. Running out is no error: Run then measures the tree
  // itself.
  DepthWalkBudget = kMaxCloneBytes + static_cast<int64_t>(Tokenizer.InputSize());
}

TLumoraTreeBuilder::~TLumoraTreeBuilder() = default;

// Hands the document over to the caller and leaves Document null, so a builder can run just once.
std::unique_ptr<TLumoraHtmlNode> TLumoraTreeBuilder::Run() {
  TLumoraToken token;
  int reprocessed = 0;
  for (;;) {
    // Counts how often the same token has come back in a row; reading a new token resets the
    // count. At the end of input there is no next token to go on with, so the loop ends instead.
    if (Reprocess && ++reprocessed > kMaxTokenReprocessing) {
      // A token that keeps coming back would loop for ever: it is dropped.
      if (token.Kind == tkEndOfFile) break;
      Reprocess = false;
    }
    if (!Reprocess) {
      reprocessed = 0;
      // Frameset modes keep white space and drop other text, and the column
      // group drops text where it cannot close the group: there a run must
      // not mix the two.
      Tokenizer.SetMixedTextRuns(Mode != imInFrameset && Mode != imAfterFrameset &&
                                 Mode != imAfterAfterFrameset && Mode != imInColumnGroup);
      Tokenizer.NextToken(token);
    }
    Reprocess = false;
    // CDATA skips the mode handlers. Text collected so far is flushed first so that it stays in
    // front of the new node, which goes straight under the current node without foster parenting.
    if (token.Kind == tkCharacter && token.CodePoint == kCdataCodePoint) {
      FlushPendingText();
      auto cdata = NewNode(hnCData);
      cdata->Text.AssignPooled(Document->Pool(), token.Data);
      (CurrentNode() ? CurrentNode() : Document.get())->AppendChild(std::move(cdata));
      continue;
    }
    // Only the token right after "pre", "listing" or "textarea" may be the
    // dropped line feed; any other token ends the chance, text included.
    if (IgnoreNextLineFeed) {
      IgnoreNextLineFeed = false;
      if (token.Kind == tkCharacter && token.CodePoint == '\n') {
        // A run of just the line feed is used up whole. A longer one loses its first character,
        // and CodePoint must follow: "\nab" becomes "ab" with the code point of "a". The cast
        // keeps bytes from 0x80 up from turning negative.
        if (token.Data.size() == 1) continue;
        token.Data.erase(0, 1);
        token.CodePoint = static_cast<unsigned char>(token.Data[0]);
      }
    }
    ProcessToken(token);
    // The token may have changed the adjusted current node, and the tokenizer needs the new answer
    // before it reads on.
    UpdateAllowCdata();
    if (token.Kind == tkEndOfFile) break;
  }
  // The flush finds its parent through the open elements, so it has to come before they are
  // cleared.
  FlushPendingText();
  OpenElements.clear();
  // The recorded maximum saves a walk over the whole tree in the usual case. The walk is needed if
  // an element reached the limit, or if the depth budget ran out and the maximum can no longer be
  // relied on.
  if (!DepthsKnown || MaxElementDepth >= kMaxHtmlNesting) {
    FlattenBeyondDepth(*Document, kMaxHtmlNesting);
  }
  return std::move(Document);
}

// ---------------------------------------------------------------------------
// Dispatch and foreign content

bool TLumoraTreeBuilder::IsMathMlTextIntegrationPoint(const Node* node) {
  // The namespace is tested along with the id, because an element with the same tag id may also
  // stand in another namespace.
  return node->Namespace == nsMathMl &&
         TagSetOf({"mi", "mo", "mn", "ms", "mtext"}).Has(node->TagId);
}

bool TLumoraTreeBuilder::IsHtmlIntegrationPoint(const Node* node) const {
  if (node->Namespace == nsSvg)
    return TagSetOf({"foreignobject", "desc", "title"}).Has(node->TagId);
  if (node->Namespace != nsMathMl || node->TagId != TagIdOf("annotation-xml")) return false;
  // Nodes live as long as the parse and keep their attributes, so the answer
  // for one node never changes.
  if (node != IntegrationPointAsked) {
    // Lower-casing makes the comparison ignore case, so "Text/HTML" counts as well. Remembering
    // the last node asked about saves repeating this for each token inside the same element.
    const std::string encoding = LowerCaseAscii(node->GetAttribute("encoding"));
    IntegrationPointAsked = node;
    IntegrationPointAnswer = encoding == "text/html" || encoding == "application/xhtml+xml";
  }
  return IntegrationPointAnswer;
}

// True when the token must follow the foreign rules. With nothing open, or an HTML element as the
// adjusted current node, the insertion mode decides.
bool TLumoraTreeBuilder::GoesToForeignContent(const TLumoraToken& token) const {
  const Node* adjusted = AdjustedCurrentNode();
  if (!adjusted || adjusted->Namespace == nsHtml) return false;
  switch (token.Kind) {
    case tkStartTag:
      // Inside "mi", a start tag such as "b" goes to the HTML rules, while "mglyph" and
      // "malignmark" fall through to the last return and stay MathML.
      if (IsMathMlTextIntegrationPoint(adjusted) && token.TagId != TagIdOf("mglyph") &&
          token.TagId != TagIdOf("malignmark")) {
        return false;
      }
      // An "svg" start tag leaves the foreign rules here whatever the encoding attribute says;
      // other start tags depend on it through IsHtmlIntegrationPoint.
      if (adjusted->Namespace == nsMathMl && adjusted->TagId == TagIdOf("annotation-xml") &&
          token.TagId == TagIdOf("svg")) {
        return false;
      }
      return !IsHtmlIntegrationPoint(adjusted);
    case tkCharacter:
      return !IsMathMlTextIntegrationPoint(adjusted) && !IsHtmlIntegrationPoint(adjusted);
    case tkEndOfFile:
      return false;
    // End tags, comments and doctypes follow the foreign rules even at an integration point.
    default:
      return true;
  }
}

void TLumoraTreeBuilder::ProcessToken(TLumoraToken& token) {
  // Other tokens can change the open elements, and pending text must land where it was read, so it
  // is flushed before they are handled. Character tokens just add to the buffer, which joins
  // neighbouring runs into one node. Comments are flushed in AppendCommentTo.
  if (token.Kind != tkComment && token.Kind != tkCharacter) FlushPendingText();
  if (GoesToForeignContent(token)) {
    ProcessForeignContent(token);
  } else {
    ProcessByMode(token);
  }
}

// Besides ProcessToken, ProcessForeignEndTag calls this directly: the current node is still
// foreign there, so going through ProcessToken would send the end tag back to the foreign rules.
void TLumoraTreeBuilder::ProcessByMode(TLumoraToken& token) {
  switch (Mode) {
    case imInitial:
      return ProcessInitial(token);
    case imBeforeHtml:
      return ProcessBeforeHtml(token);
    case imBeforeHead:
      return ProcessBeforeHead(token);
    case imInHead:
      return ProcessInHead(token);
    case imInHeadNoscript:
      return ProcessInHeadNoscript(token);
    case imAfterHead:
      return ProcessAfterHead(token);
    case imInBody:
      return ProcessInBody(token);
    case imText:
      return ProcessText(token);
    case imInTable:
      return ProcessInTable(token);
    case imInTableText:
      return ProcessInTableText(token);
    case imInCaption:
      return ProcessInCaption(token);
    case imInColumnGroup:
      return ProcessInColumnGroup(token);
    case imInTableBody:
      return ProcessInTableBody(token);
    case imInRow:
      return ProcessInRow(token);
    case imInCell:
      return ProcessInCell(token);
    case imInSelect:
      return ProcessInSelect(token);
    case imInSelectInTable:
      return ProcessInSelectInTable(token);
    case imInTemplate:
      return ProcessInTemplate(token);
    case imAfterBody:
      return ProcessAfterBody(token);
    case imInFrameset:
      return ProcessInFrameset(token);
    case imAfterFrameset:
      return ProcessAfterFrameset(token);
    case imAfterAfterBody:
      return ProcessAfterAfterBody(token);
    case imAfterAfterFrameset:
      return ProcessAfterAfterFrameset(token);
  }
}

void TLumoraTreeBuilder::UpdateAllowCdata() {
  const Node* adjusted = AdjustedCurrentNode();
  Tokenizer.SetAllowCdata(adjusted && adjusted->Namespace != nsHtml);
}

void TLumoraTreeBuilder::ProcessForeignContent(TLumoraToken& token) {
  switch (token.Kind) {
    case tkCharacter:
      InsertCharacters(token.Data);
      if (!token.Data.empty() && !IsHtmlWhitespace(token.Data[0])) FramesetOk = false;
      break;
    case tkComment:
      InsertComment(token.Data);
      break;
    case tkStartTag: {
      // A "font" tag is treated as HTML just when it has one of these three attributes; without
      // them it becomes an ordinary foreign element.
      const bool fontBreaksOut =
          token.TagId == TagIdOf("font") &&
          (HasTokenAttribute(token, "color") || HasTokenAttribute(token, "face") ||
           HasTokenAttribute(token, "size"));
      if ((TagIdCategories(token.TagId) & kCategoryBreakout) || fontBreaksOut) {
        // Leaves the foreign elements and stops at an HTML element or an integration point, where
        // HTML content is allowed. With body, svg, g open, both g and svg are popped. The token is
        // then run again and meets the new current node.
        while (CurrentNode() && CurrentNode()->Namespace != nsHtml &&
               !IsMathMlTextIntegrationPoint(CurrentNode()) &&
               !IsHtmlIntegrationPoint(CurrentNode())) {
          PopCurrent();
        }
        Reprocess = true;
        break;
      }
      // A child takes the namespace of the adjusted current node, so content below an SVG element
      // stays SVG. The attribute names must be adjusted before the insertion, which moves them out
      // of the token.
      const TLumoraHtmlNamespace ns = AdjustedCurrentNode()->Namespace;
      if (ns == nsMathMl) AdjustMathMlAttributes(token);
      if (ns == nsSvg) AdjustSvgAttributes(token);
      InsertElementForToken(token, ns);
      // Self-closing counts in foreign content: the element stays in the tree but takes no
      // children, and what follows becomes its sibling.
      if (token.SelfClosing) PopCurrent();
      break;
    }
    case tkEndTag:
      ProcessForeignEndTag(token);
      break;
    default:  // a DOCTYPE; end of input never comes here
      break;
  }
  UpdateAllowCdata();
}

void TLumoraTreeBuilder::ProcessForeignEndTag(TLumoraToken& token) {
  if (OpenElements.empty()) return;
  if (SameTextAscii(CurrentNode()->TagName, token.Name)) {
    PopCurrent();
    return;
  }
  // The top entry was compared above, so the walk starts one below it. An HTML element met before
  // a match hands the tag to the insertion mode; if nothing matches down to the bottom, the tag is
  // ignored.
  for (int i = static_cast<int>(OpenElements.size()) - 2; i >= 0; --i) {
    const Node* node = OpenElements[i];
    if (node->Namespace == nsHtml) {
      ProcessByMode(token);
      return;
    }
    if (SameTextAscii(node->TagName, token.Name)) {
      // Drops the match and everything above it. With html, body, svg, g, path open, an end tag
      // "svg" matches at index 2 and leaves html, body.
      OpenElements.resize(i);
      return;
    }
  }
}

const std::string& TLumoraTreeBuilder::GetTokenAttribute(const TLumoraToken& token,
                                                         std::string_view name) {
  // Static, so the returned reference stays valid. A missing attribute and an empty one look the
  // same to the caller. A reference to a found value lasts as long as the token keeps its
  // attributes, and CreateElementForToken takes them away.
  static const std::string kEmpty;
  for (const auto& attribute : token.Attributes) {
    if (attribute.Name == name) return attribute.Value;
  }
  return kEmpty;
}

void TLumoraTreeBuilder::AdjustSvgAttributes(TLumoraToken& token) {
  for (auto& attribute : token.Attributes) {
    // An empty answer means that the name has no mixed-case form and stays as it is.
    if (std::string_view mixed = SvgAttributeMixedCase(attribute.Name); !mixed.empty()) {
      attribute.Name = mixed;
    }
  }
}

void TLumoraTreeBuilder::AdjustMathMlAttributes(TLumoraToken& token) {
  for (auto& attribute : token.Attributes) {
    if (attribute.Name == "definitionurl") attribute.Name = "definitionURL";
  }
}

// ---------------------------------------------------------------------------
// The stack of open elements

bool TLumoraTreeBuilder::CurrentIs(TLumoraTagId tag) const {
  // False when nothing is open. The namespace is not compared, so an SVG "title" matches as an
  // HTML one would.
  return CurrentNode() && CurrentNode()->TagId == tag;
}

// Popping closes an element but does not delete it: the stack holds plain pointers and the tree
// owns the nodes.
void TLumoraTreeBuilder::PopCurrent() {
  if (!OpenElements.empty()) OpenElements.pop_back();
}

// The matching element is popped too. Without a match the whole stack is emptied, so callers
// should first make sure that the tag is open, as ClosePIfInButtonScope and CloseCell do.
void TLumoraTreeBuilder::PopUntil(TLumoraTagId tag) {
  while (!OpenElements.empty()) {
    const bool found = OpenElements.back()->TagId == tag;
    OpenElements.pop_back();
    if (found) return;
  }
}

// Unlike PopUntil, this leaves the matching element open as the new current node.
void TLumoraTreeBuilder::PopUntilOneOf(TLumoraTagSet tags) {
  while (!OpenElements.empty() && !tags.Has(OpenElements.back()->TagId)) {
    OpenElements.pop_back();
  }
}

// The node must already hang in the tree, because its depth is read here.
void TLumoraTreeBuilder::PushOpen(Node* node) {
  MaxElementDepth = std::max<int32_t>(MaxElementDepth, node->Depth);
  OpenElements.push_back(node);
}

// Moving a subtree leaves the depths inside it out of date. This walk renews them from the root
// down, a parent before its children, since each child takes its depth from its parent.
void TLumoraTreeBuilder::RecordDepthsBelow(Node* root) {
  MaxElementDepth = std::max<int32_t>(MaxElementDepth, root->Depth);
  std::vector<Node*> pending{root};
  while (DepthsKnown && !pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    for (const auto& child : node->Children) {
      child->AdoptedBy(node);
      MaxElementDepth = std::max<int32_t>(MaxElementDepth, child->Depth);
      if (!child->Children.empty()) pending.push_back(child.get());
    }
    // A node with 4 children costs 5. When the budget is spent the walk stops with some depths
    // still out of date, and the cleared flag makes Run check the finished tree instead.
    DepthWalkBudget -= static_cast<int64_t>(node->Children.size()) + 1;
    if (DepthWalkBudget < 0) DepthsKnown = false;
  }
}

// Nodes are compared by address, so a clone does not count as its original. Gives -1 when the node
// is not open.
int TLumoraTreeBuilder::IndexInOpenElements(const Node* node) const {
  for (int i = static_cast<int>(OpenElements.size()) - 1; i >= 0; --i) {
    if (OpenElements[i] == node) return i;
  }
  return -1;
}

void TLumoraTreeBuilder::RemoveFromOpenElements(const Node* node) {
  if (int index = IndexInOpenElements(node); index >= 0) {
    OpenElements.EraseAt(index);
  }
}

// ---------------------------------------------------------------------------
// Scopes

bool TLumoraTreeBuilder::HasInScopeWith(TLumoraTagId tag, uint16_t boundaries) const {
  // Searches from the current node outwards. The tag is tested before the boundary, so an element
  // that is itself a boundary can still be found. The loop condition lowers the index after the
  // test, which lets an unsigned index reach 0 without wrapping in the body.
  for (size_t i = OpenElements.size(); i-- > 0;) {
    if (OpenElements[i]->TagId == tag) return true;
    if (OpenElements.CategoriesAt(i) & boundaries) return false;
  }
  return false;
}

bool TLumoraTreeBuilder::HasInScope(TLumoraTagId tag) const {
  return HasInScopeWith(tag, kCategoryScopeBoundary);
}

bool TLumoraTreeBuilder::HasInButtonScope(TLumoraTagId tag) const {
  // More boundaries make a smaller scope: what is found here is also found by HasInScope, but not
  // the other way round.
  return HasInScopeWith(tag, kCategoryScopeBoundary | kCategoryButtonScope);
}

bool TLumoraTreeBuilder::HasInListItemScope(TLumoraTagId tag) const {
  return HasInScopeWith(tag, kCategoryScopeBoundary | kCategoryListItemScope);
}

bool TLumoraTreeBuilder::HasInTableScope(TLumoraTagId tag) const {
  // The general boundaries are left out on purpose of the mask: an element that bounds just the
  // general scope does not stop this search.
  return HasInScopeWith(tag, kCategoryTableScope);
}

bool TLumoraTreeBuilder::HasInSelectScope(TLumoraTagId tag) const {
  // Every element but optgroup and option bounds the select scope.
  for (auto it = OpenElements.rbegin(); it != OpenElements.rend(); ++it) {
    if ((*it)->TagId == tag) return true;
    if (!TagSetOf({"optgroup", "option"}).Has((*it)->TagId)) return false;
  }
  return false;
}

// ---------------------------------------------------------------------------
// End-tag helpers

void TLumoraTreeBuilder::GenerateImpliedEndTags(TLumoraTagId except) {
  // The exempted tag stays open so that the caller can close it itself, as ClosePElement does with
  // "p".
  while (!OpenElements.empty() &&
         (OpenElements.CategoriesAt(OpenElements.size() - 1) & kCategoryImpliedEnd) &&
         CurrentNode()->TagId != except) {
    PopCurrent();
  }
}

void TLumoraTreeBuilder::GenerateImpliedEndTagsThoroughly() {
  // Works like GenerateImpliedEndTags with another category of elements and no exemption.
  while (!OpenElements.empty() &&
         (OpenElements.CategoriesAt(OpenElements.size() - 1) & kCategoryImpliedEndThorough)) {
    PopCurrent();
  }
}

// Needs an open "p"; otherwise PopUntil would empty the stack. ClosePIfInButtonScope is the
// guarded form.
void TLumoraTreeBuilder::ClosePElement() {
  GenerateImpliedEndTags(TagIdOf("p"));
  PopUntil(TagIdOf("p"));
}

void TLumoraTreeBuilder::ClosePIfInButtonScope() {
  if (HasInButtonScope(TagIdOf("p"))) ClosePElement();
}

void TLumoraTreeBuilder::CloseCell() {
  for (TLumoraTagId cell : {TagIdOf("td"), TagIdOf("th")}) {
    // If neither cell type is in table scope, nothing is popped and the mode stays as it was.
    // Otherwise formatting elements are forgotten back to the last marker, so those listed since
    // then are not reopened in the next cell.
    if (HasInTableScope(cell)) {
      GenerateImpliedEndTags();
      PopUntil(cell);
      ClearActiveFormattingToMarker();
      SetMode(imInRow);
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// Insertion

void TLumoraTreeBuilder::InsertCharacters(std::string_view text) { PendingText += text; }

// Both conditions are needed: the flag alone does not move content if the current node is not one
// of the elements that content must be moved out of.
bool TLumoraTreeBuilder::FosterParentingApplies() const {
  return FosterParenting && !OpenElements.empty() &&
         (OpenElements.CategoriesAt(OpenElements.size() - 1) & kCategoryFosterTarget);
}

// Finds where misplaced table content goes. A null "before" means append to the parent. The stack
// must not be empty, which FosterParentingApplies has checked for its callers here.
void TLumoraTreeBuilder::FosterParentLocation(Node*& parent, Node*& before) const {
  before = nullptr;
  int table = -1, templ = -1;
  for (int i = static_cast<int>(OpenElements.size()) - 1; i >= 0; --i) {
    if (table < 0 && OpenElements[i]->TagId == TagIdOf("table")) table = i;
    if (templ < 0 && OpenElements[i]->TagId == TagIdOf("template")) templ = i;
  }
  // A template opened inside the table takes the content itself. With html, body, table, template
  // open, table is 2 and templ is 3, so the template becomes the parent.
  if (templ >= 0 && (table < 0 || templ > table)) {
    parent = OpenElements[templ];
  } else if (table < 0) {
    parent = OpenElements.front();
  } else if (OpenElements[table]->Parent) {
    // The usual case: the content goes into the table's parent, directly in front of the table.
    parent = OpenElements[table]->Parent;
    before = OpenElements[table];
  } else {
    // The table is not in the tree, so the element below it on the stack stands in as parent.
    parent = table > 0 ? OpenElements[table - 1] : Document.get();
  }
}

void TLumoraTreeBuilder::FlushPendingText() {
  if (PendingText.empty()) return;
  Node* parent = CurrentNode() ? CurrentNode() : Document.get();
  Node* before = nullptr;
  if (FosterParentingApplies()) FosterParentLocation(parent, before);

  // Joins the text to a text node at the end of the parent, so that a run split by flushes still
  // gives one node. With an insertion point in front of a table the end of the parent is the wrong
  // place, and a new node is made.
  if (!before && !parent->Children.empty()) {
    Node* last = parent->Children.back().get();
    if (last->Kind == hnText || last->Kind == hnWhitespace) {
      last->Text.AppendPooled(Document->Pool(), PendingText);
      // A white space node must hold nothing else: " " followed by "a" turns it into a text node.
      // A text node keeps its kind whatever is added.
      if (last->Kind == hnWhitespace && !IsWhitespaceText(PendingText)) last->Kind = hnText;
      PendingText.clear();
      return;
    }
  }
  auto text = NewNode(IsWhitespaceText(PendingText) ? hnWhitespace : hnText);
  // A copy in the pool; the pending buffer keeps its room for the next run.
  text->Text.AssignPooled(Document->Pool(), PendingText);
  PendingText.clear();
  if (before) {
    parent->InsertBefore(std::move(text), before);
  } else {
    parent->AppendChild(std::move(text));
  }
}

std::unique_ptr<TLumoraHtmlNode> TLumoraTreeBuilder::NewNode(TLumoraHtmlNodeKind kind) {
  return Document->NewNode(kind);
}

std::unique_ptr<TLumoraHtmlNode> TLumoraTreeBuilder::CreateElementForToken(
    TLumoraToken& token, TLumoraHtmlNamespace ns) {
  auto element = NewNode(hnElement);
  // A known name is the program's own (the token keeps id and name in
  // step); another one goes to the pool.
  if (token.TagId != kTagOther) {
    // Known ids start at 1 and the table at 0, so id 1 takes entry 0.
    element->TagName.AssignStatic(kKnownTagNames[token.TagId - 1]);
  } else {
    element->TagName.AssignPooled(Document->Pool(), token.Name);
  }
  element->TagId = token.TagId;
  element->Namespace = ns;
  // The attributes move out of the token, so callers must read what they need from it beforehand.
  // The clear makes sure that the token is really empty, as a moved-from container need not be.
  element->Attributes = std::move(token.Attributes);
  token.Attributes.clear();
  return element;
}

TLumoraHtmlNode* TLumoraTreeBuilder::InsertElement(std::unique_ptr<Node> element) {
  // The pending text belongs before this element and has to be placed while the old current node
  // is still on top.
  FlushPendingText();
  // Past the nesting limit a new element becomes a sibling of the current one.
  if (OpenElements.size() >= static_cast<size_t>(kMaxHtmlNesting)) PopCurrent();
  Node* raw;
  if (FosterParentingApplies()) {
    Node *parent, *before;
    FosterParentLocation(parent, before);
    raw = before ? parent->InsertBefore(std::move(element), before)
                 : parent->AppendChild(std::move(element));
  } else {
    raw = (CurrentNode() ? CurrentNode() : Document.get())->AppendChild(std::move(element));
  }
  PushOpen(raw);
  return raw;
}

TLumoraHtmlNode* TLumoraTreeBuilder::InsertElementForToken(TLumoraToken& token,
                                                           TLumoraHtmlNamespace ns) {
  return InsertElement(CreateElementForToken(token, ns));
}

TLumoraHtmlNode* TLumoraTreeBuilder::InsertElementNamed(TLumoraTagId tag, TLumoraHtmlNamespace ns) {
  auto element = NewNode(hnElement);
  // The tag must be a known one: the name is looked up by id, and there is no token to take
  // another name from.
  element->TagName.AssignStatic(kKnownTagNames[tag - 1]);
  element->TagId = tag;
  element->Namespace = ns;
  return InsertElement(std::move(element));
}

// For elements that take no content: the node stays in the tree, and what follows goes to the
// element that was current before.
void TLumoraTreeBuilder::InsertAndPop(TLumoraToken& token) {
  InsertElementForToken(token);
  PopCurrent();
}

// The parent is passed in, so a comment can go somewhere other than the current node. Foster
// parenting does not apply to comments.
void TLumoraTreeBuilder::AppendCommentTo(Node* parent, const std::string& text) {
  FlushPendingText();
  auto comment = NewNode(hnComment);
  comment->Text.AssignPooled(Document->Pool(), text);
  parent->AppendChild(std::move(comment));
}

void TLumoraTreeBuilder::InsertComment(const std::string& text) {
  AppendCommentTo(CurrentNode() ? CurrentNode() : Document.get(), text);
}

// ---------------------------------------------------------------------------
// Active formatting elements

void TLumoraTreeBuilder::PushMarker() {
  // A bounded list keeps every walk over it short on hostile input; the
  // oldest entries go first.
  if (ActiveFormatting.size() >= kMaxActiveFormatting) {
    ActiveFormatting.erase(ActiveFormatting.begin());
  }
  ActiveFormatting.push_back(&MarkerNode);
}

void TLumoraTreeBuilder::PushActiveFormatting(Node* element) {
  // The Noah's Ark clause: at most three equal entries after the last marker.
  // The element's attributes are looked up through a map, built when first
  // needed, so that elements with many attributes compare in linear time.
  std::unordered_map<std::string_view, std::string_view> attributes;
  auto sameAttributes = [&](const Node* entry) {
    // Equal lists in equal order need no map. Otherwise the order is ignored. Checking one
    // direction is enough, because the caller compared the attribute counts first.
    if (entry->Attributes == element->Attributes) return true;
    if (attributes.empty()) {
      for (const auto& attribute : element->Attributes) {
        attributes.emplace(attribute.Name, attribute.Value);
      }
    }
    return std::all_of(entry->Attributes.begin(), entry->Attributes.end(),
                       [&attributes](const auto& attribute) {
                         auto found = attributes.find(attribute.Name);
                         return found != attributes.end() && found->second == attribute.Value;
                       });
  };
  int matches = 0, earliest = -1;
  for (int i = static_cast<int>(ActiveFormatting.size()) - 1; i >= 0; --i) {
    const Node* entry = ActiveFormatting[i];
    if (entry == &MarkerNode) break;
    if (entry->TagId != element->TagId || entry->TagName != element->TagName ||
        entry->Namespace != element->Namespace ||
        entry->Attributes.size() != element->Attributes.size() || !sameAttributes(entry)) {
      continue;
    }
    ++matches;
    // The walk runs from newest to oldest, so this ends as the index of the oldest match.
    earliest = i;
  }
  // Removing the oldest of three equal entries leaves two, and the push below makes it three
  // again.
  if (matches >= 3) ActiveFormatting.erase(ActiveFormatting.begin() + earliest);
  if (ActiveFormatting.size() >= kMaxActiveFormatting) {
    ActiveFormatting.erase(ActiveFormatting.begin());
  }
  ActiveFormatting.push_back(element);
}

void TLumoraTreeBuilder::MergeMissingAttributes(Node* element, const TLumoraToken& token) {
  if (token.Attributes.empty()) return;
  // The set of names is kept per element, so repeated tags do not scan a growing attribute list
  // again and again. It stays correct as long as attributes added later also go through here.
  auto [entry, added] = MergedNames.try_emplace(element);
  std::unordered_set<std::string>& names = entry->second;
  if (added) {
    for (const auto& attribute : element->Attributes) names.insert(attribute.Name);
  }
  for (const auto& attribute : token.Attributes) {
    // Existing values win: just names that the element lacks are added, and a name repeated within
    // the token is added once.
    if (names.insert(attribute.Name).second) element->Attributes.push_back(attribute);
  }
}

void TLumoraTreeBuilder::ReconstructActiveFormatting() {
  if (ActiveFormatting.empty()) return;
  // An entry is settled if it is a marker or still open; the ones after the last settled entry
  // must be reopened.
  auto settled = [this](const Node* entry) {
    return entry == &MarkerNode || IndexInOpenElements(entry) >= 0;
  };
  if (settled(ActiveFormatting.back())) return;
  // Steps back to the oldest entry to reopen. With marker, b, i, u listed and just b open, start
  // goes from 3 to 2; then i is cloned, and u inside it.
  size_t start = ActiveFormatting.size() - 1;
  while (start > 0 && !settled(ActiveFormatting[start - 1])) --start;
  for (size_t i = start; i < ActiveFormatting.size(); ++i) {
    if (CloneCost(*ActiveFormatting[i]) > CloneBudget) {
      // Out of budget: the rest stay closed for good (no markers among them).
      ActiveFormatting.resize(i);
      return;
    }
    // Text read before the reopening belongs to the old current node, so it goes out before the
    // stack grows.
    FlushPendingText();
    if (OpenElements.size() >= static_cast<size_t>(kMaxHtmlNesting)) PopCurrent();
    Node* parent = CurrentNode() ? CurrentNode() : Document.get();
    Node* clone = parent->AppendChild(CloneCharged(*ActiveFormatting[i]));
    PushOpen(clone);
    // The list must point to the clone, which is open; with the old node left in place the next
    // call would reopen it again.
    ActiveFormatting[i] = clone;
  }
}

// Copies the node without its children; the result has no parent until the caller attaches it. The
// budget may fall below zero here, after which ReconstructActiveFormatting reopens nothing more.
std::unique_ptr<TLumoraHtmlNode> TLumoraTreeBuilder::CloneCharged(const Node& source) {
  // The adoption agency's copies are charged too but never refused: it makes
  // a bounded number per end tag, and the tree needs them.
  CloneBudget -= CloneCost(source);
  auto clone = NewNode(source.Kind);
  clone->TagName.AssignPooled(Document->Pool(), source.TagName);
  clone->TagId = source.TagId;
  clone->Text.AssignPooled(Document->Pool(), source.Text);
  clone->Namespace = source.Namespace;
  clone->Attributes = source.Attributes;
  return clone;
}

// The marker goes as well. If there is none, the list ends up empty.
void TLumoraTreeBuilder::ClearActiveFormattingToMarker() {
  while (!ActiveFormatting.empty()) {
    const bool marker = ActiveFormatting.back() == &MarkerNode;
    ActiveFormatting.pop_back();
    if (marker) return;
  }
}

int TLumoraTreeBuilder::IndexInActiveFormatting(const Node* node) const {
  for (int i = static_cast<int>(ActiveFormatting.size()) - 1; i >= 0; --i) {
    if (ActiveFormatting[i] == node) return i;
  }
  return -1;
}

void TLumoraTreeBuilder::RemoveFromActiveFormatting(const Node* node) {
  if (int index = IndexInActiveFormatting(node); index >= 0) {
    ActiveFormatting.erase(ActiveFormatting.begin() + index);
  }
}

TLumoraHtmlNode* TLumoraTreeBuilder::LastFormattingAfterMarker(TLumoraTagId tag) const {
  for (auto it = ActiveFormatting.rbegin(); it != ActiveFormatting.rend(); ++it) {
    // Formatting elements from before the marker are out of reach, so an end tag inside a cell,
    // for example, cannot close formatting begun outside it.
    if (*it == &MarkerNode) return nullptr;
    if ((*it)->TagId == tag) return *it;
  }
  return nullptr;
}

void TLumoraTreeBuilder::AdoptionAgency(TLumoraTagId subject) {
  // A current element that is not listed as active formatting has nothing to rebuild, so closing
  // it is enough.
  if (CurrentIs(subject) && IndexInActiveFormatting(CurrentNode()) < 0) {
    PopCurrent();
    return;
  }
  // Each pass can leave a new formatting element that needs another one; the fixed count bounds
  // the work for one end tag.
  for (int pass = 0; pass < 8; ++pass) {
    if (!AdoptionAgencyPass(subject)) return;
  }
}

// One outer pass; false when the algorithm has finished.
bool TLumoraTreeBuilder::AdoptionAgencyPass(TLumoraTagId subject) {
  // Take html, body, b, p open, p being a special element, and an end tag "b". The first pass
  // moves p out of b into body, wraps the children of p in a copy of b and leaves html, body, p, b
  // open. The second finds no special element above the copy, closes it and finishes.
  Node* formatting = LastFormattingAfterMarker(subject);
  if (!formatting) {
    // Without a matching formatting element this is an ordinary end tag. Just the tag id was
    // passed in, so a token is made up for the general handler.
    TLumoraToken endTag;
    endTag.Kind = tkEndTag;
    endTag.Name = kKnownTagNames[subject - 1];
    endTag.TagId = subject;
    AnyOtherEndTagInBody(endTag);
    return false;
  }
  const int formattingOpen = IndexInOpenElements(formatting);
  // Listed but no longer open: the entry is stale, and dropping it keeps the element from being
  // reopened.
  if (formattingOpen < 0) {
    RemoveFromActiveFormatting(formatting);
    return false;
  }
  if (!HasInScope(subject)) return false;

  int furthestOpen = -1;
  // Finds the special element nearest above the formatting element on the stack. Without one there
  // is no block to split, and closing the formatting element with all above it is enough.
  for (size_t i = formattingOpen + 1; i < OpenElements.size(); ++i) {
    if (OpenElements.CategoriesAt(i) & kCategorySpecial) {
      furthestOpen = static_cast<int>(i);
      break;
    }
  }
  if (furthestOpen < 0) {
    OpenElements.resize(formattingOpen);
    RemoveFromActiveFormatting(formatting);
    return false;
  }
  Node* furthestBlock = OpenElements[furthestOpen];
  Node* commonAncestor = formattingOpen > 0 ? OpenElements[formattingOpen - 1] : Document.get();
  // The place in the active list where the copy will go. Each removal in front of it must lower it
  // by one.
  int bookmark = IndexInActiveFormatting(formatting);

  // The last node is either in the tree already or a fresh clone held here.
  Node* last = furthestBlock;
  std::unique_ptr<Node> lastOwned;
  auto moveLastInto = [&](Node* parent) {
    // A clone is handed over with its ownership, while the furthest block already belongs to the
    // tree and is moved by pointer.
    if (lastOwned && lastOwned.get() == last) {
      parent->AppendChild(std::move(lastOwned));
    } else {
      parent->AppendChild(last);
    }
  };

  int nodeOpen = furthestOpen;
  for (int inner = 1;; ++inner) {
    // Walks from the furthest block down to the formatting element. Erasing at this index moves
    // just the entries above it, so the next step still meets the right one.
    --nodeOpen;
    if (nodeOpen < 0 || OpenElements[nodeOpen] == formatting) break;
    Node* node = OpenElements[nodeOpen];
    int nodeFormatting = IndexInActiveFormatting(node);
    // From the fourth element on, formatting entries are dropped instead of cloned, so one pass
    // makes at most three clones here and one for the formatting element.
    if (inner > 3 && nodeFormatting >= 0) {
      ActiveFormatting.erase(ActiveFormatting.begin() + nodeFormatting);
      if (nodeFormatting < bookmark) --bookmark;
      nodeFormatting = -1;
    }
    if (nodeFormatting < 0) {
      OpenElements.EraseAt(nodeOpen);
      continue;
    }
    std::unique_ptr<Node> clone = CloneCharged(*node);
    node = clone.get();
    // The clone takes over both places, in the active list and on the stack, while the original
    // stays in the tree with its earlier content.
    ActiveFormatting[nodeFormatting] = node;
    OpenElements.Set(nodeOpen, node);
    // Holds just for the first clone: the new formatting element must follow it directly in the
    // list.
    if (last == furthestBlock) bookmark = nodeFormatting + 1;
    // The previous clone must be handed to its new parent before lastOwned is overwritten, which
    // would otherwise delete it.
    moveLastInto(node);
    lastOwned = std::move(clone);
    last = node;
  }
  moveLastInto(commonAncestor);
  Node* movedRoot = last;

  std::unique_ptr<Node> replacement = CloneCharged(*formatting);
  // The children are taken before the copy is appended, so the copy does not end up among the
  // nodes it takes over.
  replacement->ReparentChildren(furthestBlock);
  Node* newFormatting = furthestBlock->AppendChild(std::move(replacement));
  // Runs when both moves are done, so that the depths match the final place of the nodes.
  RecordDepthsBelow(movedRoot);

  if (int index = IndexInActiveFormatting(formatting); index >= 0) {
    ActiveFormatting.erase(ActiveFormatting.begin() + index);
    if (index < bookmark) --bookmark;
  }
  bookmark = std::clamp(bookmark, 0, static_cast<int>(ActiveFormatting.size()));
  ActiveFormatting.insert(ActiveFormatting.begin() + bookmark, newFormatting);

  RemoveFromOpenElements(formatting);
  // Looked up again, because the removal above and the erasures in the loop have shifted the
  // stack. The copy goes directly above the block, matching its place in the tree as a child of
  // it.
  const int furthestNow = IndexInOpenElements(furthestBlock);
  if (furthestNow < 0) {
    OpenElements.push_back(newFormatting);
  } else {
    OpenElements.InsertAt(furthestNow + 1, newFormatting);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Insertion mode reset and text modes

void TLumoraTreeBuilder::ResetInsertionMode() {
  // Walks from the current node outwards; the first element that implies a mode decides.
  for (int i = static_cast<int>(OpenElements.size()) - 1; i >= 0; --i) {
    const bool last = i == 0;
    const TLumoraTagId tag = OpenElements[i]->TagId;
    if (tag == TagIdOf("select")) {
      if (!last) {
        // A table around the select gives the in-table variant unless a template lies between
        // them. With html, body, table, tr, td, select open, the search passes td and tr and stops
        // at the table.
        for (int j = i - 1; j >= 0; --j) {
          if (OpenElements[j]->TagId == TagIdOf("template")) break;
          if (OpenElements[j]->TagId == TagIdOf("table")) return SetMode(imInSelectInTable);
        }
      }
      return SetMode(imInSelect);
    }
    // A cell at the very bottom of the stack has no row around it to return to, so it ends in the
    // body mode below.
    if ((tag == TagIdOf("td") || tag == TagIdOf("th")) && !last) return SetMode(imInCell);
    if (tag == TagIdOf("tr")) return SetMode(imInRow);
    if (TagSetOf({"tbody", "thead", "tfoot"}).Has(tag)) return SetMode(imInTableBody);
    if (tag == TagIdOf("caption")) return SetMode(imInCaption);
    if (tag == TagIdOf("colgroup")) return SetMode(imInColumnGroup);
    if (tag == TagIdOf("table")) return SetMode(imInTable);
    if (tag == TagIdOf("template")) {
      // The innermost template mode is on top; without one the template's own mode is used.
      return SetMode(TemplateModes.empty() ? imInTemplate : TemplateModes.back());
    }
    if (tag == TagIdOf("head")) return SetMode(last ? imInBody : imInHead);
    if (tag == TagIdOf("body")) return SetMode(imInBody);
    if (tag == TagIdOf("frameset")) return SetMode(imInFrameset);
    // HeadElement tells whether a head has been seen already, and so whether one may still come.
    if (tag == TagIdOf("html")) return SetMode(HeadElement ? imAfterHead : imBeforeHead);
    if (last) return SetMode(imInBody);
  }
  // Reached when nothing is open, since the bottom entry has returned otherwise.
  SetMode(imInBody);
}

void TLumoraTreeBuilder::StartRawText(TLumoraToken& token, TLumoraTokenizerState state) {
  InsertElementForToken(token);
  Tokenizer.SetState(state);
  // The mode is saved before it changes; the other way round SavedMode would hold imText and the
  // way back would be lost.
  SavedMode = Mode;
  SetMode(imText);
}

}  // namespace lumora
