/*
 * Shows the part entries in a container and frames that container with a row of buttons above and
 * an information line below, once for the palette and once for the catalog, told apart by a flag.
 * Button, key and mouse input reaches small handlers, which mostly post commands to the owning
 * window instead of changing a mode themselves. The current modes and the project's application
 * type are read from globals at each event, so a change there needs no call into the container.
 * Handlers hold references to their container or frame, so they are attached in the constructors
 * and detached first in the destructors.
 */
#include "gui/kapedesign/palette/partsframe.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <iterator>

#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/palette/paletteentry.h"
#include "gui/kapedesign/partslist/partsdrop.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/glass/dropsupport.h"
#include "gui/partmodel/guidomanager.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/gui/itextdrag.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/classlib/gui/itracking.h"
#include "platform/classlib/gui/windowimpl.h"

namespace {

// Enter opens the entry; a press in point-and-click mode arms the sticky
// palette; F1 shows the container's help.
class PartsContainerEvents : public IContainerHandler {
public:
  explicit PartsContainerEvents(PartsContainer& container) : container_(container) {}

protected:
  bool enter(IContainerEvent& event) override {
    // An object that is no palette entry, or none at all, fails the cast and opens nothing, yet
    // the event still counts as handled.
    if (auto* entry = dynamic_cast<PaletteEntryBase*>(event.object())) entry->open(container_);
    return true;
  }

private:
  PartsContainer& container_;
};

class PartsContainerInput : public IHandler {
public:
  explicit PartsContainerInput(PartsContainer& container) : container_(container) {}
  // Mouse events return false even after they were acted on, so that other handlers and the
  // container itself still see them. Of the keys only a plain F1 is consumed.
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == IMessageId::keyDown) {
      const IKeyboardEvent key(event);
      if (key.virtualKey() != IKeyboardEvent::F1 || key.isCtrlDown() || key.isShiftDown()) return false;
      // One handler class serves both lists; the container's window id, not its catalog flag,
      // picks the help panel.
      NylGlobal::showHelpPanel(container_.id() == partsui::kPaletteId ? partsui::kPaletteHelp
                                                                      : partsui::kCatalogPageHelp);
      return true;
    }
    if (event.eventId() == IMessageId::mouseMove) container_.showPointerFor(container_.entryUnderPointer(event));
    if (event.eventId() == IMessageId::button1Down) {
      // The mode is not changed here: the command is posted, and the main window acts on it after
      // this press has been dispatched.
      if (NylGlobal::b_IsPointAndClickOn && container_.mainWindow())
        container_.mainWindow()->postEvent(IMessageId::command, partsui::kStickyOn);
    }
    return false;
  }

private:
  PartsContainer& container_;
};

constexpr unsigned long kCancel = 2;
constexpr unsigned long kStickyBitmap = 2003;
constexpr unsigned long kFlyDelay = 100;
// Every command id from the first view to the last, both included, is passed on to the owner. The
// docking buttons rely on their ids lying in between, and any other command numbered into this
// range would be passed on as well.
constexpr unsigned long kFirstView = kapeid::mainMenu::kPartsPaletteInPartsCatalog;
constexpr unsigned long kLastView = kapeid::mainMenu::kPartsPaletteHidden;
constexpr unsigned long kButtonRowId = 2000;
constexpr long kButtonWidth = 30, kButtonHeight = 22, kButtonMargin = 2, kButtonsInRow = 3;
constexpr int kButtonPoints = 8;
constexpr unsigned long kInfoAreaId = 2002;

// The frame's commands: its view buttons go to the main window, the sticky
// button asks for the other sticky mode, Esc switches sticky mode off; a
// close hides the palette and keeps the frame.
class PartsFrameEvents : public IHandler {
public:
  // The owner may be null: commands are then left unhandled, while a close is still consumed and
  // does nothing.
  PartsFrameEvents(PartsFrame& frame, IWindow* owner) : frame_(frame), owner_(owner) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == IMessageId::close) {
      if (owner_) owner_->postEvent(IMessageId::command, partsui::kViewHidden);
      return true;
    }
    if (event.eventId() != IMessageId::command || !owner_) return false;
    const unsigned long id = ICommandEvent(event).commandId();
    if (id == kCancel) {
      // Sticky mode ends, and with it its pointer.
      owner_->postEvent(IMessageId::command, partsui::kStickyOff);
      frame_.showStandardPointer();
      // Returning false lets the cancel command go on to whatever else handles it.
      return false;
    }
    if (id == partsui::kStickyButton) {
      // The present mode comes from the global flag and not from the button's latch, so the
      // request is right even when the two differ for a moment.
      owner_->postEvent(IMessageId::command,
                        NylGlobal::b_IsPaletteStickyOn ? partsui::kStickyOff : partsui::kStickyOn);
      return true;
    }
    if (id >= kFirstView && id <= kLastView) {
      owner_->postEvent(IMessageId::command, id);
      return true;
    }
    return false;
  }

