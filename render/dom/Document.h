// One parsed page: the owner of every element, the three style sheets, the
// render tree and the state of interaction. CreateFromString builds it from
// HTML text; Restyle rebuilds its styles in place after a media change or a
// details toggle.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "render/css/ComputeStyle.h"
#include "render/css/CssArena.h"
#include "render/css/FontFace.h"
#include "render/css/Stylesheet.h"
#include "render/dom/Element.h"
#include "render/dom/GeneratedContent.h"
#include "render/dom/GeneratedTextBudget.h"
#include "render/dom/StyleCache.h"
#include "render/foundation/PointerIndex.h"
#include "render/foundation/StringId.h"
#include "render/html/HtmlNode.h"
#include "render/layout/Painting.h"
#include "render/layout/RelayoutBudget.h"
#include "render/layout/RenderItem.h"

namespace lumora {

class TLumoraContainer;
class TLumoraDocument;
class TLumoraMatchState;

// A font of the document's cache, with the metrics it was made with.
struct TLumoraFontItem {
  uint64_t Font = 0;
  TLumoraFontMetrics Metrics;
};

// An author style text from a style or link element.
struct TLumoraCssText {
  std::string Text;
  std::string BaseUrl;
  std::string Media;  // a media query list; empty for all media
  // A linked sheet as the container parsed it, shared, in place of a text.
  std::shared_ptr<TLumoraLinkedSheet> Linked;
};

class TLumoraDocument : public TLumoraFontSource {
  // First, so it ends last: the page's words leave the string-id table only
  // after every element and sheet that holds their ids is gone.
  TLumoraStringIdScope FPageWords;
  // The elements of the first build and the lists they hold (children,
  // attributes, remembered selectors), in the order they were made, which is
  // the order the styling walk visits them. Second, so that it ends after
  // every element.
  TLumoraCssArena FElementArena;

 public:
  explicit TLumoraDocument(TLumoraContainer* container = nullptr);
  // Elements never free their children, so releasing the flat list in
  // reverse order tears down a tree of any depth without recursion.
  ~TLumoraDocument() override;
  TLumoraDocument(const TLumoraDocument&) = delete;
  TLumoraDocument& operator=(const TLumoraDocument&) = delete;

  // --- Building (DocumentBuild.cpp) ---

  // Parses the HTML, makes its elements, styles them with the master sheet
  // (the built-in one when masterCss is empty), the page's own style texts
  // and the user sheet under the container's media, and builds the render
  // tree unless the caller reads only the styles. The container may be null.
  static std::unique_ptr<TLumoraDocument> CreateFromString(std::string html,
                                                           TLumoraContainer* container,
                                                           std::string_view masterCss,
                                                           std::string_view userCss,
                                                           bool withRenderTree = true);
  // Registers the elements of a parse node's subtree and appends those made
  // for the node itself (one element, or the runs of a split text) to list.
  void BuildElements(const TLumoraHtmlNode& node, TLumoraElementList& list, bool splitText);
  // The element class for the tag (or the container's element), with the
  // attributes set, registered.
  TLumoraElement* CreateElement(std::string_view tagName,
                                std::span<const TLumoraHtmlAttribute> attributes = {});
  // Called by style and link elements while attributes are parsed; an empty
  // text is ignored.
  void AddStyleText(std::string_view text, std::string_view baseUrl, std::string_view media);
  // Called by link elements with the sheet the container parsed, under the
  // link's media attribute.
  void AddLinkedSheet(std::shared_ptr<TLumoraLinkedSheet> linked, std::string_view media);
  const std::vector<TLumoraCssText>& GetStyleTexts() const { return Style.Texts; }

  // --- Restyling (DocumentRestyle.cpp) ---

  // Whether the container's current media features would change which rules
  // apply. The features are not stored; false without a container.
  bool MediaChanged();
  // Restyle, unless one is running.
  void RequestRestyle();
  // Rebuilds the author sheet, the computed styles and the render tree.
  // Focus, hover, the pressed element and the selection are dropped.
  void Restyle();

  // --- Layout (DocumentLayout.cpp) ---

