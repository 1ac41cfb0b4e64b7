// The source page in the designer's frame, end to end: the frame opens a
// corpus design through the source-access library and loads this client by
// name; the switch to the source verifies it into the error list; the edit
// button edits the Design-Edit checkpoint and the return button hands the
// edited text back, which the frame loads as the design.
#include <gtest/gtest.h>

#include <QMenu>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "forms/formclient/client/room.h"
#include "forms/formclient/messages/usermessages.h"
#include "forms/formclient/source/room.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/strings.h"
#include "forms/formshell/sourcefile.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/formworkspace/sourcerequests.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "forms/formshell/lumotoolbar.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/testsupport/testsupport.h"
#include "workbench/errorlist/errorlist.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) { return testsupport::readFile(path); }

// The notebook's tab texts in their order, blank-separated.
std::string tabTexts(INotebook& book) {
  std::string out;
  for (unsigned long i = 0; i < book.totalPages(); ++i) out += (i ? " " : "") + book.tabText(i).str();
  return out;
}

struct SourcePageTest : ::testing::Test {
  testsupport::UserDirs dirs{"srcpage"};
  std::unique_ptr<LumoWindow> frame;
  std::vector<std::string> boxes;
  void SetUp() override {
    IApplication::current().setUserResourceLibrary("formmessages");
    setMessageBoxAnswer([this](const IMessageBoxRequest& box) {
      boxes.push_back(box.text.str());
      return IMessageBox::no;
    });
    frame = std::make_unique<LumoWindow>();
    CommonView::setFrame(frame.get());
  }
  void TearDown() override {
    frame.reset();
    setMessageBoxAnswer({});
    EXPECT_EQ(DDSModel::workspacePtr(), nullptr);
  }
  static void pump() { IApplication::current().dispatchEventsFromQueue(); }
  FrameClient* open(const char* kind, const char* name, DDS_TYPES type) {
    const fs::path copy = dirs.path() / name;
    fs::copy_file(fs::path(DDS_CORPUS) / kind / name, copy);
    if (!frame->openInto(copy.string().c_str(), type)) return nullptr;
    frame->sizeTo(ISize(1100, 800));
    frame->show();
    pump();
    return dynamic_cast<FrameClient*>(frame->clientWindowPtr());
  }
  // The design's DDS as the designer writes it now.
  static std::string designSource() {
    const fs::path out = fs::temp_directory_path() / ("srcpage" + std::to_string(::getpid()) + ".dds");
    std::FILE* file = std::fopen(out.c_str(), "w");
    if (!file) return std::string();
    GenSource(DDSModel::filePtr(), file, 1, 0, 0);
    std::fclose(file);
    const std::string text = readAll(out);
    fs::remove(out);
    return text;
  }
  void picture(const std::string& name) { picture(*frame, name); }
  void picture(IWindow& window, const std::string& name) {
    const fs::path png = dirs.path() / name;
    EXPECT_TRUE(saveWindowAsPng(window, png.string().c_str()));
    if (const char* keep = std::getenv("FORMS_PNG_DIR"))
      fs::copy_file(png, fs::path(keep) / name, fs::copy_options::overwrite_existing);
  }
};

