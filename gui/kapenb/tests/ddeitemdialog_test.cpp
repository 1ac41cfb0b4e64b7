// The DDE item dialog: its checks in order, the duplicate test against the
// list text, and adding and changing items from the DDE client page with
// every other item in its place.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

#include "gui/kapenb/common/ddeitemdialog.h"
#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/notebookfixture.h"
#include "gui/partmodel/designglobals.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/classlib/gui/windowimpl.h"

namespace {

using namespace pagetest;
using kapenb::DdeItemDialog;

class DdeItems : public PageTest {
protected:
  void SetUp() override {
    PageTest::SetUp();
    part_ = makePart("KAPESDDEClient");
    client_ = dynamic_cast<KAPESDDEClient*>(part_.get());
    ASSERT_NE(client_, nullptr);
  }
  void TearDown() override {
    kapenb::PageModalDialog::setDriver(nullptr);
    PageTest::TearDown();
  }
  // The item dialog answers OK with the pair CUST|NAME and the item, or the
  // item it opened with when `item` is null; `opened` gets that item.
  static void answerWith(const char* item, std::string* opened = nullptr) {
    kapenb::PageModalDialog::setDriver([item, opened](kapenb::PageModalDialog& dialog) {
      if (opened) *opened = std::string(dialog.control(DdeItemDialog::kItem)->text());
      if (item) dialog.control(DdeItemDialog::kItem)->setText(item);
      dialog.control(DdeItemDialog::kFirst)->setText("CUST");
      dialog.control(DdeItemDialog::kSecond)->setText("NAME");
      dialog.ok();
    });
  }
  PartPtr part_;
  KAPESDDEClient* client_ = nullptr;
};

TEST_F(DdeItems, OkChecksNamesItemAndDuplicatesInThatOrder) {
  auto notebook = open(part_.get());
  struct Case {
    const char* item;
    const char* first;
    const char* second;
    unsigned long message;  // 0: accepted
  };
  const Case cases[] = {
      {"PRICE", "CUST", "NAME", 0},
      {"PRICE", " CUST ", "NAME ", 0},                     // blanks around the names pass the check
      {"PRICE", "9X", "1Y", nbtext::kFirstNameNotValid2},  // both wrong: the first name only
      {"PRICE", "", "NAME", nbtext::kFirstNameNotValid2},
      {"PRICE", "CUST", "", nbtext::kNameMust110},
      {"UNIT PRICE", "CUST", "NAME", nbtext::kItemMustOneWord},
      {"", "CUST", "NAME", nbtext::kItemMustOneWord},
      {"QTY", "A", "B", nbtext::kItemListHoldsEntry},  // the list holds it
      {"TY", "A", "B", nbtext::kItemListHoldsEntry},   // inside the longer item QTY
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.first + "|" + c.second);
    DdeItemDialog dialog(*notebook, nbtext::kAddDDEItem, "", "", "QTY A|B LAST C|D ");
    EXPECT_EQ(std::string(dialog.frame().text()), "Add a DDE Item - Settings");
    dialog.control(DdeItemDialog::kItem)->setText(c.item);
    dialog.control(DdeItemDialog::kFirst)->setText(c.first);
    dialog.control(DdeItemDialog::kSecond)->setText(c.second);
    messages_.clear();
    EXPECT_EQ(dialog.ok(), c.message == 0);
    EXPECT_EQ(messages_, c.message ? std::vector<unsigned long>{c.message} : std::vector<unsigned long>{});
    EXPECT_EQ(dialog.result(), c.message ? kapenb::kDdeItemCancel : kapenb::kDdeItemOk);
  }
  // What the caller reads back: the pair without the blanks around it.
  DdeItemDialog dialog(*notebook, nbtext::kAddDDEItem, "", "", "");
  dialog.control(DdeItemDialog::kItem)->setText("PRICE");
  dialog.control(DdeItemDialog::kFirst)->setText(" CUST");
  dialog.control(DdeItemDialog::kSecond)->setText("NAME ");
  ASSERT_TRUE(dialog.ok());
  EXPECT_EQ(dialog.item(), "PRICE");
  EXPECT_EQ(dialog.namePair(), "CUST|NAME");
}

