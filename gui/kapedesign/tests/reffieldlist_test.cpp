// The referenced field list: the parts with a referenced field collected
// from a design (nested parts under their top-level window, a part without
// one left out but its children searched), sorted; the report's columns.
#include "gui/kapedesign/dialogs/reffieldlist.h"

#include "gui/partmodel/iguidomanager.h"
#include "gui/partmodel/tests/documentfixtures.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <fstream>

namespace {

// A record of the class with every item "D" but its name (item 9) and,
// for a database part, its referenced field (item 21).
std::string record(const char* mark, const char* className, const std::string& name,
                   const std::string& field = "") {
  const std::size_t items = storetest::defaults(className).size() / 2;
  std::string r = std::string(mark) + " " + className;
  for (std::size_t k = 1; k <= items; ++k) {
    if (k == 9) r += " V " + name;
    else if (k == 21 && !field.empty()) r += " V " + field;
    else r += " D";
  }
  return r + "\n";
}

// A design of one window with two referenced fields, loaded.
void loadDesign(const testsupport::TempDir& dir, IGUIDOManager& design) {
  const std::string text = "B 100 0\n" + record("W", "KAPESFrameWindow", "ORDERS") +
                           record(" W", "KAPESCanvas", "CANVAS1") +
                           record("  P", "KAPESEntryField", "QTYFLD", "APPLIB/ORDERS/QTY") +
                           record("  P", "KAPESEntryField", "CUSTFLD", "APPLIB/CUST/CUSTNO") + " X\nX\nE \n";
  std::ofstream(dir.path() / "REFS.ODG") << text;
  design.createGUIDOFromFile_E((dir.path().string() + "/").c_str(), "REFS.ODG", (dir.path().string() + "/").c_str(),
                               "REFS.ODF");
}

}  // namespace

TEST(ReferencedFields, CollectedSortedAndReported) {
  testsupport::TempDir dir{"reffields"};
  const std::string text = "B 100 0\n" + record("W", "KAPESFrameWindow", "ORDERS") +
                           record(" W", "KAPESCanvas", "CANVAS1") +
                           record("  P", "KAPESEntryField", "QTYFLD", "APPLIB/ORDERS/QTY") +
                           record("  P", "KAPESEntryField", "NOREF") +
                           record("  P", "KAPESEntryField", "CUSTFLD", "APPLIB/CUST/CUSTNO") + " X\nX\n" +
                           record("W", "KAPESFrameWindow", "EMPTY") + "X\nE \n";
  std::ofstream(dir.path() / "REFS.ODG") << text;
  IGUIDOManager design;
  design.createGUIDOFromFile_E((dir.path().string() + "/").c_str(), "REFS.ODG", (dir.path().string() + "/").c_str(),
                               "REFS.ODF");
  const std::vector<ReferencedField> fields = collectReferencedFields(design);
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].field, "APPLIB/CUST/CUSTNO");
  EXPECT_EQ(fields[0].window, "ORDERS");
  EXPECT_EQ(fields[0].part, "CUSTFLD");
  EXPECT_EQ(fields[1].part, "QTYFLD");

  EXPECT_EQ(referencedFieldListText(fields, "Referenced field", "Window", "Part"),
            "Referenced field    Window  Part\r\n"
            "================    ======  ====\r\n"
            "\r\n"
            "APPLIB/CUST/CUSTNO  ORDERS  CUSTFLD\r\n"
            "APPLIB/ORDERS/QTY   ORDERS  QTYFLD\r\n");
  // No entries: the headings, each column two wider than its heading.
  EXPECT_EQ(referencedFieldListText({}, "Field", "Win", "Part"), "Field  Win  Part\r\n=====  ===  ====\r\n\r\n");
}

