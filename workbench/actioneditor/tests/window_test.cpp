// The actions editor's window offscreen on the shipped actions files: pages
// loaded on demand, actions created, changed, moved and deleted through the
// page's buttons and the edit dialog, saved, and read back.
#include "workbench/actioneditor/actionswin.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/ifiledlg.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/testsupport.h"
#include "workbench/actioneditor/importwin.h"
#include "workbench/actioneditor/tests/editorfixture.h"
#include "workbench/listdialogs/openhelper.h"

namespace fs = std::filesystem;

namespace {

using namespace editortest;
using ActionsEditorWindow = EditorFixture<::testing::Test>;

TEST_F(ActionsEditorWindow, ChangedActionIsSavedAndReadBack) {
  EXPECT_FALSE(window_->button(aeid::kSave).isEnabled());
  EXPECT_EQ(std::string(window_->typesFile().c_str()), (dir_ / "ZOLTYPES.WAC").string());
  EXPECT_GT(window_->types().getNbrTypes(), 0);
  // Page 3 holds the member actions, kept in ZOLACTFM.WAC. The order noted next is the one the
  // saved file must still have.
  ActionsPage& members = turnTo(3);
  const std::vector<std::string> before = names(members);
  ASSERT_GE(before.size(), 3u);
  EXPECT_EQ(before[0], "Edit");

  ActionItem* display = find(members, "Display");
  ASSERT_NE(display, nullptr);
  // Page commands work on the action under the cursor, so it is set before kChange is sent.
  members.container().setCursor(display);
  members.showAction(display);
  // The answer has to be in place before the command that opens the dialog, because the dialog is
  // modal and pageCommand returns after it has ended.
  setModalAnswer([&](IFrameWindow& frame) {
    auto& dialog = dynamic_cast<ActionEditDialog&>(frame);
    EXPECT_EQ(std::string(dialog.nameField().text().c_str()), "Display");
    EXPECT_TRUE(dialog.flagBox(aeid::kRemote).isSelected());
    // The one entry is "<ALL>", which gives way as soon as a named list is added below.
    EXPECT_EQ(dialog.actionTypes().count(), 1u);
    EXPECT_TRUE(saveWindowAsPng(frame, IString(picture("actioneditor-change.png"))));
    // The blanks around the comment are there to be trimmed: the file must hold "Show the
    // records".
    dialog.commentField().setText("  Show the records  ");
    dialog.commandField().setText("DSPPFM FILE(&L/&F)\n  MBR(&N)");
    // A named type list replaces "<ALL>".
    dialog.availableTypes().select(dialog.availableTypes().locateText("<RPG>"));
    dialog.dialogCommand(aeid::kAddType);
    dialog.dialogCommand(aeid::kOk);
  });
  members.pageCommand(aeid::kChange);
  EXPECT_TRUE(window_->button(aeid::kSave).isEnabled());
  // The line break in the command becomes one blank. With the two blanks behind it, three stand
  // before MBR, on the page and later in the file.
  EXPECT_EQ(std::string(members.commandField().text().c_str()), "DSPPFM FILE(&L/&F)   MBR(&N)");
  EXPECT_TRUE(saveWindowAsPng(*window_, IString(picture("actioneditor-window.png"))));

  window_->button(aeid::kSave).click();
  drain();
  EXPECT_FALSE(window_->button(aeid::kSave).isEnabled());
  // The status names the one file that changed; files without changes are not listed.
  EXPECT_EQ(status(), "Saved: ZOLACTFM.WAC");
  EXPECT_TRUE(boxes_.empty());

  // The library reads what the editor wrote: same order, new values.
  ActionsCollection written(IString((dir_ / "ZOLACTFM.WAC").string()));
  // 0 means that the file was read.
  ASSERT_EQ(written.readIn(), 0);
  EXPECT_EQ(std::string(written.getVersion().c_str()), "V5R1M0");
  std::vector<std::string> order;
  // The collection keeps its own position for first() and next() and gives null behind the last
  // action. A second walk inside this one would disturb it.
  for (ActionsListItem* a = written.first(); a; a = written.next()) order.push_back(a->getName().c_str());
  EXPECT_EQ(order, before);
  // The lookup goes by name, so an otherwise empty item is enough as the key.
  ActionsListItem* changed = written.isInCollection(ActionsListItem("Display"));
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(std::string(changed->getCommand().c_str()), "DSPPFM FILE(&L/&F)   MBR(&N)");
  EXPECT_EQ(std::string(changed->getComment().c_str()), "Show the records");
  EXPECT_EQ(std::string(changed->getTypes().c_str()), "<RPG>");
  // The action is now marked as changed by the user and keeps its mark as a shipped one; setting
  // the first must not clear the second.
  EXPECT_EQ(changed->getChanged(), 1);
  EXPECT_EQ(changed->getVantrelShipped(), 1);

  // A new editor shows the saved file.
  window_.reset();
  // The old window had to go first, since an editor opened beside a running one throws instead of
  // showing a window.
  open();
  ActionsPage& again = turnTo(3);
  EXPECT_EQ(names(again), before);
  EXPECT_EQ(std::string(find(again, "Display")->comment.c_str()), "Show the records");
}

// The window as it looks: every level's tab shows whole, the command's
// buttons of the edit dialog stand in one column, the dialog has room to
// spare around its grid, and a new action is the row selected.
TEST_F(ActionsEditorWindow, TheTabsFitTheButtonsAlignAndANewActionIsSelected) {
  // Positions and sizes hold once the pending layout events have run.
  drain();
  // For a page of size zero, the width asked for is what the tabs need. The notebook must be at
  // least that wide.
  EXPECT_LE(window_->notebook().notebookSizeFor(ISize(0, 0)).width(), window_->notebook().size().width());
  // The band's empty first row and spacer columns are three pixels each.
  const IRectangle import = window_->button(aeid::kImport).rect();
  const IRectangle exportButton = window_->button(aeid::kExport).rect();
  EXPECT_EQ(import.minX(), 3);
  EXPECT_EQ(import.minY(), 3);
  EXPECT_EQ(exportButton.minX() - import.maxX(), 3);
  ActionsPage& project = window_->page(1);
  setModalAnswer([&](IFrameWindow& frame) {
    auto& dialog = dynamic_cast<ActionEditDialog&>(frame);
    // The Browse button serves as the measure for the left edge and the width of the other two.
    const long column = dialog.button(aeid::kBrowse).rect().minX();
    for (unsigned long id : {aeid::kPromptHost, aeid::kVariables}) {
      EXPECT_EQ(dialog.button(id).rect().minX(), column) << id;
      EXPECT_EQ(dialog.button(id).rect().width(), dialog.button(aeid::kBrowse).rect().width()) << id;
    }
    // The grid keeps room to spare around its least size.
    const ISize room = dialog.client()->minimumSize() + ISize(300, 100);
    // At least 300 pixels of width and 100 of height must be left beyond the minimum size.
    EXPECT_GE(dialog.client()->size().width(), room.width());
    EXPECT_GE(dialog.client()->size().height(), room.height());
    dialog.nameField().setText("Build all");
    dialog.commandField().setText("CALL PGM(MYLIB/BUILD)");
    dialog.dialogCommand(aeid::kOk);
  });
  // Selection and cursor both start on the first row, so the test can tell that kNew moves the two
  // of them and does not just add a selected row.
  project.container().setSelected(project.container().items()[0]);
  project.container().setCursor(project.container().items()[0]);
  project.pageCommand(aeid::kNew);
  ActionItem* added = find(project, "Build all");
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(project.container().isSelected(added));
  // The old selection has to end, or the next command could apply to two rows.
  EXPECT_FALSE(project.container().isSelected(project.container().items()[0]));
  EXPECT_EQ(project.container().cursoredObject(), added);
}

// The details of the cursored action stand in their titled group box.
TEST_F(ActionsEditorWindow, TheDetailsStandInTheirGroupBox) {
  ActionsPage& members = turnTo(3);
  // The rectangles compared below are not final until the page has been laid out.
  drain();
  auto* box = dynamic_cast<IGroupBox*>(members.windowWithId(aeid::kDetails));
  IWindow* details = members.windowWithId(aeid::kDetailsGrid);
  // The cast gives null when the id belongs to some other kind of window, so this checks the type
  // as well as the presence.
  ASSERT_NE(box, nullptr);
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(box->text().str(), "Details");
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(box->rect().contains(details->rect())) << box->rect().minY() << " " << details->rect().minY();
  EXPECT_GT(details->rect().minY(), box->rect().minY());  // room for the title
}

TEST_F(ActionsEditorWindow, NewActionIsCheckedAndPlacedAfterTheCursor) {
  ActionsPage& project = window_->page(1);
  const std::vector<std::string> before = names(project);
  // Two actions are needed: the second one's name is used as the duplicate, and the new action
  // must land between the two.
  ASSERT_GE(before.size(), 2u);
  int round = 0;
  setModalAnswer([&](IFrameWindow& frame) {
    auto& dialog = dynamic_cast<ActionEditDialog&>(frame);
    if (round++ == 0) {
      EXPECT_TRUE(saveWindowAsPng(frame, IString(picture("actioneditor-new.png"))));
    }
    // A name that differs only in case and blanks is taken.
    dialog.nameField().setText(IString(" ") + IString::upperCase(IString(before[1].c_str())) + " ");
    // The command is valid in this first try, so the name alone can be the reason for the refusal.
    dialog.commandField().setText("CALL PGM(MYLIB/BUILD)");
    dialog.dialogCommand(aeid::kOk);
    // A result of 0 says that the dialog has not ended. It stays open after a refused OK and lets
    // the user correct the entry.
    EXPECT_EQ(dialog.result(), 0ul);
    dialog.nameField().setText("Build all");
    // Now the name is free and the command is the fault: one made of blanks counts as empty.
    dialog.commandField().setText("   ");
    dialog.dialogCommand(aeid::kOk);
    EXPECT_EQ(dialog.result(), 0ul);
    dialog.commandField().setText("CALL PGM(MYLIB/BUILD)");
    dialog.dialogCommand(aeid::kOk);
  });
  // The cursor decides the place. From [A, B, C] with the cursor on A, the list becomes [A, Build
  // all, B, C].
  project.container().setCursor(project.container().items()[0]);
  project.pageCommand(aeid::kNew);
  // One box for each refused OK, in the order of the tries; the third OK brings none.
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_NE(boxes_[0].find("exists already"), std::string::npos) << boxes_[0];
  EXPECT_NE(boxes_[1].find("value is required"), std::string::npos) << boxes_[1];
  std::vector<std::string> expected = before;
  // Index 1 is the place right behind the cursored first action.
  expected.insert(expected.begin() + 1, "Build all");
  EXPECT_EQ(names(project), expected);
  EXPECT_EQ(status(), "Action Build all was added.");
  ActionItem* added = find(project, "Build all");
  // A new action starts with the remote flag on. Its types stay empty because the project level
  // knows none.
  EXPECT_EQ(added->remote, 1);
  EXPECT_TRUE(added->types.empty());

  // Moved to the end, it is written there; the project file has no types.
  project.container().setCursor(added);
  // One move per action is more than needed: from the second of n places the end is reached after
  // n - 2 moves. The surplus ones must leave the action where it is.
  for (std::size_t i = 0; i < expected.size(); ++i) project.pageCommand(aeid::kMoveDown);
  EXPECT_FALSE(project.button(aeid::kMoveDown).isEnabled());
  EXPECT_EQ(names(project).back(), "Build all");
  // OK writes the changes before it closes the window, so the file can be checked without a click
  // on Save.
  window_->button(aeid::kOk).click();
  drain();
  const std::string text = readAll(dir_ / "ZOLACTPR.WAC");
  // The first and the last place found are the same, so the moved action is not written a second
  // time at its old place.
  EXPECT_EQ(text.rfind("ACTION_NAME: Build all"), text.find("ACTION_NAME: Build all"));
  EXPECT_GT(text.find("ACTION_NAME: Build all"), text.find("ACTION_NAME: " + before.back()));
  EXPECT_EQ(text.find("ACTION_TYPES:"), std::string::npos);
  // Cuts the text behind the line with the first "TYPE:", which is the end of the header, and
  // compares that header whole, blanks included.
  EXPECT_EQ(text.substr(0, text.find('\n', text.find("TYPE:")) + 1),
            "//\n// Merrow Actions File \n// Project level actions\n//\nTYPE: PROJECT_ACTIONS V5R1M0\n");
}

TEST_F(ActionsEditorWindow, FailedSaveKeepsTheChangesAndTheFile) {
  ActionsPage& local = turnTo(2);
  // Kept to show later that neither the failed save nor the attempts to close touched the file.
  const std::string original = readAll(dir_ / "ZOLACTFL.WAC");
  ASSERT_FALSE(local.container().items().empty());
  local.container().setCursor(local.container().items()[0]);
  // The name is read before the deletion, as the item is no longer on the page afterwards.
  const std::string first = names(local)[0];
  local.pageCommand(aeid::kDelete);
  EXPECT_EQ(status(), "Action " + first + " was deleted.");
  // The file cannot be replaced while a folder stands in its way.
  fs::rename(dir_ / "ZOLACTFL.WAC", dir_ / "kept.WAC");
  // A folder under the file's name makes the write fail even for a user whom file permissions do
  // not stop.
  fs::create_directory(dir_ / "ZOLACTFL.WAC");
  // saveAll returns 0 when a file could not be written and 1 when everything was saved.
  EXPECT_EQ(window_->saveAll(), 0);
  drain();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("ZOLACTFL.WAC"), std::string::npos) << boxes_[0];
  // Window and page both keep their changed state. If either lost it, Save would be disabled and
  // the deletion could not be saved later.
  EXPECT_TRUE(window_->isChanged());
  EXPECT_TRUE(local.isChanged());
  EXPECT_TRUE(window_->button(aeid::kSave).isEnabled());
  // Neither OK nor the title bar closes the window then.
  window_->button(aeid::kOk).click();
  // Both ways of closing try to save again and fail again, each with its own box: with the first
  // one that makes three.
  window_->close();
  drain();
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(boxes_.size(), 3u);
  fs::remove(dir_ / "ZOLACTFL.WAC");
  fs::rename(dir_ / "kept.WAC", dir_ / "ZOLACTFL.WAC");
  EXPECT_EQ(readAll(dir_ / "ZOLACTFL.WAC"), original);
  // With the obstacle gone, the same pending deletion is saved without being made again.
  EXPECT_EQ(window_->saveAll(), 1);
  // The line end belongs to the search text. Without it, an action whose name merely begins with
  // the deleted one's would match.
  EXPECT_EQ(readAll(dir_ / "ZOLACTFL.WAC").find("ACTION_NAME: " + first + "\n"), std::string::npos);
  // Local actions are written without a prompt entry.
  EXPECT_EQ(readAll(dir_ / "ZOLACTFL.WAC").find("ACTION_PROMPT:"), std::string::npos);
}

