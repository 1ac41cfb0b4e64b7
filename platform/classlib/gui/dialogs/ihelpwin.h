// The help window: shows help panels by number from help libraries.
//
// A help library is a text file of panels; a line ".panel <number> [title]"
// starts a panel and the lines up to the next such line are its HTML body.
// A line ".topic NAME" inside a panel gives it a topic name, by which
// showTopic finds it. Libraries can be joined by plain concatenation. A library is named by a
// path, or by a bare name that is looked up (without case) in the help
// folder of the install tree.
#pragma once
#include <memory>

#include "platform/classlib/istring.h"
#include "platform/classlib/gui/ground/iresourceid.h"
#include "platform/classlib/gui/windows/iwindow.h"
#include "platform/win/exports.h"

class IFrameWindow;

class PLAT_EXPORT IHTMLHelpWindow {
public:
  using Style = unsigned long;
  static Style defaultStyle() { return 0; }
  struct Settings {
    IString title;
    IString libraries;  // blank-separated
  };

  // A help window for the frame (none: a window of its own). While the frame
  // lives, its help window stays with it, also after this object is gone:
  // IHTMLHelpWindow(frame handle) and helpWindow(frame) reach it again.
  explicit IHTMLHelpWindow(IFrameWindow* associatedFrame = nullptr,
                           const Style& style = defaultStyle());
  IHTMLHelpWindow(const Settings& settings, IFrameWindow* associatedFrame = nullptr,
                  const Style& style = defaultStyle());
  // A help window whose help table (window id -> help panel) is that
  // HELPTABLE resource; IAccessError when the library or table is missing.
  IHTMLHelpWindow(const IResourceId& helpTable, IFrameWindow* associatedFrame = nullptr,
                  const Style& style = defaultStyle());
  // The help window associated with the window of that handle (a new one
  // associated with it when it has none).
  explicit IHTMLHelpWindow(const IWindowHandle& window);
  virtual ~IHTMLHelpWindow();
  IHTMLHelpWindow(const IHTMLHelpWindow&) = delete;
  IHTMLHelpWindow& operator=(const IHTMLHelpWindow&) = delete;

  // Adds blank-separated libraries, a name with blanks in double quotes
  // (a quote inside written twice); IAccessError when one cannot be read or
  // is not a help library (the ones before it stay added).
  virtual IHTMLHelpWindow& addLibraries(const char* names);
  IHTMLHelpWindow& setTitle(const IString& title);
  IString title() const;
  IHTMLHelpWindow& setAssociatedWindow(IWindow* window);
  // Serves a further window as well (a window of the program without a
  // help window of its own), the associated window keeping it:
  // helpWindow() of that window or of a window inside it finds this help
  // window, and its showActiveHelp() looks at the focus in that window. The
  // further window takes its part with it when it goes.
  IHTMLHelpWindow& addAssociatedWindow(IWindow* window);

  // Replaces the help table; IAccessError as for the constructor.
  IHTMLHelpWindow& setHelpTable(const IResourceId& helpTable);
  // The window's own help panel or the one the help table gives it, else
  // its nearest parent's; 0 when none has one.
  unsigned long helpPanelFor(const IWindow& window) const;
  // Shows the panel of that window (helpPanelFor); IInvalidParameter when
  // it has none or no library holds it.
  IHTMLHelpWindow& showHelpFor(const IWindow& window);
  // Help for the active window: the panel of the window in the associated
  // window that has the focus (or had it last), else of the associated
  // window itself.
  IHTMLHelpWindow& showActiveHelp();
  // The panel showActiveHelp shows when neither the window in focus nor the
  // associated window has one of its own (0: none, which is refused).
  IHTMLHelpWindow& setSubitemNotFoundPanel(unsigned long panelId);

  bool hasPanel(unsigned long panelId) const;
  // The HTML of a panel; IInvalidParameter when no library has it.
  IString panelText(unsigned long panelId) const;
  // Shows the panel in the help window; IInvalidParameter when unknown.
  IHTMLHelpWindow& show(unsigned long panelId);
  // Shows the contents of the libraries: every panel's title in number
  // order, each a link that shows its panel. The help window is then owned
  // by `owner` (stays above its window); none: by no window.
  IHTMLHelpWindow& showContents(IWindow* owner = nullptr);
  // Shows the panel of that topic name in the library (added to this
  // window's panels); IAccessError when the library cannot be read,
  // IInvalidParameter when it has no such topic.
  IHTMLHelpWindow& showTopic(const IString& library, const IString& topic);
  IHTMLHelpWindow& hide();
  bool isVisible() const;
  // The panel shown last (0 before any and while the contents show).
  unsigned long shownPanel() const;
  // The window that shows the panels (for pictures of it).
  IWindow& window();

  // The help window of a window: the one associated with it, its frame or
  // one of its owners; null when there is none.
  static IHTMLHelpWindow* helpWindow(const IWindow* window);

  struct Impl;

private:
  IHTMLHelpWindow(std::shared_ptr<Impl> impl, IWindow* served);
  std::shared_ptr<Impl> impl_;
  IWindow* served_ = nullptr;  // a further window this object stands for
};
using IHelpWindow = IHTMLHelpWindow;
