// The local file dialog, the project open and new dialog and the find
// dialog offscreen, on files of a temporary directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/classlib/gui/ifiledlg.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "workbench/itemhelpers/itemhost.h"
#include "workbench/listdialogs/listdialogs.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary directory with a project directory in it, and answers message
// boxes without a user: the text of each box is recorded in messages_ and answer_ is returned.
// Tests count the recorded texts to tell a silent success from a reported refusal.
class FileDialogsTest : public ::testing::Test {
protected:
  // Both initializers read dirs_.path(), which works because dirs_ is declared ahead of tmp_ and
  // dir_; members are built in declaration order, whatever the order written here.
  FileDialogsTest()
      : tmp_("MERROWTMPDIR", dirs_.path().string()), dir_(dirs_.path() / "proj") {
    fs::create_directories(dir_ / "sub");
    setMessageBoxAnswer([this](const IMessageBoxRequest& request) {
      messages_.push_back(request.text);
      return answer_;
    });
  }
  // The installed handler captures this, so it has to be removed before the fixture's members go
  // away.
  ~FileDialogsTest() override { setMessageBoxAnswer(nullptr); }
  // The temporary stream closes at the end of the statement, so the content is written before the
  // next line runs. The parent directory has to exist already; a failed open isn't reported.
  void write(const fs::path& file, const char* text = "x") { std::ofstream(file) << text; }
  IString path(const char* name) const { return IString((dir_ / name).string()); }
  // Every pictured dialog carries its frame icon.
  void picture(IFrameWindow& dialog, const char* name) {
    EXPECT_TRUE(dialog.hasIcon()) << name;
    dialog.show();
    const fs::path png = dirs_.path() / name;
    // A failed assertion here returns from picture() alone; the calling test carries on.
    ASSERT_TRUE(saveWindowAsPng(dialog, png.string().c_str()));
    // With WORKBENCH_PNG_DIR set, a copy of the picture outlives the temporary directory. The
    // named directory has to exist, or copy_file throws.
    if (const char* keep = std::getenv("WORKBENCH_PNG_DIR"))
      fs::copy_file(png, fs::path(keep) / name, fs::copy_options::overwrite_existing);
  }
  // Reads a file's .SUBJECT attribute. The result of getEA is ignored: the buffer starts zeroed,
  // so if nothing is written to it the subject reads as "".
  static IString subject(const IString& file) {
    char buffer[300] = {};
    unsigned short length = sizeof buffer;
    ItemHost::current().getEA(file.c_str(), ".SUBJECT", buffer, &length);
    return IString(buffer);
  }

  // Has to stay ahead of tmp_ and dir_, which are initialized from it.
  testsupport::UserDirs dirs_{"filedialogs"};
  testsupport::ScopedEnv tmp_;
  fs::path dir_;
  ListWindow owner_{100};
  std::vector<IString> messages_;
  // Returned for each message box; a test changes it before the step that asks.
  IMessageBox::Response answer_ = IMessageBox::ok;
};

