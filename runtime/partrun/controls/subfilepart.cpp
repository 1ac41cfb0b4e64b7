/*
 * Runs a grid of records as a part of the program: handlers on the grid, its list window and an
 * open cell editor turn window events into named events, and attribute calls read or change the
 * grid and its records. Focus, keys, pop-ups and navigation are routed only after
 * attachOptionalHandlers; SELECT, ENTER and CHANGE do not wait for it. Calls of editorOpened and
 * editorClosed must bracket a cell edit, since key routing and focus tracking rest on them.
 * Records and fields count from 1 for the program, while many grid calls count from 0. A small
 * part for a subfile's entry fields follows at the end.
 */
#include "runtime/partrun/controls/subfilepart.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "gui/controlkit/subfile/subfiletoolbar.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/classlib/iexception.h"
#include "runtime/partrun/dynamic/deferred.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/liveparts.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {

constexpr unsigned long kChangeEvent = 2053;
constexpr unsigned long kRefreshEvent = 2054;
constexpr unsigned long kHelpEvent = 2056;
constexpr std::uint32_t kRunTimeMessage = 1040;
constexpr const char* kRunTimeMessages = "kapert.txm";

// Indexed by event id minus pageUp, so the order must follow the grid's event ids from pageUp to
// columnSelect without a gap.
const char* const kNavigationNames[] = {"PAGEUP", "PAGEDOWN", "PAGETOP", "PAGEEND", "FIRSTREC",
                                        "LASTREC", "PREVREC", "NEXTREC", "COLSELECT"};

}  // namespace

// The grid's own events: navigation (once the program acts on the part),
// the refresh request and the mouse leaving for another part.
class VSubfile::GridHandler : public IHandler {
public:
  explicit GridHandler(VSubfile& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    const unsigned long id = event.eventId();
    // Repaint requests are served before the navigation test, so they work also while that flag is
    // off.
    if (id == kRefreshEvent) {
      part_.grid_->refresh(IWindow::immediate);
      return false;
    }
    if (id == IMessageId::setFocus || id == IMessageId::killFocus) {
      part_.focusChanged(event);
      return false;
    }
    if (id == IMessageId::command) {
      // The list's selection and its enter action.
      IControlEvent control(event);
      // Commands that carry another control's id are passed on untouched.
      if (control.controlId() != part_.grid_->id()) return false;
      if (control.notificationCode() == IControlEvent::select) return part_.selected(event);
      if (control.notificationCode() == IControlEvent::enter) routeNamed(part_, "ENTER", event);
      return false;
    }
    // The events above are handled from construction on; those below wait until
    // attachOptionalHandlers has set the flag.
    if (!navigation) return false;
    // Only a result of exactly 1 stops this event, while for the navigation events below any
    // result other than 0 does.
    if (id == kMouseExitEvent) return routeNamed(part_, "MOUSEEXIT", event) == 1;
    // The range test also guards the name table, which an id outside it would index past its ends.
    if (id < controlkit::GridEvent::pageUp || id > controlkit::GridEvent::columnSelect) return false;
    const char* name = kNavigationNames[id - controlkit::GridEvent::pageUp];
    // The grid moves (or sorts) as the user asked unless an action took the event.
    if (id == controlkit::GridEvent::columnSelect) {
      controlkit::VSubfileEvent columnEvent(name, event);
      return part_.routeEvent(columnEvent) != 0;
    }
    return routeNamed(part_, name, event) != 0;
  }
  bool navigation = false;

private:
  VSubfile& part_;
};

// The list window: its focus, pop-up requests and the help key.
class VSubfile::ListHandler : public IHandler {
public:
  explicit ListHandler(VSubfile& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    const unsigned long id = event.eventId();
    if (id == IMessageId::setFocus || id == IMessageId::killFocus) {
      part_.focusChanged(event);
      return false;
    }
    if (id == IMessageId::button2Up && popUps) return part_.popUp(event);
    if (isHelpKey(event)) {
      part_.helpRequested();
      // The help key is used up here even when helpRequested finds no frame to tell.
      return true;
    }
    return false;
  }
  // While this is off, button2Up passes through without a POPUP event. attachOptionalHandlers sets
  // it together with the grid handler's flag.
  bool popUps = false;

private:
  VSubfile& part_;
};

