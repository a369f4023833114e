#pragma once

// The editor's list views over a list of colour-list lines: column 0 the
// name, column 1 the value in the chosen notation on a swatch of the colour.
// Nothing is cached: every request splits its line afresh, so a long list
// costs only its visible rows, and every row carries its own colours.

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "colour/ListLineDisplay.h"
#include "colour/StringList.h"

namespace tintwell {

// Names of more bytes than this may be shown cut (the view never lays out a
// line of megabytes), so such a row is not renamed in place.
inline constexpr std::size_t kMaxShownNameBytes = kMaxShownNameLength;

// The name as a row shows it: decoded, cut to kMaxShownNameLength characters
// with "…" after a cut, a bare CR as a line break.
QString ListDisplayName(std::string_view name);

class TEditorListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { NameColumn = 0, ValueColumn = 1 };

  TEditorListModel(const StringList& lines, QString nameHeader, QString valueHeader,
                   QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A rename in place is handed to the form, which records and writes it.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // The notation (0..14) and decimal separator of the value column.
  void SetNotation(int notation, std::string decimalSeparator);
  int Notation() const { return notation_; }
  // Without values the text takes the swatch's colour and vanishes.
  void SetShowValues(bool show);
  // Renames in place are offered only where this is set.
  void SetRenamable(bool renamable) { renamable_ = renamable; }
  // Each column may show the direction of its last sort beside its caption.
  void SetSortIndicator(int column, Qt::SortOrder order);
  std::optional<Qt::SortOrder> SortIndicator(int column) const;

  // The lines changed in number or order: the views start over.
  void Reset();
  // The lines changed in place: the views repaint.
  void Repaint();

  // The value text of a row in the current notation; empty without a colour.
  QString ValueText(int row) const;

 signals:
  void renameRequested(int row, const QString& name);

 private:
  const StringList& lines_;
  QString nameHeader_;
  QString valueHeader_;
  int notation_ = 0;
  std::string decimalSeparator_ = ".";
  bool showValues_ = false;
  bool renamable_ = false;
  std::array<std::optional<Qt::SortOrder>, 2> sortIndicators_;
};

}  // namespace tintwell