TEST_F(SourcePageTest, AKeywordEditedInTheSourceReachesTheDesignOnTheReturn) {
  FrameClient* client = open("dspf", "ORDLIN.dds", DDS_DSPF);
  ASSERT_NE(client, nullptr);
  ASSERT_NE(designSource().find("SFLPAG(0014)"), std::string::npos);

  // Design to source: the page is made and verified; the error list holds
  // the events of the design's listing, bound to the page.
  std::string listing = (dirs.path() / "LSTDIR" / "ORDLIN.LST").string();
  fs::create_directory(dirs.path() / "LSTDIR");
  DDSModel::filePtr()->listingName = listing.data();
  LumoClientWindow::focusedpage = client->treePage();
  EXPECT_EQ(client->pageToExecuteThis(4377), 1);
  SourceEditView* view = client->existingSourceView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(client->errorPage(), nullptr);
  EXPECT_EQ(client->errorPage()->sourcePage(), static_cast<SourceEditViewX*>(view));
  EXPECT_EQ(client->errorPage()->eventsFile(), (dirs.path() / "LSTDIR" / "ORDLIN.EVT").string());
  EXPECT_TRUE(fs::exists(listing));
  DDSModel::filePtr()->listingName = nullptr;
  Workbook& book = *client->rightUpper();
  book.turnToPage(book.totalPages() - 2);
  pump();
  EXPECT_EQ(LumoClientWindow::focusedpage, view);
  EXPECT_EQ(view->query("READONLY").str(), "ON");
  EXPECT_FALSE(view->returnButton().isEnabled());

  // The edit button: the text of the Design-Edit checkpoint, editable.
  view->editButton().click();
  pump();
  EXPECT_EQ(client->editModeState(0), 1u);
  EXPECT_EQ(view->query("READONLY").str(), "OFF");
  EXPECT_TRUE(view->returnButton().isEnabled());
  EXPECT_FALSE(view->editButton().isEnabled());
  const std::string designEdit = frame->getSource()->qryDesignEditChkPtName().str();
  ASSERT_FALSE(designEdit.empty());
  EXPECT_NE(readAll(designEdit).find("SFLPAG(0014)"), std::string::npos);
  ASSERT_EQ(view->doit(IString("FIND SFLPAG(0014)")), 0);
  std::string line = view->query("CONTENT").str();
  const size_t at = line.find("SFLPAG(0014)");
  ASSERT_NE(at, std::string::npos) << line;
  line.replace(at, 12, "SFLPAG(0009)");
  ASSERT_EQ(view->doit(IString("SET CONTENT " + line)), 0);
  EXPECT_EQ(view->hasChanges(), 1);
  picture("ordlin_source_edit.png");
  // Nothing reaches the design while the text is edited.
  EXPECT_NE(designSource().find("SFLPAG(0014)"), std::string::npos);

  // The return: the frame loads the edited text as the design, with a new
  // client in browse state.
  const std::string work = view->workFile();
  view->returnButton().click();
  pump();
  pump();
  const std::string now = designSource();
  EXPECT_NE(now.find("SFLPAG(0009)"), std::string::npos) << now;
  EXPECT_EQ(now.find("SFLPAG(0014)"), std::string::npos);
  auto* rebuilt = dynamic_cast<FrameClient*>(frame->clientWindowPtr());
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->editModeState(0), 0u);
  EXPECT_EQ(rebuilt->existingSourceView(), nullptr);
  // The checkpoint outlives the page that wrote it.
  const std::string editDesign = frame->getSource()->qryEditDesignChkPtName().str();
  ASSERT_FALSE(editDesign.empty());
  EXPECT_FALSE(fs::exists(work));
  EXPECT_NE(readAll(editDesign).find("SFLPAG(0009)"), std::string::npos);
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The message rows of the error list's tree, each under its file as
// "FILE: TEXT".
std::vector<std::string> listedRows(IWindow* window) {
  std::vector<std::string> rows;
  auto* list = dynamic_cast<listContainer*>(window);
  if (!list) return rows;
  for (listFileObject* file : list->files())
    for (listStringObject* message : file->messages()) rows.push_back(file->text().str() + ": " + message->text().str());
  return rows;
}

