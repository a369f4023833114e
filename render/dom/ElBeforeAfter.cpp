#include "render/dom/ElBeforeAfter.h"

#include "render/dom/CounterScopes.h"
#include "render/dom/Document.h"
#include "render/dom/ElText.h"
#include "render/dom/ElementFactory.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StringId.h"

namespace lumora {

// The element as the sink of SplitContentText and ReadContentValue.
struct TLumoraElBeforeAfterBase::TRunSink {
  TLumoraElBeforeAfterBase& Element;

  bool RoomLeft() const { return Element.GeneratedRoomLeft(); }
  size_t WordRoom() const { return Element.Document->GetGeneratedText().Left(); }
  void Refuse() { Element.TextRefused = true; }
  void Run(std::string_view text, bool space) { Element.AppendRun(text, space); }
  void Function(const TLumoraContentPiece& piece) { Element.AddPiece(piece); }
};

TLumoraElBeforeAfterBase::TLumoraElBeforeAfterBase(TLumoraDocument* document, bool isBefore)
    : TLumoraHtmlTag(document) {
  TagId = isBefore ? psid__tag_before : psid__tag_after;
}

TLumoraElBeforeAfterBase::~TLumoraElBeforeAfterBase() { GiveBackText(); }

void TLumoraElBeforeAfterBase::GiveBackText() {
  if (Document) Document->GetGeneratedText().Give(TextBytes);
  TextBytes = 0;
}

std::unique_ptr<TLumoraElement> CreateGeneratedElement(TLumoraDocument* document, bool isBefore) {
  if (isBefore) return std::make_unique<TLumoraElBefore>(document);
  return std::make_unique<TLumoraElAfter>(document);
}

void TLumoraElBeforeAfterBase::AddStyle(const TLumoraStyle& style) {
  TLumoraHtmlTag::AddStyle(style);
  TLumoraElementList setAside = std::move(Children);
  Children.clear();
  SiblingPositionsChanged();
  DropChildCounterScopes();
  // The runs set aside go (or come back below): their room is free for the
  // new ones.
  const size_t setAsideBytes = TextBytes;
  GiveBackText();
  TextRefused = false;
  const TLumoraPropertyValue& content = style.GetProperty(psid_content);
  if (content.Kind == pvString) AddContent(content.StrValue);
  if (Children.empty()) {
    Children = std::move(setAside);
    SiblingPositionsChanged();
    DropChildCounterScopes();
    // Nothing was taken since they gave their room back.
    if (Document && Document->GetGeneratedText().Take(setAsideBytes)) TextBytes = setAsideBytes;
    return;
  }
  // The runs went in without telling the child list's observers.
  SiblingPositionsChanged();
  DropChildCounterScopes();
  // Replaced content is released at once: nothing refers to it any more, and
  // left registered it would outlive this element with a dangling parent.
  for (auto old = setAside.rbegin(); old != setAside.rend(); ++old) {
    (*old)->SetParent(nullptr);
    if (Document) Document->RemoveElement(*old);
  }
}

void TLumoraElBeforeAfterBase::AddContent(const std::string& value) {
  const std::vector<TLumoraContentPiece>* pieces =
      Document ? Document->GetContentCache().Find(value) : nullptr;
  if (!pieces) {
    if (IsContentKeyword(value)) return;
    TRunSink sink{*this};
    ReadContentValue(value, sink);
    return;
  }
  for (const TLumoraContentPiece& piece : *pieces) AddPiece(piece);
}

void TLumoraElBeforeAfterBase::AddPiece(const TLumoraContentPiece& piece) {
  switch (piece.Kind) {
    case TLumoraContentPieceKind::Word:
      // Refused whole when it is past the room left, as when split here.
      if (!GeneratedRoomLeft()) return;
      if (piece.Text.size() > Document->GetGeneratedText().Left()) {
        TextRefused = true;
        return;
      }
      AppendRun(piece.Text, false);
      return;
    case TLumoraContentPieceKind::Space:
      AppendRun(piece.Text, true);
      return;
    case TLumoraContentPieceKind::Attr:
      if (!Parent) return;
      // Read where it stands: one attribute may be used many times.
      if (TLumoraHtmlTag* owner = Parent->AsHtmlTag()) {
        if (const std::string* value = owner->FindAttribute(piece.Text)) AddGeneratedText(*value);
      } else {
        AddGeneratedText(Parent->GetAttribute(piece.Text, ""));
      }
      return;
    case TLumoraContentPieceKind::Counter:
      AddGeneratedText(GetCounterText(piece.Text, piece.Style));
      return;
    case TLumoraContentPieceKind::Counters:
      AddGeneratedText(GetCountersText(piece.Items));
      return;
    case TLumoraContentPieceKind::Url: {
      if (!GeneratedRoomLeft()) return;
      std::unique_ptr<TLumoraElement> image = NewElementOfClass(ecImage, Document);
      TLumoraElement* raw = Document->AddElement(std::move(image));
      raw->SetAttribute("src", piece.Text);
      raw->SetAttribute("style", "display:inline-block");
      raw->SetTagName("img");
      AppendChild(raw);
      raw->ParseAttributes();
      return;
    }
  }
}

bool TLumoraElBeforeAfterBase::GeneratedRoomLeft() const {
  // Without a document nothing could own a run.
  return Document && !TextRefused && Children.size() < kMaxGeneratedRuns &&
         Document->ElementCount() < kMaxDocumentElementsForGenerated;
}

void TLumoraElBeforeAfterBase::AppendRun(std::string_view text, bool space) {
  if (!GeneratedRoomLeft()) return;
  if (!Document->GetGeneratedText().Take(text.size())) {
    TextRefused = true;
    return;
  }
  TextBytes += text.size();
  // Room for a few runs at once: most content makes one to three.
  if (Children.capacity() == 0) Children.reserve(4);
  std::unique_ptr<TLumoraElement> run;
  if (space)
    run = std::make_unique<TLumoraElSpace>(text, Document);
  else
    run = std::make_unique<TLumoraElText>(text, Document);
  TLumoraElement* added = Document->AddElement(std::move(run));
  added->SetParent(this);
  Children.push_back(added);
}

void TLumoraElBeforeAfterBase::AddGeneratedText(std::string_view text) {
  TRunSink sink{*this};
  SplitContentText(text, sink);
}

}  // namespace lumora
