// The designer's client on designs of the corpus, headless: the workbook's
// tabs per group, the command dispatcher's routing, and the design page's
// drawing, selection, moves and alignment. (The designs are the corpus of
// DDS_CORPUS; SHEETPAGES_DIR holds the notebook library.)
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <set>
#include <sstream>

#include <QApplication>
#include <QFont>

#include "platform/classlib/gui/imenu.h"
#include "forms/formclient/client/room.h"
#include "forms/formclient/source/room.h"
#include "forms/formclient/tests/viewsfixture.h"
#include "forms/formclient/websettings/websettings.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/nodesettings.h"
#include "forms/formmodel/namedfield.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formshell/undostack.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/win/library.h"

// While armed, the next allocation of the size armed fails once, as a
// memory gone full does.
std::atomic<std::size_t> failingSize{0};

[[gnu::noinline]] void failAllocation() { throw std::bad_alloc(); }

void* operator new(std::size_t size) {
  std::size_t armed = failingSize.load(std::memory_order_relaxed);
  if (armed != 0 && size == armed && failingSize.compare_exchange_strong(armed, 0)) failAllocation();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Every other form takes the same heap, so a block any of them gives is
// freed by the deletes below (the library's temporary buffers come from the
// non-throwing form).
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

constexpr uint8_t kDisplay = 0, kPrinter = 1, kPhysicalFile = 4;

class ClientTest : public ViewsTest {
 protected:
  // The client shows nodes of the loaded design: it goes, then its frame,
  // before the design does (as the designer's frame lets a client go), also
  // when a test opens a second file.
  void closeWindows() override {
    client.reset();
    frame.reset();
  }
  FrameClient& open(const std::string& corpus, uint8_t kind) {
    loadCorpus(corpus, kind);
    frame = std::make_unique<IFrameWindow>(IString("Designer"), 0x1000);
    frame->sizeTo(ISize(1100, 800));
    client = std::make_unique<FrameClient>(frame.get());
    frame->setClient(client.get());
    frame->show();
    pump();
    return *client;
  }
  // Command 4264 (new record) or 4212 (paste of a copy) on a record the
  // outline shows in a group of its own: the group gets a second record.
  void recordJoinsTheGroup(unsigned long command) {
    open("dspf/ORDLIN.dds", kDisplay);
    ND_Group* group = makeGroup("LINFTR");
    IContainerControl& cnr = client->treePage()->container();
    AnynodeContainer* root = client->treePage()->rootContainer();
    ASSERT_NE(root, nullptr);
    cnr.expand(root);
    pump();
    AnynodeContainer* groupItem = root->findContainer(reinterpret_cast<anynode*>(group));
    ASSERT_NE(groupItem, nullptr);
    cnr.expand(groupItem);
    pump();
    AnynodeContainer* inGroup = nullptr;
    for (IContainerObject* object : cnr.allObjects())
      if (auto* c = dynamic_cast<AnynodeContainer*>(object); c && cnr.parentOf(c) == groupItem && c->anyNodePtr() &&
                                                             c->anyNodePtr()->pnode() == reinterpret_cast<anynode*>(record("LINFTR"))) {
        inGroup = c;
      }
    ASSERT_NE(inGroup, nullptr);
    for (IContainerObject* object : cnr.allObjects()) cnr.setSelected(object, false);
    cnr.setCursor(inGroup);
    cnr.setSelected(inGroup);
    pump();
    LumoClientWindow::focusedpage = client->treePage();
    GroupNode shown(group);
    ASSERT_EQ(shown.record(1ul), nullptr);
    if (command == 4212) {
      EXPECT_EQ(client->pageToExecuteThis(4211), 1);  // copy
    }
    EXPECT_EQ(client->pageToExecuteThis(command), 1);
    pump();
    ASSERT_NE(shown.record(1ul), nullptr) << recordNames();
    EXPECT_NE(shown.record(1ul), record("LINFTR"));
    LumoClientWindow::focusedpage = nullptr;
  }
  // A new group of the named records (blank-separated), as the user makes one.
  ND_Group* makeGroup(const std::string& records) {
    GroupNode group(nullptr);
    size_t start = 0;
    while (start < records.size()) {
      size_t end = records.find(' ', start);
      if (end == std::string::npos) end = records.size();
      group.addRecord(record(records.substr(start, end - start).c_str()), 0);
      start = end + 1;
    }
    pump();
    return group;
  }
  // Selects the node alone in the outline, as a click does (null: the file);
  // a field's record is expanded first.
  void selectInOutline(anynode* node) {
    IContainerControl& cnr = client->treePage()->container();
    AnynodeContainer* root = client->treePage()->rootContainer();
    ASSERT_NE(root, nullptr);
    cnr.expand(root);
    AnynodeContainer* item = node ? root->findContainer(node) : root;
    if (!item && node->nodeType == NT_FIELD) {
      AnynodeContainer* owner = root->findContainer(reinterpret_cast<anynode*>(reinterpret_cast<ND_Field*>(node)->fieldRecord));
      ASSERT_NE(owner, nullptr);
      cnr.expand(owner);
      pump();
      item = owner->findContainer(node);
    }
    ASSERT_NE(item, nullptr);
    for (IContainerObject* object : cnr.allObjects()) cnr.setSelected(object, false);
    cnr.setCursor(item);
    cnr.setSelected(item);
    pump();
  }
  std::string tabs() {
    std::string out;
    for (unsigned long i = 0; i < client->rightUpper()->totalPages(); ++i)
      out += (out.empty() ? "" : " ") + client->rightUpper()->tabText(i).str();
    return out;
  }
  // The design page showing the group's tab.
  DesignPage& showGroup(ND_Group* group) { return turnToGroup(*client->rightUpper(), group); }
  // "NAME row,col len" of every drawn field and constant of the record, in
  // drawing order; sample instances as "~row,col".
  std::string drawn(DesignArea& area, const char* recordName) {
    std::string out;
    for (const auto& g : area.graphics()) {
      if (g->record != record(recordName) || g->kind == DesignGraphic::windowBorder) continue;
      std::string name = g->kind == DesignGraphic::sample ? "~" : "";
      if (g->item) name += FieldNode(static_cast<ND_Field*>(g->item)).name().str();
      out += (out.empty() ? "" : "; ") + name + " " + std::to_string(g->row) + "," + std::to_string(g->col);
    }
    return out;
  }
  std::unique_ptr<IFrameWindow> frame;
  std::unique_ptr<FrameClient> client;
};

TEST_F(ClientTest, TheWorkbookHasATabPerGroupInFileOrderAndFollowsTheModel) {
  open("dspf/WINSEL.dds", kDisplay);
  EXPECT_EQ(tabs(), "Details Source Listing");
  EXPECT_EQ(client->rightUpper()->designPage(), nullptr);
  EXPECT_EQ(client->rightLower()->totalPages(), 4u);

  // Groups made while the design is open get their tabs, after the others.
  ND_Group* list = makeGroup("WHSSFL WHSCTL WHSFTR");
  ND_Group* dummy = makeGroup("DUMMY");
  const std::string first = GroupNode(list).name().str(), second = GroupNode(dummy).name().str();
  EXPECT_EQ(tabs(), "Details " + first + " " + second + " Source Listing");
  ASSERT_NE(client->rightUpper()->designPage(), nullptr);
  EXPECT_EQ(static_cast<ND_Group*>(client->rightUpper()->modelOf(1)->groupNode()), list);

  // A renamed group's tab takes the new name.
  GroupNode(list, nullptr, &CommonView::undoStack).setName(IString("LISTING"), 1);
  pump();
  EXPECT_EQ(tabs(), "Details LISTING " + second + " Source Listing");

  // Deleting one of two groups keeps the shared design page; the last takes it.
  FileNode(file).deleteGroup(dummy);
  pump();
  EXPECT_EQ(tabs(), "Details LISTING Source Listing");
  EXPECT_NE(client->rightUpper()->designPage(), nullptr);
  FileNode(file).deleteGroup(list);
  pump();
  EXPECT_EQ(tabs(), "Details Source Listing");
  EXPECT_EQ(client->rightUpper()->designPage(), nullptr);
}

// A group moved behind the next keeps its model and its tab stays on top;
// the client makes a group when the file has none and shows its tab.
TEST_F(ClientTest, AMovedGroupTakesItsTabAlongAndAFirstGroupIsShown) {
  open("dspf/ORDLIN.dds", kDisplay);
  client->flipToDesignPage();
  pump();
  ASSERT_EQ(client->rightUpper()->totalPages(), 4u);
  EXPECT_EQ(client->rightUpper()->topPage(), 1u);
  ND_Group* first = static_cast<ND_Group*>(FileNode(file).group(0));
  // The group made for the file holds its records, the subfile pair once,
  // and making it leaves nothing to undo.
  std::string held;
  for (unsigned long n = 0; GroupNode(first).record(n); ++n) held += GroupNode(first).recordName(n).str() + " ";
  EXPECT_EQ(held, "LINSFL LINCTL LINFTR ");
  EXPECT_TRUE(CommonView::undoStack.empty());
  ND_Group* second = makeGroup("LINFTR");
  const std::string a = GroupNode(first).name().str(), b = GroupNode(second).name().str();
  DesignModel* model = client->rightUpper()->modelOf(1);
  client->rightUpper()->turnToPage(1);
  pump();
  EXPECT_EQ(GroupNode(first).moveDown(), 1);
  pump();
  EXPECT_EQ(tabs(), "Details " + b + " " + a + " Source Listing");
  EXPECT_EQ(client->rightUpper()->modelOf(2), model);
  EXPECT_EQ(client->rightUpper()->topPage(), 2u);
  // The file has a group now: nothing more is made.
  client->flipToDesignPage();
  pump();
  EXPECT_EQ(client->rightUpper()->totalPages(), 5u);
}

// The pull-downs follow the document: Undo by the undo stack, the outline
// toggle checked while the workbook is alone, the design page's alignment
// by the selection.
TEST_F(ClientTest, PullDownsAreEnabledAndCheckedByTheSelection) {
  open("dspf/ORDLIN.dds", kDisplay);
  DesignArea& area = showGroup(makeGroup("LINSFL LINFTR")).area();
  IFrameWindow menuFrame(IString("menus"), 0x1001);
  IMenuBar bar(&menuFrame);
  for (unsigned long id : {4208ul, 4232ul, 4210ul, 4211ul, 4213ul, 4328ul, 4332ul}) bar.addText(id, IString("item"));
  auto update = [&] {
    for (unsigned long pulldown : {4205ul, 4218ul, 4326ul}) EXPECT_EQ(client->updateMenu(bar, pulldown), 1);
  };
  EXPECT_EQ(client->updateMenu(bar, 4184), 0);  // the File pull-down is the frame's
  update();
  EXPECT_FALSE(bar.isItemEnabled(4208));
  EXPECT_FALSE(bar.isItemEnabled(4213));
  EXPECT_FALSE(bar.isItemEnabled(4328));
  area.selectAtPoint(3, 15, 0);
  area.selectAtPoint(7, 7, 1);
  area.moveSelection(0, 1);
  update();
  EXPECT_TRUE(bar.isItemEnabled(4208));
  EXPECT_TRUE(bar.isItemEnabled(4213));
  EXPECT_TRUE(bar.isItemEnabled(4328));
  EXPECT_FALSE(bar.isItemChecked(4232));
  EXPECT_EQ(client->pageToExecuteThis(4232), 1);
  update();
  EXPECT_TRUE(bar.isItemChecked(4232));
}

// A physical file's Insert pull-down lists its record's fields to key, the
// key field checked; its items key and unkey through the dispatcher.
TEST_F(ClientTest, ThePhysicalFilesKeyFieldsSubmenuListsTheRecordsFields) {
  open("pf/CUSTMAST.dds", kPhysicalFile);
  IFrameWindow menuFrame(IString("menus"), 0x1001);
  IMenuBar bar(&menuFrame);
  LumoClientWindow::focusedpage = client->treePage();
  EXPECT_EQ(client->updateMenu(bar, 4256), 1);
  ASSERT_TRUE(bar.containsItem(4272));
  EXPECT_TRUE(bar.isItemEnabled(4272));
  ASSERT_TRUE(bar.containsItem(4471));
  EXPECT_EQ(bar.itemText(4471).str(), "CUSNO");
  EXPECT_TRUE(bar.isItemChecked(4471));
  EXPECT_EQ(bar.itemText(4472).str(), "CUSNAM");
  EXPECT_FALSE(bar.isItemChecked(4472));
  EXPECT_EQ(client->pageToExecuteThis(4472), 1);  // CUSNAM becomes a key field
  IMenuBar again(&menuFrame);
  EXPECT_EQ(client->updateMenu(again, 4256), 1);
  EXPECT_TRUE(again.isItemChecked(4472));
}

// Keying from a physical file's fields list toggles every field chosen in
// it: the keyed one loses its key, the others become keys; anything else
// chosen only sounds.
TEST_F(ClientTest, KeyingInAFieldsListTogglesEveryChosenField) {
  open("pf/CUSTMAST.dds", kPhysicalFile);
  ND_Record* custrec = record("CUSTREC");
  selectInOutline(reinterpret_cast<anynode*>(custrec));
  CommonDetailsViewPage* fields = client->rightUpper()->detailsPage();
  ASSERT_NE(fields, nullptr);
  ASSERT_EQ(fields->pageType(), 2);
  IContainerControl& cnr = fields->container();
  auto keyed = [&](const char* name) {
    RecordNode owner(custrec);
    for (unsigned i = 0; ND_Field* f = owner.field(i); ++i)
      if (std::string(f->fieldName) == name) return FieldNode(f).key() != nullptr;
    ADD_FAILURE() << name;
    return false;
  };
  ASSERT_TRUE(keyed("CUSNO"));
  ASSERT_FALSE(keyed("CUSNAM"));
  AnynodeContainer* cursor = nullptr;
  for (IContainerObject* object : cnr.allObjects()) {
    auto* c = dynamic_cast<AnynodeContainer*>(object);
    const std::string name = c && c->anyNodePtr() ? c->anyNodePtr()->name().str() : "";
    const bool chosen = name == "CUSNO" || name == "CUSNAM" || name == "CUSCTY";
    cnr.setSelected(object, chosen);
    if (chosen && !cursor) cursor = c;
  }
  ASSERT_NE(cursor, nullptr);
  cnr.setCursor(cursor);
  LumoClientWindow::focusedpage = fields;
  EXPECT_EQ(client->pageToExecuteThis(4273), 1);
  pump();
  EXPECT_FALSE(keyed("CUSNO"));
  EXPECT_TRUE(keyed("CUSNAM"));
  EXPECT_TRUE(keyed("CUSCTY"));
  EXPECT_FALSE(keyed("CUSAD1"));
}

// A continued field asked for at the screen's lower right corner is moved
// back so that all its lines and columns stay on the screen.
TEST_F(ClientTest, AContinuedFieldStaysOnTheScreen) {
  open("dspf/ORDLIN.dds", kDisplay);
  struct AtTheCorner : CommonLumoPage {
    ND_Record* at = nullptr;
    bool commandToExecute(unsigned long) override { return false; }
    FieldPosition* newFieldPosition(ND_Record*& record) override {
      record = at;
      auto* where = new FieldPosition();
      for (unsigned short size : {0, 1}) where->inDisplaySize(size).set(24, 78);
      return where;
    }
  } page;
  page.at = record("LINFTR");
  LumoClientWindow::focusedpage = &page;
  const CNTFLDSettings settings(IString("Creation Default"));
  const unsigned width = settings.width(), lines = (settings.length() - 1) / width + 1;
  std::set<void*> before;
  for (void* f = QryFirst(page.at, NT_FIELD); f; f = QryNxt(f)) before.insert(f);
  EXPECT_EQ(client->pageToExecuteThis(4278), 1);
  LumoClientWindow::focusedpage = client->treePage();
  ND_Field* made = nullptr;
  for (void* f = QryFirst(page.at, NT_FIELD); f; f = QryNxt(f))
    if (!before.count(f)) made = static_cast<ND_Field*>(f);
  ASSERT_NE(made, nullptr) << CommonView::frameMessage().str();
  EXPECT_EQ(made->row[0], static_cast<int16_t>(24 - lines + 1));
  EXPECT_EQ(made->col[0], static_cast<int16_t>(80 - width + 1));
}

// A new record made from a record the outline shows in a group joins that
// group; so does a record pasted onto it.
TEST_F(ClientTest, ANewRecordJoinsTheGroupOfTheRecordItIsMadeFrom) { recordJoinsTheGroup(4264); }
TEST_F(ClientTest, ARecordPastedOntoARecordInAGroupJoinsTheGroup) { recordJoinsTheGroup(4212); }

// A field pasted into a relatively spaced printer record is spaced as the
// record is: it prints from the record's first line, without a row of its own.
TEST_F(ClientTest, AFieldPastedIntoARelativePrinterRecordTakesNoRow) {
  open("prtf/INVOICE.dds", kPrinter);
  ND_Record* address = record("INVADR");
  ND_Field* invno = nullptr;
  for (void* f = QryFirst(address, NT_FIELD); f; f = QryNxt(f))
    if (std::string(static_cast<ND_Field*>(f)->fieldName) == "INVNO") invno = static_cast<ND_Field*>(f);
  ASSERT_NE(invno, nullptr);
  selectInOutline(reinterpret_cast<anynode*>(invno));
  LumoClientWindow::focusedpage = client->treePage();
  EXPECT_EQ(client->pageToExecuteThis(4211), 1);  // copy
  ND_Record* columns = record("INVCOL");
  selectInOutline(reinterpret_cast<anynode*>(columns));
  LumoClientWindow::focusedpage = client->treePage();
  EXPECT_EQ(client->pageToExecuteThis(4212), 1);  // paste
  pump();
  ND_Field* pasted = nullptr;
  for (void* f = QryFirst(columns, NT_FIELD); f; f = QryNxt(f))
    if (std::string(static_cast<ND_Field*>(f)->fieldName) == "INVNO") pasted = static_cast<ND_Field*>(f);
  ASSERT_NE(pasted, nullptr);
  EXPECT_LT(pasted->row[0], 1);
  EXPECT_LT(pasted->row[1], 1);
  EXPECT_EQ(pasted->relRowStart, 1);
  LumoClientWindow::focusedpage = nullptr;
}

// A list page's View pull-down offers the container view not shown.
TEST_F(ClientTest, TheViewPullDownOffersTheListsOtherView) {
  open("dspf/ORDLIN.dds", kDisplay);
  selectInOutline(nullptr);
  CommonDetailsViewPage* records = client->rightUpper()->detailsPage();
  ASSERT_NE(records, nullptr);
  LumoClientWindow::focusedpage = records;
  IFrameWindow menuFrame(IString("menus"), 0x1001);
  for (unsigned long shown : {4315ul, 4316ul, 4315ul}) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(client->pageToExecuteThis(shown), 1);
    IMenuBar bar(&menuFrame);
    EXPECT_EQ(client->updateMenu(bar, 4218), 1);
    ASSERT_TRUE(bar.containsItem(4315) && bar.containsItem(4316));
    EXPECT_EQ(bar.isItemEnabled(4315), shown != 4315);
    EXPECT_EQ(bar.isItemEnabled(4316), shown != 4316);
  }
}

