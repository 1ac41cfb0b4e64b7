// The display sizes of a display file on the DSPSIZ page: a second size
// added under a name of its own, one removed after the user agreed (and
// kept when not), the primary size swapped; each time the file's table,
// the regenerated source and its verification agree. Names are checked as
// they are typed.
#include <gtest/gtest.h>

#include <string>

#include "forms/formmodel/filenode.h"
#include "forms/formshell/lumowindow.h"
#include "forms/formshell/sourcefile.h"
#include "forms/sheetpages/kwpages/dspsizpage.h"
#include "forms/sheetpages/kwpages/tests/kwpagesfixture.h"
#include "platform/classlib/gui/iheadless.h"

namespace {

// The frame's source: it records the checkpoints taken before a size is
// removed, or cannot write them.
struct CheckpointSource : SourceFilex {
  int removals = 0;
  bool refuse = false;
  void makeRemoveDSZChkPt() override {
    if (refuse) throw IException("cannot write the checkpoint");
    ++removals;
  }
  void load() override {}
  void save() override {}
  void saveAs(IString) override {}
  IString name() const override { return IString("PARTLST"); }
  void setAutosave(unsigned) override {}
  void setCacheOptions(unsigned long) override {}
  void loadCheckpoint(IString, int) override {}
  IString qryEditDesignChkPtName() override { return IString(); }
  void removeExcessUserChkPts() override {}
  int isLocal() const override { return 1; }
  int isUntitled() const override { return 0; }
  int hasUnsavedChanges() const override { return 0; }
  void fastExit() override {}
  NodeSequencePtr listToSequence(IString) override { return NodeSequencePtr(nullptr, nullptr); }
  IString qryEventFileName() const override { return IString(); }
  int isPrefixed() const override { return 0; }
  void makeAutomaticChkPt() override {}
  void makeUserChkPt(const IString) override {}
  IString qryAutomaticChkPtName() override { return IString(); }
  IString qryUserChkPtFile(const IString) override { return IString(); }
  void removeUserChkPt(IString) override {}
};

class DisplaySizesTest : public KeywordPagesTest {
 protected:
  DSPSIZ_KeywordPage* openSizes(const char* corpus) {
    loadCorpus(corpus, kDisplay);
    dspsiz = firstKeyword(file, TK_DSPSIZ);
    return openPage<DSPSIZ_KeywordPage>(dspsiz, "DSPSIZ_KeywordPages");
  }
  // A name typed into an entry and the entry left.
  static void typeName(IEntryField& entry, const char* name) {
    entry.setText(IString(name));
    leave(entry);
  }
  void answer(IMessageBox::Response response) {
    setMessageBoxAnswer([this, response](const IMessageBoxRequest& box) {
      boxes.push_back(box.text.str());
      return response;
    });
  }
  void pressApply(DSPSIZ_KeywordPage& page) {
    page.applyButton().click();
    pump();
  }
  // What the page announced to the file's observers.
  struct Heard : AnynodeObserver {
    std::vector<std::pair<unsigned, unsigned long>> changes;
    int update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override {
      changes.emplace_back(id, data ? reinterpret_cast<unsigned long>(data->data) : 0ul);
      return 1;
    }
    void update() override {}
  };
  unsigned long announced(const Heard& heard) {
    for (const auto& [id, data] : heard.changes)
      if (id == DSPSIZ_KeywordPage::kSizesChanged) return data;
    return ~0ul;
  }
  ND_Keyword* dspsiz = nullptr;
};

TEST_F(DisplaySizesTest, ASecondSizeIsAddedUnderItsOwnNameWhenApplied) {
  auto* page = openSizes("dspf/ORDHDR.dds");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->id(), DSPSIZ_KeywordPage::pageId);
  // 24 x 80 only: the second size off, its default name shown but not typed into.
  EXPECT_EQ(page->sizeList().selection(), 0u);
  EXPECT_EQ(page->primaryNameEntry().text().str(), "*DS3");
  EXPECT_FALSE(page->secondaryCheckBox().isSelected());
  EXPECT_TRUE(page->secondaryNameEntry().isReadOnly());
  EXPECT_EQ(page->secondaryNameEntry().text().str(), "*DS4");
  EXPECT_NE(page->secondaryLabel().text().str().find(": 27 x 132"), std::string::npos);
  keep("kw-dspsiz.png");