  // Lays the render tree out for the width, with the viewport height of the
  // container, places its positioned boxes and measures the document;
  // returns the width layout reports, 0 without a render tree.
  float Render(float maxWidth);
  // Wraps misplaced table boxes of a new render tree in anonymous table
  // boxes, before the tree is initialised (AnonymousTables.cpp).
  void FixTablesLayout();
  // The right and bottom edges of the laid-out tree.
  float GetWidth() const { return Layout.ContentWidth; }
  float GetHeight() const { return Layout.ContentHeight; }
  // Redraw rectangles of the fixed boxes, in viewport coordinates; a render
  // that places absolute or fixed boxes starts the list again.
  void AddFixedBox(const TLumoraPosition& box) { Layout.FixedBoxes.push_back(box); }
  const std::vector<TLumoraPosition>& GetFixedBoxes() const { return Layout.FixedBoxes; }
  // The target of a fragment link: the element with that id, else the first
  // whose name attribute is exactly the text; null when none.
  TLumoraElement* FindAnchor(std::string_view name) const;

  // --- Painting and the pointer (DocumentDraw.cpp) ---

  // Paints the document with its origin at (x, y) inside the clip: the root
  // element's own box, then the render tree in stacking order.
  void Draw(float x, float y, const TLumoraPosition& clip,
            TLumoraRepaint repaint = TLumoraRepaint::Once);
  // The topmost element under a document point; fixed boxes are found at
  // the client point, relative to the viewport. Null over nothing.
  TLumoraElement* GetElementAtPoint(float x, float y, float clientX, float clientY) const;
  // The text run under a document point, or the one nearest to it.
  TLumoraElement* GetTextElementAtPoint(float x, float y) const;
  TLumoraElement* GetNearestTextElement(float x, float y) const;

  // --- Pointer, focus and keys (DocumentInteraction.cpp) ---
  // Points are document coordinates in CSS px, client points the same point
  // relative to the view. Each operation answers whether the view should
  // repaint; restyles they cause add the boxes that changed to redrawBoxes.

  // Follows the mouse with :hover, tells the container which element it
  // entered and left, and sets the cursor on every call.
  bool OnMouseOver(float x, float y, float clientX, float clientY,
                   TLumoraPositionList& redrawBoxes);
  // Drops hover and a pressed element.
  bool OnMouseLeave(TLumoraPositionList& redrawBoxes);
  // Presses the element under the point (:active); a press on nothing
  // focusable drops the focus.
  bool OnLButtonDown(float x, float y, float clientX, float clientY,
                     TLumoraPositionList& redrawBoxes);
  // Releases the press; a release on the pressed element, an ancestor or a
  // descendant of it clicks.
  bool OnLButtonUp(float x, float y, float clientX, float clientY,
                   TLumoraPositionList& redrawBoxes);
  // To the element under the point only, delta as the platform gives it (120
  // a notch); false leaves the scrolling to the view.
  bool OnMouseWheel(float x, float y, int32_t delta);
  // Tab and Shift+Tab through the focusable elements in document order,
  // wrapping; false when none is focusable.
  bool FocusNext();
  bool FocusPrevious();
  // To the focused element; false when nothing has focus.
  bool KeyDown(int32_t key, int32_t shift);
  // Typed text as UTF-8.
  bool KeyPress(const std::string& text);
  bool DoubleClickFocused();
  bool MouseMoveFocused(float x, float y);
  // The caret of a focused text field in document coordinates and its line
  // height; false when no text field has focus.
  bool GetCaretPos(float& x, float& y, float& height) const;

  // --- Text selection (DocumentSelection.cpp) ---
  // Offsets are bytes of a run's display text. The view drives a mouse
  // selection: StartSelection on a press, ExtendSelection while dragging,
  // EndSelection on the release; SelectWordAt on a double click, then
  // ExtendWordSelection while dragging.

  void StartSelection(float x, float y);
  // True when the selection changed.
  bool ExtendSelection(float x, float y);
  // The whole word run under the point; false over a space or nothing.
  bool SelectWordAt(float x, float y);
  // Whole runs from the double-clicked word to the run under the point.
  bool ExtendWordSelection(float x, float y);
  void EndSelection() { Selection.Selecting = false; }
  bool IsSelecting() const { return Selection.Selecting; }
  // The selection as plain text: fully selected runs in their source case,
  // one line feed where the selection passes into another block.
  std::string GetSelectedText() const;
  // Puts the selected text on the container's clipboard; false when nothing
  // is selected or there is no container.
  bool CopySelection();
  // Selects from a byte offset in one run's display text to an offset in
  // another's, in either document order; the runs between are collected.
  void SelectRuns(TLumoraElement* start, int32_t startOffset, TLumoraElement* end,
                  int32_t endOffset);
  // Every text run from the first to the last; nothing with fewer than two.
  void SelectAll();
  void ClearSelection();
  bool HasSelection() const { return !Selection.Runs.empty(); }
  // The selected byte range of one run's display text, for painting; false
  // when none of it is selected.
  bool GetSelectionRange(const TLumoraElement* run, int32_t& from, int32_t& to) const;