// Subfile instances inside the control record's window: the first
// instance is the subfile's own fields, the other seven are samples.
TEST_F(ClientTest, TheDesignPageDrawsAWindowWithItsSubfileInstances) {
  open("dspf/WINSEL.dds", kDisplay);
  ND_Group* group = makeGroup("WHSSFL WHSFTR");  // a subfile brings its control record
  DesignPage& page = showGroup(group);
  EXPECT_EQ(LumoClientWindow::focusedpage, &page);
  DesignArea& area = page.area();
  EXPECT_EQ(area.rows(), 24);
  EXPECT_EQ(area.columns(), 80);
  // WINDOW(6 20 14 38): the border and the window's first position.
  const DesignGraphic* border = nullptr;
  for (const auto& g : area.graphics())
    if (g->kind == DesignGraphic::windowBorder) border = g.get();
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->record, record("WHSCTL"));
  EXPECT_EQ(border->row, 6);
  EXPECT_EQ(border->col, 20);
  EXPECT_EQ(border->height, 16);
  EXPECT_EQ(drawn(area, "WHSCTL"), " 7,23;  9,23;  9,27;  9,32");
  const std::string subfile = drawn(area, "WHSSFL");
  EXPECT_EQ(subfile.substr(0, 38), "WOPT 10,23; WHCODE 10,26; WHNAME 10,31");
  EXPECT_NE(subfile.find("~ 17,31"), std::string::npos) << subfile;
  EXPECT_EQ(subfile.find("~ 18,"), std::string::npos) << subfile;
  EXPECT_EQ(drawn(area, "WHSFTR"), " 19,23");
  // Colours and attributes as the keywords give them.
  for (const auto& g : area.graphics()) {
    const TextGraphic* text = textOf(g.get());
    if (g->record == record("WHSCTL") && text && text->text.str() == "Opt") {
      EXPECT_EQ(g->attributes & designattr::HI, designattr::HI);
    }
    if (g->record == record("WHSCTL") && text && text->text.str() == "1=Select") {
      EXPECT_EQ(g->color, designcolor::blue);
    }
  }
  picture(*frame, "winsel_client.png");
  picture(area, "winsel_design.png");
}

// A window's pop-up offers new fields and help for the window's record; a
// named field chosen from it goes into the record at the caret, inside the
// window, and the design still verifies.
TEST_F(ClientTest, TheWindowsPopUpInsertsAFieldIntoTheWindowsRecord) {
  open("dspf/WINSEL.dds", kDisplay);
  DesignPage& page = showGroup(makeGroup("WHSSFL WHSFTR"));
  DesignArea& area = page.area();
  // The border's top left corner: WINDOW(6 20 14 38).
  const IEventData corner(static_cast<unsigned short>(19 * DesignFont::cellWidth + DesignFont::halfWidth),
                          static_cast<unsigned short>(5 * DesignFont::cellHeight + DesignFont::halfHeight));
  area.sendEvent(IMessageId::button2Down, 0, corner);
  area.sendEvent(IMessageId::button2Up, 0, corner);
  ASSERT_NE(area.selection().current(), nullptr);
  ASSERT_EQ(area.selection().current()->kind, DesignGraphic::windowBorder);
  IMenu* menu = page.lastPopUp();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->defaultItem(), 4306u);
  for (unsigned long id : {4377ul, 4275ul, 4277ul, 4278ul, 4279ul, 4284ul, 4293ul, 4311ul})
    EXPECT_TRUE(menu->containsItem(id) && menu->isItemEnabled(id)) << id;
  EXPECT_FALSE(menu->containsItem(4289));  // a printer file's page number
  EXPECT_FALSE(menu->containsItem(4327));  // no arrangement of a window
  ASSERT_EQ(DesignModel::pCurrentRls()->rlsRecord, record("WHSCTL"));
  // A named field at a free cell inside the window.
  const size_t before = fieldNames("WHSCTL").size();
  area.moveCaret(8, 40);
  EXPECT_EQ(client->pageToExecuteThis(4277), 1);
  pump();
  const std::vector<std::string> names = fieldNames("WHSCTL");
  ASSERT_EQ(names.size(), before + 1);
  FieldNode made(field("WHSCTL", names.back().c_str()));
  // In the window's own rows and columns: below its top line, right of its
  // left border and the blank after it.
  EXPECT_EQ(made.row(0), 8u - 6u);
  EXPECT_EQ(made.column(0), 40u - 21u);
  const std::string written = source();
  client.reset();
  loadText(written, kDisplay);  // verifies with no error
}

// Moves and alignment change the model's positions, stay inside the
// window, and come back with one Undo each.
TEST_F(ClientTest, MovesAndAlignmentChangeTheModelAndUndoRestoresThem) {
  open("dspf/ORDLIN.dds", kDisplay);
  ND_Group* group = makeGroup("LINSFL LINFTR");
  DesignArea& area = showGroup(group).area();
  FieldNode cordno(field("LINCTL", "CORDNO"));
  ASSERT_EQ(cordno.row(0), 3u);
  ASSERT_EQ(cordno.column(0), 15u);
  ASSERT_EQ(area.selectAtPoint(3, 17, 0), 1);
  ASSERT_EQ(area.selection().graphics().size(), 1u);
  EXPECT_EQ(area.selection().current()->item, static_cast<void*>(field("LINCTL", "CORDNO")));
  EXPECT_EQ(DesignModel::pCurrentRls()->rlsRecord, record("LINCTL"));
  EXPECT_EQ(area.moveSelection(1, 3), 1);
  EXPECT_EQ(cordno.row(0), 4u);
  EXPECT_EQ(cordno.column(0), 18u);
  EXPECT_EQ(area.graphicOf(field("LINCTL", "CORDNO"))->col, 18);
  EXPECT_EQ(area.selection().graphics().size(), 1u);  // the selection survives the new layout
  // Off the screen: refused, nothing moves.
  EXPECT_EQ(area.moveSelection(0, -30), 0);
  EXPECT_EQ(cordno.column(0), 18u);
  EXPECT_EQ(client->pageToExecuteThis(4208), 1);
  EXPECT_EQ(cordno.row(0), 3u);
  EXPECT_EQ(cordno.column(0), 15u);

  // Align to the anchor's first column: the second row moves, the anchor's row stays.
  auto at = [&](const char* recordName, const char* name) { return area.graphicOf(field(recordName, name)); };
  TextGraphic* order = area.graphicAt(3, 2);  // 'Order . . :'
  ASSERT_NE(order, nullptr);
  area.selectAtPoint(order->row, order->col, 0);
  area.selectAtPoint(at("LINCTL", "CCUSNM")->row, at("LINCTL", "CCUSNM")->col, 1);
  ASSERT_EQ(area.selection().graphics().size(), 2u);
  // Both on row 3: nothing to align.
  EXPECT_EQ(area.alignSelected(DesignArea::alignLeft), 0);
  area.selectAtPoint(at("LINSFL", "LITEM")->row, at("LINSFL", "LITEM")->col, 1);
  EXPECT_TRUE(client->pageToExecuteThis(4328));
  EXPECT_EQ(FieldNode(field("LINSFL", "LITEM")).column(0), 2u);
  EXPECT_EQ(FieldNode(field("LINCTL", "CCUSNM")).column(0), 25u);
  EXPECT_EQ(client->pageToExecuteThis(4208), 1);
  EXPECT_EQ(FieldNode(field("LINSFL", "LITEM")).column(0), 7u);
  picture(area, "ordlin_design.png");
}

