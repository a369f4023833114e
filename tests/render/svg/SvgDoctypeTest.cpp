/*
 * Checks the rewriting of SVG source text that puts the values of entities from the DOCTYPE subset
 * in place of their references and removes the declaration. The entities are applied one after
 * another in the order of their declaration, each in a pass over the text, so that order decides
 * the result. Limits on the growth of the text and on the number of declarations bound what nested
 * or numerous entities can do.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/foundation/Limits.h"
#include "render/svg/SvgDoctype.h"

namespace lumora {
namespace {

struct ExpansionCase {
  const char* Name;
  std::string Input;
  std::string Expected;
};

// With a as '&b;&b;' declared before b as 'y', the text goes from &a; to &b;&b; to yy; declared
// the other way round, the pass for b is over before a brings in its references. A value without a
// closing quote takes the rest of the subset, so 'A>]> gives A> as the value.
TEST(SvgDoctype, ExpandsSubsetEntitiesAndDropsTheDeclaration) {
  const ExpansionCase cases[] = {
      {"no doctype", "<svg a='&x;'/>", "<svg a='&x;'/>"},
      {"quoted values", "<!DOCTYPE svg [<!ENTITY a \"1\"><!ENTITY b '2'>]><s>&a;&b;&a;</s>",
       "<s>121</s>"},
      {"prolog kept",
       "<?xml version='1.0'?>\n<!DOCTYPE svg [<!ENTITY ns 'http://x'>]>\n<s x='&ns;'/>",
       "<?xml version='1.0'?>\n\n<s x='http://x'/>"},
      {"public id and subset",
       "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"x.dtd\" [<!ENTITY a 'v'>]><s>&a;</s>",
       "<s>v</s>"},
      {"no subset", "<!DOCTYPE svg PUBLIC 'p' 's'><s>&a;</s>", "<s>&a;</s>"},
      {"parameter and external entities ignored",
       "<!DOCTYPE s [<!ENTITY % p 'no'><!ENTITY ext SYSTEM 'f.xml'><!ENTITY a 'A'>]>"
       "<s>&p;%p;&ext;&a;</s>",
       "<s>&p;%p;&ext;A</s>"},
      {"unknown and predefined references stay", "<!DOCTYPE s [<!ENTITY a 'A'>]><s>&amp;&b;&a</s>",
       "<s>&amp;&b;&a</s>"},
      {"empty name changes nothing", "<!DOCTYPE s [<!ENTITY  'x'>]><s>&;</s>", "<s>&;</s>"},
      // A value is not expanded into itself; a reference inside an inserted
      // value is expanded only by an entity declared later.
      {"self reference", "<!DOCTYPE s [<!ENTITY a 'x&a;'>]><s>&a;</s>", "<s>x&a;</s>"},
      {"later declaration expands", "<!DOCTYPE s [<!ENTITY a '&b;&b;'><!ENTITY b 'y'>]><s>&a;</s>",
       "<s>yy</s>"},
      {"earlier declaration does not",
       "<!DOCTYPE s [<!ENTITY b 'y'><!ENTITY a '&b;&b;'>]><s>&a;</s>", "<s>&b;&b;</s>"},
      {"greater-than inside the subset", "<!DOCTYPE s [<!ENTITY gt '>'>]><s>&gt;</s>", "<s>></s>"},
      {"unclosed subset runs to the end", "<s/><!DOCTYPE s [<!ENTITY a 'A'>", "<s/>"},
      {"unclosed value runs to the subset end", "<!DOCTYPE s [<!ENTITY a 'A>]><s>&a;</s>",
       "<s>A></s>"},
      {"lower-case keyword is no doctype", "<!doctype s [<!ENTITY a 'A'>]><s>&a;</s>",
       "<!doctype s [<!ENTITY a 'A'>]><s>&a;</s>"},
  };
  for (const ExpansionCase& c : cases) {
    // Expansion edits its argument in place, so it gets a copy of the input.
    std::string text = c.Input;
    ExpandDoctypeEntities(text);
    EXPECT_EQ(text, c.Expected) << c.Name;
  }
}

// Each entity is ten of the one declared after it, so the declarations in
// this order multiply the text tenfold per pass: 10^9 references at the end.
std::string BillionLaughs() {
  std::string subset;
  // Counting down declares lol9 first and lol0 last. The other way round, &lol9; would become ten
  // references to lol8 and stop there, and the bound would not be tested.
  for (int i = 9; i >= 1; --i)
    subset += "<!ENTITY lol" + std::to_string(i) + " '" + [&] {
      std::string ten;
      for (int k = 0; k < 10; ++k) ten += "&lol" + std::to_string(i - 1) + ";";
      return ten;
    }() + "'>";
  subset += "<!ENTITY lol0 'lol'>";
  return "<!DOCTYPE s [" + subset + "]><s>&lol9;</s>";
}

TEST(SvgDoctype, ExpansionStopsAtTheGrowthBound) {
  std::string text = BillionLaughs();
  const size_t before = text.size();
  ExpandDoctypeEntities(text);
  EXPECT_LE(static_cast<int64_t>(text.size()),
            static_cast<int64_t>(before) + kMaxSvgEntityGrowthBytes);
  // Expansion went as far as the bound allowed, and what was left over stays
  // as references.
  EXPECT_GT(static_cast<int64_t>(text.size()), kMaxSvgEntityGrowthBytes / 2);
  EXPECT_NE(text.find("&lol"), std::string::npos);
  // The declaration is removed even when expansion stops early.
  EXPECT_EQ(text.find("DOCTYPE"), std::string::npos);
}

// The loop runs one past the limit, so the last entity is declared but not applied. With a limit
// of 3 the result would be vvv&e3;.
TEST(SvgDoctype, OnlyTheFirstDeclarationsAreApplied) {
  std::string subset, body;
  for (size_t i = 0; i <= kMaxSvgEntityDeclarations; ++i) {
    subset += "<!ENTITY e" + std::to_string(i) + " 'v'>";
    body += "&e" + std::to_string(i) + ";";
  }
  std::string text = "<!DOCTYPE s [" + subset + "]>" + body;
  ExpandDoctypeEntities(text);
  EXPECT_EQ(text, std::string(kMaxSvgEntityDeclarations, 'v') + "&e" +
                      std::to_string(kMaxSvgEntityDeclarations) + ";");
}

// Tabs and line breaks separate as spaces do, and a name may run straight into the quote, as in
// b'2'. Text between declarations, parameter entities and a declaration that breaks off before its
// value are skipped.
TEST(SvgDoctype, ReadsEntitiesInOrder) {
  const auto entities =
      ReadSubsetEntities("<!ENTITY\ta\n\"1\" > junk <!ENTITY b'2'><!ENTITY % c 'x'><!ENTITY d");
  ASSERT_EQ(entities.size(), 2u);
  EXPECT_EQ(entities[0].Name, "a");
  EXPECT_EQ(entities[0].Value, "1");
  EXPECT_EQ(entities[1].Name, "b");
  EXPECT_EQ(entities[1].Value, "2");
}

}  // namespace
}  // namespace lumora
