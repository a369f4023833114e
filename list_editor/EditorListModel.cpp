#include "list_editor/EditorListModel.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QStyle>

#include "colour/ColorTextForms.h"
#include "colour/NotationFormatter.h"
#include "list_editor/EditorDocument.h"

namespace tintwell {

namespace {

QColor ToQColor(TColor color) {
  std::uint8_t red = 0, green = 0, blue = 0;
  UnpackRGB(color, red, green, blue);
  return QColor(red, green, blue);
}

// The length of the longest prefix of at most `limit` bytes that ends on a
// character boundary of UTF-8 text (any prefix of 8-bit text will do).
std::size_t CutLength(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

}  // namespace

// Stands in for the shared display-text helper of the named-colour box until
// both use one.
QString ListDisplayName(std::string_view name) {
  const std::size_t shown = CutLength(name, kMaxShownNameBytes);
  std::string_view part = name.substr(0, shown);
  // A cut through 8-bit text must not turn it into UTF-8 of another meaning.
  QString text = IsValidUtf8(name) || !IsValidUtf8(part)
                     ? DecodeListText(part)
                     : QString::fromLatin1(part.data(), static_cast<qsizetype>(part.size()));
  if (shown < name.size()) text += QChar(0x2026);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QChar(u'\r'), QChar(u'\n'));
  return text;
}

TEditorListModel::TEditorListModel(const StringList& lines, QString nameHeader, QString valueHeader,
                                   QObject* parent)
    : QAbstractTableModel(parent),
      lines_(lines),
      nameHeader_(std::move(nameHeader)),
      valueHeader_(std::move(valueHeader)) {}

int TEditorListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : lines_.Count();
}

int TEditorListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QString TEditorListModel::ValueText(int row) const {
  if (row < 0 || row >= lines_.Count()) return {};
  const TListRow parsed = ParseListRow(lines_[row]);
  if (!parsed.HasColor) return {};
  return QString::fromStdString(
      ColorToNotationText(parsed.Color, notation_, false, decimalSeparator_));
}

QVariant TEditorListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= lines_.Count()) return {};
  const std::string& line = lines_[index.row()];
  if (index.column() == NameColumn) {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const TListRow parsed = ParseListRow(line);
    return ListDisplayName(parsed.Name);
  }
  switch (role) {
    case Qt::DisplayRole:
      return ValueText(index.row());
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
      const TListRow parsed = ParseListRow(line);
      if (!parsed.HasColor) return {};
      if (role == Qt::BackgroundRole) return QBrush(ToQColor(parsed.Color));
      return QBrush(ToQColor(showValues_ ? ContrastColorSum(parsed.Color) : parsed.Color));
    }
    default:
      return {};
  }
}

QVariant TEditorListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) return section == NameColumn ? nameHeader_ : valueHeader_;
  // Both columns keep their indicators at once, which the header's single
  // sort indicator cannot show.
  if (role == Qt::DecorationRole) {
    const std::optional<Qt::SortOrder> order = SortIndicator(section);
    if (!order) return {};
    return QApplication::style()->standardIcon(*order == Qt::AscendingOrder ? QStyle::SP_ArrowUp
                                                                            : QStyle::SP_ArrowDown);
  }
  return {};
}

void TEditorListModel::SetSortIndicator(int column, Qt::SortOrder order) {
  if (column < 0 || column >= static_cast<int>(sortIndicators_.size())) return;
  sortIndicators_[static_cast<std::size_t>(column)] = order;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

std::optional<Qt::SortOrder> TEditorListModel::SortIndicator(int column) const {
  if (column < 0 || column >= static_cast<int>(sortIndicators_.size())) return std::nullopt;
  return sortIndicators_[static_cast<std::size_t>(column)];
}

Qt::ItemFlags TEditorListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags result = QAbstractTableModel::flags(index);
  if (renamable_ && index.isValid() && index.column() == NameColumn &&
      index.row() < lines_.Count() && lines_[index.row()].size() <= kMaxShownNameBytes)
    result |= Qt::ItemIsEditable;
  return result;
}

bool TEditorListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  emit renameRequested(index.row(), value.toString());
  return true;
}

void TEditorListModel::SetNotation(int notation, std::string decimalSeparator) {
  notation_ = notation;
  decimalSeparator_ = std::move(decimalSeparator);
  Repaint();
}

void TEditorListModel::SetShowValues(bool show) {
  showValues_ = show;
  Repaint();
}

void TEditorListModel::Reset() {
  beginResetModel();
  endResetModel();
}

void TEditorListModel::Repaint() {
  if (lines_.Count() == 0) return;
  emit dataChanged(index(0, 0), index(lines_.Count() - 1, 1));
}

}  // namespace tintwell
