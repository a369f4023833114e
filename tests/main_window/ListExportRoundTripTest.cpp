// A built-in list written as a GIMP palette and as a CSS :root block, then
// read back by the imports: every colour and name comes back.

#include <gtest/gtest.h>

#include <string>

#include "colour/BrightnessSort.h"
#include "colour/ColorListFiles.h"
#include "colour/CssRootBlocks.h"
#include "colour/GimpPalette.h"
#include "colour/NotationFormatter.h"
#include "colour/Notations.h"
#include "main_window/BuiltInColorLists.h"

namespace tintwell {
namespace {

// Sends the built-in X11 list through each exporter and straight back through the matching import,
// in memory. Both paths end in ExpectSameColours, which compares line by line in the original
// order, so a lost, added or reordered colour fails.
StringList X11List() {
  StringList lines;
  lines.SetText(BuiltInListText(kColorsList));
  return lines;
}

// namePrefix is what the format adds to a name and the import leaves on it: nothing for GIMP, "--"
// for CSS. The count is asserted first because the loop indexes both lists by the original's
// length.
void ExpectSameColours(const StringList& original, const StringList& imported,
                       const std::string& namePrefix) {
  ASSERT_EQ(imported.Count(), original.Count());
  for (int i = 0; i < original.Count(); ++i) {
    EXPECT_EQ(ColorListLineName(imported[i]), namePrefix + ColorListLineName(original[i]));
    EXPECT_EQ(ListLineColor(imported[i]), ListLineColor(original[i])) << original[i];
  }
}

TEST(ListExportRoundTripTest, GimpPaletteGivesBackTheList) {
  const StringList list = X11List();
  const TListExport palette = CreateGimpPalette({cfCurrentList, list, "/x/twl_colorslist.kll"});
  ASSERT_TRUE(palette.Error.empty());
  // The importer is given the exporter's lines unchanged, so they must carry the header by which a
  // palette is recognised.
  ASSERT_TRUE(StartsWithGimpHeader(palette.Lines));
  const TGimpImport import = ImportGimpLines(palette.Lines);
  ASSERT_EQ(import.Outcome, TGimpImportOutcome::Imported);
  ExpectSameColours(list, import.Result, "");
}

TEST(ListExportRoundTripTest, CssRootGivesBackTheList) {
  const StringList list = X11List();
  for (const int notation : {ntHashHex, ntRGB}) {
    // The notation goes into the options and into the callback that writes each colour; the two
    // must agree.
    const TCssRootOptions options{notation, true, true, 40};
    const TListExport css =
        CreateCssRoot({cfCurrentList, list, "/x/twl_colorslist.kll"}, options,
                      [notation](TColor color, bool percent) {
                        return ColorToNotationText(color, notation, percent, ",");
                      });
    ASSERT_TRUE(css.Error.empty());
    ASSERT_TRUE(IsCssRootText(css.Lines[0]));
    ExpectSameColours(list, ImportCssRoot(css.Lines), "--");
  }
}

}  // namespace
}  // namespace tintwell