// KEYPRESS and VKEYPRESS of the grid or of an open cell editor; the
// editor's handler also follows its focus. A key the editor leaves goes on
// to the grid, whose handler does not route it a second time.
class VSubfile::KeyHandler : public IHandler {
public:
  KeyHandler(VSubfile& part, bool editor) : part_(part), editor_(editor), keys_(part.router(), kKeyEvents) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    const unsigned long id = event.eventId();
    if (editor_ && (id == IMessageId::setFocus || id == IMessageId::killFocus)) {
      // An open edit ends with the editor's focus: the part hears of the
      // loss as the editor closes, after the edited value.
      if (id == IMessageId::setFocus || !part_.isEditing()) part_.focusChanged(event);
      return false;
    }
    if (id != IMessageId::keyDown && id != IMessageId::character) return false;
    // The editor's handler is attached with the editor, which can happen before
    // attachOptionalHandlers, so the flag is tested here too.
    if (!part_.optionalAttached_) return false;
    // Key-down and character events have a slot each, because one key press can bring both and
    // each is matched by itself.
    RoutedKey& slot = part_.editorKeys_[id == IMessageId::character ? 1 : 0];
    const RoutedKey key{id, event.parameter1().asUnsignedLong(), event.parameter2().asUnsignedLong()};
    // The editor notes the key before routing it. If it leaves the key, the grid's handler gets
    // the same id and parameters, finds them in the slot and drops the event. Clearing the slot
    // then lets the next press of that key on the grid through.
    if (editor_) {
      slot = key;
    } else if (slot.id == key.id && slot.parameter1 == key.parameter1 && slot.parameter2 == key.parameter2) {
      slot = RoutedKey{};
      return false;
    }
    return keys_.dispatchHandlerEvent(event);
  }

private:
  VSubfile& part_;
  bool editor_;
  PartEventHandler keys_;
};

// ASubfile starts with a null grid, because the grid is made in the body, after the bases. A
// selection mode above extended falls back to single.
VSubfile::VSubfile(TControl* descriptor, PartObject* partObject, const IString& parentName, const IString& partName,
                   std::uint32_t windowId, IWindow* parentWindow, IWindow* ownerWindow, const IRectangle& rect,
                   const IString& ioField, const IString& subfileField, ComponentObject* component,
                   std::uint32_t style, unsigned char selectionMode, std::int32_t flag1, std::int32_t flag2,
                   std::int32_t flag3, std::int32_t flag4, std::int32_t persistentVersion)
    : DControlBase(descriptor, partObject, parentName, partName, windowId, parentWindow, ownerWindow, component),
      ASubfile(nullptr, router(), this), version_(persistentVersion), ioField_(ioField), subfileField_(subfileField) {
  (void)flag2;
  (void)style;
  // The toolbar gets all six button bits or none.
  const unsigned long buttons = (flag1 & kShowButtons) ? 0x3F : 0;
  // The grid takes input and drags its columns; it is shown until the
  // creator places the part. `flag4` draws the separators under the
  // headings.
  grid_ = makeGrid(windowId, parentWindow, ownerWindow, rect, buttons,
                   selectionMode <= extended ? static_cast<SELECTION>(selectionMode) : single, 1, 1,
                   (flag3 & kShowHeadings) ? 1 : 0, flag4 != 0 ? 1 : 0, 1);
  grid_->setObjectName(partName);
  setOwnWindow(grid_.get());
  gridHandler_ = std::make_unique<GridHandler>(*this);
  gridHandler_->handleEventsFor(grid_.get());
  listHandler_ = std::make_unique<ListHandler>(*this);
  listHandler_->handleEventsFor(grid_->listWindow());
  // Both key handlers are made now but attached later: this one in attachOptionalHandlers, the
  // editor's in editorOpened.
  keyHandler_ = std::make_unique<KeyHandler>(*this, false);
  editorHandler_ = std::make_unique<KeyHandler>(*this, true);
}

VSubfile::~VSubfile() {
  // Handlers come off while the windows they watch still exist. With editor_ null, an editorClosed
  // call during the teardown returns at once.
  if (editor_) editorHandler_->stopHandlingEventsFor(editor_);
  editor_ = nullptr;
  keyHandler_->stopHandlingEventsFor(grid_.get());
  listHandler_->stopHandlingEventsFor(grid_->listWindow());
  gridHandler_->stopHandlingEventsFor(grid_.get());
  // The grid goes before the records it shows.
  grid_.reset();
}

void VSubfile::attachOptionalHandlers() {
  // Repeated calls do nothing, so the handlers below are attached once.
  if (optionalAttached_) return;
  optionalAttached_ = true;
  // The grid and list handlers have been attached since construction and are merely switched on;
  // the key handler is attached here for the first time.
  gridHandler_->navigation = true;
  listHandler_->popUps = true;
  keyHandler_->handleEventsFor(grid_.get());
  attachEventHandler(kMoveEvents | kEnterEvents);
}

void VSubfile::editorOpened(IWindow* editor) {
  if (!editor) return;
  // One editor is followed at a time, so a new one first ends the tracking of the old one.
  if (editor_ && editor_ != editor) editorClosed(editor_);
  editor_ = editor;
  // A key left in the slots by an earlier edit would make the grid's handler drop an equal key
  // that was never routed.
  editorKeys_[0] = editorKeys_[1] = RoutedKey{};
  // Attached again, the handler is the editor's newest: it sees the keys
  // before the grid's own handlers take them.
  editorHandler_->stopHandlingEventsFor(editor);
  editorHandler_->handleEventsFor(editor);
}

void VSubfile::editorClosed(IWindow* editor) {
  // A late call for an editor that has been replaced is ignored, so it cannot detach the handler
  // from the current one.
  if (!editor || editor != editor_) return;
  editorHandler_->stopHandlingEventsFor(editor);
  editor_ = nullptr;
  editorKeys_[0] = editorKeys_[1] = RoutedKey{};
  // The editor closes as it loses the focus: the grid lost it too when the
  // focus went elsewhere.
  if (grid_ && gridFocused_ && !focusInsideGrid()) focusChanged(IEvent(editor, IMessageId::killFocus, 0, 0));
}

