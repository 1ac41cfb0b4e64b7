// Tool bars: rows of picture buttons above a frame's client, and the
// fly-over help that names a button while the pointer rests on it (short
// text beside the pointer, long text in the window's status line).
#pragma once
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/classlib/gui/controls/icontrols.h"
#include "platform/classlib/gui/ground/iresourceid.h"
#include "platform/win/exports.h"

class IFrameWindow;
class IToolBarButton;

class PLAT_EXPORT IToolBar : public IControl {
public:
  // A bar of the frame, placed by the frame's owner as an extension.
  IToolBar(unsigned long id, IFrameWindow* frame);
  ~IToolBar() override;
  IToolBar& addAsFirst(IToolBarButton* button);
  IToolBar& addAsLast(IToolBarButton* button);
  // Appends the button; one that starts a group stands apart from the
  // button before it.
  IToolBar& addAsLast(IToolBarButton* button, bool startsGroup);
  // Puts the button right behind another one shown on the bar.
  IToolBar& addAfter(IToolBarButton* button, IToolBarButton* after);
  // Takes the button off the bar (it lives on, hidden).
  IToolBar& remove(IToolBarButton* button);
  // The ids of the buttons shown, in order.
  std::vector<unsigned long> buttonIds() const;
  // How the buttons show: the setting is kept for the bar's owner.
  IToolBar& setButtonStyle(unsigned long style);
  unsigned long buttonStyle() const { return style_; }
  // What the buttons show: their picture, their text, or both (a button
  // without a picture shows its text in every view).
  enum ButtonView : unsigned long { pictureOnly = 0, textOnly = 1, pictureAndText = 2 };
  IToolBar& setButtonView(unsigned long view);
  unsigned long buttonView() const { return view_; }
  // The buttons wrap into this many rows (at least 1), as evenly as they go.
  IToolBar& setRows(unsigned long rows);
  unsigned long rows() const { return rows_; }
  // The width the bar needs to show every button at its present rows.
  unsigned long minimumWidth() const;
  // One row, and more (up to `most`) while the buttons need more than the
  // width: every button stays in sight on a narrow window.
  IToolBar& fitRows(long width, unsigned long most);

private:
  void layOut();
  std::vector<IToolBarButton*> shown_;
  std::set<const IToolBarButton*> groupStarts_;
  unsigned long style_ = 0;
  unsigned long view_ = pictureOnly;
  unsigned long rows_ = 1;
};

// A button of a tool bar: clicking it sends its id as a command to its owner.
// It shows the bitmap of the application's resource library with its bitmap
// id, or its text where the library has no such bitmap.
class PLAT_EXPORT IToolBarButton : public IControl {
public:
  IToolBarButton(unsigned long id, IToolBar* toolBar, IWindow* owner, unsigned long bitmapId = 0);
  IToolBarButton& setBitmap(unsigned long bitmapId);
  // The bitmap of a given resource library (the application's when the id
  // names none).
  IToolBarButton& setBitmap(const IResourceId& bitmapId);
  unsigned long bitmap() const { return bitmap_; }
  bool hasPicture() const { return hasPicture_; }
  // Shows picture, text or both as the bar's view asks.
  IToolBarButton& showAs(unsigned long view);
  IString text() const override;
  IToolBarButton& setText(const IString& text) override;
  IToolBarButton& click();

private:
  unsigned long bitmap_ = 0;
  bool hasPicture_ = false;
  unsigned long view_ = IToolBar::pictureOnly;
};

// A tool-bar style button placed anywhere (a canvas cell, not only a
// frame's tool bar) that latches: a click puts it down or lets it up and
// sends its id as a command to its owner. It shows the bitmap with its
// bitmap id of the application's resource library, or its text.
class PLAT_EXPORT ILatchButton : public IControl {
public:
  ILatchButton(unsigned long id, IWindow* parent, IWindow* owner = nullptr, unsigned long bitmapId = 0,
               const IString& text = IString());
  bool hasPicture() const { return hasPicture_; }
  IString text() const override;
  ILatchButton& setText(const IString& text) override;
  bool isLatched() const;
  // Down or up without a command.
  ILatchButton& setLatched(bool latched);
  // As the user's click: the state turns and the owner gets the command.
  ILatchButton& click();

private:
  bool hasPicture_ = false;
};

class PLAT_EXPORT IFlyOverHelpHandler {
public:
  IFlyOverHelpHandler(unsigned long initialDelay, unsigned long delay);
  ~IFlyOverHelpHandler();
  IFlyOverHelpHandler(const IFlyOverHelpHandler&) = delete;
  IFlyOverHelpHandler& operator=(const IFlyOverHelpHandler&) = delete;

  // A window without texts of its own gets the strings of the application's
  // resource library with its id plus these offsets.
  IFlyOverHelpHandler& setFlyTextStringTableOffset(long offset);
  IFlyOverHelpHandler& setLongStringTableOffset(long offset);
  IFlyOverHelpHandler& setHelpText(const IWindowHandle& window, const IString& flyText, const IString& longText);
  IFlyOverHelpHandler& setHelpText(const IWindowHandle& window, unsigned long flyTextId, unsigned long longTextId);

  // The window whose text shows the long text (the short one where a window
  // has no long text) while the pointer is over a window with texts; its
  // text before comes back when the pointer leaves. Null: that of a handler
  // over a window further up, if any.
  IFlyOverHelpHandler& setLongTextControl(IWindow* window);
  IWindow* longTextControl() const { return longTextControl_; }

  // Shows the texts over the child windows of the window (a tool bar's
  // buttons) and over any window further down that has texts of its own.
  IFlyOverHelpHandler& handleEventsFor(IWindow* window);
  IFlyOverHelpHandler& stopHandlingEventsFor(IWindow* window);
  bool isHandling(const IWindow* window) const;

  // What a window under the pointer shows now (empty when not handled).
  IString flyText(const IWindow& window) const;
  IString longText(const IWindow& window) const;

private:
  struct Texts {
    IString fly, longText;
    unsigned long flyId = 0, longId = 0;
  };
  IString textOf(const IWindow& window, bool fly) const;
  class Watch;
  bool isShownOver(const IWindow& window) const;  // below a handled window
  void apply(IWindow* window, bool on) const;
  void applyBelow(IWindow* window, bool on, bool directChild) const;
  void pointerEntered(const IWindow& window);
  void pointerLeft();
  IWindow* longTextControlFor(const IWindow& window) const;
  // Handlers that show a text in this handler's window take it back.
  void releaseLongTextControl();
  long flyOffset_ = 0, longOffset_ = 0;
  std::map<unsigned long, Texts> texts_;  // by window handle
  std::vector<IWindow*> handled_;
  IWindow* longTextControl_ = nullptr;
  IWindow* shownIn_ = nullptr;
  std::unique_ptr<Watch> watch_;
  IString shownLongText_, textBefore_;
  bool showing_ = false;
};
