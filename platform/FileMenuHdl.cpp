#include "platform/FileMenuHdl.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

#include "colour/MyIniFiles.h"
#include "platform/FileDialog.h"
#include "platform/Prompter.h"

namespace tintwell {

namespace {

constexpr std::string_view kRecentSection = "RecentFiles";

std::string RecentKey(qsizetype index) { return "File" + std::to_string(index); }

// The run time's "%s" formatting, for the one argument these messages take.
QString FormatWithName(const QString& format, const QString& name) {
  QString text = format;
  const qsizetype at = text.indexOf(QLatin1String("%s"));
  if (at >= 0) text.replace(at, 2, name);
  return text;
}

bool FileExists(const QString& name) { return !name.isEmpty() && QFileInfo(name).isFile(); }

// "1" to "9", then "A" to "Z".
QChar EntryCharacter(int index) { return QChar(index <= 8 ? '1' + index : '8' + index); }

}  // namespace

TFileMenuHandler::TFileMenuHandler(QWidget* owner) : QObject(owner), owner_(owner) {
  if (!owner || !owner->isWindow()) {
    throw std::invalid_argument("TFileMenuHandler needs a window as its owner");
  }
  owner->installEventFilter(this);
}

TFileMenuHandler::~TFileMenuHandler() {
  if (!ini_) return;
  ini_->BeginUpdate();
  ini_->EraseSection(kRecentSection);
  for (qsizetype i = 0; i < recent_.size(); ++i) {
    ini_->WriteString(kRecentSection, RecentKey(i), recent_[i].toStdString());
  }
  ini_->EndUpdate();
}

bool TFileMenuHandler::eventFilter(QObject* watched, QEvent* event) {
  // The form's own show and close handling runs after these hooks, and its
  // close handling may still refuse a close that the hook allowed.
  if (watched == owner_ && event->type() == QEvent::Show && !event->spontaneous()) {
    FormShowHook(watched);
  } else if (watched == owner_ && event->type() == QEvent::Close) {
    bool canClose = true;
    FormCloseQueryHook(watched, canClose);
    if (!canClose) {
      event->ignore();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void TFileMenuHandler::SetMaxList(int value) {
  maxList_ = std::min(value, kMaxListCap);
  UpdateRecentMenu();
}

void TFileMenuHandler::SetEnableMenuList(bool value) {
  enableMenuList_ = value;
  UpdateRecentMenu();
  if (!value && separator_ && FileMenu) {
    DropMenuItemsFrom(static_cast<int>(FileMenu->actions().indexOf(separator_.data())));
    separator_ = nullptr;
  }
}

void TFileMenuHandler::FormShowHook(QObject* sender) {
  Q_UNUSED(sender);
  if (iniFolder_.isEmpty()) iniFolder_ = QCoreApplication::applicationDirPath() + u'/';
  // The INI object holds the file as it was at the first load, and the list is
  // written back only at destruction: reading it again on a later show would
  // drop every entry added since. The list in memory is the newer one.
  if (!IniFileName.isEmpty() && !ini_) LoadRecent();

  const QStringList arguments = arguments_.value_or(QCoreApplication::arguments());
  if (ParamCountLook > 0 && ParamCountLook < arguments.size() && OnOpen) {
    const QString name = arguments[ParamCountLook];
    if (FileExists(name) && OnOpen(name)) {
      fileName_ = name;
      documentChanged_ = false;
      newDocument_ = false;
      AddRecent();
      UpdateRecentMenu();
      if (OnNewFormCaption) OnNewFormCaption(fileName_);
      return;
    }
  }
  if (LoadNewOnStart) New();
}

void TFileMenuHandler::FormCloseQueryHook(QObject* sender, bool& CanClose) {
  Q_UNUSED(sender);
  CanClose = QuerySave() && !saveCancelled_;
  saveCancelled_ = false;
}

bool TFileMenuHandler::QuerySave() {
  saveCancelled_ = false;
  if (!documentChanged_) return true;
  const auto answer = ThePrompter().Message(
      FileChangedCaption, FormatWithName(FileChangedString, fileName_), QMessageBox::Question,
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Yes) return SaveDocument();
  return answer == QMessageBox::No;
}

void TFileMenuHandler::Save() { SaveDocument(); }

void TFileMenuHandler::SaveAs() { SaveDocumentAs(); }

bool TFileMenuHandler::SaveDocument() {
  if (newDocument_) return SaveDocumentAs();
  if (!OnSave || !OnSave(fileName_)) return false;
  documentChanged_ = false;
  newDocument_ = false;
  return true;
}

bool TFileMenuHandler::SaveDocumentAs() {
  if (!OnSave) return false;
  if (newDocument_) fileName_ = DefaultFileName;
  // Without a dialog there is no way to ask for a name: as good as cancelled.
  if (!SaveDialog) {
    saveCancelled_ = true;
    return false;
  }
  SaveDialog->FileName = fileName_;
  if (!SaveDialog->Execute()) {
    saveCancelled_ = true;
    return false;
  }
  const QString chosen = SaveDialog->FileName;
  if (!OnSave(chosen)) return false;
  documentChanged_ = false;
  fileName_ = chosen;
  newDocument_ = false;
  if (OnNewFormCaption) OnNewFormCaption(fileName_);
  AddRecent();
  UpdateRecentMenu();
  return true;
}

void TFileMenuHandler::New() {
  if (!QuerySave() || !OnNew || !OnNew(fileName_)) return;
  fileName_ = DefaultFileName;
  newDocument_ = true;
  documentChanged_ = false;
  if (OnNewFormCaption) OnNewFormCaption(fileName_);
}

void TFileMenuHandler::OpenRecent(QAction* sender) {
  if (!FileMenu || !separator_) return;
  const QList<QAction*> items = FileMenu->actions();
  const qsizetype clicked = items.indexOf(sender) - items.indexOf(separator_.data()) - 1;
  // The menu and the list can differ only if the host edited the menu.
  if (clicked < 0 || clicked >= recent_.size()) return;
  // A save asked for here may put its file at the top of the list and shift
  // every entry, so the clicked entry is held by name, not by place.
  const QString entry = recent_[clicked];
  if (!QuerySave()) return;
  const qsizetype index = recent_.indexOf(entry);
  if (!FileExists(entry)) {
    ShowNotFound(entry);
    if (index >= 0) recent_.removeAt(index);
    UpdateRecentMenu();
    return;
  }
  if (!OnOpen || !OnOpen(entry)) return;
  fileName_ = entry;
  documentChanged_ = false;
  if (MoveToTop && index > 0) recent_.move(index, 0);
  UpdateRecentMenu();
  newDocument_ = false;
  if (OnNewFormCaption) OnNewFormCaption(fileName_);
}

void TFileMenuHandler::AddRecent() {
  const auto it = std::find_if(recent_.begin(), recent_.end(), [this](const QString& entry) {
    return entry.compare(fileName_, Qt::CaseInsensitive) == 0;
  });
  if (it == recent_.end()) {
    recent_.prepend(fileName_);
  } else {
    recent_.move(it - recent_.begin(), 0);
  }
}

void TFileMenuHandler::DropMenuItemsFrom(int first) {
  if (first < 0) return;
  const QList<QAction*> items = FileMenu->actions();
  for (qsizetype i = items.size() - 1; i >= first; --i) {
    FileMenu->removeAction(items[i]);
    // The clicked entry itself may be among them, still inside its signal.
    items[i]->deleteLater();
  }
}

void TFileMenuHandler::UpdateRecentMenu() {
  if (!FileMenu) return;
  while (recent_.size() > std::max(maxList_, 0)) recent_.removeLast();
  if (!enableMenuList_) return;
  // A separator missing from the menu (the host moved the list to another
  // menu) is made anew: everything behind it is about to be destroyed, and
  // without it that would be the host's own items.
  if (!separator_ || !FileMenu->actions().contains(separator_.data())) {
    separator_ = new QAction(QStringLiteral("-"), FileMenu);
    separator_->setSeparator(true);
    separator_->setVisible(false);
    FileMenu->addAction(separator_);
  }
  separator_->setVisible(!recent_.isEmpty());
  DropMenuItemsFrom(static_cast<int>(FileMenu->actions().indexOf(separator_.data())) + 1);

  for (qsizetype i = 0; i < recent_.size(); ++i) {
    // A "&" in a path is shown as written, not taken as an accelerator.
    QString shown = recent_[i];
    shown.replace(u'&', QLatin1String("&&"));
    auto* item = new QAction(FileMenu);
    if (AddShortcut) {
      const QChar character = EntryCharacter(static_cast<int>(i));
      item->setText(QStringLiteral("&%1 %2").arg(character, shown));
      item->setShortcut(QKeySequence(
          QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(character.unicode()))));
    } else {
      item->setText(shown);
    }
    item->setProperty("ImageIndex", NewItemImageIndex);
    connect(item, &QAction::triggered, this, [this, item] { OpenRecent(item); });
    FileMenu->addAction(item);
  }
}

void TFileMenuHandler::LoadRecent() {
  if (!ini_) ini_ = std::make_unique<TIniFacade>((iniFolder_ + IniFileName).toStdString());
  recent_.clear();
  const StringList keys = ini_->ReadSection(kRecentSection);
  for (int i = 0; i < keys.Count(); ++i) {
    recent_ << QString::fromStdString(ini_->ReadString(kRecentSection, RecentKey(i), ""));
  }
  for (qsizetype i = recent_.size() - 1; i >= 0; --i) {
    if (!FileExists(recent_[i])) recent_.removeAt(i);
  }
  UpdateRecentMenu();
}

void TFileMenuHandler::ShowNotFound(const QString& fileName) {
  ThePrompter().Message(QString(), FormatWithName(NotFoundString, fileName), QMessageBox::Critical,
                        QMessageBox::Ok);
}

}  // namespace tintwell