TEST_F(FileDialogsTest, LocalFileOperationsRunInTheOkStep) {
  // newFile is relative to the project directory and null where the operation is refused; oldKept
  // tells whether a.rpg is still there afterwards.
  struct Case {
    const char* what;
    BaseActionType operation;
    const char* directory;  // relative to the project directory; null: unchanged
    const char* name;
    bool accepted;
    bool oldKept;
    const char* newFile;
  };
  const Case cases[] = {
      {"copy to a new name", copyLocalFileAction, nullptr, "b.rpg", true, true, "b.rpg"},
      {"copy onto itself", copyLocalFileAction, nullptr, "a.rpg", false, true, nullptr},
      {"copy onto an existing file", copyLocalFileAction, nullptr, "taken.rpg", false, true,
       nullptr},
      {"move to another directory", moveLocalFileAction, "sub", "a.rpg", true, false, "sub/a.rpg"},
      {"move to a directory typed with a closing backslash", moveLocalFileAction, "sub\\", "a.rpg", true,
       false, "sub/a.rpg"},
      {"copy to a directory typed with a closing backslash", copyLocalFileAction, "sub\\", "a.rpg", true,
       true, "sub/a.rpg"},
      {"move within its directory", moveLocalFileAction, nullptr, "a.rpg", false, true, nullptr},
      {"rename", renameLocalFileAction, nullptr, "c.rpg", true, false, "c.rpg"},
      {"rename unchanged", renameLocalFileAction, nullptr, "a.rpg", false, true, nullptr},
      {"rename out of the directory", renameLocalFileAction, nullptr, "../c.rpg", false, true,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Moves and renames take a.rpg away and copies leave new files behind, so each case starts
    // from a rebuilt directory.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
    write(dir_ / "a.rpg", "source");
    write(dir_ / "taken.rpg");
    messages_.clear();
    // The source is given with a "<LOCAL>" prefix, and the two fields have to show the directory
    // and the name without it.
    localFileDialog d(&owner_, nullptr, c.operation, "<LOCAL>" + path("a.rpg"), "Payroll");
    EXPECT_EQ(d.windowWithId(3192)->text(), dir_.string());
    EXPECT_EQ(d.windowWithId(3142)->text(), "a.rpg");
    // For "sub\\" the field ends in one backslash, yet the file is expected at sub/a.rpg and
    // getNewFullName() without the backslash.
    if (c.directory) d.windowWithId(3192)->setText((dir_ / c.directory).string());
    d.windowWithId(3142)->setText(c.name);
    EXPECT_EQ(d.handleOK(false), c.accepted);
    // A refusal gives exactly one message, a success none.
    EXPECT_EQ(messages_.size(), c.accepted ? 0u : 1u);
    EXPECT_EQ(fs::exists(dir_ / "a.rpg"), c.oldKept);
    if (c.newFile) {
      EXPECT_TRUE(fs::exists(dir_ / c.newFile));
      EXPECT_EQ(d.getNewFullName(), (dir_ / c.newFile).string());
    }
  }
  // "../c.rpg" would land beside the project directory, where the remove_all in the loop doesn't
  // reach, so one check after the loop covers it.
  EXPECT_FALSE(fs::exists(dirs_.path() / "c.rpg"));
}

TEST_F(FileDialogsTest, ChangedDescriptionGoesToTheNewFileOnly) {
  write(dir_ / "a.rpg");
  // The description "Payroll" is left untouched here, so the copy gets no .SUBJECT; the second
  // dialog edits it, and the new text is stored with its outer blanks stripped.
  localFileDialog same(&owner_, nullptr, copyLocalFileAction, path("a.rpg"), "Payroll");
  same.windowWithId(3142)->setText("b.rpg");
  // Stops the test on failure, because the rename below starts from b.rpg.
  ASSERT_TRUE(same.handleOK(false));
  EXPECT_EQ(subject(path("b.rpg")), "");

  localFileDialog changed(&owner_, nullptr, renameLocalFileAction, path("b.rpg"), "Payroll");
  changed.windowWithId(3142)->setText("c.rpg");
  changed.windowWithId(3196)->setText("  Payroll run  ");
  ASSERT_TRUE(changed.handleOK(false));
  EXPECT_EQ(subject(path("c.rpg")), "Payroll run");
  EXPECT_EQ(changed.getNewName(), "c.rpg");
  EXPECT_EQ(changed.getNewSubDir(), IString(dir_.string()) + "/");
  picture(changed, "local-file-rename.png");
}

TEST_F(FileDialogsTest, BrowsePutsTheChosenFilesDirectoryInTheField) {
  fs::create_directories(dir_ / "sub");
  write(dir_ / "a.rpg");
  write(dir_ / "sub" / "b.rpg");
  localFileDialog d(&owner_, nullptr, moveLocalFileAction, path("a.rpg"), "");
  // The answer has to be installed before the click, since it acts on the file dialog while that
  // is open.
  setModalAnswer([&](IFrameWindow& frame) {
    auto& files = dynamic_cast<IFileDialog&>(frame);
    auto* list = dynamic_cast<IListBox*>(files.windowWithId(IFileDialog::kList));
    // Entering a directory lists its contents, which is what lets b.rpg be located further down.
    list->enterItem(list->locateText("sub/"));
    const fs::path png = dirs_.path() / "file-dialog.png";
    EXPECT_TRUE(saveWindowAsPng(files, png.string().c_str()));
    if (const char* keep = std::getenv("WORKBENCH_PNG_DIR"))
      fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing);
    list->enterItem(list->locateText("b.rpg"));  // entering a file chooses it
  });
  dynamic_cast<IPushButton*>(d.windowWithId(kCmdBrowse))->click();
  // The lambda captures by reference, so it is taken out before the test's scope ends.
  setModalAnswer(nullptr);
  EXPECT_EQ(d.windowWithId(3192)->text(), (dir_ / "sub").string());
  // Just the directory is taken from the chosen sub/b.rpg; the name field keeps a.rpg.
  EXPECT_EQ(d.windowWithId(3142)->text(), "a.rpg");
  localFileDialog rename(&owner_, nullptr, renameLocalFileAction, path("a.rpg"), "");
  // A rename stays in its directory, so that dialog has no browse button.
  EXPECT_EQ(rename.windowWithId(kCmdBrowse), nullptr);
}

