// The details page base over a record of the corpus: a page that lists the
// record's fields, as the fields page of the designer does, follows the
// model's changes through its own queue.
#include "forms/formclient/tests/viewsfixture.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/namedfield.h"
#include "forms/formmodel/tests/designfixture.h"

namespace {

constexpr uint8_t kDisplay = 0;

// The fields of a record in the designer's columns.
class RecordFieldsPage : public CommonDetailsViewPage {
 public:
  RecordFieldsPage(AnynodeContainer& recordObject) : CommonDetailsViewPage(windowId, nullptr, nullptr) {
    titleResourceId = 10379;
    nameColumn->setHeadingText(RString(10088));
    const unsigned headings[] = {10089, 10092, 10093, 10094, 10095, 10096, 10097, 10098, 10099};
    for (unsigned i = 0; i < 9; ++i) {
      columns.push_back(std::make_unique<IContainerColumn>(i + 1));
      columns.back()->setHeadingText(RString(headings[i]));
      cnr.addColumn(columns.back().get());
    }
    trailingColumn = new IContainerColumn(AnynodeContainer::trailerColumn);
    cnr.addColumn(trailingColumn);
    listNode(recordObject);
    RecordNode listed(reinterpret_cast<ND_Record*>(currentPNode()));
    for (unsigned i = 0; ND_Field* f = listed.field(i); ++i)
      if (FieldNode(f).isShowable()) (new FieldContainer(f))->insert(&cnr, nullptr);
    finishFilling();
  }
  ~RecordFieldsPage() override { clearRows(); }
  unsigned char pageType() override { return 2; }
  int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override {
    auto* child = static_cast<anynode*>(data ? data->data : nullptr);
    switch (id) {
      case changeid::kFieldBack:
        postEvent(insertFieldRow, IEventData(static_cast<const void*>(child)), 0);
        return 1;
      case insertFieldRow:
        if (child) insertRow(new FieldContainer(reinterpret_cast<ND_Field*>(child)));
        return CommonDetailsViewPage::update(id, data);
      case changeid::kMoved:
        if (!child || child->nodeType != NT_FIELD) return 0;
        update(changeid::kFieldDeleted, data);
        update(changeid::kFieldBack, data);
        return 1;
      default:
        return CommonDetailsViewPage::update(id, data);
    }
  }
  IContainerControl& control() { return cnr; }
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (IContainerObject* row : cnr.childrenOf(nullptr)) out.push_back(row->iconText().str());
    return out;
  }
  std::vector<std::string> row(const std::string& name) {
    std::vector<std::string> out;
    for (IContainerObject* r : cnr.childrenOf(nullptr))
      if (r->iconText().str() == name)
        for (unsigned c = 1; c <= 9; ++c) out.push_back(r->columnText(c).str());
    return out;
  }

 private:
  std::vector<std::unique_ptr<IContainerColumn>> columns;
};

class DetailsTest : public ViewsTest {
 protected:
  void open(const char* recordName) {
    loadCorpus("dspf/CUSTINQ.dds", kDisplay);
    outlineObject = std::make_unique<RecordContainer>(record(recordName));
    page = std::make_unique<RecordFieldsPage>(*outlineObject);
    page->sizeTo(ISize(900, 260));
  }
  void TearDown() override {
    page.reset();
    outlineObject.reset();
    LumoClientWindow::focusedpage = nullptr;
    ViewsTest::TearDown();
  }
  std::unique_ptr<RecordContainer> outlineObject;
  std::unique_ptr<RecordFieldsPage> page;
};

