// Sessions where the working copy, the fields, the file and the main window
// could drift apart: names typed away and put back, lists in one 8-bit
// encoding, lists switched in the main window while the editor is open.

#include "colour/StringList.h"
#include "tests/list_editor/EditorFormFixture.h"

namespace tintwell::testing {
namespace {

class EditorDriftTest : public EditorFormTest {};

TEST_F(EditorDriftTest, ANameTypedAwayAndPutBackIsTheNameTheCopyHolds) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList(kEightColors);
  OpenEditor();
  ClickRow(1);
  editor.Edit1->end(false);
  for (int i = 0; i < 4; ++i) editor.Edit1->backspace();
  EXPECT_EQ(editor.Edit1->text(), "Navy");
  EXPECT_EQ(editor.Document.EditorWorkList[1], "Navy,0 0 128");
  editor.BtnOK->click();
  EXPECT_EQ(FileLines(path)[1], "Navy,0 0 128");
}

TEST_F(EditorDriftTest, ANameTypedIntoALatin1ListIsWrittenInLatin1) {
  TEditListForm& editor = StartAll();
  const std::string path = ActiveList("Snow,255 250 250\r\nCaf\xe9,111 78 55\r\n");
  OpenEditor();
  ClickRow(0);
  TypeName(editor.Edit1, QString::fromUtf8("Crème"));
  EXPECT_EQ(editor.Document.EditorWorkList[0], "Cr\xe8me,255 250 250");
  editor.BtnOK->click();
  EXPECT_EQ(FileLines(path), StringList({"Cr\xe8me,255 250 250", "Caf\xe9,111 78 55"}));
}

}  // namespace
}  // namespace tintwell::testing