private:
  PartsFrame& frame_;
  IWindow* owner_;
};

}  // namespace

// ---- drag items ----------------------------------------------------------------------

std::optional<IDMItem> PartItemProvider::provideSourceItem(PaletteEntryBase* entry) const {
  // In point-and-click mode no entry yields a drag item.
  if (!entry || NylGlobal::b_IsPointAndClickOn) return std::nullopt;
  const unsigned long project = GUIDOManager::getApplicationType_E();
  // Every bit of the project's type must be among the entry's. With project 1, an entry of types 3
  // passes (3 & 1 is 1) and one of types 2 is refused (2 & 1 is 0); with project 3, an entry of
  // types 1 is refused too.
  if ((entry->applicationTypes() & project) != project) return std::nullopt;
  if (auto* classEntry = dynamic_cast<ClassPartEntry*>(entry)) {
    // The rendering type tells how to read the item's name: a class name here, a part file for the
    // user entries below. The top-level type is added to the first one and does not replace it.
    std::vector<std::string> types{rendering::kCreatePart};
    if (classEntry->isFrameWindow()) types.emplace_back(rendering::kTopLevelPart);
    return IDMItem(classEntry->className().str(), types);
  }
  auto* userEntry = dynamic_cast<PaletteEntry*>(entry);
  if (!userEntry) return std::nullopt;
  std::vector<std::string> types{rendering::kCreateUserPart};
  if (userEntry->topLevel()) types.emplace_back(rendering::kTopLevelPart);
  return IDMItem(userEntry->partFile().str(), types);
}

// ---- the container -------------------------------------------------------------------

PartsContainer::PartsContainer(bool isCatalog, IWindow* parent, unsigned long id, IWindow* owner)
    : IContainerControl(id, parent, owner), isCatalog_(isCatalog), owner_(owner) {
  // The designer's font, on the system's window background.
  if (QWidget* widget = ownWidget()) {
    NylGlobal::setNiceFont(widget);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    widget->setPalette(colours);
  }
  handlers_.push_back(std::make_unique<PartsContainerEvents>(*this));
  handlers_.push_back(std::make_unique<PartsContainerInput>(*this));
  for (auto& handler : handlers_) handler->handleEventsFor(this);
  // The entry is noted only once it has yielded an item, so a refused drag leaves the earlier note
  // as it was.
  ITextDragDrop::enableItemDrag(*this, [this] {
    PaletteEntryBase* entry = cursoredEntry();
    std::optional<IDMItem> item = itemProvider_.provideSourceItem(entry);
    if (item) partsdrop::noteDraggedEntry(entry, item->name());
    return item;
  });
  ITextDragDrop::setDragImage(*this, [this] {
    const PaletteEntryBase* entry = cursoredEntry();
    return entry ? entry->entryPicture() : QImage();
  });
}

// The container owns its entries, so they must have been made with new and must not be deleted
// elsewhere while they are in it.
PartsContainer::~PartsContainer() {
  for (auto& handler : handlers_) handler->stopHandlingEventsFor(this);
  deleteAllEntries();
}

// Returns a snapshot of the objects at the first level, so a caller may change the container while
// walking it. Objects of other types are left out.
std::vector<PaletteEntryBase*> PartsContainer::entries() const {
  std::vector<PaletteEntryBase*> list;
  for (IContainerObject* object : childrenOf(nullptr))
    if (auto* entry = dynamic_cast<PaletteEntryBase*>(object)) list.push_back(entry);
  return list;
}

PaletteEntryBase* PartsContainer::entryUnderPointer(const IEvent& event) const {
  // The event is read as a mouse event only after its id has been checked; any other event gives
  // null.
  if (event.eventId() != IMessageId::mouseMove) return nullptr;
  return dynamic_cast<PaletteEntryBase*>(objectAt(IMouseEvent(event).mousePosition()));
}

// Uses the same test as provideSourceItem, so the forbidden pointer marks entries that cannot be
// dragged into the present project. A null entry, as over empty space, drops the container's own
// cursor, and Qt then shows the parent's.
void PartsContainer::showPointerFor(PaletteEntryBase* entry) {
  QWidget* widget = ownWidget();
  if (!widget) return;
  const unsigned long project = GUIDOManager::getApplicationType_E();
  if (entry && (entry->applicationTypes() & project) != project)
    widget->setCursor(Qt::ForbiddenCursor);
  else
    widget->unsetCursor();
}

PaletteEntryBase* PartsContainer::cursoredEntry() const { return dynamic_cast<PaletteEntryBase*>(cursoredObject()); }

