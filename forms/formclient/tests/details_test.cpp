// The details page base over a record of the corpus: a page that lists the
// record's fields, as the fields page of the designer does, follows the
// model's changes through its own queue.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formclient/tests/viewsfixture.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/namedfield.h"
#include "forms/formshell/designercontext.h"
#include "forms/formmodel/tests/designfixture.h"

namespace {


// The rows of a page (their names) and the texts of one row's columns.
std::vector<std::string> rowNames(CommonDetailsViewPage& page) {
  std::vector<std::string> out;
  for (IContainerObject* row : page.container().childrenOf(nullptr)) out.push_back(row->iconText().str());
  return out;
}
std::vector<std::string> rowTexts(CommonDetailsViewPage& page, const std::string& name, unsigned columns = 9) {
  std::vector<std::string> out;
  for (IContainerObject* r : page.container().childrenOf(nullptr))
    if (r->iconText().str() == name)
      for (unsigned c = 1; c <= columns; ++c) out.push_back(r->columnText(c).str());
  return out;
}

class DetailsTest : public ViewsTest {
 protected:
  void open(const char* recordName) {
    loadCorpus("dspf/CUSTINQ.dds", kDisplay);
    outlineObject = std::make_unique<RecordContainer>(record(recordName));
    page = std::make_unique<DSPFFieldsDetailPage>(*outlineObject, nullptr, nullptr);
    page->sizeTo(ISize(900, 260));
  }
  void TearDown() override {
    page.reset();
    outlineObject.reset();
    LumoClientWindow::focusedpage = nullptr;
    ViewsTest::TearDown();
  }
  std::unique_ptr<RecordContainer> outlineObject;
  std::unique_ptr<DSPFFieldsDetailPage> page;
};

TEST_F(DetailsTest, TheChildrenListInColumnsUnderATitle) {
  open("CUSTSFL");
  EXPECT_EQ(rowNames(*page), fieldNames("CUSTSFL"));
  EXPECT_EQ(page->container().numberOfColumns(), 11u);
  EXPECT_EQ(page->container().title().str(), "Fields of CUSTSFL");
  // Shown above the headings.
  EXPECT_EQ(page->shownTitle().str(), "Fields of CUSTSFL");
  EXPECT_EQ(page->outlineType(), AnynodeContainer::recordCtnr);
  EXPECT_FALSE(page->isBusy());
  // Position, length, type, shift, usage, reference, alias, indicators, sample.
  const std::vector<std::string> opt = rowTexts(*page, "OPT");
  ASSERT_EQ(opt.size(), 9u);
  EXPECT_EQ(opt[0], "8, 3");
  EXPECT_EQ(opt[1], "1");
  EXPECT_EQ(opt[4], "Both");
  EXPECT_EQ(rowTexts(*page, "SBAL")[0], "");  // a hidden field has no position
  EXPECT_EQ(rowTexts(*page, "SBAL")[4], "Hidden");
  EXPECT_EQ(rowTexts(*page, "SCUSNO")[1], "6,0");
  EXPECT_EQ(rowTexts(*page, "SCUSNO")[2], "Zoned");
  EXPECT_EQ(rowTexts(*page, "SCUSNO")[3], "Y");
  pump();
  picture(*page, "details-custsfl.png");
}

// The records hold the workstation's code page: a Latin-1 source's
// characters show as themselves in the rows, not as "?".
TEST_F(DetailsTest, RowsShowTheRecordsCodePageAsItsCharacters) {
  loadText("     A          R VATREC\n"
           "     A                                  2  2'Vat N\xB0'\n",
           kDisplay);
  outlineObject = std::make_unique<RecordContainer>(record("VATREC"));
  page = std::make_unique<DSPFFieldsDetailPage>(*outlineObject, nullptr, nullptr);
  const std::vector<std::string> names = rowNames(*page);
  EXPECT_NE(std::find(names.begin(), names.end(), "'Vat N\xC2\xB0'"), names.end())
      << ::testing::PrintToString(names);
}

TEST_F(DetailsTest, ChangesReachThePageThroughItsQueueInOrder) {
  open("CUSTSFL");
  pump();
  auto* sfl = reinterpret_cast<anynode*>(record("CUSTSFL"));
  LumoClientWindow::focusedpage = page.get();

  // A rename retitles at once.
  RecordNode(record("CUSTSFL")).setName("CUSTLIST", 1);
  EXPECT_EQ(page->container().title().str(), "Fields of CUSTLIST");
  EXPECT_EQ(page->shownTitle().str(), "Fields of CUSTLIST");

  // A removal waits for the queue; then the properties window shows the
  // row before it.
  FieldNode(field("CUSTLIST", "SCITY")).logicallyDelete(sfl, 0);
  EXPECT_EQ(rowNames(*page).size(), 6u);
  shownNodes.clear();
  pump();
  EXPECT_EQ(rowNames(*page), fieldNames("CUSTLIST"));
  ASSERT_EQ(shownNodes.size(), 1u);
  EXPECT_EQ(shownNodes[0], reinterpret_cast<anynode*>(field("CUSTLIST", "SCUSNM")));

  // A new field and a move: rows in model order once served.
  FieldPosition where;
  where.inDisplaySize(0).set(8, 60);
  DateField added(record("CUSTLIST"), where);
  AnynodeContainer* scusno = nullptr;
  for (IContainerObject* r : page->container().childrenOf(nullptr))
    if (r->iconText().str() == "SCUSNO") scusno = dynamic_cast<AnynodeContainer*>(r);
  ASSERT_NE(scusno, nullptr);
  page->container().setCursor(scusno);
  EXPECT_TRUE(page->commandToExecute(viewcmd::moveDown));
  pump();
  EXPECT_EQ(rowNames(*page), fieldNames("CUSTLIST"));
  // The moved field's new row is the selected one.
  auto* cursored = dynamic_cast<AnynodeContainer*>(page->container().cursoredObject());
  ASSERT_NE(cursored, nullptr);
  EXPECT_EQ(cursored->iconText().str(), "SCUSNO");
  EXPECT_TRUE(page->container().isSelected(cursored));
}

TEST_F(DetailsTest, ABurstOfFitRequestsFitsOnce) {
  open("CUSTSFL");
  pump();
  page->fitAllColumns();
  page->fitColumn(2);
  page->fitAllColumns();
  page->fitColumn(99);  // a column the page does not have
  page->fitAllColumns();
  EXPECT_TRUE(page->isEventWaiting(CommonDetailsViewPage::fitRequest, CommonDetailsViewPage::fitRequest));
  // The first full fit takes every request still queued with it.
  const unsigned long queued = page->removeEvents(CommonDetailsViewPage::fitRequest, CommonDetailsViewPage::fitRequest);
  EXPECT_EQ(queued, 5u);
  page->fitAllColumns();
  page->fitColumn(2);
  IEvent full(page.get(), CommonDetailsViewPage::fitRequest, IEventData(-1L));
  EXPECT_TRUE(page->dispatch(full));
  EXPECT_FALSE(page->isEventWaiting(CommonDetailsViewPage::fitRequest, CommonDetailsViewPage::fitRequest));
  EXPECT_TRUE(page->container().isRefreshOn());
}

TEST_F(DetailsTest, ANewRowWidensTheColumnsItsCellsDoNotFit) {
  open("CUSTSFL");
  pump();
  IContainerControl& cnr = page->container();
  // The user narrows the name and type columns.
  cnr.setColumnWidth(0, 4);
  cnr.setColumnWidth(3, 4);
  FieldPosition where;
  where.inDisplaySize(0).set(8, 60);
  DateField added(record("CUSTSFL"), where);
  pump();
  AnynodeContainer* row = page->containerItemFor(reinterpret_cast<anynode*>(static_cast<ND_Field*>(added)));
  ASSERT_NE(row, nullptr);
  for (unsigned long column : {0ul, 3ul}) {
    SCOPED_TRACE(column);
    EXPECT_GT(cnr.columnWidth(column), 4u);
    const IString text = row->columnText(cnr.columnAt(column)->dataIndex());
    EXPECT_GT(cnr.columnWidth(column), cnr.font().textWidth(text)) << text;
  }
  picture(*page, "details-new-row.png");
}

// Fitted columns: the last one is five "M" wide whatever it holds, a
// column of empty cells closes, the name column is its widest name and a
// margin of one "M" plus 16 for the icon, and no column grows beyond 30
// characters, counted as "M" or, on a double-byte workstation, as average
// characters (its measure then a count of characters, with one more).
TEST_F(DetailsTest, FittedColumnsTakeTheirWidestCellAndHeading) {
  open("CUSTSFL");
  pump();
  IContainerControl& cnr = page->container();
  const IFont font = cnr.font();
  const unsigned long em = font.textWidth(IString("M")), columns = cnr.numberOfColumns();
  ASSERT_GT(columns, 3u);
  const auto cells = [&](unsigned long column) {
    std::vector<std::string> out;
    for (IContainerObject* row : cnr.allObjects()) out.push_back(row->columnText(cnr.columnAt(column)->dataIndex()).str());
    return out;
  };
  // A column none of whose rows has a text (blanks count as none).
  unsigned long empty = 0;
  for (unsigned long column = 1; column + 1 < columns && !empty; ++column) {
    const std::vector<std::string> texts = cells(column);
    if (std::all_of(texts.begin(), texts.end(),
                    [](const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; }))
      empty = column;
  }
  ASSERT_NE(empty, 0u);
  for (unsigned long column : {columns - 1, empty}) cnr.setColumnWidth(column, 77);
  page->fitAllColumns();
  pump();
  EXPECT_EQ(cnr.columnWidth(columns - 1), 5 * em);
  EXPECT_EQ(cnr.columnWidth(empty), 0u);
  unsigned long widestName = font.textWidth(cnr.columnAt(0)->headingText());
  for (const std::string& name : cells(0)) widestName = std::max(widestName, font.textWidth(IString(name)));
  EXPECT_EQ(cnr.columnWidth(0), std::min(widestName + em, 30 * em) + 16);

  // A heading of 40 characters: 30 at most, by either measure.
  cnr.columnAt(1)->setHeadingText(IString(std::string(40, 'H')));
  page->fitColumn(1);
  pump();
  EXPECT_EQ(cnr.columnWidth(1), 30 * em);
  // A double-byte workstation from here on.
  struct DoubleByte {
    unsigned char* flags = static_cast<unsigned char*>(DDSModel::PMInfo()->globals) + PMINFO_FLAGS;
    unsigned char before = *flags;
    DoubleByte() { *flags |= PMINFO_DBCS_BIT; }
    ~DoubleByte() { *flags = before; }
  } doubleByte;
  cnr.setColumnWidth(empty, 77);
  page->fitAllColumns();
  pump();
  EXPECT_EQ(cnr.columnWidth(1), 30 * font.avgCharWidth());
  EXPECT_EQ(cnr.columnWidth(empty), 0u);
  EXPECT_EQ(cnr.columnWidth(columns - 1), 5 * em);
  // The heading "Ab" over names of at most 10 characters: one more.
  unsigned long longestName = 2;
  for (const std::string& name : cells(0)) longestName = std::max<unsigned long>(longestName, name.size());
  cnr.columnAt(0)->setHeadingText(IString("Ab"));
  page->fitColumn(0);
  pump();
  EXPECT_EQ(cnr.columnWidth(0), (longestName + 1) * font.avgCharWidth() + 16);
}

TEST_F(DetailsTest, TheDetailsViewSwitchesSettingsAndLeavesOtherCommands) {
  open("CUSTCTL");
  // The list's own help until a view is chosen, then the view's.
  EXPECT_EQ(page->container().helpId(), LumoDetailsViewPage::helpId);
  struct Case { unsigned long command; bool taken; int flag; bool details; unsigned long help; };
  const Case cases[] = {
    {viewcmd::viewSecond, true, 0, false, 28021},
    {viewcmd::viewFirst, true, 1, true, 28227},  // a display file's lists
    {viewcmd::viewSecond, true, 0, false, 28021},
    {viewcmd::remove, true, 0, false, 28021},  // the page base deletes the selected rows (none here)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(page->commandToExecute(c.command), c.taken);
    EXPECT_EQ(page->viewSettingFlag(), c.flag);
    EXPECT_EQ(page->container().isDetailsView(), c.details);
    EXPECT_EQ(static_cast<IWindow&>(*page).helpId(), c.help);
  }
  // Select all takes every row, Deselect all none.
  const std::vector<IContainerObject*> rows = page->container().allObjects();
  ASSERT_GT(rows.size(), 1u);
  for (unsigned long command : {viewcmd::selectAll, viewcmd::deselectAll}) {
    SCOPED_TRACE(command);
    EXPECT_TRUE(page->commandToExecute(command));
    for (IContainerObject* row : rows) EXPECT_EQ(page->container().isSelected(row), command == viewcmd::selectAll);
  }
  // Nothing under the cursor: moving refuses.
  refusals = 0;
  EXPECT_TRUE(page->commandToExecute(viewcmd::moveUp));
  EXPECT_EQ(refusals, 1);
}

}  // namespace

