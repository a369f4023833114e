#pragma once

// Builds the parsed tree from the tokenizer's tokens by the HTML standard's
// tree-construction rules for a whole document (scripting off, no fragment
// case), with its simplifications: element identity in name tests is the tag
// name alone, no DOCTYPE node, template children are plain children, CDATA
// comes as one node per character, and parsing stops right after the end of
// the input has been handled.
//
// Hostile input is bounded: the stack of open elements and the finished tree
// stay within kMaxHtmlNesting levels, the list of active formatting elements
// within kMaxActiveFormatting entries, and the copies of formatting elements
// within a memory budget (see kMaxCloneBytes): a few bytes of hostile input
// ("<p>x</p>" after hundreds of unclosed "<b>" in a closed paragraph) could
// otherwise copy hundreds of them again and again. Past the budget,
// formatting elements that would have to be re-opened are dropped from the
// active list instead, and the text that follows goes in without them.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "render/html/HtmlNode.h"
#include "render/html/HtmlOpenElements.h"
#include "render/html/HtmlTokenizer.h"

namespace lumora {

enum TLumoraInsertionMode : uint8_t {
  imInitial,
  imBeforeHtml,
  imBeforeHead,
  imInHead,
  imInHeadNoscript,
  imAfterHead,
  imInBody,
  imText,
  imInTable,
  imInTableText,
  imInCaption,
  imInColumnGroup,
  imInTableBody,
  imInRow,
  imInCell,
  imInSelect,
  imInSelectInTable,
  imInTemplate,
  imAfterBody,
  imInFrameset,
  imAfterFrameset,
  imAfterAfterBody,
  imAfterAfterFrameset,
};

// The quirks decision for a DOCTYPE. Name and identifiers are compared ASCII
// case-insensitively; an empty system identifier counts as missing.
TLumoraQuirksMode DetermineQuirksMode(std::string_view name, std::string_view publicId,
                                      std::string_view systemId, bool forceQuirks,
                                      bool systemIdPresent);

// Hoists every node deeper than maxDepth below the document into its ancestor
// at that depth, in document order, so later tree walks stay bounded. Elements
// at the limit thus keep their descendants as flat children.
void FlattenBeyondDepth(TLumoraHtmlNode& root, int maxDepth);

class TLumoraTreeBuilder {
 public:
  explicit TLumoraTreeBuilder(std::string html);
  // Reads the caller's text, which outlives the builder, without a copy.
  explicit TLumoraTreeBuilder(TLumoraInputView html);
  ~TLumoraTreeBuilder();

  // Parses the whole input; the caller owns the returned document node.
  std::unique_ptr<TLumoraHtmlNode> Run();

 private:
  using Node = TLumoraHtmlNode;

  // Set-up shared by the constructors.
  void Start();

  // Dispatch and foreign content.
  void ProcessToken(TLumoraToken& token);
  void ProcessByMode(TLumoraToken& token);
  void ProcessForeignContent(TLumoraToken& token);
  void ProcessForeignEndTag(TLumoraToken& token);
  bool GoesToForeignContent(const TLumoraToken& token) const;
  void UpdateAllowCdata();

  // The stack of open elements.
  Node* CurrentNode() const { return OpenElements.empty() ? nullptr : OpenElements.back(); }
  Node* AdjustedCurrentNode() const { return CurrentNode(); }
  bool CurrentIs(TLumoraTagId tag) const;
  void PopCurrent();
  void PopUntil(TLumoraTagId tag);
  void PopUntilOneOf(TLumoraTagSet tags);
  void PushOpen(Node* node);
  // Writes the depths below a subtree the adoption agency has moved.
  void RecordDepthsBelow(Node* root);
  int IndexInOpenElements(const Node* node) const;
  void RemoveFromOpenElements(const Node* node);

  // Scopes.
  bool HasInScopeWith(TLumoraTagId tag, uint16_t boundaries) const;
  bool HasInScope(TLumoraTagId tag) const;
  bool HasInButtonScope(TLumoraTagId tag) const;
  bool HasInListItemScope(TLumoraTagId tag) const;
  bool HasInTableScope(TLumoraTagId tag) const;
  bool HasInSelectScope(TLumoraTagId tag) const;

  // End-tag helpers.
  void GenerateImpliedEndTags(TLumoraTagId except = kTagOther);
  void GenerateImpliedEndTagsThoroughly();
  void ClosePElement();
  void CloseCell();
  void ClosePIfInButtonScope();

  // Insertion.
  void InsertCharacters(std::string_view text);
  void FlushPendingText();
  // A node in the document's arena.
  std::unique_ptr<Node> NewNode(TLumoraHtmlNodeKind kind);
  // The element takes the token's attributes.
  std::unique_ptr<Node> CreateElementForToken(TLumoraToken& token, TLumoraHtmlNamespace ns);
  Node* InsertElement(std::unique_ptr<Node> element);
  Node* InsertElementForToken(TLumoraToken& token, TLumoraHtmlNamespace ns = nsHtml);
  Node* InsertElementNamed(TLumoraTagId tag, TLumoraHtmlNamespace ns = nsHtml);
  void InsertAndPop(TLumoraToken& token);
  void InsertComment(const std::string& text);
  void AppendCommentTo(Node* parent, const std::string& text);
  void FosterParentLocation(Node*& parent, Node*& before) const;
  bool FosterParentingApplies() const;

