/*
 * Turns control events into calls on the client GUI. Handlers form a chain, and start and stop run
 * down it, attaching small listener objects to the controls or taking them off again. An event
 * comes in with a window, the window is matched to a widget, and the widget's type decides whether
 * the client is told of a selection, a change or a check. Two flags carry the state: active says
 * whether the listeners are attached, and handling mutes a handler while it rewrites a control's
 * text itself.
 */
#include "forms/sheetpages/kit/handlers.h"

#include <algorithm>
#include <string>

#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/widgets.h"

KW_ISA_DEFINE(kwHandler)
KW_ISA_DEFINE(kwExternalHandler)

// ---- kwHandler ------------------------------------------------------------

kwHandler::~kwHandler() {
  // Deleting one link deletes all those behind it, so an owner deletes just the head and no later
  // link may have another owner.
  delete next;
  next = nullptr;
}

void kwHandler::start(kwWidget* widget) {
  active = 1;
  if (next) next->start(widget);
}

void kwHandler::stop(kwWidget* widget) {
  active = 0;
  if (next) next->stop(widget);
}

// Adds at the tail and passes ownership to the chain. A handler that is already in the chain must
// not be appended again, or the chain would become a loop.
void kwHandler::append(kwHandler* h) {
  kwHandler* last = this;
  while (last->next) last = last->next;
  last->next = h;
}

// ---- kwExternalHandler ----------------------------------------------------

kwExternalHandler::~kwExternalHandler() { widgets.clear(); }

void kwExternalHandler::addWidget(kwWidget* w, int flag) {
  if (!w) return;
  widgets.push_back(w);
  // The next link gets the widget too and passes it on in turn, until a link is reached that is
  // not an external handler.
  if (next && next->isA(kwExternalHandler::kwExternalHandlerkwExternalHandler))
    static_cast<kwExternalHandler*>(next)->addWidget(w, flag);
  // The start methods of the handlers that keep a widget list return at once while active is set,
  // so the flag has to be cleared before they will attach anything.
  if (active) {
    active = 0;  // start again over the whole sequence, the new widget included
    start(w);
  }
}

// ---- kwWidgetEventHandler -------------------------------------------------

struct kwWidgetEventHandler::Parts {
  // Each kind of event has its own listener interface, so there is one small listener for each,
  // and all of them forward to the owner. The owner's result goes back to the library: true means
  // the event is used up, false lets the control have it.
  struct Select : ISelectHandler {
    kwWidgetEventHandler* owner;
    explicit Select(kwWidgetEventHandler* o) : owner(o) {}
    bool selected(IControlEvent& event) override { return owner->onSelected(event.controlWindow()); }
    bool selectedAgain(IControlEvent& event) override { return owner->onSelectedAgain(event.controlWindow()); }
  } select;
  struct Focus : IFocusHandler {
    kwWidgetEventHandler* owner;
    explicit Focus(kwWidgetEventHandler* o) : owner(o) {}
    bool lostFocus(IControlEvent& event) override { return owner->onFocusLost(event.window()); }
  } focus;
  struct Keys : IKeyboardHandler {
    kwWidgetEventHandler* owner;
    explicit Keys(kwWidgetEventHandler* o) : owner(o) {}
    bool virtualKeyPress(IKeyboardEvent& event) override {
      return owner->onVirtualKey(event.window(), event.virtualKey());
    }
    bool characterKeyPress(IKeyboardEvent& event) override {
      return owner->onCharacter(event.window(), static_cast<char>(event.character()));
    }
  } keys;
  struct Spin : ISpinHandler {
    kwWidgetEventHandler* owner;
    explicit Spin(kwWidgetEventHandler* o) : owner(o) {}
    bool spinEnded(IControlEvent& event) override { return owner->onSpinEnded(event.controlWindow()); }
  } spin;
  struct Edit : IEditHandler {
    kwWidgetEventHandler* owner;
    explicit Edit(kwWidgetEventHandler* o) : owner(o) {}
    bool edit(IControlEvent& event) override { return owner->onTextChanged(event.controlWindow()); }
  } edit;
  explicit Parts(kwWidgetEventHandler* o) : select(o), focus(o), keys(o), spin(o), edit(o) {}
};