TEST_F(ActionsEditorWindow, LocalActionsUnderTheirOlderNameAreReadAndSavedUnderTheCurrentOne) {
  window_.reset();
  // The file is renamed while no editor is open, so the new window finds nothing but the older
  // name.
  fs::rename(dir_ / "ZOLACTFL.WAC", dir_ / "actionfile.WAC");
  open();
  ActionsPage& local = turnTo(2);
  ASSERT_FALSE(local.container().items().empty());
  local.container().setCursor(local.container().items()[0]);
  local.pageCommand(aeid::kDelete);
  // The older file served as the source alone; the result goes to ZOLACTFL.WAC, which did not
  // exist until now.
  EXPECT_EQ(window_->saveAll(), 1);
  // The organizer reads the current name first.
  EXPECT_EQ(readAll(dir_ / "ZOLACTFL.WAC").substr(0, 50), readAll(dir_ / "actionfile.WAC").substr(0, 50));
  // The older file still has the deleted action and is therefore the longer one. The equal
  // beginnings show that both have the same header.
  EXPECT_LT(readAll(dir_ / "ZOLACTFL.WAC").size(), readAll(dir_ / "actionfile.WAC").size());
}

TEST_F(ActionsEditorWindow, CancelAsksBeforeChangesAreDropped) {
  ActionsPage& project = window_->page(1);
  project.container().setCursor(project.container().items()[0]);
  project.pageCommand(aeid::kDelete);
  // Reading the file after the deletion still gives the old content, because changes stay in
  // memory until they are saved.
  const std::string original = readAll(dir_ / "ZOLACTPR.WAC");
  // The answer is set before the click, as the box is asked and answered while the click is
  // handled. "No" keeps the window open.
  answer_ = IMessageBox::no;
  window_->button(aeid::kCancel).click();
  drain();
  ASSERT_EQ(boxes_.size(), 1u);
  // The editor's own message box: its title names the message.
  EXPECT_EQ(boxTitles_[0].substr(0, 8), "ZOL1165Q");
  EXPECT_TRUE(window_->isVisible());
  answer_ = IMessageBox::yes;
  // The changes are still pending after the first "no", so the question comes again, and "yes" now
  // drops them.
  window_->button(aeid::kCancel).click();
  drain();
  EXPECT_FALSE(window_->isVisible());
  // Giving up the changes means that the file is as it was before the deletion.
  EXPECT_EQ(readAll(dir_ / "ZOLACTPR.WAC"), original);
}

TEST_F(ActionsEditorWindow, ExportWritesTheSavedSetToAFolder) {
  const fs::path target = dir_ / "team";
  fs::create_directory(target);
  // The handler holds this variable by reference. Null makes it press Cancel, a text is entered
  // and confirmed, so one handler serves all three exports.
  const char* answer = nullptr;
  setModalAnswer([&](IFrameWindow& frame) {
    auto& dialog = dynamic_cast<IFileTarsinDialog&>(frame);
    if (answer) {
      dialog.setFileName(answer);
      dialog.setDescription("Team actions");
      EXPECT_TRUE(saveWindowAsPng(frame, IString(picture("actioneditor-export.png"))));
    }
    dynamic_cast<IPushButton*>(frame.windowWithId(answer ? IFileTarsinDialog::kOK : IFileTarsinDialog::kCancel))
        ->click();
  });
  window_->button(aeid::kExport).click();
  drain();
  EXPECT_EQ(status(), "The request was cancelled.");
  // A cancelled export must not have written even a part of the set.
  EXPECT_TRUE(fs::is_empty(target));

  answer = "<LOCAL>/no/such/folder";
  window_->button(aeid::kExport).click();
  drain();
  // The folder is not created on the way; the message repeats the name as entered, mark included.
  EXPECT_EQ(status(), "The folder <LOCAL>/no/such/folder does not exist.");

  // A change saved first goes out with the set.
  ActionsPage& project = window_->page(1);
  project.container().setCursor(project.container().items()[0]);
  const std::string removed = names(project)[0];
  project.pageCommand(aeid::kDelete);
  // The export copies the files on disk, so the deletion has to be saved before it can show up in
  // the exported set.
  window_->button(aeid::kSave).click();
  // The string must outlive the export, because answer points into it.
  const std::string wanted = "<LOCAL>" + target.string();
  answer = wanted.c_str();
  window_->button(aeid::kExport).click();
  drain();
  EXPECT_EQ(status(), "The actions were exported to " + wanted + ".");
  for (const char* file : {"ZOLACTFM.WAC", "ZOLACTPR.WAC", "ZOLTYPES.WAC"})
    EXPECT_EQ(readAll(target / file), readAll(dir_ / file)) << file;
  // The local-file actions go out under the set's name for them.
  EXPECT_EQ(readAll(target / "actionfile.WAC"), readAll(dir_ / "ZOLACTFL.WAC"));
  // The deleted action is missing from the exported file, which shows that the set was taken after
  // the save.
  EXPECT_EQ(readAll(target / "ZOLACTPR.WAC").find("ACTION_NAME: " + removed + "\n"), std::string::npos);
}