  // --- Registry ---

  TLumoraContainer* GetContainer() const { return Container; }
  // Takes the element over; registration order is document order for the
  // parsed tree.
  TLumoraElement* AddElement(std::unique_ptr<TLumoraElement> element);
  // Releases the element and its subtree, each element's children last first
  // before the element itself. It does not detach the element from its
  // parent: a caller that keeps the parent detaches first.
  void RemoveElement(TLumoraElement* element);
  // Safe to ask of a pointer that may have been released.
  bool IsRegistered(const TLumoraElement* element) const;
  // The registered elements in registration order.
  TLumoraElementList GetElements() const;
  int32_t ElementCount() const { return static_cast<int32_t>(FElements.size() - FHoles); }

  // What few elements hold is kept here rather than in every element: a
  // page has an element for every word and every space. Entries go with
  // their elements.
  std::unordered_map<const TLumoraElement*, TLumoraCounterState>& CounterStates() {
    return FCounterStates;
  }
  // The displayed copies of text runs that show their text transformed.
  std::unordered_map<const TLumoraElement*, std::string>& TransformedTexts() {
    return FTransformedTexts;
  }

  void AddTabular(TLumoraRenderItem* item) { Layout.TabularItems.push_back(item); }
  // Boxes keep measures for one pass; each layout from the root starts one.
  uint64_t NewLayoutPass() { return ++Layout.Pass; }
  // Shared by every layout pass of one Render, the positioned boxes' too.
  TLumoraRelayoutBudget& GetRelayoutBudget() { return Layout.RelayoutBudget; }

  // --- Fonts and lengths (DocumentServices.cpp) ---

  // The cached font of the description, made on the first request; a size
  // of 0 gives no font and zeroed metrics without touching the cache.
  uint64_t GetFont(const TLumoraFontDescription& description, TLumoraFontMetrics& metrics) override;
  // Makes the font through the container and caches it, also when the
  // container makes none, so it is not asked again.
  uint64_t CreateFont(const TLumoraFontDescription& description, TLumoraFontMetrics& metrics);
  int32_t FontCount() const { return static_cast<int32_t>(Fonts.Cache.size()); }
  TLumoraFontFaceRegistry* GetFontFaces() override { return &Fonts.Faces; }
  // A length in CSS px for layout: percentages of base, the pixel part of a
  // calc length, rem against the root element's font size, viewport units
  // against the media.
  float ToPixels(const TLumoraCssLength& length, const TLumoraFontMetrics& fontMetrics,
                 float base) const;

  // :lang(): ASCII case ignored; a language without region matches the same
  // language with one; else the culture must equal it.
  bool MatchLang(std::string_view lang) const;
  // The first element whose id equals the text, ASCII case ignored. An id no
  // element can have is not added to the string-id table.
  TLumoraElement* FindElementById(std::string_view id) const;
  // What selector matching remembers during a restyle, and its budget
  // (SelectorMatching.h).
  TLumoraMatchState& GetMatchState();
  // The sheets the styling walk matches each element against before
  // computing its style, in cascade order; empty outside that walk.
  const std::vector<TLumoraStylesheet*>& PendingSheets() const { return FPendingSheets; }
  // The pending sheet after whose rules each element places its
  // presentational hints: the built-in sheet when the walk matches it too
  // (a first build); null otherwise.
  const TLumoraStylesheet* HintsFollowSheet() const { return FHintsFollow; }
  // The generated text its ::before and ::after elements hold.
  TLumoraGeneratedTextBudget& GetGeneratedText() { return FGeneratedText; }
  TLumoraContentCache& GetContentCache() { return FContentCache; }

  // --- Shared styles (StyleSharing.cpp) ---