// Asks Qt which widget has the focus now, so the grid's widget and whatever lies inside it count
// alike. No focus widget at all, as when another application is active, counts as outside.
bool VSubfile::focusInsideGrid() const {
  const QWidget* now = QApplication::focusWidget();
  const QWidget* grid = grid_ ? grid_->impl().widget.data() : nullptr;
  return now && grid && (now == grid || grid->isAncestorOf(now));
}

// Turns the focus events of several windows into one state for the whole grid. When the focus goes
// from the list to a cell editor, the loss is dropped because Qt's focus is already inside the
// grid, and the gain is dropped because gridFocused_ is still true.
void VSubfile::focusChanged(const IEvent& event) {
  if (!grid_) return;
  const bool gained = event.eventId() == IMessageId::setFocus;
  // A move between the list and a cell editor is no change of the grid's.
  if (gained == gridFocused_ || (!gained && focusInsideGrid())) return;
  // The state is kept even while nothing is routed, so the first event after
  // attachOptionalHandlers is compared with the real state.
  gridFocused_ = gained;
  if (optionalAttached_) routeNamed(*this, gained ? "GOTFOCUS" : "LOSTFOCUS", event);
}

// The grid tells of a selection the user made. A click names its column
// and row; without a column (the keyboard, a click past the last column)
// the record is the one with the caret.
bool VSubfile::selected(IEvent& event) {
  // An action on SELECT may change the selection and bring the grid back here; the flag keeps that
  // from firing SELECT again.
  if (selecting_) return false;
  selecting_ = true;
  const int column = grid_->listViewColumnClicked();
  const int row = column == 0 ? grid_->getListFocusIdx() : grid_->listViewIndexClicked();
  // A negative row is raised to 0 before the cast, as it would become a huge unsigned number.
  // Record 0, like one past the last record, fires nothing.
  const auto record = static_cast<unsigned long>(std::max(row, 0));
  if (record > 0 && record <= recordCount()) {
    controlkit::VSubfileEvent select("SELECT", IEvent(grid_.get(), event.eventId(), static_cast<unsigned long>(column),
                                                      record));
    routeEvent(select);
  }
  // The click is forgotten, so that a later selection by keyboard does not report its column
  // again.
  grid_->resetListViewClickedIndexColumn();
  selecting_ = false;
  return false;
}

// Fires POPUP for the cell under the mouse. The event carries the record first and the column
// second, the other way round from SELECT and CHANGE. The cursor's screen position and the grid's
// desktop origin go along with it.
bool VSubfile::popUp(IEvent& event) {
  IMouseEvent mouse(event);
  const int record = grid_->objectIndexAt(mouse.mousePosition());
  const int column = grid_->columnNumberAt(mouse.mousePosition());
  QPoint cursor = QCursor::pos();
  VSubfilePopUpEvent popUpEvent("POPUP",
                                IEvent(grid_.get(), event.eventId(), static_cast<unsigned long>(record),
                                       static_cast<unsigned long>(column)),
                                IPoint(cursor.x(), cursor.y()), desktopOrigin(grid_.get()));
  return routeEvent(popUpEvent) == 1;
}

// Passes the request to the frame above the grid's parent, with the grid's id to tell which part
// asked. Without a frame nothing happens.
void VSubfile::helpRequested() {
  if (IFrameWindow* frame = frameAbove(grid_->parent()))
    frame->sendEvent(kHelpEvent, IEventData(static_cast<unsigned long>(grid_->id())), 0);
}

// The column is the first parameter and the record the second, as in SELECT.
void VSubfile::cellChanged(unsigned long column, unsigned long record) {
  controlkit::VSubfileEvent change("CHANGE", IEvent(grid_.get(), kChangeEvent, column, record));
  routeEvent(change);
}

// The empty text makes showMessage take the run time's message.
void VSubfile::pasteRefused() { showMessage(IString()); }

void VSubfile::showErrorMessage(const IString& text) { showMessage(text); }

void VSubfile::showMessage(const IString& text) {
  // No text shows the run time's message; any other text is shown as it is.
  if (!component()) return;
  if (text.empty()) component()->showFileMessage(kRunTimeMessage, kRunTimeMessages);
  else component()->showText(text);
}

// Keeps the width and takes the height that the grid gives as integral. Setting INTEGRAL on runs
// it; setting HEIGHT does not.
void VSubfile::fitIntegralHeight() {
  ISize size = grid_->size();
  grid_->sizeTo(ISize(size.width(), static_cast<long>(grid_->integralHeight())));
  grid_->refresh(IWindow::immediate);
}

// ---- links -----------------------------------------------------------------------------

VUV_ATTR_TYPE VSubfile::queryLinkAttributeType(const char* name) {
  if (isNamed(name, "STRING") || isNamed(name, "COMMAND") || isNamed(name, "SUBITEM")) return controlkit::VUV_STRING;
  return controlkit::VUV_NONE;
}