// Typing over a field changes what its kind lets the text change: a
// character field's length, a numeric field's length and decimals, a
// constant's text; a text the kind refuses leaves the field as it was.
TEST_F(ClientTest, TypingOverAFieldChangesItsLengthOrText) {
  open("dspf/ORDLIN.dds", kDisplay);
  DesignArea& area = showGroup(makeGroup("LINSFL LINFTR")).area();
  auto typeAt = [&](int row, int col, const std::string& text) {
    area.selectAtPoint(row, col, 0);
    for (char c : text) area.typeAtCaret(c);
    return area.endPendingEdit();
  };
  const struct {
    const char* record;
    const char* field;
    int row, col;
    const char* typed;
    int taken;
    unsigned length, decimals;
  } cases[] = {
      {"LINSFL", "LITEM", 7, 7, "ABCDEFGHIJKLMNOPQR", 1, 18, 0},  // 15A typed out to 18
      // LITEM's three more characters move the fields behind it from 56 and 66.
      {"LINSFL", "LQTY", 7, 59, "1234.56", 1, 6, 2},              // 7Y 0 becomes 6 with 2 decimals
      {"LINSFL", "LPRICE", 7, 69, "x", 0, 9, 2},                  // a letter in a number: refused as typed
  };
  for (const auto& c : cases) {
    FieldNode node(field(c.record, c.field));
    EXPECT_EQ(node.column(0), unsigned(c.col)) << c.field;
    EXPECT_EQ(typeAt(c.row, c.col, c.typed), c.taken) << c.field;
    EXPECT_EQ(node.length(), c.length) << c.field;
    EXPECT_EQ(node.decimals(), c.decimals) << c.field;
  }
  EXPECT_NE(source().find("LITEM         18A  B  7  7"), std::string::npos) << linesWith(source(), "LITEM");
  // A constant takes the typed text over its own; a backspace shortens it.
  area.selectAtPoint(23, 2, 0);
  for (char c : std::string("F3=End")) area.typeAtCaret(c);
  area.backspaceAtCaret();
  area.typeAtCaret('\'');
  EXPECT_EQ(area.isEditing(), 1);
  EXPECT_EQ(area.endPendingEdit(), 1);
  EXPECT_EQ(linesWith(source(), "F3="), "     A                                 23  2'F3=En''   F4=Prompt   F12=Cancel'\n");
  EXPECT_EQ(area.graphicAt(23, 2)->text.str(), "F3=En'   F4=Prompt   F12=Cancel");
  // A sample instance of the subfile is no field to type over.
  area.selectAtPoint(8, 7, 0);
  EXPECT_EQ(area.typeAtCaret('X'), 0);
  EXPECT_EQ(area.isEditing(), 0);
}

// A text taken over as a field's sample, by the field's kind: a number's
// digits give its length and decimals (blanks pad, a trailing or leading
// minus signs it, any other character refuses it); a refused text leaves
// the sample as it was.
TEST_F(ClientTest, ATypedSampleGivesANumbersLengthAndDecimals) {
  open("dspf/ORDLIN.dds", kDisplay);
  const struct {
    const char* field;
    const char* typed;
    int taken;
    unsigned length, decimals;
    const char* sample;  // the field's first sample afterwards
  } cases[] = {
      {"LQTY", "12 4", 1, 4, 0, "1294"},
      {"LQTY", "  123-", 1, 5, 0, "99123-"},
      {"LPRICE", "1234.5", 1, 5, 1, "1234.5"},
      {"LQTY", "1-2", 0, 5, 0, nullptr},
  };
  for (const auto& c : cases) {
    ND_Field* f = field("LINSFL", c.field);
    ASSERT_NE(f, nullptr) << c.field;
    const std::string before = f->fieldText && f->fieldText->text ? f->fieldText->text : "";
    EXPECT_EQ(DesignArea::initiateFieldTextChange(f, c.typed), c.taken) << c.typed;
    FieldNode node(f);
    EXPECT_EQ(node.length(), c.length) << c.typed;
    EXPECT_EQ(node.decimals(), c.decimals) << c.typed;
    ASSERT_NE(f->fieldText, nullptr) << c.typed;
    EXPECT_EQ(std::string(f->fieldText->text ? f->fieldText->text : ""), c.sample ? c.sample : before.c_str()) << c.typed;
  }
  const std::string written = source();
  EXPECT_NE(written.find("LQTY           5Y 0B"), std::string::npos) << linesWith(written, "LQTY");
  client.reset();
  frame.reset();
  loadText(written, kDisplay);  // still valid DDS
}

// Packed, binary and hexadecimal fields take a typed text without a change
// of length or sample; a float's digits give its length and decimals.
TEST_F(ClientTest, TypedTextsOverPackedBinaryHexAndFloatFields) {
  // Name, length and type letter, decimals, usage and place of a field line.
  const auto line = [](const char* name, const char* size, const char* place) {
    std::string text = std::string("     A            ") + name;
    text.resize(29, ' ');
    return text + size + place + "\n";
  };
  ASSERT_NE(loadText("     A          R REC\n" + line("PK", "    7Y 2", "B  2  2") + line("BN", "    9Y 0", "B  3  2") +
                         line("HX", "    4Y 0", "B  4  2") + line("FL", "    9F 3", "B  5  2"),
                     kDisplay),
            nullptr);
  const struct {
    const char* field;
    FldTypes type;
    const char* typed;
    unsigned length, decimals;
  } cases[] = {
      {"PK", FT_PACKED, "12", 7, 2},
      {"BN", FT_BINARY, "1", 9, 0},
      {"HX", FT_HEXADECIMAL, "FF", 4, 0},
      {"FL", FT_FLOAT_SINGLE, "1234.56E3", 6, 2},
  };
  for (const auto& c : cases) {
    ND_Field* f = field("REC", c.field);
    ASSERT_NE(f, nullptr) << c.field;
    if (c.type != FT_FLOAT_SINGLE) f->fieldKind = static_cast<uint8_t>(c.type);
    ASSERT_EQ(FieldNode(f).fieldType(), unsigned(c.type)) << c.field;
    EXPECT_EQ(DesignArea::initiateFieldTextChange(f, c.typed), 1) << c.field;
    FieldNode node(f);
    EXPECT_EQ(node.length(), c.length) << c.field;
    EXPECT_EQ(node.decimals(), c.decimals) << c.field;
  }
}

// A date field keeps its format's length; a text without digits becomes
// its sample.
TEST_F(ClientTest, ATypedSampleOfADateKeepsItsLength) {
  open("dspf/CONTRACT.dds", kDisplay);
  ND_Field* f = field("CTRSFL", "CSTART");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(DesignArea::initiateFieldTextChange(f, "YYYY-MM-DD"), 1);
  EXPECT_EQ(FieldNode(f).length(), 10u);
  EXPECT_STREQ(f->fieldText->text, "YYYY-MM-DD");
}

TEST(SampleRecognisers, TellPatternsFloatsEditCodesAndDates) {
  const struct {
    const char* text;
    int kind;  // parseFieldPattern's answer
    unsigned length, decimals;
    char usage;
  } patterns[] = {
      {"+9(7,2)", 10, 7, 2, 'B'}, {"+i(10)", 9, 10, 0, 'I'}, {"+o(10)", 9, 10, 0, 'O'}, {"+9(5)E", 11, 5, 0, 'B'},
      {"+9(5)D", 12, 5, 0, 'B'},  {"+I(5)E", 0, 0, 0, ' '},  {"+9(5)      ", 0, 0, 0, ' '}, {"+9(5)     ", 10, 5, 0, 'B'},
      {"+3(4)", 10, 4, 0, 'I'},   {"+b(3,1)", 0, 0, 0, ' '}, {"Name", 0, 0, 0, ' '},
  };
  for (const auto& p : patterns) {
    unsigned length = 0, decimals = 0;
    char usage = ' ';
    EXPECT_EQ(convert::parseFieldPattern(p.text, length, decimals, usage, false), p.kind) << p.text;
    if (!p.kind) continue;
    EXPECT_EQ(length, p.length) << p.text;
    EXPECT_EQ(decimals, p.decimals) << p.text;
    EXPECT_EQ(usage, p.usage) << p.text;
  }
  unsigned length = 0, decimals = 0;
  char usage = ' ';
  convert::parseFieldPattern("+i(10)", length, decimals, usage, true);
  EXPECT_EQ(usage, 'O');  // printer fields are output only
  for (const char* yes : {"1.5E3", "1.5D3", "-2e-4", " 12E+123 "}) EXPECT_EQ(convert::isFloatLiteral(yes, '.'), 1) << yes;
  for (const char* no : {"1.5", "E3", "1.5E", "1.5E1234", "1,5E3"}) EXPECT_EQ(convert::isFloatLiteral(no, '.'), 0) << no;
  const struct {
    const char* text;
    char code;
  } codes[] = {{"1,234.56-", 'J'}, {"1234.56CR", 'C'}, {"-1,234", 'N'}, {"1,234.56", '1'}, {"123.45", '3'},
               {"12/31/99", ' '},  {"ABC", ' '},       {"-123", 'P'}};
  for (const auto& c : codes) EXPECT_EQ(convert::editCodeOfSample(c.text), c.code) << c.text;
  EXPECT_EQ(convert::dateEditCodeOfSample("12/31/99"), 'Y');
  EXPECT_EQ(convert::dateEditCodeOfSample("1/1/2"), ' ');
  // How a sample is edited: a code where one fits, else the edit word the
  // sample shows; plain digits need neither, a word alone no field.
  const struct {
    const char* text;
    int result;
    const char* editing;
  } editings[] = {{"12345", 1, ""},        {"1,234.56-", 1, "J"},        {"12/31/99", 1, "Y"},
                  {"999-99-9999", 1, "   -  -    "}, {"0.  /  ", 1, "0."}, {"Idle", 0, ""},
                  {"*9.99", 1, "3"},       {"*9.99*", 1, "  .  *"}};
  for (const auto& e : editings) {
    std::string editing;
    EXPECT_EQ(convert::editingOfSample(e.text, editing), e.result) << e.text;
    EXPECT_EQ(editing, e.editing) << e.text;
  }
}

// A constant made at the caret, typed over and converted: the field's
// kind, length, usage and edit code come from the typed sample.
TEST_F(ClientTest, AConstantTypedAsASampleBecomesAField) {
  open("dspf/ORDLIN.dds", kDisplay);
  DesignPage& page = showGroup(makeGroup("LINSFL LINFTR"));
  DesignArea& area = page.area();
  const struct {
    int row, col;
    const char* typed;
    const char* source;  // the new field's line
  } cases[] = {
      {21, 40, "+9(7,2)", "7Y 2B 21 40EDTCDE(3)"},
      {22, 40, "1,234.56-", "6Y 2B 22 40EDTCDE(J)"},
      {24, 40, "Idle", "4A  I 24 40"},
      {21, 60, "999-99-9999", "9Y 0B 21 60EDTWRD('   -  -    ')"},
      {22, 60, "$1,234.56", "6Y 2B 22 60EDTCDE(1 $)"},
      {24, 60, "12/31/99", "6Y 0B 24 60EDTCDE(Y)"},
  };
  for (const auto& c : cases) {
    area.selectAtPoint(23, 2, 0);  // the footer record is the current one
    area.moveCaret(c.row, c.col);
    ASSERT_EQ(client->pageToExecuteThis(4285), 1) << c.typed;  // a new text constant at the caret
    pump();
    ASSERT_NE(area.graphicAt(c.row, c.col), nullptr) << c.typed;
    area.moveCaret(c.row, c.col);
    const std::string typed = c.typed;
    for (char ch : typed) area.typeAtCaret(ch);
    // The rest of the new constant's text goes with Delete.
    while (area.deleteAtCaret()) {
    }
    // Converting ends the typing and takes the constant at the caret, not
    // the footer's constant selected before.
    area.moveCaret(c.row, c.col);
    EXPECT_EQ(client->pageToExecuteThis(4375), 1);
    TextGraphic* g = area.graphicAt(c.row, c.col);
    ASSERT_NE(g, nullptr) << c.typed;
    EXPECT_EQ(g->kind, DesignGraphic::field) << c.typed;
    const std::string line = linesWith(source(), std::to_string(c.row) + " " + std::to_string(c.col));
    EXPECT_NE(line.find(c.source), std::string::npos) << c.typed << "\n" << line;
  }
  picture(area, "ordlin_converted.png");
  // A constant of a locked record stays a constant, and the user is told.
  area.selectAtPoint(23, 2, 0);
  area.moveCaret(23, 2);
  TextGraphic* footer = area.graphicAt(23, 2);
  ASSERT_NE(footer, nullptr);
  ASSERT_EQ(footer->kind, DesignGraphic::constant);
  LockNode(record("LINFTR"));
  EXPECT_EQ(client->pageToExecuteThis(4375), 1);
  UnLockNode(record("LINFTR"));
  ASSERT_NE(area.graphicAt(23, 2), nullptr);
  EXPECT_EQ(area.graphicAt(23, 2)->kind, DesignGraphic::constant);
  EXPECT_NE(CommonView::frameMessage().str().find("locked"), std::string::npos) << CommonView::frameMessage().str();
  // The design with its new fields is valid DDS.
  const std::string written = source();
  client.reset();
  frame.reset();
  loadText(written, kDisplay);
}

// A printer file's records follow one another down the page by their
// skip and space keywords.
TEST_F(ClientTest, APrinterPageLaysRecordsOutByTheirSpacing) {
  open("prtf/INVOICE.dds", kPrinter);
  ND_Group* group = makeGroup("INVHDR INVADR INVCOL INVLIN INVTOT");
  DesignArea& area = showGroup(group).area();
  EXPECT_EQ(area.columns(), 132);
  // SKIPB(3) SPACEA(2): the heading on line 3, the address block from line 6
  // (line n of the page is row n + 1, under the page's top line).
  EXPECT_EQ(drawn(area, "INVHDR"), " 4,2;  4,60;  4,66");  // PAGNBR is a constant
  EXPECT_EQ(drawn(area, "INVADR"), " 7,2; INVNO 7,15;  7,40; INVDAT 7,46; BILNAM 9,2; BILAD1 10,2; BILAD2 11,2; BILCTY 12,2; BILST 12,28; BILZIP 12,31");
  EXPECT_EQ(drawn(area, "INVLIN").substr(0, 10), "LITEM 15,2");
  for (const auto& g : area.graphics()) {
    if (!g->isSelectable()) continue;
    EXPECT_NE(dynamic_cast<const PrinterTextGraphic*>(g.get()), nullptr) << "a printed text";
  }
  picture(area, "invoice_design.png");
  // An item does not go to a line where its record would not print it:
  // above its record's first line, or onto a line whose field it would
  // push along; both are refused silently.
  ASSERT_EQ(area.selectAtPoint(7, 15, 0), 1);
  for (int rows : {-1, 2}) {
    CommonView::displayFrameMessage(IString());
    EXPECT_EQ(area.moveSelection(rows, 0), 0) << rows;
    EXPECT_EQ(CommonView::frameMessage().str(), "") << rows;
  }
  // Nothing moved, and the field is still selected.
  const std::string after = drawn(area, "INVADR");
  EXPECT_NE(after.find("INVNO 7,15"), std::string::npos) << after;
  EXPECT_TRUE(area.selection().isSelected(area.graphicAt(7, 15)));
}