// A display file with faults: the switch to the source verifies it and the
// error list (the error-list library's list of the source page) shows each
// diagnostic under its file, bound to the source page; the commands the
// page leaves go to the list (clear, read again), others are not taken.
TEST_F(SourcePageTest, TheVerifyFillsTheErrorListWithTheSourcesDiagnostics) {
  const fs::path copy = dirs.path() / "ORDERR.dds";
  fs::copy_file(fs::path(SAMPLES_DIR) / "ORDERR.dds", copy);
  ASSERT_NE(frame->openInto(copy.string().c_str(), DDS_DSPF), nullptr);
  frame->sizeTo(ISize(1100, 800));
  frame->show();
  pump();
  auto* client = dynamic_cast<FrameClient*>(frame->clientWindowPtr());
  ASSERT_NE(client, nullptr);
  std::string listing = (dirs.path() / "ORDERR.LST").string();
  DDSModel::filePtr()->listingName = listing.data();
  LumoClientWindow::focusedpage = client->treePage();
  EXPECT_EQ(client->pageToExecuteThis(4377), 1);
  DDSModel::filePtr()->listingName = nullptr;
  ErrorListPage* errors = client->errorPage();
  ASSERT_NE(errors, nullptr);
  ASSERT_NE(errors->errorList(), nullptr) << "the error-list library's list";
  EXPECT_EQ(errors->windowWithId(errors->id()), errors->errorList()) << "the list takes the page's id";
  EXPECT_TRUE(errors->rows().empty());
  auto* list = dynamic_cast<listContainer*>(errors->errorList());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->type(), sourcePageErrors);
  EXPECT_EQ(list->listWindow(), nullptr);
  EXPECT_EQ(list->getSourceEditView(), client->SEVX());
  const std::vector<std::string> rows = listedRows(list);
  const std::string first = "ORDERR: DDS7554E The keyword is not allowed for the data type or keyboard shift of the field.";
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), first);
  EXPECT_EQ(list->files().front()->messages().front()->startLine(), 12);
  // The list's pop-up menu over its empty area: refresh, clear, collapse and
  // expand, the severity filter, refresh when changed and the insertion
  // options, without the find commands of a list window.
  QMenu menu;
  ASSERT_TRUE(list->fillPopupMenu(menu, nullptr));
  std::vector<unsigned long> ids;
  for (QAction* action : menu.actions())
    if (!action->isSeparator()) ids.push_back(action->data().toULongLong());
  EXPECT_EQ(ids, (std::vector<unsigned long>{1111, 1112, 1115, 1116, 1118, 1119, 1120, 1121, 1122, 1123, 1125, 1126, 1127}));

  LowerNotebook& lower = *client->rightLower();
  for (unsigned long i = 0; i < lower.totalPages(); ++i)
    if (lower.pageWindow(i) == errors) lower.turnToPage(i);
  client->rightUpper()->turnToPage(client->rightUpper()->totalPages() - 2);
  pump();
  picture("orderr_errorlist.png");

  // The frame's commands reach the focused page: what the outline has no
  // use for goes on to the list (read again, once; clear); what the list
  // does not take either goes on to the frame.
  LumoClientWindow::focusedpage = errors;
  EXPECT_EQ(client->pageToExecuteThis(1111), 1);
  EXPECT_EQ(listedRows(list), rows);
  EXPECT_EQ(client->pageToExecuteThis(99999), 0);
  EXPECT_EQ(listedRows(list), rows);
  EXPECT_EQ(client->pageToExecuteThis(1112), 1);
  EXPECT_TRUE(listedRows(list).empty());
}

