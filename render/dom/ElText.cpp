/*
 * Holds a run's characters, derives its style from its parent and works out which text it shows
 * and how large that is. Styling enters through ComputeStyles or directly through TakeRunStyle,
 * which picks the run's own text, one space or a transformed copy, and then sets the height and
 * either the width or a note to measure it later. The Shown field and the document's map of
 * transformed texts have to change together, since lookup and removal both go by Shown.
 */
#include "render/dom/ElText.h"

#include <cstring>
#include <stdexcept>

#include "render/dom/Document.h"
#include "render/dom/HtmlTag.h"
#include "render/paint/Container.h"

namespace lumora {

namespace {

// Works in one pass into a new string, so inserted text is not searched again; a text without the
// character returns before anything is allocated.
void ReplaceAll(std::string& text, char from, std::string_view to) {
  if (text.find(from) == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == from)
      out += to;
    else
      out += c;
  }
  text = std::move(out);
}

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

TLumoraRef<TLumoraCssProperties> InitialRunStyle(TLumoraDocument* document) {
  if (document) return document->InitialStyle(true);
  auto style = MakeStyleRef<TLumoraCssProperties>();
  style->Display = TLumoraDisplay::InlineText;
  return style;
}

// Whether the text holds a tab, or with lineBreaks a line feed or carriage
// return: one pass over the bytes, as most runs hold none.
bool HoldsReplacedControls(std::string_view text, bool lineBreaks) {
  // The test against '\r' comes first because it turns away ordinary letters with one comparison.
  // Without the cast, UTF-8 bytes of 128 and up would be negative where char is signed and would
  // go on to the further tests.
  for (const char c : text)
    if (static_cast<unsigned char>(c) <= '\r' &&
        (c == '\t' || (lineBreaks && (c == '\n' || c == '\r'))))
      return true;
  return false;
}

bool IsLineFeed(std::string_view text) { return text.size() == 1 && text[0] == '\n'; }

// A space run under these collapses to one space.
bool SpacesCollapse(TLumoraWhiteSpace ws) {
  using enum TLumoraWhiteSpace;
  // PreLine is in this list and in that of LineFeedsBreak: its spaces collapse while its line
  // feeds still break.
  return ws == Normal || ws == Nowrap || ws == PreLine;
}

// A line feed run under these is a forced break.
bool LineFeedsBreak(TLumoraWhiteSpace ws) {
  using enum TLumoraWhiteSpace;
  return ws == Pre || ws == PreLine || ws == PreWrap;
}

}  // namespace

// What is not copied here, the colour for one, keeps its initial value in the run, so code that
// needs the parent's value cannot read it from the run's style.
TLumoraRef<TLumoraCssProperties> MakeTextRunStyle(const TLumoraCssProperties& parent,
                                                  const TLumoraCssProperties& initial) {
  auto run = MakeStyleRef<TLumoraCssProperties>(initial);
  TLumoraCssProperties& css = *run;
  css.LineHeight = parent.LineHeight;
  css.LineHeightPx = parent.LineHeightPx;
  css.FontHandle = parent.FontHandle;
  css.FontMetrics = parent.FontMetrics;
  css.WhiteSpace = parent.WhiteSpace;
  css.OverflowWrap = parent.OverflowWrap;
  css.TextTransform = parent.TextTransform;
  css.SetFontSize(parent.GetFontSize());
  // The run moves with a relatively positioned parent.
  if (parent.Position == TLumoraCssPosition::Relative) {
    css.Position = TLumoraCssPosition::Relative;
    css.Left = parent.Left;
    css.Top = parent.Top;
    css.Right = parent.Right;
    css.Bottom = parent.Bottom;
  }
  return run;
}

TLumoraRunText::TLumoraRunText(std::string_view text) {
  // Length has 32 bits; a larger size would be cut short and no longer match the stored bytes.
  if (text.size() > UINT32_MAX) throw std::length_error("a text run past 4 GiB");
  Length = static_cast<uint32_t>(text.size());
  if (Length <= InlineCapacity) {
    std::memcpy(Bytes, text.data(), Length);
    return;
  }
  auto* chars = static_cast<char*>(AllocateElementCell(Length));
  std::memcpy(chars, text.data(), Length);
  // Bytes is aligned to 4, which may be too little for a pointer, so the pointer is copied in and
  // out as bytes. Length alone tells the two forms apart: 12 characters sit in the object, 13 are
  // stored outside.
  std::memcpy(Bytes, &chars, sizeof chars);
}

TLumoraRunText::~TLumoraRunText() {
  if (Length > InlineCapacity) FreeElementCell(const_cast<char*>(Chars()), Length);
}

const char* TLumoraRunText::Chars() const {
  if (Length <= InlineCapacity) return Bytes;
  const char* chars;
  std::memcpy(&chars, Bytes, sizeof chars);
  return chars;
}

TLumoraElText::TLumoraElText(std::string_view text, TLumoraDocument* document)
    : TLumoraElement(document, InitialRunStyle(document)), Text(text) {
  TextRunMark = 1;
}

TLumoraElText::TLumoraElText(std::string_view text, TLumoraDocument* document,
                             const TLumoraRef<TLumoraCssProperties>& initial)
    : TLumoraElement(document, initial), Text(text) {
  TextRunMark = 1;
}

// The document's map is keyed by the run's address, so an entry left behind could be taken for
// that of a later run at the same address. The document must still exist if the run shows a
// transformed copy.
TLumoraElText::~TLumoraElText() { DropTransformedCopy(); }

// Valid while Shown is Transformed; the lookup does not check for a missing entry.
const std::string& TLumoraElText::TransformedCopy() const {
  return Document->TransformedTexts().find(this)->second;
}

