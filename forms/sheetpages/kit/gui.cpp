/*
 * Links widgets to a parameter value in both directions. Events from the handlers arrive at a GUI,
 * which checks the widget, reports the result code through one shared message sink and passes
 * changes to its owner component. Refreshing runs the other way: a value is shown in the widgets
 * and then checked. A GUI is built first and placed later, and placing also starts its handlers.
 * The subclasses differ in how they show, check and store the value.
 */
#include "forms/sheetpages/kit/gui.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "forms/formclient/hostguard/room.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/validation.h"
#include "forms/sheetpages/kit/widgets.h"
#include "platform/classlib/gui/iapp.h"

KW_ISA_DEFINE(pngGui)
KW_ISA_DEFINE(kwParameterGui)
KW_ISA_DEFINE(kwSimpleParameterGui)
KW_ISA_DEFINE(kwTextParameterGui)

namespace {

pngGui::MessageSink& messageSink() {
  static pngGui::MessageSink sink;
  return sink;
}

IWindow*& dialogOwnerWindow() {
  static IWindow* owner = nullptr;
  return owner;
}

}  // namespace

void pngGui::setMessageSink(MessageSink sink) { messageSink() = std::move(sink); }
void pngGui::setDialogOwner(IWindow* owner) { dialogOwnerWindow() = owner; }
IWindow* pngGui::dialogOwner() { return dialogOwnerWindow(); }

namespace {
// A count rather than a flag, so holds can nest: with two alive, the end of one leaves 1 and
// messages stay held.
int messagesHeld = 0;
}  // namespace

pngGui::MessageHold::MessageHold() { ++messagesHeld; }
pngGui::MessageHold::~MessageHold() { --messagesHeld; }

void pngGui::showValidationCode(unsigned int code, const IString insert1, const IString insert2,
                                const IString insert3, const IString insert4, int beep) {
  // A message that arrives during a hold is dropped, not queued, and so is a clearing code 0.
  if (messagesHeld) return;
  // The sink gets four inserts with a real code, unused ones as empty strings, and an empty list
  // with code 0. Calling an empty std::function would throw, hence the test.
  if (messageSink()) messageSink()(code, code ? std::vector<IString>{insert1, insert2, insert3, insert4}
                                              : std::vector<IString>{});
  if (code && beep) IApplication::beep(3000, 100);
}

// ---- pngGui ---------------------------------------------------------------

pngGui::pngGui(pngComponent* owner, kwHandler* editHandler, kwValidation* validation, kwValueConverter* converter)
    : owner_(owner), editHandler(editHandler), validation_(validation), converter_(converter) {
  items_.reserve(100);
  attachHandler(editHandler);
}

void pngGui::attachHandler(kwHandler* handler) {
  for (kwHandler* h = handler; h; h = h->nextHandler()) h->setClient(this);
}

// The GUI owns its handlers, validation, converter and widgets, so none of them may be shared with
// another GUI. Handlers go first because their destructors detach from the widgets' controls and
// still read the widget list.
pngGui::~pngGui() {
  delete editHandler;
  delete buttonHandler;
  delete validation_;
  delete converter_;
  for (kwWidget* w : items_) delete w;
  items_.clear();
}

void pngGui::add(kwWidget* item) {
  if (item) items_.push_back(item);
}

int pngGui::validate(kwWidget* widget, int) {
  const int code = validateWidget(widget);
  // Code 0 is passed on as well, which clears the message of an earlier failure.
  showValidationError(static_cast<unsigned long>(code));
  return code;
}

int pngGui::validateHeavy() {
  const int code = heavyValidate();
  showValidationError(static_cast<unsigned long>(code));
  return code;
}

void pngGui::place() {
  if (items_.empty()) return;
  for (kwWidget* item : items_) item->placeInCanvas();
  startHandling();
}

void pngGui::startHandling() {
  if (items_.empty()) return;
  for (kwWidget* item : items_) {
    // With no button handler a button falls through to the edit handler. A button handler is cast
    // without a type test, so it must be a kwExternalHandler.
    if (buttonHandler && item->isA(kwButton::kwButtonkwButton))
      static_cast<kwExternalHandler*>(buttonHandler)->addWidget(item, 1);
    else if (editHandler && !item->isA(kwStaticText::kwStaticTextkwStaticText) &&
             editHandler->isA(kwExternalHandler::kwExternalHandlerkwExternalHandler))
      static_cast<kwExternalHandler*>(editHandler)->addWidget(item, 1);
  }
  // Started after the loop because a handler with an empty widget list ignores start, and one
  // start then attaches all the widgets.
  if (editHandler) editHandler->start(nullptr);
  if (buttonHandler) buttonHandler->start(nullptr);
}