// What the dispatcher does with a command: the focused page first, then
// the client's own table; ids outside it go back to the frame.
TEST_F(ClientTest, CommandsReachTheFocusedPageFirstThenTheClientsTable) {
  struct TakesEverything : CommonLumoPage {
    std::vector<unsigned long> seen;
    bool commandToExecute(unsigned long id) override {
      seen.push_back(id);
      return true;
    }
  } page;
  open("dspf/ORDLIN.dds", kDisplay);
  LumoClientWindow::focusedpage = nullptr;
  EXPECT_EQ(client->pageToExecuteThis(4208), 0);

  LumoClientWindow::focusedpage = &page;
  EXPECT_EQ(client->pageToExecuteThis(4265), 1);
  EXPECT_EQ(page.seen, std::vector<unsigned long>{4265});

  // On the outline: the client's table.
  LumoClientWindow::focusedpage = client->treePage();
  const struct {
    unsigned long id;
    int result;
  } table[] = {
      {4265, 0}, {4267, 0}, {5472, 0},  // between the record kinds, past the key items
      {4208, 1},                        // undo with nothing to undo
      {4273, 1},                        // key fields with no field named
      {4389, 0},                        // special pages: no such library here
      {4424, 1}, {4425, 1},             // forwarded to the workbook's top page
      {4380, 0}, {4381, 0},             // the generator needs a host member
  };
  for (const auto& row : table) {
    const size_t shown = boxes.size();
    EXPECT_EQ(client->pageToExecuteThis(row.id), row.result) << row.id;
    // The special-pages library is not there: the failed load is told.
    if (row.id == 4389) {
      EXPECT_EQ(boxes.size(), shown + 1);
    }
  }
  EXPECT_EQ(CommonView::undoButtonEnabled(), 0);
  EXPECT_EQ(LumoClientWindow::focusedpage, client->treePage());
  // The client reaches the page through formclient's own entries, bound by name.
  plat::Library self("formclient");
  const auto focused = self.proc<CommonLumoPage* (*)()>("focusedPage");
  const auto listPage = self.proc<LumoPage* (*)(LumoPage*)>("pageMemFunc");
  ASSERT_TRUE(focused && listPage);
  EXPECT_EQ(focused(), client->treePage());
  EXPECT_EQ(listPage(client->treePage()), client->treePage());
  EXPECT_EQ(client->commonPage(&page), &page);
  LumoClientWindow::focusedpage = nullptr;
}

// Copy and paste of a record through the outline, and a cut that one Undo
// brings back: the commands travel the dispatcher to the client's clipboard.
// Copy on a details page copies its chosen rows; with none chosen, the node
// whose children the page lists.
TEST_F(ClientTest, CopyOnADetailsPageWithoutAChoiceCopiesTheListedNode) {
  open("dspf/ORDLIN.dds", kDisplay);
  selectInOutline(reinterpret_cast<anynode*>(record("LINFTR")));
  CommonDetailsViewPage* fields = client->rightUpper()->detailsPage();
  ASSERT_NE(fields, nullptr);
  ASSERT_EQ(fields->pageType(), 2);
  IContainerControl& cnr = fields->container();
  ASSERT_FALSE(cnr.allObjects().empty());
  for (IContainerObject* o : cnr.allObjects()) cnr.setSelected(o, false);
  cnr.setSelected(cnr.allObjects().front());
  LumoClientWindow::focusedpage = fields;
  EXPECT_TRUE(fields->commandToExecute(4211));
  const char field = client->clipBoard().copiedObjectType();
  EXPECT_NE(field, 1);  // a row of the record: no record
  for (IContainerObject* o : cnr.allObjects()) cnr.setSelected(o, false);
  EXPECT_TRUE(fields->commandToExecute(4211));
  EXPECT_EQ(client->clipBoard().copiedObjectType(), 1);
  LumoClientWindow::focusedpage = nullptr;
}

TEST_F(ClientTest, CopyPasteAndCutOfARecordThroughTheOutline) {
  open("dspf/ORDLIN.dds", kDisplay);
  LumoTreeViewPage& tree = *client->treePage();
  auto choose = [&](const char* name) {
    AnynodeContainer* root = tree.rootContainer();
    if (!tree.container().isExpanded(root)) tree.container().expand(root);
    AnynodeContainer* c = root->findContainer(reinterpret_cast<anynode*>(record(name)));
    ASSERT_NE(c, nullptr) << name;
    for (IContainerObject* o : tree.container().allObjects()) tree.container().setSelected(o, false);
    tree.container().setCursor(c);
    tree.container().setSelected(c);
    LumoClientWindow::focusedpage = &tree;
  };
  const std::string before = recordNames();
  choose("LINFTR");
  EXPECT_EQ(client->pageToExecuteThis(4211), 1);  // copy
  EXPECT_EQ(client->clipBoard().copiedObjectType(), 1);
  EXPECT_EQ(client->pageToExecuteThis(4212), 1);  // paste beside it
  pump();
  EXPECT_EQ(recordNames().size() > before.size(), true) << recordNames();
  const std::string pasted = recordNames();

  choose("LINFTR");
  EXPECT_EQ(client->pageToExecuteThis(4210), 1);  // cut
  pump();
  EXPECT_EQ(record("LINFTR"), nullptr) << recordNames();
  choose("LINSFL");
  EXPECT_EQ(client->pageToExecuteThis(4208), 1);  // one Undo brings it back
  pump();
  EXPECT_NE(record("LINFTR"), nullptr) << recordNames();
  EXPECT_EQ(recordNames(), pasted);
  LumoClientWindow::focusedpage = nullptr;
}