void TLumoraElText::DropTransformedCopy() {
  if (Shown == TShown::Transformed) {
    Document->TransformedTexts().erase(this);
    Shown = TShown::Own;
  }
}

TLumoraElSpace::TLumoraElSpace(std::string_view text, TLumoraDocument* document)
    : TLumoraElText(text, document) {
  SpaceRun = true;
}

TLumoraElSpace::TLumoraElSpace(std::string_view text, TLumoraDocument* document,
                               const TLumoraRef<TLumoraCssProperties>& initial)
    : TLumoraElText(text, document, initial) {
  SpaceRun = true;
}

// A parent that is not an HTML tag gives no container, and the run then gets a height but a width
// of 0.
void TLumoraElText::ComputeStyles(bool) {
  if (!Parent) return;
  const TLumoraHtmlTag* tag = Parent->AsHtmlTag();
  TLumoraContainer* container = tag ? tag->GetContainer() : nullptr;
  if (Document) {
    TakeRunStyle(Document->TextRunStyle(Parent->GetSharedCss()), container);
  } else {
    TLumoraCssProperties initial;
    initial.Display = TLumoraDisplay::InlineText;
    TakeRunStyle(MakeTextRunStyle(Parent->GetCss(), initial), container);
  }
}

void TLumoraElText::TakeRunStyle(const TLumoraRef<TLumoraCssProperties>& style,
                                 TLumoraContainer* container) {
  // A closed details element may have hidden the run.
  if (Css->Display != TLumoraDisplay::InlineText) SiblingPositionsChanged();
  // The display test above needs the old style, so the swap comes after it.
  Css = style;
  const TLumoraCssProperties& css = *Css;
  const TLumoraWhiteSpace whiteSpace = css.WhiteSpace;
  DrawSpaces = css.FontMetrics.DrawSpaces;
  Width = 0;
  Height = 0;
  WidthPending = false;

  // What IsWhiteSpace and IsBreak answer, without their virtual calls. The
  // text's copy is made apart: most runs show their text as it is.
  DropTransformedCopy();
  // Shown may change from here on because the old copy is already dropped; DropTransformedCopy
  // reads Shown to know whether there is one.
  if (SpaceRun && SpacesCollapse(whiteSpace)) {
    Shown = TShown::OneSpace;
  } else if (css.TextTransform != TLumoraTextTransform::None ||
             HoldsReplacedControls(Text, whiteSpace == TLumoraWhiteSpace::Normal)) {
    TransformText(css, container);
  } else {
    Shown = TShown::Own;
  }

  // Leaves the run at 0 x 0. A "\n" run under pre-line gets here too: it shows one space but takes
  // no room.
  if (css.FontHandle == 0 || (SpaceRun && LineFeedsBreak(whiteSpace) && IsLineFeed(Text))) return;
  Height = css.FontMetrics.Height;
  const std::string_view displayed = ShownText();
  if (displayed.empty() || !container) return;
  // MeasureWidth asks the document's container, so the width can wait only if that is the
  // container given here; another one has to measure now.
  if (Document && container == Document->GetContainer())
    WidthPending = true;
  else
    Width = container->TextWidth(displayed, css.FontHandle);
}

void TLumoraElText::TransformText(const TLumoraCssProperties& css, TLumoraContainer* container) {
  // A run outside any document (none is ever styled) shows its own text.
  if (!Document) {
    Shown = TShown::Own;
    return;
  }
  std::string& shown = Document->TransformedTexts()[this];
  // Starts from the original text at each styling, so a transform is not applied on top of an
  // earlier one.
  shown.assign(Text.View());
  Shown = TShown::Transformed;
  if (css.TextTransform != TLumoraTextTransform::None) {
    if (container) container->TransformText(shown, css.TextTransform);
    return;
  }
  // Under normal, "a\tb\n" becomes "a    b": the tab turns into four spaces and the line feed
  // goes.
  ReplaceAll(shown, '\t', "    ");
  if (css.WhiteSpace == TLumoraWhiteSpace::Normal) {
    ReplaceAll(shown, '\n', "");
    ReplaceAll(shown, '\r', "");
  }
}

void TLumoraElText::MeasureWidth() const {
  WidthPending = false;
  TLumoraContainer* container = Document ? Document->GetContainer() : nullptr;
  Width = container ? container->TextWidth(ShownText(), Css->FontHandle) : 0;
}

void TLumoraElText::GetText(std::string& text) const { text += Text.View(); }

std::string TLumoraElText::GetDisplayText() const { return std::string(ShownText()); }

TLumoraSize TLumoraElText::GetContentSize(float) { return TLumoraSize::Create(GetWidth(), Height); }

std::string TLumoraElText::DumpGetName() const { return "text: \"" + Escaped(Text) + "\""; }

// Looks at the text as created, since the shown copy may hold four spaces instead of the tab. A
// run of two tabs does not count.
bool IsKeptTab(const TLumoraElement& element) {
  if (!element.IsSpace()) return false;
  // Other elements may call themselves space (a test's stand-in runs).
  const auto* run = dynamic_cast<const TLumoraElText*>(&element);
  return run && run->GetRunText() == "\t" && !SpacesCollapse(run->GetCss().WhiteSpace);
}

bool TLumoraElSpace::IsWhiteSpace() const { return SpacesCollapse(Css->WhiteSpace); }

bool TLumoraElSpace::IsBreak() const {
  return LineFeedsBreak(Css->WhiteSpace) && IsLineFeed(Text);
}

std::string TLumoraElSpace::DumpGetName() const { return "space: \"" + Escaped(Text) + "\""; }

}  // namespace lumora
