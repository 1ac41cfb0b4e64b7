/*
 * Moves one container of part entries between an edge of the main window, a floating frame and
 * hiding, and keeps its list in the profile. A handler on the container turns menu commands, keys,
 * selection changes and pointer moves into calls of the palette. Adding, removing or moving an
 * entry changes the container first and then writes the whole list, which is read back at
 * construction and on reload. The entry whose menu was opened last is remembered, because the
 * commands that follow carry just an id.
 */
#include "gui/kapedesign/palette/palette.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/palette/paletteentry.h"
#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imenu.h"

namespace {

// Where each docked style puts the palette, and how thick it is there.
struct DockPlace {
  IFrameWindow::Location location;
  unsigned long thickness;
};
// Indexed by style, so the order must follow the docked styles 0 to 3: style 2 docks above the
// client with a thickness of 152. setStyle reads it for styles below 4 alone.
constexpr DockPlace kDockPlaces[4] = {{IFrameWindow::leftOfClient, 60},
                                      {IFrameWindow::rightOfClient, 60},
                                      {IFrameWindow::aboveClient, 152},
                                      {IFrameWindow::belowClient, 152}};

// Given as two corners, so 100 wide and 680 high. It serves when the profile holds no place and
// size, or holds values that screenCheckedRect turns down.
const IRectangle kDefaultPaletteRect(0, 30, 100, 710);


// The container's pop-up requests, the menu's commands and the keys.
class PaletteEvents : public IContainerHandler {
public:
  explicit PaletteEvents(PartsPalette& palette) : palette_(palette) {}
  // Commands and keys end here with the palette's own answer. The menu-item and pointer cases
  // merely update the information area and let the event go on.
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == IMessageId::command) return palette_.command(ICommandEvent(event).commandId());
    if (event.eventId() == IMessageId::keyDown) {
      const IKeyboardEvent key(event);
      return palette_.key(key.virtualKey(), key.isCtrlDown());
    }
    // The pop-up menu's item under the pointer, then nothing once it ended.
    if (const std::optional<unsigned long> item = entryMenuItemOf(event)) {
      // Item 0 means the menu ended. While it is open, pointer moves must not overwrite the item's
      // help text with an entry's label.
      menuOpen_ = *item != 0;
      palette_.showMenuItemInfo(*item);
      return false;
    }
    // The pointer's entry is named in the information area.
    if (event.eventId() == IMessageId::mouseMove && !menuOpen_)
      palette_.showEntryInfo(palette_.container().entryUnderPointer(event));
    return IContainerHandler::dispatchHandlerEvent(event);
  }

protected:
  bool popUpMenuRequest(IContainerEvent& event) override {
    // An object that is no part entry becomes null here, and popUpItems answers null with an empty
    // list.
    return palette_.popUpMenuFor(dynamic_cast<PaletteEntryBase*>(event.object()));
  }
  // The container is asked for the entry's present state, so one path serves a gained and a lost
  // selection; in sticky mode a lost one clears the sticky part name.
  bool selectedChanged(IContainerEvent& event) override {
    if (auto* entry = dynamic_cast<PaletteEntryBase*>(event.object())) {
      palette_.showEntryInfo(entry);
      entry->selectionChanged(palette_.container(), palette_.container().isSelected(entry));
    }
    return false;
  }

private:
  PartsPalette& palette_;
  bool menuOpen_ = false;
};

}  // namespace

// The palette begins in style kHidden, so the container is hidden at once and a later setStyle
// gives it its first place. The handlers are attached last, after the stored entries have been
// read in.
PartsPalette::PartsPalette(IFrameWindow* mainWindow) : owner_(mainWindow) {
  container_ = std::make_unique<PartsContainer>(false, mainWindow, partsui::kPaletteId, mainWindow);
  container_->setObjectName("palette");
  container_->hide();
  profile_ = getVProfileObject();
  frame_ = std::make_unique<PartsFrame>(partsui::kPaletteId, mainWindow, false);
  ITitle(frame_.get()).setObjectText("Parts palette");
  frame_->setAnnouncer([this] { announceCursoredEntry(); });
  long x = 0, y = 0, cx = 0, cy = 0;
  // Place and size count only together: if either is missing from the profile, the default
  // rectangle is used.
  const bool stored = profile_->getPalettePos(x, y) && profile_->getPaletteSize(cx, cy);
  frame_->moveSizeTo(stored ? screenCheckedRect(x, y, cx, cy, kDefaultPaletteRect) : kDefaultPaletteRect);
  readObjectList();
  handlers_.push_back(std::make_unique<PaletteEvents>(*this));
  for (auto& handler : handlers_) handler->handleEventsFor(container_.get());
}