  // Nothing changes before Apply.
  page->secondaryCheckBox().click();
  pump();
  EXPECT_FALSE(page->secondaryNameEntry().isReadOnly());
  typeName(page->secondaryNameEntry(), "*WIDE");
  EXPECT_EQ(file->dspSizes[1].defined, 0);

  Heard heard;
  FileNode watcher(file, &heard);
  pressApply(*page);
  EXPECT_EQ(file->dspSizes[0].defined, 1);
  EXPECT_EQ(file->dspSizes[1].defined, 2);
  EXPECT_STREQ(file->dspSizes[1].name, "*WIDE");
  EXPECT_EQ(announced(heard), static_cast<unsigned long>(DSPSIZ_KeywordPage::kAdded1));
  EXPECT_TRUE(boxes.empty());  // adding asks nothing
  keep("kw-dspsiz-both.png");

  const std::string written = source();
  EXPECT_NE(linesWith(written, "DSPSIZ").find("DSPSIZ(24 80 *DS3 27 132 *WIDE)"), std::string::npos) << written;
  reverify();
  EXPECT_EQ(file->dspSizes[1].defined, 2);
  EXPECT_STREQ(file->dspSizes[1].name, "*WIDE");
}

TEST_F(DisplaySizesTest, RemovingASizeAsksFirstAndTakesWhatStoodForItAlone) {
  auto* page = openSizes("dspf/PARTLST.dds");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->secondaryCheckBox().isSelected());
  EXPECT_EQ(page->secondaryNameEntry().text().str(), "*DS4");
  page->secondaryCheckBox().click();
  pump();

  // No: the file keeps both sizes.
  answer(IMessageBox::no);
  pressApply(*page);
  ASSERT_EQ(boxes.size(), 1u);
  // The message of the designer's message files, its severity mark dropped.
  EXPECT_EQ(boxes[0], "Records lose their places on the display size *DS4. Remove it?");
  EXPECT_EQ(file->dspSizes[1].defined, 2);
  EXPECT_NE(source().find("SFLPAG(0019)"), std::string::npos);

  // Yes: 27 x 132 goes, with its subfile page and the fields' own places on it.
  answer(IMessageBox::yes);
  Heard heard;
  FileNode watcher(file, &heard);
  page->secondaryCheckBox().select(false);
  pressApply(*page);
  EXPECT_EQ(file->dspSizes[1].defined, 0);
  EXPECT_EQ(announced(heard), static_cast<unsigned long>(DSPSIZ_KeywordPage::kRemoved1));
  const std::string written = source();
  EXPECT_NE(linesWith(written, "DSPSIZ").find("DSPSIZ(24 80 *DS3)"), std::string::npos) << written;
  EXPECT_EQ(linesWith(written, "*DS4"), "") << written;
  EXPECT_EQ(written.find("SFLPAG(0019)"), std::string::npos) << written;
  EXPECT_NE(written.find("SFLPAG(0008)"), std::string::npos) << written;
  EXPECT_NE(linesWith(written, "PPRICE").find(" 6 62"), std::string::npos) << written;
  reverify();
  EXPECT_EQ(file->dspSizes[1].defined, 0);
}

TEST_F(DisplaySizesTest, ASizeIsRemovedOnlyOnceItsCheckpointIsWritten) {
  LumoWindow designer;
  CheckpointSource checkpoints;
  designer.setSource(&checkpoints);
  CommonView::setFrame(&designer);
  auto* page = openSizes("dspf/PARTLST.dds");
  ASSERT_NE(page, nullptr);
  answer(IMessageBox::yes);
  page->secondaryCheckBox().click();
  pump();
  // The checkpoint cannot be written: nothing is removed.
  checkpoints.refuse = true;
  pressApply(*page);
  EXPECT_EQ(file->dspSizes[1].defined, 2);
  EXPECT_NE(source().find("SFLPAG(0019)"), std::string::npos);
  checkpoints.refuse = false;
  page->secondaryCheckBox().select(false);
  pressApply(*page);
  EXPECT_EQ(checkpoints.removals, 1);
  EXPECT_EQ(file->dspSizes[1].defined, 0);
  closeWindow();
  CommonView::setFrame(nullptr);
  designer.setSource(nullptr);
  setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::no; });
}

