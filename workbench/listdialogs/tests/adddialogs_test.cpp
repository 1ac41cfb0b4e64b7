// The Add dialogs offscreen, driven through their windows: the server
// field, the filter texts they compose and take apart, the List button with
// the host list dialog, the checks of OK, and pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/classlib/gui/ifiledlg.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "workbench/itemhelpers/tests/recordinghost.h"
#include "workbench/listdialogs/listdialogs.h"
#include "workbench/listdialogs/plmids.h"

namespace fs = std::filesystem;

namespace {

using Fields = std::map<unsigned long, const char*>;
using Factory = std::function<PLMDialogBase*(ListWindow*, const IString&, int)>;

// Hides the dialogs' constructors behind one signature, so that a table can hold different
// dialogs. The result is a raw pointer that the caller must own; the tests put it into a
// unique_ptr at once. The last argument, the handler, is null, so the tests call handleOK()
// themselves.
template <class D>
Factory make() {
  return [](ListWindow* owner, const IString& filter, int change) -> PLMDialogBase* {
    return new D(owner, nullptr, filter, change, nullptr);
  };
}

class AddDialogsTest : public ::testing::Test {
protected:
  // Message boxes are answered by this hook instead of a user. answer_ is read at each call, so a
  // test can change its reply between two checks, and messages_ collects the texts in order.
  AddDialogsTest() : tmp_("MERROWTMPDIR", dirs_.path().string()) {
    host_.aliases = {"SRV1", "SRV2"};
    setMessageBoxAnswer([this](const IMessageBoxRequest& request) {
      messages_.push_back(request.text);
      return answer_;
    });
  }
  // The hooks hold this, so they have to go before the fixture does; one set by listAnswers()
  // would otherwise outlive the test.
  ~AddDialogsTest() override {
    setModalAnswer(nullptr);
    setMessageBoxAnswer(nullptr);
  }
  // A control that does not exist gives a text of its own, so that it cannot pass for an empty
  // one.
  static IString textOf(PLMDialogBase& d, unsigned long id) {
    IWindow* w = d.windowWithId(id);
    return w ? w->text() : IString("<none>");
  }
  // The map hands out the fields in ascending id order, not in the order written in a table. A
  // failed ASSERT leaves only this helper, not the calling test.
  static void type(PLMDialogBase& d, const Fields& fields) {
    for (const auto& [id, text] : fields) {
      IWindow* w = d.windowWithId(id);
      ASSERT_NE(w, nullptr) << id;
      w->setText(text);
    }
  }
  static std::vector<IString> entries(IComboBox* box) {
    std::vector<IString> all;
    for (unsigned long i = 0; i < box->count(); ++i) all.push_back(box->itemText(i));
    return all;
  }
  void picture(IFrameWindow& dialog, const char* name) {
    dialog.show();
    const fs::path png = dirs_.path() / name;
    ASSERT_TRUE(saveWindowAsPng(dialog, png.string().c_str()));
    // With WORKBENCH_PNG_DIR set, the picture is also copied there and replaces an older one. The
    // directory must exist, as copy_file() throws otherwise.
    if (const char* keep = std::getenv("WORKBENCH_PNG_DIR"))
      fs::copy_file(png, fs::path(keep) / name, fs::copy_options::overwrite_existing);
  }
  // Answers the next host list dialog: remembers its settings and types
  // `name` (OK), or cancels when name is null.
  void listAnswers(const char* name) {
    // The hook stays in place until it is replaced or the fixture ends. It keeps only the pointer,
    // so name must outlive it, as string literals do. The cast to a reference throws if some other
    // kind of frame opens.
    setModalAnswer([this, name](IFrameWindow& frame) {
      auto& list = dynamic_cast<IFileTarsinDialog&>(frame);
      listed_ = list.settings();
      ++lists_;
      if (name) frame.windowWithId(IFileTarsinDialog::kNameField)->setText(name);
      dynamic_cast<IPushButton*>(frame.windowWithId(name ? IFileTarsinDialog::kOK
                                                         : IFileTarsinDialog::kCancel))
          ->click();
    });
  }

