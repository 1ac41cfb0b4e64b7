// The pages of the parts that show or play a file and of the media panel:
// the file field, its browse button, the option boxes written at once, and
// Undo and Cancel.
#include <functional>
#include <optional>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/notebookfixture.h"
#include "gui/partmodel/parts/partclasses.h"

// An image and a graphic push button whose part model refuses every file
// name while `refuse` is set: the failure is left pending, the name kept.
template <class Base>
class RefusingFileNames : public Base {
public:
  bool refuse = false;
  void setFileName(ormel::Environment* ev, const char* name) override {
    if (refuse)
      ormel::ormelSetException(ev, ormel::USER_EXCEPTION, "nylException", nullptr);
    else
      Base::setFileName(ev, name);
  }
};
class KapenbTestImage : public RefusingFileNames<KAPESImage> {};
class KapenbTestGraphicButton : public RefusingFileNames<KAPESGraphicPushButton> {};

namespace {

template <class T>
ormel::ClassInfo refusingClassInfo(const char* name, ormel::NewClassFunction parent) {
  return {name, "kapenbtests", parent, nullptr, []() -> ormel::OrmelObject* { return new T; }, nullptr, nullptr,
          {},   {},           0};
}
ormel::ClassInfo kapenbTestImageInfo() {
  return refusingClassInfo<KapenbTestImage>("KapenbTestImage", &KAPESImageNewClass);
}
ormel::ClassInfo kapenbTestGraphicButtonInfo() {
  return refusingClassInfo<KapenbTestGraphicButton>("KapenbTestGraphicButton", &KAPESGraphicPushButtonNewClass);
}

}  // namespace

ORMEL_DEFINE_CLASS(KapenbTestImage, KapenbTestImage, "kapenbtests", kapenbTestImageInfo);
ORMEL_DEFINE_CLASS(KapenbTestGraphicButton, KapenbTestGraphicButton, "kapenbtests", kapenbTestGraphicButtonInfo);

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

TEST_F(PicturePages, CanvasAndAnimationUndoMarkThePartEvenWhenUntouched) {
  // What the page leaves after each sequence of clicks on one of its boxes
  // and a page undo: every undo marks the part changed. The canvas starts
  // with its scale bit set, which its undo keeps.
  const struct {
    const char* partClass;
    unsigned long dialog, box, mask;
    WordOf word;
  } pages[] = {{"KAPESCanvas", nbid::canvas::kPage, nbid::canvas::kTileBitmap, 0x20, ownStyles},
               {"KAPESAnimationControl", nbid::animation::kPage, nbid::animation::kCentred, 0x1,
                flags<KAPESAnimationControl>}};
  struct Case {
    const char* what;
    int clicks;
  };
  for (const auto& page : pages)
    for (const Case& c : {Case{"no box touched", 0}, Case{"box on and off again", 2}, Case{"box on", 1}}) {
      SCOPED_TRACE(std::string(page.partClass) + ": " + c.what);
      PartPtr part = makePart(page.partClass);
      ASSERT_NE(part, nullptr);
      const bool canvas = page.dialog == nbid::canvas::kPage;
      if (canvas) part->setTolqaStyles(env(), part->_get_ul_TolqaStyles(env()) | 0x4000);
      const unsigned long before = page.word(part.get());
      auto notebook = open(part.get());
      kapenb::PageDialog* p = turnTo(*notebook, page.dialog);
      ASSERT_NE(p, nullptr);
      auto* box = controlOf<ICheckBox>(p, page.box);
      ASSERT_NE(box, nullptr);
      markedChanged();
      for (int i = 0; i < c.clicks; ++i) {
        box->click();
        EXPECT_TRUE(markedChanged()) << "click " << i + 1;
      }
      EXPECT_EQ(page.word(part.get()), c.clicks % 2 ? before ^ page.mask : before);
      ASSERT_TRUE(notebook->command(kapenb::kCommandPageUndo));
      EXPECT_TRUE(markedChanged());
      EXPECT_EQ(page.word(part.get()), before);
      EXPECT_FALSE(box->isSelected());
      if (canvas) {
        EXPECT_TRUE(controlOf<ICheckBox>(p, nbid::canvas::kScaleBitmap)->isSelected());
      }
    }
}

