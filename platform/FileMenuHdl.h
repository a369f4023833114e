#pragma once

// A helper for a form that edits one document file at a time: it keeps the
// current file name, asks whether to save before the form closes or another
// document replaces the current one, runs new, open and save through the
// host's callbacks, and keeps a most-recently-used list in an INI file, shown
// as numbered entries under a File menu.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace tintwell {

class TFileDialog;
class TIniFacade;

class TFileMenuHandler : public QObject {
  Q_OBJECT

 public:
  using TIOFunction = std::function<bool(const QString& Filename)>;
  using TSetCaption = std::function<void(const QString& FileName)>;

  static constexpr int kMaxListCap = 35;

  // The owner must be a window; the handler watches its show and close.
  // Throws std::invalid_argument for anything else.
  explicit TFileMenuHandler(QWidget* owner);
  // Writes the recent-files list back when it was loaded.
  ~TFileMenuHandler() override;

  QString IniFileName = QStringLiteral("Options.ini");  // inside the INI folder
  TFileDialog* SaveDialog = nullptr;
  TFileDialog* OpenDialog = nullptr;  // held for the host
  QString DefaultFileName;
  QPointer<QMenu> FileMenu;
  QString NotFoundString = QStringLiteral("File %s not found.");
  QString FileChangedString = QStringLiteral("File %s has changed. Save Changes?");
  QString FileChangedCaption = QStringLiteral("Save changes");
  TIOFunction OnOpen;
  TIOFunction OnSave;
  TIOFunction OnNew;  // receives the current file name; true to go ahead
  TSetCaption OnNewFormCaption;
  bool AddShortcut = true;
  int NewItemImageIndex = -1;  // kept on each entry as the property "ImageIndex"
  bool MoveToTop = true;
  int ParamCountLook = 1;  // command-line argument opened on show; 0 for none
  bool LoadNewOnStart = true;

  int MaxList() const { return maxList_; }
  void SetMaxList(int value);
  bool EnableMenuList() const { return enableMenuList_; }
  void SetEnableMenuList(bool value);

  // The host marks its document changed; the handler only reads and clears it.
  bool DocumentChanged() const { return documentChanged_; }
  void SetDocumentChanged(bool changed) { documentChanged_ = changed; }
  const QString& CurrentFileName() const { return fileName_; }
  const QStringList& RecentFiles() const { return recent_; }

  // Folder of the INI file, with its final "/"; the program's folder unless set
  // before the first show.
  void SetIniFolder(const QString& folder) { iniFolder_ = folder; }
  // Arguments to look in instead of the process's own.
  void SetCommandLine(const QStringList& arguments) { arguments_ = arguments; }

  void FormShowHook(QObject* sender);
  void FormCloseQueryHook(QObject* sender, bool& CanClose);
  // True when the caller may go on: nothing to save, "No", or a save that worked.
  bool QuerySave();
  void New();
  void Save();
  void SaveAs();
  void OpenRecent(QAction* sender);
  void AddRecent();
  void UpdateRecentMenu();
  void LoadRecent();
  void ShowNotFound(const QString& fileName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool SaveDocument();
  bool SaveDocumentAs();
  void TakeFileName(const QString& fileName);
  void DropMenuItemsFrom(int first);

  QWidget* owner_;
  int maxList_ = 4;
  bool enableMenuList_ = true;
  QString fileName_;
  bool documentChanged_ = false;
  bool newDocument_ = false;
  bool saveCancelled_ = false;
  QStringList recent_;
  QPointer<QAction> separator_;
  std::unique_ptr<TIniFacade> ini_;
  QString iniFolder_;
  std::optional<QStringList> arguments_;
};

}  // namespace tintwell