void pngGui::changed(kwWidget*, int reason) {
  // The handlers pass reason 0 for a choice, Enter or Tab and 1 for lost focus or an ended spin.
  // Without an owner the change goes nowhere.
  if (owner_) owner_->commitGui(reason, this);
}

void pngGui::refresh(ND_Parm* value, int force) {
  runRefresh(value != nullptr, force, [&] { showValue(value); });
}

void pngGui::runRefresh(bool hasValue, int force, const std::function<void()>& show) {
  if (!force && !refreshWhenDisabled && !enabled) return;
  if (refreshing) return;  // a refresh never runs into itself
  refreshing = 1;
  show();
  if (hasValue) {
    if (force)
      for (kwWidget* w : items_) w->refreshDisabledState(enabled);
    else
      validate(nullptr, 1);
  }
  refreshing = 0;
}

int pngGui::heavyValidate() { return 0; }

int pngGui::checkKey(char character, long keyData) {
  // Without a validation object the answer is 0, which lets the key through.
  return validation_ ? validation_->validateKeyPress(character, keyData) : 0;
}

int pngGui::isWarning(unsigned long code) { return validation_ ? validation_->isWarning(code) : 0; }

void pngGui::setEnabled(int flag) {
  if (flag == enabled) return;
  for (kwWidget* w : items_) w->refreshDisabledState(flag);
  enabled = flag;
}

void pngGui::showValidationError(unsigned long code) {
  showValidationCode(static_cast<unsigned>(code), "", "", "", "", 0);
}

// ---- kwParameterGui -------------------------------------------------------

kwParameterGui::kwParameterGui(pngComponent* owner, kwHandler* editHandler, kwValidation* validation,
                               kwValueConverter* converter)
    : pngGui(owner, editHandler, validation, converter),
      valueRecord_(static_cast<ND_Parm*>(std::calloc(1, sizeof(ND_Parm)))) {}

// The record was allocated with calloc, so it goes back through free, after the contents it holds
// are released.
kwParameterGui::~kwParameterGui() {
  kwReleaseValue(valueRecord_);
  std::free(valueRecord_);
}

void kwParameterGui::place() {
  updateParameterKind();
  pngGui::place();
}

void kwParameterGui::showValue(ND_Parm* value) {
  for (kwWidget* w : items_) w->showParameter(value, converter());
}

void kwParameterGui::updateParameterKind() {
  // Without an owner the kind keeps its last value, 0 at the start.
  if (owner_) parameterKind_ = owner_->parameterKind();
}

// ---- kwSimpleParameterGui -------------------------------------------------

kwSimpleParameterGui::kwSimpleParameterGui(pngComponent* owner, kwWidget* widget, kwHandler* editHandler,
                                           kwValidation* validation, kwValueConverter* converter)
    : kwParameterGui(owner, editHandler, validation, converter), widget_(widget) {
  add(widget);
}

// Unlike the base version, this leaves companion widgets in items_ alone.
void kwSimpleParameterGui::showValue(ND_Parm* value) { widget_->showParameter(value, converter()); }

int kwSimpleParameterGui::validateWidget(kwWidget* w) {
  // Null stands for the GUI as a whole and checks the value widget; a different widget counts as
  // valid.
  if (w && w != widget_) return 0;
  return widget_->checkValue(validation());
}

ND_Parm* kwSimpleParameterGui::value() {
  // The same record is filled on each call, so a caller must copy what it needs before the next
  // one. The kind is set last and replaces whatever type storeParameter left.
  widget_->storeParameter(valueRecord_, converter());
  valueRecord_->parmType = static_cast<par_type>(parameterKind_);
  return valueRecord_;
}

// ---- kwTwoWidgetGui and kwTokenValueGui -------------------------------------

kwTwoWidgetGui::kwTwoWidgetGui(pngComponent* owner, kwValueConverter* converter, kwWidget* first, kwWidget* second)
    : kwSimpleParameterGui(owner, first, new kwWidgetEventHandler(nullptr), nullptr, converter), second_(second) {
  add(second);
}

