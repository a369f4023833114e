// Colour text in and out of the main window: the notation selector CopyAs,
// the fifteen fields of the all-values panel, Enter in EdColor and in the
// fields, the copy and paste buttons and their hints.

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "colour/ColorMath.h"
#include "colour/NotationClipboard.h"
#include "colour/NotationFormatter.h"
#include "colour/NotationParser.h"
#include "main_window/ColorPanel.h"
#include "main_window/MainForm.h"
#include "main_window/MainGlobals.h"
#include "platform/ActiveCtrls.h"
#include "platform/ColorPickers.h"
#include "platform/EventHooks.h"
#include "platform/Prompter.h"
#include "platform/vrlColorComboBoxEX.h"

namespace tintwell {

namespace {

// A hint keeps its lines apart with a bare CR; a tooltip breaks lines at LF.
QString HintText(const std::string& hint) {
  QString text = QString::fromStdString(hint);
  text.replace('\r', '\n');
  return text;
}

// The clipboard's text, when it holds any.
bool ClipboardText(QString& text) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return false;
  text = data->text();
  return true;
}

// What a single-line edit keeps of pasted text: the first line with more
// than blanks, as long as the edit's own limit allows.
QString SingleLine(const QString& text, int maxLength) {
  const QStringList lines = text.split(QRegularExpression("\r\n|\r|\n"));
  for (const QString& line : lines)
    if (!line.trimmed().isEmpty()) return line.left(maxLength);
  return QString();
}

// Long clipboard texts are cut in the paste button's hint.
constexpr int kPasteHintLength = 1000;

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

std::string Trimmed(const QString& text) { return std::string(TrimColorText(text.toStdString())); }

}  // namespace

void TMainForm::ConnectNotationHandlers() {
  connect(CopyAs, &QComboBox::activated, this, [this] { CopyAsChange(); });
  connect(EdColor, &QLineEdit::textChanged, this, [this] { EdColorChange(); });
  // Typing marks text the parser cannot read; text the program sets, which
  // clears the modified flag, is a colour's own.
  connect(EdColor, &QLineEdit::textChanged, this, [this] {
    EdColor->SetUnreadable(EdColor->isModified() && !ColorTextReadable(EdColor->text()));
  });
  OnKeyUp(EdColor, [this](int key) { EdColorKeyUp(key); });
  for (QLineEdit* field : NotationFields) {
    OnClick(field, [this, field] { lbeHEX0Click(field); });
    OnKeyUp(field, [this, field](int key) { lbeHEX0KeyUp(field, key); });
  }
  connect(btnCopy, &QToolButton::clicked, this, [this] { btnCopyClick(); });
  connect(muCopyColor, &QAction::triggered, this, [this] { btnCopyClick(); });
  connect(btnPaste, &QToolButton::clicked, this, [this] { btnPasteClick(); });
  connect(muPasteColor, &QAction::triggered, this, [this] { btnPasteClick(); });
  connect(VRLColorComboBoxEX, &TVRLColorComboBoxEX::DropDown, this, [this] { DropDownWidth(); });
}

std::string TMainForm::ColorToNotationText(TColor color, bool withPercentSigns) {
  if (!AllValuesHidden && !EditorShown) FillAllNotations(color);
  const int notation = CopyAs->currentIndex();
  TNotationHints hints;
  std::string text = tintwell::ColorToNotationText(color, notation, withPercentSigns,
                                                   SystemDecimalSeparator(), &hints);
  EdColor->setToolTip(HintText(hints.EdColor));
  RedColorPicker->setToolTip(HintText(hints.RedColorPicker));
  GreenColorPicker->setToolTip(HintText(hints.GreenColorPicker));
  BlueColorPicker->setToolTip(HintText(hints.BlueColorPicker));
  if (!IsNotationIndex(notation))
    ThePrompter().Message(QString::fromStdString(ProgramTitle()), FromView(kSelectColorTypeMessage),
                          QMessageBox::Information, QMessageBox::Ok);
  return text;
}

void TMainForm::FillAllNotations(TColor color) {
  const auto texts = AllNotationTexts(color, SystemDecimalSeparator());
  for (int index = 0; index < kNotationCount; ++index)
    NotationFields[index]->setText(QString::fromStdString(texts[index]));
}

void TMainForm::HighlightNotation() {
  const int current = CopyAs->currentIndex();
  for (QLineEdit* field : pnColorNames->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
    const bool marked = IsNotationIndex(current) && field == NotationFields[current];
    QFont font = field->font();
    font.setBold(marked);
    field->setFont(font);
    QPalette colours = field->palette();
    colours.setColor(QPalette::Text, marked ? Qt::red : Qt::black);
    field->setPalette(colours);
  }
}

void TMainForm::CopyAsChange() {
  HighlightNotation();
  EdColor->setText(QString::fromStdString(ColorToNotationText(pnNewColor->Color(), false)));
  CopyAs->setToolTip(CopyAs->currentText());
  AutoCopy();
  if (listEditor_ != nullptr) listEditor_->FollowNotation();
}

TColor TMainForm::NotationTextToColor(const std::string& text, TColor previousColor) {
  const int atEntry = CopyAs->currentIndex();
  const TNotationParseResult result =
      tintwell::NotationTextToColor(text, previousColor, atEntry, SystemDecimalSeparator());
  if (result.Success) {
    CopyAs->setCurrentIndex(result.Notation);
    return result.Color;
  }
  CopyAs->setCurrentIndex(atEntry);
  CopyAsChange();
  return previousColor;
}