namespace {


// The pages of the other file kinds and of a record's other children, made
// for the outline object that the client makes them for.
class DetailPagesTest : public ViewsTest {
 protected:
  void TearDown() override {
    page.reset();
    outlineObject.reset();
    LumoClientWindow::focusedpage = nullptr;
    ViewsTest::TearDown();
  }
  template <class Page>
  Page& show(AnynodeContainer* object) {
    outlineObject.reset(object);
    auto* made = new Page(*outlineObject, nullptr, nullptr);
    page.reset(made);
    page->sizeTo(ISize(900, 220));
    pump();
    return *made;
  }
  std::unique_ptr<AnynodeContainer> outlineObject;
  std::unique_ptr<CommonDetailsViewPage> page;
};

TEST_F(DetailPagesTest, APhysicalFileListsItsRecordsAndFieldsWithKeysAndDescriptions) {
  loadCorpus("pf/CUSTMAST.dds", kPhysical);
  auto& records = show<PFRecordsDetailPage>(new FileContainer(file));
  EXPECT_EQ(records.pageType(), 1);
  EXPECT_EQ(records.windowHelpId(), 28223u);
  EXPECT_EQ(rowNames(records), std::vector<std::string>{"CUSTREC"});
  EXPECT_EQ(rowTexts(records, "CUSTREC", 2), (std::vector<std::string>{"'Customer master record'", ""}));
  picture(records, "details-pf-records.png");

  auto& fields = show<PFFieldsDetailPage>(new RecordContainer(record("CUSTREC")));
  EXPECT_EQ(fields.pageType(), 2);
  EXPECT_EQ(fields.windowHelpId(), 28229u);
  EXPECT_EQ(fields.container().title().str(), "Fields of CUSTREC");
  EXPECT_EQ(rowNames(fields), fieldNames("CUSTREC"));
  // Key, length, type, description, alias, reference, sample.
  const std::vector<std::string> cusno = rowTexts(fields, "CUSNO", 7);
  ASSERT_EQ(cusno.size(), 7u);
  EXPECT_EQ(cusno[0], "Ascending");
  EXPECT_EQ(cusno[2], "Packed");
  EXPECT_EQ(cusno[3], "'Customer number'");
  EXPECT_EQ(rowTexts(fields, "CUSNAM", 7)[0], "None");
  EXPECT_EQ(rowTexts(fields, "CUSNAM", 7)[4], "CUSTOMER_NAME");
  // Columns the page does not show fit nothing.
  EXPECT_EQ(fields.positionOfText(FieldsDetailPage::usageText), 99u);
  EXPECT_EQ(fields.positionOfText(FieldsDetailPage::keyText), 1u);
  EXPECT_EQ(fields.positionOfText(FieldsDetailPage::descriptionText), 4u);
  picture(fields, "details-pf-fields.png");

  // The key goes and comes back by undo: the field's row follows its record.
  ND_Key* key = static_cast<ND_Key*>(QryFirst(record("CUSTREC"), NT_KEY));
  ASSERT_NE(key, nullptr);
  KeyNode(key).logicallyDelete(reinterpret_cast<anynode*>(record("CUSTREC")), 0);
  pump();
  EXPECT_EQ(rowTexts(fields, "CUSNO", 7)[0], "None");
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(rowTexts(fields, "CUSNO", 7)[0], "Ascending");
}

// The position, length and shift columns of a display file's fields: the
// place as written in each display size, decimals only where the type has
// them, no shift for a constant.
TEST_F(DetailPagesTest, FieldRowsShowPlacesInBothSizesLengthsAndShifts) {
  loadText("     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
           "     A          R PANEL\n"
           "     A            AMT            7Y 2O  3  2\n"
           "     A  *DS4                            4 10\n"
           "     A            QTY            5Y 0B  5  2\n"
           "     A            NAME          10A  B  6  2\n"
           "     A            CODE           4   B  7  2\n"
           "     A                                  8  2'Hello'\n"
           "     A          R WIN                       WINDOW(5 10 6 30)\n"
           "     A            W              4A  O  2  3\n",
           kDisplay);
  struct Case {
    const char* record;
    const char* field;
    const char* position;
    const char* length;
    const char* shift;
  };
  const Case cases[] = {
      {"PANEL", "AMT", "3, 2 (*DS4  4, 10)", "7,2", "Y"},
      {"PANEL", "QTY", "5, 2", "5,0", "Y"},
      {"PANEL", "NAME", "6, 2", "10", "A"},
      {"PANEL", "CODE", "7, 2", "4", "A"},
      {"PANEL", "'Hello'", "8, 2", "", ""},
      {"WIN", "W", "2, 3", "4", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    auto& fields = show<DSPFFieldsDetailPage>(new RecordContainer(record(c.record)));
    const std::vector<std::string> texts = rowTexts(fields, c.field, 4);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], c.position);
    EXPECT_EQ(texts[1], c.length);
    EXPECT_EQ(texts[3], c.shift);
  }
}