// Answers a link target that asks about the current cell: 1 when value was filled, 0 when not. The
// position is the one at which addLinkTarget's loop stands, so row 2 and column 3 give the SUBITEM
// text A2B3.
std::int32_t VSubfile::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (!value || !type || *type != controlkit::VUV_STRING) return 0;
  if (isNamed(name, "STRING")) stringAt(value) = fieldTextByRowColumn(currentRow_, currentColumn_);
  else if (isNamed(name, "COMMAND")) stringAt(value) = command_;
  else if (isNamed(name, "SUBITEM"))
    stringAt(value) = IString("A" + std::to_string(currentRow_) + "B" + std::to_string(currentColumn_));
  else return 0;
  return 1;
}

void VSubfile::addLinkTarget(DControl* target) {
  DControlBase::addLinkTarget(target);
  const auto records = static_cast<std::uint32_t>(recordCount());
  const auto columns = static_cast<std::uint32_t>(columnCount());
  // Set before the early return, so COMMAND has its answer also for a grid without cells.
  command_ = IString("SUBITEMCREATE");
  if (records == 0 || columns == 0 || !target || !target->window()) return;
  // The pointer is made a DControl before it becomes a void pointer. An object with several bases
  // can have a different address for each, so the receiver must cast back to this same type.
  auto* self = static_cast<controlkit::DControl*>(this);
  // The counters are members because the target can ask back through queryLinkAttributeValue while
  // sendEvent runs. Two records of three columns give six events, from A1B1 to A2B3, and leave the
  // position at row 3, column 4.
  for (currentRow_ = 1; currentRow_ <= records; ++currentRow_)
    for (currentColumn_ = 1; currentColumn_ <= columns; ++currentColumn_)
      target->window()->sendEvent(kLinkEvent, 0, IEventData(reinterpret_cast<void*>(self)));
  // The last cell told leaves the position one past the last row and column.
  currentColumn_ = columns + 1;
}

// ---- hover texts -----------------------------------------------------------------------

IWindow* VSubfile::setTipText(IWindowHandle window, IString& text, std::int32_t) {
  // A copy is resolved, so the caller's text stays as it was.
  IString resolvedText = text;
  IWindow* frame = DControlBase::setTipText(window, resolvedText, 0);
  if (!frame || resolvedText.empty()) return frame;
  // Headings, list and toolbar are windows of their own, so each is registered under its own
  // handle with the same text. A handle of 0 is skipped.
  for (IWindowHandle child : {grid_->headingHandle(), grid_->listBoxHandle(), grid_->toolbarHandle()}) {
    if (!child.asUnsigned()) continue;
    IEventData handle(static_cast<unsigned long>(child.asUnsigned()));
    frame->sendEvent(kTipRegisterEvent, handle, 1);
    // The address is that of a local text and is good only until sendEvent returns.
    frame->sendEvent(kTipTextEvent, handle, IEventData(static_cast<const void*>(&resolvedText)));
  }
  return frame;
}

// Switches the tips of the same three child windows on or off without sending their texts again.
// The handle passed in serves to find the frame.
void VSubfile::showTipText(IWindowHandle window, std::int32_t show) {
  IFrameWindow* frame = frameAbove(IWindow::windowWithHandle(window));
  if (!frame) return;
  for (IWindowHandle child : {grid_->headingHandle(), grid_->listBoxHandle(), grid_->toolbarHandle()})
    if (child.asUnsigned())
      frame->sendEvent(kTipRegisterEvent, IEventData(static_cast<unsigned long>(child.asUnsigned())),
                       show != 0 ? 1 : 0);
}

// The base call resolves the text and gives the frame; the tip is then registered under the handle
// of the toolbar's button. Without a button, a frame or a text no button tip is sent.
void VSubfile::setNavButtonTipText(const IString& text) {
  IWindowHandle button = grid_->navButtonHandle();
  if (!button.asUnsigned()) return;
  IString resolvedText = text;
  IWindow* frame = DControlBase::setTipText(grid_->handle(), resolvedText, 0);
  if (!frame || resolvedText.empty()) return;
  IEventData handle(static_cast<unsigned long>(button.asUnsigned()));
  frame->sendEvent(kTipRegisterEvent, handle, 1);
  frame->sendEvent(kTipTextEvent, handle, IEventData(static_cast<const void*>(&resolvedText)));
}

void VSubfile::setNavButtonText(unsigned long button, const IString& text) {
  // The index is set first because setNavButtonTipText takes no button number and works on the one
  // the toolbar hands out. It stays set afterwards.
  grid_->getSubfileToolbar()->setButtonIndex(button);
  setNavButtonTipText(text);
}

// ---- attributes ------------------------------------------------------------------------

