// The element with a tag: every element made for an HTML or SVG tag other
// than script and style, every anonymous box and every generated ::before or
// ::after element, and the base of all tagged element classes. It adds the
// tag and id, the class list, the attributes, the element's own declaration
// block and its active pseudo-classes, and gives the real tree, attribute,
// pointer and selector-matching behaviour.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/css/ComputeStyle.h"
#include "render/css/CustomProperties.h"
#include "render/css/Style.h"
#include "render/dom/Element.h"
#include "render/foundation/CompactVector.h"

namespace lumora {

// Marks the positions structural pseudo-classes count as stale: called
// wherever a child list, a tag or a text run's display changes.
void SiblingPositionsChanged();

class TLumoraContainer;
class TLumoraMatchState;
class TLumoraCandidateCache;
class TLumoraStylesheet;

// Whether the selector names an id or a state (hover, focus, checked ...)
// anywhere along it, whose outcome can change without the matched element's
// other inputs changing (StyleSharing.cpp).
bool SelectorReadsStateOrId(const TLumoraCssSelector& selector);

bool IntListContains(const std::vector<int32_t>& list, int32_t value);
// list must be ascending.
bool SortedIntListContains(const std::vector<int32_t>& list, int32_t value);
void SortIntList(std::vector<int32_t>& list);

// Attributes in the order they were first set, keyed by the name exactly as
// given. Look-ups stay linear while the list is short and use an index once
// a page gives an element many attributes. Few elements ever need the index,
// so the owner keeps it where it keeps its other rarely held fields and
// hands it to each call (null while there is none).
class TLumoraAttributeList {
 public:
  using TEntry = std::pair<std::string, std::string>;
  // Stored beside the element, as its child list is.
  using TEntries = TLumoraCompactVector<TEntry, TLumoraElementCellAllocator<TEntry>>;
  // Each name's place in the entries.
  using TIndex = std::unordered_map<std::string, size_t>;

  void Set(std::string_view name, std::string_view value, TIndex* index);
  void Reserve(size_t count) { FEntries.reserve(count); }
  void Remove(std::string_view name, TIndex* index);
  // Null when absent.
  const std::string* Find(std::string_view name, const TIndex* index) const;
  const TEntries& Entries() const { return FEntries; }
  size_t Count() const { return FEntries.size(); }
  // Whether the list has grown long enough for an index and has none.
  bool WantsIndex(const TIndex* index) const { return !index && FEntries.size() > IndexFrom; }
  void FillIndex(TIndex& index) const;

 private:
  static constexpr size_t IndexFrom = 16;
  TEntries FEntries;
};

// The tagged element is what style computation sees as the styled element
// (StyleApplication.cpp).
// The style interface comes first among the bases: the element's own fields
// then start in the tail padding of the element base. With the rarely held
// fields beside it, a tag takes 96 bytes.
class TLumoraHtmlTag : public TLumoraStyledElement, public TLumoraElement {
 public:
  explicit TLumoraHtmlTag(TLumoraDocument* document);
  ~TLumoraHtmlTag() override;

  // An anonymous box in the parent's document whose declarations come from
  // the style text ("display: block"). Only its parent link is set; the
  // caller registers it with the document and places it.
  static std::unique_ptr<TLumoraHtmlTag> CreateAnonymous(TLumoraElement* parent,
                                                         std::string_view styleText);
  // An anonymous box: its tag is no guide, as an anonymous cell has a cell's.
  bool IsAnonymous() const { return Anonymous; }
  TLumoraHtmlTag* AsHtmlTag() override { return this; }

  // --- Plain operations ---

  // Null without a document.
  TLumoraContainer* GetContainer() const;
  // 0 no-quirks, 1 quirks, 2 limited-quirks; 0 without a document.
  uint8_t GetDocumentMode() const;
  // The generated element at the start (end) of the children; with create,
  // made when missing.
  TLumoraElement* GetBeforeElement(bool create);
  TLumoraElement* GetAfterElement(bool create);
  // Runs the block's counter-reset or, when it has none, its
  // counter-increment on this element.
  void ApplyCounterProperties(const TLumoraStyle& style);
  // Runs the counter properties of the style attribute, ahead of the rules'
  // so that this element's own ::before and ::after read them.
  void ApplyStyleAttributeCounters();
  bool MatchPseudoClass(const TLumoraAttrSelector& simple);
  bool MatchAttribute(const TLumoraAttrSelector& simple) const;
  // The value of the attribute by its name as given; null when absent.
  const std::string* FindAttribute(std::string_view name) const {
    return Attributes.Find(name, AttributeIndex());
  }
  // The same by the name's string id.
  const std::string* FindAttribute(int32_t nameId) const;
  void RemoveAttribute(std::string_view name);
  bool MatchLang(std::string_view lang) const;

