#pragma once

// A drop-down list of named colours. Each item is one text line: a name,
// Separator1, then red, green and blue in decimal separated by Separator2
// ("Snow,255 250 250"). Items show a colour swatch and, optionally, the name.
// HTMLcolor is the #RRGGBB form of the colour last read from an item; writing
// it selects that colour.

#include <QComboBox>
#include <string>
#include <string_view>

#include "colour/ColorValue.h"
#include "colour/NewCSV.h"
#include "colour/StringList.h"

namespace tintwell {

// "R G B" in decimal, single blanks.
std::string SpacedRGBText(TColor color);
// "#RRGGBB" in upper-case hexadecimal.
std::string ColorValueToHtml(TColor color);
// Reads characters 6-7, 4-5 and 2-3 of the text (1-based) as blue, green and
// red hex pairs; false when what stands there is not hexadecimal.
bool HtmlToColorValue(std::string_view html, TColor& color);

class TVRLColorComboBoxEX : public QComboBox {
  Q_OBJECT

 public:
  explicit TVRLColorComboBoxEX(QWidget* parent = nullptr);

  const StringList& ColorList() const { return colorLines_; }
  // Replaces the items by the lines, selects item 0 and reads its colour.
  void SetColorList(const StringList& lines);

  const std::string& Separator1() const { return separator1_; }
  void SetSeparator1(const std::string& separator);
  const std::string& Separator2() const { return separator2_; }
  void SetSeparator2(const std::string& separator);
  int RectWidth() const { return rectWidth_; }
  void SetRectWidth(int width);
  int TopMargin() const { return topMargin_; }
  void SetTopMargin(int margin);
  int BottomMargin() const { return bottomMargin_; }
  void SetBottomMargin(int margin);
  int Spacing() const { return spacing_; }
  void SetSpacing(int spacing);
  bool ShowNames() const { return showNames_; }
  void SetShowNames(bool show);
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int height);

  const std::string& HTMLcolor() const { return htmlColor_; }
  // An empty text stands for "#000000". A text that differs from the held one
  // selects its colour first (SelectColor). False, with nothing selected and
  // the held text kept, when the text is not hexadecimal where the colour
  // stands.
  bool SetHTMLcolor(std::string_view html);

  // The colour of item `index`; HTMLcolor becomes its #RRGGBB form. A line
  // that cannot be read gives black and leaves HTMLcolor alone.
  TColor ItemColor(int index);
  std::string ItemName(int index);
  // Selects the last item of colour `color`; without one the last line of
  // the list is rewritten to that colour under its own name and selected.
  void SelectColor(TColor color);
  TColor ComboColor() const { return comboColor_; }

  // The swatch and name of one item, as the drop-down list and the closed
  // box paint it.
  void DrawItem(QPainter& painter, int index, const QRect& rect, bool selected,
                const QPalette& colours);

 signals:
  // A user chose an item; HTMLcolor already holds its colour.
  void Change();
  // The list is about to drop down.
  void DropDown();

 public:
  void showPopup() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Reads line `index` without side effects.
  bool ReadItemColor(int index, TColor& color);
  template <class T>
  void SetAndRepaint(T& field, const T& value);

  StringList colorLines_;
  TNewCSV splitter_;
  std::string separator1_ = ",";
  std::string separator2_ = " ";
  int rectWidth_ = 80;
  int topMargin_ = 2;
  int bottomMargin_ = 2;
  int spacing_ = 5;
  bool showNames_ = true;
  int itemHeight_ = 30;
  std::string htmlColor_;
  TColor comboColor_ = clBlack;
  int lastIndex_ = -1;
};

}  // namespace tintwell
