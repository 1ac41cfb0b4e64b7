// The pages of the parts that show or play a file and of the media panel:
// the file field, its browse button, the option boxes written at once, and
// Undo and Cancel.
#include <functional>
#include <optional>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/pageids.h"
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
      {"KAPESAudio", nbid::audio::kPage, nbid::audio::kSoundFileField, nbid::audio::kBrowseButton, {}},
      {"KAPESCanvas",
       nbid::canvas::kPage,
       nbid::canvas::kBitmapFileField,
       nbid::canvas::kBrowseButton,
       {{nbid::canvas::kTileBitmap, 0x20, false, ownStyles}, {nbid::canvas::kScaleBitmap, 0x4000, false, ownStyles}}},
      {"KAPESGraphicPushButton",
       nbid::graphicButton::kPage,
       nbid::graphicButton::kBitmapFileField,
       nbid::graphicButton::kBrowseButton,
       {{nbid::graphicButton::kTabStop, 0x00020000, false, windowStyles},
        {nbid::graphicButton::kGroup, 0x00010000, false, windowStyles},
        {nbid::graphicButton::kVisible, 0x80000000, false, windowStyles},
        {nbid::graphicButton::kEnabled, 0x40000000, true, windowStyles},
        {nbid::graphicButton::kBorder, 0x0010, true, windowStyles}}},
      {"KAPESImage",
       nbid::image::kPage,
       nbid::image::kBitmapFileField,
       nbid::image::kBrowseButton,
       {{nbid::image::kKeepProportions, 0x8, false, flags<KAPESImage>},
        {nbid::image::kStretchFit, 0x1, false, flags<KAPESImage>},
        {nbid::image::kCentred, 0x2, false, flags<KAPESImage>},
        {nbid::image::kBorder, 0x4, false, flags<KAPESImage>}}},
      {"KAPESAnimationControl",
       nbid::animation::kPage,
       nbid::animation::kAnimationFileField,
       nbid::animation::kBrowseButton,
       {{nbid::animation::kCentred, 0x1, false, flags<KAPESAnimationControl>},
        {nbid::animation::kTransparent, 0x2, false, flags<KAPESAnimationControl>},
        {nbid::animation::kPlayAutomatically, 0x4, false, flags<KAPESAnimationControl>},
        {nbid::animation::kPlayOnce, 0x8, false, flags<KAPESAnimationControl>}}},
      {"KAPESMediaPanel",
       nbid::mediaPanel::kPage,
       0,
       0,
       {{nbid::mediaPanel::kPlay, 0x08, false, panelButtons},
        {nbid::mediaPanel::kStop, 0x04, false, panelButtons},
        {nbid::mediaPanel::kPause, 0x10, false, panelButtons},
        {nbid::mediaPanel::kRecord, 0x20, false, panelButtons},
        {nbid::mediaPanel::kNextTrack, 0x80, false, panelButtons},
        {nbid::mediaPanel::kPreviousTrack, 0x01, false, panelButtons},
        {nbid::mediaPanel::kPreviousIndex, 0x02, false, panelButtons},
        {nbid::mediaPanel::kNextIndex, 0x40, false, panelButtons},
        {nbid::mediaPanel::kVolumeControl, 1, false, panelVolume}}},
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

TEST_F(PicturePages, CanvasUndoStoresItsBitsAndMarksThePartEvenWhenUntouched) {
  // What the canvas page leaves after each sequence of clicks (on its tile
  // box, kTileBitmap) and a page undo: every undo marks the part changed.
  struct Case {
    const char* what;
    int clicks;
  };
  for (const Case& c : {Case{"no box touched", 0}, Case{"tile on and off again", 2}, Case{"tile on", 1}}) {
    SCOPED_TRACE(c.what);
    PartPtr part = makePart("KAPESCanvas");
    ASSERT_NE(part, nullptr);
    part->setTolqaStyles(env(), part->_get_ul_TolqaStyles(env()) | 0x4000);
    const unsigned long before = ownStyles(part.get());
    auto notebook = open(part.get());
    kapenb::PageDialog* p = turnTo(*notebook, nbid::canvas::kPage);
    ASSERT_NE(p, nullptr);
    auto* tile = controlOf<ICheckBox>(p, nbid::canvas::kTileBitmap);
    ASSERT_NE(tile, nullptr);
    markedChanged();
    for (int i = 0; i < c.clicks; ++i) {
      tile->click();
      EXPECT_TRUE(markedChanged()) << "click " << i + 1;
    }
    EXPECT_EQ(ownStyles(part.get()), c.clicks % 2 ? before ^ 0x20 : before);
    ASSERT_TRUE(notebook->command(kapenb::kCommandPageUndo));
    EXPECT_TRUE(markedChanged());
    EXPECT_EQ(ownStyles(part.get()), before);
    EXPECT_FALSE(tile->isSelected());
    EXPECT_TRUE(controlOf<ICheckBox>(p, nbid::canvas::kScaleBitmap)->isSelected());
  }
}