// Help is there with the designer's help window and off without it; a
// field that gets the focus has its whole text selected.
TEST_F(DdeItems, HelpWithTheDesignersHelpWindowAndFieldsSelectedOnFocus) {
  auto notebook = open(part_.get());
  IFrameWindow designer(IString("designer"), 5);
  IHTMLHelpWindow help(&designer);
  for (const bool withHelp : {true, false}) {
    SCOPED_TRACE(withHelp);
    NylGlobal::pNylHelp = withHelp ? &help : nullptr;
    DdeItemDialog dialog(*notebook, nbtext::kAddDDEItem, "PRICE", "CUST|NAME", "");
    auto* button = dynamic_cast<IPushButton*>(dialog.control(nbid::ddeItemDialog::kHelpButton));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->isEnabled(), withHelp);
    EXPECT_EQ(button->isHelpButton(), withHelp);
    if (!withHelp) {
      dialog.frame().show();
      auto* second = dynamic_cast<IEntryField*>(dialog.control(DdeItemDialog::kSecond));
      ASSERT_NE(second, nullptr);
      second->setFocus();
      QApplication::processEvents();
      EXPECT_EQ(std::string(second->selectedText()), "NAME");
    }
  }
  NylGlobal::pNylHelp = nullptr;
}

// The box that says why a field is refused belongs to the dialog, also
// while the designer's main window is there.
TEST_F(DdeItems, TheRefusalsBoxIsTheDialogsOwn) {
  auto notebook = open(part_.get());
  QWidget mainWindow;
  NylGlobal::p_MainWin = &mainWindow;
  kapenb::CommonNotebook::setMessageSink(nullptr);
  NylMessageBox::setQuiet(false);
  DdeItemDialog dialog(*notebook, nbtext::kAddDDEItem, "", "", "");
  dialog.frame().show();
  dialog.control(DdeItemDialog::kItem)->setText("UNIT PRICE");
  dialog.control(DdeItemDialog::kFirst)->setText("CUST");
  dialog.control(DdeItemDialog::kSecond)->setText("NAME");
  QWidget* owner = nullptr;
  QTimer::singleShot(0, [&owner] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      owner = box->parentWidget();
      box->close();
    }
  });
  EXPECT_FALSE(dialog.ok());
  EXPECT_NE(owner, nullptr);
  EXPECT_NE(owner, &mainWindow);
  EXPECT_EQ(owner, dialog.frame().impl().widget.data());
  NylGlobal::p_MainWin = nullptr;
}

TEST_F(DdeItems, ANamePairIsSplitAtTheBarAndAnUnchangedEntryIsADuplicate) {
  auto notebook = open(part_.get());
  DdeItemDialog alone(*notebook, nbtext::kChangeDDEItem, "QTY", "ONLY", "");
  EXPECT_EQ(std::string(alone.control(DdeItemDialog::kFirst)->text()), "ONLY");
  EXPECT_EQ(std::string(alone.control(DdeItemDialog::kSecond)->text()), "");
  DdeItemDialog unchanged(*notebook, nbtext::kChangeDDEItem, "QTY", "A|B", "QTY A|B ");
  EXPECT_EQ(std::string(unchanged.control(DdeItemDialog::kSecond)->text()), "B");
  EXPECT_FALSE(unchanged.ok());
  EXPECT_EQ(messages_, std::vector<unsigned long>{nbtext::kItemListHoldsEntry});
}

