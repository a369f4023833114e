#include "platform/vrlColorComboBoxEX.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <charconv>

#include "colour/ListLineDisplay.h"
#include "colour/StringList.h"

namespace tintwell {

namespace {

constexpr std::size_t kMaxHtmlLength = 255;
// The narrowest swatch a long name leaves, in pixels.
constexpr int kSmallestSwatch = 16;
// What the box shows of a line, its name and colour, lies at its start; a
// hostile list line of millions of fields must not be split on every paint.
constexpr std::size_t kMaxShownLineBytes = 64 * 1024;

std::string_view ShownPart(const std::string& line) {
  return std::string_view(line).substr(0, kMaxShownLineBytes);
}

QColor ScreenColor(TColor color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// A decimal integer with optional leading blanks and sign, nothing after it.
bool ReadDecimal(std::string_view text, std::int64_t& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// A name as a line holds it: between double quotes (inner ones doubled) when
// it holds the separator or a double quote, so the line splits back whole.
std::string LineName(const std::string& name, const std::string& separator) {
  const bool plain = name.find('"') == std::string::npos &&
                     (separator.empty() || name.find(separator) == std::string::npos);
  if (plain) return name;
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string(2, c) : std::string(1, c);
  return quoted + "\"";
}

// Characters `from` (1-based) to from + 1, as much of them as the text holds.
std::string_view Pair(std::string_view text, std::size_t from) {
  if (from > text.size()) return {};
  return text.substr(from - 1, 2);
}

// Paints the drop-down list's items through the combo box's own item painter.
class TColorItemDelegate : public QStyledItemDelegate {
 public:
  explicit TColorItemDelegate(TVRLColorComboBoxEX& combo)
      : QStyledItemDelegate(&combo), combo_(combo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    combo_.DrawItem(*painter, index.row(), option.rect, option.state & QStyle::State_Selected,
                    option.palette);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(combo_.ItemHeight());
    return size;
  }

 private:
  TVRLColorComboBoxEX& combo_;
};

}  // namespace

std::string SpacedRGBText(TColor color) {
  return std::to_string(color & 0xFF) + " " + std::to_string((color >> 8) & 0xFF) + " " +
         std::to_string((color >> 16) & 0xFF);
}

std::string ColorValueToHtml(TColor color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string html = "#";
  for (int shift : {0, 8, 16}) {
    const int byte = (color >> shift) & 0xFF;
    html += kDigits[byte >> 4];
    html += kDigits[byte & 0xF];
  }
  return html;
}

bool HtmlToColorValue(std::string_view html, TColor& color) {
  std::string digits = "00";
  digits.append(Pair(html, 6)).append(Pair(html, 4)).append(Pair(html, 2));
  std::uint32_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (error != std::errc() || end != digits.data() + digits.size()) return false;
  color = static_cast<TColor>(value);
  return true;
}

TVRLColorComboBoxEX::TVRLColorComboBoxEX(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new TColorItemDelegate(*this));
  // The change handler reads HTMLcolor, so it must hold the chosen item's
  // colour before anyone hears of the choice.
  connect(this, &QComboBox::activated, this, [this](int index) {
    ItemColor(index);
    emit Change();
  });
}

void TVRLColorComboBoxEX::SetColorList(const StringList& lines) {
  colorLines_ = lines;
  clear();
  for (const std::string& line : colorLines_) addItem(ListLineDisplayText(line, separator1_));
  setCurrentIndex(colorLines_.Empty() ? -1 : 0);
  comboColor_ = ItemColor(0);
  lastIndex_ = colorLines_.Count() - 1;
}

template <class T>
void TVRLColorComboBoxEX::SetAndRepaint(T& field, const T& value) {
  if (field == value) return;
  field = value;
  update();
  view()->viewport()->update();
}

void TVRLColorComboBoxEX::SetSeparator1(const std::string& separator) {
  SetAndRepaint(separator1_, separator);
}
void TVRLColorComboBoxEX::SetSeparator2(const std::string& separator) {
  SetAndRepaint(separator2_, separator);
}
void TVRLColorComboBoxEX::SetRectWidth(int width) { SetAndRepaint(rectWidth_, width); }
void TVRLColorComboBoxEX::SetTopMargin(int margin) { SetAndRepaint(topMargin_, margin); }
void TVRLColorComboBoxEX::SetBottomMargin(int margin) { SetAndRepaint(bottomMargin_, margin); }
void TVRLColorComboBoxEX::SetSpacing(int spacing) { SetAndRepaint(spacing_, spacing); }
void TVRLColorComboBoxEX::SetShowNames(bool show) { SetAndRepaint(showNames_, show); }
void TVRLColorComboBoxEX::SetItemHeight(int height) { SetAndRepaint(itemHeight_, height); }

bool TVRLColorComboBoxEX::ReadItemColor(int index, TColor& color) {
  if (index < 0 || index >= colorLines_.Count()) return false;
  splitter_.Separator = separator1_;
  splitter_.SetSourceString(ShownPart(colorLines_[index]));
  if (splitter_.FieldCount < 2) return false;
  const std::string value = splitter_.FieldList()[1];
  splitter_.Separator = separator2_;
  splitter_.SetSourceString(value);
  if (splitter_.FieldCount < 3) return false;
  std::int64_t channels[3];
  for (int i = 0; i < 3; ++i)
    if (!ReadDecimal(splitter_.FieldList()[i], channels[i])) return false;
  color = PackRGB(channels[0] & 0xFF, channels[1] & 0xFF, channels[2] & 0xFF);
  return true;
}

TColor TVRLColorComboBoxEX::ItemColor(int index) {
  TColor color = clBlack;
  if (ReadItemColor(index, color)) htmlColor_ = ColorValueToHtml(color);
  return color;
}

std::string TVRLColorComboBoxEX::ItemName(int index) {
  if (index < 0 || index >= colorLines_.Count()) return {};
  splitter_.Separator = separator1_;
  splitter_.SetSourceString(ShownPart(colorLines_[index]));
  return splitter_.FieldCount > 0 ? splitter_.FieldList()[0] : std::string();
}

void TVRLColorComboBoxEX::SelectColor(TColor color) {
  if (colorLines_.Empty()) return;
  int found = -1;
  for (int index = 0; index < count(); ++index)
    if (index < colorLines_.Count() && ItemColor(index) == color) found = index;
  if (found < 0) {
    if (lastIndex_ < 0 || lastIndex_ >= colorLines_.Count() || lastIndex_ >= count()) return;
    std::string line =
        LineName(ItemName(lastIndex_), separator1_) + separator1_ + SpacedRGBText(color);
    colorLines_.Put(lastIndex_, line);
    setItemText(lastIndex_, ListLineDisplayText(line, separator1_));
    found = lastIndex_;
  }
  setCurrentIndex(found);
  comboColor_ = color;
}

bool TVRLColorComboBoxEX::SetHTMLcolor(std::string_view html) {
  std::string text(html.substr(0, kMaxHtmlLength));
  if (text.empty()) text = "#000000";
  if (text != htmlColor_) {
    TColor color = clBlack;
    if (!HtmlToColorValue(text, color)) return false;
    SelectColor(color);
  }
  htmlColor_ = text;
  return true;
}

void TVRLColorComboBoxEX::DrawItem(QPainter& painter, int index, const QRect& rect, bool selected,
                                   const QPalette& colours) {
  painter.save();
  painter.fillRect(rect, colours.color(selected ? QPalette::Highlight : QPalette::Base));
  const std::string name = ItemName(index);
  // Edges as in the list's own coordinates, right and bottom exclusive; the
  // swatch's right edge is an x position, not a width from the left edge.
  const int left = rect.left() + 3;
  const int top = rect.top() + topMargin_;
  const bool named = !name.empty() && showNames_;
  const QString shownName = named ? BoundedListText(name, kMaxShownNameLength) : QString();
  int right = named ? rectWidth_ : rect.right() + 1 - 3;
  if (named) {
    // A box too narrow for the whole swatch gives the name the room: the
    // swatch shrinks, down to a small square, before the name is clipped.
    const int nameWidth = painter.fontMetrics().horizontalAdvance(shownName);
    const int room = rect.right() + 1 - 3 - nameWidth - spacing_ - rect.left();
    right = std::clamp(room, std::min(rectWidth_, left + kSmallestSwatch), rectWidth_);
  }
  const int bottom = rect.bottom() + 1 - bottomMargin_;
  const QRect swatch(left, top, std::max(0, right - left), std::max(0, bottom - top));
  TColor color = clBlack;
  if (ReadItemColor(index, color)) {
    painter.fillRect(swatch, ScreenColor(color));
  } else {
    // An unreadable line shows an empty, crossed swatch.
    painter.fillRect(swatch, Qt::white);
    painter.setPen(Qt::gray);
    painter.drawLine(swatch.topLeft(), swatch.bottomRight());
  }
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(swatch.adjusted(0, 0, -1, -1));
  if (showNames_) {
    painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect textRect(QPoint(rect.left() + right + spacing_, rect.top()), rect.bottomRight());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownName);
  }
  painter.restore();
}

void TVRLColorComboBoxEX::showPopup() {
  emit DropDown();
  QComboBox::showPopup();
}

void TVRLColorComboBoxEX::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  if (currentIndex() < 0) return;
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  DrawItem(painter, currentIndex(), field, false, palette());
}

}  // namespace tintwell
