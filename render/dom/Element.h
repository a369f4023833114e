// The base of every node of a document's element tree: tagged elements, text
// and space runs, comments, CDATA, script and style. It holds the tree links,
// the computed style, the render items made for the element, the selectors
// that matched it and its CSS counters, and declares the virtual operations
// through which the document, the CSS engine, layout, painting and the view
// reach every element. Almost every virtual operation is inert here; the
// tagged element and the element classes give the real behaviour.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/css/ComputedStyle.h"
#include "render/css/CssSelector.h"
#include "render/dom/ElementList.h"
#include "render/foundation/Types.h"
#include "render/layout/RenderItem.h"

namespace lumora {

class TLumoraBackground;
class TLumoraCounterScopes;
class TLumoraDocument;
class TLumoraElement;
class TLumoraElText;
class TLumoraHtmlTag;
class TLumoraRenderItem;
class TLumoraStyle;
class TLumoraStylesheet;

// Counter string id -> value.
using TLumoraCounterMap = std::unordered_map<int32_t, int32_t>;

// The counters an element holds, and which of its children hold which (for
// counters(); dropped whenever the children change).
struct TLumoraCounterState {
  TLumoraCounterMap Own;
  std::unique_ptr<TLumoraCounterScopes> ChildScopes;
};

// Match flags of Select, SelectList and SelectCompound; 0 is no match.
inline constexpr int32_t mrMatch = 1;
// The result depends on a pseudo-class that was not evaluated.
inline constexpr int32_t mrPseudoClass = 2;
inline constexpr int32_t mrBefore = 16;
inline constexpr int32_t mrAfter = 32;

// Key codes and shift bits of OnKeyDown: the view maps its toolkit's keys to
// these.
inline constexpr int32_t vkBack = 8, vkReturn = 13, vkEnd = 35, vkHome = 36, vkLeft = 37, vkUp = 38,
                         vkRight = 39, vkDown = 40, vkDelete = 46, vkA = 65, vkC = 67, vkV = 86,
                         vkX = 88, vkZ = 90;
inline constexpr int32_t vkTab = 9, vkPageUp = 33, vkPageDown = 34;
inline constexpr int32_t ssShift = 1, ssCtrl = 4;

// An element's boxes: nearly always one, held in the word itself without a
// block of its own, as the compact list's one-item form keeps it.
class TLumoraBoxRefs {
 public:
  TLumoraBoxRefs() = default;
  TLumoraBoxRefs(const TLumoraBoxRefs&) = delete;
  TLumoraBoxRefs& operator=(const TLumoraBoxRefs&) = delete;

  void Add(TLumoraRenderItem* item) {
    if (item) Items.push_back(item);
  }
  // Gives the block back too: a new layout makes the boxes anew.
  void Clear() { Items = TItems(); }
  TLumoraRenderItem* const* begin() const { return Items.begin(); }
  TLumoraRenderItem* const* end() const { return Items.end(); }
  bool Empty() const { return Items.empty(); }

 private:
  using TItems = TLumoraCompactVector<TLumoraRenderItem*, std::allocator<TLumoraRenderItem*>,
                                      TLumoraCompactForm::OneInWord>;
  TItems Items;
};

class TLumoraElement {
 public:
  // Beside the document's other elements while it is built, pooled
  // otherwise (AllocateElementCell).
  LUMORA_ELEMENT_CELL_OBJECT
  explicit TLumoraElement(TLumoraDocument* document);
  virtual ~TLumoraElement();
  TLumoraElement(const TLumoraElement&) = delete;
  TLumoraElement& operator=(const TLumoraElement&) = delete;

  // --- Plain operations ---

  const TLumoraCssProperties& GetCss() const { return *Css; }
  // Layout writes resolved values into the computed style. Styles are
  // shared between equal elements, so the element takes a copy of its own
  // first when another holds the same object.
  TLumoraCssProperties& GetCssForWrite();
  // The shared object itself, for elements that take over another's style.
  const TLumoraRef<TLumoraCssProperties>& GetSharedCss() const { return Css; }
  void SetSharedCss(TLumoraRef<TLumoraCssProperties> css) { Css = std::move(css); }
  TLumoraElement* GetParent() const { return Parent; }
  // Changes the back link only: anonymous boxes point to a parent that does
  // not list them.
  void SetParent(TLumoraElement* parent) { Parent = parent; }
  TLumoraDocument* GetDocument() const { return Document; }
  const TLumoraElementList& GetChildren() const { return Children; }
  // Room for this many more children, for a caller about to append them.
  void ReserveChildren(size_t count) { Children.reserve(Children.size() + count); }
  bool IsRoot() const { return Parent == nullptr; }
  bool InNormalFlow() const;
  bool IsInline() const;
  bool IsInlineBox() const;
  bool IsBlockBox() const;
  bool IsPositioned() const { return Css->Position != TLumoraCssPosition::Static; }
  bool IsFloated() const { return Css->Float != TLumoraElementFloat::None; }
  bool IsBlockFormattingContext() const;
  // Children the anonymous-table fix-up skips.
  bool IsInsignificant() const;
  // True when the element is on this element's parent chain.
  bool IsAncestor(const TLumoraElement* element) const;