kwWidgetEventHandler::kwWidgetEventHandler(pngGui* client, int reportProgramChanges, int keepEditKeys,
                                           int attachSelectToTextCombo, int handleComboList)
    : kwExternalHandler(client),
      parts(new Parts(this)),
      reportProgramChanges(reportProgramChanges),
      keepEditKeys(keepEditKeys),
      attachSelectToTextCombo(attachSelectToTextCombo),
      handleComboList(handleComboList) {}

// Detaches while the listeners, the widgets and their controls still exist. It calls attach
// directly rather than stop, so the rest of the chain is left to the base destructor, which
// deletes it.
kwWidgetEventHandler::~kwWidgetEventHandler() {
  if (active) attach(false);
  active = 0;
  delete parts;
}

// One walk serves both directions, so what is attached with on is detached by the same branch. The
// widget list and the attachSelectToTextCombo flag must therefore be the same at both times, or
// listeners would stay behind on a control.
void kwWidgetEventHandler::attach(bool on) {
  for (kwWidget* w : widgets) {
    IWindow* c = w->control();
    if (w->isA(kwSelectionWidget::kwSelectionWidgetkwSelectionWidget) ||
        w->isA(kw3StateCheckBox::kw3StateCheckBoxkw3StateCheckBox)) {
      on ? parts->select.handleEventsFor(c) : parts->select.stopHandlingEventsFor(c);
    } else if (w->isA(kwTextComboBox::kwTextComboBoxkwTextComboBox)) {
      // The box's entry part reports the typed text; the box itself takes
      // the keys (it passes them on to its entry), reports the focus and,
      // where asked, the item chosen from its list.
      auto* box = static_cast<kwTextComboBox*>(w);
      if (IWindow* typed = box->entryPart())
        on ? parts->edit.handleEventsFor(typed) : parts->edit.stopHandlingEventsFor(typed);
      on ? parts->keys.handleEventsFor(c) : parts->keys.stopHandlingEventsFor(c);
      on ? parts->focus.handleEventsFor(c) : parts->focus.stopHandlingEventsFor(c);
      if (attachSelectToTextCombo) on ? parts->select.handleEventsFor(c) : parts->select.stopHandlingEventsFor(c);
    } else if (w->isA(kwStaticText::kwStaticTextkwStaticText) || w->isA(kwButton::kwButtonkwButton)) {
      // labels and buttons report nothing through this handler
    } else {
      if (on) {
        parts->keys.handleEventsFor(c);
        parts->focus.handleEventsFor(c);
      } else {
        parts->keys.stopHandlingEventsFor(c);
        parts->focus.stopHandlingEventsFor(c);
      }
      // Entries are checked as they are typed (a spin button has its own
      // range check on every change).
      if (w->isA(kwTextControl::kwTextControlkwTextControl))
        on ? parts->edit.handleEventsFor(c) : parts->edit.stopHandlingEventsFor(c);
      // A spin button reports the end of each spin.
      if (w->isA(kwSpinControl::kwSpinControlkwSpinControl))
        on ? parts->spin.handleEventsFor(c) : parts->spin.stopHandlingEventsFor(c);
    }
  }
}

void kwWidgetEventHandler::start(kwWidget* widget) {
  // With no widgets yet, active stays 0, so a later start still works. An early return also leaves
  // the handlers further down the chain unstarted from here.
  if (widgets.empty() || active) return;
  attach(true);
  kwHandler::start(widget);
}

void kwWidgetEventHandler::stop(kwWidget* widget) {
  if (active) attach(false);
  kwHandler::stop(widget);
}

// A text combo box answers for two windows, the box and its entry part, because keys and focus are
// watched on the first and typing on the second. Null means that the window belongs to none of the
// widgets, and the callers then ignore the event.
kwWidget* kwWidgetEventHandler::widgetOf(IWindow* window) const {
  for (kwWidget* w : widgets)
    if (w->control() == window ||
        (window && w->isA(kwTextComboBox::kwTextComboBoxkwTextComboBox) &&
         static_cast<kwTextComboBox*>(w)->entryPart() == window))
      return w;
  return nullptr;
}

