/*
 * Checks the INI store on real files in a temporary folder, mostly by comparing the exact bytes on
 * disk after a write. Raw text goes in past the store, a TIniFile or the stricter TIniFacade
 * changes it, and the file is read back raw or through a new object, so that values held in memory
 * cannot hide a missing save. Outside an update each write saves at once; between BeginUpdate and
 * the outermost EndUpdate changes stay in memory and reach the file in one save. The tests also
 * fix what happens when a file is missing, read-only or not a file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#include "colour/MyIniFiles.h"

namespace tintwell {
namespace {

// GoogleTest creates a new fixture for each test, so each one starts with an empty folder, which
// QTemporaryDir deletes afterwards.
class IniFileTest : public testing::Test {
 protected:
  std::string Path(const char* name = "settings.ini") const {
    return dir_.filePath(name).toStdString();
  }
  void WriteRaw(const std::string& bytes) const { ASSERT_TRUE(WriteFileAtomic(Path(), bytes)); }
  std::string ReadRaw() const {
    std::string bytes;
    // This must be an EXPECT, as the ASSERT macros do not compile in a function that returns a
    // value.
    EXPECT_TRUE(ReadFileBytes(Path(), 1 << 20, bytes));
    return bytes;
  }

  QTemporaryDir dir_;
};

TEST_F(IniFileTest, WritesGiveTheseExactBytes) {
  struct Case {
    const char* before;  // nullptr: no file
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  };
  // A new key goes to the end of its section, even after a blank line there. An existing key keeps
  // the file's spelling but loses the blanks around "=", and of two equal keys the first is
  // changed. Section names are trimmed, values are not. A key above the first section belongs to
  // none, so writing k to [A] adds a new line. Line ends come out as CR LF even if the file had
  // bare LF.
  const Case cases[] = {
      {nullptr, "Windows", "Top", "15", "[Windows]\r\nTop=15\r\n"},
      {"[Windows]\r\nTop=15\r\n\r\n[Options]\r\n", "Windows", "Left", "15",
       "[Windows]\r\nTop=15\r\n\r\nLeft=15\r\n[Options]\r\n"},
      {"[Windows]\nTOP = 3\n", "windows", "top", "4", "[Windows]\r\nTOP=4\r\n"},
      {"[A]\r\nx=1\r\n", "A", "y", " two ", "[A]\r\nx=1\r\ny= two \r\n"},
      {"[A]\r\nx=1\r\n", " B ", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
      {"[A]\r\nk=1\r\nk=2\r\n", "A", "K", "9", "[A]\r\nk=9\r\nk=2\r\n"},
      {"k=0\r\n[A]\r\n", "A", "k", "1", "k=0\r\n[A]\r\nk=1\r\n"},
      // An editor's byte order mark does not hide the first section, and stays.
      {"\xEF\xBB\xBF[A]\r\nx=1\r\n", "A", "x", "2", "\xEF\xBB\xBF[A]\r\nx=2\r\n"},
      // A file name holding line breaks cannot add lines or sections.
      {nullptr, "Files", "Last", "a\r\n[Evil]\nb", "[Files]\r\nLast=a[Evil]b\r\n"},
  };
  for (const Case& c : cases) {
    // Removing the file first gives the nullptr case a true start without one and keeps the cases
    // apart.
    QFile::remove(QString::fromStdString(Path()));
    if (c.before) WriteRaw(c.before);
    TIniFile ini(Path());
    EXPECT_TRUE(ini.WriteString(c.section, c.key, c.value));
    EXPECT_EQ(ReadRaw(), c.after) << c.key;
  }
}

// Names match without regard to case, the first of two equal keys wins, and sections of the same
// name are read as one, which is how Later is found. Quotes around a value are dropped, as is a
// lone opening one. "[Broken" without its bracket opens a section with an empty name, whereas
// "top" above the first section cannot be reached at all. "$10" is hexadecimal and gives 16. Text
// that is not a number gives the default.
TEST_F(IniFileTest, ReadsFollowTheFormatAndFallBack) {
  WriteRaw(
      "top=outside\r\n[ Options ]\r\n  Name  =  \"quoted\"  \r\nHalf=\"open\r\n"
      "Int1= 42 \r\nInt2=$10\r\nInt3=abc\r\nB1=1\r\nB0=0\r\nBm=-1\r\nBx=yes\r\n"
      "Dup=first\r\nDup=second\r\n;Note=x\r\n[Broken\r\nlost=1\r\n[options]\r\nLater=2\r\n");
  const TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString("options", "name", "d"), "quoted");
  EXPECT_EQ(ini.ReadString("Options", "Half", "d"), "open");
  EXPECT_EQ(ini.ReadString("Options", "Dup", "d"), "first");
  EXPECT_EQ(ini.ReadString("Options", "Later", "d"), "2");
  EXPECT_EQ(ini.ReadString("Options", "Note", "d"), "d");
  EXPECT_EQ(ini.ReadString("Options", "lost", "d"), "d");
  EXPECT_EQ(ini.ReadString("", "lost", "d"), "1");
  EXPECT_EQ(ini.ReadString("", "top", "d"), "d");
  EXPECT_EQ(ini.ReadInteger("Options", "Int1", 7), 42);
  EXPECT_EQ(ini.ReadInteger("Options", "Int2", 7), 16);
  EXPECT_EQ(ini.ReadInteger("Options", "Int3", 7), 7);
  EXPECT_EQ(ini.ReadInteger("Options", "Missing", -5), -5);
  EXPECT_TRUE(ini.ReadBool("Options", "B1", false));
  EXPECT_FALSE(ini.ReadBool("Options", "B0", true));
  EXPECT_TRUE(ini.ReadBool("Options", "Bm", true));
  EXPECT_FALSE(ini.ReadBool("Options", "Bx", false));
  EXPECT_TRUE(ini.ReadBool("Options", "Missing", true));
}

TEST_F(IniFileTest, WritesIntegersAndBooleans) {
  TIniFile ini(Path());
  // The smallest int is written as a difference because 2147483648 does not fit into an int, so
  // negating it would not be an int constant.
  ini.WriteInteger("S", "I", -2147483647 - 1);
  ini.WriteBool("S", "T", true);
  ini.WriteBool("S", "F", false);
  EXPECT_EQ(ReadRaw(), "[S]\r\nI=-2147483648\r\nT=1\r\nF=0\r\n");
  EXPECT_EQ(TIniFile(Path()).ReadInteger("S", "I", 0), -2147483647 - 1);
}

// The folder does not exist, so the save fails and WriteString says so. The object still keeps the
// new value, and later reads from it return "c" although nothing is on disk.
TEST_F(IniFileTest, MissingFileReadsAsDefaultsAndFailedWritesReport) {
  TIniFile ini(dir_.filePath("no/such/dir/x.ini").toStdString());
  EXPECT_EQ(ini.ReadString("A", "b", "dflt"), "dflt");
  EXPECT_FALSE(ini.WriteString("A", "b", "c"));
  EXPECT_EQ(ini.ReadString("A", "b", "dflt"), "c");
}

TEST_F(IniFileTest, SaveLeavesThePermissionsAlone) {
  // The User flags follow the running account's rights (all of them for root),
  // so only the mode bits proper are compared.
  const auto modeBits = [](QFileDevice::Permissions permissions) {
    return permissions & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
  };
  using P = QFileDevice::Permission;
  const QFileDevice::Permissions modes[] = {
      P::ReadOwner | P::WriteOwner,
      P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup | P::ReadOther,
      P::ReadOwner | P::ReadGroup | P::ReadOther,
      P::ReadOwner,
  };
  const QString name = QString::fromStdString(Path());
  for (const QFileDevice::Permissions mode : modes) {
    SCOPED_TRACE(static_cast<int>(mode));
    WriteRaw("[A]\r\nb=1\r\n");
    ASSERT_TRUE(QFile::setPermissions(name, mode));
    // Whether this account may write the file at all: root may write a
    // read-only one, and then the save goes through and keeps the mode.
    const bool writable = QFile(name).open(QIODevice::WriteOnly | QIODevice::Append);
    // The save must succeed exactly when the account may write the file. Replacing a read-only
    // file by way of its folder would return true here and fail the test.
    EXPECT_EQ(TIniFile(Path()).WriteString("A", "b", "2"), writable);
    EXPECT_EQ(modeBits(QFile::permissions(name)), modeBits(mode));
    EXPECT_EQ(ReadRaw(), writable ? "[A]\r\nb=2\r\n" : "[A]\r\nb=1\r\n");
    // Write access is restored before the removal, since Windows does not delete a read-only file.
    // The next round then starts with a new one.
    ASSERT_TRUE(QFile::setPermissions(name, P::ReadOwner | P::WriteOwner));
    ASSERT_TRUE(QFile::remove(name));
  }
}

// A folder with the file's name stands for something that exists but cannot be read as a file.
// Treating it as an empty store and saving over it would lose its content.
TEST_F(IniFileTest, ExistingButUnreadableFileIsNeverOverwritten) {
  const std::string folder = Path("folder.ini");
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
  TIniFile ini(folder);
  EXPECT_FALSE(ini.WriteString("A", "b", "c"));
  EXPECT_TRUE(QFileInfo(QString::fromStdString(folder)).isDir());
}

// Each helper call works on the file by itself, so the second write must find and keep what the
// first one saved. The section and key keep the spelling of the first write.
TEST_F(IniFileTest, OneCallHelpersOpenAndCloseTheSharedStore) {
  EXPECT_TRUE(WriteIniBool("options", "portable", true, Path()));
  EXPECT_TRUE(ReadIniBool("Options", "Portable", false, Path()));
  EXPECT_TRUE(WriteIniString("Font", "FontLV", "x|y", Path()));
  EXPECT_EQ(ReadRaw(), "[options]\r\nportable=1\r\n[Font]\r\nFontLV=x|y\r\n");
  EXPECT_FALSE(ReadIniBool("options", "missing", false, Path("absent.ini")));
}

// The two sections differ only in case: reading lists the keys of both in file order, and erasing
// removes both. The facade turns down an empty section or key name and leaves the file alone.
TEST_F(IniFileTest, FacadeRefusesEmptyNamesAndListsAndErasesSections) {
  WriteRaw("[RecentFiles]\r\nFile0=a\r\nFile1=b\r\n[Other]\r\nx=1\r\n[recentfiles]\r\nFile2=c\r\n");
  TIniFacade ini(Path());
  EXPECT_EQ(ini.ReadSection("RecentFiles").Items(),
            (std::vector<std::string>{"File0", "File1", "File2"}));
  EXPECT_FALSE(ini.WriteString("", "k", "v"));
  EXPECT_FALSE(ini.WriteString("Files", "", "v"));
  EXPECT_TRUE(ini.EraseSection("RecentFiles"));
  EXPECT_EQ(ReadRaw(), "[Other]\r\nx=1\r\n");
  EXPECT_TRUE(ini.WriteInteger("Files", "FI", 3));
  EXPECT_EQ(TIniFacade(Path()).ReadInteger("files", "fi", 0), 3);
}

// A kill can only land between saves: every state the file passes through
// must be the old file or the whole new one.
TEST_F(IniFileTest, AGroupOfWritesReachesTheFileInOneSave) {
  const std::string before = "[Windows]\r\nTop=1\r\nLeft=2\r\n";
  WriteRaw(before);
  std::vector<std::string> seen;
  // The observer records the file's bytes at each save and holds references to locals of this
  // test. It must be taken off before they go out of scope.
  SetIniSaveObserver([&](const std::string& fileName) {
    if (fileName == Path()) seen.push_back(ReadRaw());
  });
  TIniFile ini(Path());
  ini.BeginUpdate();
  EXPECT_TRUE(ini.WriteInteger("Windows", "Top", 10));
  EXPECT_EQ(ReadRaw(), before) << "a kill here keeps the old file";
  // Updates nest. The inner EndUpdate returns true without saving, and only the outer one writes
  // the file.
  ini.BeginUpdate();
  EXPECT_TRUE(ini.WriteBool("Options", "lAuto", true));
  EXPECT_TRUE(ini.EndUpdate());
  EXPECT_EQ(ReadRaw(), before) << "an inner update holds nothing back on its own";
  EXPECT_TRUE(ini.WriteString("Windows", "Left", "20"));
  EXPECT_TRUE(ini.EndUpdate());
  SetIniSaveObserver(nullptr);
  const std::string after = "[Windows]\r\nTop=10\r\nLeft=20\r\n[Options]\r\nlAuto=1\r\n";
  // One recorded state means one save, and it already holds the changes made before, inside and
  // after the inner update.
  EXPECT_EQ(seen, std::vector<std::string>{after});
  EXPECT_TRUE(ini.WriteInteger("Windows", "Top", 11)) << "outside an update each write saves";
  EXPECT_EQ(TIniFile(Path()).ReadInteger("Windows", "Top", 0), 11);

  TIniFacade facade(Path());
  facade.BeginUpdate();
  EXPECT_TRUE(facade.EraseSection("Options"));
  EXPECT_TRUE(facade.WriteString("Recent", "File0", "a"));
  // A second object reads the file itself and still finds the section that the open group has
  // erased in memory.
  EXPECT_EQ(TIniFile(Path()).ReadBool("Options", "lAuto", false), true);
  EXPECT_TRUE(facade.EndUpdate());
  EXPECT_EQ(ReadRaw(), "[Windows]\r\nTop=11\r\nLeft=20\r\n[Recent]\r\nFile0=a\r\n");
}

// Inside an update a write only changes memory and returns true. The failure to save shows up in
// the result of EndUpdate, so callers have to check that one.
TEST_F(IniFileTest, AFailedGroupSaveIsReported) {
  const std::string folder = Path("folder.ini");
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
  TIniFile ini(folder);
  ini.BeginUpdate();
  EXPECT_TRUE(ini.WriteString("A", "b", "c"));
  EXPECT_FALSE(ini.EndUpdate());
}

}  // namespace
}  // namespace tintwell