namespace {

// The colour attributes: the query and set of each area.
struct ColorArea {
  const char* index;  // the index-colour attribute
  const char* mix;    // the RGB attribute
  // Both functions take the subfile as an argument, so one table serves every part.
  std::function<IColor(VSubfile&)> get;
  std::function<void(VSubfile&, const IColor&)> set;
};

// Built once, on the first call. In the calls that take a number, 1 goes with the COLOR names and
// 0 with the BACK names, and a wrong number would swap the two.
const std::vector<ColorArea>& colorAreas() {
  using controlkit::AContainerControl;
  static const std::vector<ColorArea> areas = {
      {"BACKCOLOR", "BACKMIX", [](VSubfile& s) { return s.grid().backgroundColor(); },
       [](VSubfile& s, const IColor& c) { s.grid().setBackgroundColor(c); }},
      {"FORECOLOR", "FOREMIX", [](VSubfile& s) { return s.grid().foregroundColor(); },
       [](VSubfile& s, const IColor& c) { s.grid().setForegroundColor(c); }},
      {"CELLCOLOR", "CELLMIX", [](VSubfile& s) { return s.getCellColor(1); },
       [](VSubfile& s, const IColor& c) { s.setCellColor(1, c); }},
      {"CELLBACK", "CELLBMIX", [](VSubfile& s) { return s.getCellColor(0); },
       [](VSubfile& s, const IColor& c) { s.setCellColor(0, c); }},
      {"ROWCOLOR", "ROWMIX", [](VSubfile& s) { return s.getRowColor(1); },
       [](VSubfile& s, const IColor& c) { s.setRowColor(1, c); }},
      {"ROWBACK", "ROWBMIX", [](VSubfile& s) { return s.getRowColor(0); },
       [](VSubfile& s, const IColor& c) { s.setRowColor(0, c); }},
      {"COLCOLOR", "COLMIX", [](VSubfile& s) { return s.getColumnColor(1); },
       [](VSubfile& s, const IColor& c) { s.setColumnColor(1, c); }},
      {"COLBACK", "COLBMIX", [](VSubfile& s) { return s.getColumnColor(0); },
       [](VSubfile& s, const IColor& c) { s.setColumnColor(0, c); }},
      {"HDGCOLOR", "HDGMIX", [](VSubfile& s) { return s.grid().getHeadingColor(1); },
       [](VSubfile& s, const IColor& c) { s.grid().setHeadingColor(1, c); }},
      {"HDGBACK", "HDGBMIX", [](VSubfile& s) { return s.grid().getHeadingColor(0); },
       [](VSubfile& s, const IColor& c) { s.grid().setHeadingColor(0, c); }},
  };
  return areas;
}

// Finds the area by either of its names and tells through isIndex which form was asked for.
// Without a match the result is null and isIndex keeps its value.
const ColorArea* colorAreaOf(const char* name, bool& isIndex) {
  for (const ColorArea& area : colorAreas()) {
    if (isNamed(name, area.index)) {
      isIndex = true;
      return &area;
    }
    if (isNamed(name, area.mix)) {
      isIndex = false;
      return &area;
    }
  }
  return nullptr;
}

}  // namespace

// Returns 2 for a name that is no colour, 6 when reading the colour throws, and 0 otherwise.
// queryAttribute relies on the 2 to tell the first case apart.
std::int32_t VSubfile::queryColor(const char* name, void* value) {
  bool isIndex = false;
  const ColorArea* area = colorAreaOf(name, isIndex);
  if (!area) return 2;
  try {
    IColor color = area->get(*this);
    // A colour need not be one of the indexed ones, so the nearest index is given; the mix
    // attribute gives its RGB text.
    if (isIndex) numberAt(value) = static_cast<std::int32_t>(nearestColorIndex(color));
    else formatRGBString(color, stringAt(value));
  } catch (const IException&) {
    // The index becomes -1 on failure, while for a mix attribute no number is written, since value
    // is a text there.
    if (isIndex) numberAt(value) = -1;
    return 6;
  }
  return 0;
}

// Uses the same codes as queryColor. A text that does not parse returns 6 before the area is
// touched.
std::int32_t VSubfile::setColor(const char* name, void* value) {
  bool isIndex = false;
  const ColorArea* area = colorAreaOf(name, isIndex);
  if (!area) return 2;
  try {
    IColor color(0, 0, 0);
    if (isIndex) color = colorFromIndex(static_cast<unsigned long>(numberAt(value)));
    else if (!parseRGBString(stringAt(value), color)) return 6;
    area->set(*this, color);
  } catch (const IException&) {
    return 6;
  }
  return 0;
}