  void AddRenderItem(TLumoraRenderItem* item) { RenderItems.Add(item); }
  void ClearRenderItems() { RenderItems.Clear(); }
  TLumoraRenderItem* GetRenderItem() const;
  const TLumoraBoxRefs& GetRenderItems() const { return RenderItems; }

  // The selectors matching remembered for a tagged element; no other kind
  // is matched, so the others hold none.
  const TLumoraUsedSelectorList& GetUsedSelectors() const;
  void ClearUsedSelectors();
  // Whether a remembered selector now matches differently with pseudo-classes
  // evaluated.
  bool PseudoStateChanged();
  // Restyles, after a hover, active or focus change, every element of the
  // subtree whose remembered selectors match differently; true when any did.
  // The boxes of the restyled elements, in document coordinates, are added
  // to redrawBoxes when given.
  bool RefreshStyles(TLumoraPositionList* redrawBoxes = nullptr);

  // --- Counters and generated content (ElementCounters.cpp) ---

  const TLumoraCounterMap* GetCounters() const {
    const TLumoraCounterState* state = CounterState();
    return state && !state->Own.empty() ? &state->Own : nullptr;
  }
  void ClearCounters();
  // The value in the named list-style-type, decimal for an unknown name.
  static std::string FormatCounter(int32_t value, std::string_view styleName);
  void ResetCounter(int32_t counterId, int32_t value);
  // Saturates instead of overflowing.
  void IncrementCounter(int32_t counterId, int32_t amount);
  // The nearest element from this one up that holds the counter.
  bool FindCounter(int32_t counterId, TLumoraElement*& owner, int32_t& value) const;
  // counter(name, style)
  std::string GetCounterText(std::string_view name, std::string_view styleName) const;
  // counters(name, separator, style)
  std::string GetCountersText(const std::vector<std::string>& arguments) const;
  TLumoraElementList GetPrecedingSiblings() const;
  // A new ::before or ::after element, inserted and registered with the
  // document; null without a document.
  TLumoraElement* CreatePseudoElement(bool isBefore);
  TLumoraElement* CreateBefore() { return CreatePseudoElement(true); }
  TLumoraElement* CreateAfter() { return CreatePseudoElement(false); }
  // The element is a generated ::before or ::after element.
  bool IsGenerated() const;

  // --- Virtual operations ---