TEST_F(DetailPagesTest, KeyRowsShowSequenceAndSortOption) {
  loadCorpus("pf/TRANLOG.dds", kPhysical);
  ND_Record* log = static_cast<ND_Record*>(QryFirst(file, NT_RECORD));
  ASSERT_NE(log, nullptr);
  auto& keys = show<RecordKeysDetailPage>(new RecordKeyContainer(log));
  EXPECT_EQ(keys.pageType(), 5);
  EXPECT_EQ(rowNames(keys), (std::vector<std::string>{"TRAMT", "TRSEQ"}));
  EXPECT_EQ(rowTexts(keys, "TRAMT", 3), (std::vector<std::string>{"Ascending", "Signed", "None"}));
  EXPECT_EQ(rowTexts(keys, "TRSEQ", 3), (std::vector<std::string>{"Descending", "None", "None"}));
  picture(keys, "details-keys.png");

  // A key deleted and brought back returns to its place.
  auto* first = static_cast<ND_Key*>(QryFirst(log, NT_KEY));
  KeyNode(first).logicallyDelete(reinterpret_cast<anynode*>(log), 0);
  pump();
  EXPECT_EQ(rowNames(keys), std::vector<std::string>{"TRSEQ"});
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(rowNames(keys), (std::vector<std::string>{"TRAMT", "TRSEQ"}));
}