TEST_F(ActionsEditorWindow, TypeListEditedFromTheActionIsSavedInTheTypesFile) {
  ActionsPage& members = turnTo(3);
  ActionItem* compile = find(members, "Compile");
  ASSERT_NE(compile, nullptr);
  members.container().setCursor(compile);
  // The handler runs for two dialogs, one inside the other: kEditTypes, sent from the action
  // dialog, opens the type list dialog, and the handler is entered a second time for it. The inner
  // kind is tested first and returns early.
  setModalAnswer([&](IFrameWindow& frame) {
    if (auto* types = dynamic_cast<TypeListDialog*>(&frame)) {
      struct Case {
        const char* name;
        const char* types;
        const char* message;
      };
      // Each entry fails for one reason: a blank in the name, a name in use, no types, a word that
      // is no member type. "rpg" is reported as "<RPG>", so the name gets its brackets and
      // capitals before it is compared.
      for (const Case& c : {Case{"my copy", "RPGLE", "holds a blank"}, Case{"rpg", "RPGLE", "<RPG> exists already"},
                            Case{"copy", "", "value is required"}, Case{"copy", "RPGLE QRPGLESRC01", "QRPGLESRC01 is not"}}) {
        // Emptied in each round, so that the one box expected belongs to this entry.
        boxes_.clear();
        types->nameField().setText(c.name);
        types->typesField().setText(c.types);
        types->dialogCommand(3315);
        ASSERT_EQ(boxes_.size(), 1u) << c.name;
        EXPECT_NE(boxes_[0].find(c.message), std::string::npos) << boxes_[0];
      }
      boxes_.clear();
      // The name field still holds "copy" from the last refused entry; with valid types the same
      // command now goes through.
      types->typesField().setText("rpgle   sqlrpgle");
      types->dialogCommand(3315);
      EXPECT_TRUE(boxes_.empty());
      // The accepted words are shown as they will be stored: in capitals, with one blank between
      // them.
      EXPECT_EQ(std::string(types->typesField().text().c_str()), "RPGLE SQLRPGLE");
      EXPECT_TRUE(saveWindowAsPng(frame, IString(picture("actioneditor-typelists.png"))));
      types->dialogCommand(aeid::kOk);
      return;
    }
    auto& dialog = dynamic_cast<ActionEditDialog&>(frame);
    // This returns when the type list dialog has ended, so the list made there can be looked up in
    // the next line.
    dialog.dialogCommand(aeid::kEditTypes);
    const unsigned long copy = dialog.availableTypes().locateText("<COPY>");
    ASSERT_NE(copy, IBaseListControl::notFound);
    dialog.availableTypes().select(copy);
    // The new list is added behind the one the action has, which gives "<RPG> <COPY>" in the file.
    dialog.dialogCommand(aeid::kAddType);
    dialog.dialogCommand(aeid::kOk);
  });
  members.pageCommand(aeid::kChange);
  window_->button(aeid::kSave).click();
  drain();
  // One change touched two files: the action's types in the members file and the new list in the
  // types file.
  EXPECT_EQ(status(), "Saved: ZOLACTFM.WAC + ZOLTYPES.WAC");
  EXPECT_NE(readAll(dir_ / "ZOLTYPES.WAC").find("MEMBER: <COPY> RPGLE SQLRPGLE\n"), std::string::npos);
  TypesCollection types(IString((dir_ / "ZOLTYPES.WAC").string()));
  // Read back through the library too, so the line is known to be valid for a reader and not just
  // present as text.
  ASSERT_EQ(types.readIn(0), 0);
  EXPECT_NE(types.isInCollection(TypesListItem("<COPY>", "", 0), MemberTypes), nullptr);
  EXPECT_NE(readAll(dir_ / "ZOLACTFM.WAC").find("ACTION_TYPES: <RPG> <COPY>\n"), std::string::npos);
}

TEST_F(ActionsEditorWindow, ImportTakesTheChosenItemsOfAFolderSetIntoTheUsersFiles) {
  const fs::path team = writeTeamSet(dir_ / "team");
  {
    MerrowProfile profile("Application settings", "ZOLCMERROW.INI", 0);
    // The 222 stored here has to come back as the width of the import list's column 1, checked
    // further down.
    profile.addOrReplaceElementWithKey("DW_C", 222, "Merrow Project");
  }
  const std::string typesBefore = readAll(dir_ / "ZOLTYPES.WAC");
  // An unsaved change goes to its file before the import reads the files.
  ActionsPage& project = window_->page(1);
  project.container().setCursor(project.container().items()[0]);
  const std::string deleted = names(project)[0];
  project.pageCommand(aeid::kDelete);
  // The deletion is pending and not on disk at this point, which is what the import has to deal
  // with.
  ASSERT_TRUE(window_->isChanged());

  const std::string wanted = "<LOCAL>" + team.string() + "/";
  setModalAnswer([&](IFrameWindow& frame) {
    if (auto* select = dynamic_cast<IFileTarsinDialog*>(&frame)) {
      EXPECT_EQ(std::string(select->settings().objectType.c_str()), "*FILE");
    }
    // True means that the frame was the selection dialog and has now been answered. The handler is
    // called again for the import window, and then the code below runs.
    if (answerSelection(frame, wanted)) return;
    auto& import = dynamic_cast<ImportWindow&>(frame);
    ImportCloser closer{import};
    // Import pages count from 0, while the editor's pages count from 1. The members page is 2 here
    // and 3 there; the types page is the last, 7.
    ASSERT_EQ(import.pageCount(), 8u);
    // The project page offers back the action deleted above; it is left.
    ImportPage& first = import.page(0);
    EXPECT_EQ(first.isFilled(), 1);
    // The deleted action is the one item offered, because the comparison runs against the user's
    // file as saved just before. Actions that both sides have alike are left out.
    EXPECT_EQ(itemNames(first), std::vector<std::string>{deleted});
    EXPECT_EQ(std::string(first.sourceLabel().text().c_str()), "<LOCAL>" + team.string() + "/ZOLACTPR.WAC");
    // Left through the list's pop-up menu.
    ImportItem* offered = first.container().items()[0];
    first.container().requestPopUp(offered, IPoint(30, 12));
    IPopUpMenu* menu = first.container().popUp();
    ASSERT_NE(menu, nullptr);
    // Shown at the point of the list.
    EXPECT_TRUE(menu->isShowing());
    // Asks Qt for the popup on display, which shows that a real widget came up and not just the
    // menu object's own state.
    QWidget* shown = QApplication::activePopupWidget();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->grab().save(QString::fromStdString(picture("actioneditor-import-popup.png"))));
    // An offered item is taken from the start, so the menu lets it be left or renamed but not
    // taken again.
    EXPECT_FALSE(menu->isItemEnabled(importid::kMenuTake));
    EXPECT_TRUE(menu->isItemEnabled(importid::kMenuLeave));
    EXPECT_TRUE(menu->isItemEnabled(importid::kMenuRename));
    menu->selectItem(importid::kMenuLeave);
    menu->hide();
    // The chosen command arrives through the event queue, so the result is awaited, for at most
    // three seconds, and then checked.
    IApplication::current().waitUntil([&] { return offered->take() == 0; }, 3000);
    EXPECT_EQ(offered->take(), 0);

    // Members: the changed action is marked as a clash, the new one not.
    import.notebook().turnToPage(2);
    ImportPage& members = import.page(2);
    ASSERT_EQ(members.isFilled(), 1);
    EXPECT_EQ(itemNames(members), (std::vector<std::string>{"Display", "Team build"}));
    ImportItem* display = findItem(members, "Display");
    // "Display" exists on both sides with different values, and taking it would replace the user's
    // own. "Team build" is unknown to the user and carries no icon.
    EXPECT_EQ(display->iconId(), importid::kClashIcon);
    EXPECT_EQ(findItem(members, "Team build")->iconId(), 0ul);
    EXPECT_EQ(members.container().columnWidth(1), 222ul);
    // A double click switches what is taken; the user's own Display stays.
    members.container().deselectAll();
    members.container().setSelected(display);
    members.container().setCursor(display);
    // Sends what a double click sends: the container's id with the enter code, and the item's
    // address. The address goes through IContainerObject first because a void pointer loses the
    // type, and the receiver can turn it back just into the type it was made from.
    members.container().sendEvent(IContainerControl::notifyEventId,
                                  IEventData(static_cast<unsigned short>(importid::kContainer), IContainerControl::enter),
                                  IEventData(static_cast<const void*>(static_cast<IContainerObject*>(display))));
    EXPECT_EQ(display->take(), 0);
    EXPECT_EQ(std::string(display->columnText(ImportItem::kTakeData).c_str()), "No");
    // The buttons follow the state of the selected item: one that is being left can be taken but
    // not left once more.
    EXPECT_TRUE(members.button(importid::kTake).isEnabled());
    EXPECT_FALSE(members.button(importid::kLeave).isEnabled());
    EXPECT_TRUE(members.button(importid::kRename).isEnabled());
    EXPECT_TRUE(saveWindowAsPng(frame, IString(picture("actioneditor-import.png"))));
    // The eight tabs show whole.
    EXPECT_LE(import.notebook().notebookSizeFor(ISize(0, 0)).width(), import.notebook().size().width());

    // Types: the changed list and the new one; the new one renamed in place.
    import.notebook().turnToPage(7);
    ImportPage& types = import.page(7);
    ASSERT_EQ(types.isFilled(), 1);
    EXPECT_EQ(itemNames(types), (std::vector<std::string>{"<CL>", "<TEAM>"}));
    // A type list has no comment of its own to show, so the column gives its level and its types.
    EXPECT_EQ(std::string(findItem(types, "<TEAM>")->comment().c_str()), "(Host members)RPGLE SQLRPGLE");
    types.container().deselectAll();
    types.container().setSelected(findItem(types, "<TEAM>"));
    // The command opens an entry field within the list, which is then looked up as an ordinary Qt
    // line edit.
    types.pageCommand(importid::kRename);
    QLineEdit* editor = openNameEditor();
    ASSERT_NE(editor, nullptr);
    // Typed in small letters, without brackets and with a blank at the end; it becomes "<TEAM
    // COPY>".
    editor->setText("team copy ");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return ends the editing. The key goes straight to the field and does not depend on the
    // window having the keyboard focus.
    QApplication::sendEvent(editor, &enter);
    // The list takes the edited name once its events run.
    IApplication::current().waitUntil([&] { return findItem(types, "<TEAM COPY>") != nullptr; }, 3000);
    // An assertion, since the items looked up by the new name are used through their pointers from
    // here on.
    ASSERT_EQ(itemNames(types), (std::vector<std::string>{"<CL>", "<TEAM COPY>"}));
    EXPECT_EQ(findItem(types, "<TEAM COPY>")->iconId(), importid::kRenamedIcon);
    // Renamed onto a list the user has: a clash again.
    types.container().nameEdited(findItem(types, "<TEAM COPY>"), "rpg");
    // The marks are worked out anew with each name: the clash with the user's own "<RPG>" replaces
    // the mark for renamed.
    EXPECT_EQ(findItem(types, "<RPG>")->iconId(), importid::kClashIcon);
    // Brackets already typed are not doubled, and the name ends up as "<COPY>", which the user
    // does not have.
    types.container().nameEdited(findItem(types, "<RPG>"), "<copy>");
    EXPECT_TRUE(saveWindowAsPng(frame, IString(picture("actioneditor-import-types.png"))));
    import.windowCommand(importid::kOk);
  });
  window_->button(aeid::kImport).click();
  drain();
  // The three are "Team build", "<CL>" and the renamed "<COPY>". The deleted project action and
  // "Display" were left.
  EXPECT_EQ(status(), "3 items were imported.");
  EXPECT_TRUE(boxes_.empty());
  // The merge writes to the files and loads from them again, so the editor has nothing of its own
  // to save.
  EXPECT_FALSE(window_->isChanged());

  const std::string members = readAll(dir_ / "ZOLACTFM.WAC");
  EXPECT_NE(members.find("ACTION_NAME: Team build\n"), std::string::npos);
  // The user's "Display" has kept its comment, and no text of the team's version got in, as the
  // next line shows.
  EXPECT_NE(members.find("ACTION_CMT:  Display the member's records\n"), std::string::npos);
  EXPECT_EQ(members.find("team's terminal"), std::string::npos);
  EXPECT_EQ(readAll(dir_ / "ZOLACTPR.WAC").find("ACTION_NAME: " + deleted + "\n"), std::string::npos);
  TypesCollection types(IString((dir_ / "ZOLTYPES.WAC").string()));
  ASSERT_EQ(types.readIn(0), 0);
  TypesListItem* cl = types.isInCollection(TypesListItem("<CL>", "", 0), MemberTypes);
  ASSERT_NE(cl, nullptr);
  // "<CL>" was a clash that stayed taken, so the team's types have replaced the user's.
  EXPECT_EQ(std::string(cl->getTypes().c_str()), "CLP CLLE CMD");
  TypesListItem* copy = types.isInCollection(TypesListItem("<COPY>", "", 0), MemberTypes);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::string(copy->getTypes().c_str()), "RPGLE SQLRPGLE");
  // A renamed item is written under its new name alone.
  EXPECT_EQ(types.isInCollection(TypesListItem("<TEAM>", "", 0), MemberTypes), nullptr);
  EXPECT_NE(readAll(dir_ / "ZOLTYPES.WAC"), typesBefore);
  // The window's types follow the file; the copies are gone.
  EXPECT_NE(window_->types().isInCollection(TypesListItem("<COPY>", "", 0), MemberTypes), nullptr);
  for (const char* file : {"ZOLACTFM.WAC", "ZOLTYPES.WAC", "ZOLACTFM.TMP"})
    EXPECT_FALSE(fs::exists(dir_ / "tmp" / file)) << file;

  // The members page and a new editor show the merged actions.
  EXPECT_EQ(names(turnTo(3)).back(), "Team build");
  window_.reset();
  open();
  EXPECT_NE(find(turnTo(3), "Team build"), nullptr);
}

