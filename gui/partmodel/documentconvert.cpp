// IOGManager::convertV3R7V4R2: a document of the older release level taken
// to the newer conventions: bottoms counted from the other edge, and the
// style bits that moved.
#include <QWidget>

#include <exception>
#include <vector>
#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/odf/common/guido.h"
#include "gui/partmodel/parts/room.h"

namespace {

// The bits of a word that moved: each set `from` bit becomes its `to` bit.
unsigned long moveBits(unsigned long word, std::initializer_list<std::pair<unsigned long, unsigned long>> moves) {
  // Each test reads the original word, not the result so far, so a bit set by one move is not
  // taken as the source of a later one. With the pair 0x1000 to 0x10000, 0x1003 becomes 0x10003.
  unsigned long out = word;
  for (const auto& [from, to] : moves)
    if (word & from) out = (out & ~from) | to;
  return out;
}

// The height the children of a canvas count their bottoms from.
long canvasHeight(PWindow* canvas, Environment* ev) {
  // A canvas without a parent uses its own stored height, one in a notebook page the page's stored
  // height. Any other takes the height of the parent's live window, so the window must have been
  // built before this is asked; the stored height stands in when there is none.
  PWindow* parent = canvas->get_pPWParentNoExceptions(ev);
  if (parent == nullptr) return canvas->_get_l_Height(ev);
  const ClassEnum type = parent->queryControlType(ev);
  if (type == ClassEnum::NotebookPage || type == ClassEnum::NotebookPageCanvas) return parent->_get_l_Height(ev);
  const QWidget* live = parent->get_pIWindow(ev);
  return live ? live->height() : parent->_get_l_Height(ev);
}

// The styles are read once at the top, so each case works on the values from before the
// conversion.
void convertPart(PWindow* p, Environment* ev) {
  const unsigned long styles = p->_get_ul_Styles(ev), ext = p->_get_ul_ExtStyles(ev);
  switch (p->queryControlType(ev)) {
    case ClassEnum::Canvas: {
      const long h = canvasHeight(p, ev);
      // Mirrors each direct child within the canvas: at height 400, a child 30 high with bottom 50
      // gets 400 - 30 - 50 = 320. The same sum applied to 320 gives 50 again, so a second pass
      // would undo the first.
      for (PWindow* c = p->getNextShallowPWindow(ev, false, 1); c; c = p->getNextShallowPWindow(ev, true, 1))
        c->_set_l_Bottom(ev, h - c->_get_l_Height(ev) - c->_get_l_Bottom(ev));
      break;
    }
    case ClassEnum::CheckBox:
    case ClassEnum::GraphicPushButton:
    case ClassEnum::PushButton:
    case ClassEnum::RadioButton:
      p->_set_ul_ExtStyles(ev, moveBits(ext, {{0x1000, 0x10000}}));
      break;
    case ClassEnum::EntryField:
      // The bit is added just where neither of the two low style bits nor the bit itself is set:
      // styles 0x8 with extended styles 0x4 give 0x5, while styles 0x9 leave them alone.
      if ((styles & 0x3) == 0 && (ext & 0x1) == 0) p->_set_ul_ExtStyles(ev, ext | 0x1);
      break;
    case ClassEnum::MenuItem:
      p->_set_ul_Styles(ev, styles & ~0x2ul);
      break;
    case ClassEnum::StaticText: {
      // These two bits change words: extended 0x400 becomes style 0x1 and extended 0x100000
      // becomes style 0x2. Extended styles 0x100400 with styles 0 end as 0 and 0x3. Both words are
      // written together, and not at all when neither bit was set.
      unsigned long newStyles = styles, newExt = ext;
      if (ext & 0x400) {
        newExt &= ~0x400ul;
        newStyles |= 0x1;
      }
      if (ext & 0x100000) {
        newExt &= ~0x100000ul;
        newStyles |= 0x2;
      }
      if (newExt != ext) {
        p->_set_ul_ExtStyles(ev, newExt);
        p->_set_ul_Styles(ev, newStyles);
      }
      break;
    }
    case ClassEnum::SubfileEntryField:
      // The width its column has in the subfile just built.
      if (auto* field = dynamic_cast<KAPESSubfileEntryField*>(p))
        if (const long width = OmnuiControls::liveColumnWidth(ev, p); width >= 0) field->_set_l_ColumnWidth(ev, width);
      break;
    case ClassEnum::SpinButton:
      p->_set_ul_ExtStyles(ev, moveBits(ext, {{0x4000, 0x40000}, {0x1000, 0x10000}, {0x2000, 0x20000}}));
      break;
    default:
      // Part types 4000 and 4001 of registered part libraries move the spin
      // button's bits too; the designer's own types go unchanged.
      if (const auto n = static_cast<unsigned long>(p->queryControlType(ev)); n == 4000 || n == 4001)
        p->_set_ul_ExtStyles(ev, moveBits(ext, {{0x4000, 0x40000}, {0x1000, 0x10000}, {0x2000, 0x20000}}));
      break;
  }
}

// Converts one window while its live window exists: build it, turn the bottoms and styles over,
// then take it down. The canvas, or failing that the notebook, is the last child during this work
// and returns to its old index afterwards.
void convertWindow(PWindow* w, Environment* ev, long desktopHeight) {
  auto* container = dynamic_cast<PContainerWindow*>(w);
  long moved = -1;
  if (container) {
    long index = container->getIndexOfPWindowWithClassEnum(ev, ClassEnum::Canvas);
    if (index < 0) index = container->getIndexOfPWindowWithClassEnum(ev, ClassEnum::Notebook);
    ormel::ormelExceptionFree(ev);  // a window without either is no failure
    const long last = static_cast<long>(container->children().size()) - 1;
    if (index >= 0 && index != last) {
      container->moveChildPWindow(ev, index, -1);
      moved = index;
    }
  }
  // The parts' conversion reads live heights and column widths, so the window is built before it
  // and deleted after it.
  w->restorePWindow(ev, nullptr, -1);
  w->_set_l_Bottom(ev, desktopHeight - w->_get_l_Height(ev) - w->_get_l_Bottom(ev));
  // The parts are listed before the first is changed, because converting a canvas starts a child
  // walk of its own.
  std::vector<PWindow*> parts;
  for (PWindow* p = w->getNextDeepPWindow(ev, false, 1); p; p = w->getNextDeepPWindow(ev, true, 1)) parts.push_back(p);
  for (PWindow* p : parts) convertPart(p, ev);
  // A value of 0 or more implies that the container was found. With five children and the canvas
  // once at 2, this moves it from 4 back to 2.
  if (moved >= 0) container->moveChildPWindow(ev, static_cast<long>(container->children().size()) - 1, moved);
  w->deleteIWindow(ev);
}

}  // namespace

void IOGManager::convertV3R7V4R2(GUIDO* guido) {
  Environment* ev = environment();
  showDocumentInfoText(kInfoOlderRelease);
  try {
    if (guido == nullptr) setError(MgrErrNum(kMgrConvertFailed));
    const long desktopHeight = OmnuiControls::instance()->screenHeight();
    for (PWindow* w : guido->windows()) {
      convertWindow(w, ev, desktopHeight);
      // Checked after each window, so a failure left in the environment stops the conversion
      // before the next window is touched.
      checkOrmelError(MgrErrNum(kMgrConvertFailed));
    }
  } catch (const MgrException& e) {
    // A failure that already carries the conversion's number passes unchanged; any other is
    // reported under that number, so callers see a single one.
    if (e.errorNumber() == MgrErrNum(kMgrConvertFailed)) throw;
    setError(MgrErrNum(kMgrConvertFailed));
  } catch (const std::exception&) {
    setError(MgrErrNum(kMgrConvertFailed));
  }
}
