/*
 * Converts GIMP palette text to colour-list lines and back. ImportGimpLines checks the header and
 * then skips whatever is no colour line, while CreateGimpPalette stops at the first line it cannot
 * use and reports why. The two header tests differ: StartsWithGimpHeader takes the line untrimmed
 * and accepts more text after the header, IsGimpPaletteText trims and wants an exact match.
 */
#include "colour/GimpPalette.h"

#include <charconv>
#include <vector>

#include "colour/ColorListFiles.h"
#include "colour/ListLineFields.h"
#include "colour/NewCSV.h"
#include "colour/Notations.h"
#include "colour/StringUtils.h"

namespace tintwell {

namespace {

// Tokens past this many are dropped, so a hostile line cannot grow a name without end.
constexpr std::size_t kMaxPaletteTokens = 60;

// The tokens are views into line and are valid only as long as its text is.
std::vector<std::string_view> PaletteTokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while (tokens.size() < kMaxPaletteTokens) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) break;
    // The last token has no blank after it; the minimum turns npos into the end of the line.
    const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
    tokens.push_back(line.substr(at, end - at));
    at = end;
  }
  return tokens;
}

// Decimal only: "$FF" or "0x10" is no component.
bool IsComponent(std::string_view token) {
  int value = -1;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  // The whole token must be consumed, so "12a" fails, as do "300" by its range and "+5", since
  // from_chars takes no plus sign.
  return error == std::errc() && end == token.data() + token.size() && value >= 0 && value <= 255;
}

}  // namespace

bool StartsWithGimpHeader(const StringList& source) {
  return !source.Empty() && StartsWithText(source[0], kGimpPaletteHeader);
}

TGimpImport ImportGimpLines(const StringList& source) {
  TGimpImport import;
  if (source.Empty()) return import;
  if (!StartsWithText(TrimColorText(source[0]), kGimpPaletteHeader)) {
    import.Outcome = TGimpImportOutcome::BadHeader;
    return import;
  }
  import.Outcome = TGimpImportOutcome::Imported;
  // Named colours advance the counter too, so an unnamed colour after two named ones becomes
  // Color_3.
  int counter = 1;
  for (int index = 1; index < source.Count(); ++index) {
    const std::string_view line = TrimColorText(source[index]);
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> tokens = PaletteTokens(line);
    // The size is tested first because the other tests index the tokens. Lines such as "Columns:
    // 4" drop out here without an error.
    if (tokens.size() < 3 || !IsComponent(tokens[0]) || !IsComponent(tokens[1]) ||
        !IsComponent(tokens[2]))
      continue;
    // "255 0 10 Deep Red" becomes "Deep Red,255 000 010".
    std::string name;
    for (std::size_t t = 3; t < tokens.size(); ++t) {
      if (t > 3) name += ' ';
      name += tokens[t];
    }
    if (tokens.size() == 3) name = "Color_" + std::to_string(counter);
    import.Result.Add(QuoteListName(name) + "," + PadLeft(tokens[0], 3, '0') + " " +
                      PadLeft(tokens[1], 3, '0') + " " + PadLeft(tokens[2], 3, '0'));
    ++counter;
  }
  return import;
}

TListExport CreateGimpPalette(const TExportSource& source) {
  TListExport palette;
  palette.Lines.Add(std::string(kGimpPaletteHeader));
  if (source.From == cfCurrentList) {
    palette.Lines.Add("# " + source.ListFile);
    palette.Lines.Add("# " + std::to_string(source.Lines.Count()) + " colors");
  } else if (source.From == cfStackColors) {
    palette.Lines.Add("# Stack Colors");
    palette.Lines.Add("# 16 colors");
  } else {
    // Two empty lines stand in for the comments, so the colours start on the fifth line for every
    // source.
    palette.Lines.Add("");
    palette.Lines.Add("");
  }
  palette.Lines.Add("#");
  TNewCSV components;
  components.Separator = " ";
  for (const std::string& line : source.Lines) {
    const std::optional<TListLineFields> fields = SplitListLine(line);
    if (fields) components.SetSourceString(fields->Value);
    // FieldCount counts only when the line was split, as the splitter otherwise still holds the
    // previous value. The error names the first missing index: 2 for the value "10 20", 1 for a
    // line without a value.
    if (!fields || components.FieldCount < 3) {
      palette.Error =
          "List index (" + std::to_string(fields ? components.FieldCount : 1) + ") out of bounds";
      break;
    }
    std::string text;
    for (int index = 0; index < 3; ++index)
      text += PadLeft(components.FieldList()[index], 3, ' ') + (index < 2 ? " " : "\t");
    palette.Lines.Add(text + fields->Name);
  }
  return palette;
}

bool IsGimpPaletteText(std::string_view firstLine) {
  return TrimColorText(firstLine) == kGimpPaletteHeader;
}

}  // namespace tintwell