// The window hands each page the folder it reads from: a workstation folder
// marked "<LOCAL>" is read without the mark. Every page and its list lead to
// the import window's help panel.
TEST_F(ActionsEditorWindow, ImportPagesReadAMarkedLocalFolderAndShareTheWindowsHelp) {
  const fs::path team = writeTeamSet(dir_ / "team");
  // The first argument is the name shown to the user, the third the folder that is really read.
  // They differ for a host set, whose copies lie in a local folder.
  ImportWindow import("<DEVHOST>TEAM/QACTSRC", window_.get(), IString(("<LOCAL>" + team.string() + "/").c_str()));
  ASSERT_EQ(import.pageCount(), 8u);
  ImportPage& members = import.page(2);
  // fill() reads the page without the notebook having turned to it.
  ASSERT_EQ(members.fill(), 1);
  EXPECT_NE(findItem(members, "Team build"), nullptr);
  // The label follows the kind of source: a member in parentheses for a host file, where a folder
  // has the file's path.
  EXPECT_EQ(std::string(members.sourceLabel().text().c_str()), "<DEVHOST>TEAM/QACTSRC(ZOLACTFM)");
  const IHTMLHelpWindow* help = IHTMLHelpWindow::helpWindow(&import);
  ASSERT_NE(help, nullptr);
  for (std::size_t i = 0; i < import.pageCount(); ++i) {
    ImportPage& page = import.page(i);
    SCOPED_TRACE(page.fileName());
    // The types page has kind 0 and an id of its own. The action pages count from kind 1, so kind
    // 1 gets kFirstActionsPage and kind 2 the id after it.
    EXPECT_EQ(page.id(), page.kind() == 0 ? importid::kTypesPage : importid::kFirstActionsPage + page.kind() - 1);
    EXPECT_EQ(help->helpPanelFor(page), 20960u);
    EXPECT_EQ(help->helpPanelFor(page.container()), 20960u);
    // Nothing is selected yet, so there is no item the three commands could work on.
    for (unsigned long id : {importid::kTake, importid::kLeave, importid::kRename})
      EXPECT_FALSE(page.button(id).isEnabled()) << id;
  }
  // The status line names the file each page merges into: the local files'
  // actions go to their current name, not the set's.
  for (unsigned long index : {1ul, 2ul}) {
    import.notebook().turnToPage(index);
    SCOPED_TRACE(import.page(index).fileName());
    EXPECT_EQ(std::string(import.infoArea().inactiveText().c_str()),
              "Your file: " + std::string(import.page(index).targetPath().c_str()));
  }
  // The loop ended on page 2, so the status line still shows the members file here.
  EXPECT_NE(std::string(import.infoArea().inactiveText().c_str()).find("ZOLACTFM.WAC"), std::string::npos);
  import.notebook().turnToPage(1);
  EXPECT_NE(std::string(import.infoArea().inactiveText().c_str()).find(kLocalActionsFile), std::string::npos);
  // A folder that lacks the file leaves the page unfilled, to be tried again.
  ImportWindow empty("<LOCAL>" + IString(dir_.string().c_str()), window_.get(),
                     IString(("<LOCAL>" + (dir_ / "none").string() + "/").c_str()));
  // The page stays marked as unfilled after the failure; a mark set too early would keep a later
  // visit from reading the file.
  EXPECT_EQ(empty.page(2).fill(), 0);
  EXPECT_EQ(empty.page(2).isFilled(), 0);
}