std::int32_t VSubfile::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  controlkit::AContainerControl& g = *grid_;
  controlkit::SubfileToolbar& bar = *g.getSubfileToolbar();
  const std::string n(name);
  // Writes the number and returns 0, so that an attribute below can be a single return statement;
  // text does the same for strings.
  auto number = [&](auto v) {
    numberAt(value) = static_cast<std::int32_t>(v);
    return 0;
  };
  auto text = [&](const IString& v) {
    stringAt(value) = v;
    return 0;
  };
  if (n == "PARTNAME" || n == "PARENTNAME" || n == "PARTTYPE" || n == "USERDATA")
    return DControlBase::queryAttribute(name, type, value);
  if (n == "VISIBLE") return number(g.isVisible() ? 1 : 0);
  if (n == "ENABLED") return number(g.isEnabled() ? 1 : 0);
  // The focus can sit on the grid or on its list window, and either counts.
  if (n == "FOCUS") return number(g.hasFocus() || g.listWindow()->hasFocus() ? 1 : 0);
  if (n == "LEFT") return number(g.position().x());
  if (n == "TOP") return number(g.position().y());
  // Coordinates run downwards, so the bottom is the top plus the height.
  if (n == "BOTTOM") return number(g.position().y() + g.size().height());
  if (n == "WIDTH") return number(g.size().width());
  if (n == "HEIGHT") return number(g.size().height());
  if (n == "HANDLE") return number(g.handle().asUnsigned());
  if (n == "INDEX") return number(getIndex());
  if (n == "COUNT") return number(recordCount());
  if (n == "EXTSELECT") return number(isExtSelect());
  if (n == "MULTSELECT") return number(isMultSelect());
  if (n == "OPENEDIT") return number(isEditing() ? 1 : 0);
  // A grid without a widget reports 1, the same as one that repaints.
  if (n == "REPAINT") return number(g.impl().widget && !g.impl().widget->updatesEnabled() ? 0 : 1);
  if (n == "SELECTED") return number(isRecordSelected());
  if (n == "READRCD") return text(readRecord());
  if (n == "READCHG") return text(readChange());
  if (n == "READSEL") return text(readSelected());
  if (n == "IOFIELD") return text(ioField_);
  if (n == "SUBFILEFLD") return text(subfileField_);
  if (n == "FONTBOLD") return number(g.isBold());
  if (n == "FONTITALIC") return number(g.isItalic());
  if (n == "FONTNAME") return text(IString(g.dataFont().family().toStdString()));
  if (n == "FONTSIZE") return number(g.pointSize());
  if (n == "FONTSTRIKE") return number(g.isStrikeout());
  if (n == "FONTUNDER") return number(g.isUnderscore());
  if (n == "CHANGED") return number(isChanged());
  if (n == "HDGINDEX") return number(getHeadingIndex());
  if (n == "HEADING") return text(getHeadingText());
  if (n == "VRULE") return number(g.isVSeparatorVisible() ? 1 : 0);
  if (n == "HRULE") return number(g.isItemHSeparatorVisible() ? 1 : 0);
  if (n == "CAPSLOCK") return number(isConvertToUpperCase());
  if (n == "CHARWIDTH") return number(g.charWidthAdj());
  if (n == "COLCOUNT") return number(columnCount());
  if (n == "COLWIDTH" || n == "HIDDEN") {
    // Field 0 means that no field is current. Then, or when the grid has no such column, both
    // attributes answer 0 and the query succeeds.
    const unsigned long field = getFieldNumber();
    controlkit::AContainerColumn* column = field ? g.columnAt(field - 1) : nullptr;
    if (!column) return number(0);
    if (n == "HIDDEN") return number(column->isVisible() ? 0 : 1);
    return number(column->getDisplayWidthInPixel());
  }
  if (n == "FIRSTSEL") return number(g.selection() + 1);
  if (n == "BUTTONS") return number(bar.isButtonShown());
  if (n == "BUTTONIDX") return number(bar.getButtonIndex());
  if (n == "ENABLEBTN") return number(bar.isNavButtonEnabled() ? 1 : 0);
  if (n == "FONTAREA") return number(g.getFontArea());
  if (n == "SETTOP") return number(g.top() + 1);
  if (n == "NBROFSEL") return number(g.numberOfSelections());
  if (n == "VISRCDS") return number(g.numberOfVisibleRecords());
  if (n == "INTEGRAL") return number(integralHeight_);
  if (n == "SELLIST") return text(g.selectionList());
  if (n == "VALUECOUNT") return number(getNumOfItems());
  if (n == "AUTOSELECT") return number(isAutoSelect());
  if (n == "EDITCOLUMN") return number(editedColumn());
  if (n == "EDITINDEX") return number(editedRecord());
  if (n == "EDITTEXT") return text(editorText());
  if (n == "DATACOL") {
    const unsigned long field = getFieldNumber();
    // The mapper counts from 0 and the program from 1: field 3 is looked up as 2, and a result of
    // 4 is reported as 5. An answer of 0 is given when no field is current.
    return number(field ? g.mapper().getDataColumn(static_cast<int>(field) - 1) + 1 : 0);
  }
  if (n == "VIEWCOL") {
    const unsigned long field = getFieldNumber();
    return number(field ? g.mapper().getViewColumn(static_cast<int>(field) - 1) + 1 : 0);
  }
  if (n == "ALLOWLINK") return number(linksEnabled());
  // Colours are tried after the names above. A name that passed the access check but is no colour
  // either gives 0 and leaves value as it was.
  std::int32_t colorCode = queryColor(name, value);
  return colorCode == 2 ? 0 : colorCode;
}