TEST_F(DetailPagesTest, HelpRowsShowAreaAndKind) {
  loadCorpus("dspf/CONTRACT.dds", kDisplay);
  ND_Record* withHelp = nullptr;
  for (void* r = QryFirst(file, NT_RECORD); r && !withHelp; r = QryNxt(r))
    if (RecordNode(static_cast<ND_Record*>(r)).helpSpecification(1)) withHelp = static_cast<ND_Record*>(r);
  ASSERT_NE(withHelp, nullptr);
  auto& helps = show<HSpecsDetailPage>(new RecordHSpecsContainer(withHelp));
  EXPECT_EQ(helps.pageType(), 4);
  EXPECT_EQ(helps.windowHelpId(), 28127u);
  const std::vector<std::string> names = rowNames(helps);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(rowTexts(helps, names[0], 6)[0], "*FLD DCUST");
  EXPECT_EQ(rowTexts(helps, names[1], 6)[0], "*FLD DTYPE");
  EXPECT_EQ(rowTexts(helps, names[0], 6)[4], "Help panel group");
  EXPECT_EQ(rowTexts(helps, names[0], 6)[5], "");
  picture(helps, "details-help.png");
}

TEST_F(DetailPagesTest, RecordRowsKeepModelOrderThroughDeleteAndUndo) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  auto& records = show<DSPFRecordsDetailPage>(new FileContainer(file));
  EXPECT_EQ(records.pageType(), 1);
  EXPECT_EQ(records.windowHelpId(), 28224u);
  const std::vector<std::string> all = rowNames(records);
  ASSERT_GE(all.size(), 3u);
  std::string joined;
  for (const std::string& n : all) joined += (joined.empty() ? "" : " ") + n;
  EXPECT_EQ(joined, recordNames());
  EXPECT_EQ(rowTexts(records, "CUSTSFL", 1)[0], "Subfile");
  // A row's pop-up ends with the moves, select all and the properties,
  // each group set apart (0: a separator).
  for (IContainerObject* row : records.container().childrenOf(nullptr))
    if (row->iconText().str() == "CUSTSFL") {
      IPopUpMenu menu(&records);
      dynamic_cast<AnynodeContainer*>(row)->makePopUp(&menu);
      std::vector<unsigned long> tail;
      for (unsigned long i = menu.numberOfItems(); i-- > 0 && tail.size() < 6;) tail.insert(tail.begin(), menu.itemIdAt(i));
      EXPECT_EQ(tail, (std::vector<unsigned long>{4416, 4417, 0, 4216, 0, 4306}));
      // Asked of the selected row, the menu has the row for its source.
      records.container().setSelected(row);
      records.container().requestPopUp(row);
      EXPECT_EQ(records.container().sourceEmphasis(), row);
      EXPECT_EQ(records.container().cursoredObject(), row);
    }

  // A deletion and a rename in one burst: the row goes once served, the
  // rename shows at once; undo puts the record back at its place.
  RecordNode(record("CUSTFTR")).logicallyDelete(reinterpret_cast<anynode*>(file), 0);
  RecordNode(record("CUSTSFL")).setName("CUSTLST", 1);
  EXPECT_EQ(rowNames(records).size(), all.size());
  pump();
  EXPECT_EQ(rowNames(records), (std::vector<std::string>{"CUSTLST", "CUSTCTL"}));
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(rowNames(records), (std::vector<std::string>{"CUSTLST", "CUSTCTL", "CUSTFTR"}));
  picture(records, "details-records.png");
}

}  // namespace