  // The class attribute's words as written (lowered in quirks mode).
  const std::vector<std::string>& GetClassNames() const;
  // The list to write to, made the element's own first when it was shared.
  TLumoraUsedSelectorList& GetUsedSelectors() { return UsedListForWrite(); }
  const TLumoraUsedSelectorList& GetUsedSelectors() const { return UsedList(); }
  // Forgets the remembered selectors, sharing none any longer.
  void DropUsedSelectors();
  // Ascending.
  const std::vector<int32_t>& GetClassIds() const {
    return Side && Side->Classes ? Side->Classes->Ids : kNoIds;
  }
  // Each id once, in the order added.
  const std::vector<int32_t>& GetPseudoClasses() const {
    return Side && Side->PseudoClasses ? Side->PseudoClasses->Ids : kNoIds;
  }
  const TLumoraAttributeList& GetAttributes() const { return Attributes; }
  // The declaration block, built first when it was left unbuilt.
  TLumoraStyle& GetStyle() override {
    BuildDeclarations();
    return Block();
  }

  // --- Tree, attributes and interaction ---

  bool AppendChild(TLumoraElement* child) override;
  // AppendChild for each of the children, none null, at once: a builder's
  // way for the classes that keep AppendChild as it is here
  // (ClassTakesChildrenPlainly).
  void AppendBuiltChildren(std::span<TLumoraElement* const> children);
  bool InsertChildBefore(TLumoraElement* child, TLumoraElement* before) override;
  bool RemoveChild(TLumoraElement* child) override;
  void ClearChildren() override;
  int32_t GetId() const final { return IdId; }
  int32_t GetTag() const final { return TagId; }
  std::string GetTagName() const override;
  void SetTagName(std::string_view name) override;
  // SetTagName given the name's string id.
  void SetTagId(int32_t tagId);
  // Room for this many more attributes.
  void ReserveAttributes(size_t count) { Attributes.Reserve(Attributes.Count() + count); }
  void SetData(std::string_view data) override;
  void SetAttribute(std::string_view name, std::string_view value) override;
  std::string GetAttribute(std::string_view name, std::string_view defaultValue) const override;
  bool SetPseudoClass(int32_t pseudoClassId, bool add) override;
  bool OnMouseOver() override;
  bool OnMouseLeave() override;
  bool OnLButtonDown() override;
  bool OnLButtonUp(bool isClick) override;
  void OnClick() override;
  void GetText(std::string& text) const override;
  void SetInnerText(std::string_view text) override;
  TLumoraSize GetContentSize(float availableWidth) override;
  void AddStyle(const TLumoraStyle& style) override;
  void ResetStyle() override;
  std::string DumpGetName() const override;

  // --- Painting (ElementPainting.cpp) ---

  // The backgrounds, borders and outline, then a list item's marker.
  void Draw(float x, float y, const TLumoraPosition* clip, TLumoraRenderItem* item) override;
  // Inline elements and table rows paint per line fragment (a row's are its
  // cells), with an inline element's text decorations; every other box
  // paints once.
  void DrawBackground(float x, float y, const TLumoraPosition* clip,
                      TLumoraRenderItem* item) override;
  void DrawListMarker(const TLumoraPosition& contentBox, TLumoraRenderItem& item);
  std::string GetListMarkerText(int32_t number) const;

  // --- Style application (StyleApplication.cpp) ---