std::int32_t VSubfile::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  controlkit::AContainerControl& g = *grid_;
  controlkit::SubfileToolbar& bar = *g.getSubfileToolbar();
  const std::string n(name);
  // For a text attribute value points at a string, which must not be read as a number, so v is 0
  // there.
  const std::int32_t v = (*type == controlkit::VUV_LONG || *type == controlkit::VUV_ULONG) ? numberAt(value) : 0;
  // A negative v becomes a very large unsigned number; in SETVIEWCOL, for example, -1 then fails
  // the test against the column count.
  const auto u = static_cast<unsigned long>(v);
  // Turns the outcome of a call into the attribute's result: 0 when it was done, 39 when it was
  // refused.
  auto refusedUnless = [](bool done) { return done ? 0 : 39; };
  auto field = [&]() -> controlkit::AContainerColumn* {
    const unsigned long f = getFieldNumber();
    return f ? g.columnAt(f - 1) : nullptr;
  };
  if (n == "USERDATA") return DControlBase::setAttribute(name, type, value);
  // Branches of this chain that do not return by themselves reach the 0 at the end. BOTTOM moves
  // the grid and keeps its height: with a height of 120, a bottom of 300 gives a top of 180.
  if (n == "VISIBLE") g.show(v != 0);
  else if (n == "ENABLED") g.enable(v != 0);
  else if (n == "FOCUS") postDeferredFocus(g.listWindow());  // once the setting has returned
  else if (n == "LEFT") g.moveTo(IPoint(v, g.position().y()));
  else if (n == "TOP") g.moveTo(IPoint(g.position().x(), v));
  else if (n == "BOTTOM") g.moveTo(IPoint(g.position().x(), v - static_cast<long>(g.size().height())));
  else if (n == "WIDTH") g.sizeTo(ISize(v, g.size().height()));
  else if (n == "HEIGHT") g.sizeTo(ISize(g.size().width(), v));
  else if (n == "SCROLLRCD" || n == "SETTOP") g.setTop(static_cast<long>(u) - 1);
  else if (n == "INDEX") setIndex(u);
  else if (n == "COLNUMBER") return refusedUnless(setFieldNumber(u) != 0);
  else if (n == "DESELRCD") selectRecord(u, 0);
  else if (n == "SELECTRCD") selectRecord(u, 1);
  else if (n == "OPENEDIT") {
    if (v) {
      // A current record and a current field are both needed; without them nothing opens and the
      // setting still returns 0. Record 5 and field 2 open the cell at 4 and 1.
      if (getIndex() && getFieldNumber()) g.editObject(getIndex() - 1, getFieldNumber() - 1);
    } else {
      g.closeEdit();
    }
  } else if (n == "REPAINT") {
    // Off keeps the grid from repainting after changes; on repaints it at once.
    if (QWidget* widget = g.impl().widget) widget->setUpdatesEnabled(v != 0);
    if (v) g.refresh(IWindow::immediate);
  } else if (n == "ADDRCD") addRecord(stringAt(value));
  else if (n == "DELETERCD") deleteRecord();
  else if (n == "DELETEALL") deleteAllRecord();
  else if (n == "UPDATERCD") updateRecord(stringAt(value));
  else if (n == "FONTBOLD") g.setBold(v);
  else if (n == "FONTITALIC") g.setItalic(v);
  else if (n == "FONTNAME") g.setName(stringAt(value));
  else if (n == "FONTSIZE") g.setPointSize(u);
  else if (n == "FONTSTRIKE") g.setStrikeout(v);
  else if (n == "FONTUNDER") g.setUnderscore(v);
  else if (n == "CHANGED") {
    if (controlkit::ASubfileRecord* r = recordAt(getIndex())) r->changed = 1;
  } else if (n == "HDGINDEX") setHeadingIndex(u);
  else if (n == "HEADING") {
    IString heading = stringAt(value);
    // A message reference ("*...") or a display text ("^NAME") of the component.
    if (component())
      heading = isMessageReference(heading) ? component()->resolveText(heading)
                                            : component()->symbolicMessageText(heading);
    setHeadingText(heading);
  } else if (n == "VRULE") g.showVerticalSeparator(v);
  else if (n == "HRULE") g.showItemHSeparator(v);
  else if (n == "CAPSLOCK") setConvertToUpperCase(v);
  else if (n == "AUTOSELECT") setAutoSelect(v);
  else if (n == "CHARWIDTH") g.setCharWidthAdj(u);
  else if (n == "TIPTEXT") {
    IString tip = stringAt(value);
    setTipText(g.handle(), tip, 1);
  } else if (n == "COLWIDTH") {
    // Without a current column the width is dropped and the setting returns 0; HIDDEN does the
    // same.
    if (controlkit::AContainerColumn* column = field()) column->setDisplayWidthInPixel(u);
  } else if (n == "HIDDEN") {
    if (controlkit::AContainerColumn* column = field()) column->show(v == 0);
  } else if (n == "BUTTONS") bar.showButtons(v);
  else if (n == "BUTTONIDX") bar.setButtonIndex(u);
  else if (n == "ENABLEBTN") bar.enableNavButton(v);
  else if (n == "BTNTIPTEXT") setNavButtonTipText(stringAt(value));
  else if (n == "FONTAREA") g.setFontArea(v);
  else if (n == "INTEGRAL") {
    // The height is fitted at once when this is set on; setting it off leaves the present height.
    integralHeight_ = v;
    if (v) fitIntegralHeight();
  } else if (n == "SHOWTIPS") showTipText(g.handle(), v);
  else if (n == "ALLOWEDIT") {
    // An exception from the call is turned into the same refusal as a result of 0, so it does not
    // reach the caller.
    try {
      return refusedUnless(setAllowEdit(u) != 0);
    } catch (const IException&) {
      return 39;
    }
  } else if (n == "CHGSTART") setReadChangeIndex(u);
  else if (n == "ADDVALUE") return refusedUnless(appendFldValue(stringAt(value)) == 0);
  else if (n == "RMVVALUE") {
    // A positive number names the one value to remove; 0 or less clears the whole list.
    if (v > 0) removeFldValueAt(v);
    else removeAllFldValues();
  } else if (n == "SETVIEWCOL") {
    const unsigned long f = getFieldNumber();
    // u must be tested for 0 before 1 is taken from it below. Without a current field, or with a
    // view column outside 1 to the column count, the mapping stays as it is.
    if (!f || u == 0 || u > columnCount()) return 39;
    // With field 3 current, a value of 1 gives mapViewToData(0, 2). The grid is told afterwards,
    // once the mapping is complete.
    g.mapper().mapViewToData(static_cast<int>(u) - 1, static_cast<int>(f) - 1);
    g.subfileChanged();
  } else if (n == "SORTASC" || n == "SORTDESC") {
    if (sort(u, n == "SORTASC" ? 1 : 0) == 0) return 39;
  } else if (n == "MAPVIEW") {
    if (v != 1) return 39;
    // Starts again with a fresh mapper and adds one entry for each column, which drops the order
    // that SETVIEWCOL made.
    g.mapper() = controlkit::SubfileViewDataMapper();
    for (unsigned long i = 0; i < columnCount(); ++i) g.mapper().addColumn();
    g.subfileChanged();
  } else if (n == "BYTESORT") setByteOrderSort(v);
  else if (n == "ALLOWLINK") setLinksEnabled(v);
  else if (n == "ADDLINK") addLink(stringAt(value));
  else if (n == "REMOVELINK") removeLink(stringAt(value));
  else {
    // As in the query, a name that is no colour either gives 0 and changes nothing.
    std::int32_t colorCode = setColor(name, value);
    return colorCode == 2 ? 0 : colorCode;
  }
  return 0;
}

