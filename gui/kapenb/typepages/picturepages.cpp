#include "gui/kapenb/typepages/picturepages.h"

#include <optional>
#include <utility>
#include <vector>

#include "gui/kapenb/common/pagecontrols.h"
#include "gui/kapenb/common/stylespage.h"
#include "gui/kapenb/pageids.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/room.h"

namespace kapenb {

namespace {

constexpr unsigned long kBitmapFileText = nbtext::kBitmapFile, kAnimationFileText = nbtext::kAnimationFile,
                        kAudioFileText = nbtext::kSoundFile;
constexpr unsigned long kAudioPatternText = nbtext::kWav;

// A page of a file field, check boxes on words of the part and, on the
// graphic push button's page, the shortcut key list.
class FileBitsPage : public PageDialog {
public:
  FileBitsPage(CommonNotebook& notebook, const PageEntry& entry) : PageDialog(notebook, entry) {}
  ~FileBitsPage() override {
    if (IWindow* list = shortcuts_ ? shortcuts_->list() : nullptr) shortcutClicks_.stopHandlingEventsFor(list);
  }

  void addFile(FileField::Ids ids) { file_.emplace(*this, notebook_, std::move(ids)); }
  // The boxes of one word. A read the part model refuses while the page is
  // built is shown, and the page builds no further boxes (null then).
  BitBoxes* addBits(std::vector<BitBox> boxes, BitBoxes::Read read, BitBoxes::Write write) {
    if (readFailed_) return nullptr;
    BitBoxes::Read checked = [this, read = std::move(read)] {
      const unsigned long word = read();
      if (building_) CommonNotebook::checkPartModel(env());
      return word;
    };
    BitBoxes* made = nullptr;
    building_ = true;
    readFailed_ = !notebook_.guardedStep([&] {
      made = bits_.emplace_back(std::make_unique<BitBoxes>(*this, std::move(boxes), checked, std::move(write))).get();
    });
    building_ = false;
    return made;
  }
  void addShortcutList(unsigned long id) {
    shortcuts_.emplace(*this, notebook_, part(), id);
    if (IBaseListControl* list = shortcuts_->list())
      shortcutClicks_.handleEventsFor(list);
    else
      shortcuts_.reset();
  }

  // The image page's file name stays with the control it shows: a name the
  // part model refuses keeps the user on the page, and Undo refreshes the
  // live control and marks the part changed, whatever it wrote.
  void fileRefreshesControl() { fileRefreshesControl_ = true; }
  // Undo marks the part changed even when nothing differed.
  void undoMarksChanged() { undoMarksChanged_ = true; }

  // The style and option boxes are stored when clicked: only the file name
  // waits for apply, which takes any name. A refused store is shown; only
  // the image page keeps the user then.
  bool apply() override {
    const bool stored = !file_ || file_->apply();
    return stored || !fileRefreshesControl_;
  }

  // The boxes and the shortcut key back to the page's start (each word
  // written only when it differs), then the file name; the image and the
  // animation pages then mark the part changed.
  void undo() override {
    for (auto& b : bits_) b->undo();
    if (shortcuts_) shortcuts_->undo();
    if (!file_) return;
    file_->undo();
    if (fileRefreshesControl_)
      notebook_.writeAttribute(part(), [this] { part()->setNonOmnuiAttributes(env()); });
    else if (undoMarksChanged_)
      notebook_.writeAttribute(part(), [] {});
  }

  // Changed elsewhere: the boxes and the shortcut key show the part again;
  // a file name being typed stays.
  void attributeChanged(const std::string&) override {
    for (auto& b : bits_) b->reload();
    if (shortcuts_) shortcuts_->show();
  }

  // The write of a word: the attribute, the live control, the document,
  // each checked; a refusal is shown and the rest of the write skipped.
  BitBoxes::Write refreshed(std::function<void(unsigned long)> set) {
    return [this, set = std::move(set)](unsigned long v) {
      notebook_.writeAttribute(part(), [&] {
        set(v);
        CommonNotebook::checkPartModel(env());
        part()->setNonOmnuiAttributes(env());
      });
    };
  }

  // The write of a word under the notebook's guard: a refusal is shown and
  // leaves the part unmarked.
  BitBoxes::Write guarded(BitBoxes::Write set) { return guardedWrite(notebook_, part(), std::move(set)); }

  PWindow* editedPart() const { return part(); }
  ormel::Environment* environment() const { return env(); }

private:

  std::optional<FileField> file_;
  std::vector<std::unique_ptr<BitBoxes>> bits_;
  std::optional<ShortcutKeyList> shortcuts_;
  bool building_ = false, readFailed_ = false, fileRefreshesControl_ = false, undoMarksChanged_ = false;
  SelectFunctionHandler shortcutClicks_{[this](unsigned long id) { return shortcuts_ && shortcuts_->selected(id); }};
};

// The words a page's boxes edit.
BitBoxes* addOwnStyles(FileBitsPage& page, std::vector<BitBox> boxes) {
  PWindow* p = page.editedPart();
  ormel::Environment* ev = page.environment();
  return page.addBits(std::move(boxes), [p, ev] { return p->_get_ul_TolqaStyles(ev); },
               page.refreshed([p, ev](unsigned long v) { p->setTolqaStyles(ev, v); }));
}

BitBoxes* addWindowStyles(FileBitsPage& page, std::vector<BitBox> boxes) {
  PWindow* p = page.editedPart();
  ormel::Environment* ev = page.environment();
  // setStyles rebuilds the live control itself.
  return page.addBits(std::move(boxes), [p, ev] { return p->_get_ul_Styles(ev); },
               page.guarded([p, ev](unsigned long v) { p->setStyles(ev, v, p->_get_ul_ExtStyles(ev)); }));
}

template <typename Part>
void addFlags(FileBitsPage& page, Part* p, std::vector<BitBox> boxes) {
  ormel::Environment* ev = page.environment();
  page.addBits(std::move(boxes), [p, ev] { return p->_get_ul_Flags(ev); },
               page.refreshed([p, ev](unsigned long v) { p->_set_ul_Flags(ev, v); }));
}

void addMediaPanel(FileBitsPage& page, KAPESMediaPanel* p) {
  ormel::Environment* ev = page.environment();
  // Only the lowest eight bits are buttons; the others pass unchanged.
  page.addBits(
      {{nbid::mediaPanel::kPlay, 0x08},
       {nbid::mediaPanel::kStop, 0x04},
       {nbid::mediaPanel::kPause, 0x10},
       {nbid::mediaPanel::kRecord, 0x20},
       {nbid::mediaPanel::kNextTrack, 0x80},
       {nbid::mediaPanel::kPreviousTrack, 0x01},
       {nbid::mediaPanel::kPreviousIndex, 0x02},
       {nbid::mediaPanel::kNextIndex, 0x40}},
      [p, ev] { return p->_get_ul_MPButtons(ev); },
      page.refreshed([p, ev](unsigned long v) { p->_set_ul_MPButtons(ev, v); }));
  // The two flags are stored on every click, whatever the part holds.
  if (BitBoxes* volume = page.addBits(
          {{nbid::mediaPanel::kVolumeControl, 1}}, [p, ev] { return p->_get_b_VolumeControl(ev) ? 1ul : 0ul; },
          page.refreshed([p, ev](unsigned long v) { p->_set_b_VolumeControl(ev, v != 0); })))
    volume->storeOnEveryClick();
  if (BitBoxes* position = page.addBits(
          {{nbid::mediaPanel::kPositionIndicator, 1}}, [p, ev] { return p->_get_b_PositionIndicator(ev) ? 1ul : 0ul; },
          page.refreshed([p, ev](unsigned long v) { p->_set_b_PositionIndicator(ev, v != 0); })))
    position->storeOnEveryClick();
}

}  // namespace

std::unique_ptr<PageDialog> makePicturePage(CommonNotebook& notebook, const PageEntry& entry) {
  PWindow* part = notebook.editedControl();
  auto page = std::make_unique<FileBitsPage>(notebook, entry);
  switch (entry.dialogId) {
    case nbid::audio::kPage:  // audio
      page->addFile({nbid::audio::kSoundFileField, nbid::audio::kBrowseButton, kAudioFileText,
                     std::string(notebook.text(kAudioPatternText))});
      break;
    case nbid::canvas::kPage:  // canvas: the bitmap, tiled (0x20) and bit 0x4000 of the designer styles
      page->addFile({nbid::canvas::kBitmapFileField, nbid::canvas::kBrowseButton, kBitmapFileText, "*.bmp"});
      // Undo writes both bits back even when neither box was touched.
      if (BitBoxes* boxes =
              addOwnStyles(*page, {{nbid::canvas::kTileBitmap, 0x20}, {nbid::canvas::kScaleBitmap, 0x4000}}))
        boxes->storeOnEveryUndo();
      break;
    case nbid::graphicButton::kPage:  // graphic push button
      page->addFile(
          {nbid::graphicButton::kBitmapFileField, nbid::graphicButton::kBrowseButton, kBitmapFileText, "*.bmp"});
      // Undo writes the style word back even when untouched: the live
      // button is rebuilt with the restored styles and file.
      if (BitBoxes* boxes = addWindowStyles(*page, {{nbid::graphicButton::kTabStop, partstyle::kTabStop},
                                                    {nbid::graphicButton::kGroup, partstyle::kGroup},
                                                    {nbid::graphicButton::kVisible, partstyle::kVisible},
                                                    {nbid::graphicButton::kEnabled, partstyle::kDisabled, true},
                                                    {nbid::graphicButton::kBorder, partstyle::kButtonNoBorder, true}}))
        boxes->storeOnEveryUndo();
      page->addShortcutList(nbid::graphicButton::kShortcutKeyList);
      break;
    case nbid::image::kPage:  // image
      if (auto* image = dynamic_cast<KAPESImage*>(part)) {
        page->addFile({nbid::image::kBitmapFileField, nbid::image::kBrowseButton, kBitmapFileText, "*.bmp"});
        page->fileRefreshesControl();
        addFlags(*page, image,
                 {{nbid::image::kKeepProportions, 0x8},
                  {nbid::image::kStretchFit, 0x1},
                  {nbid::image::kCentred, 0x2},
                  {nbid::image::kBorder, 0x4}});
      }
      break;
    case nbid::animation::kPage:  // animation
      if (auto* animation = dynamic_cast<KAPESAnimationControl*>(part)) {
        page->addFile(
            {nbid::animation::kAnimationFileField, nbid::animation::kBrowseButton, kAnimationFileText, "*.avi"});
        page->undoMarksChanged();
        addFlags(*page, animation,
                 {{nbid::animation::kCentred, 0x1},
                  {nbid::animation::kTransparent, 0x2},
                  {nbid::animation::kPlayAutomatically, 0x4},
                  {nbid::animation::kPlayOnce, 0x8}});
      }
      break;
    case nbid::mediaPanel::kPage:  // media panel
      if (auto* panel = dynamic_cast<KAPESMediaPanel*>(part)) addMediaPanel(*page, panel);
      break;
    default: return nullptr;
  }
  return page;
}

}  // namespace kapenb