// The source page shows the design's source read-only; the edit mode makes
// it editable and tells the frame; the return writes the edited text to a
// checkpoint file of its own, which loads as the changed design.
TEST_F(ClientTest, TheSourcePageEditsTheDesignsSourceAndHandsItBack) {
  struct FrameMessages : IHandler {
    std::vector<unsigned long> seen;
    bool dispatchHandlerEvent(IEvent& event) override {
      if (event.eventId() == 1190 || event.eventId() == 1191) seen.push_back(event.eventId());
      return false;
    }
  } told;
  open("dspf/ORDLIN.dds", kDisplay);
  told.handleEventsFor(frame.get());
  client->rightUpper()->turnToPage(1);  // the source tab
  pump();
  SourceEditView* view = client->sourceView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(LumoClientWindow::focusedpage, view);
  EXPECT_EQ(client->rightUpper()->pageWindow(1), view);
  const std::string work = view->workFile();
  EXPECT_EQ(std::filesystem::status(work).permissions() & std::filesystem::perms::group_read, std::filesystem::perms::none);
  std::ifstream shown(work);
  const std::string text((std::istreambuf_iterator<char>(shown)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("SFLPAG(0014)"), std::string::npos);
  EXPECT_EQ(view->query("READONLY").str(), "ON");
  EXPECT_EQ(view->hasChanges(), 0);
  picture(*frame, "ordlin_source.png");

  EXPECT_EQ(client->pageToExecuteThis(SourceEditView::editCommand), 1);
  EXPECT_EQ(client->editModeState(0), 1u);
  EXPECT_EQ(view->query("READONLY").str(), "OFF");
  ASSERT_EQ(view->doit(IString("FIND SFLPAG(0014)")), 0);
  const std::string line = view->query("CONTENT").str();
  const size_t at = line.find("SFLPAG(0014)");
  ASSERT_NE(at, std::string::npos) << line;
  std::string edited = line;
  edited.replace(at, 12, "SFLPAG(0010)");
  EXPECT_EQ(view->doit(IString("SET CONTENT " + edited)), 0);
  EXPECT_EQ(view->hasChanges(), 1);
  EXPECT_EQ(client->pageToExecuteThis(SourceEditView::returnCommand), 1);
  pump();
  EXPECT_EQ(client->editModeState(0), 0u);
  EXPECT_EQ(told.seen, (std::vector<unsigned long>{1190, 1191}));
  const std::string checkpoint = view->checkpointFile();
  ASSERT_FALSE(checkpoint.empty());
  EXPECT_NE(checkpoint, work);
  told.stopHandlingEventsFor(frame.get());

  // What the frame does with the checkpoint: the design loads from it.
  std::ifstream saved(checkpoint);
  const std::string edited_source((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  client.reset();
  frame.reset();
  EXPECT_FALSE(std::filesystem::exists(work));  // the page's files go with it
  loadText(edited_source, kDisplay);
  EXPECT_NE(linesWith(source(), "SFLPAG"), "");
  EXPECT_NE(linesWith(source(), "SFLPAG").find("SFLPAG(0010)"), std::string::npos) << linesWith(source(), "SFLPAG");
}

// The listing tab makes its page once and reloads it on later visits; a
// design never verified shows the two placeholder lines.
TEST_F(ClientTest, TheListingPageIsMadeOnceAndShowsTheListing) {
  open("dspf/ORDLIN.dds", kDisplay);
  // The listing the verifier wrote at the load, named as the source names it.
  std::string named = (dir.path() / "src.lst").string();
  file->listingName = named.data();
  Workbook& book = *client->rightUpper();
  const std::string listing = ListingPage::listingFileName();
  EXPECT_EQ(listing, named);
  ASSERT_FALSE(listing.empty());
  book.turnToPage(book.totalPages() - 1);
  pump();
  ListingPage* page = book.listingPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(book.pageWindow(book.totalPages() - 1), page);
  EXPECT_EQ(LumoClientWindow::focusedpage, page);
  IWindow* editorWindow = page->editorView()->quilletWindow()->clientWindow();
  EXPECT_TRUE(editorWindow->hasFocus()) << "the turn gives the keyboard to the listing";
  // The focus coming back to the editor from another pane makes the page
  // the one that receives commands again.
  LumoClientWindow::focusedpage = nullptr;
  book.setFocus();
  pump();
  editorWindow->setFocus();
  pump();
  EXPECT_EQ(LumoClientWindow::focusedpage, page);
  // A right click in the editor opens the page's pop-up menu: find and
  // change, and filter.
  ASSERT_EQ(page->shownPopUp(), nullptr);
  editorWindow->sendEvent(IMessageId::button2Down, 0, IEventData(20, 10));
  editorWindow->sendEvent(IMessageId::button2Up, 0, IEventData(20, 10));
  const IPopUpMenu* popUp = page->shownPopUp();
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->numberOfItems(), 2u);
  EXPECT_TRUE(popUp->containsItem(5472));
  EXPECT_TRUE(popUp->containsItem(5493));
  IString readOnly;
  page->editorView()->query("READONLY", readOnly);
  EXPECT_EQ(readOnly.str(), "ON");
  picture(*frame, "ordlin_listing.png");
  book.turnToPage(0);
  book.turnToPage(book.totalPages() - 1);
  pump();
  EXPECT_EQ(book.listingPage(), page);

  // Without a listing: the placeholder lines, in a file made for them.
  std::filesystem::remove(listing);
  page->reload();
  std::ifstream made(listing);
  std::string first;
  std::getline(made, first);
  EXPECT_NE(first.find("Data Description Source"), std::string::npos) << first;
  EXPECT_NE(first.front(), 'I');
  client.reset();
  file->listingName = nullptr;
}

// A selection in the outline lists the item's children on the details tab
// (kept while the same item is selected again), points the properties
// window at the node without opening it, and the outline's pop-up offers
// no compile without a host server.
// Sorting a record's fields while its fields page is shown: the page is
// made again and lists them in the new order.
TEST_F(ClientTest, AFieldsPageFollowsTheSortOfItsRecordsFields) {
  open("dspf/ORDLIN.dds", kDisplay);
  ND_Record* sfl = record("LINSFL");
  selectInOutline(reinterpret_cast<anynode*>(sfl));
  auto rows = [&] {
    std::vector<anynode*> out;
    CommonDetailsViewPage* page = client->rightUpper()->detailsPage();
    if (!page) return out;
    for (IContainerObject* object : page->container().allObjects())
      if (auto* c = dynamic_cast<AnynodeContainer*>(object); c && c->anyNodePtr()) out.push_back(c->anyNodePtr()->pnode());
    return out;
  };
  const std::vector<anynode*> before = rows();
  ASSERT_GE(before.size(), 2u);
  // The first field is put below every other one, as a move the chain has
  // not followed yet.
  auto* first = reinterpret_cast<ND_Field*>(before.front());
  first->row[0] = 99;
  first->row[1] = 99;
  LumoClientWindow::focusedpage = client->treePage();
  EXPECT_EQ(client->pageToExecuteThis(4276), 1);
  pump();
  const std::vector<anynode*> after = rows();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.back(), before.front());
  EXPECT_EQ(after.front(), before[1]);
}

TEST_F(ClientTest, TheOutlineSelectionDrivesTheDetailsTabAndTheProperties) {
  open("dspf/ORDLIN.dds", kDisplay);
  IContainerControl& cnr = client->treePage()->container();
  AnynodeContainer* root = client->treePage()->rootContainer();
  ASSERT_NE(root, nullptr);
  cnr.expand(root);
  pump();
  auto select = [&](AnynodeContainer* item) {
    cnr.setSelected(item, false);
    cnr.setCursor(item);
    cnr.setSelected(item);
    pump();
  };
  AnynodeContainer* records = root;
  select(records);
  ASSERT_NE(client->rightUpper()->detailsPage(), nullptr);
  EXPECT_EQ(client->rightUpper()->detailsPage()->pageType(), 1);  // the file's records
  AnynodeContainer* sfl = root->findContainer(reinterpret_cast<anynode*>(record("LINSFL")));
  ASSERT_NE(sfl, nullptr);
  shownNodes.clear();
  select(sfl);
  CommonDetailsViewPage* fields = client->rightUpper()->detailsPage();
  ASSERT_NE(fields, nullptr);
  EXPECT_EQ(fields->pageType(), 2);
  EXPECT_EQ(client->rightUpper()->pageWindow(0), fields);
  // The outline keeps the page it placed in the workbook.
  EXPECT_EQ(client->treePage()->workbookPage(), fields);
  ASSERT_FALSE(shownNodes.empty());
  EXPECT_EQ(shownNodes.back(), reinterpret_cast<anynode*>(record("LINSFL")));
  select(sfl);
  EXPECT_EQ(client->rightUpper()->detailsPage(), fields);

  cnr.setSelected(sfl, false);
  cnr.requestPopUp(root);
  pump();
  ASSERT_NE(client->outlineHandler()->lastPopUp(), nullptr);
  EXPECT_TRUE(client->outlineHandler()->lastPopUp()->containsItem(4377));
  EXPECT_FALSE(client->outlineHandler()->lastPopUp()->containsItem(4382));

  // Chosen while another tab is on top, the item is listed when the user
  // turns to the details tab.
  AnynodeContainer* footer = root->findContainer(reinterpret_cast<anynode*>(record("LINFTR")));
  ASSERT_NE(footer, nullptr);
  client->rightUpper()->turnToPage(1);
  pump();
  select(footer);
  EXPECT_EQ(client->rightUpper()->detailsPage(), nullptr);
  EXPECT_EQ(client->treePage()->workbookPage(), nullptr);
  client->rightUpper()->turnToPage(0);
  pump();
  ASSERT_NE(client->rightUpper()->detailsPage(), nullptr);
  EXPECT_EQ(client->rightUpper()->detailsPage()->pageType(), 2);
  EXPECT_EQ(client->rightUpper()->pageWindow(0), client->rightUpper()->detailsPage());

  // Shown in the outline (4310) while a design tab is on top, the record's
  // keywords come up on the details tab with their keyword list on the tab
  // after it, before the design tabs.
  const unsigned long tabs = client->rightUpper()->totalPages();
  const IString second = client->rightUpper()->tabText(1);
  client->rightUpper()->turnToPage(1);
  pump();
  LumoClientWindow::focusedpage = client->treePage();
  EXPECT_EQ(client->pageToExecuteThis(4310), 1);
  pump();
  EXPECT_EQ(client->rightUpper()->topPage(), 0u);
  ASSERT_NE(client->rightUpper()->detailsPage(), nullptr);
  EXPECT_EQ(client->rightUpper()->detailsPage()->pageType(), 3);
  ASSERT_EQ(client->rightUpper()->totalPages(), tabs + 1);
  auto* list = dynamic_cast<KeywordList*>(client->rightUpper()->pageWindow(1));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(static_cast<CommonDetailsViewPage*>(&list->owner()), client->rightUpper()->detailsPage());
  EXPECT_EQ(client->rightUpper()->tabText(2), second);
  // The list's tab goes with its page: the file's records page is alone.
  client->rightUpper()->turnToPage(1);
  pump();
  select(records);
  EXPECT_EQ(client->rightUpper()->topPage(), 0u);
  EXPECT_EQ(client->rightUpper()->totalPages(), tabs);
  ASSERT_NE(client->rightUpper()->detailsPage(), nullptr);
  EXPECT_EQ(client->rightUpper()->detailsPage()->pageType(), 1);
}

// Delete on a list page takes every selected row in one undo chain; the
// properties command opens the window for the cursored row.
TEST_F(ClientTest, AListPageDeletesItsSelectedRowsInOneUndoStep) {
  open("dspf/ORDLIN.dds", kDisplay);
  IContainerControl& outline = client->treePage()->container();
  AnynodeContainer* root = client->treePage()->rootContainer();
  ASSERT_NE(root, nullptr);
  outline.expand(root);
  AnynodeContainer* sfl = root->findContainer(reinterpret_cast<anynode*>(record("LINSFL")));
  ASSERT_NE(sfl, nullptr);
  outline.setCursor(sfl);
  outline.setSelected(sfl);
  pump();
  CommonDetailsViewPage* page = client->rightUpper()->detailsPage();
  ASSERT_NE(page, nullptr);
  const std::vector<std::string> before = fieldNames("LINSFL");
  ASSERT_GE(before.size(), 4u);
  IContainerControl& rows = page->container();
  std::vector<IContainerObject*> all = rows.allObjects();
  ASSERT_GE(all.size(), 4u);
  for (IContainerObject* row : all) rows.setSelected(row, false);
  rows.setSelected(all[0]);
  rows.setSelected(all[2]);
  rows.setSelected(all[3]);
  page->setFocusedPage();
  EXPECT_EQ(client->pageToExecuteThis(4213), 1);
  pump();
  std::vector<std::string> expected = before;
  expected.erase(expected.begin() + 3);
  expected.erase(expected.begin() + 2);
  expected.erase(expected.begin());
  EXPECT_EQ(fieldNames("LINSFL"), expected);
  page->setFocusedPage();
  EXPECT_EQ(client->pageToExecuteThis(4208), 1);
  pump();
  EXPECT_EQ(fieldNames("LINSFL"), before);

  // Properties of the cursored row; none while the source is edited.
  page = client->rightUpper()->detailsPage();
  ASSERT_NE(page, nullptr);
  IContainerObject* first = page->container().allObjects().front();
  page->container().setCursor(first);
  page->container().setSelected(first);
  page->setFocusedPage();
  shownNodes.clear();
  EXPECT_EQ(client->pageToExecuteThis(3017), 1);
  ASSERT_EQ(shownNodes.size(), 1u);
  client->editModeState(1);
  EXPECT_EQ(client->pageToExecuteThis(3017), 1);
  EXPECT_EQ(shownNodes.size(), 1u);
  client->editModeState(2);
}

// The field kinds the Insert pull-down makes at the design page's caret,
// in the current record.
TEST_F(ClientTest, NewFieldsOfEachKindGoToTheCaret) {
  open("dspf/ORDLIN.dds", kDisplay);
  DesignArea& area = showGroup(makeGroup("LINSFL LINFTR")).area();
  const struct {
    unsigned long command;
    int row;
    const char* statement;  // in the new field's line
  } kinds[] = {{4287, 20, "DATE"}, {4288, 21, "TIME"}, {4279, 22, "L  B 22 40"}, {4280, 24, "T  B 24 40"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.command);
    area.selectAtPoint(23, 2, 0);  // the footer record is the current one
    area.moveCaret(k.row, 40);
    EXPECT_EQ(client->pageToExecuteThis(k.command), 1);
    pump();
    const std::string line = linesWith(source(), std::to_string(k.row) + " 40");
    EXPECT_NE(line.find(k.statement), std::string::npos) << line;
  }
  // Database fields chosen by name need a host: without a server the user
  // is told so and nothing is made.
  const std::string before = source();
  CommonView::displayFrameMessage(IString());
  EXPECT_EQ(client->pageToExecuteThis(4383), 1);
  pump();
  EXPECT_EQ(CommonView::frameMessage().str(), RString(24155).subString(3).str());
  EXPECT_EQ(source(), before);
}

// A record or field whose making runs out of memory is not made: the
// command is done with (a beep), nothing reaches the design, and the next
// one is made.
TEST_F(ClientTest, ARecordOrFieldWithoutMemoryIsNotMade) {
  open("dspf/ORDLIN.dds", kDisplay);
  DesignArea& area = showGroup(makeGroup("LINSFL LINFTR")).area();
  const std::string before = source();
  const struct {
    unsigned long command;
    std::size_t size;
  } kinds[] = {{4264, sizeof(DSPFRecord)}, {4279, sizeof(DateField)}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.command);
    area.selectAtPoint(23, 2, 0);
    area.moveCaret(20, 40);
    failingSize = k.size;
    EXPECT_EQ(client->pageToExecuteThis(k.command), 1);
    EXPECT_EQ(failingSize.exchange(0), 0u) << "the making met no failure";
    pump();
    EXPECT_EQ(source(), before);
  }
  area.selectAtPoint(23, 2, 0);
  area.moveCaret(20, 40);
  EXPECT_EQ(client->pageToExecuteThis(4279), 1);
  pump();
  EXPECT_NE(linesWith(source(), "20 40").find("L  B 20 40"), std::string::npos) << source();
}

// Database reference fields and message constants are made without a host:
// a reference to the creation default's field, or with the file-level REF
// respected to a field of that file (the host's lists unreachable, the
// record's own name and FIELD), and a message constant of the default's
// message.
class NewFieldTest : public ClientTest {
 protected:
  struct Kind {
    unsigned long command;
    int row;
    const char* statement;  // in the new field's line
  };
  void makeAtTheCaret(const char* file, const char* records, const std::vector<Kind>& kinds) {
    open(file, kDisplay);
    DesignArea& area = showGroup(makeGroup(records)).area();
    for (const Kind& k : kinds) {
      SCOPED_TRACE(k.command);
      area.selectAtPoint(1, 30, 0);
      area.moveCaret(k.row, 40);
      EXPECT_EQ(client->pageToExecuteThis(k.command), 1);
      pump();
      const std::string line = linesWith(source(), std::to_string(k.row) + " 40");
      EXPECT_NE(line.find(k.statement), std::string::npos) << line;
    }
  }
  void TearDown() override {
    Settings::setRespectFileREFKeyword(0);
    ClientTest::TearDown();
  }
};

TEST_F(NewFieldTest, ReferenceFieldsAndMessageConstantsOfTheCreationDefault) {
  makeAtTheCaret("dspf/ORDLIN.dds", "LINSFL LINFTR",
                 {{4282, 20, "ORDER     R        B 20 40REFFLD(INVREC/ORDER QGPL/QINVREC)"},
                  {4283, 21, "ORDER1    R        B 21 40REFFLD(INVREC/ORDER QGPL/QINVREC)"},
                  {4286, 22, "22 40MSGCON(50 CAE9070 QCPFMSG)"}});
}

TEST_F(NewFieldTest, AReferenceFieldOfTheFileREFNamesNoFile) {
  Settings::setRespectFileREFKeyword(1);
  makeAtTheCaret("dspf/CUSTREF.dds", "CUSTDSP", {{4282, 20, "FIELD     R        B 20 40REFFLD(CUSTDSP/FIELD)"}});
}

// The properties window through the client's binding: another binding
// takes every request; the library's, when its entries are missing, tells
// the user and lets the handler go on.
TEST_F(ClientTest, ThePropertiesBindingCanBeReplacedAndAMissingEntryIsShown) {
  open("dspf/ORDLIN.dds", kDisplay);
  struct Recorded : PropertiesBinding {
    std::vector<std::pair<anynode*, int>> windows;
    std::vector<unsigned> pages;
    void showPropertiesWindow(anynode* node, int flag) override { windows.push_back({node, flag}); }
    void showNotebookPage(unsigned page) override { pages.push_back(page); }
  } recorded;
  setPropertiesBinding(&recorded);
  anynode* linsfl = reinterpret_cast<anynode*>(record("LINSFL"));
  showPropertiesOf(linsfl, 1);
  showPropertiesPage(23);
  AnynodeContainer* root = client->treePage()->rootContainer();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(startProperties(static_cast<AnynodeViewer*>(*root)), 1);
  ASSERT_EQ(recorded.windows.size(), 2u);
  EXPECT_EQ(recorded.windows[0], std::make_pair(linsfl, 1));
  EXPECT_EQ(recorded.windows[1].second, 0);
  EXPECT_EQ(recorded.pages, std::vector<unsigned>{23});
  setPropertiesBinding(nullptr);

  // The notebook library at hand has no such entries.
  CommonView::displayFrameMessage(IString());
  EXPECT_NO_THROW(showPropertiesOf(linsfl, 1));
  EXPECT_NE(CommonView::frameMessage().str().find("showPropertiesWindow"), std::string::npos)
      << CommonView::frameMessage().str();
  EXPECT_NO_THROW(showPropertiesPage(23));
}

