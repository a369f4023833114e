// libFuzzer harness for whole style sheets and declaration blocks: a sheet
// is parsed, sorted and indexed, its media conditions checked against two
// sets of media features taken from the input, and the answer of
// MediaChangeMatters compared with what re-evaluating actually changes.
// The same bytes also go to the property dispatcher as a value of every
// property.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "render/css/CssParser.h"
#include "render/css/Style.h"
#include "render/css/Stylesheet.h"
#include "render/foundation/StringId.h"
#include "render/foundation/Types.h"

using namespace lumora;

namespace {

// Media features from up to twelve bytes, so the fuzzer can steer them.
TLumoraMediaFeatures FeaturesFrom(const uint8_t* bytes, size_t size) {
  uint8_t b[12] = {3, 80, 60, 80, 60, 8, 0, 0, 96, 0, 0, 0};
  memcpy(b, bytes, size < sizeof b ? size : sizeof b);
  TLumoraMediaFeatures features;
  features.MediaType = b[0] % 12;
  features.Width = b[1] * 10.0f + b[9] % 10;
  features.Height = b[2] * 10.0f + b[10] % 10;
  features.DeviceWidth = b[3] * 10.0f;
  features.DeviceHeight = b[4] * 10.0f;
  features.Color = b[5] % 17;
  features.ColorIndex = b[6];
  features.Monochrome = b[7] % 9;
  features.Resolution = b[8] * 2.0f + b[11] % 2 * 0.5f;
  return features;
}

std::vector<bool> MatchesOf(const TLumoraStylesheet& sheet) {
  std::vector<bool> matches;
  for (const auto& listList : sheet.MediaListLists) matches.push_back(listList->Matches());
  return matches;
}

// Whether a waiting selector keeps what its made selector gives: rule and
// number aside, every field matching and sorting read.
bool SameRecord(const TLumoraWaitingSelector& a, const TLumoraWaitingSelector& b) {
  return a.SubjectTag == b.SubjectTag && a.SubjectAttribute == b.SubjectAttribute &&
         a.PlaceId == b.PlaceId && a.PlaceKind == b.PlaceKind && a.KeyCount == b.KeyCount &&
         std::equal(a.Keys, a.Keys + a.KeyCount, b.Keys) && a.Key() == b.Key() &&
         a.CountersSaturated == b.CountersSaturated && a.ReadsBeyondInputs == b.ReadsBeyondInputs;
}

// The same text with its selectors left waiting: every waiting selector,
// made, gives the record it waited as, and is the selector of the same
// order number read at once, with the same subject, specificity and block.
void CheckWaitingSheet(std::string_view text, const TLumoraStylesheet& parsed) {
  TLumoraStylesheet waiting;
  waiting.WaitingSelectorsFrom = 0;
  waiting.Parse(text, "http://example.org/dir/", 0, nullptr, true);
  waiting.SortSelectors();
  if (!waiting.Selectors.empty() || waiting.WaitingCount() != parsed.Selectors.size()) {
    fprintf(stderr, "%zu selectors wait, %zu were read at once\n", waiting.WaitingCount(),
            parsed.Selectors.size());
    abort();
  }
  // Made in the index's order, each found by its order number.
  std::vector<const TLumoraCssSelector*> byOrder(waiting.WaitingCount(), nullptr);
  for (uint32_t i = 0; i < waiting.WaitingCount(); ++i) {
    const TLumoraCssSelector* made = waiting.MakeWaiting(i);
    const auto order = static_cast<size_t>(made->Order);
    if (made->Order < 0 || order >= byOrder.size() || byOrder[order]) {
      fprintf(stderr, "a made selector has order %d, out of place or twice\n", made->Order);
      abort();
    }
    byOrder[order] = made;
    if (!SameRecord(waiting.Waiting(i), TLumoraStylesheet::WaitingRecordOf(*made))) {
      fprintf(stderr, "the waiting selector of order %d waited as another\n", made->Order);
      abort();
    }
  }
  if (waiting.RulesReadOtherwise() != 0) {
    fprintf(stderr, "%zu waiting rules read otherwise when made\n", waiting.RulesReadOtherwise());
    abort();
  }
  for (const auto& selector : parsed.Selectors) {
    const TLumoraCssSelector& made = *byOrder[static_cast<size_t>(selector->Order)];
    if (made.Order != selector->Order || !made.Style || made.Right.TagId != selector->Right.TagId ||
        made.Right.Attrs.size() != selector->Right.Attrs.size() ||
        made.TooLong != selector->TooLong ||
        CompareSpecificity(made.Specificity, selector->Specificity) != 0 ||
        made.Style->PropertyIds() != selector->Style->PropertyIds()) {
      fprintf(stderr, "the waiting selector of order %d reads otherwise when made\n",
              selector->Order);
      abort();
    }
  }
}

void CheckSheet(std::string_view text, const TLumoraMediaFeatures& a,
                const TLumoraMediaFeatures& b) {
  TLumoraFontFaceEntryList fonts;
  TLumoraStylesheet sheet;
  sheet.FontFaceTarget = &fonts;
  sheet.Parse(text, "http://example.org/dir/", 0, nullptr, true);
  sheet.SortSelectors();
  for (const auto& selector : sheet.Selectors) {
    if (!selector->Style) abort();
  }

  sheet.UpdateMedia(a);
  const std::vector<bool> underA = MatchesOf(sheet);
  const bool matters = sheet.MediaChangeMatters(a, b);
  if (matters != sheet.MediaChangeMatters(b, a)) {
    fprintf(stderr, "MediaChangeMatters is not symmetric\n");
    abort();
  }
  sheet.UpdateMedia(b);
  const std::vector<bool> underB = MatchesOf(sheet);
  if ((underA != underB) != matters) {
    fprintf(stderr, "MediaChangeMatters says %d but the matches %s\n", matters,
            underA != underB ? "changed" : "stayed");
    abort();
  }
  if (sheet.MediaChangeMatters(b, b)) {
    fprintf(stderr, "a change to the same features matters\n");
    abort();
  }
  sheet.UpdateMedia(a);
  if (MatchesOf(sheet) != underA) {
    fprintf(stderr, "evaluating again under the first features gives other matches\n");
    abort();
  }

  CheckWaitingSheet(text, sheet);

  // A sheet under a media attribute, in quirks mode, parsed as a nested list.
  TLumoraStylesheet scoped;
  auto attribute = std::make_shared<TLumoraMediaQueryListList>();
  attribute->Add(ParseMediaQueryList("screen and (min-width: 100px)"));
  scoped.Parse(text, "", 1, attribute, false);
  scoped.SortSelectors();
  scoped.UpdateMedia(b);
}

// tokens are the value as AddProperty reads it: read once for all the ids.
void DispatchValue(const TLumoraCssTokenList& tokens, int32_t id, bool important) {
  TLumoraStyle block;
  block.AddParsedProperty(id, tokens, "http://example.org/", important);
  for (int32_t stored : block.PropertyIds()) {
    const TLumoraPropertyValue& v = block.GetProperty(stored);
    TLumoraPropertyValue copy = CopyPropertyValue(v);
    // Stored token lists go back through the dispatcher, as var() resolution does.
    if (copy.Tokens) block.AddParsedProperty(stored, *copy.Tokens, "", false);
  }
  TLumoraStyle combined;
  combined.Combine(block);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TLumoraMediaFeatures a = FeaturesFrom(data, size);
  const TLumoraMediaFeatures b = FeaturesFrom(size > 12 ? data + size - 12 : data, size);
  CheckSheet(text, a, b);

  TLumoraStyle block;
  block.Parse(text, "");

  // Every property id the engine knows, and a custom property.
  const std::string_view value = text.substr(2);
  const bool important = data[1] & 1;
  const TLumoraCssTokenList tokens =
      ParseCssText(value, cssProcessFold | cssProcessRemoveWhitespace);
  const int32_t chosen = (data[0] | data[1] << 8) % StringIdMemberCount;
  if (size <= 256) {
    for (int32_t id = 0; id < StringIdMemberCount; ++id) DispatchValue(tokens, id, important);
  } else {
    DispatchValue(tokens, chosen, important);
  }
  DispatchValue(tokens, StrToStringId("--fuzz"), important);
  // The text path as well, for one of the ids.
  block.AddProperty(chosen, value, "http://example.org/", important);
  return 0;
}