bool kwWidgetEventHandler::onSelectedAgain(IWindow* window) {
  kwWidget* w = widgetOf(window);
  if (!w || !client || !handling || w->settingValue) return false;
  client->radioClickedAgain(w);
  return false;
}

// Sorts out what the program did itself, then reports by widget type. It returns false on every
// path, so the control still sees the event.
bool kwWidgetEventHandler::onSelected(IWindow* window) {
  kwWidget* w = widgetOf(window);
  if (!w || !client || !handling) return false;
  if (!reportProgramChanges && w->settingValue) {
    // Not reported, but remembered: the user's next change of the box is
    // a change against what the program showed.
    if (w->isA(kwCheckBox::kwCheckBoxkwCheckBox))
      static_cast<kwCheckBox*>(w)->reportedState = static_cast<int16_t>(static_cast<kwCheckBox*>(w)->isSelected());
    return false;
  }
  // A change among three states does not fit the selected and deselected pair, so the client is
  // told only that the widget changed.
  if (w->isA(kw3StateCheckBox::kw3StateCheckBoxkw3StateCheckBox)) {
    client->changed(w, 0);
    return false;
  }
  if (w->isA(kwCheckBox::kwCheckBoxkwCheckBox)) {
    auto* box = static_cast<kwCheckBox*>(w);
    // The last reported state filters repeats. If a box was reported as 1 and the user clears it,
    // deselected is called and 0 is stored; a second event for the cleared box then finds 0 and
    // reports nothing.
    if (box->isSelected() && box->reportedState != 1) {
      box->reportedState = 1;
      client->selected(box->selectionValue());
    } else if (!box->isSelected() && box->reportedState != 0) {
      box->reportedState = 0;
      client->deselected(box->selectionValue());
    }
    return false;
  }
  if (w->isA(kwTextComboBox::kwTextComboBoxkwTextComboBox)) {
    // An item chosen from the list becomes the entry's text, which the GUI
    // then takes as typed.
    IComboBox* combo = static_cast<kwTextComboBox*>(w)->combo();
    const unsigned long item = combo->selection();
    if (item == IBaseListControl::notFound) return false;
    // Setting the text can raise an edit event, which onTextChanged would take for typing; muting
    // keeps the choice to the single report below.
    handling = 0;
    if (combo->text() != combo->itemText(item)) combo->setText(combo->itemText(item));
    handling = 1;
    client->selected(0);
    return false;
  }
  if (!w->isA(kwSelectionWidget::kwSelectionWidgetkwSelectionWidget)) return false;
  auto* s = static_cast<kwSelectionWidget*>(w);
  // A radio button that went off says nothing: the one that came on reports.
  if (s->isSelected()) client->selected(s->selectionValue());
  return false;
}

// Brings typed text into the shape of the mask and template where these are set, then has the
// client check the result once. The check runs on each edit, but committing is left to Enter, Tab,
// lost focus or a choice.
bool kwWidgetEventHandler::onTextChanged(IWindow* window) {
  if (!handling) return false;
  kwWidget* w = widgetOf(window);
  // The widget's own showing of a value is no typing, nor is the GUI's.
  if (!w || w->settingValue || !client || client->isRefreshing()) return false;
  IEntryField* entry = w->isA(kwTextControl::kwTextControlkwTextControl) ? static_cast<kwTextControl*>(w)->entry() : nullptr;
  IComboBox* combo =
      w->isA(kwTextComboBox::kwTextComboBoxkwTextComboBox) ? static_cast<kwTextComboBox*>(w)->combo() : nullptr;
  if (!plain && (entry || combo)) {
    // The old value is restored afterwards, not simply 1, so a rewrite inside another muted
    // stretch does not end the muting early.
    const int wasHandling = handling;
    handling = 0;
    const std::string text = (entry ? entry->text() : combo->text()).str();
    const unsigned long n = text.size();
    const unsigned long p = entry ? entry->cursorPosition() : combo->cursorPosition();
    const auto moveCursor = [&](unsigned long at) {
      if (entry) entry->setCursorPosition(at);
      else combo->setCursorPosition(at);
    };
    // A position the mask marks "R" is stepped over.
    if (p < maskText.length() && maskText.c_str()[p] == 'R' && n >= p) moveCursor(p + 1);
    // The entry keeps the template's length: cut, or filled from it.
    const std::string shape = templateText.str();
    // With the template "__/__", the text "12/" has 3 of 5 characters and gets the template's
    // tail, giving "12/__", while "12/345" is cut to "12/34". An empty template leaves the length
    // free.
    if (!shape.empty() && shape.size() != n) {
      const std::string kept = shape.size() > n ? text + shape.substr(n) : text.substr(0, shape.size());
      if (entry) entry->setText(IString(kept));
      else combo->setText(IString(kept));
      moveCursor(p);
    }
    handling = wasHandling;
  }
  client->validate(w, 0);
  return false;
}