  // The style a new element starts with: one object for all elements, and
  // one for all text runs.
  TLumoraRef<TLumoraCssProperties> InitialStyle(bool textRun);
  // The style of a text run under a parent of this style: runs take their
  // style from the parent alone, so runs under equal parents share one.
  TLumoraRef<TLumoraCssProperties> TextRunStyle(const TLumoraRef<TLumoraCssProperties>& parent);
  // The style with display none, one object for all elements hidden from
  // the same style (the content of a closed details element).
  TLumoraRef<TLumoraCssProperties> HiddenStyle(const TLumoraRef<TLumoraCssProperties>& shown);
  // The styling walk names, before it styles a child, the child's previous
  // tagged sibling, which the child may take its computed style from
  // (TLumoraHtmlTag::ComputeStyles). Taking clears it.
  void OfferStyleOf(TLumoraHtmlTag* previous, const TLumoraElement* child) {
    SharedStyles.Offered = previous;
    SharedStyles.OfferedTo = child;
  }
  TLumoraHtmlTag* TakeOfferedStyle(const TLumoraElement* child) {
    TLumoraHtmlTag* offered = SharedStyles.OfferedTo == child ? SharedStyles.Offered : nullptr;
    SharedStyles.Offered = nullptr;
    SharedStyles.OfferedTo = nullptr;
    return offered;
  }
  // The document-wide cache of one styling walk: an element whose every
  // input of the computation equals that of an element styled earlier in
  // the walk takes that element's style. The outermost walk starts and ends
  // with it empty, so nothing outside the walk (rules, viewport, root
  // style) can change under it.
  void BeginStyleWalk() {
    if (SharedStyles.Walks++ == 0) SharedStyles.ForgetWalk();
  }
  void EndStyleWalk() {
    if (--SharedStyles.Walks == 0) SharedStyles.ForgetWalk();
  }
  // Null outside a walk or when no element with inputs equal to those of
  // the element (hashed to hash, DocumentWideStyleKey) was kept.
  const TLumoraRef<TLumoraCssProperties>* FindCachedStyle(const TLumoraHtmlTag& element,
                                                          uint64_t hash) const;
  void CacheStyle(const TLumoraHtmlTag& element, uint64_t hash);
  // The same for matching, within the styling walk: an element whose
  // matching inputs equal those of an element matched earlier in the walk
  // (hashed to hash, MatchedLikeKey), whose rules every element with those
  // inputs matches alike, takes that element's matched rules and is given
  // its style; null when none was kept.
  const TLumoraRef<TLumoraCssProperties>* TakeMatchesOfLike(TLumoraHtmlTag& element,
                                                            uint64_t hash) const;
  void CacheMatches(const TLumoraHtmlTag& element, uint64_t hash);

  // --- State read from outside ---

  TLumoraElement* GetRootElement() const { return Root; }
  // For trees built by hand; CreateFromString sets the parsed root.
  void SetRootElement(TLumoraElement* root) { Root = root; }
  TLumoraRenderItem* GetRootRenderItem() const { return Layout.RootItem.get(); }
  const TLumoraStylesheet& GetMasterSheet() const { return *Style.Master; }
  const TLumoraStylesheet& GetAuthorSheet() const { return *Style.Author; }
  bool IsRestyling() const { return Style.Restyling; }
  const std::vector<TLumoraRenderItem*>& GetTabularItems() const { return Layout.TabularItems; }
  // The media environment that viewport units and media queries read: the
  // container's, taken when the document is built or restyled.
  const TLumoraMediaFeatures& GetMedia() const { return Style.Media; }
  void SetMedia(const TLumoraMediaFeatures& media) { Style.Media = media; }
  TLumoraQuirksMode GetQuirksMode() const { return Style.QuirksMode; }
  void SetQuirksMode(TLumoraQuirksMode mode) { Style.QuirksMode = mode; }
  // What :lang() matches; see MatchLang.
  void SetLanguage(std::string_view language, std::string_view culture);
  // The container the document talks to from now on: the next restyle reads
  // its media. A font handle means something only to the container that made
  // it, so the fonts made so far go back to the old container; computed
  // styles hold their handles until the next Restyle, which must come before
  // any layout or painting.
  void SetContainer(TLumoraContainer* container);
  TLumoraElement* GetHoverElement() const { return Pointer.Hover; }
  TLumoraElement* GetActiveElement() const { return Pointer.Active; }
  TLumoraElement* GetFocusedElement() const { return Focus.Element; }
  // Where the last left-button press was, in document coordinates.
  float GetMouseDownX() const { return Pointer.MouseDownX; }
  float GetMouseDownY() const { return Pointer.MouseDownY; }
  // Moves the keyboard focus, with :focus, OnBlur and OnFocus and the
  // restyles they cause; null removes it.
  void SetFocus(TLumoraElement* element);
  // Called after every Restyle.
  void SetOnRestyled(std::function<void(TLumoraDocument*)> handler) {
    OnRestyled = std::move(handler);
  }