TEST_F(PicturePages, MediaPanelButtonsAboveTheLowestEightPassUnchanged) {
  PartPtr part = makePart("KAPESMediaPanel");
  auto* panel = dynamic_cast<KAPESMediaPanel*>(part.get());
  ASSERT_NE(panel, nullptr);
  panel->_set_ul_MPButtons(env(), 0x300 | 0x08);
  panel->_set_b_PositionIndicator(env(), true);
  auto notebook = open(part.get());
  kapenb::PageDialog* p = turnTo(*notebook, nbid::mediaPanel::kPage);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(controlOf<ICheckBox>(p, nbid::mediaPanel::kPlay)->isSelected());
  EXPECT_TRUE(controlOf<ICheckBox>(p, nbid::mediaPanel::kPositionIndicator)->isSelected());
  controlOf<ICheckBox>(p, nbid::mediaPanel::kPlay)->click();
  controlOf<ICheckBox>(p, nbid::mediaPanel::kNextTrack)->click();
  controlOf<ICheckBox>(p, nbid::mediaPanel::kPositionIndicator)->click();
  EXPECT_EQ(panel->_get_ul_MPButtons(env()), 0x300u | 0x80u);
  EXPECT_FALSE(panel->_get_b_PositionIndicator(env()));
  // Changed elsewhere: the boxes show the part's buttons again.
  panel->_set_ul_MPButtons(env(), 0x300 | 0x80 | 0x04);
  p->attributeChanged("");
  EXPECT_TRUE(controlOf<ICheckBox>(p, nbid::mediaPanel::kStop)->isSelected());
  ASSERT_TRUE(notebook->command(kapenb::kCommandOk));
  panel->_set_ul_MPButtons(env(), 0x300 | 0x80);
  EXPECT_EQ(panel->_get_ul_MPButtons(env()), 0x380u) << "OK writes nothing further";
  notebook->command(kapenb::kCommandUndoAll);
  EXPECT_EQ(panel->_get_ul_MPButtons(env()), 0x308u);
  EXPECT_TRUE(panel->_get_b_PositionIndicator(env()));
}

// A refusal of the part model on the media panel page is shown once: at
// the build the boxes of the later words are neither read nor built, on a
// click the write stops there and the next click stores as before.
TEST_F(PicturePages, MediaPanelRefusalsAreShownAndTheRestSkipped) {
  struct Case {
    const char* failAt;
    unsigned long clicked;  // 0: it fails while the page is built
    const char* notRead;    // a read the failure skips
  };
  const Case cases[] = {
      {"_get_ul_MPButtons", 0, "_get_b_"},
      {"_get_b_VolumeControl", 0, "_get_b_PositionIndicator"},
      {"_set_ul_MPButtons", nbid::mediaPanel::kPlay, nullptr},
      {"_set_b_PositionIndicator", nbid::mediaPanel::kPositionIndicator, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failAt);
    PartPtr part = makePart("KAPESMediaPanel");
    auto* panel = dynamic_cast<KAPESMediaPanel*>(part.get());
    ASSERT_NE(panel, nullptr);
    messages_.clear();
    auto notebook = open(part.get());
    kapenb::PageDialog* p = nullptr;
    {
      const TracedPartModel failing(c.clicked ? "" : c.failAt);
      p = turnTo(*notebook, nbid::mediaPanel::kPage);
      ASSERT_NE(p, nullptr);
      if (c.notRead) {
        EXPECT_EQ(TracedPartModel::methods(c.notRead), std::vector<std::string>{});
      }
    }
    if (c.clicked) {
      const TracedPartModel failing(c.failAt);
      controlOf<ICheckBox>(p, c.clicked)->click();
    }
    EXPECT_EQ(messages_, std::vector<unsigned long>{kapenb::kMessageStoreFailed});
    // Nothing is left pending: the next click stores its bit quietly.
    messages_.clear();
    const unsigned long stop = panel->_get_ul_MPButtons(env()) & 0x04;
    controlOf<ICheckBox>(p, nbid::mediaPanel::kStop)->click();
    EXPECT_EQ(panel->_get_ul_MPButtons(env()) & 0x04, c.failAt == std::string("_get_ul_MPButtons") ? stop : stop ^ 0x04);
    EXPECT_TRUE(messages_.empty());
  }
}