bool kwWidgetEventHandler::onSpinEnded(IWindow* window) {
  kwWidget* w = widgetOf(window);
  if (w && client && handling) client->changed(w, 1);
  return false;
}

// Leaving the widget commits with reason 1 whether or not the text changed, since no comparison is
// made here.
bool kwWidgetEventHandler::onFocusLost(IWindow* window) {
  kwWidget* w = widgetOf(window);
  if (w && client && handling) client->changed(w, 1);
  return false;
}

// Returning true keeps the key from the control, which is needed where the deletion is done here:
// the control would otherwise delete a second character. False leaves the key to the control.
bool kwWidgetEventHandler::onVirtualKey(IWindow* window, IKeyboardEvent::VirtualKey key) {
  kwWidget* w = widgetOf(window);
  if (!w || !client || !handling) return false;
  // Enter (and Tab) commit the typed value; the key still reaches the control.
  if (key == IKeyboardEvent::enter || key == IKeyboardEvent::tab) client->changed(w, 0);
  if ((key == IKeyboardEvent::deleteKey || key == IKeyboardEvent::backSpace) &&
      deleteInTemplate(w, key == IKeyboardEvent::backSpace ? 1 : 0))
    return true;
  // Without its own edit keys the kit deletes itself, forward or backward,
  // and checks what is left.
  if (!keepEditKeys && (key == IKeyboardEvent::deleteKey || key == IKeyboardEvent::backSpace) &&
      !w->ignoresDisabledState()) {
    IString text;
    unsigned long at = 0;
    if (w->isA(kwTextControl::kwTextControlkwTextControl)) {
      text = static_cast<kwTextControl*>(w)->entry()->text();
      at = static_cast<kwTextControl*>(w)->entry()->cursorPosition();
    } else if (w->isA(kwTextComboBox::kwTextComboBoxkwTextComboBox)) {
      text = static_cast<kwTextComboBox*>(w)->combo()->text();
      at = static_cast<kwTextComboBox*>(w)->combo()->cursorPosition();
    } else {
      return false;
    }
    std::string edited(text.c_str());
    const bool forward = key == IKeyboardEvent::deleteKey;
    // Delete needs a character at the cursor, Backspace one before it. With "abc" and the cursor
    // at 1, Delete gives "ac" with the cursor at 1, and Backspace gives "bc" with the cursor at 0.
    if (forward ? at < edited.size() : at > 0) {
      const unsigned long gone = forward ? at : at - 1;
      edited.erase(gone, 1);
      // The kit's own rewrite is checked once, below.
      const int wasHandling = handling;
      handling = 0;
      if (w->isA(kwTextControl::kwTextControlkwTextControl)) {
        static_cast<kwTextControl*>(w)->entry()->setText(IString(edited)).setCursorPosition(gone);
      } else {
        static_cast<kwTextComboBox*>(w)->combo()->setText(IString(edited)).setCursorPosition(gone);
      }
      handling = wasHandling;
    }
    // This also runs when there was nothing to delete at the end or start of the text, and the key
    // still counts as used.
    client->validate(w, 0);
    return true;
  }
  return false;
}