TEST_F(DdeItems, ThePageAddsAtTheEndAndChangesInPlace) {
  client_->_set_s_DDEParentItemList(env(), "\"UNIT PRICE\" R1|X QTY R2|Y ODD");
  auto notebook = open(part_.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::ddeClient::kPage);
  ASSERT_NE(page, nullptr);
  auto* list = controlOf<IBaseListControl>(page, nbid::ddeClient::kItemsList);
  struct Answer {
    const char* item;
    const char* first;
    const char* second;
  };
  std::vector<Answer> answers;
  std::vector<std::string> opened;
  kapenb::PageModalDialog::setDriver([&](kapenb::PageModalDialog& dialog) {
    opened.push_back(std::string(dialog.control(DdeItemDialog::kItem)->text()) + " " +
                     std::string(dialog.control(DdeItemDialog::kFirst)->text()) + "|" +
                     std::string(dialog.control(DdeItemDialog::kSecond)->text()));
    if (answers.empty()) return;  // cancelled
    dialog.control(DdeItemDialog::kItem)->setText(answers.front().item);
    dialog.control(DdeItemDialog::kFirst)->setText(answers.front().first);
    dialog.control(DdeItemDialog::kSecond)->setText(answers.front().second);
    answers.erase(answers.begin());
    dialog.ok();
  });
  EXPECT_FALSE(page->control(nbid::ddeClient::kChangeButton)->isEnabled())
      << "change and remove only with an item selected";
  EXPECT_FALSE(page->control(nbid::ddeClient::kRemoveButton)->isEnabled());
  // A topic being typed is stored with the item.
  page->control(nbid::ddeClient::kTopicField)->setText("PRICES");
  answers = {{"TOTAL", "SUM", "ALL"}};
  controlOf<IPushButton>(page, nbid::ddeClient::kAddButton)->click();
  EXPECT_EQ(std::string(client_->_get_s_TopicName(env())), "PRICES");
  EXPECT_EQ(std::string(client_->_get_s_DDEParentItemList(env())),
            "\"UNIT PRICE\" R1|X QTY R2|Y TOTAL SUM|ALL ODD ");
  EXPECT_EQ(list->count(), 3u);

  list->select(1);
  EXPECT_TRUE(page->control(nbid::ddeClient::kChangeButton)->isEnabled());
  answers = {{"AMOUNT", "R2", "Z"}};
  controlOf<IPushButton>(page, nbid::ddeClient::kChangeButton)->click();
  EXPECT_EQ(opened.back(), "QTY R2|Y") << "the dialog starts with the selected item";
  EXPECT_EQ(std::string(client_->_get_s_DDEParentItemList(env())),
            "\"UNIT PRICE\" R1|X AMOUNT R2|Z TOTAL SUM|ALL ODD ");
  EXPECT_EQ(std::string(list->itemText(1)), "AMOUNT ( R2|Z)");

  controlOf<IPushButton>(page, nbid::ddeClient::kAddButton)->click();  // cancelled
  EXPECT_EQ(list->count(), 3u);
  notebook->command(kapenb::kCommandUndoAndClose);
  EXPECT_EQ(std::string(client_->_get_s_DDEParentItemList(env())), "\"UNIT PRICE\" R1|X QTY R2|Y ODD");
}

// A pair that the part's list holds twice: a change replaces both in the
// part's list, and only the selected row of the list box.
TEST_F(DdeItems, AChangedPairIsReplacedEverywhereInThePartButOnlyInTheSelectedRow) {
  client_->_set_s_DDEParentItemList(env(), "QTY R2|Y A R1|X QTY R2|Y");
  auto notebook = open(part_.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::ddeClient::kPage);
  ASSERT_NE(page, nullptr);
  auto* list = controlOf<IBaseListControl>(page, nbid::ddeClient::kItemsList);
  ASSERT_EQ(list->count(), 3u);
  kapenb::PageModalDialog::setDriver([&](kapenb::PageModalDialog& dialog) {
    dialog.control(DdeItemDialog::kItem)->setText("AMOUNT");
    dialog.control(DdeItemDialog::kFirst)->setText("R2");
    dialog.control(DdeItemDialog::kSecond)->setText("Z");
    dialog.ok();
  });
  list->select(2);
  controlOf<IPushButton>(page, nbid::ddeClient::kChangeButton)->click();
  EXPECT_EQ(std::string(client_->_get_s_DDEParentItemList(env())), "AMOUNT R2|Z A R1|X AMOUNT R2|Z ");
  ASSERT_EQ(list->count(), 3u);
  EXPECT_EQ(std::string(list->itemText(0)), "QTY ( R2|Y)");
  EXPECT_EQ(std::string(list->itemText(1)), "A ( R1|X)");
  EXPECT_EQ(std::string(list->itemText(2)), "AMOUNT ( R2|Z)");
}