// The lower notebook's pages follow the outline's selection: the page on
// top at once, a hidden one when its tab is turned to. The comments page
// writes edited text back as the node's comment lines when another node
// is selected.
TEST_F(ClientTest, TheLowerPagesFollowTheSelectionAndCommentsAreWrittenBack) {
  open("dspf/ORDLIN.dds", kDisplay);
  auto select = [&](anynode* node) { selectInOutline(node); };
  LowerNotebook& lower = *client->rightLower();
  auto* text = dynamic_cast<NodeTextPage*>(lower.pageWindow(0));
  auto* notes = dynamic_cast<CommentsPage*>(lower.pageWindow(2));
  ASSERT_NE(text, nullptr);
  ASSERT_NE(notes, nullptr);
  // The text form stands in the designer's fixed font, with its help panel.
  EXPECT_EQ(text->edit().font().name(), CommonView::defaultFixedFont().name());
  EXPECT_EQ(text->helpId(), NodeTextPage::helpPanel);
  // Each page's edit control takes the page's id.
  EXPECT_EQ(text->edit().id(), text->id());
  EXPECT_EQ(notes->edit().id(), notes->id());
  anynode* linsfl = reinterpret_cast<anynode*>(record("LINSFL"));
  anynode* linctl = reinterpret_cast<anynode*>(record("LINCTL"));
  select(linsfl);
  EXPECT_EQ(text->shownNode(), linsfl);
  std::unique_ptr<AnyNode> sflNode(CreateNode(linsfl));
  EXPECT_EQ(text->edit().text().str(), sflNode->asString().str());
  // Its refresh button shows the text form anew; the edit commands reach
  // the read-only edit control (copy and select, never cut).
  ASSERT_NE(text->refreshButton(), nullptr);
  text->edit().setText(IString("stale"));
  text->refreshButton()->click();
  pump();
  EXPECT_EQ(text->edit().text().str(), sflNode->asString().str());
  EXPECT_EQ(text->isEditable(), 0);
  text->selectAll(1);
  EXPECT_EQ(text->hasSelection(), 1);

  // Hidden, the text page only remembers; its tab brings the text back.
  // The page turned to takes the focus.
  lower.turnToPage(2);
  pump();
  EXPECT_EQ(LumoClientWindow::focusedpage, static_cast<CommonLumoPage*>(notes));
  EXPECT_EQ(text->edit().text().str(), "");
  select(linctl);
  EXPECT_EQ(text->shownNode(), linctl);
  EXPECT_EQ(text->edit().text().str(), "");
  picture(*frame, "ordlin_comments.png");
  lower.turnToPage(0);
  pump();
  std::unique_ptr<AnyNode> ctlNode(CreateNode(linctl));
  EXPECT_EQ(text->edit().text().str(), ctlNode->asString().str());

  // Comments typed for the control record reach it when the subfile
  // record is selected; a long line is wrapped at the comment width.
  const std::string word(30, 'w');
  const std::string typed = "Order lines\n\n" + word + " " + word + " " + word + "   ";
  notes->edit().setText(IString(typed.c_str()));
  select(linsfl);
  std::unique_ptr<AnyNode> written(CreateNode(linctl));
  auto* withComments = dynamic_cast<AnyNodeWithComments*>(written.get());
  ASSERT_NE(withComments, nullptr);
  const unsigned width = withComments->commentLength();
  std::vector<std::string> stored;
  for (unsigned i = 0; !withComments->comment(i).str().empty(); ++i) stored.push_back(withComments->comment(i).str());
  ASSERT_GE(stored.size(), 3u);
  EXPECT_EQ(stored[0], "Order lines");
  EXPECT_EQ(stored[1], " ");  // an empty line
  for (size_t i = 2; i < stored.size(); ++i) EXPECT_LE(stored[i].size(), width) << stored[i];
  EXPECT_EQ(stored.back().back(), 'w');  // trailing blanks never stored
  // Back on the control record: the stored lines are shown.
  select(linctl);
  EXPECT_EQ(notes->edit().text().str().substr(0, 13), "Order lines\n\n");

  // A node deleted while its tab was hidden is not shown again.
  lower.turnToPage(2);
  pump();
  RecordNode(reinterpret_cast<ND_Record*>(linctl), nullptr, &CommonView::undoStack).logicallyDelete(file, 1);
  pump();
  lower.turnToPage(0);
  pump();
  EXPECT_EQ(text->edit().text().str(), "");
}

// The comments page keeps a node object for a file, record, field or group
// only: a keyword selected empties it and leaves nothing to write to; the
// node shown selected again leaves the page as it is.
TEST_F(ClientTest, TheCommentsPageFollowsFilesRecordsFieldsAndGroupsOnly) {
  open("dspf/ORDLIN.dds", kDisplay);
  LowerNotebook& lower = *client->rightLower();
  auto* notes = dynamic_cast<CommentsPage*>(lower.pageWindow(2));
  ASSERT_NE(notes, nullptr);
  lower.turnToPage(2);
  pump();
  ND_Record* linctl = record("LINCTL");
  ASSERT_NE(linctl->recKeywords, nullptr);
  struct Step {
    const char* what;
    std::unique_ptr<AnynodeViewer> viewer;
    bool enabled;
  };
  Step steps[] = {
      {"a record", std::make_unique<RecordViewer>(linctl), true},
      {"a keyword", std::make_unique<KeywordViewer>(linctl->recKeywords), false},
      {"the file", std::make_unique<FileViewer>(file), true},
      {"a field", std::make_unique<FieldViewer>(linctl->recFields), true},
  };
  for (Step& step : steps) {
    SCOPED_TRACE(step.what);
    CommonView::selectNotify(MNotifier::GotFocus, step.viewer.get());
    pump();
    EXPECT_EQ(notes->edit().isEnabled(), step.enabled);
    if (!step.enabled) {
      EXPECT_EQ(notes->edit().text().str(), "");
      EXPECT_EQ(notes->applyComments(), 0);
    }
  }
  // The field again: no refresh, the text typed stays as typed.
  notes->edit().setText(IString("typed, not yet applied"));
  FieldViewer again(linctl->recFields);
  CommonView::selectNotify(MNotifier::GotFocus, &again);
  pump();
  EXPECT_EQ(notes->edit().text().str(), "typed, not yet applied");
}

// The comments edit writes its text back when it loses the focus and shows
// the stored (wrapped) form when it takes the focus after a rewrite; the
// width counts the records' bytes, not the window's; the designer's Cut
// and Delete with the page focused work on the edit's selection.
TEST_F(ClientTest, TheCommentsEditAppliesOnLeavingAndTakesTheEditCommands) {
  open("dspf/ORDLIN.dds", kDisplay);
  LowerNotebook& lower = *client->rightLower();
  auto* notes = dynamic_cast<CommentsPage*>(lower.pageWindow(2));
  ASSERT_NE(notes, nullptr);
  anynode* linctl = reinterpret_cast<anynode*>(record("LINCTL"));
  selectInOutline(linctl);
  lower.turnToPage(2);
  pump();
  auto stored = [&] {
    std::unique_ptr<AnyNode> node(CreateNode(linctl));
    auto* withComments = dynamic_cast<AnyNodeWithComments*>(node.get());
    std::vector<std::string> lines;
    for (unsigned i = 0; withComments && !withComments->comment(i).str().empty(); ++i)
      lines.push_back(withComments->comment(i).str());
    return lines;
  };
  std::unique_ptr<AnyNode> object(CreateNode(linctl));
  const std::size_t width = dynamic_cast<AnyNodeWithComments&>(*object).commentLength();
  ASSERT_GT(width, 2u);

  // A line of accented letters as wide as the comment: two bytes each in
  // the window, one in the records, so it stays one comment.
  std::string accented;
  for (std::size_t i = 0; i < width; ++i) accented += "\xc3\xa9";
  frame->setFocus();
  pump();
  notes->edit().setFocus();
  pump();
  notes->edit().setText(IString(accented.c_str()));
  frame->setFocus();
  pump();
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(stored()[0].size(), width);

  // A line too long is wrapped when the edit is left; the page left and
  // the edit focused again shows the wrapped form.
  const std::string word(width - 2, 'w');
  notes->edit().setText(IString((word + " " + word).c_str()));
  notes->enableView(0);
  EXPECT_EQ(stored(), (std::vector<std::string>{word, word}));
  notes->edit().setFocus();
  pump();
  EXPECT_EQ(notes->edit().text().str(), word + "\n" + word);

  // Cut and Delete take the edit's selection; the record stays.
  notes->edit().selectRange(0, word.size() + 1);
  lower.activateTopPage();
  EXPECT_EQ(LumoClientWindow::focusedpage, static_cast<CommonLumoPage*>(notes));
  EXPECT_EQ(client->pageToExecuteThis(4210), 1);
  EXPECT_EQ(notes->edit().text().str(), word);
  notes->edit().selectRange(0, 2);
  EXPECT_EQ(client->pageToExecuteThis(4213), 1);
  EXPECT_EQ(notes->edit().text().str(), word.substr(2));
  pump();
  EXPECT_FALSE(linctl->nodeFlags & ND_DROPPED);
  LumoClientWindow::focusedpage = client->treePage();
}

// Two files opened in turn: the second file's client has lower pages of its
// own that follow its outline; the first file's pages are gone with it.
TEST_F(ClientTest, TheLowerPagesOfASecondFileFollowItsOwnSelection) {
  open("dspf/ORDLIN.dds", kDisplay);
  selectInOutline(reinterpret_cast<anynode*>(record("LINSFL")));
  ASSERT_NE(dynamic_cast<NodeTextPage*>(client->rightLower()->pageWindow(0)), nullptr);
  EXPECT_EQ(dynamic_cast<NodeTextPage*>(client->rightLower()->pageWindow(0))->edit().text().str(), "LINSFL");
  open("dspf/CUSTINQ.dds", kDisplay);
  auto* text = dynamic_cast<NodeTextPage*>(client->rightLower()->pageWindow(0));
  ASSERT_NE(text, nullptr);
  anynode* custinq = reinterpret_cast<anynode*>(QryFirst(file, NT_RECORD));
  ASSERT_NE(custinq, nullptr);
  selectInOutline(custinq);
  EXPECT_EQ(text->shownNode(), custinq);
  std::unique_ptr<AnyNode> shown(CreateNode(custinq));
  EXPECT_EQ(text->edit().text().str(), shown->asString().str());
}

// The web settings tab lists the selected node's settings; hidden, it
// only remembers the selection and shows it when its tab is turned to.
TEST_F(ClientTest, TheWebSettingsPageFollowsTheSelectionWhenItsTabIsOnTop) {
  open("dspf/ORDLIN.dds", kDisplay);
  auto select = [&](anynode* node) { selectInOutline(node); };
  LowerNotebook& lower = *client->rightLower();
  auto* web = dynamic_cast<NodeWebSettingsPage*>(lower.pageWindow(1));
  ASSERT_NE(web, nullptr);
  anynode* linsfl = reinterpret_cast<anynode*>(record("LINSFL"));
  anynode* linctl = reinterpret_cast<anynode*>(record("LINCTL"));
  lower.turnToPage(1);
  pump();
  select(linctl);
  EXPECT_EQ(web->node(), linctl);
  EXPECT_NE(web->panel(), nullptr);
  picture(*frame, "ordlin_websettings.png");
  // A press in the page makes it the focused page: Cut goes to its text
  // controls (none has the focus), never to the outline's selection.
  lower.activateTopPage();
  EXPECT_EQ(LumoClientWindow::focusedpage, web);
  EXPECT_EQ(client->pageToExecuteThis(4210), 1);
  pump();
  EXPECT_FALSE(linctl->nodeFlags & ND_DROPPED);
  LumoClientWindow::focusedpage = client->treePage();
  lower.turnToPage(0);
  pump();
  EXPECT_EQ(web->panel(), nullptr) << "a hidden page keeps no view";
  select(linsfl);
  EXPECT_EQ(web->node(), linctl);
  // A subfile record has no web settings of its own: an empty page.
  lower.turnToPage(1);
  pump();
  EXPECT_EQ(web->node(), linsfl);
  EXPECT_EQ(web->panel(), nullptr);
}

// The node text and web settings pages watch the node they show: renamed,
// the text page shows the new name; deleted through the model, both pages
// let it go at once (no view over a deleted node, nothing stale).
TEST_F(ClientTest, TheLowerPagesFollowChangesAndDeletionOfTheShownNode) {
  open("dspf/ORDLIN.dds", kDisplay);
  auto select = [&](anynode* node) { selectInOutline(node); };
  anynode* linctl = reinterpret_cast<anynode*>(record("LINCTL"));
  LowerNotebook& lower = *client->rightLower();
  auto* text = dynamic_cast<NodeTextPage*>(lower.pageWindow(0));
  auto* web = dynamic_cast<NodeWebSettingsPage*>(lower.pageWindow(1));
  ASSERT_NE(text, nullptr);
  ASSERT_NE(web, nullptr);
  ND_Field* cordno = field("LINCTL", "CORDNO");
  ASSERT_NE(cordno, nullptr);
  auto* shown = reinterpret_cast<anynode*>(cordno);
  select(shown);
  ASSERT_EQ(text->shownNode(), shown);
  EXPECT_EQ(text->edit().text().str(), "CORDNO");

  // A rename made elsewhere (here the model) shows on the page.
  FieldNode(cordno, nullptr, &CommonView::undoStack).setName(IString("CORDER"), 1);
  pump();
  EXPECT_EQ(text->edit().text().str(), "CORDER");

  // Deleted while shown: the page is empty at once, before any tab turns.
  FieldNode(cordno, nullptr, &CommonView::undoStack).logicallyDelete(linctl, 1);
  EXPECT_EQ(text->shownNode(), nullptr);
  pump();
  EXPECT_EQ(text->edit().text().str(), "");
  // Undone, the field is back in the model; the page shows what the
  // outline selects now, never a stale text.
  CommonView::undoStack.undo();
  pump();
  ASSERT_FALSE(cordno->nodeFlags & ND_DROPPED);
  ASSERT_NE(text->shownNode(), nullptr);
  std::unique_ptr<AnyNode> now(CreateNode(text->shownNode()));
  EXPECT_EQ(text->edit().text().str(), now->asString().str());

  // The web settings page on top shows the field's view; deleting the field
  // drops the view at once and the page stays empty.
  lower.turnToPage(1);
  pump();
  select(shown);
  ASSERT_EQ(web->node(), shown);
  ASSERT_NE(web->panel(), nullptr);
  picture(*frame, "ordlin_field_websettings.png");
  FieldNode(cordno, nullptr, &CommonView::undoStack).setName(IString("CORDNO"), 1);
  pump();
  EXPECT_NE(web->panel(), nullptr) << "a rename refreshes the view, it keeps it";
  FieldNode(cordno, nullptr, &CommonView::undoStack).logicallyDelete(linctl, 1);
  EXPECT_EQ(web->node(), nullptr);
  EXPECT_EQ(web->panel(), nullptr);
  EXPECT_EQ(web->selectedNode(), nullptr);
  pump();
  lower.turnToPage(0);
  pump();
  lower.turnToPage(1);
  pump();
  EXPECT_EQ(web->panel(), nullptr) << "the deleted field is not shown again";
  picture(*frame, "ordlin_field_deleted.png");
}