  // Matches the sheet's rules against this element, then does the same for
  // the subtree (the declarations wait for the block, BuildDeclarations).
  void ApplyStylesheet(TLumoraStylesheet& sheet) override;
  // Rebuilds the declaration blocks of the subtree from the presentational
  // attributes and the remembered selectors, children first.
  void ReapplyStyles() override;
  // Merges the style attribute, resolves var() and computes the style; with
  // recursive, for the subtree too, parents first.
  void ComputeStyles(bool recursive) override;
  // ReadAttributeState, PlacePresentationalHints, then the children's
  // ParseAttributes in order.
  void ParseAttributes() override;
  // ParseOwnAttributes now when the block is built, else marks where among
  // the used selectors the hints go when it is.
  void PlacePresentationalHints();
  // An element class's own presentational declarations, the part that a
  // rebuild adds again; nothing here.
  virtual void ParseOwnAttributes();
  void ApplySelector(TLumoraCssSelector& selector);
  // Matches the sheet's rules against this element alone.
  void MatchSheet(TLumoraStylesheet& sheet);
  // The sheets the document's styling walk has this element match before
  // its style is computed, with its hints after the built-in sheet's rules
  // when the walk matches that sheet too; nothing outside that walk.
  // True when any element with matching inputs equal to this one's would
  // match the same rules alike (MatchedLikeKey).
  bool MatchPendingSheets();
  // The state pseudo-classes an element class takes from its attributes
  // when it is matched (a link's :link); nothing here.
  virtual void SetStatePseudoClasses() {}
  // Matching only records the rules an element uses; their declarations and
  // the presentational hints go into its block when something first needs
  // the block. An element whose style is taken over from an equal one never
  // builds it, which saves most of the memory and time of styling a page,
  // unless it has a style attribute (PrepareDeclarations).
  void BuildDeclarations();
  // The declarations a style is computed from: the matched rules' and the
  // hints, the style attribute's over them, with var() substituted.
  void PrepareDeclarations();
  // Whether this element's computed style must equal that of its previous
  // sibling, whose style is computed (StyleSharing.cpp).
  bool ComputesLike(const TLumoraHtmlTag& previous) const;
  // A hash of this element's inputs when it may take a style computed for
  // another element with equal inputs anywhere in the document, and the
  // comparison of those inputs; the same test as ComputesLike with the
  // parent's computed style in place of the parent (StyleSharing.cpp).
  std::optional<uint64_t> DocumentWideStyleKey() const;
  bool StyleInputsEqual(const TLumoraHtmlTag& other) const;
  // A hash of the inputs matching reads beside the ancestors' (the
  // parent's computed style, tag, classes, pseudo-classes, the attributes as
  // styling reads them) when this element may take the rules an element
  // with equal inputs matched in place of matching, and the comparison of
  // those inputs (StyleSharing.cpp).
  std::optional<uint64_t> MatchedLikeKey();
  bool MatchInputsEqual(const TLumoraHtmlTag& other) const;
  // Takes the matched rules, sharing other's list, and where the hints go
  // among them.
  void TakeMatchesOf(const TLumoraHtmlTag& other);
  const TLumoraBackground* GetBackground(bool ownOnly) override;

  // Presentational attributes: the text is trimmed of HTML white space
  // first, and declarations are stored without !important.
  static bool ParseHtmlInteger(std::string_view text, int32_t& value);
  static bool ParseHtmlDimension(std::string_view text, float& value, bool& percent);
  static bool ParseHtmlNonZeroDimension(std::string_view text, float& value, bool& percent);
  void SetPixelsFromAttr(int32_t propertyId, std::string_view text);
  void SetPixelsFromAttrDefault(int32_t propertyId, std::string_view text, int32_t defaultValue);
  void SetDimensionFromAttr(int32_t propertyId, std::string_view text);
  void SetNonZeroDimensionFromAttr(int32_t propertyId, std::string_view text);
  // center, left and right (ASCII case ignored) become their -webkit- forms.
  void HtmlAlignToCss(std::string_view align);

  // --- The styled element ---

