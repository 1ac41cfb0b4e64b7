// The pages of the parts that show or play a file and of the media panel:
// the file field, its browse button, the option boxes written at once, and
// Undo and Cancel.
#include <functional>
#include <optional>

#include "gui/kapenb/pagecontrols.h"
#include "gui/kapenb/tests/notebookfixture.h"

namespace {

using namespace pagetest;
using kapenb::FileField;

// A word of the part that a page's boxes edit, read through the object model.
using WordOf = std::function<unsigned long(PWindow*)>;

unsigned long ownStyles(PWindow* p) { return p->_get_ul_TolqaStyles(env()); }
unsigned long windowStyles(PWindow* p) { return p->_get_ul_Styles(env()); }
template <typename Part>
unsigned long flags(PWindow* p) {
  return dynamic_cast<Part*>(p)->_get_ul_Flags(env());
}
unsigned long panelButtons(PWindow* p) { return dynamic_cast<KAPESMediaPanel*>(p)->_get_ul_MPButtons(env()); }
unsigned long panelVolume(PWindow* p) { return dynamic_cast<KAPESMediaPanel*>(p)->_get_b_VolumeControl(env()); }

struct Box {
  unsigned long control;
  unsigned long mask;
  bool inverted;
  WordOf word;
};

struct FilePage {
  const char* partClass;
  unsigned long dialog;
  unsigned long field, browse;  // 0: the page has no file
  std::vector<Box> boxes;
};

const std::vector<FilePage>& filePages() {
  static const std::vector<FilePage> pages = {
      {"KAPESAudio", 17010, 17012, 17013, {}},
      {"KAPESCanvas", 17014, 17016, 17018, {{17015, 0x20, false, ownStyles}, {17064, 0x4000, false, ownStyles}}},
      {"KAPESGraphicPushButton",
       17240,
       17247,
       17252,
       {{17242, 0x00020000, false, windowStyles},
        {17249, 0x00010000, false, windowStyles},
        {17241, 0x80000000, false, windowStyles},
        {17243, 0x40000000, true, windowStyles},
        {17248, 0x0010, true, windowStyles}}},
      {"KAPESImage",
       17270,
       17272,
       17276,
       {{17279, 0x8, false, flags<KAPESImage>},
        {17273, 0x1, false, flags<KAPESImage>},
        {17274, 0x2, false, flags<KAPESImage>},
        {17278, 0x4, false, flags<KAPESImage>}}},
      {"KAPESAnimationControl",
       17336,
       17313,
       17315,
       {{17318, 0x1, false, flags<KAPESAnimationControl>},
        {17319, 0x2, false, flags<KAPESAnimationControl>},
        {17317, 0x4, false, flags<KAPESAnimationControl>},
        {17337, 0x8, false, flags<KAPESAnimationControl>}}},
      {"KAPESMediaPanel",
       17300,
       0,
       0,
       {{17301, 0x08, false, panelButtons},
        {17302, 0x04, false, panelButtons},
        {17303, 0x10, false, panelButtons},
        {17304, 0x20, false, panelButtons},
        {17305, 0x80, false, panelButtons},
        {17306, 0x01, false, panelButtons},
        {17307, 0x02, false, panelButtons},
        {17308, 0x40, false, panelButtons},
        {17309, 1, false, panelVolume}}},
  };
  return pages;
}

class PicturePages : public PageTest {
protected:
  void TearDown() override {
    FileField::setChooser(nullptr);
    PageTest::TearDown();
  }
};

TEST_F(PicturePages, FileNamesAreStoredWithoutBlanksAndTakenBackByCancel) {
  struct Typed {
    const char* text;
    const char* stored;
  };
  for (const FilePage& page : filePages()) {
    if (!page.field) continue;
    for (const Typed& t : {Typed{"  new.bmp  ", "new.bmp"}, Typed{"C:\\PICS\\A B.BMP", "C:\\PICS\\A B.BMP"},
                           Typed{"   ", ""}}) {
      SCOPED_TRACE(std::string(page.partClass) + " [" + t.text + "]");
      PartPtr part = makePart(page.partClass);
      ASSERT_NE(part, nullptr);
      part->setFileName(env(), "old.bmp");
      auto notebook = open(part.get());
      kapenb::PageDialog* p = turnTo(*notebook, page.dialog);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(text(p, page.field), "old.bmp");
      type(p, page.field, t.text);
      ASSERT_TRUE(notebook->turnToPage(0)) << "a file page never keeps the user";
      EXPECT_EQ(std::string(part->getFileName(env())), t.stored);
      EXPECT_EQ(text(p, page.field), t.stored) << "the field shows the name as stored";
      EXPECT_TRUE(messages_.empty());
      ASSERT_TRUE(notebook->command(kapenb::kCommandUndoAndClose));
      EXPECT_EQ(std::string(part->getFileName(env())), "old.bmp");
      EXPECT_EQ(text(p, page.field), "old.bmp");
    }
  }
}

TEST_F(PicturePages, EveryBoxWritesItsBitAtOnceAndUndoPutsTheWordsBack) {
  for (const FilePage& page : filePages()) {
    for (const Box& box : page.boxes) {
      SCOPED_TRACE(std::string(page.partClass) + " " + std::to_string(box.control));
      PartPtr part = makePart(page.partClass);
      ASSERT_NE(part, nullptr);
      auto notebook = open(part.get());
      kapenb::PageDialog* p = turnTo(*notebook, page.dialog);
      ASSERT_NE(p, nullptr);
      auto* check = controlOf<ICheckBox>(p, box.control);
      ASSERT_NE(check, nullptr);
      const unsigned long before = box.word(part.get());
      EXPECT_EQ(check->isSelected(), ((before & box.mask) != 0) != box.inverted) << "the box shows the bit";
      check->click();
      const unsigned long after = box.word(part.get());
      EXPECT_EQ(after, before ^ box.mask) << "only the box's bit changes, at once";
      EXPECT_EQ(check->isSelected(), ((after & box.mask) != 0) != box.inverted);
      ASSERT_TRUE(notebook->command(kapenb::kCommandPageUndo));
      EXPECT_EQ(box.word(part.get()), before);
      EXPECT_EQ(check->isSelected(), ((before & box.mask) != 0) != box.inverted);
    }
  }
}

TEST_F(PicturePages, MediaPanelButtonsAboveTheLowestEightPassUnchanged) {
  PartPtr part = makePart("KAPESMediaPanel");
  auto* panel = dynamic_cast<KAPESMediaPanel*>(part.get());
  ASSERT_NE(panel, nullptr);
  panel->_set_ul_MPButtons(env(), 0x300 | 0x08);
  panel->_set_b_PositionIndicator(env(), true);
  auto notebook = open(part.get());
  kapenb::PageDialog* p = turnTo(*notebook, 17300);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(controlOf<ICheckBox>(p, 17301)->isSelected());
  EXPECT_TRUE(controlOf<ICheckBox>(p, 17310)->isSelected());
  controlOf<ICheckBox>(p, 17301)->click();
  controlOf<ICheckBox>(p, 17305)->click();
  controlOf<ICheckBox>(p, 17310)->click();
  EXPECT_EQ(panel->_get_ul_MPButtons(env()), 0x300u | 0x80u);
  EXPECT_FALSE(panel->_get_b_PositionIndicator(env()));
  // Changed elsewhere: the boxes show the part's buttons again.
  panel->_set_ul_MPButtons(env(), 0x300 | 0x80 | 0x04);
  p->attributeChanged("");
  EXPECT_TRUE(controlOf<ICheckBox>(p, 17302)->isSelected());
  ASSERT_TRUE(notebook->command(kapenb::kCommandOk));
  panel->_set_ul_MPButtons(env(), 0x300 | 0x80);
  EXPECT_EQ(panel->_get_ul_MPButtons(env()), 0x380u) << "OK writes nothing further";
  notebook->command(kapenb::kCommandUndoAll);
  EXPECT_EQ(panel->_get_ul_MPButtons(env()), 0x308u);
  EXPECT_TRUE(panel->_get_b_PositionIndicator(env()));
}

TEST_F(PicturePages, BrowseStartsFromTheFieldOrThePatternAndStoresThePickedFile) {
  struct Case {
    const char* partClass;
    unsigned long dialog, field, browse;
    const char* typed;
    const char* initial;  // what the file dialog is started with
    std::optional<std::string> picked;
    const char* title;
  };
  const Case cases[] = {
      {"KAPESImage", 17270, 17272, 17276, "   ", "*.bmp", "/pics/logo.bmp", "Bitmap File - Settings"},
      {"KAPESAnimationControl", 17336, 17313, 17315, "", "*.avi", "/films/spin.avi", "Animation File - Settings"},
      {"KAPESAudio", 17010, 17012, 17013, "", "*.wav", "/sounds/ding.wav", "Sound File - Settings"},
      {"KAPESCanvas", 17014, 17016, 17018, " back.bmp", "back.bmp", std::nullopt, "Bitmap File - Settings"},
      {"KAPESGraphicPushButton", 17240, 17247, 17252, "", "*.bmp", "old.bmp", "Bitmap File - Settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.partClass);
    PartPtr part = makePart(c.partClass);
    part->setFileName(env(), "old.bmp");
    auto notebook = open(part.get());
    kapenb::PageDialog* p = turnTo(*notebook, c.dialog);
    ASSERT_NE(p, nullptr);
    std::string initial, title;
    FileField::setChooser([&](const std::string& i, const std::string& t) {
      initial = i;
      title = t;
      return c.picked;
    });
    type(p, c.field, c.typed);
    controlOf<IPushButton>(p, c.browse)->click();
    EXPECT_EQ(initial, c.initial);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(std::string(part->getFileName(env())), c.picked.value_or("old.bmp")) << "stored at once";
    if (c.picked) {
      EXPECT_EQ(text(p, c.field), *c.picked);
    }
    notebook->command(kapenb::kCommandPageUndo);
    EXPECT_EQ(std::string(part->getFileName(env())), "old.bmp");
  }
}

TEST_F(PicturePages, GraphicPushButtonShortcutKeyIsWrittenAtOnce) {
  PartPtr part = makePart("KAPESGraphicPushButton");
  part->_set_ul_ShortcutKey(env(), 33);
  auto notebook = open(part.get());
  kapenb::PageDialog* p = turnTo(*notebook, 17240);
  ASSERT_NE(p, nullptr);
  auto* keys = controlOf<IBaseListControl>(p, 17251);
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->count(), 37u);
  EXPECT_EQ(keys->selection(), 2u);
  EXPECT_EQ(std::string(keys->itemText(2)), "F2");
  keys->select(26);
  EXPECT_EQ(part->_get_ul_ShortcutKey(env()), 545u);
  notebook->command(kapenb::kCommandUndoAndClose);
  EXPECT_EQ(part->_get_ul_ShortcutKey(env()), 33u);
}

}  // namespace