// A part of the image or the graphic push button page, made from its
// class's creation function, whose file names can be refused.
struct RefusingPart {
  PartPtr part;
  bool* refuse = nullptr;
};
template <class T>
RefusingPart makeRefusing(ormel::OrmelClass* (*newClass)(long, long)) {
  RefusingPart out;
  out.part.reset(dynamic_cast<PWindow*>(newClass(0, 0)->ormelNew(env())));
  if (auto* typed = dynamic_cast<T*>(out.part.get())) {
    typed->initDefaultAttributes(env());
    typed->setFileName(env(), "old.bmp");
    out.refuse = &typed->refuse;
  }
  return out;
}

struct RefusingPage {
  const char* name;
  RefusingPart (*make)();
  unsigned long dialog, field, browse, box;
  WordOf word;
};
const RefusingPage kImagePage = {"image",
                                 [] { return makeRefusing<KapenbTestImage>(&KapenbTestImageNewClass); },
                                 nbid::image::kPage,
                                 nbid::image::kBitmapFileField,
                                 nbid::image::kBrowseButton,
                                 nbid::image::kCentred,
                                 flags<KAPESImage>};
const RefusingPage kGraphicButtonPage = {
    "graphic push button",
    [] { return makeRefusing<KapenbTestGraphicButton>(&KapenbTestGraphicButtonNewClass); },
    nbid::graphicButton::kPage,
    nbid::graphicButton::kBitmapFileField,
    nbid::graphicButton::kBrowseButton,
    nbid::graphicButton::kTabStop,
    windowStyles};

// A file name the part model refuses is shown on both pages; only the
// image page keeps the user (on leaving the page and on OK), and the name
// is taken once the part model takes it again.
TEST_F(PicturePages, RefusedFileNameKeepsTheUserOnlyOnTheImagePage) {
  for (const auto& [page, keeps] : {std::pair{kImagePage, true}, std::pair{kGraphicButtonPage, false}}) {
    for (const unsigned long leave : {0ul, kapenb::kCommandOk}) {
      SCOPED_TRACE(std::string(page.name) + (leave ? ": OK" : ": turning the page"));
      RefusingPart made = page.make();
      ASSERT_NE(made.refuse, nullptr);
      auto notebook = open(made.part.get());
      kapenb::PageDialog* p = turnTo(*notebook, page.dialog);
      ASSERT_NE(p, nullptr);
      const std::size_t index = notebook->pageIndexOfDialog(page.dialog);
      messages_.clear();
      type(p, page.field, " new.bmp ");
      *made.refuse = true;
      const bool left = leave ? notebook->command(leave) : notebook->turnToPage(0);
      *made.refuse = false;
      EXPECT_EQ(left, !keeps);
      EXPECT_EQ(messages_, std::vector<unsigned long>{kapenb::kMessageStoreFailed});
      EXPECT_EQ(std::string(made.part->getFileName(env())), "old.bmp");
      if (!keeps) continue;
      EXPECT_EQ(notebook->currentPage(), index) << "the user stays on the page";
      EXPECT_EQ(text(p, page.field), "new.bmp");
      messages_.clear();
      EXPECT_TRUE(leave ? notebook->command(leave) : notebook->turnToPage(0));
      EXPECT_EQ(std::string(made.part->getFileName(env())), "new.bmp");
      EXPECT_TRUE(messages_.empty());
    }
  }
}