// Where the error-list library cannot be bound, a plain list of one row a
// message stands in, Enter on a row goes to its line, and the information
// area names the library that was missing.
TEST_F(SourcePageTest, WithoutTheErrorListLibraryAPlainListStandsIn) {
  const SourcePageListEntries missing = bindSourcePageList("nosuchlist.dll");
  EXPECT_FALSE(missing.bound());
  EXPECT_NE(missing.problem.find("nosuchlist"), std::string::npos) << missing.problem;
  FrameClient* client = open("dspf", "ORDLIN.dds", DDS_DSPF);
  ASSERT_NE(client, nullptr);
  SourceEditViewX* view = client->SEVX();
  ASSERT_NE(view, nullptr);
  const fs::path events = dirs.path() / "ORDLIN.EVT";
  std::ofstream(events) << "FILEID 0 1 000 ORDLIN.dds 0\n"
                           "ERROR 0 1 000 3 000 000 3 000 DDS7554 E 30 1 Line three.\n"
                           "ERROR 0 1 000 7 000 000 7 000 DDS7552 W 20 1 Line seven.\n";
  ErrorListPage page(77, client->rightLower(), client->rightLower(), missing);
  EXPECT_EQ(page.errorList(), nullptr);
  EXPECT_NE(dynamic_cast<IListBox*>(page.windowWithId(77)), nullptr);
  EXPECT_NE(CommonView::frameMessage().str().find("nosuchlist"), std::string::npos) << CommonView::frameMessage().str();
  CommonView::displayFrameMessage(IString("verified"));
  page.show(view, events.string());
  EXPECT_NE(CommonView::frameMessage().str().find("nosuchlist"), std::string::npos) << CommonView::frameMessage().str();
  EXPECT_EQ(page.rows(), (std::vector<std::string>{"DDS7554 line 3: Line three.", "DDS7552 line 7: Line seven."}));
  LumoClientWindow::focusedpage = &page;
  EXPECT_EQ(client->pageToExecuteThis(1112), 0);
  EXPECT_EQ(page.rows().size(), 2u);
  page.sizeTo(ISize(500, 120));
  page.IWindow::show();
  pump();
  picture(page, "errorlist_plain.png");
  EXPECT_EQ(page.goToMessage(1), 1);
  IString line;
  view->query("LINENUMBER", line);
  EXPECT_EQ(line.str(), "7");
}

// The error list's way to the source (flip, then edit a file): the
// workbook turns to the source tab from the details and design tabs; the
// flip keeps its tabs, the edit leaves only the source and listing tabs.
TEST_F(SourcePageTest, TheErrorListsFlipAndEditShowTheSourceTab) {
  FrameClient* client = open("dspf", "ORDLIN.dds", DDS_DSPF);
  ASSERT_NE(client, nullptr);
  SourceEditViewX* view = client->SEVX();
  ASSERT_NE(view, nullptr);
  Workbook& book = *client->rightUpper();
  const unsigned long tabs = book.totalPages(), sourceTab = tabs - 2;
  ASSERT_GE(tabs, 4u);
  for (unsigned long from : {0ul, 1ul}) {
    book.turnToPage(from);
    pump();
    view->flipTo();
    pump();
    EXPECT_EQ(book.topPage(), sourceTab) << from;
  }
  book.turnToPage(0);
  pump();
  view->editFile(IString((dirs.path() / "ORDLIN.dds").string().c_str()));
  pump();
  EXPECT_EQ(client->editModeState(0), 1u);
  ASSERT_EQ(book.totalPages(), 2u);
  EXPECT_EQ(book.topPage(), 0u);
  EXPECT_EQ(book.tabText(0).str(), "Source");
  EXPECT_EQ(book.tabText(1).str(), "Listing");
}

