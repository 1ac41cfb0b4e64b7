// The live parts the library serves: frame window, push button, entry
// field and static text. Each owns its window control and its handlers and
// routes what happens to it as named part events.
#pragma once

#include <memory>
#include <optional>

#include "gui/controlkit/fields/entryfield.h"
#include "gui/controlkit/media/agraphicbutton.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/imenu.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/dragdrop.h"

namespace partrun {

// The arguments every live part's constructor takes first.
struct PartSetting {
  TControl* descriptor;
  PartObject* partObject;
  IString parentName;
  IString partName;
  std::uint32_t id;
  IWindow* parentWindow;
  IWindow* ownerWindow;
  ComponentObject* component;
};

// A drawn window's style pair: the class library's window style word and
// its extended word. A window made with a pair without the visible style
// starts hidden, as a canvas does.
struct WindowStylePair {
  std::uint32_t style = 0;
  std::uint32_t extendedStyle = 0;
  // Hides the new window unless the pair says it is visible.
  void applyTo(IWindow& window) const;
};

// Routes one window event of a part as a named part event.
PLAT_TEST_EXPORT std::int32_t routeNamed(DControlBase& part, const char* eventName, const IEvent& windowEvent);

// PRESS of a button part. With `validate` exactly 1 the button's sibling
// windows are asked first, in order, whether what they hold is valid; the
// first that is not shows its message, gets the focus, and PRESS is not
// fired (answer 1).
PLAT_TEST_EXPORT std::int32_t pressAfterSiblingCheck(DControlBase& button, const IEvent& windowEvent,
                                                     std::uint32_t validate);

// A label as shown: resolved through the component (a text reference or a
// translation) when there is one, "~" before a letter shown as the window
// system's mnemonic mark.
PLAT_TEST_EXPORT IString labelText(ComponentObject* component, const IString& text);
// The text with each "~" turned into the window system's mnemonic mark.
PLAT_TEST_EXPORT IString mnemonicMarks(const IString& text);

class FrameServices;
}  // namespace partrun
class QCursor;
class QObject;
namespace partrun {

class PLAT_TEST_EXPORT FrameWindowDControl : public DControlBase {
public:
  // The frame takes the class library's default frame style with `style`
  // added; `extendedStyle` holds the frame styles of partstyle.h.
  FrameWindowDControl(const PartSetting& setting, const IRectangle& rect, const IString& title,
                      std::uint32_t style = 0, std::uint32_t extendedStyle = 0, std::int32_t contextHelp = 0);
  ~FrameWindowDControl() override;
  IWindow* window() override { return frame_.get(); }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void attachOptionalHandlers() override;
  void setTerminateOnClose(std::int32_t flag) { terminateOnClose_ = flag; }
  std::int32_t terminateOnClose() const { return terminateOnClose_; }
  void centerWindow();
  // The title: a frame with a title bar shows the text as a label
  // (labelText); a frame without one answers an empty title and keeps it.
  void setTitleText(const IString& text);
  IString titleText() const;
  // The hover text registered for a window of the frame (event 2040).
  IString tipTextFor(IWindowHandle window) const;
  // Tips, help, the status area and the progress bar (framehelp.h).
  FrameServices& services() { return *services_; }
  void enableContextHelp();
  void attachHelpHandler();
  void setFocusHelp();
  std::uint32_t style() const { return style_; }
  std::uint32_t extendedStyle() const { return extendedStyle_; }
  // The hidden window that owns a frame kept off the task list; the part owns it.
  void setTaskListHider(std::unique_ptr<IFrameWindow> hider);
  IFrameWindow* taskListHider() const { return taskListHider_.get(); }
  // The accelerator table of the frame's id, when its style asks for it.
  IAccelerator* accelerator() const { return accelerator_.get(); }

private:
  class FrameEventHandler;
  // The icon and the accelerator table of the frame's id that the
  // extended style asks for, from the application's resources.
  void loadResources(std::uint32_t id);
  // What the frame's rectangle holds above its window: its title bar, if any.
  std::int32_t titleBarHeight() const;
  // TOP, REFRESH, the mouse pointer and its file, the icon file.
  std::int32_t setFrameWindowAttribute(const char* name, VUV_ATTR_TYPE* type, void* value);
  std::unique_ptr<QCursor> filePointer_;
  std::unique_ptr<IFrameWindow> taskListHider_;
  std::unique_ptr<IFrameWindow> frame_;
  std::unique_ptr<FrameEventHandler> handler_;
  std::unique_ptr<FrameServices> services_;
  std::unique_ptr<IAccelerator> accelerator_;
  std::int32_t terminateOnClose_ = 0;
  // The size before the resize while RESIZE is handled.
  std::optional<ISize> sizeBeforeResize_;
  std::uint32_t style_ = 0;
  std::uint32_t extendedStyle_ = 0;
};

class PLAT_TEST_EXPORT PushButtonDControl : public DControlBase {
public:
  PushButtonDControl(const PartSetting& setting, const IRectangle& rect, const IString& label);
  ~PushButtonDControl() override;
  IWindow* window() override { return button_.get(); }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void setValidate(std::int32_t flag) { validate_ = flag; }
  std::int32_t validate() const { return validate_; }
  void attachOptionalHandlers() override;
  // A program links the button through ADDLINK and REMOVELINK.
  bool servesLinkRows() const override { return true; }
  // As a link source the button offers its text ("STRING") and 0 ("INDEX",
  // "VALUE"); as a target it takes the source's text.
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void linkReceived(controlkit::DEvent* event) override;
  // The text shown: a "*" reference goes through the component.
  void setLabel(const IString& text);

private:
  class ClickHandler;
  std::unique_ptr<controlkit::ColourPushButton> button_;
  std::unique_ptr<ClickHandler> handler_;
  std::int32_t validate_ = 0;
};

class PLAT_TEST_EXPORT EntryFieldDControl : public DControlBase {
public:
  struct HostField {
    unsigned short dataType, length, decimals, editType;
    char editCode;
    unsigned short modifier;
    IString editWord, placeholder;
    char decimalMark, thousandsMark;
    IString currency;
    unsigned short validity, comparison;
    IString compValue, rangeMin, rangeMax;
  };
  EntryFieldDControl(const PartSetting& setting, const IRectangle& rect, const HostField& field);
  ~EntryFieldDControl() override;
  IWindow* window() override { return field_.get(); }
  controlkit::AEntryField& field() { return *field_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void attachOptionalHandlers() override;
  // Linked parts read "STRING" (the text) and "VALUE" (the text when it is
  // all digits); a link received sets the text from the sender's "STRING";
  // a new target hears of the text at once.
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void linkReceived(controlkit::DEvent* event) override;
  void addLinkTarget(DControl* target) override;
  // The message shown when a button's check finds the field's value
  // invalid: empty for the run time's own, "*MSGnnnn" a message reference.
  void setValidationMessage(const IString& text) { validationMessage_ = text; }
  // The attribute that carries the field's value, answered for "IOFIELD".
  void setIoField(const IString& name) { ioField_ = name; }
  const IString& validationMessage() const { return validationMessage_; }
  // Once each: a drag carries the field's text; a drop fires "DROP".
  void enableDrag();
  void enableDrop();
  // The stored part's switches: the whole text selected when the field
  // gets the focus; the value checked (its message shown and the focus
  // kept) and shown again in its edited form when the field is left.
  void setAutoSelect(std::int32_t on) { autoSelect_ = on; }
  void setLeaveChecks(std::int32_t check, std::int32_t redisplay) {
    checkOnLeave_ = check;
    redisplayOnLeave_ = redisplay;
  }

private:
  class FieldEventHandler;
  class FocusWatch;
  class WholeTextOnDoubleClick;
  std::unique_ptr<controlkit::AEntryField> field_;
  std::unique_ptr<FieldEventHandler> handler_;
  std::unique_ptr<FocusWatch> focus_;
  // A double click no action took selects the whole text.
  std::unique_ptr<WholeTextOnDoubleClick> wholeText_;
  std::unique_ptr<VDropHandler> drop_;  // text dropped on the field: "DROP"
  std::unique_ptr<PartDragDrop> dragDrop_;
  HostField host_;
  // Refuses a paste into a numeric field that holds no number, with the run
  // time's message.
  std::unique_ptr<QObject> pasteCheck_;
  IString validationMessage_;
  IString ioField_;
  std::int32_t autoSelect_ = 0, cursorAtEnd_ = 0, checkOnLeave_ = 0, redisplayOnLeave_ = 0;
  // Set by event 2027 with 1, cleared with 2: the field's leaving checks nothing.
  bool ignoreLeaving_ = false;
  // The text linked parts last heard of: told again when the field is left
  // or set with another text. Unset until the field first gets the focus.
  std::optional<IString> lastText_;
  // The selection the program asked for, from 1; the end is inclusive.
  std::uint32_t selectionStart_ = 1, selectionEnd_ = 100000;
  // Tells the linked parts when the text is not the one they last heard of.
  void notifyWhenChanged();
  void selectAsked();
};

class PLAT_TEST_EXPORT StaticTextDControl : public DControlBase {
public:
  // `ioField` names the attribute that carries the text's value.
  StaticTextDControl(const PartSetting& setting, const IString& ioField, const IRectangle& rect,
                     const EntryFieldDControl::HostField& field);
  ~StaticTextDControl() override;
  IWindow* window() override { return text_.get(); }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  // 0 when the text does not read as the part's field (unless not
  // `checked`); a changed text tells the linked parts.
  std::int32_t setLabel(const IString& text, bool checked = true);
  void attachOptionalHandlers() override;
  // As a link source the text offers "STRING"; a new target hears of it at
  // once; as a target it takes the source's text.
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void addLinkTarget(DControl* target) override;
  void linkReceived(controlkit::DEvent* event) override;
  void enableDrag();
  void enableDrop();
  // Not 0: a text dropped on the part is also shown.
  void setAuxiliaryFlag(std::int32_t value) { showsDrops_ = value; }

private:
  // Refreshes the text and the place it covers in its parent.
  void repaint();
  std::unique_ptr<controlkit::AStaticText> text_;
  std::unique_ptr<PartDragDrop> dragDrop_;
  std::int32_t showsDrops_ = 1;    // a dropped text is also shown
  std::uint32_t dataType_, dataLength_, decimals_;
  IString ioField_;
};
// The static text part under its own name.
using VStaticText = StaticTextDControl;

}  // namespace partrun
