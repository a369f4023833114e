/*
 * Checks how the folder, file name and filter of a file dialog are kept in an ini file. Each
 * writer takes either a path, which saves at once, or an open TIniFacade, which gathers several
 * entries into one save. A writer returns false and stores nothing when there is nothing worth
 * keeping.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "colour/DialogMemory.h"
#include "colour/MyIniFiles.h"
#include "colour/StringList.h"

namespace tintwell {
namespace {

class DialogMemoryTest : public testing::Test {
 protected:
  std::string Contents() const {
    std::string bytes;
    ReadFileBytes(ini, 1 << 20, bytes);
    return bytes;
  }

  QTemporaryDir dir;
  // Must stay below dir: members are initialised in the order of their declaration, and this one
  // uses dir.
  std::string ini = dir.filePath("tintwell.ini").toStdString();
};

TEST_F(DialogMemoryTest, MissingKeysGiveTheDefaultsAndWriteNothing) {
  EXPECT_EQ(ReadDialogFilterIndex("FI", ini), 0);
  EXPECT_EQ(ReadDialogFileName("LFN", ini), "");
  EXPECT_EQ(ReadDialogFolder("LOP", ini), "[none]");
  // Reading must not create the file.
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(ini)));
}

TEST_F(DialogMemoryTest, EntriesOfOneUseReachTheFileInOneSave) {
  int saves = 0;
  SetIniSaveObserver([&](const std::string&) { ++saves; });
  {
    TIniFacade store(ini);
    store.BeginUpdate();
    EXPECT_TRUE(WriteDialogFolder("/home/u/Lists/web.kll", "LOP", store));
    EXPECT_FALSE(WriteDialogFileName("", "LFN", store));
    EXPECT_TRUE(WriteDialogFilterIndex(2, "FI", store));
    EXPECT_FALSE(WriteDialogFilterIndex(-1, "FX", store));
    // The entries are held back until EndUpdate writes them together.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(ini)));
    EXPECT_TRUE(store.EndUpdate());
  }
  // The observer refers to the local counter, so it must be removed before the test returns. Doing
  // it after the store is gone also counts a save made by its destructor.
  SetIniSaveObserver(nullptr);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(Contents(), "[Files]\r\nLOP=/home/u/Lists/\r\nFI=2\r\n");
}

TEST_F(DialogMemoryTest, StoresFolderAndFileNameSplitAtTheLastSlash) {
  EXPECT_TRUE(WriteDialogFolder("/home/u/Lists/web.kll", "LOP", ini));
  EXPECT_TRUE(WriteDialogFileName("/home/u/Lists/web.kll", "LFN", ini));
  EXPECT_TRUE(WriteDialogFilterIndex(2, "FI", ini));
  // The key is found in any letter case, and the folder keeps its closing slash.
  EXPECT_EQ(ReadDialogFolder("lop", ini), "/home/u/Lists/");
  EXPECT_EQ(ReadDialogFileName("LFN", ini), "web.kll");
  EXPECT_EQ(ReadDialogFilterIndex("FI", ini), 2);
  EXPECT_EQ(Contents(), "[Files]\r\nLOP=/home/u/Lists/\r\nLFN=web.kll\r\nFI=2\r\n");

  // Without a slash the whole text is the file name.
  EXPECT_TRUE(WriteDialogFileName("plain.txt", "LFN", ini));
  EXPECT_EQ(ReadDialogFileName("LFN", ini), "plain.txt");
}

TEST_F(DialogMemoryTest, CancelledDialogsAndNoFilterAreNotStored) {
  EXPECT_FALSE(WriteDialogFolder("", "LOP", ini));
  EXPECT_FALSE(WriteDialogFileName("", "LFN", ini));
  EXPECT_FALSE(WriteDialogFilterIndex(-1, "FI", ini));
  EXPECT_FALSE(WriteDialogFilterIndex(1, "", ini));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(ini)));
}

}  // namespace
}  // namespace tintwell