  // dirs_ has to stand before tmp_, which takes its path from it: members are built in the order
  // declared.
  testsupport::UserDirs dirs_{"adddialogs"};
  testsupport::ScopedEnv tmp_;
  RecordingHost host_;
  ListWindow owner_{100};
  std::vector<IString> messages_;
  IMessageBox::Response answer_ = IMessageBox::ok;
  IFileTarsinDialog::Settings listed_;
  int lists_ = 0;
};

// With the fixture's aliases SRV1 and SRV2, a dialog offers the plain entries, the /PLX ones or
// both: quick shows each alias twice, part only with /PLX, member only without. The vectors are
// compared whole, so the order counts too; shown is the field's text before a choice is made.
TEST_F(AddDialogsTest, ServerFieldOffersTheServersEachFamilyNeeds) {
  struct Case {
    const char* what;
    Factory dialog;
    std::vector<IString> entries;
    const char* shown;
  };
  const Case cases[] = {
      {"quick", make<AddQuickDialog>(),
       {"<LOCAL>", "<>", "</PLX>", "<SRV1>", "<SRV1/PLX>", "<SRV2>", "<SRV2/PLX>"}, "<>"},
      {"part", make<AddPartDialog>(), {"</PLX>", "<SRV1/PLX>", "<SRV2/PLX>"}, "</PLX>"},
      {"member", make<AddMemberDialog>(), {"<>", "<SRV1>", "<SRV2>"}, "<>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<PLMDialogBase> d(c.dialog(&owner_, "", 0));
    EXPECT_EQ(entries(d->serverField()), c.entries);
    EXPECT_EQ(d->serverField()->text(), c.shown);
  }
}

// setFrameIcon() turns a failed load into a message box instead of an exception, so a dialog that
// could be built proves nothing about its icon; hasIcon() and the recorded messages do.
TEST_F(AddDialogsTest, EveryAddDialogFrameCarriesAnIcon) {
  const std::pair<const char*, Factory> dialogs[] = {
      {"library", make<AddLibraryDialog>()},   {"object", make<AddObjectDialog>()},
      {"member", make<AddMemberDialog>()},     {"field", make<AddFieldDialog>()},
      {"project", make<AddProjectDialog>()},   {"group", make<AddGroupDialog>()},
      {"part", make<AddPartDialog>()},         {"part list", make<AddPartListDialog>()},
      {"local", make<AddLocalDialog>()},       {"quick", make<AddQuickDialog>()},
  };
  for (const auto& [what, factory] : dialogs) {
    SCOPED_TRACE(what);
    std::unique_ptr<PLMDialogBase> d(factory(&owner_, "", 0));
    EXPECT_TRUE(d->hasIcon());
  }
  EXPECT_TRUE(messages_.empty());  // a missing or unreadable icon would be reported
}

// A library name loses its outer blanks and is put in upper case unless it is quoted; a record
// name is raised even then. Fields left alone supply defaults such as *LIBL or *. Options depend
// on what was touched: an untouched member type adds nothing, an emptied one gives MBRTYPE(), and
// an object attribute typed as * gives OBJATTR(*).
TEST_F(AddDialogsTest, HostDialogsComposeTheirFilterTexts) {
  struct Case {
    const char* what;
    Factory dialog;
    FilterType kind;
    Fields typed;
    const char* filter;
  };
  const Case cases[] = {
      {"library lower case", make<AddLibraryDialog>(), 2, {{3126, " mylib "}}, "<>MYLIB"},
      {"quoted library keeps case", make<AddLibraryDialog>(), 2, {{3126, "\"MyLib\""}},
       "<>\"MyLib\""},
      {"object with defaults", make<AddObjectDialog>(), 3, {{3126, "QGPL"}},
       "<>QGPL/* OBJTYPE(*)"},
      {"object attribute *", make<AddObjectDialog>(), 3,
       {{3126, "QGPL"}, {3134, "*pgm"}, {3136, "*"}}, "<>QGPL/* OBJTYPE(*PGM) OBJATTR(*)"},
      {"member, file only", make<AddMemberDialog>(), 4, {{3142, "mysrc"}}, "<>*LIBL/MYSRC(*)"},
      {"member type emptied", make<AddMemberDialog>(), 4, {{3142, "MYSRC"}, {3146, ""}},
       "<>*LIBL/MYSRC(*) MBRTYPE()"},
      {"member example", make<AddMemberDialog>(), 4,
       {{3126, "MYLIB"}, {3142, "MYSRC"}, {3144, "PAYROLL"}, {3146, "RPGLE"}},
       "<>MYLIB/MYSRC(PAYROLL) MBRTYPE(RPGLE)"},
      {"field defaults", make<AddFieldDialog>(), 6, {{3142, "CUSTOMERS"}},
       "<>*LIBL/CUSTOMERS RCDNAME(*) FLDNAME(*)"},
      {"record upper even quoted", make<AddFieldDialog>(), 6,
       {{3142, "CUSTOMERS"}, {3152, "\"rec\""}, {3154, "*FIRST"}},
       "<>*LIBL/CUSTOMERS RCDNAME(\"REC\") FLDNAME(*FIRST)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<PLMDialogBase> d(c.dialog(&owner_, "", 0));
    EXPECT_EQ(d->filterType(), c.kind);
    type(*d, c.typed);
    // handleOK() composes the text that filter() returns, so it has to come first.
    EXPECT_TRUE(d->handleOK(false));
    EXPECT_EQ(d->filter(), c.filter);
  }
  EXPECT_TRUE(messages_.empty());
}

// Takes each filter apart into fields and composes it again without an edit. Both halves need
// checking, because a field can differ from the plain name while the text still comes back the
// same: "N " and "DEV " keep the blank that stood before the options. The expected fields may be
// just a selection of those in the dialog.
TEST_F(AddDialogsTest, AnExistingFilterFillsTheFieldsAndComesBackUnchanged) {
  struct Case {
    const char* what;
    Factory dialog;
    const char* filter;
    Fields expected;
  };
  const Case cases[] = {
      {"member", make<AddMemberDialog>(), "<>MYLIB/MYSRC(PAYROLL) MBRTYPE(CLP)",
       {{3126, "MYLIB"}, {3142, "MYSRC"}, {3144, "PAYROLL"}, {3146, "CLP"}}},
      {"member on a server", make<AddMemberDialog>(), "<SRV2>MYLIB/MYSRC(PAYROLL)",
       {{3020, "<SRV2>"}, {3146, "*"}}},
      {"object", make<AddObjectDialog>(), "<>QGPL/PAY* OBJTYPE(*PGM) OBJATTR(RPGLE)",
       {{3126, "QGPL"}, {3132, "PAY*"}, {3134, "*PGM"}, {3136, "RPGLE"}}},
      {"field", make<AddFieldDialog>(), "<SRV1>APP/CUST RCDNAME(CUSTR) FLDNAME(CUSNO)",
       {{3126, "APP"}, {3142, "CUST"}, {3152, "CUSTR"}, {3154, "CUSNO"}}},
      {"part", make<AddPartDialog>(), "</PLX>P/G/T/N SCAN(*NO) PARTL(PL1)",
       {{3162, "P"}, {3167, "G"}, {3172, "T"}, {3174, "N "}, {3178, "PL1"}}},
      {"part on a server", make<AddPartDialog>(), "<SRV2/PLX>P/G/T/N", {{3020, "<SRV2/PLX>"}}},
      {"group", make<AddGroupDialog>(), "</PLX>PAYROLL/DEV PARTL(*PRV)",
       {{3162, "PAYROLL"}, {3167, "DEV "}, {3178, "*PRV"}}},
      {"part list", make<AddPartListDialog>(), "</PLX>PAYROLL/DEV/PL1",
       {{3181, "PAYROLL"}, {3182, "DEV"}, {3183, "PARTL"}, {3184, "PL1"}}},
      {"project", make<AddProjectDialog>(), "</PLX>PAYROLL", {{3162, "PAYROLL"}}},
      {"quick", make<AddQuickDialog>(), "<SRV1>MYLIB/QRPGSRC", {{3020, "<SRV1>"}, {3202, "MYLIB/QRPGSRC"}}},
      {"local", make<AddLocalDialog>(), "<LOCAL>C:\\PROJ\\SRC\\*.RPG",
       {{3192, "C:\\PROJ\\SRC"}, {3194, "*.RPG"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<PLMDialogBase> d(c.dialog(&owner_, c.filter, 1));
    for (const auto& [id, text] : c.expected) EXPECT_EQ(textOf(*d, id), text) << id;
    EXPECT_TRUE(d->handleOK(false));
    EXPECT_EQ(d->filter(), c.filter);
  }
}

// The part dialog offers only /PLX servers, so plain SRV2 selects nothing, yet the names after the
// prefix are still read. A filter without a prefix is composed with the one the field shows, and
// loses its outer blanks.
TEST_F(AddDialogsTest, AServerPrefixTheFieldDoesNotOfferLeavesItsInitialText) {
  std::unique_ptr<PLMDialogBase> part(make<AddPartDialog>()(&owner_, "<SRV2>P/G/T/N", 1));
  EXPECT_EQ(part->serverField()->text(), "</PLX>");
  EXPECT_EQ(textOf(*part, 3162), "P");
  // Emptied before the next dialog is built, so that SRV1 is not among its entries.
  host_.aliases = {};
  std::unique_ptr<PLMDialogBase> quick(make<AddQuickDialog>()(&owner_, "<SRV1>MYLIB/QRPGSRC", 1));
  EXPECT_EQ(quick->serverField()->text(), "<>");
  EXPECT_EQ(textOf(*quick, 3202), "MYLIB/QRPGSRC");
  std::unique_ptr<PLMDialogBase> plain(make<AddQuickDialog>()(&owner_, "MYLIB/QRPGSRC", 1));
  type(*plain, {{3202, "  MYLIB/QRPGSRC  "}});
  EXPECT_TRUE(plain->handleOK(false));
  EXPECT_EQ(plain->filter(), "<>MYLIB/QRPGSRC");
}

TEST_F(AddDialogsTest, LocalFilterHasOneSeparatorBeforeThePattern) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\PROJ\\", "<LOCAL>C:\\PROJ\\*.RPG"},
      {"C:\\PROJ", "<LOCAL>C:\\PROJ\\*.RPG"},
      {"c:\\proj", "<LOCAL>c:\\proj\\*.RPG"},
      {"/home/me/src", "<LOCAL>/home/me/src/*.RPG"},
      {"/home/me/src/", "<LOCAL>/home/me/src/*.RPG"},
  };
  for (auto [directory, filter] : cases) {
    SCOPED_TRACE(directory);
    AddLocalDialog d(&owner_, nullptr, "", 0, nullptr);
    type(d, {{3192, directory}, {3194, "*.RPG"}});
    EXPECT_TRUE(d.handleOK(false));
    EXPECT_EQ(d.filter(), filter);
  }
  // A path without the LOCAL prefix is read too, and is split before its last name.
  AddLocalDialog fresh(&owner_, nullptr, "/home/me/proj/*", 0, nullptr);
  EXPECT_EQ(textOf(fresh, 3192), "/home/me/proj");
  EXPECT_EQ(textOf(fresh, 3194), "*");
}

// The file dialog runs inside the button's click(), so each case supplies the user's actions as a
// function that the hook calls with the open dialog. The choice comes back as a directory in field
// 3192 and a pattern in 3194; after Cancel both keep what the filter gave them.
TEST_F(AddDialogsTest, BrowseTakesTheDirectoryAndFilesFromTheFileDialog) {
  const fs::path root = dirs_.path() / "src";
  fs::create_directories(root / "rpg");
  std::ofstream(root / "rpg" / "PAY.rpgle") << "x\n";
  std::ofstream(root / "notes.txt") << "x\n";
  std::ofstream(root / ".hidden") << "x\n";
  auto listOf = [](IFileDialog& f) { return dynamic_cast<IListBox*>(f.windowWithId(IFileDialog::kList)); };
  auto press = [](IFileDialog& f, unsigned long id) {
    dynamic_cast<IPushButton*>(f.windowWithId(id))->click();
  };
  struct Case {
    const char* what;
    std::function<void(IFileDialog&)> answer;
    std::string directory;
    const char* pattern;
  };
  const Case cases[] = {
      {"a file picked in a subdirectory",
       [&](IFileDialog& f) {
         IListBox* list = listOf(f);
         ASSERT_EQ(list->count(), 3u);  // up, the subdirectory, the file; nothing hidden
         EXPECT_EQ(list->itemText(0), "../");
         EXPECT_EQ(list->itemText(1), "rpg/");
         EXPECT_EQ(list->itemText(2), "notes.txt");
         list->enterItem(1);
         EXPECT_EQ(f.directory(), (root / "rpg").string());
         list->select(list->locateText("PAY.rpgle"));
         press(f, IFileDialog::kOK);
       },
       (root / "rpg").string(), "PAY.rpgle"},
      {"a pattern typed", [&](IFileDialog& f) {
         f.windowWithId(IFileDialog::kNameField)->setText((root / "*.txt").string());
         press(f, IFileDialog::kOK);
       },
       root.string(), "*.txt"},
      {"OK on a directory opens it first", [&](IFileDialog& f) {
         // Entry 1 is rpg/. The first OK only goes into it and leaves the dialog open; the second
         // accepts that directory, with * as the pattern.
         listOf(f)->select(1);
         press(f, IFileDialog::kOK);
         EXPECT_TRUE(f.isVisible());
         EXPECT_EQ(f.directory(), (root / "rpg").string());
         press(f, IFileDialog::kOK);
       },
       (root / "rpg").string(), "*"},
      {"cancelled", [&](IFileDialog& f) { press(f, IFileDialog::kCancel); }, root.string(), "*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<PLMDialogBase> d(make<AddLocalDialog>()(&owner_, "<LOCAL>" + root.string() + "/*", 1));
    ASSERT_EQ(textOf(*d, 3192), root.string());
    int shown = 0;
    // The hook refers to shown and c, which are local to this pass of the loop, so it is taken out
    // right after the click.
    setModalAnswer([&](IFrameWindow& frame) {
      ++shown;
      auto& files = dynamic_cast<IFileDialog&>(frame);
      EXPECT_EQ(files.directory(), root.string());  // starts where the field points
      c.answer(files);
    });
    dynamic_cast<IPushButton*>(d->windowWithId(kCmdBrowse))->click();
    setModalAnswer(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(textOf(*d, 3192), c.directory);
    EXPECT_EQ(textOf(*d, 3194), c.pattern);
  }
}

// The check stops at the first required field that is empty, and filter() shows how far it came: a
// member dialog with no file has got as far as *LIBL/. Blanks count as empty, as the library of
// three blanks shows. That there is one message and not several proves the stop.
TEST_F(AddDialogsTest, AnEmptyRequiredFieldStopsTheCheckThere) {
  struct Case {
    const char* what;
    Factory dialog;
    Fields typed;
    const char* halfBuilt;  // the filter text up to the field reported
  };
  const Case cases[] = {
      {"object opens without library", make<AddObjectDialog>(), {}, "<>"},
      {"blank library", make<AddMemberDialog>(), {{3126, "   "}, {3142, "F"}}, "<>"},
      {"member file", make<AddMemberDialog>(), {}, "<>*LIBL/"},
      {"new part: project", make<AddPartDialog>(), {}, "</PLX>"},
      {"group part list", make<AddGroupDialog>(), {{3162, "P"}, {3178, " "}}, "</PLX>P/*"},
      {"part list name", make<AddPartListDialog>(), {{3181, "P"}, {3182, "G"}}, "</PLX>P/G"},
      {"local pattern", make<AddLocalDialog>(), {{3192, "/tmp"}, {3194, ""}}, "<LOCAL>/tmp/"},
      {"quick text", make<AddQuickDialog>(), {}, "<>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Messages gather over the whole test; without this the count of one below would hold for the
    // first case only.
    messages_.clear();
    std::unique_ptr<PLMDialogBase> d(c.dialog(&owner_, "", 0));
    type(*d, c.typed);
    EXPECT_FALSE(d->handleOK(true));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].indexOf("A value is required"), 0u);
    EXPECT_EQ(d->filter(), c.halfBuilt);
    EXPECT_FALSE(d->pressedOK());
  }
}

// Here real clicks go through the handler, where other tests call handleOK() directly. The refused
// click leaves the dialog usable: once the file name is typed, the same button succeeds. The
// handler then serves a second dialog as well, whose Cancel shows up as its result.
TEST_F(AddDialogsTest, OrganizerHandlerKeepsTheDialogOpenUntilTheFieldsAreGood) {
  ProjDialogHandler handler;
  AddMemberDialog d(&owner_, nullptr, "", 0, &handler);
  auto* ok = dynamic_cast<IPushButton*>(d.windowWithId(kCmdOK));
  ok->click();
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_FALSE(d.pressedOK());
  type(d, {{3142, "QRPGSRC"}});
  ok->click();
  EXPECT_TRUE(d.pressedOK());
  EXPECT_EQ(d.filter(), "<>*LIBL/QRPGSRC(*)");
  AddLibraryDialog other(&owner_, nullptr, "", 0, &handler);
  dynamic_cast<IPushButton*>(other.windowWithId(kCmdCancel))->click();
  EXPECT_EQ(other.dialogResult(), kCmdCancel);
}

// The boxes are written to the filter only when they differ from their initial state: scanning
// starts selected, so deselecting it adds SCAN(*NO), and selecting source parts adds SRC(*YES).
// The focus starts in the project field for a new part, but in the part field when an existing
// filter is changed.
TEST_F(AddDialogsTest, PartDialogOptionsAndItsGenericGroupQuestion) {
  AddPartDialog d(&owner_, nullptr, "", 0, nullptr);
  EXPECT_TRUE(dynamic_cast<ICheckBox*>(d.windowWithId(plmtext::kScanGroupsPath))->isSelected());
  EXPECT_FALSE(dynamic_cast<ICheckBox*>(d.windowWithId(plmtext::kSourcePartsOnly))->isSelected());
  EXPECT_EQ(textOf(d, 3178), "*NONE");
  EXPECT_EQ(textOf(d, 3162), "");
  EXPECT_EQ(d.focusControl(), d.windowWithId(3162));
  // The options group holds the part-list text 3019 beside its boxes.
  IWindow* note = d.windowWithId(plmtext::kPartListNote);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->parent()->id(), plmtext::kOptions);
  EXPECT_EQ(note->parent(), d.windowWithId(3178)->parent());

  type(d, {{3162, "payroll"}, {3167, "dev"}, {3172, "RPGLESRC"}, {3178, "*PRV"}});
  dynamic_cast<ICheckBox*>(d.windowWithId(plmtext::kSourcePartsOnly))->select();
  EXPECT_TRUE(d.handleOK(false));
  EXPECT_EQ(d.filter(), "</PLX>PAYROLL/DEV/RPGLESRC/* SRC(*YES) PARTL(*PRV)");
  EXPECT_TRUE(messages_.empty());

  // A generic group together with the scan raises a question, and handleOK() follows the answer:
  // no gives false and message 1, yes gives true and message 2. With the scan off, the third check
  // adds none.
  type(d, {{3167, "DEV*"}});
  answer_ = IMessageBox::no;
  EXPECT_FALSE(d.handleOK(false));
  EXPECT_EQ(messages_.size(), 1u);
  answer_ = IMessageBox::yes;
  EXPECT_TRUE(d.handleOK(false));
  dynamic_cast<ICheckBox*>(d.windowWithId(plmtext::kScanGroupsPath))->deselect();
  EXPECT_TRUE(d.handleOK(false));
  EXPECT_EQ(messages_.size(), 2u);  // no question without the scan
  EXPECT_EQ(d.filter(), "</PLX>PAYROLL/DEV*/RPGLESRC/* SCAN(*NO) SRC(*YES) PARTL(*PRV)");

  AddPartDialog changing(&owner_, nullptr, "</PLX>P/G/T/N", 1, nullptr);
  EXPECT_EQ(changing.focusControl(), changing.windowWithId(3174));
  EXPECT_TRUE(dynamic_cast<ICheckBox*>(changing.windowWithId(plmtext::kScanGroupsPath))->isSelected());
}

// The group may be * but not a generic name such as D*. The first check passes with the default
// and leaves no message, so the single one counted belongs to D*, and it quotes the refused filter
// text.
TEST_F(AddDialogsTest, GroupDialogRefusesAGenericGroupOtherThanAll) {
  AddGroupDialog d(&owner_, nullptr, "", 0, nullptr);
  type(d, {{3162, "pay"}});
  EXPECT_TRUE(d.handleOK(false));
  EXPECT_EQ(d.filter(), "</PLX>PAY/*");
  type(d, {{3167, "D*"}});
  EXPECT_FALSE(d.handleOK(false));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].indexOf("</PLX>PAY/D*"), 0u);
}

// The list starts from the names typed, in upper case, with * for the parts still open. A generic
// name or *ALL gives no start name, an empty library gives *CURLIB, and *LIBL goes through as
// typed. A server prefix is kept even if no name follows it: library Q* on SRV1 starts at the bare
// prefix.
TEST_F(AddDialogsTest, ListStartsWhereTheFieldsPoint) {
  struct Case {
    const char* what;
    Factory dialog;
    Fields typed;
    const char* start;
  };
  const Case cases[] = {
      {"library dialog, empty", make<AddLibraryDialog>(), {{3126, ""}}, "*CURLIB/*"},
      {"library *ALL", make<AddLibraryDialog>(), {{3126, "*ALL"}}, ""},
      {"generic library", make<AddObjectDialog>(), {{3126, "Q*"}}, ""},
      {"object", make<AddObjectDialog>(), {{3126, "*LIBL"}, {3132, "PAY"}}, "*LIBL/PAY"},
      {"member", make<AddMemberDialog>(), {{3126, "MYLIB"}, {3142, "QRPGSRC"}},
       "MYLIB/QRPGSRC(*)"},
      {"member, generic file", make<AddMemberDialog>(), {{3126, "MYLIB"}, {3142, "Q*"}}, ""},
      {"field", make<AddFieldDialog>(), {{3126, "app"}, {3142, "cust"}}, "APP/CUST"},
      {"part", make<AddPartDialog>(), {{3162, "p"}, {3167, "g"}}, "P/G/*/*"},
      {"part, generic group", make<AddPartDialog>(), {{3162, "P"}, {3167, "*"}}, ""},
      {"group", make<AddGroupDialog>(), {{3162, "P"}, {3167, "G"}}, "P/G/*/*"},
      {"part list", make<AddPartListDialog>(), {{3181, "P"}, {3182, "G"}}, "P/G/PARTL/*"},
      {"project", make<AddProjectDialog>(), {{3162, "P"}}, ""},
      // A server named in the dialog goes before the start name.
      {"member on a server", make<AddMemberDialog>(), {{3020, "<SRV1>"}, {3126, "MYLIB"}, {3142, "QRPGSRC"}},
       "<SRV1>MYLIB/QRPGSRC(*)"},
      {"the workstation is no server", make<AddMemberDialog>(), {{3020, "<LOCAL>"}, {3126, "MYLIB"}, {3142, "F"}},
       "MYLIB/F(*)"},
      {"generic library on a server", make<AddObjectDialog>(), {{3020, "<SRV1>"}, {3126, "Q*"}}, "<SRV1>"},
      {"part on a server", make<AddPartDialog>(), {{3020, "<SRV1/PLX>"}, {3162, "P"}, {3167, "G"}},
       "<SRV1/PLX>P/G/*/*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<PLMDialogBase> d(c.dialog(&owner_, "", 0));
    type(*d, c.typed);
    listAnswers(nullptr);
    dynamic_cast<IPushButton*>(d->windowWithId(kCmdList))->click();
    EXPECT_EQ(listed_.start, c.start);
    EXPECT_TRUE(listed_.listOptions);
    EXPECT_TRUE(d->listSelection().empty());
  }
  // One list dialog for each row of the table; the number has to change with it.
  EXPECT_EQ(lists_, 16);
}

// The chosen name is split and checked piece by piece. An unknown server rejects it whole, while a
// bad piece such as PAY 01, with its blank, only leaves its own field as it was. How much of a
// path is needed differs: library and project accept a bare name, object wants a slash and group
// two, so PAYROLL/DEV fills just the project there.
TEST_F(AddDialogsTest, ListChoiceFillsTheValidPartsOnly) {
  struct Case {
    const char* what;
    Factory dialog;
    const char* chosen;
    Fields expected;
  };
  const Case cases[] = {
      {"member on a server", make<AddMemberDialog>(), "<SRV1>other/QCLSRC(PAY01)",
       {{3020, "<SRV1>"}, {3126, "OTHER"}, {3142, "QCLSRC"}, {3144, "PAY01"}}},
      {"unknown server: nothing", make<AddMemberDialog>(), "<SRV9>OTHER/QCLSRC(PAY01)",
       {{3020, "<>"}, {3126, "*LIBL"}, {3142, ""}}},
      {"bad member dropped", make<AddMemberDialog>(), "OTHER/QCLSRC(PAY 01)",
       {{3126, "OTHER"}, {3142, "QCLSRC"}, {3144, "*"}}},
      {"library without slash", make<AddLibraryDialog>(), "<>PAYLIB", {{3126, "PAYLIB"}}},
      {"object ignores a name without slash", make<AddObjectDialog>(), "PAYLIB",
       {{3126, ""}, {3132, "*"}}},
      {"object", make<AddObjectDialog>(), "PAYLIB/PAY01", {{3126, "PAYLIB"}, {3132, "PAY01"}}},
      {"project without slash", make<AddProjectDialog>(), "payroll", {{3162, "PAYROLL"}}},
      {"project from a path", make<AddProjectDialog>(), "PAYROLL/DEV", {{3162, "PAYROLL"}}},
      {"group needs two slashes", make<AddGroupDialog>(), "PAYROLL/DEV",
       {{3162, "PAYROLL"}, {3167, "*"}}},
      {"part", make<AddPartDialog>(), "PAYROLL/DEV/RPGLESRC/PAY01",
       {{3162, "PAYROLL"}, {3167, "DEV"}, {3172, "RPGLESRC"}, {3174, "PAY01"}}},
      {"part list", make<AddPartListDialog>(), "PAYROLL/DEV/PARTL/PL1",
       {{3181, "PAYROLL"}, {3182, "DEV"}, {3184, "PL1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<PLMDialogBase> d(c.dialog(&owner_, "", 0));
    listAnswers(c.chosen);
    dynamic_cast<IPushButton*>(d->windowWithId(kCmdList))->click();
    for (const auto& [id, text] : c.expected) EXPECT_EQ(textOf(*d, id), text) << id;
  }
}

// A server typed in the field (no entry of it) is where the list starts: a
// name chosen there is taken over, the field keeps the server; a name on
// another server that the field does not offer is still not taken.
TEST_F(AddDialogsTest, ListChoiceOnATypedServerIsTakenOver) {
  struct Case {
    const char* what;
    const char* chosen;
    Fields expected;
  };
  // Fields 3126 and 3144 start as *LIBL and *, so these two tell whether the choice was taken;
  // 3142 holds QDDSSRC either way. The server is compared with its case, so DEVHOST in small
  // letters counts as another one.
  const Case cases[] = {
      {"the typed server", "<DEVHOST>MYLIB/QDDSSRC(CUSTSCR)",
       {{3020, "<DEVHOST>"}, {3126, "MYLIB"}, {3142, "QDDSSRC"}, {3144, "CUSTSCR"}}},
      {"the typed server in other letters", "<devhost>MYLIB/QDDSSRC(CUSTSCR)",
       {{3020, "<DEVHOST>"}, {3126, "*LIBL"}, {3142, "QDDSSRC"}, {3144, "*"}}},
      {"another server", "<SRV9>MYLIB/QDDSSRC(CUSTSCR)",
       {{3020, "<DEVHOST>"}, {3126, "*LIBL"}, {3142, "QDDSSRC"}, {3144, "*"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddMemberDialog d(&owner_, nullptr, "", 0, nullptr);
    type(d, {{3020, "<DEVHOST>"}, {3142, "QDDSSRC"}});
    listAnswers(c.chosen);
    dynamic_cast<IPushButton*>(d.windowWithId(kCmdList))->click();
    EXPECT_EQ(listed_.start, "<DEVHOST>*LIBL/QDDSSRC(*)");
    for (const auto& [id, text] : c.expected) EXPECT_EQ(textOf(d, id), text) << id;
  }
}

// This second list button fills the part list field. It takes what follows the last slash as it
// stands: "my list" keeps its blank and its small letters, whereas a member name with a blank is
// dropped after the List button.
TEST_F(AddDialogsTest, PartListButtonTakesTheLastNameUnchecked) {
  AddGroupDialog d(&owner_, nullptr, "", 0, nullptr);
  type(d, {{3162, "PAYROLL"}, {3167, "DEV"}});
  listAnswers("PAYROLL/DEV/PARTL/my list");
  dynamic_cast<IPushButton*>(d.windowWithId(kCmdList2))->click();
  EXPECT_EQ(listed_.start, "PAYROLL/DEV/PARTL/*");
  EXPECT_TRUE(listed_.changeManagementOptions);
  EXPECT_EQ(textOf(d, 3178), "my list");
}

TEST_F(AddDialogsTest, Pictures) {
  AddMemberDialog member(&owner_, nullptr, "<SRV1>MYLIB/QRPGLESRC(PAYROLL) MBRTYPE(RPGLE)", 1,
                         nullptr);
  picture(member, "add-member.png");
  // The server field stands over the fields, where the change-management
  // dialogs have theirs, with no label.
  EXPECT_EQ(member.windowWithId(plmtext::kServer), nullptr);
  // Read after picture() has shown the dialog, so that the positions are those of the window on
  // display. Equal x and smaller y put the server field straight above control 3015.
  EXPECT_EQ(member.windowWithId(3020)->position().x(), member.windowWithId(3015)->position().x());
  EXPECT_LT(member.windowWithId(3020)->position().y(), member.windowWithId(3015)->position().y());
  AddPartDialog part(&owner_, nullptr, "", 0, nullptr);
  picture(part, "add-part.png");
  AddLocalDialog local(&owner_, nullptr, "/home/me/proj/*", 0, nullptr);
  picture(local, "add-local.png");
}

}  // namespace