namespace {

std::vector<std::string> offeredTexts(KeywordList& list) {
  std::vector<std::string> out;
  for (IContainerObject* item : list.list().childrenOf(nullptr)) out.push_back(item->iconText().str());
  return out;
}
bool offers(KeywordList& list, const std::string& text) {
  const std::vector<std::string> all = offeredTexts(list);
  return std::find(all.begin(), all.end(), text) != all.end();
}

TEST_F(DetailPagesTest, AFieldsKeywordsListBesideTheKeywordsThatMayBeAdded) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  ND_Field* opt = field("CUSTSFL", "OPT");
  auto& keywords = show<FieldKeywordsDetailPage>(new FieldContainer(opt));
  EXPECT_EQ(keywords.pageType(), 3);
  EXPECT_EQ(keywords.windowHelpId(), 28024u);
  const std::vector<std::string> rows = rowNames(keywords);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "VALUES");
  // DSPATR(RI PC) under indicator 50: one row per attribute, each conditioned.
  EXPECT_EQ(rowTexts(keywords, "DSPATR", 2), (std::vector<std::string>{"RI", " 50", "PC", " 50"}));
  ASSERT_NE(keywords.keywordList(), nullptr);
  KeywordList& list = *keywords.keywordList();
  EXPECT_EQ(list.kind(), KeywordList::fieldList);
  // The page's help stands for the list, the caption and the category box.
  for (const IWindow* window : {static_cast<const IWindow*>(&list), static_cast<const IWindow*>(&list.list()),
                                static_cast<const IWindow*>(&list.categoryBox())})
    EXPECT_EQ(window->helpId(), KeywordList::pageHelpId);
  EXPECT_TRUE(offers(list, "CHECK(LC)"));
  EXPECT_FALSE(offers(list, "VALUES"));
  EXPECT_FALSE(offers(list, "EDTCDE>>>")) << "no edit codes for characters";

  // Nothing chosen: Insert does nothing and is still taken; the list has no
  // pop-up.
  EXPECT_TRUE(list.commandToExecute(KeywordList::insertCommand));
  EXPECT_EQ(rowNames(keywords), rows);
  list.list().requestPopUp(nullptr);
  EXPECT_EQ(list.popUpMenu(), nullptr);
  // The controls above the list take the designer's font.
  const IFont designer = CommonView::defaultFont();
  EXPECT_EQ(list.categoryBox().font().name(), designer.name());
  EXPECT_EQ(list.categoryBox().font().pointSize(), designer.pointSize());

  // Insert CHECK(LC): the page lists it once served, the list offers it no more.
  for (IContainerObject* item : list.list().childrenOf(nullptr))
    if (item->iconText().str() == "CHECK(LC)") {
      list.list().setCursor(item);
      list.list().setSelected(item);
    }
  // Over the chosen keyword the pop-up offers Insert and the keyword's help.
  list.list().requestPopUp(list.list().cursoredObject());
  ASSERT_NE(list.popUpMenu(), nullptr);
  EXPECT_TRUE(list.popUpMenu()->containsItem(KeywordList::insertCommand));
  EXPECT_TRUE(list.popUpMenu()->containsItem(KeywordList::keywordHelpCommand));
  EXPECT_TRUE(list.commandToExecute(KeywordList::insertButtonId));
  pump();
  EXPECT_EQ(rowNames(keywords).size(), rows.size() + 1);
  EXPECT_FALSE(offers(list, "CHECK(LC)"));
  picture(keywords, "details-field-keywords.png");
  list.sizeTo(ISize(500, 300));
  picture(list, "keyword-list.png");

  // Deleted and brought back: the row goes and comes, the list follows.
  ND_Keyword* check = QryKwdForEdit(opt, TK_CHECK, 1, nullptr);
  ASSERT_NE(check, nullptr);
  KeywordNode(check).logicallyDelete(reinterpret_cast<anynode*>(opt), 1);
  pump();
  EXPECT_EQ(rowNames(keywords), rows);
  EXPECT_TRUE(offers(list, "CHECK(LC)"));
  CommonView::undoStack.undo();
  pump();
  EXPECT_EQ(rowNames(keywords).size(), rows.size() + 1);
  EXPECT_FALSE(offers(list, "CHECK(LC)"));
}

