// Selector matching: a 500-rule style sheet against a 10,000-element page,
// each element trying the rules the sheet's index offers for its tag,
// classes and id, as style application does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "render/css/Stylesheet.h"
#include "render/dom/Document.h"
#include "render/dom/HtmlTag.h"

namespace {

using namespace lumora;

// 20 rule shapes, each repeated 25 times over different class numbers.
const char* const RuleShapes[] = {
    "div",
    ".c$",
    "#e$",
    "li.c$",
    "ul > li.c$",
    "section .c$ p",
    ".c$ + .c$",
    "li:nth-child(2n+1).c$",
    "a:hover.c$",
    "[data-k=v$]",
    ".c$ ~ p",
    "div.c$ > ul li",
    ":is(p, li).c$",
    ".c$:not(.c0)",
    "section:first-child .c$",
    "a[href^=\"/x$\"]",
    "main section div.c$ > p:last-child",
    "li:nth-last-child(3).c$",
    "div.c$ a",
    "*.c$",
};

std::string MakeSheetText() {
  std::string text;
  for (int i = 0; i < 25; ++i) {
    for (const char* shape : RuleShapes) {
      for (const char* c = shape; *c; ++c) {
        if (*c == '$')
          text += std::to_string(i * 4 + 1);
        else
          text += *c;
      }
      text += " { color: red }\n";
    }
  }
  return text;
}

// main > 100 sections > div > (ul > 20 li > a) and 5 p: about 10,000 elements.
struct TPage {
  TLumoraDocument Document;
  TLumoraHtmlTag* Root = nullptr;
  int Serial = 0;

  TLumoraHtmlTag* Add(TLumoraElement* parent, const char* tag) {
    auto element = std::make_unique<TLumoraHtmlTag>(&Document);
    element->SetTagName(tag);
    int n = Serial++;
    element->SetAttribute("class", "c" + std::to_string(n % 100) + " c" + std::to_string(n % 7));
    if (n % 10 == 0) element->SetAttribute("id", "e" + std::to_string(n % 200));
    if (n % 3 == 0) element->SetAttribute("data-k", "v" + std::to_string(n % 50));
    auto* raw = static_cast<TLumoraHtmlTag*>(Document.AddElement(std::move(element)));
    if (parent) parent->AppendChild(raw);
    return raw;
  }

  TPage() {
    Root = Add(nullptr, "main");
    for (int s = 0; s < 100; ++s) {
      TLumoraHtmlTag* section = Add(Root, "section");
      TLumoraHtmlTag* div = Add(section, "div");
      for (int u = 0; u < 3; ++u) {
        TLumoraHtmlTag* ul = Add(div, "ul");
        for (int l = 0; l < 20; ++l) {
          TLumoraHtmlTag* a = Add(Add(ul, "li"), "a");
          a->SetAttribute("href", "/x" + std::to_string(l));
        }
      }
      for (int p = 0; p < 5; ++p) Add(div, "p");
    }
  }
};

void AddCandidates(const TLumoraSelectorRefs* refs, std::vector<TLumoraCssSelector*>& list) {
  if (refs) list.insert(list.end(), refs->begin(), refs->end());
}

void BM_MatchSheetAgainstPage(benchmark::State& state) {
  TLumoraStylesheet sheet;
  sheet.Parse(MakeSheetText(), "", 0, nullptr, true);
  sheet.SortSelectors();
  TPage page;
  TLumoraElementList elements = page.Document.GetElements();
  std::vector<TLumoraCssSelector*> candidates;
  for (auto _ : state) {
    int64_t matches = 0;
    for (TLumoraElement* element : elements) {
      auto* tag = static_cast<TLumoraHtmlTag*>(element);
      candidates.clear();
      AddCandidates(sheet.GetTagSelectors(tag->GetTag()), candidates);
      for (int32_t classId : tag->GetClassIds())
        AddCandidates(sheet.GetClassSelectors(classId), candidates);
      if (tag->GetId() != -1) AddCandidates(sheet.GetIdSelectors(tag->GetId()), candidates);
      AddCandidates(sheet.GetUnindexedSelectors(), candidates);
      for (TLumoraCssSelector* selector : candidates)
        if (tag->Select(*selector, false) != 0) ++matches;
    }
    benchmark::DoNotOptimize(matches);
  }
  state.counters["elements"] = static_cast<double>(elements.size());
  state.counters["selectors"] = static_cast<double>(sheet.Selectors.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(elements.size()));
}
BENCHMARK(BM_MatchSheetAgainstPage)->Unit(benchmark::kMillisecond);

// Every rule of the sheet asked of the whole page at once.
void BM_SelectAllOverPage(benchmark::State& state) {
  TLumoraStylesheet sheet;
  sheet.Parse(MakeSheetText(), "", 0, nullptr, true);
  TPage page;
  TLumoraElementList found;
  for (auto _ : state) {
    found.clear();
    for (const auto& selector : sheet.Selectors) page.Root->SelectAll(*selector, found);
    benchmark::DoNotOptimize(found.size());
  }
}
BENCHMARK(BM_SelectAllOverPage)->Unit(benchmark::kMillisecond);

}  // namespace
