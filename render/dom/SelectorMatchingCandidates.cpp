/*
 * Turns an element's tag, id and classes into the rules of each sheet that may match it, in the
 * order they apply. VisitIndexLists feeds the sheet's index lists to a collector, and MergeRuns
 * joins what each list gave into one ordered run. TLumoraCandidateCache::Get looks the kind of
 * element up first. On a miss it counts the rules listed, then either makes full lists and stores
 * them, or scans long ones down to what this element may match. All stored lists share a few flat
 * vectors addressed by offset, so they are added and forgotten together.
 */
#include "render/dom/SelectorMatchingCandidates.h"

#include <algorithm>
#include <memory>

#include "render/css/Style.h"
#include "render/css/Stylesheet.h"
#include "render/dom/HtmlTag.h"
#include "render/dom/SelectorMatching.h"
#include "render/foundation/Limits.h"
#include "render/foundation/StringId.h"

namespace lumora {

namespace {

// Visits the element's non-empty index lists of the sheet: its tag's, each
// of its classes', its id's and the unindexed rules.
template <typename Visit>
void VisitIndexLists(const TLumoraStylesheet& sheet, int32_t tagId, int32_t idId,
                     const std::vector<int32_t>& classIds, Visit visit) {
  // Visitors are only handed lists with something in them. ScanTableOf relies on this, as it takes
  // a count of 0 for a table not made yet.
  auto one = [&visit](const TLumoraSelectorRefs& refs) {
    if (!refs.empty()) visit(refs);
  };
  auto lists = [&](const TLumoraStylesheet& from) {
    one(from.GetTagSelectors(tagId));
    for (int32_t classId : classIds) one(from.GetClassSelectors(classId));
    if (idId != -1) one(from.GetIdSelectors(idId));
    one(from.GetUnindexedSelectors());
  };
  lists(sheet);
  // Linked sheets outside the sheet's index are merged in as more lists.
  for (const TLumoraStylesheet* beside : sheet.SheetsBesideIndex()) lists(*beside);
}

// Whether the element may match the waiting selector, as far as what the
// sheet keeps of it tells: its subject's tag and attribute, and whether the
// element's ancestors (none for an orphan; those the filter holds, when
// known) have the names its ancestor compounds ask for.
inline bool WaitingMayMatch(const TLumoraWaitingSelector& waiting, const TLumoraHtmlTag& element,
                            bool orphan, const TLumoraAncestorFilter* ancestors) {
  if (waiting.SubjectTag != StarStringId && waiting.SubjectTag != element.GetTag()) return false;
  if (waiting.SubjectAttribute != -1 && !element.FindAttribute(waiting.SubjectAttribute))
    return false;
  // A selector that asks for no ancestor names passes without the filter. With names to find, an
  // orphan is turned away even when no filter is at hand. Passing is no match yet, only a reason
  // to make the selector.
  return waiting.KeyCount == 0 ||
         !(orphan || (ancestors && !ancestors->MayContainAll(waiting.Keys, waiting.KeyCount)));
}

// The filter of the element's ancestors, for an element matched outside a
// walk, which keeps none.
void PushAncestors(const TLumoraHtmlTag& element, TLumoraAncestorFilter& filter) {
  // The climb starts at the parent, so the element's own names never count as an ancestor's.
  // Ancestors that are no tags add nothing, but the climb goes on through them.
  for (TLumoraElement* up = element.GetParent(); up; up = up->GetParent())
    if (const TLumoraHtmlTag* tag = up->AsHtmlTag())
      filter.Push(tag->GetTag(), tag->GetId(), tag->GetClassIds());
}

// With the element given, waiting selectors it cannot match are left out
// unmade.
void CollectCandidates(const TLumoraStylesheet& sheet, int32_t tagId, int32_t idId,
                       const std::vector<int32_t>& classIds,
                       std::vector<TLumoraCssSelector*>& candidates, std::vector<size_t>& ends,
                       std::vector<TLumoraCssSelector*>& scratch,
                       const TLumoraHtmlTag* element = nullptr) {
  candidates.clear();
  ends.clear();
  std::unique_ptr<TLumoraAncestorFilter> ancestors;
  VisitIndexLists(sheet, tagId, idId, classIds, [&](TLumoraSelectorRefs refs) {
    // Without an element there is nothing to test against, so the whole list is taken, waiting or
    // not. MakeUnkept depends on that: its lists serve later elements with other ancestors and
    // attributes.
    if (refs.Waits() && element) {
      // The filter costs a climb to the root, so it is made at the first waiting list and shared
      // by the later ones of this call.
      if (!ancestors) {
        ancestors = std::make_unique<TLumoraAncestorFilter>();
        PushAncestors(*element, *ancestors);
      }
      const bool orphan = element->GetParent() == nullptr;
      for (size_t i = 0; i < refs.size(); ++i)
        if (WaitingMayMatch(refs.WaitingAt(i), *element, orphan, ancestors.get()))
          candidates.push_back(refs[i]);
    } else {
      candidates.insert(candidates.end(), refs.begin(), refs.end());
    }
    // A run end is noted only when the list added something. Lists adding 3, 0 and 2 rules give
    // the ends 3 and 5, so no run is empty and the last end is the size, as MergeRuns needs.
    if (candidates.size() > (ends.empty() ? 0 : ends.back())) ends.push_back(candidates.size());
  });
  MergeRuns(candidates, ends, scratch,
            [](const auto* a, const auto* b) { return AppliesBefore(*a, *b); });
}

// The sheets are left out: a walk matches one sequence of them, and one
// sheet at a time below a closed details element; keys compare them.
size_t KeyHash(int32_t tagId, int32_t idId, const std::vector<int32_t>& classIds) {
  // Ids go through uint32_t so that a negative one, such as -1 for no id, is not sign-extended
  // over the high half.
  uint64_t h = static_cast<uint32_t>(tagId);
  auto mix = [&h](uint64_t value) { h = (h ^ value) * 0x9E3779B97F4A7C15ull; };
  mix(static_cast<uint32_t>(idId));
  for (int32_t classId : classIds) mix(static_cast<uint32_t>(classId));
  // Get and Place use only the low bits of the hash, while multiplying carries differences
  // upwards; the shift folds high bits back down.
  return static_cast<size_t>(h ^ (h >> 29));
}

bool SetsCounter(const TLumoraStyle& style, int32_t propertyId) {
  const TLumoraPropertyValue& value = style.GetProperty(propertyId);
  return value.Kind == pvStringList && value.StrList;
}

// Known and AttributeId start at -1, meaning no answer known ahead and no attribute to test;
// MatchByKeyOnly supplies the real ones.
TLumoraCandidate MakeCandidate(const TLumoraHtmlTag& element, TLumoraCssSelector& selector,
                               uint8_t flags) {
  TLumoraCandidate candidate{&selector, flags, -1, -1};
  candidate.Known = MatchByKeyOnly(element, selector, candidate.AttributeId);
  return candidate;
}

}  // namespace

// The last two flags exclude each other. A block that sets a counter gets cfCounterProperties even
// under a media query. One without counters gets cfRecordOnly, unless it has a media query, and
// then it gets neither. A selector with no block gets neither as well.
uint8_t CandidateFlags(const TLumoraCssSelector& selector) {
  uint8_t flags = SelectorReadsStateOrId(selector) ? cfReadsStateOrId : 0;
  if (SelectorReadsBeyondMatchInputs(selector)) flags |= cfReadsBeyondInputs;
  if (selector.Style && (SetsCounter(*selector.Style, psid_counter_reset) ||
                         SetsCounter(*selector.Style, psid_counter_increment)))
    flags |= cfCounterProperties;
  else if (selector.Style && !selector.MediaList)
    flags |= cfRecordOnly;
  return flags;
}

// Of two rules with equal specificity and orders 4 and 9, the one with 4 comes first. Every merge
// here must use this same order, since the index lists are already sorted by it.
bool AppliesBefore(const TLumoraCssSelector& a, const TLumoraCssSelector& b) {
  const int32_t order = CompareSpecificity(a.Specificity, b.Specificity);
  return order != 0 ? order < 0 : a.Order < b.Order;
}

void CollectCandidates(const TLumoraStylesheet& sheet, int32_t tagId, int32_t idId,
                       const std::vector<int32_t>& classIds,
                       std::vector<TLumoraCssSelector*>& candidates) {
  std::vector<size_t> ends;
  std::vector<TLumoraCssSelector*> scratch;
  CollectCandidates(sheet, tagId, idId, classIds, candidates, ends, scratch);
}

void CollectCandidatesFor(const TLumoraStylesheet& sheet, const TLumoraHtmlTag& element,
                          std::vector<TLumoraCssSelector*>& candidates) {
  std::vector<size_t> ends;
  std::vector<TLumoraCssSelector*> scratch;
  CollectCandidates(sheet, element.GetTag(), element.GetId(), element.GetClassIds(), candidates,
                    ends, scratch, &element);
}

// Equal hashes do not prove equal keys, so everything is compared, sheets and classes position by
// position. The sizes are checked first, which keeps the loops inside the ranges the entry owns.
bool TLumoraCandidateCache::SameKey(const TEntry& entry, std::span<TLumoraStylesheet* const> sheets,
                                    int32_t tagId, int32_t idId,
                                    const std::vector<int32_t>& classIds) const {
  if (entry.TagId != tagId || entry.IdId != idId || entry.SheetCount != sheets.size() ||
      entry.ClassCount != classIds.size())
    return false;
  // Compared in place: most keys hold a sheet or two and a class or two,
  // less than a call.
  const TLumoraStylesheet* const* keptSheets = FSheets.data() + entry.SheetsAt;
  for (size_t i = 0; i < sheets.size(); ++i)
    if (keptSheets[i] != sheets[i]) return false;
  const int32_t* kept = FClassIds.data() + entry.ClassesAt;
  for (size_t i = 0; i < classIds.size(); ++i)
    if (kept[i] != classIds[i]) return false;
  return true;
}

// Looks through the same sheets as VisitIndexLists, linked ones included. Were one missed, Get
// would drop an id that matters from the key, and elements with different ids would share lists.
bool IdFiledIn(std::span<TLumoraStylesheet* const> sheets, int32_t idId) {
  auto files = [idId](const TLumoraStylesheet& sheet) {
    return !sheet.GetIdSelectors(idId).empty();
  };
  return idId != -1 && std::any_of(sheets.begin(), sheets.end(), [&](const auto* sheet) {
           return files(*sheet) ||
                  std::any_of(sheet->SheetsBesideIndex().begin(), sheet->SheetsBesideIndex().end(),
                              [&](const auto* beside) { return files(*beside); });
         });
}

// The result points into FLong and FLongLists, which the next call of this or of MakeScanned
// overwrites. Get copies them when the lists are to be kept.
TLumoraCandidateLists TLumoraCandidateCache::MakeUnkept(std::span<TLumoraStylesheet* const> sheets,
                                                        const TLumoraHtmlTag& element,
                                                        bool idInKey) {
  FLong.clear();
  FLongLists.clear();
  for (const TLumoraStylesheet* sheet : sheets) {
    FScratch.clear();
    CollectCandidates(*sheet, element.GetTag(), element.GetId(), element.GetClassIds(), FScratch,
                      FRunEnds, FMergeScratch);
    // Where the list starts is noted before its candidates are added: sheets giving 5 and 3
    // candidates get {0, 5} and {5, 3}. A sheet with none still gets an entry, so positions follow
    // the sheets asked for.
    FLongLists.push_back(
        {static_cast<uint32_t>(FLong.size()), static_cast<uint32_t>(FScratch.size())});
    for (TLumoraCssSelector* selector : FScratch)
      FLong.push_back(MakeCandidate(element, *selector, CandidateFlags(*selector)));
  }
  const bool same = !idInKey && std::none_of(FLong.begin(), FLong.end(), [](const auto& candidate) {
    return (candidate.Flags & cfReadsBeyondInputs) != 0;
  });
  return {FLong.data(), FLongLists.data(), FLongLists.size(), same};
}

const TLumoraCandidateCache::TScanTable& TLumoraCandidateCache::ScanTableOf(
    const TLumoraSelectorRefs& list) {
  // A list seen for the first time gets a zeroed entry here, whose count of 0 differs from the
  // size of any scanned list, so the table is made below. The reference stays good because an
  // unordered_map does not move its elements.
  TScanTable& table = FScanTables[list.Identity()];
  if (table.Count == list.size()) return table;
  // The start is taken before any row is added, so it names the first row of this list.
  table = {static_cast<uint32_t>(FScannedRules.size()), static_cast<uint32_t>(list.size()), false};
  if (list.Waits()) {
    // Scanned from what the sheet keeps of each selector: no rows of its own.
    for (size_t i = 0; i < list.size() && !table.ReadsBeyondInputs; ++i)
      table.ReadsBeyondInputs = list.WaitingAt(i).ReadsBeyondInputs;
    return table;
  }
  for (TLumoraCssSelector* selector : list) {
    TScannedRule& rule = FScannedRules.emplace_back();
    rule.Selector = selector;
    rule.SubjectTag = selector->Right.TagId;
    rule.Flags = CandidateFlags(*selector);
    rule.KeyCount = static_cast<uint8_t>(TLumoraAncestorFilter::KeysOf(*selector, rule.Keys));
    // Unlike the loop over waiting selectors, this one cannot stop at the first such rule, as each
    // rule needs its row.
    table.ReadsBeyondInputs = table.ReadsBeyondInputs || (rule.Flags & cfReadsBeyondInputs) != 0;
  }
  return table;
}

void TLumoraCandidateCache::ScanWaiting(const TLumoraSelectorRefs& list,
                                        const TLumoraHtmlTag& element,
                                        const TLumoraAncestorFilter* ancestors) {
  const bool orphan = element.GetParent() == nullptr;
  list.ForEachWaiting([&](const TLumoraWaitingSelector& waiting, size_t i) {
    if (!WaitingMayMatch(waiting, element, orphan, ancestors)) return;
    // Only a rule that may match is made, once for the sheet's life.
    TLumoraCssSelector& selector = *list[i];
    // A waiting list has no rows to hold flags, so they are worked out for each element that gets
    // this far.
    FSheetScan.push_back(MakeCandidate(element, selector, CandidateFlags(selector)));
  });
}

TLumoraCandidateLists TLumoraCandidateCache::MakeScanned(std::span<TLumoraStylesheet* const> sheets,
                                                         const TLumoraHtmlTag& element,
                                                         bool idInKey,
                                                         const TLumoraAncestorFilter* ancestors) {
  FLong.clear();
  FLongLists.clear();
  const int32_t tagId = element.GetTag();
  bool readsBeyond = false;
  for (const TLumoraStylesheet* sheet : sheets) {
    FSheetScan.clear();
    FRunEnds.clear();
    VisitIndexLists(*sheet, tagId, element.GetId(), element.GetClassIds(),
                    [&](TLumoraSelectorRefs refs) {
                      const TScanTable& table = ScanTableOf(refs);
                      // Taken from the whole list's summary before any rule is turned away, so the
                      // answer does not hang on this element's ancestors.
                      readsBeyond = readsBeyond || table.ReadsBeyondInputs;
                      const size_t before = FSheetScan.size();
                      if (refs.Waits()) {
                        ScanWaiting(refs, element, ancestors);
                        if (FSheetScan.size() != before) FRunEnds.push_back(FSheetScan.size());
                        return;
                      }
                      // The row pointer is fetched after ScanTableOf, which may grow FScannedRules
                      // and move its rows. Nothing in the loop below adds rows.
                      const TScannedRule* rule = FScannedRules.data() + table.At;
                      const TScannedRule* end = rule + table.Count;
                      // Matching answers 0 for the rules turned away here,
                      // before it takes a step of the budget.
                      for (; rule != end; ++rule) {
                        if (rule->SubjectTag != StarStringId && rule->SubjectTag != tagId) continue;
                        if (ancestors && !ancestors->MayContainAll(rule->Keys, rule->KeyCount))
                          continue;
                        FSheetScan.push_back(MakeCandidate(element, *rule->Selector, rule->Flags));
                      }
                      if (FSheetScan.size() != before) FRunEnds.push_back(FSheetScan.size());
                    });
    // Turning rules away leaves the rest of each list in order, so merging the runs is still
    // enough.
    MergeRuns(FSheetScan, FRunEnds, FScanScratch,
              [](const auto& a, const auto& b) { return AppliesBefore(*a.Selector, *b.Selector); });
    FLongLists.push_back(
        {static_cast<uint32_t>(FLong.size()), static_cast<uint32_t>(FSheetScan.size())});
    FLong.insert(FLong.end(), FSheetScan.begin(), FSheetScan.end());
  }
  // Whether the kind of element would get the same answers rests on every
  // rule of its lists, not only those left after the scan.
  return {FLong.data(), FLongLists.data(), FLongLists.size(), !idInKey && !readsBeyond};
}

TLumoraCandidateLists TLumoraCandidateCache::Get(std::span<TLumoraStylesheet* const> sheets,
                                                 const TLumoraHtmlTag& element,
                                                 TLumoraMatchState* state) {
  const int32_t tagId = element.GetTag();
  // An id no sheet files rules under adds nothing to the lists, and the
  // answers kept with them never read ids: most ids are left out of the
  // key, so a page of unique ids does not make lists per element.
  const int32_t idId = IdFiledIn(sheets, element.GetId()) ? element.GetId() : -1;
  const std::vector<int32_t>& classIds = element.GetClassIds();
  // The key holds idId, not the element's own id: two elements that differ only in an id no sheet
  // files share one entry.
  const size_t hash = KeyHash(tagId, idId, classIds);
  // There are no slots before the first list is kept or after ForgetLists, and a mask made from 0
  // slots would be useless.
  if (!FSlots.empty()) {
    const size_t mask = FSlots.size() - 1;
    // The probe ends because at most half the slots are ever taken, so a free one is always met.
    for (size_t at = hash & mask; FSlots[at] != 0; at = (at + 1) & mask) {
      const TEntry& entry = FEntries[FSlots[at] - 1];
      if (SameKey(entry, sheets, tagId, idId, classIds))
        return {FCandidates.data(), FLists.data() + entry.ListsAt, entry.SheetCount,
                entry.SameForEqualInputs};
    }
  }
  // Counts rules before any is turned away, over all the sheets together. Two sheets listing 100
  // and 28 rules make 128 and are kept; one rule more and the element is scanned for. Scanned
  // lists are cut to this element's ancestors, so they cannot be stored under the key.
  size_t listed = 0;
  for (const TLumoraStylesheet* sheet : sheets)
    VisitIndexLists(*sheet, tagId, element.GetId(), classIds,
                    [&listed](TLumoraSelectorRefs refs) { listed += refs.size(); });
  if (listed > ScannedPast)
    return MakeScanned(sheets, element, idId != -1, state ? state->FilterFor(element) : nullptr);
  const TLumoraCandidateLists made = MakeUnkept(sheets, element, idId != -1);
  // Lists too long to keep are made again for each element that needs
  // them, as they were before there was a cache.
  constexpr size_t longest = kMaxCandidateRefs / 4;
  // A quarter of the limit at most for each part means a new entry always fits once the cache is
  // emptied.
  if (FLong.size() > longest || classIds.size() > longest || sheets.size() > longest) return made;
  // Entries hold offsets into shared vectors, so single ones cannot be dropped and all go at once.
  // The lists just made survive this, as they lie in FLong and FLongLists.
  if (FEntries.size() >= kMaxCandidateLists ||
      FCandidates.size() + FLong.size() > kMaxCandidateRefs ||
      FClassIds.size() + classIds.size() > kMaxCandidateRefs ||
      FSheets.size() + sheets.size() > kMaxCandidateRefs)
    ForgetLists();
  // Made after the possible ForgetLists and before the inserts, so each offset is where this
  // entry's data is about to begin.
  const TEntry entry{tagId,
                     idId,
                     static_cast<uint32_t>(FSheets.size()),
                     static_cast<uint32_t>(sheets.size()),
                     static_cast<uint32_t>(FClassIds.size()),
                     static_cast<uint32_t>(classIds.size()),
                     static_cast<uint32_t>(FLists.size()),
                     hash,
                     made.SameForEqualInputs()};
  FSheets.insert(FSheets.end(), sheets.begin(), sheets.end());
  FClassIds.insert(FClassIds.end(), classIds.begin(), classIds.end());
  // Offsets in FLongLists count from the start of FLong. With 200 candidates stored already, {0,
  // 5} and {5, 3} become {200, 5} and {205, 3}.
  const auto base = static_cast<uint32_t>(FCandidates.size());
  for (const TLumoraCandidateListAt& list : FLongLists)
    FLists.push_back({base + list.At, list.Count});
  FCandidates.insert(FCandidates.end(), FLong.begin(), FLong.end());
  FEntries.push_back(entry);
  // The entry is already in FEntries, so Rehash places it along with the others. The first entry
  // makes 64 slots; the 33rd (66 > 64) makes 128. Doubling from 64 keeps the count a power of two,
  // which the masks need.
  if (FEntries.size() * 2 > FSlots.size())
    Rehash(std::max<size_t>(64, FSlots.size() * 2));
  else
    Place(FEntries.size() - 1);
  // The pointers are taken after the inserts, which may have moved the vectors.
  return {FCandidates.data(), FLists.data() + entry.ListsAt, entry.SheetCount,
          entry.SameForEqualInputs};
}

// Needs a free slot and does not look for an equal key; Get calls it only after its look-up
// failed. With 64 slots, an entry whose place is 63 goes on to 0 when that is taken.
void TLumoraCandidateCache::Place(size_t index) {
  const size_t mask = FSlots.size() - 1;
  size_t at = FEntries[index].Hash & mask;
  while (FSlots[at] != 0) at = (at + 1) & mask;
  FSlots[at] = static_cast<uint32_t>(index + 1);
}

// A slot's place depends on the slot count, so all are placed anew, from the stored hashes without
// reading the keys.
void TLumoraCandidateCache::Rehash(size_t slotCount) {
  FSlots.assign(slotCount, 0);
  for (size_t i = 0; i < FEntries.size(); ++i) Place(i);
}

// Slots index FEntries, and entries index the other vectors, so these must be emptied together.
// The scan tables stay, since they do not refer to kept lists.
void TLumoraCandidateCache::ForgetLists() {
  FEntries.clear();
  FSlots.clear();
  FSheets.clear();
  FClassIds.clear();
  FLists.clear();
  FCandidates.clear();
}

// Swapping with an empty container frees the storage, where clear would keep a vector's capacity.
// The scan tables go too: they are found by a list's address and hold selector pointers, so they
// must not outlast a change of the sheets.
void TLumoraCandidateCache::Clear() {
  std::vector<TEntry>().swap(FEntries);
  std::vector<uint32_t>().swap(FSlots);
  std::vector<const TLumoraStylesheet*>().swap(FSheets);
  std::vector<int32_t>().swap(FClassIds);
  std::vector<TLumoraCandidateListAt>().swap(FLists);
  std::vector<TLumoraCandidate>().swap(FCandidates);
  std::vector<TLumoraCandidate>().swap(FLong);
  std::vector<TLumoraCandidateListAt>().swap(FLongLists);
  std::vector<TLumoraCssSelector*>().swap(FScratch);
  std::vector<TLumoraCssSelector*>().swap(FMergeScratch);
  std::vector<size_t>().swap(FRunEnds);
  std::unordered_map<const void*, TScanTable>().swap(FScanTables);
  std::vector<TScannedRule>().swap(FScannedRules);
  std::vector<TLumoraCandidate>().swap(FSheetScan);
  std::vector<TLumoraCandidate>().swap(FScanScratch);
}

}  // namespace lumora