// The order matters: the handlers let go while the container still exists, a docked container
// leaves the main window's extensions before it is destroyed, and the container goes before the
// frame that may have it as client.
PartsPalette::~PartsPalette() {
  for (auto& handler : handlers_) handler->stopHandlingEventsFor(container_.get());
  menu_.reset();
  if (style_ < 4) owner_->removeExtension(container_.get());
  container_->hide();
  frame_->hide();
  container_.reset();
  frame_.reset();
}

// The corner and the size are each compared with the screen's width and height, and may equal
// them. As an unsigned number an x of -10 becomes 4294967286, wider than a screen, so the one
// comparison also catches values below zero.
IRectangle PartsPalette::screenCheckedRect(long x, long y, long cx, long cy, const IRectangle& fallback) {
  const IRectangle screen = IWindow::desktopRect();
  const auto w = static_cast<std::uint32_t>(screen.width());
  const auto h = static_cast<std::uint32_t>(screen.height());
  // Compared unsigned: a negative place or size is off the screen too.
  if (static_cast<std::uint32_t>(x) <= w && static_cast<std::uint32_t>(y) <= h &&
      static_cast<std::uint32_t>(cx) <= w && static_cast<std::uint32_t>(cy) <= h)
    return IRectangle(x, y, x + cx, y + cy);
  return fallback;
}

// Styles above 5 are ignored. Setting the current style again skips the placing but still sets the
// focus and announces the cursored entry, or clears the sticky name when hidden.
void PartsPalette::setStyle(unsigned char style) {
  if (style > kFloating) return;
  if (style != style_) {
    // Leave the current place.
    if (style_ < 4) {
      // The one container serves all places, so it must leave the old one before it is given to
      // the next.
      container_->hide();
      owner_->removeExtension(container_.get());
    } else if (style_ == kFloating) {
      container_->hide();
      frame_->hide();
    }
    // Take the new one.
    if (style < 4) {
      // The container may have been the floating frame's client until now, so the main window is
      // made its parent before it is docked there.
      container_->setParent(owner_);
      owner_->addExtension(container_.get(), kDockPlaces[style].location, kDockPlaces[style].thickness);
      container_->show();
      container_->refresh(nullptr);
    } else if (style == kFloating) {
      frame_->setClient(container_.get());
      container_->show();
      frame_->show();
      container_->refresh(nullptr);
    } else {
      container_->hide();
    }
    style_ = style;
  }
  if (style_ == kHidden) {
    // The focus is left alone while the program is still initializing. Afterwards it returns to
    // the main window, as a hidden container can't use it.
    if (!NylGlobal::_currentlyInitializing) owner_->setFocus();
    if (NylGlobal::b_IsPaletteStickyOn) NylGlobal::str_StickyPartName = "";
    return;
  }
  if (!NylGlobal::_currentlyInitializing) container_->setFocus();
  announceCursoredEntry();
}

// Treats the entry under the cursor as just selected, so that sticky mode takes up its part after
// the palette was shown or its frame asks for it. Without such an entry the sticky name is
// emptied, or the part chosen before would stay in force.
void PartsPalette::announceCursoredEntry() {
  if (PaletteEntryBase* entry = container_->cursoredEntry())
    entry->selectionChanged(*container_, true);
  else if (NylGlobal::b_IsPaletteStickyOn)
    NylGlobal::str_StickyPartName = "";
}

// No page is passed to entryRecord, so a record here is the kind and four words. readObjectList
// counts on exactly that number.
void PartsPalette::writeObjectList() {
  std::string list;
  for (PaletteEntryBase* entry : container_->entries()) list += entryRecord(*entry, nullptr);
  profile_->setPaletteObjectList(list);
}

