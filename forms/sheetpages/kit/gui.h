// Parameter GUIs: they bind widgets to the value of one keyword parameter,
// show it, check it and hand every change to their owner component.
#pragma once

#include <functional>
#include <vector>

#include "forms/formmodel/formmodel.h"
#include "forms/sheetpages/kit/isa.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IWindow;
class kwHandler;
class kwValidation;
class kwValueConverter;
class kwWidget;
class pngComponent;

// Message ids of the kit's own checks.
namespace kwmsg {
constexpr unsigned long kNumberOutOfRange = 24025;   // value, lower, upper
constexpr unsigned long kHeavyCheckTimedOut = 24540; // value
}  // namespace kwmsg

class PLAT_TEST_EXPORT pngGui : public _isa_Root_ {
  KW_ISA_ROOT(pngGui)
 public:
  pngGui(pngComponent* owner, kwHandler* editHandler, kwValidation* validation, kwValueConverter* converter);
  // Makes this GUI the client of the handler and of every handler chained
  // behind it.
  void attachHandler(kwHandler* handler);
  pngGui(const pngGui&) = delete;
  pngGui& operator=(const pngGui&) = delete;
  ~pngGui() override;

  void add(kwWidget* item);
  int validate(kwWidget* widget, int withOwner);
  int validateHeavy();

  // Puts the items into their cells, then starts handling them.
  virtual void place();
  // The items' events reach the GUI (for items a page places itself).
  void startHandling();
  virtual kwValidation* validation() { return validation_; }
  virtual kwValueConverter* converter() { return converter_; }
  virtual void changed(kwWidget* widget, int reason);
  virtual void refresh(ND_Parm* value, int force);
  virtual void showValue(ND_Parm* value) = 0;
  virtual int heavyValidate();
  virtual int checkKey(char character, long keyData);
  virtual int validateWidget(kwWidget* widget) = 0;
  virtual int isWarning(unsigned long code);
  virtual ND_Parm* sourceValue() { return value(); }
  virtual ND_Parm* value() = 0;
  virtual void setEnabled(int flag);
  virtual void selected(long value) {}
  virtual void deselected(long value) {}
  virtual void buttonPressed(kwWidget* button) {}
  // The user clicked a radio button of the GUI that was selected already
  // (GUIs whose buttons act on every click take it as a press).
  virtual void radioClickedAgain(kwWidget* button) {}
  virtual void showValidationError(unsigned long code);

  // Shows a message id with its inserts in the properties window's
  // information area (0 clears it), through the sink the window installs.
  static void showValidationCode(unsigned int code, const IString insert1, const IString insert2,
                                 const IString insert3, const IString insert4, int beep);
  // While one lives the information area keeps the message it shows.
  struct MessageHold {
    MessageHold();
    ~MessageHold();
    MessageHold(const MessageHold&) = delete;
    MessageHold& operator=(const MessageHold&) = delete;
  };
  using MessageSink = std::function<void(unsigned int code, const std::vector<IString>& inserts)>;
  static void setMessageSink(MessageSink sink);
  // The window that owns the dialogs a GUI opens (the properties window
  // while it is open, else null); the window sets itself.
  static void setDialogOwner(IWindow* owner);
  static IWindow* dialogOwner();

  pngComponent* owner() const { return owner_; }
  void setOwner(pngComponent* o) { owner_ = o; }
  const std::vector<kwWidget*>& items() const { return items_; }
  int isRefreshing() const { return refreshing; }
  int isEnabled() const { return enabled; }
  int refreshWhenDisabled = 0;

 protected:
  // The frame of every refresh: nothing while disabled (unless forced) or
  // already refreshing; show runs with the refreshing flag set; a shown
  // value is then checked, or a forced one marks the widgets' state.
  void runRefresh(bool hasValue, int force, const std::function<void()>& show);
  pngComponent* owner_;
  std::vector<kwWidget*> items_;
  kwHandler* editHandler;
  kwHandler* buttonHandler = nullptr;
  kwValidation* validation_;
  kwValueConverter* converter_;
  int refreshing = 0;
  int enabled = 1;
};

class kwParameterGui : public pngGui {
  KW_ISA(kwParameterGui, pngGui)
 public:
  kwParameterGui(pngComponent* owner, kwHandler* editHandler, kwValidation* validation, kwValueConverter* converter);
  ~kwParameterGui() override;
  void place() override;
  void showValue(ND_Parm* value) override;
  virtual int parameterKind() { return parameterKind_; }
  virtual void updateParameterKind();
  ND_Parm* valueRecord() const { return valueRecord_; }

 protected:
  int parameterKind_ = 0;
  ND_Parm* valueRecord_;
};

// One value widget.
class kwSimpleParameterGui : public kwParameterGui {
  KW_ISA(kwSimpleParameterGui, kwParameterGui)
 public:
  kwSimpleParameterGui(pngComponent* owner, kwWidget* widget, kwHandler* editHandler, kwValidation* validation,
                       kwValueConverter* converter);
  void showValue(ND_Parm* value) override;
  int validateWidget(kwWidget* w) override;
  ND_Parm* value() override;
  kwWidget* widget() const { return widget_; }

 protected:
  kwWidget* widget_;
};

// One value in its widget with a companion widget (its label, its browse
// button) that is shown, enabled and disabled with it; the GUI's own handler
// serves the first widget.
class kwTwoWidgetGui : public kwSimpleParameterGui {
 public:
  kwTwoWidgetGui(pngComponent* owner, kwValueConverter* converter, kwWidget* first, kwWidget* second);
  void place() override;
  kwWidget* secondWidget() const { return second_; }

 private:
  kwWidget* second_;
};

// A text value; the heavy check of its validation object runs on a worker
// under the client's time-out guard.
class PLAT_TEST_EXPORT kwTextParameterGui : public kwSimpleParameterGui {
  KW_ISA(kwTextParameterGui, kwSimpleParameterGui)
 public:
  using kwSimpleParameterGui::kwSimpleParameterGui;
  int heavyValidate() override;
  void showValidationError(unsigned long code) override;
  // The text written for a new parameter: the typed text when it passes its
  // check, else the default text; in source form.
  ND_Parm* sourceValue() override;
  // A choice from a list: the text the handler put into the field commits.
  void selected(long) override;
  void setDefaultValue(const IString& text) { defaultText = text; }
  const IString& defaultValue() const { return defaultText; }
  // The guard's limit; the host must answer within it.
  static unsigned long heavyTimeoutMs;

 private:
  IString defaultText;
};

// A number in a spin button, checked against the button's limits; a spin
// button without a handler of its own gets one that checks every value as
// it is typed or spun.
class kwIntegerParameterGui : public kwSimpleParameterGui {
 public:
  kwIntegerParameterGui(pngComponent* owner, kwWidget* widget, kwHandler* editHandler, kwValidation* validation,
                        kwValueConverter* converter);
  int validateWidget(kwWidget* w) override;
  void showValidationError(unsigned long code) override;
};

// One selection widget (a list, a check box): a choice commits at once.
class kwChoiceParameterGui : public kwSimpleParameterGui {
 public:
  using kwSimpleParameterGui::kwSimpleParameterGui;
  void selected(long) override { changed(widget_, 0); }
  void deselected(long) override { changed(widget_, 0); }
};