  // Adds every element of the subtree that matches, self first, in document
  // order.
  virtual void SelectAll(const TLumoraCssSelector& selector, TLumoraElementList& list);
  virtual bool AppendChild(TLumoraElement* child);
  virtual bool InsertChildBefore(TLumoraElement* child, TLumoraElement* before);
  virtual bool RemoveChild(TLumoraElement* child);
  virtual void ClearChildren();
  virtual int32_t GetId() const;
  // -1 for anonymous boxes.
  virtual int32_t GetTag() const;
  virtual std::string GetTagName() const;
  virtual void SetTagName(std::string_view name);
  virtual void SetData(std::string_view data);
  virtual void SetAttribute(std::string_view name, std::string_view value);
  virtual std::string GetAttribute(std::string_view name, std::string_view defaultValue) const;
  virtual void ApplyStylesheet(TLumoraStylesheet& sheet);
  virtual void ReapplyStyles();
  virtual void ComputeStyles(bool recursive);
  virtual int32_t SelectList(const TLumoraCssSelectorList& selectors, bool applyPseudo);
  virtual int32_t Select(const TLumoraCssSelector& selector, bool applyPseudo);
  virtual int32_t SelectCompound(const TLumoraCompoundSelector& compound, bool applyPseudo);
  // pseudoClass reports whether the ancestor's match depended on an
  // unevaluated pseudo-class.
  virtual TLumoraElement* FindAncestor(const TLumoraCssSelector& selector, bool applyPseudo,
                                       bool& pseudoClass);
  // Sibling searches are asked of the child's parent.
  virtual TLumoraElement* FindAdjacentSibling(const TLumoraElement* child,
                                              const TLumoraCssSelector& selector, bool applyPseudo,
                                              bool& pseudoClass);
  virtual TLumoraElement* FindSibling(const TLumoraElement* child,
                                      const TLumoraCssSelector& selector, bool applyPseudo,
                                      bool& pseudoClass);
  // True when the set changed.
  virtual bool SetPseudoClass(int32_t pseudoClassId, bool add);
  virtual bool IsWhiteSpace() const;
  virtual bool IsSpace() const;
  virtual bool IsComment() const;
  virtual bool IsBody() const;
  virtual bool IsBreak() const;
  virtual bool IsText() const;
  virtual bool IsReplaced() const;
  // This element as a tagged element, or null; cheaper than a dynamic_cast
  // where matching walks many elements.
  virtual TLumoraHtmlTag* AsHtmlTag() { return nullptr; }
  // Whether this element is a text or space run (TLumoraElText), told
  // without a call through its class: the styling walk asks every child.
  bool IsTextRun() const { return TextRunMark != 0; }
  // The pointer handlers answer whether a pseudo-class changed.
  virtual bool OnMouseOver();
  virtual bool OnMouseLeave();
  virtual bool OnLButtonDown();
  virtual bool OnLButtonUp(bool isClick);
  virtual bool OnDoubleClick();
  virtual void OnClick();
  virtual void OnFocus();
  virtual void OnBlur();
  virtual bool OnKeyDown(int32_t key, int32_t shift);
  // One typed character as UTF-8.
  virtual bool OnKeyPress(const std::string& text);
  virtual bool IsFocusable() const;
  // Document coordinates; true when a redraw is needed.
  virtual bool OnMouseMove(float x, float y);
  virtual bool OnMouseWheel(int32_t delta);
  // Appends the subtree's text.
  virtual void GetText(std::string& text) const;
  virtual std::string GetDisplayText() const;
  std::string GetInnerText() const;
  virtual void SetInnerText(std::string_view text);
  // Reads the attributes into the element's state and presentational hints,
  // then the subtree's, in document order; here ReadAttributeState alone.
  virtual void ParseAttributes();
  // The part of ParseAttributes that reads the element's own state (open,
  // checked, a source, a style text, ...), before its hints and children.
  // The document's first walk reads it for the element classes that
  // override it alone, as ClassReadsAttributeState lists them.
  virtual void ReadAttributeState();
  virtual TLumoraSize GetContentSize(float availableWidth);
  virtual void AddStyle(const TLumoraStyle& style);
  // x, y: the content-box origin of the item's parent in drawing
  // coordinates; clip may be null.
  virtual void Draw(float x, float y, const TLumoraPosition* clip, TLumoraRenderItem* item);
  virtual void DrawBackground(float x, float y, const TLumoraPosition* clip,
                              TLumoraRenderItem* item);
  // Structural tests, asked of the child's parent. list may be null.
  virtual bool IsNthChild(const TLumoraElement* child, int32_t a, int32_t b, bool ofType,
                          const TLumoraCssSelectorList* list);
  virtual bool IsNthLastChild(const TLumoraElement* child, int32_t a, int32_t b, bool ofType,
                              const TLumoraCssSelectorList* list);
  virtual bool IsOnlyChild(const TLumoraElement* child, bool ofType);
  virtual const TLumoraBackground* GetBackground(bool ownOnly);
  // The element's box by display type, with the boxes of its subtree; null
  // for display none.
  virtual std::unique_ptr<TLumoraRenderItem> CreateRenderItem(TLumoraRenderItem* parent);
  virtual void ResetStyle();
  virtual std::string DumpGetName() const;

 protected:
  // An element starting with the given style in place of the initial one.
  TLumoraElement(TLumoraDocument* document, const TLumoraRef<TLumoraCssProperties>& css);

  TLumoraElement* Parent = nullptr;
  TLumoraDocument* const Document;
  TLumoraElementList Children;  // not owning
  // Never null; new elements start with their document's initial style.
  TLumoraRef<TLumoraCssProperties> Css;
  TLumoraBoxRefs RenderItems;  // not owning
  // The element's counter state, kept by its document (null when it has
  // none); Make... makes it, and answers null for an element without a
  // document, which is never styled.
  TLumoraCounterState* CounterState() const;
  TLumoraCounterState* MakeCounterState();
  void DropChildCounterScopes();

 private:
  friend class TLumoraDocument;
  std::unique_ptr<TLumoraRenderItem> MakeBox(TLumoraDisplay display);

  // The element's slot in its document's registry (document order for the
  // parsed tree); set by the document.
  // Four bytes with the marks below, so that a derived class may start its
  // fields in this class's tail padding: a page of 2^30 elements would need
  // far more memory than any machine has. All ones: no slot.
  uint32_t RegistrySlot : 30 = (uint32_t{1} << 30) - 1;
  // The document holds counter state for the element.
  uint32_t HoldsCounterState : 1 = 0;

 protected:
  // Set by text and space runs alone (IsTextRun).
  uint32_t TextRunMark : 1 = 0;
};

}  // namespace lumora
