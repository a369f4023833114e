// The editor's list view and side panel: showing the selected entry, the
// name and value fields, renaming in place, keys, dragging rows, the
// navigation buttons and the notation.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "colour/NotationParser.h"
#include "colour/Notations.h"
#include "list_editor/EditListForm.h"
#include "list_editor/EditorListModel.h"
#include "list_editor/EditorListView.h"
#include "main_window/MainForm.h"

namespace tintwell {

namespace {

// Characters below code 33 cut from both ends.
QString TrimControls(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin].unicode() < 33) ++begin;
  while (end > begin && text[end - 1].unicode() < 33) --end;
  return text.mid(begin, end - begin);
}

TColor PanelColor(const QWidget* panel) {
  const QColor color = panel->palette().color(QPalette::Window);
  return PackRGB(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                 static_cast<std::uint8_t>(color.blue()));
}

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The swatch's colour while the fields show no entry: the form's white.
constexpr TColor kSwatchWithoutEntry = 0xFFFFFF;

}  // namespace

// --- Showing the selected entry ---

void TEditListForm::ListViewClick() {
  const int row = ListView->FirstSelectedRow();
  if (row < 0 || row >= Document.EditorWorkList.Count()) return;
  EditorSelectedIndex = row;
  FillFieldsFromRow(row);
  PaintSwatch(EditorRowColor);
}

void TEditListForm::FillFieldsFromRow(int row) {
  if (row < 0 || row >= Document.EditorWorkList.Count()) return;
  // A warning about a character typed for another entry is no longer true.
  Label2->hide();
  const TListRow parsed = ParseListRow(Document.EditorWorkList[row]);
  if (parsed.HasColor) EditorRowColor = parsed.Color;
  Edit1->setText(ListDisplayName(parsed.Name));
  // A name shown cut cannot be edited without losing its end.
  Edit1->setReadOnly(parsed.Name.size() > kMaxShownNameBytes);
  Edit3->setText(ListModel->ValueText(row));
  MarkValueUnreadable(QString());
  // What an emptied field puts back is the entry it shows, whichever way it
  // came there; another row's name or colour would land on this line.
  rememberedValue_ = TrimControls(Edit3->text());
  rememberedName_ = TrimControls(Edit1->text());
}

void TEditListForm::PaintSwatch(TColor color) {
  std::uint8_t red = 0, green = 0, blue = 0;
  UnpackRGB(color, red, green, blue);
  QPalette colours = NewColorPanel->palette();
  colours.setColor(QPalette::Window, QColor(red, green, blue));
  NewColorPanel->setPalette(colours);
}

void TEditListForm::ShowSelectedEntry() {
  if (EditorSelectedIndex >= 0 && EditorSelectedIndex < Document.EditorWorkList.Count()) {
    FillFieldsFromRow(EditorSelectedIndex);
    PaintSwatch(EditorRowColor);
    return;
  }
  EditorSelectedIndex = -1;
  for (QLineEdit* field : {Edit1, Edit3}) {
    field->clear();
    field->setReadOnly(false);
  }
  rememberedName_.clear();
  rememberedValue_.clear();
  Label2->hide();
  PaintSwatch(kSwatchWithoutEntry);
}

void TEditListForm::ResetListView() {
  ListModel->Reset();
  if (EditorSelectedIndex >= 0 && EditorSelectedIndex < Document.EditorWorkList.Count())
    ListView->SelectOnly(EditorSelectedIndex);
  ShowSelectedEntry();
}

void TEditListForm::ListChangedInPlace() {
  ListModel->Repaint();
  if (EditorSelectedIndex < 0 || EditorSelectedIndex >= Document.EditorWorkList.Count()) return;
  FillFieldsFromRow(EditorSelectedIndex);
  PaintSwatch(EditorRowColor);
}

