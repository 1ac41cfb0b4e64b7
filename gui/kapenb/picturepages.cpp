/*
 * Builds the pages for parts that show or play a file: audio, canvas, graphic push button, image,
 * animation and media panel. One page class serves them all, and the factory at the end equips it
 * per dialog id with a file field, sets of check boxes and a shortcut key list. The boxes reach
 * the part through read and write functions made by the helpers in between, so the page itself
 * does not know which word they edit. Boxes and shortcut key are written at once, the file name on
 * apply, and undo puts all of them back.
 */
#include "gui/kapenb/picturepages.h"

#include <optional>
#include <utility>
#include <vector>

#include "gui/kapenb/pagecontrols.h"
#include "gui/kapenb/stylespage.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/room.h"

namespace kapenb {

namespace {

constexpr unsigned long kBitmapFileText = 18217, kAnimationFileText = 18218, kAudioFileText = 18215;
constexpr unsigned long kAudioPatternText = 19032;

// A page of a file field, check boxes on words of the part and, on the
// graphic push button's page, the shortcut key list.
class FileBitsPage : public PageDialog {
public:
  FileBitsPage(CommonNotebook& notebook, const PageEntry& entry) : PageDialog(notebook, entry) {}
  // The members are destroyed only after this body, so the handler is taken off while it still
  // exists; the list would otherwise refer to one that is gone.
  ~FileBitsPage() override {
    if (IWindow* list = control(shortcutList_)) shortcutClicks_.stopHandlingEventsFor(list);
  }

  void addFile(FileField::Ids ids) { file_.emplace(*this, notebook_, std::move(ids)); }
  void addBits(std::vector<BitBox> boxes, BitBoxes::Read read, BitBoxes::Write write) {
    // Held through a pointer, so a set of boxes keeps its address when the vector grows.
    bits_.push_back(std::make_unique<BitBoxes>(*this, std::move(boxes), std::move(read), std::move(write)));
  }
  // If the control is not a list, shortcutList_ stays 0 and the page has no shortcut key to undo.
  // The handler is attached last, after the entries are in and the present key is selected, so
  // building the list cannot store a key.
  void addShortcutList(unsigned long id) {
    auto* list = dynamic_cast<IBaseListControl*>(control(id));
    if (!list) return;
    shortcutList_ = id;
    for (unsigned long i = 0; i < kShortcutEntries; ++i) list->addAsLast(shortcutText(notebook_, i));
    // The key that undo returns to. It is read once, here, and later changes do not move it.
    startShortcut_ = part()->_get_ul_ShortcutKey(env());
    showShortcut();
    shortcutClicks_.handleEventsFor(list);
  }

  // The style and option boxes are stored when clicked: only the file name
  // waits for apply, which takes any name.
  bool apply() override {
    if (file_) file_->apply();
    return true;
  }

  void undo() override {
    if (file_) file_->undo();
    for (auto& b : bits_) b->undo();
    // Compared first, so undo neither writes an unchanged key nor marks the part changed for it.
    if (shortcutList_ && part()->_get_ul_ShortcutKey(env()) != startShortcut_) {
      part()->_set_ul_ShortcutKey(env(), startShortcut_);
      part()->makeObjectDirty(env());
    }
    showShortcut();
  }

  // Changed elsewhere: the boxes and the shortcut key show the part again;
  // a file name being typed stays.
  void attributeChanged(const std::string&) override {
    for (auto& b : bits_) b->reload();
    showShortcut();
  }

  // The write of a word: the attribute, the live control, the document.
  BitBoxes::Write refreshed(std::function<void(unsigned long)> set) {
    // The function returned here points to the page and must not outlive it; the helpers below
    // hand it to boxes that the page owns. The value is set first, because the live control is
    // then brought up to date from the part.
    return [this, set = std::move(set)](unsigned long v) {
      set(v);
      part()->setNonOmnuiAttributes(env());
      part()->makeObjectDirty(env());
    };
  }

  PWindow* editedPart() const { return part(); }
  ormel::Environment* environment() const { return env(); }

private:
  void showShortcut() {
    auto* list = dynamic_cast<IBaseListControl*>(control(shortcutList_));
    if (!list) return;
    // Selecting an entry can come back as a click. The flag makes shortcutClicked skip the write,
    // so showing a key never stores one.
    showingShortcut_ = true;
    list->select(shortcutIndexOfValue(part()->_get_ul_ShortcutKey(env())));
    showingShortcut_ = false;
  }
  bool shortcutClicked(unsigned long id) {
    // The page's own list answers true even while the page is selecting in it; any other id
    // answers false.
    if (id != shortcutList_ || showingShortcut_) return id == shortcutList_;
    auto* list = dynamic_cast<IBaseListControl*>(control(id));
    // The position in the list becomes the key's value, for example 13 becomes 288. A missing list
    // counts as position 0, which is no shortcut key.
    part()->_set_ul_ShortcutKey(env(), shortcutValueOfIndex(list ? list->selection() : 0));
    part()->makeObjectDirty(env());
    return true;
  }

