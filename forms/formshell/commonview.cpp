/*
 * Gives the designer's windows one shared set of services, held in process-wide state: the frame,
 * the wait pointer, selection notifications, undo and the status line. setFrame and
 * setFrameMessagePtr hook up the windows; until then the frame falls back to the desktop and the
 * status calls answer 0. Selection events pass through selectNotify, which drops repeated focus on
 * one record and shows the wait pointer while observers run. LumoStatusArea builds the controls
 * that the display calls write to, and its destructor unhooks it.
 */
#include "forms/formshell/formshell.h"
#include "forms/formshell/strings.h"

#include <cstdio>
#include <string>

#include <cstdlib>
#include <cstring>

#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/idynamiclinklibrary.h"
#include "platform/classlib/iexception.h"

namespace {
// Borrowed pointers: the code here stores and replaces them but never deletes the windows behind
// them.
IWindow* designerFrame = nullptr;
IHTMLHelpWindow* designerHelp = nullptr;
IString lastFrameMessage;
int undoButtonState = 0;
void (*undoButtonHandler)(int) = nullptr;
void* (*focusRecordOf)(void*) = nullptr;
void* lastFocusedRecord = nullptr;
int waitCount = 0;
LumoStatusArea* statusArea = nullptr;
bool rowColumnFontSet = false;

// Sets the font once per flag, so repeated status updates don't fetch and set it again.
void setAreaFont(IWindow& window, bool& flag) {
  if (flag) return;
  window.setFont(CommonView::defaultFont());
  flag = true;
}
}  // namespace

namespace {

// A font of the designer globals library by its entry's name (bound once
// per process), else the system's dialog font.
IFont globalsFont(const char* entryName) {
  using Entry = int (*)(char* name, unsigned long size, unsigned long* points);
  Entry entry = nullptr;
  try {
    // If loading throws, the static stays uninitialised and the next call tries again; meanwhile
    // entry is null and the system font is used.
    static IDynamicLinkLibrary library("formglobals");
    entry = reinterpret_cast<Entry>(library.procAddress(entryName));
  } catch (const IException&) {
  }
  char name[64] = {};
  unsigned long points = 0;
  // The entry's answer counts only when it returns nonzero, a non-empty name and a nonzero point
  // size; otherwise the system font stands in.
  if (entry && entry(name, sizeof name, &points) && name[0] && points) return IFont(name, points);
  return IFont();
}

}  // namespace

// The designer's default font, from the designer globals library when it
// offers one, else the system's dialog font.
IFont CommonView::defaultFont() { return globalsFont("GetDefaultFont"); }
IFont CommonView::defaultFixedFont() { return globalsFont("GetDefaultFixedFont"); }

QueuedNotifier CommonView::selectNotifier;

// Only GotFocus is filtered: data goes through the resolver, if one is set, and a record equal to
// the last one ends the call. With focus on A, A, B the observers hear A and B. Other ids are
// passed on each time.
void CommonView::selectNotify(const char* const& id, void* data) {
  if (id == MNotifier::GotFocus) {
    void* record = data && focusRecordOf ? focusRecordOf(data) : data;
    if (record == lastFocusedRecord) return;
    lastFocusedRecord = record;
  }
  setPointerToWait(1);
  try {
    selectNotifier.notify(id, data);
  } catch (...) {
    // The wait count must drop on this path too, or the wait pointer would stay after an observer
    // throws.
    resetPointer();
    throw;
  }
  resetPointer();
}

void CommonView::setFocusRecordResolver(void* (*resolver)(void*)) { focusRecordOf = resolver; }

void CommonView::observeSelectNotificationsWith(IObserver& observer) {
  observer.handleNotificationsFor(selectNotifier);
}

void CommonView::stopObservingSelectNotificationsWith(IObserver& observer) {
  observer.stopHandlingNotificationsFor(selectNotifier);
}

// Waits nest. Two calls with 1 make the count 2; the first resetPointer leaves 1 and the pointer
// stays, the second reaches 0 and removes it. A value other than 1 releases one wait.
int CommonView::setPointerToWait(int on) {
  if (on != 1) return resetPointer();
  if (++waitCount == 1 && designerFrame) designerFrame->setWaitPointer(true);
  return isPointerWait();
}

int CommonView::resetPointer() {
  if (--waitCount <= 0) {
    // Clamped so that a surplus reset can't leave a negative count, which would swallow the next
    // wait.
    waitCount = 0;
    if (designerFrame) designerFrame->setWaitPointer(false);
  }
  return isPointerWait();
}

int CommonView::isPointerWait() { return waitCount > 0 ? 1 : 0; }

// Joins at most `most` texts in index order with nothing between them; a limit of 0 gives an empty
// string.
std::string CommonView::exceptionLines(const IException& e, unsigned long most) {
  std::string lines;
  for (unsigned long i = 0; i < e.textCount() && i < most; ++i) lines += e.text(i);
  return lines;
}

// Ids in the designer's message range lose the base of 24000: 24021 becomes "Lumo0021". One
// outside it, such as 25000, becomes "RC 25000".
IString CommonView::MessageIdTextFromId(unsigned long id) {
  char text[32];
  if (id >= 24001 && id <= 24938)
    std::snprintf(text, sizeof text, "Lumo%04lu", id - 24000);
  else
    std::snprintf(text, sizeof text, "RC %lu", id);
  return IString(text);
}

// The text is the resource library's; without it the id stands in.
void CommonView::throwOutOfMemory() {
  constexpr unsigned kOutOfMemory = 24021;
  const IString text = RString::orEmpty(kOutOfMemory);
  ITHROW(IOutOfMemory(text.length() ? text.c_str() : "24021", kOutOfMemory));
}

