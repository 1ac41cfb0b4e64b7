// The file dialogs of the host menus through the editor with the real
// extension: each dialog is answered as a user would (fields filled, OK or
// Cancel pressed) and pictured once.
#include "workbench/hostmenus/tests/menusfixture.h"

#include <functional>

#include "base/toolbase.h"
#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/tests/daemonserver.h"
#include "workbench/listdialogs/openhelper.h"

namespace {

// Runs editor commands that open modal dialogs and checks the documents, files and settings they
// leave behind. A test first queues its callbacks with answer(), then issues a command; the
// handler installed there feeds one callback to each dialog while the command is still running, so
// the callbacks may use the test's local variables by reference. The callbacks reach controls by
// id through control() and its small wrappers. Titles gather over the whole test, across several
// answer() calls, and show which dialogs appeared and in what order. Input files are made with
// write() in the directory dirs supplies.
class HostMenusDialogs : public ::testing::Test, public menustest::EditorSide {
protected:
  // As a member it is constructed before SetUp and destroyed after TearDown, so its destructor
  // runs once stop() is done.
  hosttest::DaemonStop daemonStop_;
  void SetUp() override { start(); }
  void TearDown() override { stop(); }
  std::string write(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dirs.path() / name;
    // Binary mode keeps "\n" as one byte, which the byte comparisons of saved files rely on. The
    // temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // Each modal dialog in turn gets the next answer; what they showed is kept.
  void answer(std::vector<std::function<void(IFrameWindow&)>> answers) {
    answers_ = std::move(answers);
    // Only the position starts over; titles is left alone, so a test that wants a fresh list has
    // to clear it itself.
    shown_ = 0;
    // The handler stays installed after the command returns and serves later commands too, until
    // answer() is called again.
    setModalAnswer([this](IFrameWindow& f) {
      titles.push_back(f.text().str());
      // The index moves on before the callback runs, so a dialog opened from within a callback
      // gets the next answer. Once the answers are used up, a further dialog is cancelled instead
      // of waiting for input, and its title still shows in titles.
      if (shown_ < answers_.size()) answers_[shown_++](f);
      else f.dismiss(BsurFormDialog::kCancel);
    });
  }
  template <class T>
  static T& control(IFrameWindow& f, unsigned long id) {
    // The cast gives null both for an id the dialog lacks and for a control of another class;
    // either way the throw names the id instead of letting the caller use a null pointer.
    T* c = dynamic_cast<T*>(f.windowWithId(id));
    if (!c) throw std::runtime_error("no control " + std::to_string(id));
    return *c;
  }
  static void type(IFrameWindow& f, unsigned long id, const std::string& text) {
    control<IEntryField>(f, id).setText(IString(text.c_str()));
  }
  static void ok(IFrameWindow& f) { control<IPushButton>(f, BsurFormDialog::kOK).click(); }
  static void cancel(IFrameWindow& f) { control<IPushButton>(f, BsurFormDialog::kCancel).click(); }
  void picture(IFrameWindow& f, const char* name) {
    EXPECT_TRUE(saveWindowAsPng(f, IString((std::filesystem::path(TEST_OUTPUT_DIR) / name).string().c_str())));
  }
  static std::string fieldText(IFrameWindow& f, unsigned long id) { return control<IEntryField>(f, id).text().str(); }

  std::vector<std::string> titles;
  std::vector<std::function<void(IFrameWindow&)>> answers_;
  std::size_t shown_ = 0;
};

TEST_F(HostMenusDialogs, OpenProposesTheDocumentAndShowsItselfAgainAfterAFailedOpen) {
  const std::string pay = write("pay.rpgle", "     C                   RETURN\n");
  const std::string missing = (dirs.path() / "missing.rpgle").string();
  ASSERT_GE(ed().command("MERROW L " + pay), 0) << ed().messageLine();
  std::string proposed, second;
  answer({[&](IFrameWindow& f) {
            proposed = fieldText(f, IFileTarsinDialog::kNameField);
            picture(f, "open-dialog.png");
            type(f, IFileTarsinDialog::kNameField, missing);
            control<ICheckBox>(f, IFileTarsinDialog::kBrowseBox).select();  // a missing file cannot be browsed
            ok(f);
          },
          [&](IFrameWindow& f) {
            second = fieldText(f, IFileTarsinDialog::kNameField);
            cancel(f);
          }});
  EXPECT_EQ(ed().command("MERROW O"), 0);
  EXPECT_EQ(proposed, pay);
  EXPECT_EQ(second, missing);  // shown again with the name the user chose
  EXPECT_EQ(titles, (std::vector<std::string>{"Open", "Open"}));
  // The failed open left no view behind: only the one for pay is there.
  EXPECT_EQ(ed().views().size(), 1u);

  // Browse uses the same dialog with its browse box set; OK opens the file.
  const std::string other = write("other.rpgle", "     C                   SETON\n");
  // Starts as false, so the check after the command also fails if the dialog never came up.
  bool browseBox = false;
  answer({[&](IFrameWindow& f) {
    browseBox = control<ICheckBox>(f, IFileTarsinDialog::kBrowseBox).isSelected();
    type(f, IFileTarsinDialog::kNameField, other);
    type(f, IFileTarsinDialog::kSourceTypeField, "sqlrpgle");
    ok(f);
  }});
  EXPECT_GE(ed().command("MERROW B"), 0) << ed().messageLine();
  EXPECT_TRUE(browseBox);
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(view()->doc->name, other);
  EXPECT_TRUE(view()->doc->readOnly);
  // The type was typed in lower case and is kept in upper case.
  EXPECT_EQ(ed().query(view(), nullptr, "DOCVAR.MERROWSOURCETYPE"), "SQLRPGLE");
}

TEST_F(HostMenusDialogs, GetInsertsTheChosenFileBelowTheCursorLine) {
  const std::string pay = write("pay.rpgle", "     C                   RETURN\n");
  const std::string part = write("part.rpgle", "     C                   EVAL      X = 1\n");
  ASSERT_GE(ed().command("MERROW L " + pay), 0);
  answer({[&](IFrameWindow& f) {
    type(f, IFileTarsinDialog::kNameField, part);
    ok(f);
  }});
  EXPECT_GE(ed().command("MERROW G"), 0) << ed().messageLine();
  // The document had a single line, so the inserted text coming second shows that it went below
  // that line and not above it.
  EXPECT_EQ(lines(), (std::vector<std::string>{"     C                   RETURN", "     C                   EVAL      X = 1"}));
  EXPECT_EQ(titles, std::vector<std::string>{"Get file"});
}

TEST_F(HostMenusDialogs, SaveAsGivesTheDocumentItsNewFileAndWritesIt) {
  const std::string pay = write("pay.rpgle", "     C                   RETURN\n");
  const std::string copy = (dirs.path() / "copy.rpgle").string();
  ASSERT_GE(ed().command("MERROW L " + pay), 0);
  answer({[&](IFrameWindow& f) {
    picture(f, "saveas-dialog.png");
    type(f, IFileTarsinDialog::kNameField, copy);
    type(f, IFileTarsinDialog::kDescriptionField, "Payroll copy");
    ok(f);
  }});
  EXPECT_EQ(ed().command("MERROW K"), 0) << ed().messageLine();
  EXPECT_EQ(view()->doc->name, copy);
  EXPECT_EQ(menustest::slurp(copy), "     C                   RETURN\n");
  EXPECT_EQ(menustest::slurp(pay), "     C                   RETURN\n");
  // Cancel changes nothing.
  answer({[&](IFrameWindow& f) { cancel(f); }});
  // Cancel returns 0 just as the completed save did, so the unchanged name is what tells the two
  // apart.
  EXPECT_EQ(ed().command("MERROW K"), 0);
  EXPECT_EQ(view()->doc->name, copy);
}

TEST_F(HostMenusDialogs, NewOpensAnEmptyDocumentOfTheChosenTypeAndRecordLayout) {
  answer({[&](IFrameWindow& f) {
    picture(f, "new-dialog.png");
    type(f, BsurNewDialog::kSourceTypeField, "rpgle");
    control<ICheckBox>(f, BsurNewDialog::kSequenceBox).select();
    ok(f);
  }});
  EXPECT_GE(ed().command("MERROW N"), 0) << ed().messageLine();
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(ed().query(view(), nullptr, "DOCVAR.MERROWSOURCETYPE"), "RPGLE");
  // The same limit a 92 byte host record leaves for text: 92 less 6 for the sequence number and 6
  // for the date is 80.
  EXPECT_EQ(view()->doc->textLimit, 80);
  EXPECT_EQ(titles, std::vector<std::string>{"New File"});
}

TEST_F(HostMenusDialogs, PropertiesStoreTheDescriptionOrReloadUnderANewType) {
  const std::string pay = write("pay.rpgle", "     C                   RETURN\n");
  ASSERT_GE(ed().command("MERROW L " + pay + " /ST RPGLE"), 0);
  answer({[&](IFrameWindow& f) {
    picture(f, "properties-dialog.png");
    // The blanks at both ends are there to be trimmed; the query below expects "Payroll run"
    // without them.
    type(f, IPropertiesDialog::kDescriptionField, "  Payroll run  ");
    type(f, IPropertiesDialog::kRecordLengthField, "112");
    ok(f);
  }});
  // Emptied so that the search for the RELOAD macro further down sees only commands issued from
  // here on.
  ed().commandLog.clear();
  EXPECT_EQ(ed().command("MERROW P"), 0);
  ed().command("MERROW \"");
  EXPECT_EQ(ed().query(view(), nullptr, "DOCVAR.DESCRIPTION"), "Payroll run");
  // The full record length becomes the limit here; nothing is taken off for a prefix, unlike a
  // host member's 92, which gives 80.
  EXPECT_EQ(view()->doc->textLimit, 112);
  char value[16] = {};
  // Tells the call how much room value has. The buffer starts as zeros, so the three characters of
  // "112" are followed by a terminator for the string comparison.
  uint16_t length = sizeof value;
  ASSERT_EQ(PellixGetEA(pay.c_str(), ".LRECL", nullptr, value, &length), 0);
  EXPECT_STREQ(value, "112");

  // A record length of 2500 keeps the old one; a new type reloads the document.
  answer({[&](IFrameWindow& f) {
    type(f, IPropertiesDialog::kSourceTypeField, "sqlrpgle");
    // The first length that is too long: the host member tests open records of 2499 and refuse
    // 2500.
    type(f, IPropertiesDialog::kRecordLengthField, "2500");
    ok(f);
  }});
  EXPECT_EQ(ed().command("MERROW P"), 0);
  EXPECT_NE(std::find(ed().commandLog.begin(), ed().commandLog.end(), "MACRO RELOAD /ST SQLRPGLE /N N"),
            ed().commandLog.end());
  // This dialog is opened just to read the record length back, which must still be 112 after the
  // reload, and is then cancelled.
  answer({[&](IFrameWindow& f) {
    EXPECT_EQ(fieldText(f, IPropertiesDialog::kRecordLengthField), "112");
    cancel(f);
  }});
  EXPECT_EQ(ed().command("MERROW P"), 0);
}

// Three rounds with one dialog class: pattern changes stored with OK, pattern changes dropped with
// Cancel, then the source types. Later rounds build on what the first one stored.
TEST_F(HostMenusDialogs, TheAssociationDialogsListTheSettingsKeysAndStoreOnlyTheChangesMade) {
  using D = BsurAssociationsDialog;
  constexpr unsigned long none = IBaseListControl::notFound;
  const char* local = MerrowProfile::applLocalPatternAssoc;
  const char* members = MerrowProfile::applCendrixPatternAssoc;
  {
    // The block ends this object before the command runs, so no settings object of the test is
    // alive while the dialog is open.
    MerrowProfile settings("Application settings");
    settings.addOrReplaceElementWithKey("SRC/*.OLD", IString("RPG"), local);
    settings.addOrReplaceElementWithKey("*.lower", IString("CL"), local);
  }
  // Selecting is enough to make the dialog fill its key and value fields. An unlisted key throws,
  // so the "not found" index is never passed to select().
  auto choose = [](IFrameWindow& f, const char* key) {
    IListBox& list = control<IListBox>(f, D::kList);
    const unsigned long at = list.locateText(key);
    if (at == none) throw std::runtime_error(std::string("not listed: ") + key);
    list.select(at);
  };
  // Sets the value for whatever key the key field holds, so choose() or typing a key has to come
  // first. The parameter hides the fixture's type() in here.
  auto set = [](IFrameWindow& f, const char* type) {
    control<IComboBox>(f, D::kValueField).setText(type);
    control<IPushButton>(f, D::kSet).click();
  };
  answer({[&](IFrameWindow& f) {
    picture(f, "filepatterns-dialog.png");
    IListBox& list = control<IListBox>(f, D::kList);
    // Member patterns, then part patterns, then local ones.
    EXPECT_EQ(list.itemText(0).str(), "*/QRPGSRC(*)");
    // Positions are compared with each other, not with fixed numbers, so further patterns in a
    // group do not disturb the check.
    EXPECT_LT(list.locateText("*/QREXSRC(*)"), list.locateText("*/*/RPGSRC/*"));
    EXPECT_LT(list.locateText("*/*/DDSSRC/*"), list.locateText("*.RPG"));
    EXPECT_NE(control<IComboBox>(f, D::kValueField).locateText("SQLRPGLE"), none);
    // A local pattern kept with "/" is shown with "\"; choosing it shows its type.
    choose(f, "SRC\\*.OLD");
    EXPECT_EQ(fieldText(f, D::kKeyField), "SRC\\*.OLD");
    EXPECT_EQ(control<IComboBox>(f, D::kValueField).text().str(), "RPG");
    set(f, "rpgle");
    choose(f, "*/QDDSSRC(*)");
    EXPECT_EQ(control<IComboBox>(f, D::kValueField).text().str(), "DSPF");
    set(f, "pf");
    // Typed without choosing a list entry, which makes it a new key; it is listed and stored as
    // "*.ZRPG".
    type(f, D::kKeyField, "*.zrpg");
    set(f, "sqlrpgle");
    // A listed key is set as it is listed; a new one is upper-cased.
    choose(f, "*.lower");
    set(f, "clle");
    choose(f, "*.SRG");
    control<IPushButton>(f, D::kRemove).click();
    // The list drops the key at once, though the settings change only with OK.
    EXPECT_EQ(list.locateText("*.SRG"), none);
    // A change not yet stored is what choosing the key shows.
    choose(f, "*.ZRPG");
    EXPECT_EQ(control<IComboBox>(f, D::kValueField).text().str(), "SQLRPGLE");
    ok(f);
  }});
  EXPECT_EQ(ed().command("MERROW A"), 0);
  {
    MerrowProfile settings("Application settings");
    EXPECT_EQ(settings.elementWithKey("SRC/*.OLD", local).str(), "RPGLE");  // under its own key
    // Had the shown spelling been stored, the pattern would now exist twice, once with each kind
    // of slash.
    EXPECT_FALSE(settings.containsKeyName("SRC\\*.OLD", local));
    EXPECT_EQ(settings.elementWithKey("*/QDDSSRC(*)", members).str(), "PF");  // in the members' table
    EXPECT_FALSE(settings.containsKeyName("*/QDDSSRC(*)", local));
    EXPECT_EQ(settings.elementWithKey("*.ZRPG", local).str(), "SQLRPGLE");  // names match in upper case
    EXPECT_FALSE(settings.containsKeyName("*.SRG", local));
    EXPECT_EQ(settings.elementWithKey("*.lower", local).str(), "CLLE");
    EXPECT_EQ(settings.elementWithKey("*.RPG", local).str(), "RPG");  // untouched
    // Looks up a file name, not a key: "A.ZRPG" matches the new pattern "*.ZRPG".
    EXPECT_EQ(settings.getSourceTypeForFilePattern("A.ZRPG").str(), "SQLRPGLE");
  }

  // Cancel stores none of the changes.
  answer({[&](IFrameWindow& f) {
    choose(f, "*.RPG");
    control<IPushButton>(f, D::kRemove).click();
    type(f, D::kKeyField, "*.NEW");
    set(f, "RPG");
    cancel(f);
  }});
  EXPECT_EQ(ed().command("MERROW A"), 0);
  {
    MerrowProfile settings("Application settings");
    EXPECT_TRUE(settings.containsKeyName("*.RPG", local));
    EXPECT_FALSE(settings.containsKeyName("*.NEW", local));
  }

  // The source types with their language profiles.
  answer({[&](IFrameWindow& f) {
    picture(f, "sourcetypes-dialog.png");
    IListBox& list = control<IListBox>(f, D::kList);
    EXPECT_EQ(list.itemText(0).str(), "RPG");
    // The list shows the source type alone; its language profile appears in the value field once
    // the type is chosen.
    EXPECT_EQ(list.locateText("RPG = RPG400"), none);
    choose(f, "RPGLE");
    EXPECT_EQ(fieldText(f, D::kValueField), "RPGLE400");
    // The value is reached as an entry field in this dialog, not as the combo box the set helper
    // asks for, so the field and the button are worked directly.
    type(f, D::kValueField, "rpgle5");
    control<IPushButton>(f, D::kSet).click();
    ok(f);
  }});
  EXPECT_EQ(ed().command("MERROW T"), 0);
  // The two pattern dialogs of the earlier rounds come first in titles, so only the last entry
  // belongs to this command.
  EXPECT_EQ(titles.back(), "Source Types");
  EXPECT_EQ(MerrowProfile("Application settings").getLangProfileForSourceType("RPGLE").str(), "RPGLE5");
}

TEST_F(HostMenusDialogs, TheOpenOptionsDialogSetsTheTypeOrCancelsTheOpen) {
  const std::string pay = write("pay.txt", "     C                   RETURN\n");
  answer({[&](IFrameWindow& f) {
    picture(f, "openoptions-dialog.png");
    type(f, BsurNewDialog::kSourceTypeField, "rpgle");
    ok(f);
  }});
  EXPECT_GE(ed().command("MERROW L " + pay + " /P"), 0) << ed().messageLine();
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(titles, std::vector<std::string>{"Open Options"});
  EXPECT_EQ(ed().query(view(), nullptr, "DOCVAR.MERROWSOURCETYPE"), "RPGLE");
  // Closes the document so that the null view expected after the cancelled open cannot be confused
  // with this one.
  ASSERT_EQ(ed().command("QUIT"), kEditOk);

  answer({[&](IFrameWindow& f) { cancel(f); }});
  // A cancelled open returns 0, which a check for success with >= 0 would accept too; the missing
  // view is the real proof.
  EXPECT_EQ(ed().command("MERROW L " + pay + " /P"), 0);
  EXPECT_EQ(view(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(pay));  // a local file stays whatever the answer
  // /P N asks nothing.
  titles.clear();
  // The one queued answer is spent, so a dialog appearing here would be cancelled and leave its
  // title; an empty list proves that none came.
  EXPECT_GE(ed().command("MERROW L " + pay + " /P N"), 0);
  EXPECT_TRUE(titles.empty());
}

}  // namespace