// A returned text the frame cannot load keeps the design as it was: the
// user is told why, offered the checkpoints, and the edited text stays.
TEST_F(SourcePageTest, AReturnedTextThatCannotBeLoadedIsToldAndKept) {
  FrameClient* client = open("dspf", "ORDLIN.dds", DDS_DSPF);
  ASSERT_NE(client, nullptr);
  SourceEditView* view = client->sourceView();
  ASSERT_NE(view, nullptr);
  const std::string designTabs = tabTexts(*client->rightUpper());
  view->editButton().click();
  pump();
  ASSERT_EQ(client->editModeState(0), 1u);
  // While the text is edited nothing reaches the design: its tabs and the
  // lower pages that edit a node are gone.
  EXPECT_EQ(tabTexts(*client->rightUpper()), "Source Listing");
  EXPECT_EQ(tabTexts(*client->rightLower()), "Text Error List");
  EXPECT_EQ(client->rightUpper()->designPage(), nullptr);
  EXPECT_EQ(client->rightUpper()->detailsPage(), nullptr);
  ASSERT_EQ(view->doit(IString("FIND SFLPAG(0014)")), 0);
  std::string line = view->query("CONTENT").str();
  line.replace(line.find("SFLPAG(0014)"), 12, "SFLPAG(0011)");
  ASSERT_EQ(view->doit(IString("SET CONTENT " + line)), 0);
  int listShown = 0;
  setModalAnswer([&](IFrameWindow& dialog) {
    ++listShown;
    dialog.dismiss(0);
  });
  view->returnButton().click();
  // The checkpoint goes before the frame gets to it.
  const std::string editDesign = frame->getSource()->qryEditDesignChkPtName().str();
  ASSERT_FALSE(editDesign.empty());
  fs::remove(editDesign);
  pump();
  pump();
  setModalAnswer(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("cannot read"), std::string::npos) << boxes[0];
  EXPECT_EQ(listShown, 1);
  EXPECT_NE(designSource().find("SFLPAG(0014)"), std::string::npos);
  EXPECT_EQ(frame->clientWindowPtr(), client);
  EXPECT_NE(readAll(view->checkpointFile()).find("SFLPAG(0011)"), std::string::npos);
  // The design kept has its tabs and lower pages again, the source on top.
  EXPECT_EQ(tabTexts(*client->rightUpper()), designTabs);
  EXPECT_EQ(tabTexts(*client->rightLower()), "Text Web Settings Comments Error List");
  EXPECT_EQ(client->rightUpper()->topPage(), client->rightUpper()->totalPages() - 2);
  EXPECT_NE(client->rightUpper()->designPage(), nullptr);
  // The page is back in browse; editing again takes up the returned text.
  EXPECT_EQ(client->editModeState(0), 0u);
  EXPECT_EQ(view->query("READONLY").str(), "ON");
  view->editButton().click();
  pump();
  EXPECT_EQ(client->editModeState(0), 1u);
  EXPECT_EQ(view->doit(IString("FIND SFLPAG(0011)")), 0);
}

// The File and Tools pull-downs: checkpoints need a named design, the
// program generator a host member and a server.
TEST_F(SourcePageTest, CheckpointAndCompileItemsFollowTheSource) {
  for (const bool untitled : {true, false}) {
    SCOPED_TRACE(untitled);
    FrameClient* client = nullptr;
    if (untitled) {
      ASSERT_NE(frame->openInto(IString(), DDS_DSPF), nullptr);
      pump();
      client = dynamic_cast<FrameClient*>(frame->clientWindowPtr());
    } else {
      client = open("dspf", "ORDLIN.dds", DDS_DSPF);
    }
    ASSERT_NE(client, nullptr);
    IFrameWindow menuFrame(IString("menus"), 0x1001);
    IMenuBar bar(&menuFrame);
    for (unsigned long id : {4198ul, 4199ul, 4379ul}) bar.addText(id, IString("item"));
    LumoClientWindow::focusedpage = client->treePage();
    EXPECT_EQ(client->updateMenu(bar, 4184), 1);
    EXPECT_EQ(client->updateMenu(bar, 4376), 1);
    EXPECT_EQ(bar.isItemEnabled(4198), !untitled);
    EXPECT_EQ(bar.isItemEnabled(4199), !untitled);
    EXPECT_FALSE(bar.isItemEnabled(4379));  // no host member here
    ASSERT_NE(frame->toolBar().button(3005), nullptr);
    EXPECT_EQ(frame->toolBar().button(3005)->isEnabled(), !untitled);
    setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::no; });
    ASSERT_TRUE(frame->closeFile());
  }
}

