// The database reference page: a reference split into its pieces, chosen,
// removed and undone, with what the chosen field brought taken back.
#include <string>

#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/notebookfixture.h"
#include "gui/kapenb/typepages/dbrefpage.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "platform/testsupport/testsupport.h"

namespace {

using namespace pagetest;

TEST(DatabaseReference, PiecesOfAReference) {
  struct Case {
    const char* reference;
    kapenb::ReferencePieces pieces;
  };
  const Case cases[] = {
      {"", {"", "", "", "", ""}},
      {"*LIB>FILE/REC/FMT/FLD", {"LIB", "FILE", "REC", "FMT", "FLD"}},
      {"*LIB>\"A/B\"/C/D/E", {"LIB", "\"A/B\"", "C", "D", "E"}},  // a slash inside quotes
      {"*LIB>F/M1/M2/D/E", {"LIB", "F", "M1/M2", "D", "E"}},       // more than three elements
      {"*>F/D/E", {"", "F", "", "D", "E"}},
      {"F/D", {"", "", "", "F", "D"}},                              // no prefix, too few elements
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    EXPECT_EQ(kapenb::splitReference(c.reference), c.pieces);
  }
}

// The parts are in a document, where their change mark goes through.
class DatabaseReferencePage : public PageTest {
protected:
  void SetUp() override {
    PageTest::SetUp();
    manager_ = std::make_unique<ODFManager>(0);
    manager_->createObject_E(dir_.path().string().c_str(), "REFS.ODF", 0);
    frame_ = manager_->getGUIDOMgrObject()->makePWindow_E("KAPESFrameWindow");
    frame_->_set_s_Name(env(), "WIN1");
    manager_->getGUIDOMgrObject()->makeIWindow_E(frame_, nullptr, nullptr, false, true, true, -1, false);
  }
  void TearDown() override {
    kapenb::setReferenceChooser(nullptr);
    if (notebook_) notebook_->forgetPart();
    notebook_.reset();
    manager_.reset();
    PageTest::TearDown();
  }
  PWindow* makeInDocument(const char* className) {
    PWindow* part = manager_->getGUIDOMgrObject()->makePWindow_E(className);
    manager_->getGUIDOMgrObject()->makeIWindow_E(part, frame_, nullptr, false, true, true, -1, false);
    return part;
  }
  kapenb::PageDialog* openReferencePage(PWindow* part) {
    notebook_ = open(part);
    return turnTo(*notebook_, nbid::databaseReference::kPage);
  }
  // The chooser picks a field: the reference and what the field brings.
  static void chooseCustomerName(PWindow* part) {
    auto* field = dynamic_cast<PFormatEntryWindow*>(part);
    field->_set_s_DBRefField(env(), "*SHOP>CUST/CUSTR/CUSTF/CNAME");
    field->_set_s_Name(env(), "CNAME");
    field->_set_us_DataType(env(), 7);
    field->_set_us_DataLength(env(), 30);
    field->setCheckText(env(), PFormatEntryWindow::kRangeMin, "A");
  }
  static std::string pieces(kapenb::PageDialog* page) {
    std::string out;
    for (unsigned long id : {17430ul, 17431ul, 17422ul, 17432ul, 17433ul}) out += text(page, id) + ";";
    return out;
  }
  testsupport::TempDir dir_{"kapenbdbref"};
  std::unique_ptr<ODFManager> manager_;
  PWindow* frame_ = nullptr;
  std::unique_ptr<kapenb::CommonNotebook> notebook_;
};

TEST_F(DatabaseReferencePage, ChooseRemoveAndUndoTakeBackWhatTheFieldBrought) {
  auto* field = dynamic_cast<PFormatEntryWindow*>(makeInDocument("KAPESEntryField"));
  ASSERT_NE(field, nullptr);
  field->_set_s_Name(env(), "FIELD1");
  field->_set_us_DataType(env(), 1);
  field->_set_us_DataLength(env(), 10);
  kapenb::PageDialog* page = openReferencePage(field);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(pieces(page), ";;;;;");
  EXPECT_TRUE(page->control(nbid::databaseReference::kChooseButton)->isEnabled());
  EXPECT_FALSE(page->control(nbid::databaseReference::kRemoveButton)->isEnabled());

  // A chooser that is cancelled changes nothing.
  kapenb::setReferenceChooser([](PWindow*) {});
  controlOf<IPushButton>(page, nbid::databaseReference::kChooseButton)->click();
  EXPECT_TRUE(page->control(nbid::databaseReference::kChooseButton)->isEnabled());

  kapenb::setReferenceChooser(chooseCustomerName);
  controlOf<IPushButton>(page, nbid::databaseReference::kChooseButton)->click();
  EXPECT_EQ(pieces(page), "SHOP;CUST;CUSTR;CUSTF;CNAME;");
  EXPECT_FALSE(page->control(nbid::databaseReference::kChooseButton)->isEnabled());
  EXPECT_TRUE(page->control(nbid::databaseReference::kRemoveButton)->isEnabled());

  controlOf<IPushButton>(page, nbid::databaseReference::kRemoveButton)->click();
  EXPECT_EQ(std::string(field->_get_s_DBRefField(env())), "");
  EXPECT_EQ(std::string(field->_get_s_Name(env())), "FIELD1");
  EXPECT_EQ(field->_get_us_DataType(env()), 1);
  EXPECT_EQ(field->_get_us_DataLength(env()), 10);
  EXPECT_EQ(std::string(field->checkText(PFormatEntryWindow::kRangeMin)), "");
  EXPECT_EQ(pieces(page), ";;;;;");

  controlOf<IPushButton>(page, nbid::databaseReference::kChooseButton)->click();
  EXPECT_EQ(field->_get_us_DataType(env()), 7);
  ASSERT_TRUE(notebook_->command(kapenb::kCommandUndoAndClose));
  EXPECT_EQ(std::string(field->_get_s_DBRefField(env())), "") << "Cancel goes back to the reference at opening";
  EXPECT_EQ(field->_get_us_DataType(env()), 1);
  EXPECT_EQ(std::string(field->_get_s_Name(env())), "FIELD1");
}

TEST_F(DatabaseReferencePage, RemovingAReferenceTheFieldHadKeepsItsAttributesAndListsComeBack) {
  auto* combo = dynamic_cast<PMultTextWindow*>(makeInDocument("KAPESComboBox"));
  ASSERT_NE(combo, nullptr);
  combo->_set_s_Name(env(), "STATES");
  combo->_set_s_DBRefField(env(), "*SHOP>CUST/CUSTR/CUSTF/STATE");
  combo->addMultTextEntry(env(), "NY", -1, 0);
  combo->addMultTextEntry(env(), "CA", -1, 0);
  combo->addMultTextEntry(env(), "DB1", -1, 1);
  kapenb::PageDialog* page = openReferencePage(combo);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(text(page, nbid::databaseReference::kFieldValue), "STATE");
  EXPECT_FALSE(page->control(nbid::databaseReference::kChooseButton)->isEnabled());
  combo->deleteMultTextEntry(env(), 0, 0);  // changed elsewhere meanwhile
  combo->addMultTextEntry(env(), "DB2", -1, 1);
  combo->_set_s_Name(env(), "RENAMED");
  controlOf<IPushButton>(page, nbid::databaseReference::kRemoveButton)->click();
  EXPECT_EQ(std::string(combo->_get_s_DBRefField(env())), "");
  ASSERT_EQ(combo->getMultTextEntryCount(env(), 0), 2);
  EXPECT_EQ(std::string(combo->getMultTextEntry(env(), 0, 0)), "NY");
  EXPECT_EQ(std::string(combo->getMultTextEntry(env(), 1, 0)), "CA");
  EXPECT_EQ(combo->getMultTextEntryCount(env(), 1), 1) << "the lists as the page opened with them";
  EXPECT_EQ(std::string(combo->_get_s_Name(env())), "RENAMED") << "a combination box keeps only its lists";
  notebook_->command(kapenb::kCommandUndoAll);
  EXPECT_EQ(std::string(combo->_get_s_DBRefField(env())), "*SHOP>CUST/CUSTR/CUSTF/STATE");
}

// The pages built before a choice show what the field brought, and what
// came back with the removal, without being turned to again.
TEST_F(DatabaseReferencePage, TheOtherPagesShowWhatTheReferenceChanged) {
  auto* field = dynamic_cast<PFormatEntryWindow*>(makeInDocument("KAPESEntryField"));
  ASSERT_NE(field, nullptr);
  field->_set_s_Name(env(), "FIELD1");
  field->_set_us_DataType(env(), 1);
  field->_set_us_DataLength(env(), 10);
  notebook_ = open(field);
  auto& notebook = notebook_;
  const std::size_t dataPage = notebook->pageIndexOfDialog(nbid::fieldDataType::kPage);
  ASSERT_NE(turnTo(*notebook, nbid::validation::kPage), nullptr);  // built, left behind
  kapenb::PageDialog* general = notebook->page(0);
  kapenb::PageDialog* data = notebook->page(dataPage);
  kapenb::PageDialog* page = turnTo(*notebook, nbid::databaseReference::kPage);
  ASSERT_TRUE(general && data && page);
  kapenb::setReferenceChooser(chooseCustomerName);
  controlOf<IPushButton>(page, nbid::databaseReference::kChooseButton)->click();
  EXPECT_EQ(text(general, nbid::general::kNameField), "CNAME");
  auto* length = dynamic_cast<ISpinButton*>(data->control(nbid::fieldDataType::kLengthSpin));
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length->value(), 30);
  EXPECT_EQ(text(notebook->page(notebook->pageIndexOfDialog(nbid::validation::kPage)), nbid::validation::kMinimumField),
            "A")
      << "the range minimum";
  controlOf<IPushButton>(page, nbid::databaseReference::kRemoveButton)->click();
  EXPECT_EQ(text(general, nbid::general::kNameField), "FIELD1");
  EXPECT_EQ(length->value(), 10);
  EXPECT_EQ(text(notebook->page(notebook->pageIndexOfDialog(nbid::validation::kPage)), nbid::validation::kMinimumField),
            "");
  EXPECT_EQ(field->_get_us_DataLength(env()), 10u) << "showing wrote nothing back";
  EXPECT_TRUE(messages_.empty());
}