TEST_F(ActionsEditorWindow, ASetLikeTheUsersOffersNothingAndWritesNothing) {
  const fs::path same = dir_ / "same";
  // The set is a copy of the shipped files the user's folder also started from, so no item can
  // differ.
  copyShippedSet(same);
  // The time is compared later because the content would not tell: a file written again with the
  // same text would look unchanged.
  const auto written = fs::last_write_time(dir_ / "ZOLACTFM.WAC");
  const std::string wanted = "<LOCAL>" + same.string();
  std::size_t placeholders = 0;
  setModalAnswer([&](IFrameWindow& frame) {
    if (answerSelection(frame, wanted)) return;
    auto& import = dynamic_cast<ImportWindow&>(frame);
    for (std::size_t i = 0; i < import.pageCount(); ++i) {
      import.notebook().turnToPage(i);
      ImportPage& page = import.page(i);
      const std::vector<ImportItem*> items = page.container().items();
      // A page that was read and has nothing to offer shows a single placeholder row. A page that
      // could not be read stays empty and is not counted here.
      if (items.size() == 1 && items[0]->isPlaceholder()) ++placeholders;
      if (items.empty()) continue;
      // The placeholder takes no command and has no pop-up menu.
      page.container().setSelected(items[0]);
      page.container().requestPopUp(items[0]);
      EXPECT_EQ(page.container().popUp(), nullptr);
      page.pageCommand(importid::kTake);
      // The command was sent with the placeholder selected and must not mark it as taken, or the
      // import would count it.
      EXPECT_EQ(items[0]->take(), 0);
    }
    import.windowCommand(importid::kOk);
  });
  window_->button(aeid::kImport).click();
  drain();
  // All eight pages were turned to, and each must show its placeholder.
  EXPECT_EQ(placeholders, 8u);
  EXPECT_EQ(status(), "Nothing was imported.");
  EXPECT_EQ(fs::last_write_time(dir_ / "ZOLACTFM.WAC"), written);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ActionsEditorWindow, AFileThatCannotBeWrittenFailsTheMergeAndTheOthersAreWritten) {
  const fs::path team = writeTeamSet(dir_ / "team");
  const std::string wanted = "<LOCAL>" + team.string();
  setModalAnswer([&](IFrameWindow& frame) {
    if (answerSelection(frame, wanted)) return;
    auto& import = dynamic_cast<ImportWindow&>(frame);
    ImportCloser closer{import};
    // Pages are filled when they are turned to, so these two, members and types, take part in the
    // merge.
    for (unsigned long page : {2ul, 7ul}) import.notebook().turnToPage(page);
    // The types file cannot be replaced while a folder stands in its way.
    fs::rename(dir_ / "ZOLTYPES.WAC", dir_ / "kept.WAC");
    // The obstacle is put up after the pages were filled, because filling the types page needs the
    // user's types file to compare with.
    fs::create_directory(dir_ / "ZOLTYPES.WAC");
    import.windowCommand(importid::kOk);
  });
  window_->button(aeid::kImport).click();
  drain();
  EXPECT_EQ(status(), "The actions could not be imported from " + wanted + "; see WPJIMPORT.LOG.");
  // The members file is written in spite of the failure: one file that fails does not hold back or
  // undo another.
  EXPECT_NE(readAll(dir_ / "ZOLACTFM.WAC").find("ACTION_NAME: Team build\n"), std::string::npos);
  fs::remove(dir_ / "ZOLTYPES.WAC");
  fs::rename(dir_ / "kept.WAC", dir_ / "ZOLTYPES.WAC");
  // The file put back is the user's old one, without the team's list.
  EXPECT_EQ(readAll(dir_ / "ZOLTYPES.WAC").find("<TEAM>"), std::string::npos);
}

TEST_F(ActionsEditorWindow, AUsersFileThatCannotBeReadIsNeverMergedInto) {
  const fs::path team = writeTeamSet(dir_ / "team");
  // The header is valid, but ACTION_BOGUS is no known entry, so the reading fails in the middle of
  // the first action.
  const std::string broken = "//\nTYPE: FILE_ACTIONS_CENDRIX V5R1M0\nACTION_NAME: A\nACTION_BOGUS: x\n";
  std::ofstream(dir_ / "ZOLACTFO.WAC", std::ios::trunc) << broken;
  setModalAnswer([&](IFrameWindow& frame) {
    if (answerSelection(frame, "<LOCAL>" + team.string())) return;
    auto& import = dynamic_cast<ImportWindow&>(frame);
    ImportCloser closer{import};
    // Only pages that were looked at offer anything.
    import.notebook().turnToPage(2);
    import.notebook().turnToPage(3);
    // Without the user's side there is nothing to compare with. The page offers no items, and so
    // none can be merged into the broken file.
    EXPECT_EQ(import.page(3).isFilled(), 0);
    EXPECT_TRUE(import.page(3).container().items().empty());
    import.windowCommand(importid::kOk);
  });
  window_->button(aeid::kImport).click();
  drain();
  // The file keeps its text byte for byte, so the user can still mend it by hand.
  EXPECT_EQ(readAll(dir_ / "ZOLACTFO.WAC"), broken);
  EXPECT_NE(readAll(dir_ / "ZOLACTFM.WAC").find("ACTION_NAME: Team build\n"), std::string::npos);
}

TEST_F(ActionsEditorWindow, ImportCancelledOrOfAnUnreadableSetChangesNothing) {
  const fs::path team = writeTeamSet(dir_ / "team");
  // One missing file is enough to make the whole set unreadable.
  fs::remove(team / "ZOLACTFP.WAC");
  const std::string before = readAll(dir_ / "ZOLACTFM.WAC");
  struct Case {
    std::string name;
    bool acceptImport;
    std::string status;
  };
  const Case cases[] = {
      {"", false, "The request was cancelled."},
      {"<LOCAL>/no/such/folder", false, "The actions could not be imported from <LOCAL>/no/such/folder; see WPJIMPORT.LOG."},
      {"<LOCAL>" + team.string(), false, "The actions could not be imported from <LOCAL>" + team.string() +
                                             "; see WPJIMPORT.LOG."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The selection dialog is the one window allowed here. If the import window came up,
    // answerSelection would return false and the test would fail.
    setModalAnswer([&](IFrameWindow& frame) { EXPECT_TRUE(answerSelection(frame, c.name)); });
    window_->button(aeid::kImport).click();
    drain();
    EXPECT_EQ(status(), c.status);
  }
  // The log is that of the last round and names the file removed above.
  EXPECT_NE(readAll(dir_ / "tmp" / "WPJIMPORT.LOG").find("ZOLACTFP.WAC"), std::string::npos);
  // The next run makes its log anew, even when it is cancelled at once.
  setModalAnswer([&](IFrameWindow& frame) { EXPECT_TRUE(answerSelection(frame, "")); });
  window_->button(aeid::kImport).click();
  drain();
  EXPECT_TRUE(fs::exists(dir_ / "tmp" / "WPJIMPORT.LOG"));
  // The message of the failed run must be gone; otherwise a reader would take it for one of the
  // newest run.
  EXPECT_TRUE(readAll(dir_ / "tmp" / "WPJIMPORT.LOG").empty());
  // A whole set, its window cancelled.
  fs::copy_file(fs::path(SHIPPED_DIR) / "ZOLACTFP.WAC", team / "ZOLACTFP.WAC");
  setModalAnswer([&](IFrameWindow& frame) {
    if (answerSelection(frame, "<LOCAL>" + (team / "ZOLACTFM.WAC").string())) return;
    auto& import = dynamic_cast<ImportWindow&>(frame);
    import.notebook().turnToPage(2);
    // The changed "Display" and the new "Team build" are offered, though the selection named a
    // single file and not its folder.
    EXPECT_EQ(import.page(2).container().items().size(), 2u);
    dynamic_cast<IPushButton*>(frame.windowWithId(importid::kCancel))->click();
  });
  window_->button(aeid::kImport).click();
  drain();
  EXPECT_EQ(status(), "The request was cancelled.");
  EXPECT_EQ(readAll(dir_ / "ZOLACTFM.WAC"), before);
  EXPECT_TRUE(readAll(dir_ / "tmp" / "WPJIMPORT.LOG").empty());
  // Cancelling the import window has to delete the copies just as a finished merge does.
  EXPECT_FALSE(fs::exists(dir_ / "tmp" / "ZOLACTFM.WAC"));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ActionsEditorWindow, AHelpLibraryWithoutTheEditorsHelpIsReportedOnce) {
  EXPECT_TRUE(boxes_.empty());
  window_.reset();
  // A help library of that name that holds none of the editor's panels
  // comes first on the help path.
  fs::create_directories(dir_ / "help");
  // The library's name is the one the editor looks for, but panel 19001 is not among those it asks
  // for, so the file is found and still does not serve.
  std::ofstream(dir_ / "help" / "ZOLPLM.IDM") << ".panel 19001 Another tool\n<p>Not the editor.</p>\n";
  // The variable must be set before open(), where the help libraries are added, and stays set
  // until the test ends.
  testsupport::ScopedEnv help{"HELP", (dir_ / "help").string()};
  open();
  drain();
  // A single box when the window opens, however many panels are missing.
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("help libraries ZOLPLM.IDM could not be added"), std::string::npos) << boxes_[0];
  // The editor works on without help.
  EXPECT_FALSE(names(turnTo(3)).empty());
}

TEST_F(ActionsEditorWindow, HelpShowsThePanelOfTheWindowOrItsList) {
  IHTMLHelpWindow* help = IHTMLHelpWindow::helpWindow(window_.get());
  ASSERT_NE(help, nullptr);
  // The focus is put on the list, from where the Help button leads to the panel 25000.
  window_->page(1).container().setFocus();
  window_->button(aeid::kHelp).click();
  EXPECT_EQ(help->shownPanel(), 25000u);
  EXPECT_NE(std::string(help->panelText(25050).c_str()).find("actions editor"), std::string::npos);
  EXPECT_TRUE(boxes_.empty());
}

// Help pressed in a dialog shows the dialog's own panel, whatever had the
// focus in the window behind it. Each dialog has its information line
// below its controls; the variable and type list dialogs open with the
// focus on OK.
TEST_F(ActionsEditorWindow, HelpInEachDialogShowsItsOwnPanel) {
  IHTMLHelpWindow* help = IHTMLHelpWindow::helpWindow(window_.get());
  ASSERT_NE(help, nullptr);
  ActionsPage& members = turnTo(3);
  // The focus in the members list would lead to the window's panel if a dialog asked the wrong
  // window for its help.
  members.container().setFocus();
  // Names and panels are kept in the order in which they were shown, so the order is checked along
  // with the numbers.
  std::vector<std::pair<std::string, unsigned long>> shown;
  auto helpOf = [&](IFrameWindow& frame, const char* name) {
    // Looked up in the frame that was passed in, so the button clicked is the dialog's own and not
    // the one of the editor behind it.
    auto* button = dynamic_cast<IPushButton*>(frame.windowWithId(aeid::kHelp));
    ASSERT_NE(button, nullptr) << name;
    button->click();
    shown.emplace_back(name, help->shownPanel());
  };
  setModalAnswer([&](IFrameWindow& frame) {
    if (auto* variables = dynamic_cast<VariableDialog*>(&frame)) {
      IApplication::current().dispatchEventsFor(50);  // the dialog becomes active
      EXPECT_TRUE(variables->infoArea().isVisible());
      EXPECT_TRUE(variables->okButton().hasFocus());
      helpOf(*variables, "variables");
      // Ends the inner dialog, so that the dialogCommand call that opened it can return to the
      // action dialog.
      variables->dialogCommand(aeid::kCancel);
      return;
    }
    if (auto* lists = dynamic_cast<TypeListDialog*>(&frame)) {
      IApplication::current().dispatchEventsFor(50);
      EXPECT_TRUE(lists->infoArea().isVisible());
      EXPECT_TRUE(lists->button(aeid::kOk).hasFocus());
      helpOf(*lists, "type lists");
      lists->dialogCommand(aeid::kCancel);
      return;
    }
    auto& dialog = dynamic_cast<ActionEditDialog&>(frame);
    // The command field has the focus, and yet the dialog's panel must be shown.
    dialog.commandField().setFocus();
    helpOf(dialog, "action");
    // Opens the variable dialog from within the handler, which is entered again for it. The type
    // lists follow once it has ended.
    dialog.dialogCommand(aeid::kVariables);
    dialog.dialogCommand(aeid::kEditTypes);
    dialog.dialogCommand(aeid::kCancel);
  });
  members.pageCommand(aeid::kNew);
  // The action dialog comes first because it asks for its help before it opens the other two.
  const std::vector<std::pair<std::string, unsigned long>> expected{
      {"action", 25100}, {"variables", 25300}, {"type lists", 25200}};
  EXPECT_EQ(shown, expected);
  // The number shown is not enough: the library must also hold a panel for it.
  for (unsigned long panel : {25100ul, 25200ul, 25300ul}) EXPECT_TRUE(help->hasPanel(panel)) << panel;
  EXPECT_TRUE(boxes_.empty());
}

