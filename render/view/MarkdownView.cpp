/*
 * Turns Markdown into HTML and loads it into the view. Each change of the line list goes through
 * Changed to UpdateView, which joins the lines and renders them against the base URL of the last
 * render. Nothing is batched: three calls of Add convert the whole text three times, while Assign
 * does it once.
 */
#include "render/view/MarkdownView.h"

#include "render/markdown/MarkdownHtmlWriter.h"
#include "render/markdown/MarkdownTypes.h"
#include "render/view/TextLines.h"

namespace lumora {

void TLumoraMarkdownLines::Changed() { View.UpdateView(); }

void TLumoraMarkdownLines::Clear() {
  Items.clear();
  Changed();
}

void TLumoraMarkdownLines::Add(const std::string& line) {
  Items.push_back(line);
  Changed();
}

void TLumoraMarkdownLines::Assign(const std::vector<std::string>& lines) {
  Items = lines;
  Changed();
}

void TLumoraMarkdownLines::SetText(const std::string& text) {
  Items = SplitTextLines(text);
  Changed();
}

std::string TLumoraMarkdownLines::GetText() const { return JoinTextLines(Items); }

TLumoraMarkdownView::TLumoraMarkdownView(QWidget* parent) : TLumoraHtmlViewBase(parent) {}

void TLumoraMarkdownView::SetUseDefaultStyles(bool value) {
  if (value == DefaultStyles) return;
  DefaultStyles = value;
  UpdateView();
}

void TLumoraMarkdownView::UpdateView() { RenderMarkdown(MarkdownLines.GetText(), LastBaseUrl); }

void TLumoraMarkdownView::RenderMarkdown(const std::string& text, const std::string& baseUrl) {
  // UpdateView passes LastBaseUrl itself, so this may be a self-assignment, which std::string
  // allows.
  LastBaseUrl = baseUrl;
  std::string html = MarkdownToHtml(text, MarkdownAllOptions);
  if (DefaultStyles) html = "<style>" + GetMarkdownDefaultCss() + "</style>" + html;
  LoadHtml(html, baseUrl);
}

}  // namespace lumora