// The page's files lie in a folder of its own that only this user can
// enter; the edited text goes beside the work file.
TEST_F(SourcePageTest, TheWorkFileAndItsCheckpointLieInAPrivateFolder) {
  FrameClient* client = open("prtf", "INVOICE.dds", DDS_PRTF);
  ASSERT_NE(client, nullptr);
  SourceEditView* view = client->sourceView();
  ASSERT_NE(view, nullptr);
  const fs::path work = view->workFile();
  ASSERT_TRUE(fs::is_regular_file(work));
  EXPECT_EQ(fs::status(work.parent_path()).permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
  EXPECT_EQ(fs::path(SourceEditView::checkpointNameFor(work.string())).parent_path(), work.parent_path());
  EXPECT_NE(readAll(work).find("R "), std::string::npos);
  const struct {
    const char* work;
    const char* checkpoint;
  } names[] = {{"/t/A.B.TMP", "/t/A.B.CHK"}, {"/t/SOURCE", "/t/SOURCE.CHK"}, {"/t.d/SOURCE", "/t.d/SOURCE.CHK"}};
  for (const auto& n : names) EXPECT_EQ(SourceEditView::checkpointNameFor(n.work), n.checkpoint) << n.work;
}

// File names with blanks and quotes reach the editor whole: the work file
// in a temporary folder with a blank, and a file the error list edits. The
// page's edit and return buttons carry their fly-over texts, and the editor
// takes the keyboard after a rebuild and after an edit of a file.
TEST_F(SourcePageTest, NamesWithBlanksOpenWholeAndTheButtonsCarryTheirTexts) {
  const fs::path spaced = dirs.path() / "my temp";
  fs::create_directories(spaced);
  testsupport::ScopedEnv tmp("MERROWTMPDIR", spaced.string());
  FrameClient* client = open("dspf", "ORDLIN.dds", DDS_DSPF);
  ASSERT_NE(client, nullptr);
  SourceEditView* view = client->sourceView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->workFile().find("my temp"), std::string::npos) << view->workFile();
  EXPECT_EQ(view->query("NAME").str(), view->workFile());
  EXPECT_GT(std::atoi(view->query("ELEMENTS").str().c_str()), 10);

  const auto editorHasTheKeyboard = [&] {
    for (IWindow* w = IWindow::focusWindow(); w; w = w->parent())
      if (w == view) return true;
    return false;
  };
  client->treePage()->setFocus();
  pump();
  ASSERT_FALSE(editorHasTheKeyboard());
  EXPECT_EQ(view->reload(1), 1);
  pump();
  EXPECT_TRUE(editorHasTheKeyboard());
  EXPECT_EQ(view->query("NAME").str(), view->workFile());

  const IFlyOverHelpHandler* help = view->flyOverHandler();
  ASSERT_NE(help, nullptr);
  for (unsigned short option : {1, 2, 0}) {
    view->applyTooltipOption(option);
    const struct {
      IPushButton& button;
      unsigned long id;
    } buttons[] = {{view->editButton(), SourceEditView::editCommand},
                   {view->returnButton(), SourceEditView::returnCommand}};
    for (const auto& b : buttons) {
      const std::string text = RString::orEmpty(b.id).str();
      EXPECT_EQ(help->flyText(b.button).str(), option ? text : std::string()) << b.id << " " << option;
      EXPECT_EQ(help->longText(b.button).str(), option == 2 ? text : std::string()) << b.id << " " << option;
    }
  }

  const fs::path other = spaced / "an \"odd\" name.dds";
  fs::copy_file(dirs.path() / "ORDLIN.dds", other);
  client->treePage()->setFocus();
  pump();
  view->editFile(IString(other.string().c_str()));
  pump();
  EXPECT_EQ(view->query("NAME").str(), other.string());
  EXPECT_GT(std::atoi(view->query("ELEMENTS").str().c_str()), 10);
  EXPECT_TRUE(editorHasTheKeyboard());
}

// The events file of a listing takes "EVT" for "LST" in the file's own
// name only; a name without it never becomes the listing itself.
TEST(EventsFileName, OnlyTheFileNameChanges) {
  const struct {
    const char* listing;
    const char* events;
  } cases[] = {
      {"/home/u/LSTFILES/ORDLIN.LST", "/home/u/LSTFILES/ORDLIN.EVT"},
      {"/tmp/out/src.lst", "/tmp/out/src.evt"},
      {"C:\\LST\\LSTLIST.LST", "C:\\LST\\EVTLIST.EVT"},
      {"/tmp/listing", "/tmp/listing.EVT"},
  };
  for (const auto& c : cases) EXPECT_EQ(eventsFileNameFor(c.listing), c.events) << c.listing;
}

