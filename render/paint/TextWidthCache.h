// Measured text widths by font and text, bounded in memory: the least
// recently used widths go first, so one page with huge words or a long
// session of pages holds a few megabytes, not every string ever measured.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lumora {

class TLumoraTextWidthCache {
 public:
  // Large enough for the words of many pages, small next to a page's images.
  static constexpr size_t DefaultByteBudget = size_t{4} << 20;
  // What an entry costs besides its text: its list and index nodes.
  static constexpr size_t EntryOverhead = 128;

  explicit TLumoraTextWidthCache(size_t byteBudget = DefaultByteBudget) : Budget(byteBudget) {}
  TLumoraTextWidthCache(const TLumoraTextWidthCache&) = delete;
  TLumoraTextWidthCache& operator=(const TLumoraTextWidthCache&) = delete;

  // The width if cached, which then counts as just used.
  bool Find(uint64_t font, std::string_view text, float& width);
  // Texts costing more than the whole budget are not kept.
  void Add(uint64_t font, std::string_view text, float width);
  void ForgetFont(uint64_t font);
  void Clear();

  // The bytes held by the cached entries, text and overhead; never above
  // ByteBudget.
  size_t Bytes() const { return UsedBytes; }
  size_t ByteBudget() const { return Budget; }
  size_t Count() const { return Index.size(); }

 private:
  struct TEntry {
    uint64_t Font;
    std::string Text;
    float Width;
  };
  using TEntries = std::list<TEntry>;  // most recently used first
  // Views into the entry's own text, which a list node never moves.
  struct TKey {
    uint64_t Font;
    std::string_view Text;
    bool operator==(const TKey&) const = default;
  };
  struct TKeyHash {
    size_t operator()(const TKey& key) const;
  };

  static size_t Cost(std::string_view text) { return text.size() + EntryOverhead; }
  void Erase(TEntries::iterator entry);

  size_t Budget;
  size_t UsedBytes = 0;
  TEntries Entries;
  std::unordered_map<TKey, TEntries::iterator, TKeyHash> Index;
};

}  // namespace lumora
