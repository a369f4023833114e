// Text fields holding huge texts: pasting 50 MB into an input and a text
// area, typing one letter into such a field (each edit keeps an undo copy),
// and finding positions inside a single 1 MB word by clicks, drags, double
// clicks, word moves and Up and Down, which must not measure every prefix.
// Text is measured by the fixed-metrics container; typing at the end of a
// 1 MB line with the caret scrolled into view runs there and on the Qt
// canvas, painted as the view would after each key.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchApplication.h"
#include "render/dom/Document.h"
#include "render/dom/ElTextInput.h"
#include "render/drawing/QtCanvas.h"
#include "render/layout/RenderItem.h"
#include "render/paint/NativeContainer.h"
#include "tools/support/FakeContainer.h"

namespace {

using namespace lumora;

constexpr size_t kPasteBytes = 50u << 20;
constexpr size_t kWordBytes = 1u << 20;

// Words of 1 to 12 letters, mixed with a two-byte letter; lines of about 80
// bytes when withLines.
std::string SampleText(size_t bytes, bool withLines) {
  std::string text;
  text.reserve(bytes + 16);
  uint32_t seed = 12345;
  size_t lineStart = 0;
  while (text.size() < bytes) {
    seed = seed * 1103515245u + 12345u;
    const size_t letters = 1 + (seed >> 16) % 12;
    for (size_t i = 0; i < letters; ++i) {
      if (i == 3)
        text += "\xC3\xA9";
      else
        text += static_cast<char>('a' + (seed >> (i % 16)) % 26);
    }
    if (withLines && text.size() - lineStart > 80) {
      text += "\r\n";
      lineStart = text.size();
    } else {
      text += ' ';
    }
  }
  return text;
}

struct TFieldPage {
  explicit TFieldPage(const char* html) {
    Container.Log.Recording = false;
    Document = TLumoraDocument::CreateFromString(html, &Container, "", "");
    for (TLumoraElement* element : Document->GetElements())
      if (auto* field = dynamic_cast<TLumoraElTextBase*>(element)) Field = field;
  }
  lumora::testing::TFakeContainer Container;
  std::unique_ptr<TLumoraDocument> Document;
  TLumoraElTextBase* Field = nullptr;
};

const char* FieldHtml(bool area) { return area ? "<textarea></textarea>" : "<input>"; }

// Ctrl+V of 50 MB into an empty field; a single-line field also turns the
// line breaks into spaces.
void BM_PasteLargeText(benchmark::State& state) {
  const bool area = state.range(0) != 0;
  const std::string text = SampleText(kPasteBytes, true);
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_unique<TFieldPage>(FieldHtml(area));
    page->Container.Clipboard = text;
    state.ResumeTiming();
    page->Field->OnKeyDown(vkV, ssCtrl);
    benchmark::DoNotOptimize(page->Field->GetValue().data());
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.SetLabel(area ? "text area" : "input");
}
BENCHMARK(BM_PasteLargeText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One letter typed and taken back in the middle of a 50 MB value; a field
// with a maxlength counts the value's code points on each letter.
void BM_TypeIntoLargeText(benchmark::State& state) {
  const bool limited = state.range(0) != 0;
  TFieldPage page(limited ? "<input maxlength=100000000>" : "<input>");
  page.Field->InsertText(SampleText(kPasteBytes, false));
  page.Field->SetCaret(static_cast<int32_t>(kPasteBytes / 2));
  // The first edit grows the value and its undo copy once; the figure is for
  // the edits after it.
  page.Field->OnKeyPress("x");
  page.Field->OnKeyDown(vkBack, 0);
  for (auto _ : state) {
    page.Field->OnKeyPress("x");
    page.Field->OnKeyDown(vkBack, 0);
  }
  state.SetItemsProcessed(state.iterations() * 2);
  state.SetLabel(limited ? "maxlength" : "no limit");
}
BENCHMARK(BM_TypeIntoLargeText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Positions inside one 1 MB word: a click and a drag (nearest boundary to a
// point), a double click (the whole word), Ctrl+Right across it, and Down
// from the end of one such line to the next.
void BM_LongWord(benchmark::State& state) {
  const int what = static_cast<int>(state.range(0));
  TFieldPage page("<textarea></textarea>");
  TLumoraElTextBase& field = *page.Field;
  const std::string word = SampleText(kWordBytes, false);
  std::string noSpaces = word;
  for (char& c : noSpaces)
    if (c == ' ') c = '-';
  field.InsertText(noSpaces + "\n" + noSpaces);
  const float width = 8.0f * static_cast<float>(CodePointCount(noSpaces));
  int step = 0;
  for (auto _ : state) {
    const float x = width * static_cast<float>(step++ % 7 + 1) / 8 + 0.3f;
    switch (what) {
      case 0:
        benchmark::DoNotOptimize(field.PosFromPoint(x, 5));
        break;
      case 1:
        field.SetCaret(0);
        field.OnMouseMove(x, 25);
        break;
      case 2:
        field.SetCaret(static_cast<int32_t>(noSpaces.size() / 2));
        field.OnDoubleClick();
        break;
      case 3:
        field.SetCaret(0);
        field.OnKeyDown(vkRight, ssCtrl);
        break;
      default:
        field.SetCaret(static_cast<int32_t>(noSpaces.size()));
        field.OnKeyDown(vkDown, 0);
        break;
    }
  }
  static const char* const labels[] = {"click", "drag", "double click", "ctrl+right", "down"};
  state.SetLabel(labels[what]);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * noSpaces.size()));
}
BENCHMARK(BM_LongWord)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A letter typed at the end of a 1 MB single-line value, then the caret
// scrolled into view. Over the fixed-metrics container the field is only
// scrolled; on the Qt canvas (range 1) it is painted too, which scrolls it.
void BM_TypeAtEndOfLongLine(benchmark::State& state) {
  const bool qt = state.range(0) != 0;
  if (qt) tintwell::bench::EnsureApplication();
  lumora::testing::TFakeContainer fake;
  fake.Log.Recording = false;
  TLumoraQtCanvas canvas;
  canvas.SetSize(400, 40, 1);
  TLumoraNativeContainer native(canvas);
  TLumoraContainer& container = qt ? static_cast<TLumoraContainer&>(native) : fake;
  auto document = TLumoraDocument::CreateFromString("<input>", &container, "", "");
  document->Render(400);
  TLumoraElTextBase* field = nullptr;
  for (TLumoraElement* element : document->GetElements())
    if (auto* found = dynamic_cast<TLumoraElTextBase*>(element)) field = found;
  TLumoraRenderItem* item = field->GetRenderItem();
  const TLumoraPosition content = item->GetAbsolutePosition();
  const TLumoraPosition origin = item->Parent->GetAbsolutePosition();
  document->SetFocus(field);
  field->InsertText(SampleText(kWordBytes, false));
  auto typed = [&] {
    if (qt) {
      canvas.BeginPaint(0);
      field->Draw(origin.X, origin.Y, nullptr, item);
      canvas.EndPaint();
    } else {
      field->ScrollToCaret(content.Width, content.Height);
    }
  };
  typed();
  for (auto _ : state) {
    field->OnKeyPress("x");
    typed();
    field->OnKeyDown(vkBack, 0);
    typed();
  }
  benchmark::DoNotOptimize(field->ScrollX);
  state.SetItemsProcessed(state.iterations() * 2);
  state.SetLabel(qt ? "Qt canvas, painted" : "fixed metrics");
}
BENCHMARK(BM_TypeAtEndOfLongLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