  int32_t GetStyleEnum(int32_t id, bool inherited, int32_t defaultValue, TEnumField field) override;
  TLumoraCssLength GetStyleLength(int32_t id, bool inherited, const TLumoraCssLength& defaultValue,
                                  TLengthField field) override;
  TLumoraWebColor GetStyleColor(int32_t id, bool inherited, const TLumoraWebColor& defaultValue,
                                TColorField field) override;
  std::string GetStyleString(int32_t id, bool inherited, const std::string& defaultValue,
                             TStringField field) override;
  float GetStyleNumber(int32_t id, bool inherited, float defaultValue, TNumberField field) override;
  const TLumoraCssLengthList* GetStyleLengthList(int32_t id, bool inherited,
                                                 const TLumoraCssLengthList* defaultValue) override;
  bool GetCustomProperty(int32_t id, const TLumoraCssTokenList*& tokens) override;
  TLumoraCustomPropertyTable& GetCustomPropertyTable() override;
  TLumoraStyledElement* GetStyledParent() override;
  const TLumoraCssProperties* GetParentCss() const override;
  const TLumoraCssProperties* GetRootCss() const override;
  bool VisitAncestorCss(
      const std::function<bool(const TLumoraCssProperties&)>& visit) const override;
  bool IsReplacedContent() const override { return IsReplaced(); }
  TLumoraStyleEnvironment* GetStyleEnvironment() const override;

  // --- Selector matching (SelectorMatching.cpp) ---

  void SelectAll(const TLumoraCssSelector& selector, TLumoraElementList& list) override;
  int32_t SelectList(const TLumoraCssSelectorList& selectors, bool applyPseudo) override;
  int32_t Select(const TLumoraCssSelector& selector, bool applyPseudo) override;
  int32_t SelectCompound(const TLumoraCompoundSelector& compound, bool applyPseudo) override;
  TLumoraElement* FindAncestor(const TLumoraCssSelector& selector, bool applyPseudo,
                               bool& pseudoClass) override;
  TLumoraElement* FindAdjacentSibling(const TLumoraElement* child,
                                      const TLumoraCssSelector& selector, bool applyPseudo,
                                      bool& pseudoClass) override;
  TLumoraElement* FindSibling(const TLumoraElement* child, const TLumoraCssSelector& selector,
                              bool applyPseudo, bool& pseudoClass) override;
  bool IsNthChild(const TLumoraElement* child, int32_t a, int32_t b, bool ofType,
                  const TLumoraCssSelectorList* list) override;
  bool IsNthLastChild(const TLumoraElement* child, int32_t a, int32_t b, bool ofType,
                      const TLumoraCssSelectorList* list) override;
  bool IsOnlyChild(const TLumoraElement* child, bool ofType) override;

 protected:
  // A border or background the page gave, in the computed style or declared
  // in the element's own block; it replaces a form control's built-in face.
  bool HasAuthorBorder() const;
  bool HasAuthorBackground() const;
  // The declaration block to store into.
  TLumoraStyle& Block();
  // A declared value of the block as it stands, or the empty value.
  const TLumoraPropertyValue& DeclaredValue(int32_t propertyId) const;
  // The same after building the block when it was left unbuilt.
  const TLumoraPropertyValue& BuiltDeclaredValue(int32_t propertyId) const;