// Every dialog of the editor has the same button row: grid 3011 holding OK
// (11), Insert (3010) only in the variable dialog, Cancel (12) and Help
// (3000), left to right with their texts, OK the default button. A command
// the dialog has no operation for stays unhandled; OK and Cancel end the
// dialog with 11 and 12.
TEST_F(ActionsEditorWindow, EveryDialogHasTheSharedButtonRowAndEndsWithItsResult) {
  // The buttons are listed from left to right, as the check below relies on their order. The
  // second list has the commands the dialog must turn down.
  struct row_case {
    std::vector<std::pair<unsigned long, std::string>> buttons;
    std::vector<unsigned long> unhandled;
  };
  const std::map<std::string, row_case> rows = {
      // The project level has no types: their commands go unhandled.
      {"create", {{{11, "Create"}, {12, "Cancel"}, {3000, "Help"}}, {3010, 3315, 3316, 3317, 9999}}},
      {"change", {{{11, "Change"}, {12, "Cancel"}, {3000, "Help"}}, {3010, 9999}}},
      {"variables",
       {{{11, "OK"}, {3010, "Insert"}, {12, "Cancel"}, {3000, "Help"}}, {3001, 3005, 3009, 3315, 3316, 3317, 9999}}},
      {"type lists", {{{11, "OK"}, {12, "Cancel"}, {3000, "Help"}}, {3001, 3005, 3009, 3010, 9999}}},
  };
  std::vector<std::string> checked;
  auto check = [&](EditorDialog& dialog, const std::string& name) {
    SCOPED_TRACE(name);
    checked.push_back(name);
    IApplication::current().dispatchEventsFor(50);  // the dialog is laid out and active
    // at() throws for a name that is not in the table, so a new dialog cannot slip through
    // unchecked.
    const row_case& row = rows.at(name);
    // Starts at -1, so that a first button at position 0 passes too. Each button must then lie to
    // the right of the one before it.
    long left = -1;
    for (const auto& [id, text] : row.buttons) {
      IPushButton& button = dialog.button(id);
      ASSERT_NE(button.parent(), nullptr);
      EXPECT_EQ(button.parent()->id(), aeid::kButtonRow) << id;
      EXPECT_EQ(std::string(button.text().c_str()), text);
      EXPECT_GT(button.rect().minX(), left) << id;
      left = button.rect().minX();
    }
    // Whether a button is the default one is asked of the Qt widget behind it.
    auto* ok = qobject_cast<QPushButton*>(dialog.button(aeid::kOk).impl().widget.data());
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    for (unsigned long id : row.unhandled) EXPECT_FALSE(dialog.dialogCommand(id)) << id;
    // The commands turned down must not have ended the dialog either.
    EXPECT_EQ(dialog.result(), 0u);
  };
  // The result is the number of the command that ended the dialog, and just OK counts as accepted.
  auto end = [](EditorDialog& dialog, unsigned long command) {
    EXPECT_TRUE(dialog.dialogCommand(command));
    EXPECT_EQ(dialog.result(), command);
    EXPECT_EQ(dialog.accepted(), command == aeid::kOk);
  };
  setModalAnswer([&](IFrameWindow& frame) {
    if (auto* variables = dynamic_cast<VariableDialog*>(&frame)) {
      check(*variables, "variables");
      end(*variables, aeid::kOk);
      return;
    }
    if (auto* lists = dynamic_cast<TypeListDialog*>(&frame)) {
      check(*lists, "type lists");
      end(*lists, aeid::kCancel);
      return;
    }
    auto& dialog = dynamic_cast<ActionEditDialog&>(frame);
    // The same class serves for new and for changed actions; the text on its first button tells
    // the two apart.
    const bool creates = std::string(dialog.button(aeid::kOk).text().c_str()) == "Create";
    check(dialog, creates ? "create" : "change");
    // The change dialog alone opens the inner ones, so each of the four kinds is checked once. The
    // project level of the create dialog has no type lists to open.
    if (!creates) {
      dialog.dialogCommand(aeid::kVariables);
      dialog.dialogCommand(aeid::kEditTypes);
    }
    end(dialog, aeid::kCancel);
  });
  turnTo(1).pageCommand(aeid::kNew);
  ActionsPage& members = turnTo(3);
  ActionItem* display = find(members, "Display");
  ASSERT_NE(display, nullptr);
  members.container().setCursor(display);
  members.pageCommand(aeid::kChange);
  // "change" comes before the inner dialogs because it is checked before they are opened.
  EXPECT_EQ(checked, (std::vector<std::string>{"create", "change", "variables", "type lists"}));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ActionsEditorWindow, BrowsePicksAProgramAndAPromptNeedsAHost) {
  const fs::path program = dir_ / "bin" / "buildall";
  fs::create_directories(program.parent_path());
  std::ofstream(program) << "#!/bin/sh\n";
  ActionsPage& local = turnTo(2);
  std::string browsed, prompted;
  setModalAnswer([&](IFrameWindow& frame) {
    // The file dialog opens from within the action dialog's Browse command, so the handler is
    // entered again for it.
    if (auto* files = dynamic_cast<IFileDialog*>(&frame)) {
      dynamic_cast<IEntryField*>(frame.windowWithId(IFileDialog::kNameField))->setText(IString(program.c_str()));
      dynamic_cast<IPushButton*>(frame.windowWithId(IFileDialog::kOK))->click();
      (void)files;
      return;
    }
    auto& dialog = dynamic_cast<ActionEditDialog&>(frame);
    EXPECT_TRUE(dialog.button(aeid::kBrowse).isEnabled());
    // Browse has to replace this text as a whole; a path put in at the cursor would leave parts of
    // it.
    dialog.commandField().setText("old command");
    dialog.dialogCommand(aeid::kBrowse);
    browsed = dialog.commandField().text().c_str();
    // No host is active: the prompt sends nothing.
    dialog.dialogCommand(aeid::kPromptHost);
    prompted = dialog.commandField().text().c_str();
    // -1 stands for a prompt that never went out. The command field must then keep what it had,
    // here the path from Browse.
    EXPECT_EQ(dialog.lastPromptStatus(), -1);
    dialog.dialogCommand(aeid::kCancel);
  });
  local.pageCommand(aeid::kNew);
  EXPECT_EQ(browsed, program.string());
  EXPECT_EQ(prompted, program.string());
  // Browse brings no message, so the one box is the prompt's complaint about the missing server.
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("No default server"), std::string::npos) << boxes_[0];
  // The dialog was cancelled, so neither command has reached the page.
  EXPECT_FALSE(window_->isChanged());
}

// The shipped lists pass the check of their level; words that fit no level
// are named.
TEST(TypeListCheck, ShippedListsPassAndStrangeWordsAreNamed) {
  TypesCollection shipped(IString((fs::path(SHIPPED_DIR) / "ZOLTYPES.WAC").string()));
  ASSERT_EQ(shipped.readIn(0), 0);
  int checked = 0;
  // The levels go from 2 to 7; the project level, 1, has no type lists.
  const std::pair<int, LinkedListOfPtrsToStringKeys*> levels[] = {
      {2, shipped.getLocalTypes()},  {3, shipped.getMemberTypes()}, {4, shipped.getObjectTypes()},
      {5, shipped.getPlxPrjTypes()}, {6, shipped.getPlxGrpTypes()}, {7, shipped.getPlxPrtTypes()}};
  for (const auto& [level, lists] : levels)
    for (auto* list = static_cast<TypesListItem*>(lists->first()); list;
         list = static_cast<TypesListItem*>(lists->next())) {
      std::string bad;
      // An empty result means refused, with the offending word in bad.
      EXPECT_FALSE(TypeListDialog::normalisedTypes(level, list->getTypes().str(), bad).empty())
          << list->getName().c_str() << ": " << bad;
      ++checked;
    }
  // Keeps the test from passing on empty lists, where the loop body would never run.
  EXPECT_GE(checked, 10);
  struct Case {
    int level;
    const char* types;
    const char* normal;
    const char* bad;
  };
  // Level 2 leaves the case alone and takes ".rpgle", "*.clle" or a bracketed name, but not a bare
  // "rpgle". Level 4 wants the leading "*" and makes capitals, so "*pgm" becomes "*PGM" and "PGM"
  // is refused. Level 7 takes "ABCDEFGHI::X" but not a plain word of 11 letters. One bad word
  // refuses the whole entry.
  for (const Case& c : {Case{2, ".rpgle <CL> *.clle", ".rpgle <CL> *.clle", ""}, Case{2, ".rpg rpgle", "", "rpgle"},
                        Case{4, "*pgm *file", "*PGM *FILE", ""}, Case{4, "*PGM PGM", "", "PGM"},
                        Case{7, "ABCDEFGHI::X", "ABCDEFGHI::X", ""}, Case{7, "ABCDEFGHIJK", "", "ABCDEFGHIJK"},
                        Case{3, "rpgle", "RPGLE", ""}}) {
    std::string bad;
    EXPECT_EQ(TypeListDialog::normalisedTypes(c.level, c.types, bad), c.normal) << c.types;
    EXPECT_EQ(bad, c.bad) << c.types;
  }
}