std::string TEditListForm::EncodeName(const QString& text, int row) const {
  QString cleaned = text;
  // A line break or NUL would cut the line in two or make the file no list.
  for (QChar& c : cleaned)
    if (c == u'\r' || c == u'\n' || c == u'\0') c = u' ';
  // The list's encoding, not the line's: an ASCII line of a Latin-1 list
  // takes Latin-1, so the file never mixes two encodings.
  const StringList& lines = Document.EditorWorkList;
  const bool latin1List = (row >= 0 && row < lines.Count() && !IsValidUtf8(lines[row])) ||
                          std::any_of(lines.begin(), lines.end(),
                                      [](const std::string& line) { return !IsValidUtf8(line); });
  const bool fitsLatin1 =
      std::all_of(cleaned.begin(), cleaned.end(), [](QChar c) { return c.unicode() <= 0xFF; });
  const QByteArray bytes = latin1List && fitsLatin1 ? cleaned.toLatin1() : cleaned.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// --- The name and value fields ---

bool TEditListForm::Edit1CheckInput(const QString& typed) {
  const bool refused = !typed.isEmpty() && QStringLiteral(",.\"'").contains(typed.at(0));
  Label2->setVisible(refused);
  return !refused;
}

void TEditListForm::Edit1Change() {
  const bool emptied = Edit1->text().isEmpty();
  if (emptied) {
    Edit1->setText(rememberedName_);
    // The name put back is a change of the field like any other: the line
    // takes it, or the copy keeps whatever was left before the field emptied.
    if (rememberedName_.isEmpty()) return;
  }
  const int index = EditorSelectedIndex;
  if (index < 0 || index >= Document.EditorWorkList.Count()) return;
  const std::string name = EncodeName(Edit1->text(), index);
  // A field emptied in one step and refilled leaves the line as it was.
  if (emptied && name == ParseListRow(Document.EditorWorkList[index]).Name) return;
  RecordLineEdit(index);
  ReplaceSelectedName(name);
  SetChanged(true);
}

void TEditListForm::Edit3Change() {
  MarkValueUnreadable(QString());
  if (Edit3->text().isEmpty()) Edit3->setText(rememberedValue_);
}

void TEditListForm::MarkValueUnreadable(const QString& reason) {
  // The editor has no status line: the field itself says it, red with the
  // reason as its hint, until it is edited or shows another entry.
  QPalette colours;  // a palette of its own only while marked
  if (!reason.isEmpty()) {
    colours = Edit3->palette();
    colours.setColor(QPalette::Text, Qt::red);
  }
  Edit3->setPalette(colours);
  Edit3->setToolTip(reason);
}

void TEditListForm::Edit3KeyUp(int key) {
  if (!IsEnterKey(key)) return;
  const int index = EditorSelectedIndex;
  if (index < 0 || index >= Document.EditorWorkList.Count()) return;
  const QString typed = TrimControls(Edit3->text());
  const std::string text = typed.toStdString();
  if (!NotationTextToColor(text, 0, mainForm_.CopyAs->currentIndex(), SystemDecimalSeparator())
           .Success) {
    MarkValueUnreadable(mainForm_.UnreadableColorReason(typed));
    return;
  }
  RecordLineEdit(index);
  const TColor color = mainForm_.NotationTextToColor(text, PanelColor(NewColorPanel));
  PaintSwatch(color);
  Document.ReplaceColor(index, color);
  SetChanged(true);
  // The parser may have switched the notation by the text's shape.
  FollowNotation();
  ListModel->Repaint();
}

void TEditListForm::RecordLineEdit(std::int32_t index) {
  Document.RecordLineEdit(index);
  ShowCountAndUndoState();
}

void TEditListForm::ReplaceSelectedName(const std::string& name) {
  Document.ReplaceName(EditorSelectedIndex, name);
  ListModel->Repaint();
}

// --- Renaming in place ---

void TEditListForm::ListViewEditing(int row) { editingRow_ = row; }

void TEditListForm::ListViewEdited(int row, const QString& name) {
  editingRow_ = -1;
  if (row < 0 || row >= Document.EditorWorkList.Count()) return;
  EditorSelectedIndex = row;
  const std::string bytes = EncodeName(name, row);
  // An edit left as it was is no change and no undo step.
  if (bytes == ParseListRow(Document.EditorWorkList[row]).Name) return;
  RecordLineEdit(row);
  ReplaceSelectedName(bytes);
  SetChanged(true);
  FillFieldsFromRow(row);
}

// --- Keys ---

void TEditListForm::ListViewKeyUp(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::ControlModifier) {
    switch (key) {
      case Qt::Key_Z:
        UndoListEdit();
        return;
      case Qt::Key_Y:
        RedoListEdit();
        return;
      case Qt::Key_A:
        ListView->selectAll();
        return;
      default:
        break;
    }
  }
  if (key == Qt::Key_Delete) {
    BtnDelItemsClick();
  } else if (IsEnterKey(key)) {
    const int row = ListView->FirstSelectedRow();
    if (row < 0 || row >= Document.EditorWorkList.Count()) return;
    EditorSelectedIndex = row;
    ReplaceSelectedName(ParseListRow(Document.EditorWorkList[row]).Name);
    FillFieldsFromRow(row);
    PaintSwatch(EditorRowColor);
  } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
    ListViewClick();
  }
}