// A reference the part model refuses to store is told (18063) and ends
// there: the snapshot stays unwritten and the buttons as they were. A part
// outside a document refuses its change mark.
TEST_F(DatabaseReferencePage, AReferenceThatCannotBeStoredIsToldAndWritesNothingBack) {
  PartPtr part = makePart("KAPESEntryField");
  auto* field = dynamic_cast<PFormatEntryWindow*>(part.get());
  ASSERT_NE(field, nullptr);
  field->_set_s_Name(env(), "FIELD1");
  field->_set_s_DBRefField(env(), "*SHOP>CUST/CUSTR/CUSTF/CNAME");
  notebook_ = open(part.get());
  kapenb::PageDialog* page = turnTo(*notebook_, nbid::databaseReference::kPage);
  ASSERT_NE(page, nullptr);
  field->_set_s_Name(env(), "CNAME");
  controlOf<IPushButton>(page, nbid::databaseReference::kRemoveButton)->click();
  EXPECT_EQ(messages_, (std::vector<unsigned long>{kapenb::kMessageStoreFailed}));
  EXPECT_EQ(std::string(field->_get_s_Name(env())), "CNAME") << "nothing written back";
  EXPECT_TRUE(page->control(nbid::databaseReference::kRemoveButton)->isEnabled());
  EXPECT_EQ(env()->_major, ormel::NO_EXCEPTION);
  notebook_->forgetPart();
  notebook_.reset();
}

}  // namespace