// ---- subfile entry field --------------------------------------------------------------

SubfileEntryFieldDControl::SubfileEntryFieldDControl(TControl* descriptor, PartObject* partObject,
                                                     const IString& parentName, const IString& partName,
                                                     std::uint32_t id, IWindow* parentWindow, IWindow* ownerWindow,
                                                     ComponentObject* component)
    : DControlBase(descriptor, partObject, parentName, partName, id, parentWindow, ownerWindow, component),
      window_(std::make_unique<IWindow>(id, nullptr)) {
  // The field's own window has no parent and is hidden at once, so it does not appear as a window
  // beside the grid.
  window_->hide();
}

SubfileEntryFieldDControl::~SubfileEntryFieldDControl() = default;

namespace {
// These names are answered from the part's persistent record and cannot be set through
// setAttribute.
constexpr const char* kFieldSettings[] = {"DATATYPE", "DATALENGTH", "DECIMALS", "HIDDEN", "READONLY"};
bool fieldSetting(const char* name) {
  // The null test comes first because std::strcmp must not be given a null pointer. The comparison
  // is exact, including upper and lower case.
  return name && std::any_of(std::begin(kFieldSettings), std::end(kFieldSettings),
                             [&](const char* setting) { return std::strcmp(name, setting) == 0; });
}
}  // namespace

std::int32_t SubfileEntryFieldDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (!fieldSetting(name)) return DControlBase::queryAttribute(name, type, value);
  const std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  // Stays 0 when there is no part object, no record or no such attribute, so the caller still gets
  // a number.
  std::uint32_t setting = 0;
  try {
    if (PControl* record = partObject() ? partObject()->persistentPart() : nullptr)
      setting = record->queryULongAttribute(name, 0);
  } catch (const PControl::ExUnknownAttribute&) {
    // A record without the setting: 0.
  }
  // Copies exactly four bytes and asks nothing of value's alignment.
  std::memcpy(value, &setting, sizeof setting);
  return 0;
}

std::int32_t SubfileEntryFieldDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  // The general check runs first, so its code wins; a field setting that passes it is refused with
  // 38.
  if (fieldSetting(name)) return 38;
  return DControlBase::setAttribute(name, type, value);
}

// Replaces a reference in place with the component's text. A leading ^ is tested first and names a
// symbolic text; a message reference comes second. Plain text stays as it is, and so does any text
// while there is no component.
void SubfileEntryFieldDControl::resolveText(IString& text) const {
  if (!component()) return;
  if (!text.empty() && text.str()[0] == '^') text = component()->symbolicMessageText(text);
  else if (isMessageReference(text)) text = component()->resolveText(text);
}

}  // namespace partrun