// A field's usage changed while its web settings are shown (or while the
// tab is turned away): settings the new usage has no use for leave the
// source, come back with the old usage, and a field left alone keeps its.
TEST_F(ClientTest, AUsageChangeTakesTheWebSettingsOfTheOldUsageOutOfTheSource) {
  open("dspf/ORDLIN.dds", kDisplay);
  ND_Field* cordno = field("LINCTL", "CORDNO");
  ND_Field* ccusnm = field("LINCTL", "CCUSNM");
  ASSERT_NE(cordno, nullptr);
  ASSERT_NE(ccusnm, nullptr);
  FieldNode order(cordno), customer(ccusnm);
  buildLastWSNode(&order, 1, "order");
  buildLastWSNode(&order, 12, "1 link");
  buildLastWSNode(&customer, 12, "1 other");
  LowerNotebook& lower = *client->rightLower();
  auto* web = dynamic_cast<NodeWebSettingsPage*>(lower.pageWindow(1));
  ASSERT_NE(web, nullptr);
  lower.turnToPage(1);
  pump();
  selectInOutline(reinterpret_cast<anynode*>(cordno));
  ASSERT_NE(web->panel(), nullptr);
  const auto lists = [&](unsigned long id) {
    const std::vector<unsigned long> ids = web->panel()->shownIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  EXPECT_TRUE(lists(1268));
  const auto usage = [&](char to) {
    FieldNode(cordno, nullptr, &CommonView::undoStack).setUsage(to);
    pump();
  };
  // The setting lines the source writes after a field's own line.
  const auto written = [&](const std::string& name) {
    std::istringstream lines(source());
    std::string line, found;
    bool in = false;
    while (std::getline(lines, line)) {
      if (line.find("A*%%WB ") != std::string::npos) {
        if (in) found += line.substr(line.find("%%WB ") + 5) + "\n";
      } else {
        in = line.find(" " + name + " ") != std::string::npos;
      }
    }
    return found;
  };
  usage('I');
  EXPECT_EQ(written("CORDNO"), "1 FLD order\n") << "the output-only setting leaves the source";
  EXPECT_EQ(written("CCUSNM"), "12 FLD 1 other\n") << "a field whose usage stayed keeps its settings";
  ASSERT_NE(web->panel(), nullptr);
  EXPECT_FALSE(lists(1267));
  EXPECT_FALSE(lists(1268));
  usage('O');
  EXPECT_EQ(written("CORDNO"), "1 FLD order\n12 FLD 1 link\n") << "the output usage brings its settings back";
  EXPECT_TRUE(lists(1268));
  // Changed while another tab is on top: the view made when the tab comes
  // back still sees the change.
  lower.turnToPage(0);
  pump();
  usage('I');
  lower.turnToPage(1);
  pump();
  ASSERT_EQ(web->node(), reinterpret_cast<anynode*>(cordno));
  ASSERT_NE(web->panel(), nullptr);
  EXPECT_EQ(written("CORDNO"), "1 FLD order\n");
  EXPECT_EQ(written("CCUSNM"), "12 FLD 1 other\n");
  EXPECT_FALSE(lists(1268));
}

TEST(CommentWrap, LinesBreakAfterTheLastWordThatFitsAndLongWordsAtTheWidth) {
  const struct {
    const char* line;
    std::vector<std::string> pieces;
  } cases[] = {
      {"abcd efgh ijkl", {"abcd efgh", "ijkl"}},
      {"abcdefghijklmnopqrstuvwxy", {"abcdefghij", "klmnopqrst", "uvwxy"}},
      // A double-byte character never splits: the piece is one byte shorter.
      {"abcdefgh\x1e\x44\x81\x1fklmn", {"abcdefgh\x1e", "\x44\x81\x1fklmn"}},
      {"abcdefg\x1e\x44\x81\x1fklmnop", {"abcdefg\x1e\x44\x81", "\x1fklmnop"}},
      // A word longer than the width is cut at the width from the piece's start.
      {"ab cdefghijklmnop", {"ab cdefghi", "jklmnop"}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrapCommentLine(c.line, 10), c.pieces) << c.line;
}

// The command-key dialog offers the keys the file lacks, in both forms,
// in the designer's font and answers the chosen ones; a cancel answers none.
TEST_F(ClientTest, TheCommandKeyDialogOffersTheFreeKeysAndAnswersTheChosen) {
  open("dspf/ORDLIN.dds", kDisplay);  // the file has CA03, CF04 and CA12
  anynode* fileNode = reinterpret_cast<anynode*>(file);
  const std::vector<std::string> free = freeCommandKeys(fileNode);
  EXPECT_EQ(free.size(), 42u);
  for (const char* taken : {"CA03", "CF03", "CA04", "CF04", "CA12", "CF12"})
    EXPECT_EQ(std::count(free.begin(), free.end(), std::string(taken)), 0) << taken;
  EXPECT_EQ(free.front(), "CA01");
  EXPECT_EQ(free.back(), "CF24");
  EXPECT_EQ(freeCommandKeys(reinterpret_cast<anynode*>(record("LINSFL"))).size(), 48u);

  // Whatever font the application gives its windows, the dialog and its
  // list write in the designer's.
  const QFont applications = QApplication::font();
  QApplication::setFont(QFont("Monospace", 15));
  for (const bool take : {true, false}) {
    setModalAnswer([&](IFrameWindow& dialog) {
      auto* list = dynamic_cast<IListBox*>(dialog.windowWithId(CommandKeyDialog::kList));
      ASSERT_NE(list, nullptr);
      const IFont font = CommonView::defaultFont();
      for (IWindow* shown : {static_cast<IWindow*>(&dialog), static_cast<IWindow*>(list)}) {
        EXPECT_EQ(shown->font().name().str(), font.name().str());
        EXPECT_EQ(shown->font().pointSize(), font.pointSize());
      }
      list->select(list->locateText(IString("CA05")));
      list->select(list->locateText(IString("CF10")));
      if (take) picture(dialog, "commandkeys.png");
      dynamic_cast<IPushButton*>(dialog.windowWithId(take ? CommandKeyDialog::kTake : CommandKeyDialog::kCancel))->click();
    });
    const std::vector<unsigned short> chosen = chooseCommandKeysFor(frame.get(), fileNode);
    if (take) EXPECT_EQ(chosen, (std::vector<unsigned short>{TK_CA01 + 4, TK_CF01 + 9}));
    else EXPECT_TRUE(chosen.empty());
  }
  QApplication::setFont(applications);
  setModalAnswer(nullptr);
}

TEST_F(ClientTest, TheTwoFlagsAndThePageIdsFollowTheirProtocol) {
  open("dspf/ORDLIN.dds", kDisplay);
  const struct {
    unsigned char request;
    unsigned after;
  } steps[] = {{0, 0}, {1, 1}, {7, 1}, {0, 1}, {2, 0}, {2, 0}};
  for (const auto& s : steps) {
    EXPECT_EQ(client->editModeState(s.request), s.after);
    EXPECT_EQ(client->maximizedState(s.request), s.after);
  }
  // Ids 2800 to 2999, then 2800 again (the client took some at its start).
  unsigned long id = client->nextPageId();
  while (id != 2999) id = client->nextPageId();
  EXPECT_EQ(client->nextPageId(), 2800u);
  // The outline toggle hides the outline and brings it back at its share;
  // either way the workbook has 60 % of the right pane, the lower notebook
  // the rest, also when the window changes size.
  auto workbookShare = [&] {
    pump();
    const double upper = double(client->rightUpper()->size().height());
    const double lower = double(client->rightLower()->size().height());
    return upper / (upper + lower);
  };
  const unsigned share = client->outlinePercent();
  LumoClientWindow::focusedpage = client->treePage();
  EXPECT_EQ(client->pageToExecuteThis(4232), 1);
  EXPECT_EQ(client->outlinePercent(), 0u);
  EXPECT_EQ(client->maximizedState(0), 1u);
  EXPECT_NEAR(workbookShare(), 0.6, 0.02);
  frame->sizeTo(ISize(1100, 1000));
  EXPECT_NEAR(workbookShare(), 0.6, 0.02);
  EXPECT_EQ(client->pageToExecuteThis(4232), 1);
  EXPECT_EQ(client->outlinePercent(), share);
  EXPECT_EQ(client->maximizedState(0), 0u);
  EXPECT_NEAR(workbookShare(), 0.6, 0.02);
}

}  // namespace

namespace {

// The source page's refresh button has fly-over help by the tooltip option,
// and the client's settings change reaches it through the workbook.
TEST_F(ClientTest, TheRefreshButtonsFlyOverFollowsTheTooltipOption) {
  const std::uint16_t kept = Settings::tooltipOptions();
  Settings::setTooltipOptions(1);
  open("dspf/ORDLIN.dds", kDisplay);
  client->rightUpper()->turnToPage(1);  // the source tab
  pump();
  SourceEditView* view = client->sourceView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->refreshButton(), nullptr);
  ASSERT_NE(view->flyOverHandler(), nullptr);
  const IString refresh = RString::orEmpty(EditablePage::refreshId);
  struct Step {
    std::uint16_t option;
    int active, style;
    bool shown;
  };
  for (const Step& s : {Step{1, 1, 0, true}, Step{0, 0, 0, false}, Step{2, 1, 1, true}, Step{2, 1, 1, true}}) {
    SCOPED_TRACE(s.option);
    Settings::setTooltipOptions(s.option);
    client->settingsChanged(0);
    EXPECT_EQ(view->isFlyOverActive(), s.active);
    EXPECT_EQ(view->flyOverStyle(), s.style);
    EXPECT_EQ(view->flyOverHandler()->isHandling(view), s.shown);
    if (s.shown) {
      EXPECT_EQ(view->flyOverHandler()->flyText(*view->refreshButton()).str(), refresh.str());
    }
  }
  Settings::setTooltipOptions(kept);
}

}  // namespace

namespace {

// A change of the settings reaches the lower notebook's first page alone.
TEST_F(ClientTest, TheLowerNotebooksFirstPageHearsOfTheSettingsChange) {
  open("dspf/ORDLIN.dds", kDisplay);
  struct Hearing : UtilityNotebookPage {
    Hearing(IWindow* parent, std::vector<unsigned short>& heard) : UtilityNotebookPage(2990, parent, parent), heard(heard) {}
    void settingsChanged(unsigned short code) override { heard.push_back(code); }
    std::vector<unsigned short>& heard;
  };
  std::vector<unsigned short> first, second;
  LowerNotebook lower(frame.get(), *client, frame.get());
  lower.addOwnedPage(10065, std::make_unique<Hearing>(&lower, first));
  lower.addOwnedPage(10066, std::make_unique<Hearing>(&lower, second));
  lower.settingsChanged(7);
  EXPECT_EQ(first, std::vector<unsigned short>{7});
  EXPECT_TRUE(second.empty());
}

// A mouse press on the lower notebook, on its tabs or inside its top page,
// makes the top page the one that receives commands first.
TEST_F(ClientTest, AMousePressInTheLowerNotebookFocusesItsTopPage) {
  open("dspf/ORDLIN.dds", kDisplay);
  LowerNotebook& lower = *client->rightLower();
  ASSERT_EQ(LumoClientWindow::focusedpage, client->treePage());
  const IEventData at(static_cast<unsigned short>(20), static_cast<unsigned short>(10));
  struct Press {
    unsigned long page;
    bool onPage;
  };
  for (const Press& p : {Press{0, false}, Press{2, true}, Press{3, false}}) {
    SCOPED_TRACE(p.page);
    LumoClientWindow::focusedpage = client->treePage();
    lower.turnToPage(p.page);
    pump();
    IWindow* target = p.onPage ? lower.pageWindow(p.page) : static_cast<IWindow*>(&lower);
    target->sendEvent(IMessageId::button1Down, 0, at);
    target->sendEvent(IMessageId::button1Up, 0, at);
    EXPECT_EQ(LumoClientWindow::focusedpage, dynamic_cast<CommonLumoPage*>(lower.pageWindow(p.page)));
  }
}

}  // namespace

