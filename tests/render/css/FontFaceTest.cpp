/*
 * Checks that font-face blocks turn into font entries, and that a family name can be read from raw
 * sfnt bytes. The rule tests pass CSS text through ParseRule and compare fields of the entry, with
 * null standing for a rejected rule. The name table tests build tiny fonts in memory with
 * BuildFont, so the position of each byte they patch is known. The DejaVuFont tests start from an
 * installed font file and cut or overwrite copies of it; a cut copy may give the full name or an
 * empty one, but no part of a name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/css/CssParser.h"
#include "render/css/FontFace.h"

namespace lumora {
namespace {

// Takes the declarations between the braces, without the at-rule around them. The result is null
// when family or source is unusable, so tests that dereference it directly must supply both.
std::unique_ptr<TLumoraFontFaceEntry> ParseRule(const std::string& block) {
  TLumoraCssTokenList tokens = ParseCssText(block, cssProcessFold);
  return ParseFontFaceRule(tokens, "http://example.org/css/");
}

// Writes the sources in list order as url[format], so a dropped entry, a changed order or an
// absent format, as in c.ttf[], shows up in one string comparison.
std::string DescribeSources(const TLumoraFontFaceEntry& entry) {
  std::string s;
  for (const TLumoraFontFaceSrc& src : entry.Sources)
    s += (s.empty() ? "" : ", ") + src.Url + "[" + src.Format + "]";
  return s;
}

TEST(FontFaceRule, NeedsFamilyAndSource) {
  EXPECT_FALSE(ParseRule("font-family: X"));
  EXPECT_FALSE(ParseRule("font-family: X; src: local(Arial)"));
  EXPECT_FALSE(ParseRule("src: url(x.ttf)"));
  EXPECT_FALSE(ParseRule("font-family: ''; src: url(x.ttf)"));
  // The uppercase property name is recognised while the family keeps its case, and the nested
  // block after the declarations does not spoil the rule. The checks below pin the defaults of an
  // entry that gives no weight or style.
  auto entry = ParseRule("FONT-FAMILY: X; src: url(x.ttf); @media print { a {} }");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Family, "X");
  EXPECT_EQ(entry->BaseUrl, "http://example.org/css/");
  EXPECT_EQ(entry->Weight, 400);
  EXPECT_EQ(entry->Style, 0);
  EXPECT_FALSE(entry->Loaded);
  EXPECT_FALSE(entry->LoadFailed);
  EXPECT_EQ(entry->FontDataHandle, 0u);
}

TEST(FontFaceRule, Family) {
  EXPECT_EQ(ParseRule("font-family: 'My Font'; src: url(x)")->Family, "My Font");
  // Without quotes only the first word is kept.
  EXPECT_EQ(ParseRule("font-family: My Font; src: url(x)")->Family, "My");
  // A later family replaces an earlier one, but a declaration with no value, as in the next check,
  // leaves the earlier one in place.
  EXPECT_EQ(ParseRule("font-family: A; font-family: B; src: url(x)")->Family, "B");
  EXPECT_EQ(ParseRule("font-family: A; font-family: ; src: url(x)")->Family, "A");
}

TEST(FontFaceRule, WeightAndStyle) {
  // Weights from 1 to 1000 are accepted; 0, 1001, bolder and 5px leave the default of 400. Halves
  // round to the even neighbour, so 350.5 gives 350 and 351.5 gives 352. Of the pair 100 900 the
  // first number counts.
  struct Case {
    const char* declaration;
    int32_t weight;
  } weights[] = {
      {"font-weight: 0", 400},      {"font-weight: 1001", 400},
      {"font-weight: bolder", 400}, {"font-weight: 1000", 1000},
      {"font-weight: 350.5", 350},  {"font-weight: 351.5", 352},
      {"font-weight: BOLD", 700},   {"font-weight: 100 900", 100},
      {"font-weight: 1", 1},        {"font-weight: 300; font-weight: normal", 400},
      {"font-weight: 5px", 400},
  };
  for (const Case& c : weights) {
    auto entry = ParseRule(std::string("font-family: F; src: url(f); ") + c.declaration);
    // Ends the test on a null entry, which the next line would dereference.
    ASSERT_TRUE(entry) << c.declaration;
    EXPECT_EQ(entry->Weight, c.weight) << c.declaration;
  }
  // Italic and oblique share the value 1, the oblique angle is ignored, and an unknown word leaves
  // the default 0.
  struct StyleCase {
    const char* declaration;
    uint8_t style;
  } styles[] = {
      {"font-style: OBLIQUE", 1},       {"font-style: italic", 1},
      {"font-style: oblique 10deg", 1}, {"font-style: italic; font-style: normal", 0},
      {"font-style: slanted", 0},
  };
  for (const StyleCase& c : styles)
    EXPECT_EQ(ParseRule(std::string("font-family: F; src: url(f); ") + c.declaration)->Style,
              c.style)
        << c.declaration;
}

TEST(FontFaceRule, Sources) {
  // Formats come out unquoted and in lower case. Sources that are local or have an empty url are
  // dropped without losing their neighbours, and stray words after a url are ignored. A format
  // counts only directly after its url: with tech() in between, d.ttf is kept but its format is
  // not.
  struct Case {
    const char* src;
    const char* expected;
  } cases[] = {
      {"url(a.woff2) format(woff2), url('b.ttf') format(\"TrueType\")",
       "a.woff2[woff2], b.ttf[truetype]"},
      {"local(Arial), url(c.ttf)", "c.ttf[]"},
      {"url(d.ttf) tech(variations) format('truetype')", "d.ttf[]"},
      {"URL( \"e.ttf\" ) FORMAT( 'opentype' )", "e.ttf[opentype]"},
      {"url() , url(f.ttf) junk junk, url(g.ttf)", "f.ttf[], g.ttf[]"},
      {"url(h.ttf) format()", "h.ttf[]"},
  };
  for (const Case& c : cases) {
    auto entry = ParseRule(std::string("font-family: F; src: ") + c.src);
    ASSERT_TRUE(entry) << c.src;
    EXPECT_EQ(DescribeSources(*entry), c.expected) << c.src;
  }
  // Two src declarations add to one list, unlike family and weight, where the later one replaces
  // the earlier.
  auto entry = ParseRule("font-family: F; src: url(a.ttf); src: url(b.ttf)");
  EXPECT_EQ(DescribeSources(*entry), "a.ttf[], b.ttf[]");
}

TEST(FontFaceRule, StripMatchingQuotes) {
  EXPECT_EQ(StripMatchingQuotes("'a b'"), "a b");
  EXPECT_EQ(StripMatchingQuotes("\"a\""), "a");
  EXPECT_EQ(StripMatchingQuotes("''"), "");
  // Only the outer pair goes. A pair needs two equal quote characters, so the mixed quotes and the
  // lone quote below stay as they are.
  EXPECT_EQ(StripMatchingQuotes("''a''"), "'a'");
  EXPECT_EQ(StripMatchingQuotes("'a\""), "'a\"");
  EXPECT_EQ(StripMatchingQuotes("'"), "'");
  EXPECT_EQ(StripMatchingQuotes("a"), "a");
}

// A minimal sfnt file: the offset table, one directory record for "name",
// and the name table with the given records and their strings.
struct NameRecord {
  // These select the record: 3, 1, 1 is a Windows Unicode family name and 1, 0, 1 a Macintosh
  // Roman one.
  uint16_t platform, encoding, nameId;
  std::string bytes;
  // Added to the string offset, to point a string past the end.
  uint16_t offsetShift = 0;
};

// Appends in big-endian order, as sfnt files require. The parameter is wider than the field, and
// bits above the low 16 are dropped.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v >> 16);
  PutU16(out, v & 0xFFFF);
}

std::vector<uint8_t> BuildFont(const std::vector<NameRecord>& records) {
  std::vector<uint8_t> font;
  PutU32(font, 0x00010000);
  PutU16(font, 1);
  for (int i = 0; i < 3; ++i) PutU16(font, 0);
  PutU32(font, 0x6E616D65);  // "name"
  PutU32(font, 0);
  // Offset of the name table: 12 bytes of offset table plus one 16-byte directory record. The
  // length that follows stays 0, and names are still expected to be found, so the reader cannot
  // depend on it.
  PutU32(font, 28);
  PutU32(font, 0);
  PutU16(font, 0);
  PutU16(font, static_cast<uint32_t>(records.size()));
  // Start of the string storage relative to the name table: a 6-byte header plus 12 bytes per
  // record, so 18 for one record.
  PutU16(font, static_cast<uint32_t>(6 + 12 * records.size()));
  std::string storage;
  for (const NameRecord& r : records) {
    // The zero is the language id. It is spelled uint16_t{0} because all elements of the braced
    // list must have one type.
    for (uint32_t v : {r.platform, r.encoding, uint16_t{0}, r.nameId}) PutU16(font, v);
    PutU16(font, static_cast<uint32_t>(r.bytes.size()));
    // Taken before the string is appended, so it is the position where this record's bytes will
    // begin.
    PutU16(font, static_cast<uint32_t>(storage.size() + r.offsetShift));
    storage += r.bytes;
  }
  font.insert(font.end(), storage.begin(), storage.end());
  return font;
}

// Big-endian UTF-16 for ASCII input: each character gets a zero byte in front.
std::string Utf16(const std::string& ascii) {
  std::string s;
  for (char c : ascii) s += std::string(1, '\0') + c;
  return s;
}

std::string FamilyOf(const std::vector<uint8_t>& font) {
  return ReadFontFamilyName(font.data(), font.size());
}

TEST(FontNameTable, RecordChoice) {
  // A Windows record beats a Macintosh one in either order, and among Macintosh records the first
  // wins. A trailing odd byte is ignored. A record whose string leaves the buffer is skipped, so
  // the next one can still supply the name.
  struct Case {
    const char* what;
    std::vector<NameRecord> records;
    const char* expected;
  } cases[] = {
      {"windows after mac", {{1, 0, 1, "Mac"}, {3, 1, 1, Utf16("Win")}}, "Win"},
      {"mac after windows", {{3, 1, 1, Utf16("Win")}, {1, 0, 1, "Mac"}}, "Win"},
      {"first mac wins", {{1, 0, 1, "One"}, {1, 0, 1, "Two"}}, "One"},
      {"odd length", {{3, 1, 1, Utf16("AB") + "C"}}, "AB"},
      {"high byte dropped",
       {{3, 1, 1,
         std::string("\x01"
                     "A",
                     2)}},
       "A"},
      {"empty windows ends the walk", {{3, 1, 1, ""}, {1, 0, 1, "Mac"}}, ""},
      {"other name ids", {{3, 1, 2, Utf16("Style")}, {3, 1, 1, Utf16("Fam")}}, "Fam"},
      {"other platforms", {{0, 3, 1, Utf16("Uni")}, {3, 10, 1, Utf16("Full")}}, ""},
      {"string past the end", {{3, 1, 1, Utf16("Win"), 100}, {1, 0, 1, "Mac"}}, "Mac"},
  };
  for (const Case& c : cases) EXPECT_EQ(FamilyOf(BuildFont(c.records)), c.expected) << c.what;
}

TEST(FontNameTable, MalformedHeaders) {
  std::vector<uint8_t> font = BuildFont({{3, 1, 1, Utf16("Win")}});
  ASSERT_EQ(FamilyOf(font), "Win");
  EXPECT_EQ(ReadFontFamilyName(nullptr, 100), "");
  EXPECT_EQ(FamilyOf(std::vector<uint8_t>(font.begin(), font.begin() + 11)), "");

  // The font is 52 bytes long, while nine directory records would reach to byte 156, so the search
  // has to stop at the end of the buffer.
  std::vector<uint8_t> manyTables = font;
  manyTables[5] = 9;  // nine directory records, but the first is not "name"
  manyTables[12] = 'x';
  EXPECT_EQ(FamilyOf(manyTables), "");

  std::vector<uint8_t> zeroOffset = font;
  // Bytes 20 to 23 hold the name table's offset in the directory record.
  zeroOffset[20] = zeroOffset[21] = zeroOffset[22] = zeroOffset[23] = 0;
  EXPECT_EQ(FamilyOf(zeroOffset), "");

  std::vector<uint8_t> farOffset = font;
  farOffset[20] = 0xFF;
  EXPECT_EQ(FamilyOf(farOffset), "");

  std::vector<uint8_t> manyRecords = font;
  // Claims 65535 records where one exists. The first is intact, so its name is still expected.
  manyRecords[30] = manyRecords[31] = 0xFF;
  EXPECT_EQ(FamilyOf(manyRecords), "Win");
}

// A file that cannot be opened gives an empty vector, which SetUp then reports.
std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Reads from an allocation of exactly the given size, so the address
// sanitizer catches any read past it.
std::string FamilyOfPrefix(const std::vector<uint8_t>& data, size_t size) {
  std::vector<uint8_t> copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size));
  return ReadFontFamilyName(copy.data(), copy.size());
}

class DejaVuFont : public ::testing::Test {
 protected:
  void SetUp() override {
    Font = ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // A fatal failure here keeps the test body from running. The minimum size also covers the 332
    // bytes of directory that FindNameTable may read.
    ASSERT_GT(Font.size(), 1000u) << "the fonts-dejavu-core package is needed";
  }
  // Searches the first 20 directory records and remembers the index of the match. Returns false if
  // there is none or if the table runs past the end of the file.
  bool FindNameTable(uint64_t& offset, uint64_t& length) {
    auto u32 = [&](size_t at) {
      // The top byte is widened first, since shifting it by 24 as an int could reach the sign bit.
      // The 64-bit results also keep offset + length from wrapping.
      return (uint64_t{Font[at]} << 24) | (Font[at + 1] << 16) | (Font[at + 2] << 8) | Font[at + 3];
    };
    for (size_t i = 0; i < 20; ++i) {
      if (u32(12 + 16 * i) != 0x6E616D65) continue;
      NameRecordIndex = i;
      offset = u32(12 + 16 * i + 8);
      length = u32(12 + 16 * i + 12);
      return offset + length <= Font.size();
    }
    return false;
  }

  std::vector<uint8_t> Font;
  size_t NameRecordIndex = 0;
};

TEST_F(DejaVuFont, ReadsFamilyName) { EXPECT_EQ(FamilyOf(Font), "DejaVu Sans"); }

TEST_F(DejaVuFont, SurvivesTruncation) {
  for (size_t size = 0; size < 400; ++size) EXPECT_EQ(FamilyOfPrefix(Font, size), "") << size;
  // Cuts through the name table give a name only once its string fits.
  for (size_t size = 400; size < Font.size(); size += 997) {
    std::string family = FamilyOfPrefix(Font, size);
    EXPECT_TRUE(family.empty() || family == "DejaVu Sans") << size;
  }
}

TEST_F(DejaVuFont, SurvivesTruncatedNameTable) {
  // The font's own name table behind a one-table directory, cut at every size.
  uint64_t offset = 0, length = 0;
  ASSERT_TRUE(FindNameTable(offset, length));
  auto at = [&](uint64_t position) { return Font.begin() + static_cast<std::ptrdiff_t>(position); };
  std::vector<uint8_t> small(at(0), at(12));
  small[4] = 0;
  small[5] = 1;
  small.insert(small.end(), at(12 + 16 * NameRecordIndex), at(28 + 16 * NameRecordIndex));
  // Points the copied directory record at byte 28, where the table is appended next; its old
  // offset referred to the full file.
  for (int k = 0; k < 4; ++k) small[20 + k] = k == 3 ? 28 : 0;
  small.insert(small.end(), at(offset), at(offset + length));
  ASSERT_EQ(FamilyOf(small), "DejaVu Sans");
  for (size_t size = 0; size < small.size(); ++size) {
    std::string family = FamilyOfPrefix(small, size);
    EXPECT_TRUE(family.empty() || family == "DejaVu Sans") << size;
  }
}

TEST_F(DejaVuFont, SurvivesCorruption) {
  // Every byte of the offset table and directory, then of the name table's
  // header and records, set to 0x00 and to 0xFF in turn.
  uint64_t nameTable = 0, length = 0;
  ASSERT_TRUE(FindNameTable(nameTable, length));
  std::vector<size_t> positions;
  for (size_t p = 0; p < 12 + 16 * 20; ++p) positions.push_back(p);
  // The header and 40 records make 486 bytes, which must lie inside the file.
  for (size_t p = nameTable; p < nameTable + 6 + 12 * 40; ++p) positions.push_back(p);
  std::vector<uint8_t> copy = Font;
  for (size_t p : positions) {
    for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}}) {
      uint8_t saved = copy[p];
      copy[p] = value;
      // The result is ignored, because a damaged name may be anything; only a crash or a sanitizer
      // report fails here.
      ReadFontFamilyName(copy.data(), copy.size());
      // Restores the byte so that damage does not add up; the check after the loop confirms it.
      copy[p] = saved;
    }
  }
  EXPECT_EQ(FamilyOf(copy), "DejaVu Sans");
}

}  // namespace
}  // namespace lumora