 private:
  void UpdateSelectedSet();
  // The run under a point, or the nearest one; null without a render tree.
  TLumoraElement* SelectionRunAt(float x, float y) const;
  // The byte offset in the run's display text nearest to document x.
  int32_t CharIndexAt(const TLumoraElement* run, float x) const;
  // Restyles what the pointer state changed, from the root.
  void RefreshPointerStyles(TLumoraPositionList& redrawBoxes);
  // A document with a root and a render tree takes pointer input.
  bool TakesPointer() const { return Root && Layout.RootItem; }

  // Tests set interaction state directly, without a laid-out page.
  friend struct TLumoraDocumentTestAccess;

  // Where styles come from: the three sheets, the page's style texts and
  // what they are matched under.
  struct TStyleState {
    std::unique_ptr<TLumoraStylesheet> Author = std::make_unique<TLumoraStylesheet>();
    // Shared with the other documents of the container when built in.
    std::shared_ptr<TLumoraStylesheet> Master = std::make_shared<TLumoraStylesheet>();
    std::unique_ptr<TLumoraStylesheet> User = std::make_unique<TLumoraStylesheet>();
    std::vector<TLumoraCssText> Texts;
    TLumoraMediaFeatures Media;
    TLumoraQuirksMode QuirksMode = qmNoQuirks;
    std::string Language;
    std::string Culture;
    bool Restyling = false;
  };

  struct TFontState {
    TLumoraFontFaceRegistry Faces;
    std::unordered_map<std::string, TLumoraFontItem> Cache;  // by description key
  };

  // The render tree and what layout keeps beside it.
  struct TLayoutState {
    std::unique_ptr<TLumoraRenderItem> RootItem;
    float ContentWidth = 0, ContentHeight = 0;
    std::vector<TLumoraPosition> FixedBoxes;
    std::vector<TLumoraRenderItem*> TabularItems;  // not owning
    uint64_t Pass = 0;
    TLumoraRelayoutBudget RelayoutBudget;
    // What the first of repeated painting walks saw of the boxes.
    TLumoraBandIndex BandIndex;

    void Clear();
  };

  // Elements the pointer is over and has pressed, not owning.
  struct TPointerState {
    TLumoraElement* Hover = nullptr;
    TLumoraElement* Active = nullptr;
    float MouseDownX = 0, MouseDownY = 0;

    void Forget(const TLumoraElement* element);
  };

  struct TFocusState {
    TLumoraElement* Element = nullptr;  // not owning

    void Forget(const TLumoraElement* element);
  };

  // The text selection between two runs, not owning.
  struct TSelectionState {
    TLumoraElement* Start = nullptr;
    TLumoraElement* End = nullptr;
    TLumoraElement* Anchor = nullptr;
    int32_t StartOffset = 0, EndOffset = 0;
    int32_t StartIndex = -1, EndIndex = -1;
    bool Selecting = false;
    std::unordered_set<const TLumoraElement*> Runs;

    void Forget(const TLumoraElement* element);
  };