TEST_F(DetailsTest, TheChildrenListInColumnsUnderATitle) {
  open("CUSTSFL");
  EXPECT_EQ(page->rows(), fieldNames("CUSTSFL"));
  EXPECT_EQ(page->control().numberOfColumns(), 11u);
  EXPECT_EQ(page->control().title().str(), "Fields of CUSTSFL");
  EXPECT_EQ(page->outlineType(), AnynodeContainer::recordCtnr);
  EXPECT_FALSE(page->isBusy());
  // Position, length, type, shift, usage, reference, alias, indicators, sample.
  const std::vector<std::string> opt = page->row("OPT");
  ASSERT_EQ(opt.size(), 9u);
  EXPECT_EQ(opt[0], "8, 3");
  EXPECT_EQ(opt[1], "1");
  EXPECT_EQ(opt[4], "Both");
  EXPECT_EQ(page->row("SBAL")[0], "");  // a hidden field has no position
  EXPECT_EQ(page->row("SBAL")[4], "Hidden");
  EXPECT_EQ(page->row("SCUSNO")[1], "6,0");
  EXPECT_EQ(page->row("SCUSNO")[2], "Zoned");
  EXPECT_EQ(page->row("SCUSNO")[3], "Y");
  pump();
  picture(*page, "details-custsfl.png");
}

TEST_F(DetailsTest, ChangesReachThePageThroughItsQueueInOrder) {
  open("CUSTSFL");
  pump();
  auto* sfl = reinterpret_cast<anynode*>(record("CUSTSFL"));
  LumoClientWindow::focusedpage = page.get();

  // A rename retitles at once.
  RecordNode(record("CUSTSFL")).setName("CUSTLIST", 1);
  EXPECT_EQ(page->control().title().str(), "Fields of CUSTLIST");

  // A removal waits for the queue; then the properties window shows the
  // row before it.
  FieldNode(field("CUSTLIST", "SCITY")).logicallyDelete(sfl, 0);
  EXPECT_EQ(page->rows().size(), 6u);
  shownNodes.clear();
  pump();
  EXPECT_EQ(page->rows(), fieldNames("CUSTLIST"));
  ASSERT_EQ(shownNodes.size(), 1u);
  EXPECT_EQ(shownNodes[0], reinterpret_cast<anynode*>(field("CUSTLIST", "SCUSNM")));

  // A new field and a move: rows in model order once served.
  FieldPosition where;
  where.inDisplaySize(0).set(8, 60);
  DateField added(record("CUSTLIST"), where);
  AnynodeContainer* scusno = nullptr;
  for (IContainerObject* r : page->control().childrenOf(nullptr))
    if (r->iconText().str() == "SCUSNO") scusno = dynamic_cast<AnynodeContainer*>(r);
  ASSERT_NE(scusno, nullptr);
  page->control().setCursor(scusno);
  EXPECT_TRUE(page->commandToExecute(viewcmd::moveDown));
  pump();
  EXPECT_EQ(page->rows(), fieldNames("CUSTLIST"));
  // The moved field's new row is the selected one.
  auto* cursored = dynamic_cast<AnynodeContainer*>(page->control().cursoredObject());
  ASSERT_NE(cursored, nullptr);
  EXPECT_EQ(cursored->iconText().str(), "SCUSNO");
  EXPECT_TRUE(page->control().isSelected(cursored));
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
  EXPECT_TRUE(page->control().isRefreshOn());
}

TEST_F(DetailsTest, TheDetailsViewSwitchesSettingsAndLeavesOtherCommands) {
  open("CUSTCTL");
  struct Case { unsigned long command; bool taken; int flag; bool details; };
  const Case cases[] = {
    {viewcmd::viewSecond, true, 0, false},
    {viewcmd::viewFirst, true, 1, true},
    {viewcmd::viewSecond, true, 0, false},
    {viewcmd::remove, false, 0, false},  // left to the page base
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(page->commandToExecute(c.command), c.taken);
    EXPECT_EQ(page->viewSettingFlag(), c.flag);
    EXPECT_EQ(page->control().isDetailsView(), c.details);
  }
  // Nothing under the cursor: moving refuses.
  refusals = 0;
  EXPECT_TRUE(page->commandToExecute(viewcmd::moveUp));
  EXPECT_EQ(refusals, 1);
}

}  // namespace