namespace {

using Items = std::vector<unsigned long>;

// The ids of a menu's top level, separators as 0.
Items topItems(const IMenu& menu) {
  Items out;
  for (unsigned long i = 0; i < menu.numberOfItems(); ++i) out.push_back(menu.itemIdAt(i));
  return out;
}

class PopUpTest : public ClientTest {
 protected:
  void TearDown() override {
    CommonView::setFrame(nullptr);
    ClientTest::TearDown();
  }
  FrameClient& openIn(const std::string& corpus, uint8_t kind) {
    CommonView::setFrame(nullptr);  // open() replaces the frame
    FrameClient& c = open(corpus, kind);
    CommonView::setFrame(frame.get());  // the builders ask the frame's client
    AnynodeContainer* root = c.treePage()->rootContainer();
    c.treePage()->container().expand(root);
    pump();
    return c;
  }
  AnynodeContainer* root() { return client->treePage()->rootContainer(); }
  AnynodeContainer* recordObject(const char* name) {
    return root()->findContainer(reinterpret_cast<anynode*>(record(name)));
  }
  AnynodeContainer* fieldObject(const char* recordName, const char* fieldName) {
    AnynodeContainer* r = recordObject(recordName);
    if (!r) return nullptr;
    client->treePage()->container().expand(r);
    pump();
    return r->findContainer(reinterpret_cast<anynode*>(field(recordName, fieldName)));
  }
  // The pop-up the object makes, as the outline asks for it.
  std::unique_ptr<IPopUpMenu> popUp(AnynodeContainer* object) {
    auto menu = std::make_unique<IPopUpMenu>(client->treePage());
    if (object) object->makePopUp(menu.get());
    return menu;
  }
};

// Every text a page asks of the designer's resources for its pull-downs
// and its objects' pop-ups is there: a missing one would show as a message
// box naming the id. The outline with each of its objects under the cursor,
// the list of each object's children with its rows' pop-ups, the design
// page and the source page, for each file kind.
TEST_F(PopUpTest, EveryMenuTextThePagesAskForIsInTheResources) {
  const std::pair<const char*, uint8_t> files[] = {
      {"dspf/VNDMNT.dds", kDisplay}, {"prtf/INVOICE.dds", kPrinter}, {"pf/CUSTMAST.dds", kPhysicalFile}};
  IFrameWindow menuFrame(IString("menus"), 0x1001);
  for (const auto& [corpus, kind] : files) {
    SCOPED_TRACE(corpus);
    boxes.clear();
    FrameClient& c = openIn(corpus, kind);
    const auto pullDowns = [&](CommonLumoPage* page) {
      if (!page) return;
      LumoClientWindow::focusedpage = page;
      for (unsigned long pulldown : {FrameClient::fileMenu, FrameClient::editMenu, FrameClient::viewMenu,
                                     FrameClient::insertMenu, FrameClient::selectedMenu, FrameClient::toolsMenu}) {
        IMenuBar bar(&menuFrame);
        c.updateMenu(bar, pulldown);
      }
    };
    // The list of the chosen object's children, and its rows' pop-ups.
    const auto list = [&](CommonDetailsViewPage* details) {
      pullDowns(details);
      if (!details) return;
      details->container().requestPopUp(nullptr);
      for (IContainerObject* row : details->container().allObjects()) details->container().requestPopUp(row);
      pump();
    };
    IContainerControl& cnr = c.treePage()->container();
    for (IContainerObject* object : cnr.allObjects()) {
      auto* item = dynamic_cast<AnynodeContainer*>(object);
      if (!item) continue;
      for (IContainerObject* other : cnr.allObjects()) cnr.setSelected(other, false);
      cnr.setCursor(item);
      cnr.setSelected(item);
      pump();
      pullDowns(c.treePage());
      popUp(item);
      list(c.rightUpper()->detailsPage());
    }
    selectInOutline(nullptr);
    pullDowns(c.rightUpper()->designPage());
    pullDowns(c.sourceView());
    LumoClientWindow::focusedpage = nullptr;
    for (const std::string& box : boxes) EXPECT_EQ(box.find("not found in resource library"), std::string::npos) << box;
  }
}

// Which items each object's pop-up holds, in order, with an empty node
// clipboard: by file kind, record kind and the records' spacing.
TEST_F(PopUpTest, EachObjectsPopUpHoldsTheItemsOfItsKind) {
  struct Row {
    const char* corpus;
    uint8_t kind;
    const char* record;  // null: the file
    const char* field;   // null: the record
    Items items;
  } const rows[] = {
      // The file: design and source, the group item, new records, show in outline.
      {"dspf/VNDMNT.dds", kDisplay, nullptr, nullptr, {4377, 0, 4259, 4263, 4311, 0, 4306}},
      {"prtf/INVOICE.dds", kPrinter, nullptr, nullptr, {4377, 0, 4259, 4263, 4311, 0, 4306}},
      {"pf/CUSTMAST.dds", kPhysicalFile, nullptr, nullptr, {4377, 0, 4311, 0, 4306}},
      // A display record: scratch group, sort, inserts (a display file's
      // help item beside the field kinds), clipboard, delete, duplicate and
      // the two page commands.
      {"dspf/VNDMNT.dds", kDisplay, "VNDDTL", nullptr,
       {4261, 0, 4276, 0, 4263, 4275, 4293, 4311, 0, 4210, 4211, 0, 4213, 4214, 0, 4416, 4417, 0, 4306}},
      // A message subfile takes no fields: no scratch group, no design
      // lines, no field kinds and no help area.
      {"dspf/VNDMNT.dds", kDisplay, "MSGSFL", nullptr,
       {4263, 4311, 0, 4210, 4211, 0, 4213, 4214, 0, 4416, 4417, 0, 4306}},
      // A printer record spaced relatively has no sort item.
      {"prtf/INVOICE.dds", kPrinter, "INVHDR", nullptr,
       {4261, 0, 4263, 4275, 4311, 0, 4210, 4211, 0, 4213, 4214, 0, 4416, 4417, 0, 4306}},
      // A physical file's record: no design items, no duplicate, no page
      // commands; its key fields submenu last.
      {"pf/CUSTMAST.dds", kPhysicalFile, "CUSTREC", nullptr, {4275, 4311, 0, 4210, 4211, 0, 4213, 0, 4306, 4274}},
      {"dspf/VNDMNT.dds", kDisplay, "VNDDTL", "VNDNAM",
       {4275, 4293, 4311, 0, 4210, 4211, 0, 4213, 4214, 0, 4416, 4417, 0, 4306}},
      {"pf/CUSTMAST.dds", kPhysicalFile, "CUSTREC", "CUSNAM",
       {4275, 4311, 0, 4210, 4211, 0, 4213, 4214, 0, 4416, 4417, 0, 4306, 4273}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.corpus) + " " + (row.record ? row.record : "file") + " " +
                 (row.field ? row.field : ""));
    openIn(row.corpus, row.kind);
    AnynodeContainer* object = !row.record ? root() : row.field ? fieldObject(row.record, row.field)
                                                                 : recordObject(row.record);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(topItems(*popUp(object)), row.items);
    client.reset();
  }
}

// Paste items come and go with what the node clipboard holds; the group's
// subfile-message kind is disabled in a display file only.
TEST_F(PopUpTest, PasteItemsFollowTheClipboardAndTheGroupMenuItsFileKind) {
  openIn("dspf/VNDMNT.dds", kDisplay);
  ND_Group* group = makeGroup("MSGSFL MSGCTL");
  AnynodeContainer* groupObject = root()->findContainer(reinterpret_cast<anynode*>(group));
  ASSERT_NE(groupObject, nullptr);
  auto menu = popUp(groupObject);
  EXPECT_EQ(topItems(*menu), (Items{4260, 0, 4259, 4263, 0, 4210, 4211, 0, 4213, 4214, 0, 4416, 4417, 0, 4306}));
  ASSERT_TRUE(menu->containsItem(4268));
  EXPECT_FALSE(menu->isItemEnabled(4268));
  EXPECT_TRUE(menu->isItemEnabled(4264));

  // A copied record can be pasted onto the file and beside a record.
  LumoTreeViewPage& tree = *client->treePage();
  AnynodeContainer* detail = recordObject("VNDDTL");
  ASSERT_NE(detail, nullptr);
  for (IContainerObject* o : tree.container().allObjects()) tree.container().setSelected(o, false);
  tree.container().setCursor(detail);
  tree.container().setSelected(detail);
  LumoClientWindow::focusedpage = &tree;
  EXPECT_EQ(client->pageToExecuteThis(4211), 1);  // copy
  LumoClientWindow::focusedpage = nullptr;
  ASSERT_EQ(client->clipBoard().copiedObjectType(), 1);
  EXPECT_EQ(topItems(*popUp(root())), (Items{4377, 0, 4259, 4263, 4311, 0, 4212, 0, 4306}));
  const Items recordItems = topItems(*popUp(detail));
  EXPECT_EQ(std::count(recordItems.begin(), recordItems.end(), 4212ul), 1);
  const Items fieldItems = topItems(*popUp(fieldObject("VNDDTL", "VNDNAM")));
  EXPECT_EQ(std::count(fieldItems.begin(), fieldItems.end(), 4212ul), 0) << "a record is no field";
  client.reset();

  openIn("prtf/INVOICE.dds", kPrinter);
  AnynodeContainer* printerGroup = root()->findContainer(reinterpret_cast<anynode*>(makeGroup("INVHDR")));
  ASSERT_NE(printerGroup, nullptr);
  auto printerMenu = popUp(printerGroup);
  EXPECT_FALSE(printerMenu->containsItem(4268));
  EXPECT_TRUE(printerMenu->containsItem(4263));
}

// A palette tool and a click on a free cell make the tool's field there;
// when it comes the new field is the selection, and the palette is back at
// the selection tool.
TEST_F(ClientTest, AFieldPlacedWithAPaletteToolIsSelectedWhenItComes) {
  Settings::setPaletteOn(1);
  open("dspf/ORDLIN.dds", kDisplay);
  DesignPage& page = showGroup(makeGroup("LINSFL LINFTR"));
  DesignArea& area = page.area();
  area.showRecord(record("LINCTL"));
  pump();
  ASSERT_EQ(page.palette().choose(3110), 1);  // a named field
  auto fields = [this] {
    std::set<void*> all;
    for (const char* name : {"LINCTL", "LINSFL", "LINFTR"})
      for (void* f = QryFirst(record(name), NT_FIELD); f; f = QryNxt(f)) all.insert(f);
    return all;
  };
  const std::set<void*> before = fields();
  const IEventData cell(static_cast<unsigned short>(59 * DesignFont::cellWidth + DesignFont::halfWidth),
                        static_cast<unsigned short>(4 * DesignFont::cellHeight + DesignFont::halfHeight));
  area.sendEvent(IMessageId::button1Down, 0, cell);
  area.sendEvent(IMessageId::button1Up, 0, cell);
  EXPECT_EQ(page.palette().currentTool(), DesignPalette::selectionTool);
  pump();
  std::vector<void*> made;
  for (void* f : fields())
    if (!before.count(f)) made.push_back(f);
  ASSERT_EQ(made.size(), 1u);
  ASSERT_NE(area.selection().current(), nullptr);
  EXPECT_EQ(area.selection().current()->item, made.front());
  const DesignGraphic* drawn = area.graphicOf(made.front());
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->covers(5, 60)) << drawn->row << "," << drawn->col;
  const std::string written = source();
  // The new field is one step to undo, and undoing it takes the field away.
  EXPECT_EQ(CommonView::undoButtonEnabled(), 1);
  ASSERT_EQ(CommonView::undoStack.steps(), 1u);
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(fields(), before);
  client.reset();
  loadText(written, kDisplay);  // verifies with no error
}

}  // namespace

namespace {

// The notebooks of the right pane take the designer's font; the lower one
// names its help panel.
TEST_F(ClientTest, TheRightPanesNotebooksTakeTheDesignersFontAndHelp) {
  open("dspf/ORDLIN.dds", kDisplay);
  const IFont font = CommonView::defaultFont();
  for (IWindow* book : {static_cast<IWindow*>(client->rightLower()), static_cast<IWindow*>(client->rightUpper())}) {
    EXPECT_EQ(book->font().name().str(), font.name().str());
    EXPECT_EQ(book->font().pointSize(), font.pointSize());
  }
  EXPECT_EQ(static_cast<IWindow*>(client->rightLower())->helpId(), 28033u);
  // Its text pages write in the fixed font; the error list names its panel.
  LowerNotebook& lower = *client->rightLower();
  const IFont fixed = CommonView::defaultFixedFont();
  for (unsigned long page : {0ul, 2ul}) {
    SCOPED_TRACE(page);
    ASSERT_NE(lower.pageWindow(page), nullptr);
    EXPECT_EQ(lower.pageWindow(page)->font().name().str(), fixed.name().str());
  }
  ASSERT_NE(lower.pageWindow(3), nullptr);
  EXPECT_EQ(lower.pageWindow(3)->helpId(), 28035u);
  // The node text page has a refresh button whose fly-over follows the
  // option; the comments page has no tool row and nothing follows.
  struct Row {
    unsigned long page;
    bool button;
  };
  for (const Row& r : {Row{0, true}, Row{2, false}}) {
    SCOPED_TRACE(r.page);
    auto* text = dynamic_cast<EditablePage*>(lower.pageWindow(r.page));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->refreshButton() != nullptr, r.button);
    text->applyTooltipOption(2);
    EXPECT_EQ(text->isFlyOverActive(), r.button ? 1 : 0);
    EXPECT_EQ(text->flyOverStyle(), r.button ? 1 : 0);
    text->applyTooltipOption(0);
    EXPECT_EQ(text->isFlyOverActive(), 0);
  }
}

// A duplicated field's copy stands where the field is; the field keeps its place.
TEST_F(ClientTest, ADuplicatedFieldsCopyTakesTheFieldsPlace) {
  open("dspf/ORDLIN.dds", kDisplay);
  ND_Record* header = record("LINFTR");
  ND_Field* given = nullptr;
  for (void* f = QryFirst(header, NT_FIELD); f && !given; f = QryNxt(f))
    if (static_cast<ND_Field*>(f)->row[0] > 0) given = static_cast<ND_Field*>(f);
  ASSERT_NE(given, nullptr);
  std::set<void*> before;
  for (void* f = QryFirst(header, NT_FIELD); f; f = QryNxt(f)) before.insert(f);
  const int16_t row = given->row[0], column = given->col[0];
  client->duplicateNode(reinterpret_cast<anynode*>(given));
  ND_Field* copy = nullptr;
  for (void* f = QryFirst(header, NT_FIELD); f; f = QryNxt(f))
    if (!before.count(f)) copy = static_cast<ND_Field*>(f);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->row[0], row);
  EXPECT_EQ(copy->col[0], column);
  EXPECT_EQ(given->row[0], row);
  EXPECT_EQ(given->col[0], column);
}

}  // namespace
