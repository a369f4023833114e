/*
 * Implements the small elements that mostly translate HTML attributes into something else. The
 * presentational ones add properties to their own style block, while link, title and base report
 * to the container as their attributes are read. Script and style take in their children's text
 * instead of building a subtree, and style hands the joined text to the document. Attributes that
 * are missing or not understood mostly add nothing, which leaves the style to other rules.
 */
#include "render/dom/ElMisc.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "render/dom/Document.h"
#include "render/foundation/StrUtils.h"
#include "render/foundation/StringId.h"
#include "render/layout/RenderItem.h"
#include "render/paint/Container.h"

namespace lumora {

namespace {

// Sign and digits, the whole text.
std::optional<int32_t> WholeInteger(std::string_view text) {
  // from_chars accepts a minus but not a plus, so a leading plus is dropped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  // Parsing stops at the first character that is no digit, so "12px" ends before the end of the
  // text and is refused. A number beyond 32 bits sets the error.
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

void AddIfPresent(TLumoraStyle& style, int32_t id, const std::string& value) {
  if (!value.empty()) style.AddProperty(id, value, std::string(), false);
}

}  // namespace

// --- Body ---

void TLumoraElBody::ComputeStyles(bool recursive) {
  // The base pass comes first, so that the overflow it leaves is the one tested and overridden
  // below.
  TLumoraHtmlTag::ComputeStyles(recursive);
  if (Css->Overflow != TLumoraCssOverflow::Visible && Parent &&
      Parent->GetCss().Overflow == TLumoraCssOverflow::Visible)
    GetCssForWrite().Overflow = TLumoraCssOverflow::Visible;
}

void TLumoraElBody::ParseOwnAttributes() {
  AddIfPresent(Block(), psid_background_color, GetAttribute("bgcolor", ""));
  AddIfPresent(Block(), psid_color, GetAttribute("text", ""));
}

// --- Presentational attributes ---

void TLumoraElDiv::ParseOwnAttributes() {
  const std::string align = GetAttribute("align", "");
  if (!align.empty()) HtmlAlignToCss(align);
}

void TLumoraElPara::ParseOwnAttributes() {
  const std::string align = GetAttribute("align", "");
  if (!align.empty()) HtmlAlignToCss(align);
}

const char* TLumoraElFont::FontSizeKeyword(std::string_view size) {
  int32_t n = 3;
  if (!size.empty() && (size.front() == '+' || size.front() == '-')) {
    // Relative to the default size 3, in 64 bits so no value overflows.
    const int64_t offset = WholeInteger(size).value_or(0);
    // "-2" gives 1 and so x-small; "+9" gives 12, clamped to 7, and so xx-large. The clamp also
    // makes the narrowing cast lossless.
    n = static_cast<int32_t>(std::clamp<int64_t>(offset + 3, -1, 7));
  } else {
    n = WholeInteger(size).value_or(3);
  }
  if (n < 2) return "x-small";
  static const char* const names[] = {"small", "medium", "large", "x-large"};
  // The return above and the test for 6 leave 2 to 5 for the table, so the index runs from 0 to 3;
  // size 3 picks names[1], medium.
  return n >= 6 ? "xx-large" : names[n - 2];
}

void TLumoraElFont::ParseOwnAttributes() {
  AddIfPresent(Block(), psid_color, GetAttribute("color", ""));
  AddIfPresent(Block(), psid_font_family, GetAttribute("face", ""));
  const std::string size = GetAttribute("size", "");
  if (!size.empty()) Block().AddProperty(psid_font_size, FontSizeKeyword(size), std::string(), false);
}

void TLumoraElOl::ParseOwnAttributes() {
  // Compared with its case kept, since "a" and "A" name different numberings. Any other value adds
  // no property.
  const std::string type = GetAttribute("type", "");
  const char* listStyle = nullptr;
  if (type == "1")
    listStyle = "decimal";
  else if (type == "a")
    listStyle = "lower-alpha";
  else if (type == "A")
    listStyle = "upper-alpha";
  else if (type == "i")
    listStyle = "lower-roman";
  else if (type == "I")
    listStyle = "upper-roman";
  if (listStyle) Block().AddProperty(psid_list_style_type, listStyle, std::string(), false);
  const std::string align = GetAttribute("align", "");
  if (!align.empty()) HtmlAlignToCss(align);
}

void TLumoraElUl::ParseOwnAttributes() {
  // Case carries no meaning for bullets, so "Disc" is accepted as "disc".
  const std::string type = LowerCaseAscii(GetAttribute("type", ""));
  if (type == "disc" || type == "circle" || type == "square")
    Block().AddProperty(psid_list_style_type, type, std::string(), false);
  const std::string align = GetAttribute("align", "");
  if (!align.empty()) HtmlAlignToCss(align);
}

void TLumoraElHr::ParseOwnAttributes() {
  const std::string color = GetAttribute("color", "");
  const std::string size = GetAttribute("size", "");
  // Present with any value, an empty one too.
  const bool noShade = GetAttribute("noshade", "\x01") != "\x01";
  if (noShade || !color.empty())
    Block().AddProperty(psid_border_style, "solid", std::string(), false);
  if (!color.empty()) {
    Block().AddProperty(psid_border_color, color, std::string(), false);
    Block().AddProperty(psid_background_color, color, std::string(), false);
  }
  // The size takes in the top and bottom borders, so 2 comes off for the height: 5 gives 3, while
  // 1 and 2 give 0. Zero, negative and malformed sizes set no height.
  if (std::optional<int32_t> n = WholeInteger(size); n && *n >= 1) {
    SetPixelsFromAttr(psid_height, std::to_string(std::max(*n - 2, 0)));
    // With no height left, the top and bottom borders would draw two lines, so a solid rule of
    // size 1 gives up the bottom one.
    if (*n == 1 && (noShade || !color.empty()))
      Block().AddProperty(psid_border_bottom_width, "0px", std::string(), false);
  }
  SetDimensionFromAttr(psid_width, GetAttribute("width", ""));
}

// --- Document-level elements ---

void TLumoraElLink::ReadAttributeState() {
  TLumoraContainer* container = GetContainer();
  const std::string href = GetAttribute("href", "");
  bool handled = false;
  // The whole rel value has to match, so "alternate stylesheet" goes to the container's Link
  // below.
  if (SameTextAscii(GetAttribute("rel", ""), "stylesheet") && !href.empty() && container) {
    const std::string media = GetAttribute("media", "");
    if (Document) {
      // The container may hand the same parsed sheet to every link to it.
      std::shared_ptr<TLumoraLinkedSheet> sheet =
          container->ImportStylesheet(Document, href, media, Document->GetQuirksMode());
      // Without a sheet the link stays unhandled and is passed to the container like any other.
      if (sheet) {
        Document->AddLinkedSheet(std::move(sheet), media);
        handled = true;
      }
    }
  }
  if (!handled && container) container->Link(Document, this);
  TLumoraHtmlTag::ReadAttributeState();
}

void TLumoraElTitle::ReadAttributeState() {
  // Takes the inner text as it stands now, so the title's children have to be in place before this
  // runs.
  if (TLumoraContainer* container = GetContainer()) container->SetCaption(GetInnerText());
  TLumoraHtmlTag::ReadAttributeState();
}

void TLumoraElBase::ReadAttributeState() {
  const std::string href = GetAttribute("href", "");
  if (TLumoraContainer* container = GetContainer(); container && !href.empty())
    container->SetBaseUrl(href);
  TLumoraHtmlTag::ReadAttributeState();
}

// --- Script and style ---

bool TLumoraElScript::AppendChild(TLumoraElement* child) {
  // Copies the text and does not keep the child. A null child adds nothing and still returns true.
  if (child) child->GetText(ScriptText);
  return true;
}

int32_t TLumoraElScript::GetTag() const { return psid_script; }

std::unique_ptr<TLumoraRenderItem> TLumoraElScript::CreateRenderItem(TLumoraRenderItem*) {
  return nullptr;
}

std::unique_ptr<TLumoraRenderItem> TLumoraElComment::CreateRenderItem(TLumoraRenderItem*) {
  return nullptr;
}

bool TLumoraElStyle::AppendChild(TLumoraElement* child) {
  // Only text nodes are accepted. The list holds plain pointers, so the nodes must live until
  // ReadAttributeState has read them.
  if (!child || !child->IsText()) return false;
  TextChildren.push_back(child);
  return true;
}

int32_t TLumoraElStyle::GetTag() const { return psid_style; }

void TLumoraElStyle::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "media") Media.assign(value);
}

void TLumoraElStyle::ComputeStyles(bool) {
  // The base pass is not called, so display ends up as none whatever a style sheet says.
  if (Css->Display != TLumoraDisplay::None) GetCssForWrite().Display = TLumoraDisplay::None;
}

void TLumoraElStyle::ReadAttributeState() {
  std::string text;
  // The runs are joined in the order they were appended before the document gets them, so a rule
  // split across two runs is still whole.
  for (const TLumoraElement* child : TextChildren) child->GetText(text);
  if (!text.empty() && Document) Document->AddStyleText(text, "", Media);
}

}  // namespace lumora
