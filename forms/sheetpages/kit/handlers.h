// Handlers that attach the class library's handler parts to the controls of
// widgets and report what the user did to the parameter GUI that owns them.
#pragma once

#include <vector>

#include "forms/sheetpages/kit/isa.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/istring.h"

class kwWidget;
class pngGui;
class ISpinButton;

class kwHandler : public _isa_Root_ {
  KW_ISA_ROOT(kwHandler)
 public:
  explicit kwHandler(pngGui* client) : client(client) {}
  kwHandler(const kwHandler&) = delete;
  kwHandler& operator=(const kwHandler&) = delete;
  ~kwHandler() override;
  virtual void stop(kwWidget* widget);
  virtual void start(kwWidget* widget);
  // A widget takes this handler as its own.
  virtual void attachTo(kwWidget* widget) {}
  void append(kwHandler* h);
  kwHandler* nextHandler() const { return next; }
  void setClient(pngGui* c) { client = c; }
  int isActive() const { return active; }

 protected:
  pngGui* client;
  int active = 0;
  kwHandler* next = nullptr;
  int handling = 1;
};

class kwExternalHandler : public kwHandler {
  KW_ISA(kwExternalHandler, kwHandler)
 public:
  explicit kwExternalHandler(pngGui* client) : kwHandler(client) { widgets.reserve(100); }
  ~kwExternalHandler() override;
  void addWidget(kwWidget* w, int flag);
  const std::vector<kwWidget*>& served() const { return widgets; }

 protected:
  std::vector<kwWidget*> widgets;
};

// The handler every parameter GUI owns: selection, focus and edit parts.
class kwWidgetEventHandler : public kwExternalHandler {
 public:
  kwWidgetEventHandler(pngGui* client, int reportProgramChanges = 0, int keepEditKeys = 1,
                       int attachSelectToTextCombo = 0, int handleComboList = 0);
  ~kwWidgetEventHandler() override;
  void start(kwWidget* widget) override;
  void stop(kwWidget* widget) override;

  // The part callbacks (the parts below call them).
  bool onSelected(IWindow* window);
  // A radio button clicked while selected: told to the GUI.
  bool onSelectedAgain(IWindow* window);
  bool onFocusLost(IWindow* window);
  bool onSpinEnded(IWindow* window);
  // A change of an entry's text: the mask and template applied (unless
  // plain), then the GUI checks the widget and shows the result.
  bool onTextChanged(IWindow* window);
  bool onVirtualKey(IWindow* window, IKeyboardEvent::VirtualKey key);
  bool onCharacter(IWindow* window, char character);

  // Entries that follow a fixed template (a date or time sample such as
  // "  :  :  "): a deleted character gives way to the template's character
  // at its place, so the separators stay where they are.
  void setTemplate(const IString& text) { templateText = text; }
  // Per entry position a mask character: the cursor steps over an "R".
  void setMask(const IString& text) { maskText = text; }
  // A plain handler applies neither mask nor template.
  void setPlain(int on) { plain = on; }
  // Delete (backspace 0) or Backspace (1) in the widget's entry: 1 when the
  // key was handled so, 0 when the entry handles it.
  int deleteInTemplate(kwWidget* widget, int backspace);

 private:
  IString templateText, maskText;
  int plain = 0;
  kwWidget* widgetOf(IWindow* window) const;
  void attach(bool on);
  struct Parts;
  Parts* parts;
  int reportProgramChanges, keepEditKeys, attachSelectToTextCombo, handleComboList;
};

// Reports a pressed button of its widgets to its client.
class kwButtonCommandHandler : public kwExternalHandler {
 public:
  kwButtonCommandHandler(pngGui* client, kwWidget* first);
  ~kwButtonCommandHandler() override;
  void start(kwWidget* widget) override;
  void stop(kwWidget* widget) override;
  void attachCommandPart(IWindow* window);
  bool onCommand(unsigned long id);

 private:
  std::vector<IWindow*> buttonOwners() const;
  struct Part;
  Part* part;
  std::vector<IWindow*> extraWindows;
};

// A handler that serves one widget, the widget that owns it.
class kwSingleWidgetHandler : public kwHandler {
 public:
  kwSingleWidgetHandler(pngGui* client, int parameter) : kwHandler(client), parameter(parameter) {}
  void attachTo(kwWidget* w) override;
  kwWidget* servedWidget() const { return widget; }

 protected:
  kwWidget* widget = nullptr;
  int parameter;
};

// The highest number written with `digits` digits (at least one).
long kwDigitsLimit(int digits);
// Lets the spin button take any value of `digits` digits when typed, so a
// check can name a value beyond its range instead of the box changing it.
void kwTypeBeyondRange(ISpinButton& spin, int digits);
// Checks the spin button's value against its range and shows the result
// in the information area: 24025 with the value and the limits, or no
// message. True when in range.
bool kwShowSpinRange(ISpinButton& spin, int beep);

// Checks a spin button's value against its limits on every change: the
// spin is marked in error or cleared, and the result shown (24025 with the
// value and the limits, or no message). The control goes on with the event.
class kwSpinCheckHandler : public kwSingleWidgetHandler {
 public:
  explicit kwSpinCheckHandler(pngGui* gui);
  ~kwSpinCheckHandler() override;
  void start(kwWidget* w) override;
  void stop(kwWidget* w) override;
  bool onEdit();

 private:
  struct Part;
  Part* part;
};