// How far up and down a line of text inks, for painting in bands: a line is
// left out of a band only when its ink misses the band. Most lines draw only
// glyphs of their own font with no combining mark, so the font's glyph box
// bounds them without shaping; the others (marks that stack, glyphs from a
// fallback font) are shaped once and their glyphs' bounds kept.
#pragma once

#include <QRawFont>
#include <QtGlobal>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lumora {

struct TLumoraQtFont;

class TLumoraQtInkRows {
 public:
  // A line's ink from its top to its bottom, in the font's own pixels with
  // the line's top at 0, as LayOutText places one line.
  struct TRows {
    qreal Top = 0, Bottom = 0;
  };

  // Studies the font, which must outlive this.
  explicit TLumoraQtInkRows(const TLumoraQtFont& font);
  TLumoraQtInkRows(const TLumoraQtInkRows&) = delete;
  TLumoraQtInkRows& operator=(const TLumoraQtInkRows&) = delete;

  // The rows one line of text inks; none when they are not known cheaply
  // (a long line that would have to be shaped whole), so the line is drawn.
  std::optional<TRows> Rows(std::string_view text);

 private:
  // Every character comes from the font's own glyphs and none is a mark,
  // so no glyph leaves the font's glyph box.
  bool WithinFontBox(std::string_view text) const;
  TRows ShapedRows(std::string_view text) const;

  const TLumoraQtFont& Font;
  QRawFont Raw;
  std::optional<TRows> FontBox;  // none when the font's head table is unusable
  bool CoversAscii = false;
  std::unordered_map<std::string, TRows> Shaped;
};

}  // namespace lumora