TColor TMainForm::ReadEnteredColorText(const std::string& text, TColor previousColor) {
  const TPastedText entered = NormalisePastedText(text);
  if (entered.AlphaPercent) spAlpha->setValue(*entered.AlphaPercent);
  if (entered.Notation) CopyAs->setCurrentIndex(*entered.Notation);
  QString stripped = QString::fromStdString(entered.Text);
  // OKLCH text may carry decimal commas; the parser reads points alike.
  if (CopyAs->currentIndex() == ntOKLCH) stripped.replace(',', '.');
  EdColor->setText(stripped);
  return NotationTextToColor(stripped.toStdString(), previousColor);
}

bool TMainForm::ColorTextReadable(const QString& text) const {
  // The steps of ReadEnteredColorText, without touching a control.
  const TPastedText entered = NormalisePastedText(text.toStdString());
  const int notation = entered.Notation.value_or(CopyAs->currentIndex());
  std::string stripped = entered.Text;
  if (notation == ntOKLCH) std::replace(stripped.begin(), stripped.end(), ',', '.');
  return tintwell::NotationTextToColor(stripped, 0, notation, SystemDecimalSeparator()).Success;
}

QString TMainForm::UnreadableColorReason(const QString& text) const {
  QString reason =
      QString("Tintwell cannot read \"%1\" as a color.").arg(QString::fromStdString(Trimmed(text)));
  // Bare numbers name no model: they are read in the notation chosen beside the field.
  if (text.contains(',') && IsNotationIndex(CopyAs->currentIndex()))
    reason += QString("\nValues with commas are read in the chosen notation, now \"%1\".")
                  .arg(CopyAs->currentText());
  return reason;
}

bool TMainForm::RefuseUnreadableColorText(const QString& text) {
  if (ColorTextReadable(text)) return false;
  // The window has no status line: the colour stays, and EdColor keeps the
  // text in red for correction, the reason as its hint; no box per typo.
  if (EdColor->text() != text) EdColor->setText(text);
  EdColor->SetUnreadable(true);
  EdColor->setToolTip(UnreadableColorReason(text));
  return true;
}

void TMainForm::EdColorKeyUp(int key) {
  if (!IsEnter(key)) return;
  const QString typed = EdColor->text();
  if (RefuseUnreadableColorText(typed)) return;
  ShowNewColor(ReadEnteredColorText(typed.toStdString(), pnNewColor->Color()));
  // The OKLCH text comes back with commas when the user wrote them or the
  // locale writes them; otherwise with the points the OKLCH field and the
  // copy show, or EdColor would disagree with both.
  if (CopyAs->currentIndex() == ntOKLCH && (typed.contains(',') || SystemDecimalSeparator() == ","))
    EdColor->setText(EdColor->text().replace('.', ','));
  HighlightNotation();
  PushColorHistory();
}

void TMainForm::EdColorChange() { EdColor->setToolTip(EdColor->text()); }

void TMainForm::lbeHEX0Click(QLineEdit* field) {
  const int notation = Tag(field);
  CopyAs->setCurrentIndex(notation);
  const TNotationFormats formats{cbRGB->currentIndex(), cbHSV->currentIndex(),
                                 cbHSL->currentIndex(), cbCMYK->currentIndex()};
  const QString text = QString::fromStdString(
      DecorateNotationField(notation, field->text().toStdString(), formats, spAlpha->value()));
  EdColor->setText(text);
  QGuiApplication::clipboard()->setText(text);
  btnCopy->setToolTip(text);
  CopyAs->setCurrentIndex(notation);
  HighlightNotation();
}

void TMainForm::lbeHEX0KeyUp(QLineEdit* field, int key) {
  if (!IsEnter(key)) return;
  if (RefuseUnreadableColorText(field->text())) return;
  ShowNewColor(ReadEnteredColorText(field->text().toStdString(), pnNewColor->Color()));
  HighlightNotation();
  PushColorHistory();
}

void TMainForm::btnCopyClick() {
  QGuiApplication::clipboard()->setText(QString::fromStdString(Trimmed(EdColor->text())));
}

void TMainForm::AutoCopy() {
  if (lAuto) btnCopyClick();
}

void TMainForm::btnPasteClick() {
  QString clipboardText;
  if (!ClipboardText(clipboardText)) {
    ThePrompter().Message(FromView(kNoClipboardTextCaption), FromView(kNoClipboardTextMessage),
                          QMessageBox::Information, QMessageBox::Ok);
    return;
  }
  const TColor previous = pnNewColor->Color();
  EdColor->setText(SingleLine(clipboardText, EdColor->maxLength()));
  if (RefuseUnreadableColorText(EdColor->text())) return;
  ShowNewColor(ReadEnteredColorText(Trimmed(EdColor->text()), previous));
  HighlightNotation();
  PushColorHistory();
}

void TMainForm::ClipboardChanged() {
  QString text;
  if (ClipboardText(text))
    btnPaste->setToolTip(text.left(kPasteHintLength));
  else
    btnPaste->setToolTip(FromView(kNoClipboardTextMessage));
}

void TMainForm::DropDownWidth() {
  int width = VRLColorComboBoxEX->width();
  const QFontMetrics metrics(VRLColorComboBoxEX->font());
  const int halfSwatch = RoundToInt(VRLColorComboBoxEX->RectWidth() / 2.0);
  for (int index = 0; index < VRLColorComboBoxEX->count(); ++index) {
    const int needed = metrics.horizontalAdvance(VRLColorComboBoxEX->itemText(index)) + 55;
    if (width - 5 < needed) width = needed + 10 + halfSwatch;
  }
  VRLColorComboBoxEX->view()->setMinimumWidth(width);
}

}  // namespace tintwell