  TLumoraContainer* Container;
  TLumoraElement* Root = nullptr;  // not owning
  TStyleState Style;
  TFontState Fonts;
  TLayoutState Layout;
  TPointerState Pointer;
  TFocusState Focus;
  TSelectionState Selection;
  std::function<void(TLumoraDocument*)> OnRestyled;
  // Released slots are null until the list is compacted.
  std::vector<std::unique_ptr<TLumoraElement>> FElements;
  std::unordered_map<const TLumoraElement*, TLumoraCounterState> FCounterStates;
  std::unordered_map<const TLumoraElement*, std::string> FTransformedTexts;
  size_t FHoles = 0;
  std::vector<TLumoraStylesheet*> FPendingSheets;
  TLumoraStylesheet* FHintsFollow = nullptr;
  // The registered addresses, for asking about pointers that may be stale;
  // made on the first such question and kept up to date from then on, so
  // building a page never pays for it.
  mutable std::unique_ptr<TLumoraPointerIndex<TLumoraElement>> FRegistered;
  // The registry slot of a live element of this document, or null.
  std::optional<size_t> SlotOf(const TLumoraElement* element) const;
  // AddElement for an element just made, which cannot be registered yet:
  // building a page registers every element, so the checks are left out.
  TLumoraElement* RegisterNew(std::unique_ptr<TLumoraElement>&& element) {
    TLumoraElement* raw = element.get();
    raw->RegistrySlot = static_cast<uint32_t>(FElements.size());
    if (FRegistered) FRegistered->Insert(raw, 0);
    FElements.push_back(std::move(element));
    return raw;
  }
  std::unique_ptr<TLumoraMatchState> FMatchState;
  struct TSharedStyles {
    TLumoraRef<TLumoraCssProperties> Initial;
    TLumoraRef<TLumoraCssProperties> InitialTextRun;
    // Styles made from others, by the styles they were made from: a page's
    // runs alternate among the styles of all its kinds of text elements.
    struct TDerivedStyles {
      struct TMade {
        TLumoraRef<TLumoraCssProperties> Source;
        TLumoraRef<TLumoraCssProperties> Made;
      };
      std::unordered_map<const TLumoraCssProperties*, TMade> Made;
      // The entry asked for last: a parent's runs ask for the same one in
      // turn. Map entries keep their addresses until the map is emptied.
      const TMade* Last = nullptr;
      // The style made from source, made by make when none is kept.
      template <class TMake>
      TLumoraRef<TLumoraCssProperties> Get(const TLumoraRef<TLumoraCssProperties>& source,
                                           TMake make);
    };
    TDerivedStyles Runs;
    TDerivedStyles Hidden;
    TLumoraHtmlTag* Offered = nullptr;
    const TLumoraElement* OfferedTo = nullptr;
    TLumoraStyleCache Cache;
    // Elements whose matched rules others with equal matching inputs take.
    TLumoraStyleCache Matched;
    int Walks = 0;
    void ForgetWalk() {
      Cache = TLumoraStyleCache();
      Matched = TLumoraStyleCache();
    }
  } SharedStyles;
  TLumoraGeneratedTextBudget FGeneratedText;
  TLumoraContentCache FContentCache;

  static void AddTextRun(std::string_view token, bool isSpace, void* context);
  // CreateElement with the parser's id of the name, kTagOther when the name
  // is not exactly a known one.
  // Built elements whose class reads attributes go on readers when given.
  // plain, when given, is set to the element when its class takes children
  // plainly (ClassTakesChildrenPlainly), else to null.
  TLumoraElement* MakeElement(std::string_view tagName,
                              std::span<const TLumoraHtmlAttribute> attributes, TLumoraTagId known,
                              TLumoraElementList* readers, TLumoraHtmlTag** plain = nullptr);
  // The state a built tree's elements read from their attributes (style
  // texts, sources, checked boxes), as the first ParseAttributes walk reads
  // it, but not their presentational hints: the styling walk places those
  // after the built-in sheet's rules. False, having read nothing, when the
  // container supplied elements, whose tree behaviour is their own: that
  // tree takes the walks one by one (StyleApplication.cpp).
  bool ReadBuiltAttributeStates(TLumoraElement& root);
  // What that needs of the build: the elements that read attributes, in
  // document order, and whether the container supplied any element.
  struct TAttributeBuild {
    TLumoraElementList Readers;
    bool Foreign = false;
    // Whether a parent refused a child, which then stays outside the tree,
    // and how deep the elements nest: with one top element, no refusal and
    // the nesting bound kept, every reader is one the walk would reach.
    bool Refused = false;
    int Tops = 0;  // elements made without a parent node
    int Depth = 0;
    int MaxDepth = 0;
  } FAttributeBuild;
  // The elements made for the children of the nodes being built, each
  // node's above the mark it took: one list for the whole build instead of
  // one per element.
  TLumoraElementList FBuildChildren;
  // The initial run style the built runs start with, fetched once.
  TLumoraRef<TLumoraCssProperties> FBuildRunStyle;
  void ParseStyleTexts();
  // Computes the styles of the tree from the root, matching the built-in
  // sheet when given, then the author's and the user's sheets (each that
  // has rules) against each element of the same walk just before its style.
  void MatchSheetsAndComputeStyles(TLumoraElement& root, TLumoraStylesheet* builtIn = nullptr);
  // Frees one element and nothing below it.
  void ReleaseOne(const TLumoraElement* element);
  void ForgetReferences(const TLumoraElement* element);
  void Compact();
  // Gives the fonts and the loaded font faces back to the container.
  void ReleaseFonts();
  void ReleaseFontFaces();
};

}  // namespace lumora
