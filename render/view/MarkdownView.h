// The Markdown view: an HTML view that holds Markdown lines and shows them
// converted to HTML, by default behind the built-in Markdown stylesheet.
// Every change of the lines renders again.
#pragma once

#include <string>
#include <vector>

#include "render/view/HtmlViewBase.h"

namespace lumora {

class TLumoraMarkdownView;

// The view's Markdown lines; each change re-renders the view it belongs to.
class TLumoraMarkdownLines {
 public:
  explicit TLumoraMarkdownLines(TLumoraMarkdownView& view) : View(view) {}

  void Clear();
  void Add(const std::string& line);
  void Assign(const std::vector<std::string>& lines);
  // Splits at CR LF, LF or CR; a final line end opens no further line.
  void SetText(const std::string& text);
  // Every line followed by CR LF.
  std::string GetText() const;
  const std::vector<std::string>& Lines() const { return Items; }
  int Count() const { return int(Items.size()); }

 private:
  TLumoraMarkdownView& View;
  std::vector<std::string> Items;

  void Changed();
};

class TLumoraMarkdownView : public TLumoraHtmlViewBase {
 public:
  explicit TLumoraMarkdownView(QWidget* parent = nullptr);

  TLumoraMarkdownLines& Markdown() { return MarkdownLines; }
  void SetMarkdown(const std::vector<std::string>& lines) { MarkdownLines.Assign(lines); }
  bool UseDefaultStyles() const { return DefaultStyles; }
  void SetUseDefaultStyles(bool value);
  // Converts the text with every Markdown option and loads it; the base URL
  // is kept for later re-renders. Throws ELumoraBinaryContent.
  void RenderMarkdown(const std::string& text, const std::string& baseUrl);
  void UpdateView();

 private:
  TLumoraMarkdownLines MarkdownLines{*this};
  bool DefaultStyles = true;
  std::string LastBaseUrl;
};

}  // namespace lumora