// --- Dragging rows ---

void TEditListForm::ListViewMouseDown(Qt::MouseButton button, const QPoint& at) {
  listDrag_.Press(*ListView, button, at);
}

bool TEditListForm::ListViewMouseMove(Qt::MouseButtons buttons, const QPoint& at) {
  return listDrag_.Move(*ListView, buttons, at);
}

void TEditListForm::ListViewDragDrop(const QPoint& at) {
  const int target = ListView->rowAt(at.y());
  if (target < 0 || target == listDrag_.Source()) return;
  if (!Document.MoveLine(listDrag_.Source(), target)) return;
  ResetListView();
  ListView->SelectOnly(target);
  ListViewClick();
  SetChanged(true);
  ShowCountAndUndoState();
}

void TEditListForm::ListViewEndDrag() { ListView->viewport()->update(); }

// --- Navigation ---

void TEditListForm::btnFirstClick() {
  const int count = Document.EditorWorkList.Count();
  if (count == 0) return;
  EditorSelectedIndex = 0;
  FillFieldsFromRow(0);
  ListView->SelectOnly(0);
  ListView->scrollTo(ListModel->index(0, 0));
  ListView->setFocus();
  PaintSwatch(EditorRowColor);
}

void TEditListForm::btnLastClick() {
  const int count = Document.EditorWorkList.Count();
  if (count == 0) return;
  EditorSelectedIndex = count - 1;
  FillFieldsFromRow(count - 1);
  ListView->SelectOnly(count - 1);
  ListView->scrollTo(ListModel->index(count - 1, 0));
  ListView->setFocus();
  PaintSwatch(EditorRowColor);
}

void TEditListForm::StepSelection(int step) {
  const int count = Document.EditorWorkList.Count();
  if (count == 0) return;
  int index = EditorSelectedIndex + step;
  if (index >= count) index = 0;
  if (index < 0) index = count - 1;
  EditorSelectedIndex = index;
  ListView->SelectOnly(index);
  ListView->scrollTo(ListModel->index(index, 0), QAbstractItemView::EnsureVisible);
}

void TEditListForm::btnNextMouseDown() { TimerNext->start(); }

void TEditListForm::btnNextMouseUp() {
  TimerNext->stop();
  TimerNextStopTimer();
  PaintSwatch(EditorRowColor);
}

void TEditListForm::btnPreviousMouseDown() { TimerPrevious->start(); }

void TEditListForm::btnPreviousMouseUp() {
  TimerPrevious->stop();
  TimerPreviousStopTimer();
  PaintSwatch(EditorRowColor);
}

void TEditListForm::TimerNextTimer() { StepSelection(1); }

void TEditListForm::TimerPreviousTimer() { StepSelection(-1); }

void TEditListForm::TimerNextStopTimer() {
  if (EditorSelectedIndex != -1) FillFieldsFromRow(EditorSelectedIndex);
}

void TEditListForm::TimerPreviousStopTimer() {
  if (EditorSelectedIndex != -1) FillFieldsFromRow(EditorSelectedIndex);
}

// --- Other handlers ---

void TEditListForm::NewColorPanelClick() {
  const int row = ListView->FirstSelectedRow();
  if (row < 0) return;
  ListViewClick();
  ListView->scrollTo(ListModel->index(row, 0));
}

void TEditListForm::cbShowColorValuesClick() {
  const bool show = cbShowColorValues->isChecked();
  for (TEditorListModel* model : {ListModel, DuplicateModel, ImportModel})
    model->SetShowValues(show);
}

void TEditListForm::CopyAsCLEChange() {
  mainForm_.CopyAs->setCurrentIndex(CopyAsCLE->currentIndex());
  // The main window's notation change brings the editor along (FollowNotation).
  mainForm_.CopyAsChange();
}

void TEditListForm::FollowNotation() {
  const int notation = mainForm_.CopyAs->currentIndex();
  CopyAsCLE->setCurrentIndex(notation);
  const std::string separator = SystemDecimalSeparator();
  for (TEditorListModel* model : {ListModel, DuplicateModel, ImportModel})
    model->SetNotation(notation, separator);
  if (EditorSelectedIndex != -1) FillFieldsFromRow(EditorSelectedIndex);
}

TColor TEditListForm::CopyColor() const {
  const int row = ListView->FirstSelectedRow();
  if (row >= 0 && row < Document.EditorWorkList.Count()) {
    const TListRow parsed = ParseListRow(Document.EditorWorkList[row]);
    if (parsed.HasColor) return parsed.Color;
  }
  return EditorRowColor;
}

}  // namespace tintwell