  std::optional<FileField> file_;
  std::vector<std::unique_ptr<BitBoxes>> bits_;
  unsigned long shortcutList_ = 0, startShortcut_ = 0;
  bool showingShortcut_ = false;
  SelectFunctionHandler shortcutClicks_{[this](unsigned long id) { return shortcutClicked(id); }};
};

// The words a page's boxes edit.
void addOwnStyles(FileBitsPage& page, std::vector<BitBox> boxes) {
  // Both pointers are copied into the functions below, so the part and its environment have to
  // live as long as the boxes do.
  PWindow* p = page.editedPart();
  ormel::Environment* ev = page.environment();
  page.addBits(std::move(boxes), [p, ev] { return p->_get_ul_TolqaStyles(ev); },
               page.refreshed([p, ev](unsigned long v) { p->setTolqaStyles(ev, v); }));
}

void addWindowStyles(FileBitsPage& page, std::vector<BitBox> boxes) {
  PWindow* p = page.editedPart();
  ormel::Environment* ev = page.environment();
  // setStyles rebuilds the live control itself.
  page.addBits(std::move(boxes), [p, ev] { return p->_get_ul_Styles(ev); }, [p, ev](unsigned long v) {
    // setStyles takes both words, so the extended one is read at the moment of the write and
    // handed back unchanged.
    p->setStyles(ev, v, p->_get_ul_ExtStyles(ev));
    p->makeObjectDirty(ev);
  });
}

// A template, so that the image and the animation control are each called through their own class.
template <typename Part>
void addFlags(FileBitsPage& page, Part* p, std::vector<BitBox> boxes) {
  ormel::Environment* ev = page.environment();
  page.addBits(std::move(boxes), [p, ev] { return p->_get_ul_Flags(ev); },
               page.refreshed([p, ev](unsigned long v) { p->_set_ul_Flags(ev, v); }));
}

void addMediaPanel(FileBitsPage& page, KAPESMediaPanel* p) {
  ormel::Environment* ev = page.environment();
  // Only the lowest eight bits are buttons; the others pass unchanged.
  page.addBits({{17301, 0x08}, {17302, 0x04}, {17303, 0x10}, {17304, 0x20}, {17305, 0x80}, {17306, 0x01},
                {17307, 0x02}, {17308, 0x40}},
               [p, ev] { return p->_get_ul_MPButtons(ev); },
               page.refreshed([p, ev](unsigned long v) { p->_set_ul_MPButtons(ev, v); }));
  // A yes/no attribute is edited as a word with the single bit 1: true is read as 1, and clearing
  // the box writes 0, which becomes false again.
  page.addBits({{17309, 1}}, [p, ev] { return p->_get_b_VolumeControl(ev) ? 1ul : 0ul; },
               page.refreshed([p, ev](unsigned long v) { p->_set_b_VolumeControl(ev, v != 0); }));
  page.addBits({{17310, 1}}, [p, ev] { return p->_get_b_PositionIndicator(ev) ? 1ul : 0ul; },
               page.refreshed([p, ev](unsigned long v) { p->_set_b_PositionIndicator(ev, v != 0); }));
}

}  // namespace

// The page is made before the id is examined. For an id without a case it is dropped again and
// null goes back, which lets makePartTypePage try its next factory.
std::unique_ptr<PageDialog> makePicturePage(CommonNotebook& notebook, const PageEntry& entry) {
  PWindow* part = notebook.editedControl();
  auto page = std::make_unique<FileBitsPage>(notebook, entry);
  switch (entry.dialogId) {
    case 17010:  // audio
      // The file pattern comes from the notebook's texts here; the other pages have theirs in the
      // code.
      page->addFile({17012, 17013, kAudioFileText, std::string(notebook.text(kAudioPatternText))});
      break;
    case 17014:  // canvas: the bitmap, tiled (0x20) and bit 0x4000 of the designer styles
      page->addFile({17016, 17018, kBitmapFileText, "*.bmp"});
      addOwnStyles(*page, {{17015, 0x20}, {17064, 0x4000}});
      break;
    case 17240:  // graphic push button
      page->addFile({17247, 17252, kBitmapFileText, "*.bmp"});
      addWindowStyles(*page, {{17242, partstyle::kTabStop},
                              {17249, partstyle::kGroup},
                              {17241, partstyle::kVisible},
                              {17243, partstyle::kDisabled, true},
                              {17248, partstyle::kButtonNoBorder, true}});
      page->addShortcutList(17251);
      break;
    case 17270:  // image
      // If the part is not an image the page is still returned, with neither file field nor boxes,
      // and its apply has nothing to store. The two cases below work the same way.
      if (auto* image = dynamic_cast<KAPESImage*>(part)) {
        page->addFile({17272, 17276, kBitmapFileText, "*.bmp"});
        addFlags(*page, image, {{17279, 0x8}, {17273, 0x1}, {17274, 0x2}, {17278, 0x4}});
      }
      break;
    case 17336:  // animation
      if (auto* animation = dynamic_cast<KAPESAnimationControl*>(part)) {
        page->addFile({17313, 17315, kAnimationFileText, "*.avi"});
        addFlags(*page, animation, {{17318, 0x1}, {17319, 0x2}, {17317, 0x4}, {17337, 0x8}});
      }
      break;
    case 17300:  // media panel
      if (auto* panel = dynamic_cast<KAPESMediaPanel*>(part)) addMediaPanel(*page, panel);
      break;
    default: return nullptr;
  }
  return page;
}

}  // namespace kapenb