TEST_F(ActionsEditorWindow, DialogFontComesFromTheSettings) {
  // With no settings of its own, the editor uses the general dialog font.
  EXPECT_EQ(window_->notebook().font().name(), UtilGetGUIDialogFont(window_.get()).name());
  window_.reset();
  {
    // The profile lives in a block of its own and is gone before the next window reads the
    // settings.
    MerrowProfile profile("Application settings", "ZOLCMERROW.INI", 0);
    profile.addOrReplaceElementWithKey("DlgFontFace", IString("DejaVu Sans Mono"), "Merrow Project");
    profile.addOrReplaceElementWithKey("DlgFontSize", 11, "Merrow Project");
    profile.addOrReplaceElementWithKey("DlgFontNonProp", 1, "Merrow Project");
    profile.addOrReplaceElementWithKey("DlgFontVector", 0, "Merrow Project");
  }
  open();
  // The settings are read as the window is built, so the change shows in the new window.
  EXPECT_EQ(std::string(window_->notebook().font().name().c_str()), "DejaVu Sans Mono");
  EXPECT_EQ(window_->infoArea().font().pointSize(), 11u);
  // A fixed pitch asked for a proportional face.
  for (const long fixedPitch : {0L, 1L}) {
    SCOPED_TRACE(fixedPitch);
    {
      MerrowProfile profile("Application settings", "ZOLCMERROW.INI", 0);
      profile.addOrReplaceElementWithKey("DlgFontFace", IString("DejaVu Sans"), "Merrow Project");
      profile.addOrReplaceElementWithKey("DlgFontNonProp", fixedPitch, "Merrow Project");
    }
    // The face named is a proportional one in both rounds. With the setting at 1 the font must
    // still come out fixed, so the pitch asked for counts for more than the face.
    EXPECT_EQ(editorDialogFont(window_.get()).isFixed(), fixedPitch != 0);
  }
}

TEST_F(ActionsEditorWindow, VariablesOfTheLevelGoIntoTheCommand) {
  ActionsPage& members = turnTo(3);
  std::vector<std::string> listed;
  setModalAnswer([&](IFrameWindow& frame) {
    if (auto* variables = dynamic_cast<VariableDialog*>(&frame)) {
      IListBox& list = variables->variables();
      // A row holds the variable as its first word and more text behind it, so the first word
      // alone is kept.
      for (unsigned long i = 0; i < list.count(); ++i) listed.push_back(list.itemText(i).words(1, 1).c_str());
      EXPECT_TRUE(saveWindowAsPng(frame, IString(picture("actioneditor-variables.png"))));
      // Finds a row by its first word, as a search for the whole row would need the text behind
      // the variable as well.
      const auto pick = [&](const char* variable) {
        for (unsigned long i = 0; i < list.count(); ++i)
          if (list.itemText(i).words(1, 1) == variable) list.select(i);
      };
      pick("&L");
      // The command 3010 puts in the selected variable and leaves the dialog open, so sending it
      // twice gives "&L&L". OK puts in the selection too and then closes, which adds "&N".
      variables->dialogCommand(3010);
      variables->dialogCommand(3010);
      pick("&N");
      variables->dialogCommand(aeid::kOk);
      return;
    }
    auto& dialog = dynamic_cast<ActionEditDialog&>(frame);
    dialog.nameField().setText("Show");
    // The variables go in at the cursor, one behind the other.
    dialog.commandField().setText("DSPPFM FILE() MBR");
    // "DSPPFM FILE(" has 12 characters, so the cursor stands between the parentheses. It must move
    // on behind each variable, or the next one would go in ahead of the last.
    dialog.commandField().setCursorPosition(12);
    dialog.dialogCommand(aeid::kVariables);
    EXPECT_EQ(std::string(dialog.commandField().text().c_str()), "DSPPFM FILE(&L&L&N) MBR");
    dialog.dialogCommand(aeid::kCancel);
  });
  members.pageCommand(aeid::kNew);
  // A member's variables, and none of a local file's.
  for (const char* variable : {"&L", "&F", "&N", "&W"})
    EXPECT_NE(std::find(listed.begin(), listed.end(), variable), listed.end()) << variable;
  // "&FD" belongs to local files, and a member's list must not offer it.
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "&FD"), listed.end());
  EXPECT_FALSE(window_->isChanged());
}

TEST_F(ActionsEditorWindow, DraggedActionsAreMovedOrCopiedAndACopyOpensTheChangeDialog) {
  ActionsPage& members = turnTo(3);
  ActionContainer& list = members.container();
  std::vector<std::string> order = names(members);
  ASSERT_GE(order.size(), 3u);
  // The page has to start unchanged, or the check after the drag would prove nothing.
  ASSERT_FALSE(members.isChanged());

  // A drag to the front: the page is changed and Save writes the new order.
  ActionItem* last = list.items().back();
  // The second argument is the item to go behind; null means the front of the list.
  ASSERT_TRUE(list.moveObjectTo(last, nullptr));
  // Run backwards, the rotation takes the last name to the front: A B C becomes C A B.
  std::rotate(order.rbegin(), order.rbegin() + 1, order.rend());
  EXPECT_EQ(names(members), order);
  EXPECT_TRUE(members.isChanged());
  EXPECT_TRUE(window_->button(aeid::kSave).isEnabled());
  window_->button(aeid::kSave).click();
  drain();
  ASSERT_FALSE(window_->isChanged());
  ActionsCollection written(IString((dir_ / "ZOLACTFM.WAC").string()));
  // Read from the file and not from the page, so the order on disk is what is checked.
  ASSERT_EQ(written.readIn(), 0);
  std::vector<std::string> writtenOrder;
  for (ActionsListItem* a = written.first(); a; a = written.next()) writtenOrder.push_back(a->getName().c_str());
  EXPECT_EQ(writtenOrder, order);

  // A copy-drag of "Display" to behind itself: the copy has every value,
  // gets the cursor, and the change dialog opens on it; cancelled, the two
  // stay side by side under one name.
  ActionItem* display = find(members, "Display");
  ASSERT_NE(display, nullptr);
  std::string opened, openedCommand;
  // Set before copyObject, because the copy itself leads to the change dialog.
  setModalAnswer([&](IFrameWindow& frame) {
    auto& dialog = dynamic_cast<ActionEditDialog&>(frame);
    opened = dialog.nameField().text().c_str();
    openedCommand = dialog.commandField().text().c_str();
    dialog.dialogCommand(aeid::kCancel);
  });
  auto* copy = static_cast<ActionItem*>(list.copyObject(display, display));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, display);
  // The copy belongs to the same owner as the original, and the values below must agree one by
  // one, flags included.
  EXPECT_EQ(copy->owner, display->owner);
  EXPECT_EQ(std::string(copy->name().c_str()), "Display");
  EXPECT_EQ(std::string(copy->command.c_str()), std::string(display->command.c_str()));
  EXPECT_EQ(std::string(copy->comment.c_str()), std::string(display->comment.c_str()));
  EXPECT_EQ(std::string(copy->types.c_str()), std::string(display->types.c_str()));
  EXPECT_EQ(std::vector<int>({copy->prompt, copy->refresh, copy->remote, copy->collect, copy->shipped, copy->changed}),
            std::vector<int>({display->prompt, display->refresh, display->remote, display->collect, display->shipped,
                              display->changed}));
  EXPECT_EQ(list.cursoredObject(), copy);
  EXPECT_TRUE(members.isChanged());
  EXPECT_TRUE(window_->isChanged());
  // The dialog opens from the event queue after copyObject has returned, so the test has to let
  // events run until the handler has noted the name.
  IApplication::current().waitUntil([&] { return !opened.empty(); }, 3000);
  EXPECT_EQ(opened, "Display");
  EXPECT_EQ(openedCommand, std::string(display->command.c_str()));
  // The copy stands right behind its original. Cancelling the dialog drops the edit, not the copy,
  // so the name is in the list twice.
  order.insert(std::find(order.begin(), order.end(), "Display") + 1, "Display");
  EXPECT_EQ(names(members), order);
  // Accepted, the dialog's values go to the copy, not to the original.
  setModalAnswer([&](IFrameWindow& frame) {
    auto& dialog = dynamic_cast<ActionEditDialog&>(frame);
    dialog.nameField().setText("Display again");
    dialog.dialogCommand(aeid::kOk);
  });
  // With null as the place, this copy goes to the front.
  auto* second = static_cast<ActionItem*>(list.copyObject(display, nullptr));
  ASSERT_NE(second, nullptr);
  // The wait ends when the accepted dialog has written the new name into the copy.
  IApplication::current().waitUntil([&] { return second->name() != IString("Display"); }, 3000);
  EXPECT_EQ(std::string(second->name().c_str()), "Display again");
  EXPECT_EQ(std::string(display->name().c_str()), "Display");
  order.insert(order.begin(), "Display again");
  EXPECT_EQ(names(members), order);
  // The list is flat: nothing is moved or copied below an action.
  EXPECT_EQ(list.copyObject(display, nullptr, copy), nullptr);
  // The third argument asks for a place below another item. The move returns false, the copy null,
  // and the order stays as it was.
  EXPECT_FALSE(list.moveObjectTo(display, nullptr, copy));
  EXPECT_EQ(names(members), order);
}

