/*
 * Answers a table view's requests straight from a list of lines that belongs to someone else and
 * that the model never writes. Whoever changes the lines must tell the views afterwards, with
 * Reset() when rows were added, removed or reordered and Repaint() when only their contents
 * changed. A rename travels the other way: flags() decides whether a cell may be edited, setData()
 * passes the new name on as a signal, and the receiver has to write the line. Notation, value
 * visibility and sort arrows are display state kept here.
 */
#include "list_editor/EditorListModel.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QStyle>

#include "colour/ColorTextForms.h"
#include "colour/ListLineDisplay.h"
#include "colour/NotationFormatter.h"
#include "list_editor/EditorDocument.h"

namespace tintwell {

namespace {

QColor ToQColor(TColor color) {
  std::uint8_t red = 0, green = 0, blue = 0;
  UnpackRGB(color, red, green, blue);
  return QColor(red, green, blue);
}

}  // namespace

QString ListDisplayName(std::string_view name) {
  QString text = BoundedListText(name, kMaxShownNameLength);
  // CR LF goes first, so "a\r\nb" becomes one line break; with the bare CR replaced first it would
  // become two.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QChar(u'\r'), QChar(u'\n'));
  return text;
}

// The list is held by reference, so it must outlive the model.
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
      // Hidden values are still returned for DisplayRole; only a foreground equal to the
      // background conceals them.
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
  // The limit is measured on the whole line, so the value field counts as well and a name slightly
  // below the limit can already be refused.
  if (renamable_ && index.isValid() && index.column() == NameColumn &&
      index.row() < lines_.Count() && lines_[index.row()].size() <= kMaxShownNameBytes)
    result |= Qt::ItemIsEditable;
  return result;
}

bool TEditorListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Asks flags() again, so a direct call on a cell that may not be edited is refused too. True
  // means only that the request was sent; no dataChanged is emitted here.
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
  // Nothing stands between the two calls because the lines have already changed. Attached views
  // lose their selection and current row.
  beginResetModel();
  endResetModel();
}

void TEditorListModel::Repaint() {
  // An empty list has no last row to name in the signal. Unlike a reset, a repaint keeps the
  // selection.
  if (lines_.Count() == 0) return;
  emit dataChanged(index(0, 0), index(lines_.Count() - 1, 1));
}

}  // namespace tintwell