// Replaces the container's entries by the stored ones. An incomplete last record ends the reading,
// and a record of unknown kind yields no entry and is passed over. The records hold no page, so
// user and imported entries get the empty name, which PaletteEntry turns into the default page of
// their kind.
void PartsPalette::readObjectList() {
  container_->deleteAllEntries();
  IString text;
  profile_->getPaletteObjectList(text);
  std::istringstream in(text.str());
  for (std::string kind, w1, w2, w3, w4; in >> kind;) {
    // A record's five words are consumed whatever its kind.
    if (!(in >> w1 >> w2 >> w3 >> w4)) break;
    if (std::unique_ptr<PaletteEntryBase> entry = entryFromWords(kind, IString(), w1, w2, w3, w4, false))
      container_->addObject(entry.release());
  }
}

// Refreshing is off while the entries are deleted and read again, so the container is drawn once
// at the end and not for each entry.
void PartsPalette::reload() {
  container_->setRefreshOn(false);
  readObjectList();
  container_->setRefreshOn(true);
  container_->refresh(nullptr);
}

// The palette holds a copy of its own, so removing it here leaves the entry it was made from
// untouched.
void PartsPalette::addCopyOf(const PaletteEntryBase& entry) {
  container_->addObject(entry.copy(false).release());
  container_->refresh(nullptr);
  writeObjectList();
}

// Null and entries of another container are ignored. removeObject takes the entry out without
// freeing it, hence the delete. The remembered menu entry is cleared first, or a later command
// would reach a deleted object.
void PartsPalette::removeEntry(PaletteEntryBase* entry) {
  if (!entry || !container_->containsObject(entry)) return;
  if (popUpEntry_ == entry) popUpEntry_ = nullptr;
  container_->removeObject(entry);
  delete entry;
  container_->refresh(nullptr);
  writeObjectList();
}

void PartsPalette::moveEntryEarlier(PaletteEntryBase* entry) { moveEntry(entry, true); }
void PartsPalette::moveEntryLater(PaletteEntryBase* entry) { moveEntry(entry, false); }

// The new place is named by the entry to stand behind, null meaning first. In A B C D, moving C
// earlier (at is 2) puts it behind A: A C B D. Moving B earlier (at is 1) passes null: B A C D.
// Moving B later puts it behind C: A C B D.
void PartsPalette::moveEntry(PaletteEntryBase* entry, bool earlier) {
  if (!entry) return;
  const std::vector<PaletteEntryBase*> list = container_->entries();
  std::size_t at = 0;
  while (at < list.size() && list[at] != entry) ++at;
  if (at == list.size()) return;
  const bool cursored = container_->cursoredEntry() == entry;
  // Earlier: behind the entry two places before (first when none); later:
  // behind the one that follows (the last stays).
  if (earlier)
    container_->moveObjectTo(entry, at >= 2 ? list[at - 2] : nullptr);
  else if (at + 1 < list.size())
    container_->moveObjectTo(entry, list[at + 1]);
  container_->scrollToObject(entry);
  // The cursor goes back to the entry if it was there before, so repeated Ctrl+Up or Ctrl+Down
  // keeps moving the same entry.
  if (cursored) container_->setCursor(entry);
  writeObjectList();
}

IRectangle PartsPalette::frameRectangle() const { return frame_->rect(); }
void PartsPalette::setFrameRectangle(const IRectangle& rect) { frame_->moveSizeTo(rect); }
void PartsPalette::disableFrame() { frame_->disable(); }
void PartsPalette::enableFrame() { frame_->enable(); }

// A 0 in the list stands for a separator. The first entry gets no item to move earlier and the
// last none to move later, so a sole entry gets neither. If it can't be created either, the list
// begins with a separator, which the tidying at the end is there for.
std::vector<unsigned long> PartsPalette::popUpItems(PaletteEntryBase* entry) {
  if (!entry) return {};
  const std::vector<PaletteEntryBase*> list = container_->entries();
  std::vector<unsigned long> items;
  if (entry->mayBeCreatedIn(nullptr)) items.insert(items.end(), {paletteres::kCreate, 0});
  if (list.empty() || list.front() != entry) items.push_back(paletteres::kMoveEarlier);
  if (list.empty() || list.back() != entry) items.push_back(paletteres::kMoveLater);
  items.insert(items.end(), {0, paletteres::kRemove});
  return removeRedundantSeparators(items);
}