// The commands of the source page in browse state: refused edits are
// still taken; automatic syntax checking toggles through the parser.
TEST_F(SourcePageTest, SourceCommandsAndPullDownsFollowTheEditMode) {
  FrameClient* client = open("pf", "CUSTMAST.dds", DDS_PF);
  ASSERT_NE(client, nullptr);
  SourceEditView* view = client->sourceView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->commandToExecute(4210));  // cut on a read-only page: nothing, but taken
  EXPECT_FALSE(view->commandToExecute(4208));  // undo outside the edit mode goes to the client
  IPopUpMenu view1(frame.get());
  view->updateViewMenu(view1);
  EXPECT_TRUE(view1.containsItem(SourceEditView::showKeys));  // a physical file lists keys
  EXPECT_FALSE(view1.containsItem(SourceEditView::autoSyntax));
  view->editButton().click();
  pump();
  const std::string before = view->query("GLOBAL.DDS_AUTO_SYNTAX").str();
  EXPECT_TRUE(view->commandToExecute(SourceEditView::autoSyntax));
  EXPECT_EQ(view->query("GLOBAL.DDS_AUTO_SYNTAX").str(), before == "1" ? "0" : "1");
  IPopUpMenu view2(frame.get());
  view->updateViewMenu(view2);
  EXPECT_TRUE(view2.containsItem(SourceEditView::autoSyntax));
  IPopUpMenu edit(frame.get());
  view->updateEditMenu(edit);
  EXPECT_TRUE(edit.containsItem(SourceEditView::prompt));
  EXPECT_TRUE(edit.containsItem(SourceEditView::copyBlock));
}

// Refresh, edit, return and the source items end with the editor showing
// its window: the editor's show command leaves a mark the test reads.
TEST_F(SourcePageTest, TheEditorShowsItsWindowAfterEveryCommandThePageRuns) {
  FrameClient* client = open("pf", "CUSTMAST.dds", DDS_PF);
  ASSERT_NE(client, nullptr);
  ASSERT_NE(client->sourceView(), nullptr);
  // The page as the client has it now: the return to the design makes the
  // page anew once the frame has rebuilt the design.
  const auto shownAfter = [&](unsigned long command) {
    SourceEditView* view = client->sourceView();
    EXPECT_EQ(view->doit(IString("SET SYNONYM.SSHOW SET GLOBAL.SHOWN yes")), 0);
    view->doit(IString("SET GLOBAL.SHOWN no"));
    EXPECT_TRUE(view->commandToExecute(command)) << command;
    const bool shown = view->query("GLOBAL.SHOWN").str() == "yes";
    pump();
    return shown;
  };
  EXPECT_TRUE(shownAfter(SourceEditView::editCommand));
  for (unsigned long command : {3023ul, 4390ul, 5481ul, static_cast<unsigned long>(SourceEditView::autoSyntax),
                                SourceEditView::returnCommand})
    EXPECT_TRUE(shownAfter(command)) << command;
}