// Deletes by writing the template's own characters over the place instead of closing the gap, so
// the fixed characters stay where they are. It returns 0 when there is no template, the widget is
// not a text control or the place lies outside the template; the caller then tries its ordinary
// deletion.
int kwWidgetEventHandler::deleteInTemplate(kwWidget* widget, int backspace) {
  if (!widget || !templateText.length() || !widget->isA(kwTextControl::kwTextControlkwTextControl)) return 0;
  IEntryField* entry = static_cast<kwTextControl*>(widget)->entry();
  const std::string shape(templateText.c_str(), templateText.length());
  // Backspace at position 0 gives -1, which the range test below turns away unless a selection
  // replaces the place.
  long at = static_cast<long>(entry->cursorPosition()) - (backspace ? 1 : 0);
  // A selection goes whole; without one, the character at the place.
  size_t count = 1;
  if (entry->selectionStart() >= 0 && entry->selectedText().length()) {
    at = entry->selectionStart();
    count = entry->selectedText().length();
  }
  if (at < 0 || at >= static_cast<long>(shape.size())) return 0;
  const int wasHandling = handling;
  handling = 0;
  std::string text(entry->text().c_str());
  const size_t place = static_cast<size_t>(at);
  if (text.size() < place + count) text += std::string(place + count - text.size(), ' ');
  // With the template "__/__" and the text "12/34", Backspace at cursor 2 resets place 1 and gives
  // "1_/34". A selection of three characters from place 1 gives "1_/_4", with the slash written
  // back. Places beyond the template become blanks.
  for (size_t i = place; i < place + count; ++i) text[i] = i < shape.size() ? shape[i] : ' ';
  if (text.size() < shape.size()) text += shape.substr(text.size());
  entry->setText(IString(text));
  entry->setCursorPosition(place);
  handling = wasHandling;
  if (client) client->validate(widget, 0);
  return 1;
}

// Checks a character before the control gets it; true refuses it.
bool kwWidgetEventHandler::onCharacter(IWindow* window, char character) {
  kwWidget* w = widgetOf(window);
  if (!w || !client || !handling) return false;
  if (w->ignoresDisabledState()) return true;  // read-only: every key refused
  // Without this flag characters are not tested one by one, and the text is checked after the edit
  // instead.
  if (!keepEditKeys) return false;
  // Control characters pass unchecked. The cast matters where char is signed: a byte from 0x80 up
  // would be negative, fall below 0x20 and skip the check.
  if (static_cast<unsigned char>(character) < 0x20) return false;
  const int code = client->checkKey(character, w->cursorPosition());
  // Shown for code 0 too, so an accepted key clears the message of a refused one.
  pngGui::showValidationCode(static_cast<unsigned>(code), "", "", "", "", 0);
  return code != 0;
}

// ---- kwButtonCommandHandler -----------------------------------------------

struct kwButtonCommandHandler::Part : ICommandHandler {
  kwButtonCommandHandler* owner;
  explicit Part(kwButtonCommandHandler* o) : owner(o) {}
  bool command(ICommandEvent& event) override { return owner->onCommand(event.commandId()); }
};

kwButtonCommandHandler::kwButtonCommandHandler(pngGui* client, kwWidget* first)
    : kwExternalHandler(client), part(new Part(this)) {
  // The handler is not active yet, so this merely lists the widget; start has to follow before
  // commands arrive.
  if (first) addWidget(first, 1);
}

kwButtonCommandHandler::~kwButtonCommandHandler() {
  // Within a destructor this runs the class's own stop, which asks the buttons for their owner
  // windows. The button widgets and their controls must therefore outlive the handler.
  if (active) stop(nullptr);
  delete part;
}

void kwButtonCommandHandler::start(kwWidget* widget) {
  if (widgets.empty() || active) return;
  // A button's command goes to its owner window, so the listener is attached there. Each owner is
  // taken once, or two buttons in one window would attach the listener twice.
  for (IWindow* owner : buttonOwners()) part->handleEventsFor(owner);
  kwHandler::start(widget);
}

void kwButtonCommandHandler::stop(kwWidget* widget) {
  if (active) {
    // The owners are worked out afresh rather than remembered, so the buttons must still have the
    // owners they had at start.
    for (IWindow* owner : buttonOwners()) part->stopHandlingEventsFor(owner);
    for (IWindow* extra : extraWindows) part->stopHandlingEventsFor(extra);
    extraWindows.clear();
  }
  kwHandler::stop(widget);
}

