// The editor's document without widgets: name changes, inverting, deleting,
// moving, the undo history with its changed flag, and reading the list file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "list_editor/EditorDocument.h"
#include "list_editor/EditorListModel.h"

namespace tintwell {
namespace {

StringList Lines(std::initializer_list<std::string> lines) { return StringList(lines); }

// StartAfresh has to follow the assignment: it makes these lines the reference that UndoAllChanges
// returns to, with the changed flag off.
TEditorDocument DocumentOf(std::initializer_list<std::string> lines) {
  TEditorDocument document;
  document.EditorWorkList = Lines(lines);
  document.StartAfresh();
  return document;
}

struct NameCase {
  TNameChange change;
  std::string line;
  std::string expected;
};

class NameChangeTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameChangeTest, RewritesTheNameAndKeepsTheValue) {
  const NameCase& c = GetParam();
  TEditorDocument document = DocumentOf({c.line});
  document.ChangeNames(c.change);
  EXPECT_EQ(document.EditorWorkList[0], c.expected);
  // The flag is expected even for the line without a value field, whose text stays the same.
  EXPECT_TRUE(document.Changed());
}

// Capitalize raises the first letter of the name and of a word after a space, and lowers the rest.
// A hyphen or underscore starts no new word, so x_RAY becomes X_ray.
INSTANTIATE_TEST_SUITE_P(
    Names, NameChangeTest,
    ::testing::Values(
        NameCase{TNameChange::Capitalize, "dark SLATE gray,47 79 79", "Dark Slate Gray,47 79 79"},
        NameCase{TNameChange::Capitalize, "navy-blue,0 0 128", "Navy-blue,0 0 128"},
        NameCase{TNameChange::Capitalize, "x_RAY,1 2 3", "X_ray,1 2 3"},
        // Capitalize changes letters beyond ASCII, in UTF-8 and in Latin-1.
        NameCase{TNameChange::Capitalize, "\xC3\xA9lan VITAL,1 2 3", "\xC3\x89lan Vital,1 2 3"},
        NameCase{TNameChange::Capitalize, "\xE9lan,1 2 3", "\xC9lan,1 2 3"},
        // UPPERCASE and lowercase leave accented letters alone.
        NameCase{TNameChange::UpperCase, "cr\xC3\xA8me,1 2 3", "CR\xC3\xA8ME,1 2 3"},
        NameCase{TNameChange::LowerCase, "CR\xC3\x88ME,1 2 3", "cr\xC3\x88me,1 2 3"},
        NameCase{TNameChange::RemoveSpaces, "Light Sea Green,32 178 170",
                 "LightSeaGreen,32 178 170"},
        NameCase{TNameChange::RemoveSpaces, "   ,1 2 3", ",1 2 3"},
        // A name holding a comma keeps its quotes.
        NameCase{TNameChange::UpperCase, "\"a,b\",1 2 3", "\"A,B\",1 2 3"},
        // A line without a value field is left as it is.
        NameCase{TNameChange::UpperCase, "only a name", "only a name"}));

TEST(EditorDocumentTest, OneUndoRevertsAWholeNameChange) {
  TEditorDocument document = DocumentOf({"snow,255 250 250", "navy,0 0 128"});
  document.ChangeNames(TNameChange::UpperCase);
  EXPECT_EQ(document.UndoListEdit(), 0);
  EXPECT_EQ(document.EditorWorkList, Lines({"snow,255 250 250", "navy,0 0 128"}));
  // Undoing the only change also takes the changed flag back.
  EXPECT_FALSE(document.Changed());
}

TEST(EditorDocumentTest, ReplaceNamesWritesTheValueWithoutCommas) {
  TEditorDocument document = DocumentOf({"Snow,255 250 250", "broken,x"});
  // Red sits in the low byte of a TColor, then green, then blue. The callback returns
  // "255,250,250", whose commas must become spaces, or the name would spill into further fields.
  document.ReplaceNamesWithValues([](TColor color) {
    return std::to_string(color & 0xFF) + "," + std::to_string((color >> 8) & 0xFF) + "," +
           std::to_string((color >> 16) & 0xFF);
  });
  // The value x cannot be read as a colour, so that line keeps its name.
  EXPECT_EQ(document.EditorWorkList, Lines({"255 250 250,255 250 250", "broken,x"}));
}

TEST(EditorDocumentTest, InvertIsOneUndoStep) {
  TEditorDocument document = DocumentOf({"Snow,255 250 250", "\"a,b\",0 0 0", "Keep,1 2 3"});
  // Each channel becomes 255 minus itself: 255 250 250 turns into 0 5 5. The quotes around a name
  // with a comma must survive the rewrite.
  document.InvertRows({0, 1});
  EXPECT_EQ(document.EditorWorkList, Lines({"Snow,0 5 5", "\"a,b\",255 255 255", "Keep,1 2 3"}));
  document.UndoListEdit();
  EXPECT_EQ(document.EditorWorkList, Lines({"Snow,255 250 250", "\"a,b\",0 0 0", "Keep,1 2 3"}));
  // An empty undo stack shows that the single call took back both rows, not just the last.
  EXPECT_EQ(document.slUndoRedoVM.UndoCount(), 0);
}

TEST(EditorDocumentTest, DeletedRowsComeBackAtTheirPlaces) {
  TEditorDocument document = DocumentOf({"c0,0 0 0", "c1,1 1 1", "c2,2 2 2", "c3,3 3 3", "c4,4 4 4",
                                         "c5,5 5 5", "c6,6 6 6", "c7,7 7 7"});
  const StringList before = document.EditorWorkList;
  // Rows are indices into the list as it was before the call. Removing row 2 must not shift what
  // row 5 means, so c2 and c5 go.
  document.DeleteRows({5, 2});
  EXPECT_EQ(document.EditorWorkList,
            Lines({"c0,0 0 0", "c1,1 1 1", "c3,3 3 3", "c4,4 4 4", "c6,6 6 6", "c7,7 7 7"}));
  document.UndoListEdit();
  EXPECT_EQ(document.EditorWorkList, before);
  document.RedoListEdit();
  EXPECT_EQ(document.EditorWorkList.Count(), 6);
  EXPECT_TRUE(document.Changed());
}

// More rows than the history holds records: one undo still brings back all.
TEST(EditorDocumentTest, DeletingOrInvertingMoreRowsThanTheHistoryHoldsIsUndoneWhole) {
  StringList lines;
  std::vector<std::int32_t> rows;
  // With 1000 rows beyond the limit, one record per row would push the oldest ones out, and undo
  // would restore only part of the list.
  for (int i = 0; i < TEditorDocument::kMaxUndo + 1000; ++i) {
    lines.Add("c" + std::to_string(i) + ",1 2 3");
    rows.push_back(i);
  }
  // One row stays unselected, to show that the inversion and the deletion leave other lines alone.
  lines.Add("last,4 5 6");
  TEditorDocument document;
  document.EditorWorkList = lines;
  document.StartAfresh();
  document.InvertRows(rows);
  document.UndoListEdit();
  EXPECT_EQ(document.EditorWorkList, lines);
  document.DeleteRows(rows);
  ASSERT_EQ(document.EditorWorkList.Count(), 1);
  document.UndoListEdit();
  EXPECT_EQ(document.EditorWorkList, lines);
  // Both operations are undone by now, so the document counts as unchanged again.
  EXPECT_FALSE(document.Changed());
  document.RedoListEdit();
  EXPECT_EQ(document.EditorWorkList, StringList({"last,4 5 6"}));
}

TEST(EditorDocumentTest, MovedLineGoesBackWithOneUndo) {
  TEditorDocument document =
      DocumentOf({"a,0 0 0", "b,0 0 0", "c,0 0 0", "d,0 0 0", "e,0 0 0", "f,0 0 0"});
  // Moving a line onto its own place is reported as no move.
  EXPECT_FALSE(document.MoveLine(3, 3));
  ASSERT_TRUE(document.MoveLine(5, 2));
  EXPECT_EQ(document.EditorWorkList[2], "f,0 0 0");
  // Undo returns 2, the place the line had been moved to, although the line itself goes back to 5.
  EXPECT_EQ(document.UndoListEdit(), 2);
  EXPECT_EQ(document.EditorWorkList[5], "f,0 0 0");
}

TEST(EditorDocumentTest, ChangedFlagClearsWithTheLastUndoAndUndoAllRestoresTheReference) {
  TEditorDocument document = DocumentOf({"a,1 2 3", "b,4 5 6"});
  // ReplaceName and ReplaceColor are paired here with a record taken beforehand, which holds the
  // old line for undo. The changed flag is then set by hand.
  document.RecordLineEdit(0);
  document.ReplaceName(0, "x");
  document.RecordLineEdit(1);
  // The low byte is red, so 0x0000FF is written as 255 0 0.
  document.ReplaceColor(1, 0x0000FF);
  document.SetChanged(true);
  EXPECT_EQ(document.EditorWorkList, Lines({"x,1 2 3", "b,255 0 0"}));
  document.UndoListEdit();
  // One record is still left, so the flag must hold until the second undo.
  EXPECT_TRUE(document.Changed());
  document.UndoListEdit();
  EXPECT_FALSE(document.Changed());
  EXPECT_EQ(document.UndoListEdit(), -1);

  document.ReplaceName(1, "quote\"d");
  // A quote inside a name is doubled and the whole name quoted, as usual in comma-separated text.
  EXPECT_EQ(document.EditorWorkList[1], "\"quote\"\"d\",4 5 6");
  document.SetChanged(true);
  // The edit above was never recorded, so the history alone could not bring it back. The lines
  // have to come from the reference kept since StartAfresh.
  document.UndoAllChanges();
  EXPECT_EQ(document.EditorWorkList, Lines({"a,1 2 3", "b,4 5 6"}));
  EXPECT_FALSE(document.Changed());
}

TEST(EditorDocumentTest, RowsShowTheLowBytesAndSurviveMissingValues) {
  const TListRow wide = ParseListRow("Wide,300 0 0");
  EXPECT_TRUE(wide.HasColor);
  // Only the low byte of a channel counts: 300 - 256 = 44, and red is the lowest byte of the
  // colour.
  EXPECT_EQ(wide.Color, 44);
  const TListRow bare = ParseListRow("Bare");
  // Without a comma the whole line is the name, and HasColor tells callers that there is no colour
  // to use.
  EXPECT_EQ(bare.Name, "Bare");
  EXPECT_FALSE(bare.HasColor);
  EXPECT_EQ(ParseListRow("\"a,b\",1 2 3").Name, "a,b");
}

TEST(EditorDocumentTest, LongNamesAreShownCut) {
  const std::string name(5 * 1024 * 1024, 'n');
  const QString shown = ListDisplayName(name);
  // The extra character is the ellipsis, U+2026, which marks the cut.
  EXPECT_EQ(shown.size(), static_cast<qsizetype>(kMaxShownNameBytes + 1));
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
  // The bound counts characters, and a cut never splits one.
  std::string accents;
  for (int i = 0; i < 400; ++i) accents += "\xC3\xA9";
  EXPECT_EQ(ListDisplayName(accents), QString(kMaxShownNameLength, QChar(0xE9)) + QChar(0x2026));
  // A carriage return inside a name is shown as a line feed.
  EXPECT_EQ(ListDisplayName("line\rbreak"), "line\nbreak");
}

class WorkListFileTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return dir_.path().toStdString() + "/" + name; }
  // ASSERT_TRUE leaves only this helper, so a test goes on after a failed open. The file is closed
  // and flushed on return, before the document reads it.
  void Write(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // Googletest builds a new fixture for each test, so each one gets its own folder, removed again
  // at the end.
  QTemporaryDir dir_;
};