TEST_F(DetailPagesTest, ARecordsKeywordListOffersItsCategories) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  auto& keywords = show<RecordKeywordsDetailPage>(new RecordContainer(record("CUSTCTL")));
  KeywordList& list = *keywords.keywordList();
  EXPECT_EQ(list.kind(), KeywordList::recordList);
  const std::vector<char>& letters = list.categoryLetters();
  EXPECT_EQ(std::string(letters.begin(), letters.end()), "XGNPHSDMWU") << "no message subfile: no R";
  EXPECT_TRUE(offers(list, "SFLDROP"));
  EXPECT_FALSE(offers(list, "SFLDSP")) << "the record has it";
  // Each subfile category lists its own keywords, none of the others' and
  // no help keywords.
  const struct {
    unsigned category;
    const char* listed;
    const char* notListed;
  } categories[] = {
      {11416, "SFLINZ", "SFLDROP"},
      {11417, "SFLDROP", "SFLINZ"},
      {11418, "SFLMSG", "SFLDROP"},
      {11418, "SFLMSGID", "HLPTITLE"},
      {11416, "SFLRNA", "HLPTITLE"},
  };
  for (const auto& c : categories) {
    SCOPED_TRACE(RString(c.category).str());
    list.chooseCategory(RString(c.category));
    EXPECT_TRUE(offers(list, c.listed));
    EXPECT_FALSE(offers(list, c.notListed));
  }

  // The category is an entry of at most 80 characters with its choices
  // below; choosing one from the list still picks the category.
  IComboBox& box = list.categoryBox();
  EXPECT_FALSE(box.isEntryReadOnly());
  EXPECT_EQ(box.limit(), 80u);
  const unsigned long subfile = box.locateText(RString(11416));
  ASSERT_NE(subfile, IBaseListControl::notFound);
  box.select(subfile);
  pump();
  EXPECT_TRUE(offers(list, "SFLINZ"));
  EXPECT_FALSE(offers(list, "HLPTITLE"));
  // The page given the focus takes the frame's commands first, and no
  // longer once it is gone.
  LumoClientWindow::focusedpage = nullptr;
  list.sendEvent(IMessageId::setFocus, 0, 0);
  pump();
  EXPECT_EQ(focusedPage(), &list);
}