TEST_F(DisplaySizesTest, ThePrimarySizeSwapsWithItsNameAndTheFieldsKeepBothPlaces) {
  auto* page = openSizes("dspf/PARTLST.dds");
  ASSERT_NE(page, nullptr);
  typeName(page->secondaryNameEntry(), "*WIDE");
  // 27 x 132 chosen as primary: each typed name moves with its size.
  page->sizeList().select(1);
  pump();
  EXPECT_EQ(page->primaryNameEntry().text().str(), "*WIDE");
  EXPECT_EQ(page->secondaryNameEntry().text().str(), "*DS3");
  EXPECT_NE(page->secondaryLabel().text().str().find(": 24 x 80"), std::string::npos);
  pressApply(*page);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(file->dspSizes[0].defined, 2);
  EXPECT_EQ(file->dspSizes[1].defined, 1);
  EXPECT_EQ(file->primaryDspsiz, 1);

  const std::string written = source();
  EXPECT_NE(linesWith(written, "DSPSIZ").find("DSPSIZ(27 132 *WIDE 24 80 *DS3)"), std::string::npos) << written;
  // The quantity stands at 6 60 on the wide size, 6 51 on the small one.
  EXPECT_NE(written.find("PQTY           7Y 0O  6 60"), std::string::npos) << written;
  EXPECT_NE(written.find("*DS3                            6 51"), std::string::npos) << written;
  EXPECT_NE(written.find("*WIDE                               SFLPAG(0019)"), std::string::npos) << written;
  reverify();
  EXPECT_EQ(file->primaryDspsiz, 1);
  EXPECT_STREQ(file->dspSizes[1].name, "*WIDE");
}

TEST_F(DisplaySizesTest, NamesAreCheckedAsTheyAreTypedAndABadOneIsNotKept) {
  auto* page = openSizes("dspf/PARTLST.dds");
  ASSERT_NE(page, nullptr);
  struct Case {
    const char* typed;
    unsigned long message;
  };
  const Case cases[] = {
      {"", dspsizmsg::kNameRequired},
      {"*9AB", dspsizmsg::kInvalidName},
      {"*DS3", dspsizmsg::kSameNames},
      {"*big", 0},  // raised to upper case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    page->secondaryNameEntry().setText(IString(c.typed));
    EXPECT_EQ(page->pendingMessage(), c.message);
    EXPECT_EQ(window().infoText().length() != 0, c.message != 0);
  }
  EXPECT_EQ(page->secondaryNameEntry().text().str(), "*BIG");
  leave(page->secondaryNameEntry());

  // A refused name is replaced by the last good one when the entry is left.
  page->secondaryNameEntry().setText(IString("*DS3"));
  leave(page->secondaryNameEntry());
  EXPECT_EQ(page->secondaryNameEntry().text().str(), "*BIG");
  EXPECT_EQ(page->pendingMessage(), 0u);

  // A character that cannot stand where it is typed is refused with the
  // message of its place: the first one, or any other.
  struct Typed {
    const char* before;
    char character;
    unsigned long message;
  };
  const Typed keys[] = {{"", 'D', dspsizmsg::kFirstCharacter},
                        {"", '*', 0},
                        {"*", '9', dspsizmsg::kCharacter},
                        {"*D", 's', 0}};
  for (const Typed& k : keys) {
    SCOPED_TRACE(std::string(k.before) + k.character);
    window().clearMessage();
    IEntryField& entry = page->primaryNameEntry();
    entry.setText(IString(k.before));
    entry.setCursorPosition(std::string(k.before).size());
    entry.sendEvent(IMessageId::character, static_cast<unsigned long>(k.character), 0);
    const std::string shown = window().infoText().str();
    if (k.message)
      EXPECT_NE(shown.find(kwResourceText(k.message).str().substr(2)), std::string::npos) << shown;
    else
      EXPECT_EQ(shown, "");
  }
}

}  // namespace