void kwTwoWidgetGui::place() {
  updateParameterKind();
  // The base place would hand the second widget to the edit handler too, so the placing is
  // repeated here without it.
  for (kwWidget* item : items_) item->placeInCanvas();
  // The handler serves the value's widget only.
  if (editHandler && widget_) static_cast<kwExternalHandler*>(editHandler)->addWidget(widget_, 1);
  if (editHandler) editHandler->start(nullptr);
}

// ---- kwTextParameterGui ---------------------------------------------------

unsigned long kwTextParameterGui::heavyTimeoutMs = 10000;

namespace {

// Runs on the worker, so it works from the text in the block and does not touch the widget.
void runHeavyCheck(void* data) {
  auto* block = static_cast<kwValidation::dataForThread*>(static_cast<CommunicationThreadBlock*>(data)->data);
  block->code = block->heavy->performHeavyValidate(block->text);
}

}  // namespace

int kwTextParameterGui::heavyValidate() {
  kwValidation* heavy = validation() ? validation()->getHeavyValidation() : nullptr;
  if (!heavy) return 0;
  kwValidation::dataForThread block(heavy, widget_->valueAsText(), kwmsg::kHeavyCheckTimedOut);
  // A false return counts as a time-out, whatever code the block holds by then.
  if (!threadTimeoutDialog::runCommunicationThread(runHeavyCheck, block, nullptr, heavyTimeoutMs, 100))
    block.code = kwmsg::kHeavyCheckTimedOut;
  if (block.code) widget_->setDisabled(1);
  return static_cast<int>(block.code);
}

ND_Parm* kwTextParameterGui::sourceValue() {
  IString text;
  if (validateWidget(widget_) == 0) text = widget_->valueAsText();
  // A typed text that fails its check leaves text empty and so ends here, as does an empty text
  // that passes. The default is converted below like typed text, so it must be given in display
  // form.
  if (!text.length()) text = defaultText;
  if (converter()) converter()->toSource(text);
  setParameterValueText(valueRecord_, text);
  valueRecord_->parmType = static_cast<par_type>(parameterKind_);
  return valueRecord_;
}

void kwTextParameterGui::selected(long) {
  // A selection made while a refresh fills the list is no user choice, and committing it would
  // write back the value being shown.
  if (!refreshing) changed(widget_, 0);
}

void kwTextParameterGui::showValidationError(unsigned long code) {
  showValidationCode(static_cast<unsigned>(code), widget_->valueAsText(), "", "", "", 0);
}

// ---- kwIntegerParameterGui ------------------------------------------------

kwIntegerParameterGui::kwIntegerParameterGui(pngComponent* owner, kwWidget* widget, kwHandler* editHandler,
                                             kwValidation* validation, kwValueConverter* converter)
    : kwSimpleParameterGui(owner, widget, editHandler, validation, converter) {
  // A handler the caller has already set is kept; otherwise the widget gets the range check.
  if (widget && widget->isA(kwSpinControl::kwSpinControlkwSpinControl) && !widget->handler())
    widget->setHandler(new kwSpinCheckHandler(this));
}

int kwIntegerParameterGui::validateWidget(kwWidget* w) {
  if (w && w != widget_) return 0;
  if (widget_->isA(kwSpinControl::kwSpinControlkwSpinControl)) {
    auto* spin = static_cast<kwSpinControl*>(widget_)->spin();
    const long v = widget_->valueAsInteger();
    // Both limits are allowed: with 1 to 10, the values 1 and 10 go on to the validation object,
    // while 11 stops here.
    if (v < spin->lower() || v > spin->upper()) {
      widget_->setDisabled(1);
      return static_cast<int>(kwmsg::kNumberOutOfRange);
    }
  }
  return widget_->checkValue(validation());
}

void kwIntegerParameterGui::showValidationError(unsigned long code) {
  // These stay empty for a widget that is not a spin button, so the message then carries just the
  // text.
  IString low, high;
  if (widget_->isA(kwSpinControl::kwSpinControlkwSpinControl)) {
    auto* spin = static_cast<kwSpinControl*>(widget_)->spin();
    low = IString(std::to_string(spin->lower()));
    high = IString(std::to_string(spin->upper()));
  }
  showValidationCode(static_cast<unsigned>(code), widget_->valueAsText(), low, high, "", 0);
}
