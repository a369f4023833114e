// The hidden "Allerlei" page: a Markdown view beside a memo of sample
// Markdown, and a button that renders the memo in the view. No user reaches
// the page; tests do.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include "list_editor/EditListForm.h"
#include "platform/Launcher.h"
#include "platform/MakeWidget.h"
#include "render/view/MarkdownView.h"

namespace tintwell {

namespace {

const char* const kSampleMarkdown =
    "# Tintwell\n"
    "\n"
    "A **colour picker** with *lists* of named colours.\n"
    "\n"
    "## Links\n"
    "\n"
    "- [Home page](https://example.org/tintwell)\n"
    "- [Jump to the lists](#lists)\n"
    "\n"
    "> Quoted text\n"
    ">\n"
    "> > and a quote inside it\n"
    "\n"
    "## Lists\n"
    "\n"
    "1. First\n"
    "2. Second\n"
    "   - inner *item*\n"
    "   - inner **item**\n"
    "3. Third\n";

bool IsWebLink(const QUrl& url) {
  return url.isValid() && (url.scheme() == "http" || url.scheme() == "https");
}

}  // namespace

void TEditListForm::BuildMarkdownPage() {
  LumoraMarkdownView1 =
      Make<lumora::TLumoraMarkdownView>(TabSheet3, "LumoraMarkdownView1", QRect(8, 16, 400, 576));
  LumoraMarkdownView1->SetZoom(1);
  LumoraMarkdownView1->SetColor(Qt::white);
  // Links inside the page scroll the view; web links open in the browser.
  LumoraMarkdownView1->GetCore().OnAnchorClick = [](void*, const std::string& link) {
    const QUrl url(QString::fromStdString(link));
    if (IsWebLink(url)) TheLauncher().OpenUrl(url);
  };
  Memo1 = Make<QPlainTextEdit>(TabSheet3, "Memo1", QRect(424, 16, 368, 536));
  Memo1->setPlainText(kSampleMarkdown);
  BitBtn1 = Make<QPushButton>(TabSheet3, "BitBtn1", QRect(424, 560, 94, 38), "BitBtn1");
  BindButton(BitBtn1, &TEditListForm::BitBtn1Click);
}

void TEditListForm::BitBtn1Click() {
  LumoraMarkdownView1->Markdown().Clear();
  LumoraMarkdownView1->Markdown().SetText(Memo1->toPlainText().toStdString());
}

}  // namespace tintwell
