#include "render/foundation/StringIdTable.h"

#include <algorithm>
#include <cstring>

namespace lumora {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Eight bytes at once with ASCII letters lowered; other bytes, those past
// 0x7F too, are left as they are.
uint64_t LowerEight(uint64_t bytes) {
  constexpr uint64_t ones = 0x0101010101010101ull;
  const uint64_t low = bytes & (0x7F * ones);
  const uint64_t fromA = low + (0x80 - 'A') * ones;
  const uint64_t pastZ = low + (0x80 - 'Z' - 1) * ones;
  const uint64_t upper = fromA & ~pastZ & ~bytes & (0x80 * ones);
  return bytes | (upper >> 2);
}

// Up to eight bytes from at, zero-padded. A short tail is gathered in
// registers by whole loads (overlapping where they must) rather than copied
// byte by byte into memory and read back, which stalls the read.
uint64_t LoadEight(const char* at, size_t count) {
  if (count >= 8) {
    uint64_t bytes;
    std::memcpy(&bytes, at, 8);
    return bytes;
  }
  if (count >= 4) {
    uint32_t low;
    uint32_t high;
    std::memcpy(&low, at, 4);
    std::memcpy(&high, at + count - 4, 4);
    return low | (static_cast<uint64_t>(high) << ((count - 4) * 8));
  }
  if (count == 0) return 0;
  auto byteAt = [at](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(at[i])); };
  const size_t middle = count / 2;
  return byteAt(0) | (byteAt(middle) << (middle * 8)) | (byteAt(count - 1) << ((count - 1) * 8));
}

// The lowered word holds at least word.size() bytes.
bool EqualsLowered(std::string_view word, const char* lowerWord) {
  for (size_t at = 0; at < word.size(); at += 8) {
    const size_t count = word.size() - at;
    if (LowerEight(LoadEight(word.data() + at, count)) != LoadEight(lowerWord + at, count))
      return false;
  }
  return true;
}

void CopyLowered(std::string_view word, char* to) {
  std::transform(word.begin(), word.end(), to, LowerAscii);
}

}  // namespace

uint64_t HashLoweredWord(std::string_view word) {
  uint64_t hash = word.size() * 0x9E3779B97F4A7C15ull;
  for (size_t at = 0; at < word.size(); at += 8) {
    hash ^= LowerEight(LoadEight(word.data() + at, word.size() - at));
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 29;
  }
  hash *= 0xC4CEB9FE1A85EC53ull;
  return hash ^ (hash >> 32);
}

char* TLumoraWordBytes::Take(size_t length) {
  if (length > MaxPooledLength) return new char[length];
  if (char* freed = FFreed[length]) {
    std::memcpy(&FFreed[length], freed, sizeof(char*));
    return freed;
  }
  if (FLeft < length) {
    FBlocks.push_back(std::make_unique<char[]>(BlockBytes));
    FNext = FBlocks.back().get();
    FLeft = BlockBytes;
  }
  char* bytes = FNext;
  FNext += length;
  FLeft -= length;
  return bytes;
}

void TLumoraWordBytes::Give(char* bytes, size_t length) {
  if (length > MaxPooledLength) {
    delete[] bytes;
    return;
  }
  std::memcpy(bytes, &FFreed[length], sizeof(char*));
  FFreed[length] = bytes;
}

TLumoraStringIdTable::TLumoraStringIdTable(uint32_t stampLimit) : FStampLimit(stampLimit) {
  Rebuild(10);
}

TLumoraStringIdTable::~TLumoraStringIdTable() {
  for (int32_t id = 0; id < FCount; ++id) {
    Entry& entry = EntryOf(id);
    if (entry.Stamp != Free && entry.Length > InlineLength)
      FLongWords.Give(entry.Bytes, entry.Length);
  }
}

int32_t TLumoraStringIdTable::Find(std::string_view word, uint64_t hash) {
  const uint32_t check = static_cast<uint32_t>(hash >> 32) & ~FIdMask;
  for (size_t i = hash & FSlotMask;; i = (i + 1) & FSlotMask) {
    const uint32_t slot = FSlots[i];
    if (slot == 0) return -1;
    if ((slot & ~FIdMask) != check) continue;
    const auto id = static_cast<int32_t>((slot & FIdMask) - 1);
    Entry& entry = EntryOf(id);
    if (entry.Length != word.size()) continue;
    if (word.size() <= InlineLength
            ? LowerEight(LoadEight(word.data(), word.size())) == LoadEight(entry.Inline, 8)
            : EqualsLowered(word, entry.Bytes)) {
      Touch(entry);
      return id;
    }
  }
}

