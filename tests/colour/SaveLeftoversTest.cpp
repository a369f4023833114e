// Leftover temporary files of saves killed before their rename.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "colour/SaveLeftovers.h"

namespace tintwell {
namespace {

TEST(SaveLeftovers, OnlyTheSavedNameWithTheRandomSuffixCounts) {
  struct Case {
    const char* name;
    bool leftover;
  };
  // Among these names, only the saved name, a dot and six letters of mixed case count. AB12cd and
  // bak001 hold digits, BACKUP and backup keep to one case, and VqgaF and VqgaaFF have five and
  // seven letters.
  for (const Case& c : {Case{"tintwell.ini.VqgaaF", true}, Case{"tintwell.ini.AB12cd", false},
                        Case{"tintwell.ini.bak001", false}, Case{"tintwell.ini.BACKUP", false},
                        Case{"tintwell.ini.backup", false}, Case{"tintwell.ini.VqgaF", false},
                        Case{"tintwell.ini.VqgaaFF", false}, Case{"tintwell.ini-VqgaaF", false},
                        Case{"tintwell.ini.Vq-aaF", false}, Case{"xtintwell.ini.VqgaaF", false},
                        Case{"tintwell.ini", false}}) {
    EXPECT_EQ(IsSaveLeftoverOf(c.name, "tintwell.ini"), c.leftover) << c.name;
  }
  // An empty saved name matches nothing, although this text is exactly an empty name plus a
  // fitting suffix.
  EXPECT_FALSE(IsSaveLeftoverOf(".VqgaaF", ""));
}

TEST(SaveLeftovers, RemovesOnlyLeftoversOfAcceptedFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto make = [&](const char* name, int ageSeconds) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The age is faked through the modification time: an hour old counts as abandoned, five
    // seconds old as possibly still in use.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                                 QFileDevice::FileModificationTime));
  };
  for (const char* name :
       {"tintwell.ini", "tintwell.ini.VqgaaF", "twl_colors.kll.yyIXSU", "other.txt.EAyWad",
        "tintwell.ini.backup", "twl_colors.kll.2026v2", "target"})
    make(name, 3600);
  // Another running copy may be saving through this one just now.
  make("twl_colors.kll.LiveAb", 5);
  ASSERT_TRUE(QDir(dir.path()).mkdir("mine.kll.fCVhqd"));
  // The link's name fits and its target is an hour old, yet both the link and the target must
  // remain.
  ASSERT_TRUE(QFile::link(dir.filePath("target"), dir.filePath("tintwell.ini.LinkAa")));
  const int removed = RemoveSaveLeftovers(dir.path().toStdString(), [](std::string_view name) {
    return name == "tintwell.ini" || name.ends_with(".kll");
  });
  // The two are tintwell.ini.VqgaaF and twl_colors.kll.yyIXSU. The callback turns down other.txt,
  // and 2026v2 is no fitting suffix.
  EXPECT_EQ(removed, 2);
  // QDir::System also lists links whose target is gone, so a wrongly deleted target would not hide
  // the link as well.
  QStringList left =
      QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
  // This sort is case-sensitive, which puts LinkAa before backup in the expected text.
  left.sort();
  EXPECT_EQ(left.join(' ').toStdString(),
            "mine.kll.fCVhqd other.txt.EAyWad target tintwell.ini tintwell.ini.LinkAa "
            "tintwell.ini.backup twl_colors.kll.2026v2 twl_colors.kll.LiveAb");
}

}  // namespace
}  // namespace tintwell