// The properties of a keyword the list made open only for the keywords
// whose parameters are given there.
TEST_F(DetailPagesTest, InsertedKeywordsOpenTheirPropertiesOnlyWhenTheirItemAsks) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  std::vector<anynode*> shown;
  const auto properties = ClientServices::showProperties;
  ClientServices::showProperties = [&](anynode* node, int) { shown.push_back(node); };
  struct Restore {
    decltype(properties)& p;
    ~Restore() { ClientServices::showProperties = p; }
  } restore{properties};
  auto insert = [](KeywordList& list, KeywordListRow* row) {
    list.list().setCursor(row);
    list.list().setSelected(row);
    EXPECT_TRUE(list.commandToExecute(KeywordList::insertCommand));
  };

  // A field's items without a page, one that asks and one that does not.
  ND_Field* opt = field("CUSTSFL", "OPT");
  auto& fieldKeywords = show<FieldKeywordsDetailPage>(new FieldContainer(opt));
  KeywordList& fieldList = *fieldKeywords.keywordList();
  for (bool asks : {true, false}) {
    SCOPED_TRACE(asks);
    KeywordListRow* row = nullptr;
    for (IContainerObject* o : fieldList.list().childrenOf(nullptr)) {
      auto* r = static_cast<KeywordListRow*>(o);
      if (!r->item.page && r->item.showParms == asks && !row) row = r;
    }
    ASSERT_NE(row, nullptr);
    shown.clear();
    const unsigned short token = row->item.token;
    insert(fieldList, row);
    pump();
    ND_Keyword* made = QryKwdForEdit(opt, static_cast<tokens>(token), 1, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(shown, asks ? std::vector<anynode*>{reinterpret_cast<anynode*>(made)} : std::vector<anynode*>{});
  }
}

// The command-key item opens the dialog over the list for the list's own
// node, not a page; the keys chosen are added to that node.
TEST_F(DetailPagesTest, TheCommandKeyItemAsksTheDialogForTheListsNodeAndAddsTheChosenKeys) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  ND_Record* control = record("CUSTCTL");
  IWindow* askedOver = nullptr;
  anynode* askedFor = nullptr;
  std::vector<unsigned long> pages;
  const auto keys = ClientServices::chooseCommandKeys;
  const auto page = ClientServices::showPage;
  ClientServices::chooseCommandKeys = [&](IWindow* owner, anynode* node) {
    askedOver = owner;
    askedFor = node;
    return std::vector<unsigned short>{TK_CA01 + 4, TK_CF01 + 11};
  };
  ClientServices::showPage = [&](unsigned long id) { pages.push_back(id); };
  struct Restore {
    decltype(keys)& k;
    decltype(page)& p;
    ~Restore() {
      ClientServices::chooseCommandKeys = k;
      ClientServices::showPage = p;
    }
  } restore{keys, page};

  auto& keywords = show<RecordKeywordsDetailPage>(new RecordContainer(control));
  KeywordList& list = *keywords.keywordList();
  EXPECT_EQ(list.pageType(), 8);
  KeywordListRow* commandKeys = nullptr;
  for (IContainerObject* o : list.list().childrenOf(nullptr))
    if (o->iconText().str() == "CAnn/CFnn>>>") commandKeys = static_cast<KeywordListRow*>(o);
  ASSERT_NE(commandKeys, nullptr);
  EXPECT_EQ(commandKeys->iconId(), KeywordListRow::icon) << "Insert opens no page";
  list.list().setCursor(commandKeys);
  list.list().setSelected(commandKeys);
  EXPECT_TRUE(list.commandToExecute(KeywordList::insertCommand));
  pump();
  EXPECT_EQ(askedOver, &list);
  EXPECT_EQ(askedFor, reinterpret_cast<anynode*>(control));
  EXPECT_TRUE(pages.empty());
  RecordNode made(control);
  EXPECT_NE(made.findKeyword(static_cast<tokens>(TK_CA01 + 4)), nullptr);
  EXPECT_NE(made.findKeyword(static_cast<tokens>(TK_CF01 + 11)), nullptr);
}

// A subfile keyword the record's list offers is listed under one of the
// categories its box offers too, and each subfile category of a control
// record lists some.
TEST_F(DetailPagesTest, ASubfileRecordsKeywordsAreListedUnderTheirCategories) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  for (const char* name : {"CUSTSFL", "CUSTCTL"}) {
    SCOPED_TRACE(name);
    auto& keywords = show<RecordKeywordsDetailPage>(new RecordContainer(record(name)));
    KeywordList& list = *keywords.keywordList();
    IComboBox& box = list.categoryBox();
    const std::vector<std::string> all = offeredTexts(list);
    std::set<std::string> categorized;
    for (unsigned long i = 1; i < box.count(); ++i) {
      const IString category = box.itemText(i);
      list.chooseCategory(category);
      const std::vector<std::string> texts = offeredTexts(list);
      categorized.insert(texts.begin(), texts.end());
      const bool subfileCategory = category == RString(11416) || category == RString(11417) ||
                                   category == RString(11418);
      EXPECT_TRUE(!subfileCategory || !texts.empty()) << category.str();
    }
    for (const std::string& text : all)
      EXPECT_TRUE(text.rfind("SFL", 0) != 0 || categorized.count(text)) << text;
    EXPECT_NE(std::find(all.begin(), all.end(), std::string(name) == "CUSTSFL" ? "SFLCSRPRG" : "SFLMSG"), all.end());
  }
}

