// The notes page: the part's text from the project's side file, written
// back on apply and taken back on Undo.
#include "gui/kapenb/common/notespage.h"

#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/pagefixture.h"
#include "gui/partmodel/nbfilemgr.h"
#include "platform/testsupport/testsupport.h"

namespace {

using pagetest::OpenedPageTest;

// Checks how note text is prepared for display, then drives the notes page of a push button
// against a real side file in a temporary directory. A test may save an entry through the file
// manager, opens the page, edits the field and reads the entry back from the manager. Entries are
// found by the part's identifier written in decimal, so part 120 has the entry "120".
constexpr unsigned long kText = nbid::notes::kNotesAboutPartEdit;

TEST(NotesText, BareLineFeedsGetCarriageReturns) {
  EXPECT_EQ(kapenb::notesAsShown("a\nb\n"), "a\r\nb\r\n");
  EXPECT_EQ(kapenb::notesAsShown("a\r\nb\nc"), "a\r\nb\nc") << "one pair leaves the text as it is";
  EXPECT_EQ(kapenb::notesAsShown(""), "");
}

class NotesPage : public OpenedPageTest {
protected:
  void SetUp() override {
    OpenedPageTest::SetUp();
    files_ = std::make_unique<Nyl_NBFileMgr>((dir_.path() / "PROJ").string());
  }
  void TearDown() override {
    // The manager is released while its directory still exists; dir_ goes only with the fixture.
    files_.reset();
    OpenedPageTest::TearDown();
  }
  pagetest::PartPtr part(unsigned long id) {
    pagetest::PartPtr p = pagetest::newPart("KAPESPushButton");
    p->_set_ul_ID(pagetest::env(), id);
    return p;
  }
  // Reads past the page, straight from the manager; a part without an entry gives an empty string.
  std::string stored(unsigned long id) { return files_->extract(std::to_string(id), 1); }

  testsupport::TempDir dir_{"kapenb-notes"};
  std::unique_ptr<Nyl_NBFileMgr> files_;
};

TEST_F(NotesPage, ShowsTheStoredTextAndWritesItOnApply) {
  // Saved before the page is opened, because Undo returns to the text read at that moment.
  files_->save("first line\nsecond line", "120", 1);
  auto p = part(120);
  auto* page = openOn(p.get(), nbid::notes::kPage);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->control(kText), nullptr);
  EXPECT_FALSE(page->control(kapenb::kCommandPageUndo)->isEnabled()) << "the page's own Undo is not used";
  // Looks for a piece without a line break, so the check does not depend on the field's line ends.
  EXPECT_EQ(std::string(page->control(kText)->text()).find("second line") != std::string::npos, true);
  page->control(kText)->setText("changed");
  EXPECT_TRUE(leave());
  EXPECT_EQ(stored(120), "changed");
  EXPECT_EQ(stored(121), "") << "other parts keep theirs";

  // Undo writes the text read when the page was built.
  ASSERT_TRUE(notebook->turnToPage(notebook->pageIndexOfDialog(nbid::notes::kPage)));
  // The entry holds "changed" by now; Undo must go back past it to the two starting lines, not
  // just drop "again".
  page->control(kText)->setText("again");
  EXPECT_TRUE(notebook->command(kapenb::kCommandPageUndo));
  // The field gives its lines with the platform's line ends.
  EXPECT_EQ(stored(120), "first line\nsecond line");
}

TEST_F(NotesPage, AnEmptyEntryShowsAnEmptyFieldAndAppliesEmpty) {
  auto p = part(7);
  auto* page = openOn(p.get(), nbid::notes::kPage);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(std::string(page->control(kText)->text()), "");
  // Nothing was saved for part 7, so OK applies an empty field and must raise no message.
  EXPECT_TRUE(notebook->command(kapenb::kCommandOk));
  EXPECT_EQ(stored(7), "");
  EXPECT_TRUE(messages.empty());
}

}  // namespace