// The frame hands two things to the focused page: F1 runs the source
// editor's own F1 action while the source page has the focus (elsewhere the
// key goes on), and a menu item being selected ends the design page's
// in-place typing.
TEST_F(SourcePageTest, TheFrameGivesF1ToTheSourceEditorAndMenuSelectionToTheDesignPage) {
  FrameClient* client = open("dspf", "ORDLIN.dds", DDS_DSPF);
  ASSERT_NE(client, nullptr);
  LumoClientWindow::focusedpage = client->treePage();
  ASSERT_EQ(client->pageToExecuteThis(4377), 1);
  SourceEditView* view = client->existingSourceView();
  ASSERT_NE(view, nullptr);
  Workbook& book = *client->rightUpper();
  book.turnToPage(book.totalPages() - 2);
  pump();
  ASSERT_EQ(LumoClientWindow::focusedpage, view);
  // The editor's F1 action leaves a mark the test can read.
  ASSERT_EQ(view->doit("SET ACTION.F1 SET ACTION.F2 MSG helped"), 0);
  const auto pressF1 = [&] { frame->sendEvent(IMessageId::keyDown, static_cast<unsigned long>(IKeyboardEvent::F1), 1ul); };
  pressF1();
  EXPECT_EQ(view->query("ACTION.F2").str(), "MSG helped");

  // With the outline focused the key is not the editor's.
  ASSERT_EQ(view->doit("SET ACTION.F2 MSG none"), 0);
  LumoClientWindow::focusedpage = client->treePage();
  pressF1();
  EXPECT_EQ(view->query("ACTION.F2").str(), "MSG none");

  // A design page focused: selecting a menu item quiets its selection.
  client->flipToDesignPage();
  pump();
  DesignPage* design = book.designPage();
  ASSERT_NE(design, nullptr);
  LumoClientWindow::focusedpage = design;
  // The area has the input focus first.
  design->area().sendEvent(IMessageId::setFocus, 0ul, 0ul);
  EXPECT_EQ(design->area().isQuiet(), 0);
  frame->sendEvent(IMessageId::menuSelect, IEventData(static_cast<unsigned short>(4205), 0), 0ul);
  EXPECT_EQ(design->area().isQuiet(), 1);
}

// Every way the source page becomes the focused page brings the editor's
// display up to date (the editor's show command leaves a mark the test
// reads) and gives the editor's window the keyboard; a page that shows no
// document yet still takes the commands when it gets the focus.
TEST_F(SourcePageTest, EveryWayThePageIsFocusedRefreshesItsEditor) {
  FrameClient* client = open("dspf", "ORDLIN.dds", DDS_DSPF);
  ASSERT_NE(client, nullptr);
  SourceEditView* view = client->sourceView();
  ASSERT_NE(view, nullptr);
  Workbook& book = *client->rightUpper();
  const unsigned long sourceTab = book.totalPages() - 2;
  ASSERT_EQ(view->doit(IString("SET SYNONYM.SSHOW SET GLOBAL.SHOWN yes")), 0);
  const struct Way {
    const char* what;
    std::function<void()> focus;
  } ways[] = {
      {"its tab turned to", [&] { book.turnToPage(sourceTab); }},
      {"a mouse activation of the workbook",
       [&] { book.sendEvent(UserMessageHandler::kMouseActivate, 0ul, 0ul); }},
      {"asked as a client page", [&] { EXPECT_EQ(static_cast<CommonLumoPage*>(view)->setFocusedPage(), 0); }},
      {"the focus event", [&] { view->sendEvent(IMessageId::setFocus, 0ul, 0ul); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    // Another tab first, the outline taking the commands.
    book.turnToPage(0);
    pump();
    if (std::string(way.what) != "its tab turned to") book.turnToPage(sourceTab);
    pump();
    LumoClientWindow::focusedpage = client->treePage();
    view->doit(IString("SET GLOBAL.SHOWN no"));
    way.focus();
    pump();
    EXPECT_EQ(LumoClientWindow::focusedpage, view);
    EXPECT_EQ(view->query("GLOBAL.SHOWN").str(), "yes");
  }

  RefreshableQuillet bare(77, &book, &book, false);
  // No document: the editor has nothing to answer.
  ASSERT_EQ(bare.doitRC(IString("SSHOW")), -1);
  LumoClientWindow::focusedpage = client->treePage();
  bare.sendEvent(IMessageId::setFocus, 0ul, 0ul);
  EXPECT_EQ(LumoClientWindow::focusedpage, &bare);
  LumoClientWindow::focusedpage = client->treePage();
}

}  // namespace