// Typing is limited (name and comment 256, command 2000), but an action
// read from its file with longer values keeps them whole through a change.
TEST_F(ActionsEditorWindow, FieldLimitsCutWhatIsTypedButNotWhatTheFileHeld) {
  ActionsPage& members = turnTo(3);
  ActionItem* display = find(members, "Display");
  ASSERT_NE(display, nullptr);
  const std::string longName(300, 'N'), longComment(280, 'c'), longCommand(2500, 'x');
  // The long values are put into the item directly, past the dialog's limits, just as reading them
  // from a file would.
  display->setName(longName.c_str());
  display->comment = longComment.c_str();
  display->command = longCommand.c_str();
  members.container().setCursor(display);
  // The page's read-only command display holds the first 1000 characters.
  members.showAction(display);
  // The 2500 characters are cut for display alone; the item keeps them all.
  EXPECT_EQ(members.commandField().text().length(), 1000u);
  std::vector<std::size_t> shown;
  setModalAnswer([&](IFrameWindow& frame) {
    auto& dialog = dynamic_cast<ActionEditDialog&>(frame);
    shown = {dialog.nameField().text().length(), dialog.commentField().text().length(),
             dialog.commandField().text().length()};
    // OK with nothing typed writes the fields back to the action. If they had been cut when the
    // dialog was filled, the rest would be lost here.
    dialog.dialogCommand(aeid::kOk);
  });
  members.pageCommand(aeid::kChange);
  EXPECT_EQ(shown, (std::vector<std::size_t>{300, 280, 2500}));
  EXPECT_EQ(std::string(display->name().c_str()), longName);
  EXPECT_EQ(std::string(display->comment.c_str()), longComment);
  EXPECT_EQ(std::string(display->command.c_str()), longCommand);

  setModalAnswer([&](IFrameWindow& frame) {
    auto& dialog = dynamic_cast<ActionEditDialog&>(frame);
    // The same texts, now set in a new action's dialog: 300, 280 and 2500 characters shrink to
    // 256, 256 and 2000.
    dialog.nameField().setText(IString(longName.c_str()));
    dialog.commentField().setText(IString(longComment.c_str()));
    dialog.commandField().setText(IString(longCommand.c_str()));
    shown = {dialog.nameField().text().length(), dialog.commentField().text().length(),
             dialog.commandField().text().length()};
    dialog.dialogCommand(aeid::kCancel);
  });
  members.pageCommand(aeid::kNew);
  EXPECT_EQ(shown, (std::vector<std::size_t>{256, 256, 2000}));
}

// The action's type lists: the first is shown selected among the level's
// lists too; a list removed from the action can be added again at once.
TEST_F(ActionsEditorWindow, TypeListsOfAnActionAreAddedAndRemovedInTurn) {
  ActionsPage& members = turnTo(3);
  ActionItem* display = find(members, "Display");
  ASSERT_NE(display, nullptr);
  // The steps below count on this start, since "<ALL>" disappears with the first list added.
  ASSERT_EQ(std::string(display->types.c_str()), "<ALL>");
  members.container().setCursor(display);
  std::vector<std::string> steps;
  setModalAnswer([&](IFrameWindow& frame) {
    auto& dialog = dynamic_cast<ActionEditDialog&>(frame);
    IListBox& offered = dialog.availableTypes();
    IListBox& chosen = dialog.actionTypes();
    ASSERT_NE(offered.selection(), IBaseListControl::notFound);
    EXPECT_EQ(std::string(offered.itemText(offered.selection()).c_str()), "<ALL>");
    std::vector<std::string> named;
    // Any two lists of the level will do, so the test does not depend on the names in the shipped
    // file.
    for (unsigned long i = 0; i < offered.count(); ++i)
      if (offered.itemText(i) != "<ALL>") named.push_back(offered.itemText(i).c_str());
    ASSERT_GE(named.size(), 2u);
    // Writes down the action's lists and the state of both buttons as one text, such as "<X> <Y> -
    // remove", to be compared after the dialog has ended.
    auto state = [&] {
      std::string line;
      for (unsigned long i = 0; i < chosen.count(); ++i) line += std::string(chosen.itemText(i).c_str()) + " ";
      line += dialog.button(aeid::kAddType).isEnabled() ? "add" : "-";
      line += dialog.button(aeid::kRemoveType).isEnabled() ? " remove" : " -";
      steps.push_back(line);
    };
    for (const std::string& name : {named[0], named[1]}) {
      offered.select(offered.locateText(name.c_str()));
      dialog.dialogCommand(aeid::kAddType);
      state();
    }
    chosen.select(1);
    state();
    dialog.dialogCommand(aeid::kRemoveType);
    state();
    // The selection passes to the list that is left. Remove is disabled nevertheless, because an
    // action keeps at least one list.
    EXPECT_EQ(chosen.selection(), 0u);
    dialog.dialogCommand(aeid::kCancel);
    // The two names exist just inside the handler, so they are passed out as a fifth entry and
    // split at the blank below.
    steps.push_back(named[0] + " " + named[1]);
  });
  members.pageCommand(aeid::kChange);
  ASSERT_EQ(steps.size(), 5u);
  std::istringstream names(steps.back());
  std::string a, b;
  names >> a >> b;
  // With the first list added, Add is off because the action has that list already, and Remove is
  // off because it is the only one.
  EXPECT_EQ(steps[0], a + " - -");
  EXPECT_EQ(steps[1], a + " " + b + " - remove");
  EXPECT_EQ(steps[2], a + " " + b + " - remove");
  // The second list was removed and is still selected among those offered, so Add is enabled again
  // without a new selection.
  EXPECT_EQ(steps[3], a + " add -");
  EXPECT_EQ(std::string(display->types.c_str()), "<ALL>");
}

TEST_F(ActionsEditorWindow, DoubleClickOpensTheChangeDialogOnThatAction) {
  ActionsPage& members = turnTo(3);
  ActionItem* item = find(members, "Compile");
  ASSERT_NE(item, nullptr);
  std::string opened;
  setModalAnswer([&](IFrameWindow& frame) {
    auto& dialog = dynamic_cast<ActionEditDialog&>(frame);
    opened = dialog.nameField().text().c_str();
    dialog.dialogCommand(aeid::kCancel);
  });
  // The event of a double click: container id and enter code, then the item's address as an
  // IContainerObject pointer, the type the receiver turns it back into.
  members.container().sendEvent(IContainerControl::notifyEventId,
                                IEventData(static_cast<unsigned short>(aeid::kContainer), IContainerControl::enter),
                                IEventData(static_cast<const void*>(static_cast<IContainerObject*>(item))));
  // The change dialog comes up through the event queue, so events have to run before its name can
  // be compared.
  IApplication::current().waitUntil([&] { return !opened.empty(); }, 3000);
  EXPECT_EQ(opened, "Compile");
  // The cursor on another action shows its details.
  ActionItem* display = find(members, "Display");
  // Cursor and selection are both moved, as a click would do, and the details follow when the
  // events have run.
  members.container().setCursor(display);
  members.container().deselectAll();
  members.container().setSelected(display);
  drain();
  EXPECT_EQ(std::string(members.commandField().text().c_str()), std::string(display->command.c_str()));
  EXPECT_FALSE(window_->isChanged());
}

TEST_F(ActionsEditorWindow, SecondEditorHandsOverToTheFirst) {
  try {
    // The constructor does not return: it throws a description of the editor already running, by
    // which the caller can bring that one forward.
    ActionsWindow second;
    ADD_FAILURE() << "a second editor opened";
  } catch (const ActionsWindow::ProcessInfo& running) {
    // The first word holds the running window's handle, cut to 32 bits, so the expected value is
    // cut in the same way.
    EXPECT_EQ(running.words[0], uint32_t(window_->handle().asUnsigned()));
  }
  // Once the first has gone, a new one opens.
  window_.reset();
  EXPECT_NO_THROW(open());
}

TEST_F(ActionsEditorWindow, AnUnreadableTypesFileIsWrittenToTheConsoleAndLeavesNoLists) {
  window_.reset();
  // A well-formed list line, but without the header line that has to come first, so the whole file
  // is refused.
  std::ofstream(dir_ / "ZOLTYPES.WAC", std::ios::trunc) << "MEMBER: <RPG> RPGLE\n";
  // The capture starts before the window is made, because the types file is read while it opens.
  testing::internal::CaptureStdout();
  open();
  drain();
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_NE(console.find("ZOLTYPES.WAC does not begin with a valid header line"), std::string::npos) << console;
  // Nothing of the file is used, not even the line that would have been valid by itself.
  EXPECT_EQ(window_->types().getNbrTypes(), 0);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ActionsEditorWindow, UnreadableFileIsReportedAndLeavesThePageEmpty) {
  window_.reset();
  {
    // The header is fine and an action has begun when the unknown entry ACTION_BOGUS turns up. The
    // action read in part must not reach the page.
    std::ofstream(dir_ / "ZOLACTFO.WAC") << "//\nTYPE: FILE_ACTIONS_CENDRIX V5R1M0\nACTION_NAME: A\nACTION_BOGUS: x\n";
  }
  open();
  ActionsPage& objects = turnTo(4, 300);
  drain();
  // The page does not count as loaded, and the empty list leaves Change with nothing to work on.
  EXPECT_EQ(objects.isLoaded(), 0);
  EXPECT_TRUE(objects.container().items().empty());
  EXPECT_FALSE(objects.button(aeid::kChange).isEnabled());
  // A file of actions is reported in a message box, unlike the types file, and just once for the
  // visit.
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("ZOLACTFO.WAC"), std::string::npos) << boxes_[0];
}

}  // namespace