// The entry is stored before the menu is shown, since command() acts on popUpEntry_.
bool PartsPalette::popUpMenuFor(PaletteEntryBase* entry) {
  popUpEntry_ = entry;
  return showEntryMenu(menu_, *container_, popUpItems(entry), paletteres::kCreate);
}

// The menu's ids count as handled even when no entry is remembered: the move and remove calls
// accept null and do nothing.
bool PartsPalette::command(unsigned long id) {
  switch (id) {
    case paletteres::kCreate:
      if (popUpEntry_) popUpEntry_->createPart(nullptr);
      return true;
    case paletteres::kMoveEarlier:
      moveEntryEarlier(popUpEntry_);
      return true;
    case paletteres::kMoveLater:
      moveEntryLater(popUpEntry_);
      return true;
    case paletteres::kRemove:
      removeEntry(popUpEntry_);
      popUpEntry_ = nullptr;
      return true;
    default:
      return false;
  }
}

// Ctrl+Delete and the arrows without Ctrl are answered with false, which leaves them to the
// container's other handling. Delete and Ctrl with an arrow act on the cursored entry and count as
// handled even when there is none.
bool PartsPalette::key(unsigned long virtualKey, bool ctrl) {
  switch (virtualKey) {
    case IKeyboardEvent::deleteKey:
      if (ctrl) return false;
      removeEntry(container_->cursoredEntry());
      return true;
    case IKeyboardEvent::up:
    case IKeyboardEvent::down:
      if (!ctrl) return false;
      if (virtualKey == IKeyboardEvent::up)
        moveEntryEarlier(container_->cursoredEntry());
      else
        moveEntryLater(container_->cursoredEntry());
      return true;
    case IKeyboardEvent::esc:
      // Sticky mode ends, and with it its pointer.
      if (NylGlobal::b_IsPaletteStickyOn || NylGlobal::b_IsDBRefStickyOn) {
        // Posted rather than sent, so the command runs after this key event has been dealt with.
        owner_->postEvent(IMessageId::command, partsui::kStickyOff);
        frame_->showStandardPointer();
      }
      return true;
    default:
      return false;
  }
}

// A null entry gives an empty text, which clears what was shown before. A floating palette writes
// to its own frame, a docked one to the main window, and a hidden one nowhere.
void PartsPalette::showEntryInfo(PaletteEntryBase* entry) {
  const IString text = entry ? entry->label() : IString();
  if (style_ == kFloating) {
    frame_->setInfoText(text);
  } else if (style_ < kHidden) {
    if (auto* main = dynamic_cast<MainWindow*>(owner_))
      main->sendEvent(winmsg::kInfoText, main->infoTextToken(text.str()), 1);
  }
}

void PartsPalette::showMenuItemInfo(unsigned long item) {
  if (style_ == kFloating) {
    frame_->setInfoText(entryMenuItemInfo(item));
  } else if (style_ < kHidden) {
    if (auto* main = dynamic_cast<MainWindow*>(owner_)) {
      main->sendEvent(winmsg::kInfoText, main->infoTextToken(entryMenuItemInfo(item).str()), 1);
    }
  }
}

// The smaller coordinates are taken because a rectangle's corners may come in either order. For a
// frame from (0, 30) to (100, 710), sizing to 200 by 300 gives (0, 30) to (200, 330), and moving
// to (50, 60) gives (50, 60) to (150, 740).
void kapedesign::movePaletteFrame(PartsPalette& palette, bool sizing, long a, long b) {
  const IRectangle r = palette.frameRectangle();
  const long left = std::min(r.minX(), r.maxX()), top = std::min(r.minY(), r.maxY());
  if (sizing)
    palette.setFrameRectangle(IRectangle(left, top, left + a, top + b));
  else
    palette.setFrameRectangle(IRectangle(a, b, a + r.width(), b + r.height()));
}