UndoStack CommonView::undoStack;

void CommonView::makeUndoable(UndoObject* object) { undoStack.addUndo(object); }

// The state is remembered even with no handler set. Setting a handler later doesn't call it, so
// its owner reads undoButtonEnabled for the starting state.
void CommonView::enableUndoButton(int enable) {
  undoButtonState = enable ? 1 : 0;
  if (undoButtonHandler) undoButtonHandler(undoButtonState);
}

int CommonView::undoButtonEnabled() { return undoButtonState; }

void CommonView::setUndoButtonHandler(void (*handler)(int)) { undoButtonHandler = handler; }

// Falls back to the desktop window, which lets handle() be used before a frame is set.
IWindow* CommonView::frame() { return designerFrame ? designerFrame : IWindow::desktopWindow(); }

IWindow* CommonView::setFrame(IWindow* frame) {
  designerFrame = frame;
  return frame;
}

IWindowHandle CommonView::handle() { return frame()->handle(); }

int CommonView::isDBCSDevice() {
  const PMINFO* info = DDSModel::PMInfo();
  return (static_cast<const unsigned char*>(info->globals)[PMINFO_FLAGS] & PMINFO_DBCS_BIT) ? 1 : 0;
}

// Clears the old messages of a newly attached area. An area whose list can't be cleared is dropped
// again, so later status calls answer 0.
void CommonView::setFrameMessagePtr(LumoStatusArea* area) {
  statusArea = area;
  if (!area) return;
  try {
    area->messages().removeAll();
  } catch (const IException&) {
    statusArea = nullptr;
  }
}

LumoStatusArea* CommonView::frameMessagePtr() { return statusArea; }

int CommonView::displayFrameMessage(const IString& text) {
  // The named copy is an lvalue that picks the non-const overload; passing `text` on directly
  // would call this same function without end.
  IString copy(text);
  return displayFrameMessage(copy);
}

int CommonView::displayFrameMessage(IString& text) {
  // Stored before the area is checked, so frameMessage can answer the text even when there is
  // nowhere to show it.
  lastFrameMessage = text;
  if (!statusArea) return 0;
  try {
    IComboBox& list = statusArea->messages();
    setAreaFont(list, statusArea->fontSet);
    if (list.count() >= LumoStatusArea::maxMessages) list.remove(list.count() - 1);
    // The newest message sits at index 0. A blank one there is removed so that it doesn't remain
    // in the history under the new text.
    if (list.count() > 0 && list.itemText(0).strip().str().empty()) list.remove(0);
    const IString stripped = IString(text).strip();
    // Compares without surrounding blanks, so repeating the top message adds no second entry. Only
    // the top is compared: A, B, A gives three entries.
    if (list.count() == 0 || list.itemText(0).strip() != stripped) list.addAsFirst(text);
    list.select(0);
    list.setText(list.itemText(0));
    statusArea->refresh();
    return 1;
  } catch (const IException&) {
    return 0;
  }
}

IString CommonView::frameMessage() {
  if (statusArea && statusArea->messages().count() > 0) return statusArea->messages().itemText(0);
  return lastFrameMessage;
}

// The prefix is left out when it is 0: row 5, column 10 shows "5,10", and with prefix 2 it shows
// "2:5,10".
int CommonView::displayRowColumn(unsigned int row, unsigned int column, unsigned int prefix) {
  if (!statusArea) return 0;
  setAreaFont(statusArea->rowColumn(), rowColumnFontSet);
  std::string text = prefix ? std::to_string(prefix) + ":" : std::string();
  text += std::to_string(row) + "," + std::to_string(column);
  statusArea->rowColumn().setText(IString(text.c_str()));
  return 1;
}

int CommonView::displayInsertMode(int on) {
  if (!statusArea) return 0;
  setAreaFont(statusArea->insertMode(), statusArea->fontSet);
  statusArea->insertMode().setText(on ? "^" : " ");
  return 1;
}

int CommonView::clearInsertRowColumn() {
  if (!statusArea) return 0;
  statusArea->insertMode().setText(" ");
  statusArea->rowColumn().setText("         ");
  return 1;
}

// Building the area doesn't make it the target of the display calls; setFrameMessagePtr does that.
LumoStatusArea::LumoStatusArea(IWindow* frame)
    : IMultiCellCanvas(areaId, frame),
      messages_(messageId, this, this, IRectangle(), IComboBox::readOnlyDropDown),
      insertMode_(insertId, this, this, IRectangle(), " "),
      rowColumn_(rowColumnId, this, this, IRectangle(), "         "),
      spare_(spareId, this, this, IRectangle(), " ") {
  messages_.setLimit(80);
  setHelpId(helpPanel);
  addToCell(&messages_, 1, 1);
  addToCell(&insertMode_, 2, 1);
  addToCell(&rowColumn_, 3, 1);
  addToCell(&spare_, 4, 1);
  setColumnWidth(1, 400, true);
  setColumnWidth(2, 20);
  setColumnWidth(3, 80);
  setColumnWidth(4, 10);
}

LumoStatusArea::~LumoStatusArea() {
  // Only the attached area clears the pointer, so destroying another one leaves the current status
  // line working.
  if (statusArea == this) statusArea = nullptr;
}

IHTMLHelpWindow* LumoWindow::ptrToHelp() { return designerHelp; }

void LumoWindow::setHelp(IHTMLHelpWindow* help) { designerHelp = help; }