// A group's entry of a record lists the record's keywords, on its windows
// category (a menu bar's entry on the menu-bar category), and adds to the
// record.
TEST_F(DetailPagesTest, AGroupsEntryOfARecordListsTheRecordsWindowKeywords) {
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  ND_Record* control = record("CUSTCTL");
  auto* group = static_cast<ND_Group*>(ND_Add(file, nullptr, NT_GROUP));
  auto* entry = static_cast<ND_RecLst*>(ND_Add(file, nullptr, NT_RECLST));
  entry->rlsRecord = control;
  entry->rlsGroup = group;
  group->grpRecords = entry;
  struct EntryObject : AnynodeContainer {
    explicit EntryObject(ND_RecLst* e) : AnynodeContainer(new GroupRecordNode(e)), node(nodeObject) {}
    void expand(IContainerControl*) override {}
    void contract(IContainerControl*) override {}
    void makePopUp(IPopUpMenu*) override {}
    AnyNode* anyNodePtr() override { return nodeObject; }
    operator AnynodeViewer*() override { return nullptr; }
    std::unique_ptr<AnyNode> node;
  };
  auto& keywords = show<FieldKeywordsDetailPage>(new EntryObject(entry));
  KeywordList& list = *keywords.keywordList();
  EXPECT_EQ(list.kind(), KeywordList::recordList);
  EXPECT_EQ(list.keywordNode(), reinterpret_cast<anynode*>(control));
  const unsigned long chosen = list.categoryBox().selection();
  ASSERT_NE(chosen, IBaseListControl::notFound);
  EXPECT_EQ(list.categoryBox().itemText(chosen), RString(11406));
  EXPECT_TRUE(offers(list, "WINDOW")) << "the window keywords";
  EXPECT_FALSE(offers(list, "SFLDROP")) << "no other category";
}

// Removing and restoring a window (RMVWDW, USRRSTDSP) is offered to a
// window record only, and not where the record has it already.
TEST_F(DetailPagesTest, ARecordsKeywordListOffersTheWindowKeywordsToAWindowRecordOnly) {
  const struct {
    const char* file;
    const char* record;
    bool removeOffered, restoreOffered;
  } cases[] = {
      {"dspf/CONFIRM.dds", "CNFDLT", true, false},  // WINDOW(*DFT 7 44) USRRSTDSP
      {"dspf/CONFIRM.dds", "CNFEXIT", false, true},  // WINDOW(10 20 5 40 *NOMSGLIN) RMVWDW
      {"dspf/CUSTINQ.dds", "CUSTCTL", false, false},
  };
  for (const auto& c : cases) {
    page.reset();
    outlineObject.reset();
    loadCorpus(c.file, kDisplay);
    auto& keywords = show<RecordKeywordsDetailPage>(new RecordContainer(record(c.record)));
    KeywordList& list = *keywords.keywordList();
    EXPECT_EQ(offers(list, "RMVWDW"), c.removeOffered) << c.record;
    EXPECT_EQ(offers(list, "USRRSTDSP"), c.restoreOffered) << c.record;
    list.sizeTo(ISize(500, 300));
    picture(list, std::string("keyword-list-") + c.record + ".png");
  }
  // A record made a window is offered both once its list is set up anew.
  ND_Record* control = record("CUSTCTL");
  RecordNode(control).createWindow();
  pump();
  page.reset();
  auto& keywords = show<RecordKeywordsDetailPage>(new RecordContainer(control));
  EXPECT_TRUE(offers(*keywords.keywordList(), "RMVWDW"));
  EXPECT_TRUE(offers(*keywords.keywordList(), "USRRSTDSP"));
}

}  // namespace

namespace {

// A new field from a printer record's list goes behind the record's last
// field, which a printed "+n" places n behind the field before it, or to
// the next line's start once it would start past the page's width (132
// positions for a file that gives no page size).
TEST_F(DetailsTest, ANewPrinterFieldGoesBehindTheLastFieldOnThePage) {
  loadText("     A          R LINES\n"
           "     A            NAME          30      3 90\n"
           "     A            CODE           5        +2\n"
           "     A          R FULL\n"
           "     A            TEXT          22      4110\n",
           kPrinter);
  struct Case {
    const char* record;
    unsigned row, column;
  };
  for (const Case c : {Case{"LINES", 3, 128}, Case{"FULL", 5, 1}}) {
    SCOPED_TRACE(c.record);
    outlineObject = std::make_unique<RecordContainer>(record(c.record));
    page = std::make_unique<DSPFFieldsDetailPage>(*outlineObject, nullptr, nullptr);
    ND_Record* into = nullptr;
    std::unique_ptr<FieldPosition> where(page->newFieldPosition(into));
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(into, record(c.record));
    EXPECT_EQ(where->row(0), c.row);
    EXPECT_EQ(where->column(0), c.column);
    EXPECT_EQ(where->previousField(), static_cast<ND_Field*>(QryLast(QryFirst(into, NT_FIELD))));
    page.reset();
  }
}

}  // namespace