  // Active formatting elements.
  void PushMarker();
  void PushActiveFormatting(Node* element);
  // Adds the token's attributes that the element (html or body) lacks.
  void MergeMissingAttributes(Node* element, const TLumoraToken& token);
  void ReconstructActiveFormatting();
  void ClearActiveFormattingToMarker();
  // A copy of a formatting element, its memory taken from CloneBudget.
  std::unique_ptr<Node> CloneCharged(const Node& source);
  int IndexInActiveFormatting(const Node* node) const;
  void RemoveFromActiveFormatting(const Node* node);
  Node* LastFormattingAfterMarker(TLumoraTagId tag) const;
  void AdoptionAgency(TLumoraTagId subject);
  bool AdoptionAgencyPass(TLumoraTagId subject);
  void AnyOtherEndTagInBody(const TLumoraToken& token);

  void ResetInsertionMode();
  void StartRawText(TLumoraToken& token, TLumoraTokenizerState state);
  void SetMode(TLumoraInsertionMode mode) { Mode = mode; }
  void ReprocessIn(TLumoraInsertionMode mode) {
    Mode = mode;
    Reprocess = true;
  }

  static const std::string& GetTokenAttribute(const TLumoraToken& token, std::string_view name);
  static void AdjustSvgAttributes(TLumoraToken& token);
  static void AdjustMathMlAttributes(TLumoraToken& token);
  static bool IsMathMlTextIntegrationPoint(const Node* node);
  bool IsHtmlIntegrationPoint(const Node* node) const;

  // Insertion modes, one handler each.
  void ProcessInitial(TLumoraToken& token);
  void ProcessBeforeHtml(TLumoraToken& token);
  void ProcessBeforeHead(TLumoraToken& token);
  void ProcessInHead(TLumoraToken& token);
  void ProcessInHeadNoscript(TLumoraToken& token);
  void ProcessAfterHead(TLumoraToken& token);
  void ProcessInBody(TLumoraToken& token);
  void ProcessInBodyStartTag(TLumoraToken& token);
  void ProcessInBodyEndTag(TLumoraToken& token);
  void ProcessText(TLumoraToken& token);
  void ProcessInTable(TLumoraToken& token);
  void ProcessInTableText(TLumoraToken& token);
  void ProcessInCaption(TLumoraToken& token);
  void ProcessInColumnGroup(TLumoraToken& token);
  void ProcessInTableBody(TLumoraToken& token);
  void ProcessInRow(TLumoraToken& token);
  void ProcessInCell(TLumoraToken& token);
  void ProcessInSelect(TLumoraToken& token);
  void ProcessInSelectInTable(TLumoraToken& token);
  void ProcessInTemplate(TLumoraToken& token);
  void ProcessAfterBody(TLumoraToken& token);
  void ProcessInFrameset(TLumoraToken& token);
  void ProcessAfterFrameset(TLumoraToken& token);
  void ProcessAfterAfterBody(TLumoraToken& token);
  void ProcessAfterAfterFrameset(TLumoraToken& token);

  TLumoraTokenizer Tokenizer;
  std::unique_ptr<TLumoraHtmlDocumentNode> Document;
  TLumoraInsertionMode Mode = imInitial;
  TLumoraInsertionMode SavedMode = imInitial;
  TLumoraOpenElements OpenElements;
  std::vector<Node*> ActiveFormatting;
  std::vector<TLumoraInsertionMode> TemplateModes;
  Node* HeadElement = nullptr;
  Node* FormElement = nullptr;
  bool Reprocess = false;
  bool FramesetOk = true;
  bool IgnoreNextLineFeed = false;
  bool FosterParenting = false;
  std::string PendingTableText;
  bool PendingTableTextNonSpace = false;
  std::string PendingText;
  // Attribute names of the elements that later html and body start tags add
  // to, so that repeated tags are not searched against thousands of names.
  std::unordered_map<const Node*, std::unordered_set<std::string>> MergedNames;
  // The annotation-xml element last asked about and its answer: the question
  // comes for every token inside it, and its attributes may be many.
  mutable const Node* IntegrationPointAsked = nullptr;
  mutable bool IntegrationPointAnswer = false;
  // The deepest element inserted so far; while DepthsKnown, every node is
  // at most one level below it, and the finished tree needs no flattening
  // when that stays within the limit. Re-recording moved subtrees has a
  // budget proportional to the input; past it the depths count as unknown.
  int32_t MaxElementDepth = 0;
  bool DepthsKnown = true;
  int64_t DepthWalkBudget = 0;
  // Bytes that copies of formatting elements may still take.
  int64_t CloneBudget = 0;
  // Stands in the active formatting list as a marker; never in a tree.
  Node MarkerNode{hnComment};
  // Nodes taken out of the tree (the body a frameset replaces) live on here
  // so that no list can be left pointing at freed memory.
  std::vector<std::unique_ptr<Node>> Detached;
};

}  // namespace lumora