// Volume control and position indicator are stored on each click, even
// when the part holds the box's state already (changed behind the page).
TEST_F(PicturePages, MediaPanelFlagsAreStoredOnEveryClick) {
  PartPtr part = makePart("KAPESMediaPanel");
  auto* panel = dynamic_cast<KAPESMediaPanel*>(part.get());
  ASSERT_NE(panel, nullptr);
  auto notebook = open(part.get());
  kapenb::PageDialog* p = turnTo(*notebook, nbid::mediaPanel::kPage);
  ASSERT_NE(p, nullptr);
  const struct {
    unsigned long box;
    const char* setter;
    bool (KAPESMediaPanel::*get)(ormel::Environment*) const;
    void (KAPESMediaPanel::*set)(ormel::Environment*, bool);
  } boxes[] = {{nbid::mediaPanel::kVolumeControl, "_set_b_VolumeControl", &KAPESMediaPanel::_get_b_VolumeControl,
                &KAPESMediaPanel::_set_b_VolumeControl},
               {nbid::mediaPanel::kPositionIndicator, "_set_b_PositionIndicator",
                &KAPESMediaPanel::_get_b_PositionIndicator, &KAPESMediaPanel::_set_b_PositionIndicator}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.setter);
    auto* box = controlOf<ICheckBox>(p, b.box);
    const bool shown = box->isSelected();
    (panel->*b.set)(env(), !shown);  // behind the page: the click makes the box agree with the part
    const TracedPartModel trace;
    box->click();
    EXPECT_EQ(TracedPartModel::methods(b.setter), std::vector<std::string>{b.setter});
    EXPECT_EQ((panel->*b.get)(env()), !shown);
  }
  // The buttons' word is stored only when it changes.
  auto* play = controlOf<ICheckBox>(p, nbid::mediaPanel::kPlay);
  panel->_set_ul_MPButtons(env(), play->isSelected() ? 0 : 0x08);
  const TracedPartModel trace;
  play->click();
  EXPECT_EQ(TracedPartModel::methods("_set_ul_MPButtons"), std::vector<std::string>{});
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
      {"KAPESImage", nbid::image::kPage, nbid::image::kBitmapFileField, nbid::image::kBrowseButton, "   ", "*.bmp",
       "/pics/logo.bmp", "Bitmap File - Settings"},
      {"KAPESAnimationControl", nbid::animation::kPage, nbid::animation::kAnimationFileField,
       nbid::animation::kBrowseButton, "", "*.avi", "/films/spin.avi", "Animation File - Settings"},
      {"KAPESAudio", nbid::audio::kPage, nbid::audio::kSoundFileField, nbid::audio::kBrowseButton, "", "*.wav",
       "/sounds/ding.wav", "Sound File - Settings"},
      // A name with blanks around it is offered as it stands.
      {"KAPESCanvas", nbid::canvas::kPage, nbid::canvas::kBitmapFileField, nbid::canvas::kBrowseButton, " back.bmp ",
       " back.bmp ", std::nullopt, "Bitmap File - Settings"},
      {"KAPESGraphicPushButton", nbid::graphicButton::kPage, nbid::graphicButton::kBitmapFileField,
       nbid::graphicButton::kBrowseButton, "", "*.bmp", "old.bmp", "Bitmap File - Settings"},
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
  kapenb::PageDialog* p = turnTo(*notebook, nbid::graphicButton::kPage);
  ASSERT_NE(p, nullptr);
  auto* keys = controlOf<IBaseListControl>(p, nbid::graphicButton::kShortcutKeyList);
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