  int32_t TagId = -1;
  // What matching remembered: every selector tried that matched, in cascade
  // order, with its outcome (UsedList). Elements that took their rules over
  // from another (every cell of a table's column, mostly) share one list
  // until one of them writes to it; the list is its own while UsedShared is
  // clear. Taking the list over shares it, which changes no value the
  // element it came from shows, so that one may be const.
  struct TSharedUsedSelectors {
    LUMORA_ELEMENT_CELL_OBJECT
    TLumoraUsedSelectorList List;
    uint32_t Holders = 1;
  };
  union {
    mutable TLumoraUsedSelectorList OwnUsed{};
    mutable TSharedUsedSelectors* SharedUsed;
  };
  int32_t IdId = -1;
  // Where among the used selectors the presentational hints go once the
  // attributes were parsed with the block unbuilt; -1 when they were not.
  // Far more than an element's selectors fit.
  int32_t PresentationalAt : 28 = -1;
  mutable bool UsedShared : 1 = false;
  bool Anonymous : 1 = false;
  bool DeclarationsBuilt : 1 = false;
  // Set once a ::before or ::after element is among the children (taken by
  // AppendChild, InsertChildBefore or AppendBuiltChildren, the only ways in).
  bool MayHoldGenerated : 1 = false;
  // Fields most elements never hold, kept beside the element (element
  // cells) from when the first is needed until none is held: an element's
  // size is what every walk reads, and a table's cells hold none of these.
  // The side block is four words, so that an element holding only
  // declarations (every element with a style attribute) takes no more room
  // than when they were its own field; each list it points to is made only
  // when held.
  struct TClassList {
    LUMORA_ELEMENT_CELL_OBJECT
    std::vector<std::string> Names;  // as GetClassNames
    std::vector<int32_t> Ids;        // as GetClassIds
  };
  struct TIdList {
    LUMORA_ELEMENT_CELL_OBJECT
    std::vector<int32_t> Ids;
  };
  // The rarest of all: a var() read during the computation of the style, or
  // a page giving the element many attributes.
  struct TFarFields {
    LUMORA_ELEMENT_CELL_OBJECT
    // Made afresh for each computation of the style, when a var() reads it.
    std::unique_ptr<TLumoraCustomPropertyTable> CustomProperties;
    std::unique_ptr<TLumoraAttributeList::TIndex> AttributeIndex;
  };
  struct TSideFields {
    LUMORA_ELEMENT_CELL_OBJECT
    // The element's own declarations; made when the first is stored, so an
    // element that takes its style over from another holds none.
    std::unique_ptr<TLumoraStyle> Declarations;
    std::unique_ptr<TClassList> Classes;
    std::unique_ptr<TIdList> PseudoClasses;  // as GetPseudoClasses
    std::unique_ptr<TFarFields> Far;
  };
  inline static const std::vector<int32_t> kNoIds{};
  TLumoraStyle* Declarations() const { return Side ? Side->Declarations.get() : nullptr; }
  TLumoraAttributeList::TIndex* AttributeIndex() const {
    return Side && Side->Far ? Side->Far->AttributeIndex.get() : nullptr;
  }
  const TLumoraUsedSelectorList& UsedList() const {
    return UsedShared ? SharedUsed->List : OwnUsed;
  }
  TLumoraUsedSelectorList& UsedListForWrite();
  // Leaves the shared list to its other holders, freeing it with the last.
  void LeaveSharedUsed();
  TSideFields& MakeSide();
  TFarFields& MakeFar();
  // Drops the far block, then the side block, once they hold nothing.
  void TrimSide();
  // Drops the declaration block, and the side block with it when it holds
  // nothing else.
  void DropDeclarations();

  TLumoraAttributeList Attributes;
  std::unique_ptr<TSideFields> Side;

 private:
  void NoteChildTaken(const TLumoraElement& child);
  void DrawFragments(float x, float y, const TLumoraPosition* clip, TLumoraRenderItem& item);
  void DrawBox(float x, float y, const TLumoraPosition* clip, TLumoraRenderItem& item);
  // Sets or clears the pseudo-class on this element and every ancestor.
  bool SetPseudoClassUp(int32_t pseudoClassId, bool add);

  // Matching within an open session, as the styling walk does it.
  void MatchSheetInSession(TLumoraMatchState& state, TLumoraStylesheet& sheet);
  // Matches the rule and applies it when it matches.
  void ApplyRule(TLumoraMatchState& state, TLumoraCssSelector& selector);
  // Applies a rule that matched with these match flags, given its flags of
  // CandidateFlags, and gives its record for the list of used selectors.
  TLumoraUsedSelector ApplyMatchedRule(TLumoraMatchState& state, TLumoraCssSelector& selector,
                                       uint8_t flags, int32_t matched);
  class TUsedBatch;
  // Matches the indexed sheets in order from the walk's candidate lists,
  // placing the hints after the rules of hintsFollow (null for none).
  // True as MatchPendingSheets.
  bool MatchListedSheets(TLumoraMatchState& state, TLumoraCandidateCache& cache,
                         std::span<TLumoraStylesheet* const> sheets,
                         const TLumoraStylesheet* hintsFollow);
  int32_t SelectInSession(TLumoraMatchState& state, const TLumoraCssSelector& selector,
                          bool applyPseudo);
  // Whether the selector's subject compound may match by its tag, and this
  // is no anonymous box.
  bool SubjectMayMatch(const TLumoraCssSelector& selector) const;
};

}  // namespace lumora