// Undo on the two pages: the boxes' word and the file name back to the
// page's start, each written only when it differs. The image page then
// refreshes its live control and marks the part changed, also after an
// untouched undo or a refused file name (the design keeps every value);
// the graphic push button page leaves an untouched part unmarked but
// writes its style word again, which rebuilds the live button.
TEST_F(PicturePages, ImageAndGraphicButtonUndo) {
  struct Case {
    const RefusingPage& page;
    bool touched;
    bool refused;  // the part model refuses the starting name back
    bool marks;
  };
  const Case cases[] = {
      {kImagePage, false, false, true},          {kImagePage, true, false, true},
      {kImagePage, true, true, true},            {kGraphicButtonPage, false, false, false},
      {kGraphicButtonPage, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page.name) + (c.touched ? " touched" : " untouched") + (c.refused ? " refused" : ""));
    RefusingPart made = c.page.make();
    ASSERT_NE(made.refuse, nullptr);
    PWindow* part = made.part.get();
    // Untouched, a live control of its own (the part deletes it): a
    // refresh reads the designer styles.
    if (!c.touched) part->set_pIWindow(env(), new QWidget);
    const unsigned long before = c.page.word(part);
    auto notebook = open(part);
    kapenb::PageDialog* p = turnTo(*notebook, c.page.dialog);
    ASSERT_NE(p, nullptr);
    if (c.touched) {
      FileField::setChooser([](const std::string&, const std::string&) { return std::string("/pics/new.bmp"); });
      controlOf<IPushButton>(p, c.page.browse)->click();
      controlOf<ICheckBox>(p, c.page.box)->click();
      ASSERT_EQ(std::string(part->getFileName(env())), "/pics/new.bmp");
      ASSERT_NE(c.page.word(part), before);
    }
    markedChanged();
    messages_.clear();
    *made.refuse = c.refused;
    {
      const TracedPartModel trace;
      ASSERT_TRUE(notebook->command(kapenb::kCommandPageUndo));
      if (!c.touched) {
        EXPECT_EQ(TracedPartModel::methods("_get_ul_TolqaStyles").size(), c.marks ? 1u : 0u) << "refreshed";
        EXPECT_EQ(TracedPartModel::methods("_set_"), std::vector<std::string>{}) << "nothing is written";
        // The style word's write keeps the extended styles, reading them.
        EXPECT_EQ(TracedPartModel::methods("_get_ul_ExtStyles").size(), &c.page == &kGraphicButtonPage ? 1u : 0u)
            << "the style word is written again";
      }
    }
    *made.refuse = false;
    EXPECT_EQ(markedChanged(), c.marks);
    EXPECT_EQ(messages_.size(), c.refused ? 1u : 0u);
    EXPECT_EQ(c.page.word(part), before);
    EXPECT_EQ(text(p, c.page.field), "old.bmp");
    EXPECT_EQ(std::string(part->getFileName(env())), c.refused ? "/pics/new.bmp" : "old.bmp");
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

// A style word the part model refuses on the graphic push button page is
// shown and leaves the part unmarked; the next click stores quietly.
TEST_F(PicturePages, GraphicPushButtonRefusedStyleIsShown) {
  PartPtr part = makePart("KAPESGraphicPushButton");
  auto notebook = open(part.get());
  kapenb::PageDialog* p = turnTo(*notebook, nbid::graphicButton::kPage);
  ASSERT_NE(p, nullptr);
  markedChanged();
  messages_.clear();
  {
    const TracedPartModel failing("_get_ul_ExtStyles");
    controlOf<ICheckBox>(p, nbid::graphicButton::kTabStop)->click();
  }
  EXPECT_EQ(messages_, std::vector<unsigned long>{kapenb::kMessageStoreFailed});
  EXPECT_FALSE(markedChanged());
  messages_.clear();
  const unsigned long group = windowStyles(part.get()) & 0x00010000;
  controlOf<ICheckBox>(p, nbid::graphicButton::kGroup)->click();
  EXPECT_EQ(windowStyles(part.get()) & 0x00010000, group ^ 0x00010000);
  EXPECT_TRUE(markedChanged());
  EXPECT_TRUE(messages_.empty());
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