PaletteEntryBase* PartsContainer::findEntryByLabel(const IString& label) const {
  // Labels need not be unique; the first match in the container's order is returned, and null when
  // there is none.
  for (PaletteEntryBase* entry : entries())
    if (entry->label() == label) return entry;
  return nullptr;
}

void PartsContainer::deleteAllEntries() {
  // The list is taken before the removal, which empties the container, and the entries are deleted
  // after it, so that the container does not point at a deleted object.
  const std::vector<PaletteEntryBase*> list = entries();
  removeAllObjects();
  for (PaletteEntryBase* entry : list) delete entry;
}

// An item of 0 stands for a separator. Runs shrink to one first, so one removal at each end is
// enough: 0 5 0 0 7 0 becomes 0 5 0 7 0 and then 5 0 7. A list of separators only comes out empty,
// which is why emptiness is tested again before the back.
std::vector<unsigned long> removeRedundantSeparators(const std::vector<unsigned long>& items) {
  std::vector<unsigned long> kept;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!(items[i] == 0 && i > 0 && items[i - 1] == 0)) kept.push_back(items[i]);
  if (!kept.empty() && kept.front() == 0) kept.erase(kept.begin());
  if (!kept.empty() && kept.back() == 0) kept.pop_back();
  return kept;
}

// No value means that the event is not about a menu, while 0 means that the menu has ended. Keep
// the two apart: entryMenuItemInfo turns 0 into an empty text, which can clear the information
// line.
std::optional<unsigned long> entryMenuItemOf(const IEvent& event) {
  if (event.eventId() != IMessageId::menuSelect) return std::nullopt;
  const IMenuEvent menu(event);
  return menu.isMenuEnded() ? 0 : menu.menuItemId();
}

IString entryMenuItemInfo(unsigned long item) {
  if (item == 0) return IString();
  std::string text;
  // showEntryMenu gives the menu the same message with its "~" marks; as plain text they would be
  // visible, so "~Open" becomes "Open" here.
  for (const char c : NylMessageBox::messageText(item))
    if (c != '~') text += c;
  return IString(text);
}

bool showEntryMenu(std::unique_ptr<IPopUpMenu>& menu, PartsContainer& container,
                   const std::vector<unsigned long>& items, unsigned long createItem) {
  // With nothing to show, the caller's earlier menu stays untouched; otherwise the assignment
  // below destroys it. The caller's pointer keeps the new menu alive after this function returns.
  if (items.empty()) return false;
  menu = std::make_unique<IPopUpMenu>(&container);
  for (const unsigned long id : items) {
    if (id == 0)
      menu->addSeparator();
    else
      menu->addText(id, NylMessageBox::messageText(id));
  }
  // The create command becomes the default only when it leads the list; elsewhere in the list it
  // is an ordinary item.
  if (items.front() == createItem) menu->setDefaultItem(createItem);
  menu->show(container.popUpPosition(), &container);
  return true;
}

// ---- the frame -----------------------------------------------------------------------