// The dialog saves the report; a file it cannot write is reported.
TEST(ReferencedFields, AListFileThatCannotBeWrittenIsReported) {
  testsupport::TempDir dir{"reflist"};
  std::vector<std::string> messages;
  setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
    messages.push_back(r.text.str());
    return IMessageBox::ok;
  });
  bool unwritable = true, written = false;
  const std::string good = (dir.path() / "fields.lst").string();
  setModalAnswer([&](IFrameWindow& frame) {
    if (auto* dialog = dynamic_cast<ReferencedFieldListDialog*>(&frame)) {
      unwritable = dialog->saveTo((dir.path() / "no" / "such" / "fields.lst").string());
      written = dialog->saveTo(good);
      dialog->dismiss(ReferencedFieldListDialog::kCloseId);
    }
  });
  { ReferencedFieldListDialog dialog(nullptr, nullptr, nullptr); }
  setModalAnswer(nullptr);
  setMessageBoxAnswer(nullptr);
  EXPECT_FALSE(unwritable);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("fields.lst"), std::string::npos);
  EXPECT_TRUE(written);
  std::ifstream in(good, std::ios::binary);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.rfind("Referenced field", 0), 0u) << first;
}

// The list in its own small font: the first two columns as wide as their
// headings need (nine average characters at least), the third the rest
// beside the scroll bar; the dialog's other controls in the designer's font.
TEST(ReferencedFields, TheListsColumnsHoldTheirHeadings) {
  testsupport::TempDir dir{"reflistlook"};
  IGUIDOManager design;
  loadDesign(dir, design);
  bool looked = false;
  setModalAnswer([&](IFrameWindow& frame) {
    auto* dialog = dynamic_cast<ReferencedFieldListDialog*>(&frame);
    if (!dialog) return;
    QWidget* window = dialog->impl().widget;
    auto* tree = window->findChild<QTreeWidget*>("referencedfieldlist");
    ASSERT_NE(tree, nullptr);
    looked = true;
    EXPECT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->font().pointSize(), 8);
    const int average = QFontMetrics(tree->font()).averageCharWidth();
    QHeaderView* header = tree->header();
    int used = 0;
    for (int c = 0; c < 2; ++c) {
      SCOPED_TRACE(c);
      EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << "the heading fits";
      EXPECT_GE(header->sectionSize(c), 9 * average);
      used += header->sectionSize(c);
    }
    // The third takes the rest, beside the scroll bar when one shows.
    EXPECT_GE(header->sectionSize(2),
              tree->width() - QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) - used - 4);
    EXPECT_EQ(used + header->sectionSize(2), tree->viewport()->width()) << "no column past the list's edge";
    for (QPushButton* button : window->findChildren<QPushButton*>()) EXPECT_EQ(button->font().pointSize(), 9);
    dialog->dismiss(ReferencedFieldListDialog::kCloseId);
  });
  { ReferencedFieldListDialog dialog(nullptr, &design, nullptr); }
  setModalAnswer(nullptr);
  EXPECT_TRUE(looked);
}

// A design that cannot be read: message 4920 in a box titled with the
// dialog's name, and an empty list.
TEST(ReferencedFields, AnUnreadableDesignIsToldInTheListsBox) {
  testsupport::TempDir dir{"reflistfail"};
  IGUIDOManager design;
  loadDesign(dir, design);
  std::vector<IMessageBoxRequest> boxes;
  setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
    boxes.push_back(r);
    return IMessageBox::ok;
  });
  std::size_t listed = 99;
  setModalAnswer([&](IFrameWindow& frame) {
    if (auto* dialog = dynamic_cast<ReferencedFieldListDialog*>(&frame)) {
      listed = dialog->entries().size();
      dialog->dismiss(ReferencedFieldListDialog::kCloseId);
    }
  });
  // The object model reports a failure at the walk's first step.
  ormel::ormelSetException(design.environment(), ormel::USER_EXCEPTION, "nylException", nullptr);
  { ReferencedFieldListDialog dialog(nullptr, &design, nullptr); }
  ormel::ormelExceptionFree(design.environment());
  setModalAnswer(nullptr);
  setMessageBoxAnswer(nullptr);
  EXPECT_EQ(listed, 0u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.str(), "The parts of the project cannot be read.");
  EXPECT_EQ(boxes[0].title.str(), "Referenced Fields");
}
