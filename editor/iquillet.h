// The editor's classes for programs that embed it: an editor window inside
// one of their own windows (`IQuilletWindow`), a view of a document in it
// (`IQuilletView`), and the editor instance (`IQuilletInstance`). Commands
// and queries are those of the editor's command language (docs/platform.md).
#pragma once

#include <map>
#include <memory>

#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace editor {
class View;
}
namespace merrowedit {
class EditArea;
}

class IQuilletView;

class PLAT_EXPORT IQuilletInstance {
public:
  explicit IQuilletInstance(const IString& name);
  virtual ~IQuilletInstance();
  // A view of this instance was made.
  virtual void viewCreated(IQuilletView* view);
  const IString& name() const { return name_; }

private:
  IString name_;
};

// An edit area as a window of the class library. The view it shows answers
// this window's handle to EditQueryCurrentView and the query "WINDOWID", so
// plug-ins and extensions find it with IWindow::windowWithHandle. A null
// parent makes a window whose edit area a program places in its own layout
// (the program "MERROWEDIT" does).
class PLAT_EXPORT IQuilletWindow : public IWindow {
public:
  IQuilletWindow(unsigned long id, IWindow* parent, IWindow* owner = nullptr, bool popUpMenu = false,
                 bool menuBar = false, const char* title = nullptr, bool scrollBars = false,
                 const char* statusText = nullptr, const IRectangle& rect = IRectangle(), unsigned long style = 0);
  ~IQuilletWindow() override;
  // The window that takes the keyboard focus.
  IWindow* clientWindow() { return this; }
  // Shows this view (null: nothing) and follows its changes.
  void showView(IQuilletView* view);
  // Shows a view of the editor (null: nothing), with or without an IQuilletView.
  void showEditorView(editor::View* view);
  merrowedit::EditArea* area() const { return area_; }
  // The IQuilletView of an editor view this window shows that no program
  // made one for (IQuilletView::currentView answers it).
  IQuilletView* adoptedView(editor::View* view);

private:
  merrowedit::EditArea* area_;
  editor::View* shown_ = nullptr;
  std::map<editor::View*, std::unique_ptr<IQuilletView>> adopted_;
  int listener_ = 0;
};

class PLAT_EXPORT IQuilletView {
public:
  static const unsigned long defaultProfileOpts;

  // Opens the file in the editor (a new document when it does not exist)
  // and shows it in the window. The document type is the language profile
  // ("DSPF400"), empty to take it from the file's source type. The sequence
  // texts are accepted: a file whose lines all start with 12 digits keeps
  // them as each line's sequence number and date.
  IQuilletView(const char* fileName, IQuilletWindow* window, const char* docType = nullptr,
               unsigned long profileOpts = defaultProfileOpts, const char* profile = nullptr, int count = 1,
               const char* sequenceText = nullptr, const char* sequenceFormat = nullptr);
  // Closes the document without saving, and leaves the window empty.
  virtual ~IQuilletView();
  IQuilletView(const IQuilletView&) = delete;
  IQuilletView& operator=(const IQuilletView&) = delete;

  // A command on this view; `lasterror` then gives its result (0 success).
  IQuilletView& doit(const char* command);
  IQuilletView& doit(const char* command, const char* parameters);
  IString& query(const char* name, IString& value);
  int lasterror() const { return lastError_; }
  IQuilletWindow* quilletWindow() const { return window_; }
  editor::View* editorView() const { return view_; }

  // The view of the editor's current document: the IQuilletView made for it,
  // else one for the IQuilletWindow that shows it; null when no window does.
  static IQuilletView* currentView();
  // Selects the editor instance by name (there is one per process).
  static void setInstance(const IString& name);
  // A command or query on the current document: negative results are failures.
  static int quilletDoit(const char* command);
  static int quilletDoit(const char* command, const char* parameters);
  static int quilletQuery(const char* name, IString& value);

private:
  friend class IQuilletWindow;
  // A view of a document the editor already holds; it does not close it.
  IQuilletView(editor::View* view, IQuilletWindow* window);

  editor::View* view_ = nullptr;
  IQuilletWindow* window_;
  int lastError_ = 0;
  bool owner_ = true;  // the document closes with this object
};
