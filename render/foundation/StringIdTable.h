// The table behind the string ids (StringId.h): a compact intern table whose
// words and ids never move, with the scope rules that free a page's words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace lumora {

// The hash of a word with its ASCII letters lowered, taken eight bytes at a
// time, so a word is hashed and lowered in one pass and a lookup never
// builds a lowered copy.
uint64_t HashLoweredWord(std::string_view word);

// Bytes of the words too long to keep in their id's entry. Words are taken
// from large blocks that never move; a freed word's bytes go to a list of
// their length and serve the next word of that length.
class TLumoraWordBytes {
 public:
  TLumoraWordBytes() = default;
  TLumoraWordBytes(const TLumoraWordBytes&) = delete;
  TLumoraWordBytes& operator=(const TLumoraWordBytes&) = delete;

  // Room for a word of length bytes, at least MinLength.
  char* Take(size_t length);
  // Gives back what Take(length) returned.
  void Give(char* bytes, size_t length);

  // A freed word keeps the link of its length's list in its own bytes.
  static constexpr size_t MinLength = sizeof(char*);

 private:
  // Longer words are rare; each gets a block of its own, given back to the
  // heap when it is freed (the table gives back those it still holds when
  // it ends), so no list holds large bytes.
  static constexpr size_t MaxPooledLength = 256;
  static constexpr size_t BlockBytes = 64 * 1024;

  std::vector<std::unique_ptr<char[]>> FBlocks;
  char* FNext = nullptr;
  size_t FLeft = 0;
  // FFreed[length]: the newest freed word of that length, linking the next.
  char* FFreed[MaxPooledLength + 1] = {};
};

// Interns words with ASCII case ignored; see StringId.h for the rules the
// process-wide table keeps. Not thread-safe: one thread at a time.
//
// Memory, per word of up to eight bytes: a 16-byte entry and a 4-byte slot
// in a table at most three quarters full. Entries sit in blocks that never
// move, so a word's bytes stay where they are for as long as its id lives,
// and growing moves no entry; the slots are rebuilt from the entries, so
// the old slots are freed before the new ones are taken.
class TLumoraStringIdTable {
 public:
  // stampLimit bounds the scope stamps before they are numbered afresh;
  // only tests set it lower.
  explicit TLumoraStringIdTable(uint32_t stampLimit = UINT32_MAX - 1);
  TLumoraStringIdTable(const TLumoraStringIdTable&) = delete;
  TLumoraStringIdTable& operator=(const TLumoraStringIdTable&) = delete;
  ~TLumoraStringIdTable();

  // The id of the word, or -1; a word found is held by the newest live
  // scope too. hash is HashLoweredWord(word).
  int32_t Find(std::string_view word, uint64_t hash);
  // Interns a word Find does not know.
  int32_t Add(std::string_view word, uint64_t hash);
  void Prefetch(uint64_t hash) const { __builtin_prefetch(&FSlots[hash & FSlotMask]); }

  // The lowered word; empty for an id not handed out or freed. It stays in
  // place while the id lives.
  std::string_view Word(int32_t id) const;
  int32_t Count() const { return FCount; }

  uint64_t OpenScope();
  void CloseScope(uint64_t scope);

 private:
  static constexpr size_t InlineLength = 8;
  // An id's word, lowered: in place when short, else in FLongWords. A free
  // id's entry links the next free id instead.
  struct Entry {
    // The newest scope alive at its last lookup, Permanent, or Free.
    uint32_t Stamp;
    // Every input is capped below 2 GiB (Limits.h), and so is a word.
    uint32_t Length;
    union {
      char Inline[InlineLength];
      char* Bytes;
      int32_t NextFree;
    };
  };
  static_assert(sizeof(Entry) == 16);
  static constexpr uint32_t Free = 0;
  static constexpr uint32_t Permanent = UINT32_MAX;
  static constexpr int EntryBlockBits = 12;

  Entry& EntryOf(int32_t id) const {
    const auto index = static_cast<size_t>(id);
    return FEntries[index >> EntryBlockBits][index & ((size_t{1} << EntryBlockBits) - 1)];
  }
  int32_t NewId();
  void Touch(Entry& entry) {
    if (entry.Stamp < FTouchStamp) entry.Stamp = FTouchStamp;
  }
  void Place(int32_t id, uint64_t hash);
  void Rebuild(int slotBits);
  void RenumberStamps();

  // Open addressing with linear probing over 2^FSlotBits slots, each 0 or
  // the id + 1 in its low FSlotBits bits under the high bits of the hash's
  // upper half, which reject most other words without reading their entry.
  // Ids stay below the slot count since the table is at most 3/4 full.
  std::unique_ptr<uint32_t[]> FSlots;
  int FSlotBits = 0;
  size_t FSlotMask = 0;
  uint32_t FIdMask = 0;

  std::vector<std::unique_ptr<Entry[]>> FEntries;
  int32_t FCount = 0;
  int32_t FFreeCount = 0;
  int32_t FFreeHead = -1;
  TLumoraWordBytes FLongWords;

  // Live scopes by the number they were opened under, with their stamps.
  // Stamps are 32 bits to keep entries small; when they run out, the live
  // scopes and the words they hold are numbered afresh from 1.
  std::map<uint64_t, uint32_t> FLiveScopes;
  uint64_t FNextScope = 1;
  uint32_t FNextStamp = 1;
  uint32_t FStampLimit;
  uint32_t FTouchStamp = Permanent;
};

}  // namespace lumora