int32_t TLumoraStringIdTable::NewId() {
  if (FFreeHead >= 0) {
    const int32_t id = FFreeHead;
    FFreeHead = EntryOf(id).NextFree;
    --FFreeCount;
    return id;
  }
  if ((static_cast<size_t>(FCount) >> EntryBlockBits) == FEntries.size())
    FEntries.push_back(std::make_unique<Entry[]>(size_t{1} << EntryBlockBits));
  return FCount++;
}

int32_t TLumoraStringIdTable::Add(std::string_view word, uint64_t hash) {
  const int32_t id = NewId();
  Entry& entry = EntryOf(id);
  entry.Stamp = Free;
  entry.Length = static_cast<uint32_t>(word.size());
  if (word.size() <= InlineLength) {
    std::memset(entry.Inline, 0, InlineLength);
    CopyLowered(word, entry.Inline);
  } else {
    entry.Bytes = FLongWords.Take(word.size());
    CopyLowered(word, entry.Bytes);
  }
  Touch(entry);
  // Ids must fit below the slot count (see FSlots), which 3/4 full keeps.
  const auto live = static_cast<size_t>(FCount - FFreeCount);
  if (live * 4 > (FSlotMask + 1) * 3 && FSlotBits < 31)
    Rebuild(FSlotBits + 1);
  else
    Place(id, hash);
  return id;
}

std::string_view TLumoraStringIdTable::Word(int32_t id) const {
  if (id < 0 || id >= FCount) return {};
  const Entry& entry = EntryOf(id);
  if (entry.Stamp == Free) return {};
  return {entry.Length <= InlineLength ? entry.Inline : entry.Bytes, entry.Length};
}

void TLumoraStringIdTable::Place(int32_t id, uint64_t hash) {
  size_t i = hash & FSlotMask;
  while (FSlots[i] != 0) i = (i + 1) & FSlotMask;
  FSlots[i] = (static_cast<uint32_t>(hash >> 32) & ~FIdMask) | static_cast<uint32_t>(id + 1);
}

void TLumoraStringIdTable::Rebuild(int slotBits) {
  // Every word's hash comes again from its entry, so the old slots are not
  // needed and go first: growing never holds both.
  FSlots.reset();
  FSlotBits = slotBits;
  FSlotMask = (size_t{1} << slotBits) - 1;
  FIdMask = static_cast<uint32_t>(FSlotMask);
  FSlots = std::make_unique<uint32_t[]>(FSlotMask + 1);
  for (int32_t id = 0; id < FCount; ++id) {
    const std::string_view word = Word(id);
    if (EntryOf(id).Stamp != Free) Place(id, HashLoweredWord(word));
  }
}

uint64_t TLumoraStringIdTable::OpenScope() {
  if (FNextStamp >= FStampLimit) RenumberStamps();
  const uint64_t scope = FNextScope++;
  FTouchStamp = FNextStamp++;
  FLiveScopes.emplace(scope, FTouchStamp);
  return scope;
}

void TLumoraStringIdTable::CloseScope(uint64_t scope) {
  FLiveScopes.erase(scope);
  FTouchStamp = FLiveScopes.empty() ? Permanent : FLiveScopes.rbegin()->second;
  const uint32_t oldestLive = FLiveScopes.empty() ? Permanent : FLiveScopes.begin()->second;
  bool freed = false;
  for (int32_t id = 0; id < FCount; ++id) {
    Entry& entry = EntryOf(id);
    if (entry.Stamp == Free || entry.Stamp >= oldestLive) continue;
    if (entry.Length > InlineLength) FLongWords.Give(entry.Bytes, entry.Length);
    entry.Stamp = Free;
    entry.NextFree = FFreeHead;
    FFreeHead = id;
    ++FFreeCount;
    freed = true;
  }
  if (freed) Rebuild(FSlotBits);
}

// A word held by scopes has a stamp no older than the oldest live scope
// (older ones were freed when their last scope closed), so only its place
// among the live scopes' stamps matters: the live scopes become 1..n in
// order and each word the number of live scopes at or before its stamp.
void TLumoraStringIdTable::RenumberStamps() {
  std::vector<uint32_t> old;
  old.reserve(FLiveScopes.size());
  for (auto& [scope, stamp] : FLiveScopes) {
    old.push_back(stamp);
    stamp = static_cast<uint32_t>(old.size());
  }
  for (int32_t id = 0; id < FCount; ++id) {
    Entry& entry = EntryOf(id);
    if (entry.Stamp == Free || entry.Stamp == Permanent) continue;
    entry.Stamp =
        static_cast<uint32_t>(std::upper_bound(old.begin(), old.end(), entry.Stamp) - old.begin());
  }
  FNextStamp = static_cast<uint32_t>(old.size()) + 1;
  FTouchStamp = FLiveScopes.empty() ? Permanent : FLiveScopes.rbegin()->second;
}

}  // namespace lumora