TEST_F(WorkListFileTest, Latin1ListRoundTripsWithCrLf) {
  const std::string path = Path("latin.kll");
  // E8 followed by m is not valid UTF-8, so the byte must pass through load and save undecoded.
  // The mixed line ends come back as CRLF.
  Write(path, "Cr\xE8me,255 253 208\r\nNoir,0 0 0\n");
  TEditorDocument document;
  ASSERT_EQ(document.ReadWorkList(path), TWorkListRead::Loaded);
  EXPECT_TRUE(document.HasFile());
  ASSERT_TRUE(document.SaveTo(path));
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("Cr\xE8me,255 253 208\r\nNoir,0 0 0\r\n"));
}

TEST_F(WorkListFileTest, OnlyRegularListFilesAreRead) {
  TEditorDocument document;
  EXPECT_EQ(document.ReadWorkList(Path("missing.kll")), TWorkListRead::Missing);
  const std::string fifo = Path("pipe.kll");
  // Opening a pipe without a writer for reading would normally block, so the file type has to be
  // found out without such an open, or the test would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(document.ReadWorkList(fifo), TWorkListRead::Refused);
  // This device never reaches an end, so reading it whole could not finish.
  EXPECT_EQ(document.ReadWorkList("/dev/zero"), TWorkListRead::Refused);
  EXPECT_EQ(document.ReadWorkList(dir_.path().toStdString()), TWorkListRead::Refused);
  // Refused and missing files leave the document as it was, with no lines and no file attached.
  EXPECT_TRUE(document.EditorWorkList.Empty());
  EXPECT_FALSE(document.HasFile());
}

}  // namespace
}  // namespace tintwell