PartsFrame::PartsFrame(unsigned long id, IWindow* owner, bool isCatalog)
    : IFrameWindow(id, nullptr, owner, IRectangle(),
                   IFrameWindow::titleBar | IFrameWindow::systemMenu | IFrameWindow::sizingBorder |
                       IFrameWindow::border),
      isCatalog_(isCatalog),
      owner_(owner) {
  setObjectName(isCatalog ? "catalogframe" : "paletteframe");
  infoArea_ = std::make_unique<IStaticText>(kInfoAreaId, this, this);
  infoArea_->setObjectName(isCatalog ? "cataloginfo" : "paletteinfo");
  addExtension(infoArea_.get(), belowClient);
  // The sticky button, then the palette views (the palette's own frame
  // offers the catalog view, the catalog the floating palette).
  buttonRow_ = std::make_unique<ICanvas>(kButtonRowId, this, this);
  // The order is the layout: the first button gets the wide place, so the sticky button must stay
  // first. The rows and the height of the extension follow from the number of entries.
  const struct {
    unsigned long id;
    const char* text;
  } buttons[] = {{partsui::kStickyButton, "Sticky"},
                 {isCatalog ? partsui::kViewFloating : partsui::kViewInCatalog, isCatalog ? "Float" : "Catalog"},
                 {kapeid::mainMenu::kPartsPaletteDockedAtLeft, "Left"},
                 {kapeid::mainMenu::kPartsPaletteDockedAtRight, "Right"},
                 {kapeid::mainMenu::kPartsPaletteDockedAtTop, "Top"},
                 {kapeid::mainMenu::kPartsPaletteDockedAtBottom, "Bottom"},
                 {partsui::kViewHidden, "Hide"}};
  // Each button's fly-over text is its command's.
  flyOverHelp_ = std::make_unique<IFlyOverHelpHandler>(kFlyDelay, kFlyDelay);
  // One above the other: the sticky button across the row, then the
  // palette views three to a row, so that every button lies inside the
  // narrow floating palette too.
  if (!NylGlobal::isDBCS()) buttonRow_->setFont(IFont(IString("Helv"), kButtonPoints));
  // Cell 0 has row 0 to itself, cells 1 to 3 fall in row 1 and cells 4 to 6 in row 2.
  const auto rowOf = [](long cell) { return cell == 0 ? 0 : 1 + (cell - 1) / kButtonsInRow; };
  long cell = 0;
  for (const auto& b : buttons) {
    const long row = rowOf(cell);
    // Columns are 31 apart, so x is 2, 33 or 64 and the last column ends at 94. The sticky button
    // starts at 2 and is 3 * 31 - 1 = 92 wide, so it ends at 94 too.
    const long x = kButtonMargin + (cell == 0 ? 0 : (cell - 1) % kButtonsInRow) * (kButtonWidth + 1);
    const long y = kButtonMargin + row * (kButtonHeight + kButtonMargin);
    const long width = cell == 0 ? kButtonsInRow * (kButtonWidth + 1) - 1 : kButtonWidth;
    const IRectangle place(x, y, x + width, y + kButtonHeight);
    ++cell;
    std::unique_ptr<IControl> button;
    if (b.id == partsui::kStickyButton) {
      auto latch = std::make_unique<ILatchButton>(b.id, buttonRow_.get(), this, kStickyBitmap, b.text);
      latch->moveSizeTo(place);
      // A plain pointer kept for setStickyButton; buttons_ owns the button. It must be taken
      // before the move, which leaves latch empty.
      stickyButton_ = latch.get();
      button = std::move(latch);
    } else {
      button = std::make_unique<IPushButton>(b.id, buttonRow_.get(), this, place, b.text);
    }
    const IString fly = entryMenuItemInfo(b.id);
    flyOverHelp_->setHelpText(button->handle(), fly, fly);
    button->show();
    buttons_.push_back(std::move(button));
  }
  // For seven buttons the last cell is 6, which gives 3 rows and a height of 2 + 3 * 24 = 74.
  const long rows = rowOf(static_cast<long>(std::size(buttons)) - 1) + 1;
  addExtension(buttonRow_.get(), aboveClient, kButtonMargin + rows * (kButtonHeight + kButtonMargin));
  try {
    setIcon(IResourceId(kapetext::kPictureDesigner));
  } catch (const IException&) {
    // A module without the icon: the frame keeps the system's.
  }
  flyOverHelp_->handleEventsFor(buttonRow_.get());
  handlers_.push_back(std::make_unique<PartsFrameEvents>(*this, owner));
  for (auto& handler : handlers_) handler->handleEventsFor(this);
  // F1 in the frame finds the designer's help.
  if (NylGlobal::pNylHelp) NylGlobal::pNylHelp->addAssociatedWindow(this);
}

PartsFrame::~PartsFrame() {
  // The fly-over handler was attached to the button row and not to the frame, so it is detached
  // there, while the row still exists.
  flyOverHelp_->stopHandlingEventsFor(buttonRow_.get());
  for (auto& handler : handlers_) handler->stopHandlingEventsFor(this);
}

void PartsFrame::hide() {
  // Help the frame's entries showed goes with the frame.
  IHTMLHelpWindow* help = NylGlobal::pNylHelp;
  const unsigned long panel = isCatalog_ ? partsui::kCatalogPageHelp : partsui::kPaletteHelp;
  // The help window is shared, so it is hidden only while it shows this frame's own panel; help
  // opened from elsewhere stays.
  if (help && help->isVisible() && help->shownPanel() == panel) help->hide();
  IFrameWindow::hide();
}

void PartsFrame::setClient(IWindow* window) {
  // Kept here as well because the pointer and the sticky announcement need the client later; the
  // window must outlive its use as client.
  client_ = window;
  IFrameWindow::setClient(window);
}

void PartsFrame::showStandardPointer() {
  setPointerShape(impl().widget, IPointerShape::arrow);
  // In Qt a cursor set on a child widget wins over its parent's, so resetting the frame alone
  // would leave the client's pointer as it was.
  if (client_) setPointerShape(client_->impl().widget, IPointerShape::arrow);
}

// Shows a mode that was decided elsewhere and posts no command itself. The state and the latch are
// updated before the announcement, so its receiver finds the new values; without a client nothing
// is announced.
void PartsFrame::setStickyButton(bool on) {
  sticky_ = on;
  if (stickyButton_) stickyButton_->setLatched(on);
  if (client_ && announce_) announce_();
}

void PartsFrame::setInfoText(const IString& text) { infoArea_->setText(text); }
IString PartsFrame::infoText() const { return infoArea_->text(); }