// The windows the buttons send their commands to, each once.
std::vector<IWindow*> kwButtonCommandHandler::buttonOwners() const {
  std::vector<IWindow*> owners;
  for (kwWidget* w : widgets) {
    IWindow* owner = w->isA(kwButton::kwButtonkwButton) ? w->control()->owner() : nullptr;
    if (owner && std::find(owners.begin(), owners.end(), owner) == owners.end()) owners.push_back(owner);
  }
  return owners;
}

// Adds a window that start does not find through the buttons. It is remembered until stop, which
// detaches and forgets it, so after a new start it has to be attached again.
void kwButtonCommandHandler::attachCommandPart(IWindow* window) {
  part->handleEventsFor(window);
  extraWindows.push_back(window);
}

// The first button with the id takes the command. An unknown id returns false, which leaves the
// command to other handlers.
bool kwButtonCommandHandler::onCommand(unsigned long id) {
  if (!client) return false;
  for (kwWidget* w : widgets)
    if (w->isA(kwButton::kwButtonkwButton) && static_cast<kwButton*>(w)->commandId() == id) {
      client->buttonPressed(w);
      return true;
    }
  return false;
}

// ---- single-widget handlers -----------------------------------------------

void kwSingleWidgetHandler::attachTo(kwWidget* w) {
  if (active && widget) stop(widget);
  widget = w;
  if (active && widget) start(widget);
}

struct kwSpinCheckHandler::Part : IEditHandler {
  kwSpinCheckHandler* owner;
  explicit Part(kwSpinCheckHandler* o) : owner(o) {}
  bool edit(IControlEvent&) override { return owner->onEdit(); }
};

kwSpinCheckHandler::kwSpinCheckHandler(pngGui* gui) : kwSingleWidgetHandler(gui, 0), part(new Part(this)) {}

// Detaches first, because the control would otherwise keep a listener that has been deleted.
kwSpinCheckHandler::~kwSpinCheckHandler() {
  if (active && widget) part->stopHandlingEventsFor(widget->control());
  active = 0;
  delete part;
}

void kwSpinCheckHandler::start(kwWidget* w) {
  // Tests active before the base call sets it, so a repeated start does not attach the listener
  // twice.
  if (!active && widget) part->handleEventsFor(widget->control());
  kwHandler::start(w);
}

void kwSpinCheckHandler::stop(kwWidget* w) {
  if (active && widget) part->stopHandlingEventsFor(widget->control());
  kwHandler::stop(w);
}

// Runs at each edit and silently, with beep 0. The widget is marked with the message code while
// the number is out of range and with 0 once it is back in, so the mark follows the typing.
bool kwSpinCheckHandler::onEdit() {
  if (!widget || !widget->isA(kwSpinControl::kwSpinControlkwSpinControl)) return false;
  const bool inRange = kwShowSpinRange(*static_cast<kwSpinControl*>(widget)->spin(), 0);
  widget->setDisabled(inRange ? 0 : kwmsg::kNumberOutOfRange);
  return false;
}

// Gives the largest number with that many digits: 3 goes through 9 and 99 to 999. The count is
// held at nine digits, as ten nines would overflow a 32-bit long, and a count of 1 or less gives
// 9.
long kwDigitsLimit(int digits) {
  long limit = 9;
  for (int i = 1; i < std::min(digits, 9); ++i) limit = limit * 10 + 9;
  return limit;
}

// Lets numbers outside the button's limits be typed, so that they can be reported instead of being
// impossible to enter. With two digits, limits of 1 to 50 accept typing from 0 to 99, and limits
// of -5 to 50 from -99 to 99.
void kwTypeBeyondRange(ISpinButton& spin, int digits) {
  const long limit = kwDigitsLimit(digits);
  spin.setTypedRange(spin.lower() < 0 ? -limit : 0, limit);
}

// Returns whether the value is in range and sets the message to match: cleared if it is, else the
// value, lower and upper limit in that order. The beep applies to the failing case alone.
bool kwShowSpinRange(ISpinButton& spin, int beep) {
  if (spin.isInRange()) {
    pngGui::showValidationCode(0, "", "", "", "", 0);
    return true;
  }
  pngGui::showValidationCode(static_cast<unsigned>(kwmsg::kNumberOutOfRange), IString(std::to_string(spin.value())),
                             IString(std::to_string(spin.lower())), IString(std::to_string(spin.upper())), "", beep);
  return false;
}