// Shift+Insert in the item list opens the add dialog holding the
// clipboard's text as the item; OK appends the item.
TEST_F(DdeItems, TheClipboardsTextStartsTheAddedItem) {
  client_->_set_s_DDEParentItemList(env(), "QTY R2|Y ");
  auto notebook = open(part_.get());
  kapenb::PageDialog* page = turnTo(*notebook, nbid::ddeClient::kPage);
  ASSERT_NE(page, nullptr);
  auto* list = controlOf<IBaseListControl>(page, nbid::ddeClient::kItemsList);
  ASSERT_NE(list, nullptr);
  std::string opened;
  answerWith(nullptr, &opened);
  QApplication::clipboard()->setText("PRICE");
  QKeyEvent paste(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
  QApplication::sendEvent(list->impl().widget.data(), &paste);
  EXPECT_EQ(opened, "PRICE");
  EXPECT_EQ(std::string(client_->_get_s_DDEParentItemList(env())), "QTY R2|Y PRICE CUST|NAME ");
  ASSERT_EQ(list->count(), 2u);
  EXPECT_EQ(std::string(list->itemText(1)), "PRICE ( CUST|NAME)");
}

// A failure the part model leaves while the page reads or writes is told
// once (18063) and cleared; the page goes on: it opens with what it read,
// apply still stores the other name and answers 1, and the undo's other
// steps run.
TEST_F(DdeItems, PartModelFailuresAreToldAndThePageGoesOn) {
  struct Case {
    const char* when;    // open, apply or undo
    const char* failAt;  // the accessor after which the part model fails
  };
  const Case cases[] = {
      {"open", "_get_s_TopicName"}, {"apply", "_get_s_ApplicationName"}, {"undo", "_get_s_TopicName"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    const std::string when = c.when;
    client_->_set_s_ApplicationName(env(), "SHEET");
    client_->_set_s_TopicName(env(), "PRICES");
    client_->_set_s_DDEParentItemList(env(), "QTY R2|Y ");
    ormel::ormelExceptionFree(env());
    messages_.clear();
    std::unique_ptr<kapenb::CommonNotebook> notebook;
    kapenb::PageDialog* page = nullptr;
    {
      const TracedPartModel failing(when == "open" ? c.failAt : "");
      notebook = open(part_.get());
      page = turnTo(*notebook, nbid::ddeClient::kPage);
    }
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text(page, nbid::ddeClient::kTopicField), "PRICES") << "the page shows what it read";
    EXPECT_EQ(controlOf<IBaseListControl>(page, nbid::ddeClient::kItemsList)->count(), 1u);
    answerWith("TOTAL");
    {
      controlOf<IPushButton>(page, nbid::ddeClient::kAddButton)->click();
    }
    EXPECT_EQ(std::string(client_->_get_s_DDEParentItemList(env())), "QTY R2|Y TOTAL CUST|NAME ");
    type(page, nbid::ddeClient::kApplicationField, "BOOK");
    type(page, nbid::ddeClient::kTopicField, "STOCK");
    {
      const TracedPartModel failing(when == "apply" ? c.failAt : "");
      EXPECT_TRUE(page->apply()) << "the page is not held";
    }
    EXPECT_EQ(std::string(client_->_get_s_TopicName(env())), "STOCK") << "the write after the failure stands";
    {
      const TracedPartModel failing(when == "undo" ? c.failAt : "");
      page->undo();
    }
    EXPECT_EQ(std::string(client_->_get_s_ApplicationName(env())), "SHEET");
    EXPECT_EQ(std::string(client_->_get_s_DDEParentItemList(env())), "QTY R2|Y ") << "the steps after the failure run";
    EXPECT_EQ(messages_, std::vector<unsigned long>{kapenb::kMessageStoreFailed});
    ormel::ormelExceptionFree(env());  // the part's change mark
    kapenb::PageModalDialog::setDriver(nullptr);
  }
}

}  // namespace