TEST_F(FileDialogsTest, AFullNameWithoutDirectoryMissesTheDirectory) {
  localFileDialog d(&owner_, nullptr, copyLocalFileAction, "a.rpg", "");
  EXPECT_EQ(d.windowWithId(3142)->text(), "a.rpg");
  EXPECT_FALSE(d.handleOK(false));
  ASSERT_EQ(messages_.size(), 1u);
  // indexOf counts from 1 and gives 0 when nothing is found, so this checks that the text occurs
  // in the message.
  EXPECT_NE(messages_[0].indexOf("A value is required"), 0u);
}

TEST_F(FileDialogsTest, OpenNewAndSaveAsCheckTheProjectFile) {
  write(dir_ / "PAYROLL.WPJ");
  write(dir_ / "stock.v2.wpj");
  write(dir_ / "NEW.WPJ");
  write(dir_ / "notes.txt");
  struct Case {
    const char* what;
    // Both flags 0 means open; one of them set to 1 selects new or save as.
    int newProject, saveAs;
    const char* typed;
    IMessageBox::Response answer;
    bool accepted;
    size_t messages;
  };
  // NEW is refused in any case of letters for new and save as, but can be opened when NEW.WPJ
  // exists. Replacing an existing project costs one message, the question, and the answer decides:
  // No refuses, Yes accepts.
  const Case cases[] = {
      {"open existing", 0, 0, "  PAYROLL ", IMessageBox::ok, true, 0},
      {"open missing", 0, 0, "GONE", IMessageBox::ok, false, 1},
      {"open NEW when it exists", 0, 0, "NEW", IMessageBox::ok, true, 0},
      {"open with extension typed", 0, 0, "PAYROLL.WPJ", IMessageBox::ok, false, 1},
      {"new, fresh name", 1, 0, "STOCK", IMessageBox::ok, true, 0},
      {"new named new", 1, 0, "new", IMessageBox::ok, false, 1},
      {"save as new", 0, 1, "New", IMessageBox::ok, false, 1},
      {"new over existing, No", 1, 0, "PAYROLL", IMessageBox::no, false, 1},
      {"save as over existing, Yes", 0, 1, "PAYROLL", IMessageBox::yes, true, 1},
      {"a name with a directory", 1, 0, "../PAYROLL", IMessageBox::ok, false, 1},
      {"empty", 0, 0, "   ", IMessageBox::ok, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.clear();
    answer_ = c.answer;
    openNewDialog d(&owner_, nullptr, c.newProject, c.saveAs, dir_.string(), "");
    d.windowWithId(3232)->setText(c.typed);
    EXPECT_EQ(d.handleOK(false), c.accepted);
    EXPECT_EQ(messages_.size(), c.messages);
    if (c.accepted) {
      // The name comes back without outer blanks, so "  PAYROLL " gives "PAYROLL".
      EXPECT_EQ(d.getName(), IString(c.typed).strip());
    }
  }
  openNewDialog open(&owner_, nullptr, 0, 0, dir_.string(), "PAYROLL");
  auto* names = dynamic_cast<IComboBox*>(open.windowWithId(3232));
  // Of the four files, notes.txt has another extension and NEW.WPJ is left out, although typing
  // NEW opens it. stock.v2.wpj is listed as "stock".
  ASSERT_EQ(names->count(), 2u);  // never NEW, named up to the first dot
  EXPECT_EQ(names->itemText(0), "PAYROLL");
  EXPECT_EQ(names->itemText(1), "stock");
  EXPECT_EQ(open.text(), "Open Project");
  picture(open, "open-project.png");
  // A directory that doesn't exist gives an empty list and the dialog still opens.
  openNewDialog saveAs(&owner_, nullptr, 0, 1, (dir_ / "missing").string(), "");
  EXPECT_EQ(saveAs.text(), "Save Project As");
  EXPECT_EQ(dynamic_cast<IComboBox*>(saveAs.windowWithId(3232))->count(), 0u);
}

TEST_F(FileDialogsTest, FindKeepsInnerBlanksAndRefusesBlanksOnly) {
  FindDialog d(&owner_, nullptr, "PAY");
  EXPECT_EQ(d.windowWithId(3023)->text(), "PAY");
  d.windowWithId(3023)->setText("   ");
  EXPECT_FALSE(d.handleOK(false));
  EXPECT_EQ(messages_.size(), 1u);
  // Outer blanks go and the inner one stays, so the search string is "PAY ROLL".
  d.windowWithId(3023)->setText("  PAY ROLL ");
  EXPECT_TRUE(d.handleOK(false));
  EXPECT_EQ(d.findString(), "PAY ROLL");
}

}  // namespace
