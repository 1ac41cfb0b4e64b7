// formexport: the dialog in which the user keeps named export styles and
// starts the export of the open design, and the entry exportHTML that shows
// it and then issues the designer frame's export command.
#pragma once

#include <memory>
#include <set>

#include "forms/formshell/exportsettings.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

// With quiet 0 the dialog first (-1 when it was closed without export);
// then command 4192 to the designer frame, and 0.
extern "C" PLAT_EXPORT int exportHTML(int quiet);

// A Browse button: the file dialog, and its result into the target.
class ExportBrowseButton : public IPushButton, public ICommandHandler {
public:
  // directoryMode 1: the chosen name up to and including its last "/".
  ExportBrowseButton(unsigned long id, IWindow* parent, IWindow* owner, IEntryField* target, const char* start,
                     int directoryMode);
  ~ExportBrowseButton() override;
  // The chosen name; empty when the dialog was cancelled.
  virtual IString browse();

protected:
  bool command(ICommandEvent& event) override;
  IWindow* owner_;
  IString start_;

private:
  IEntryField* target_;
  int directoryMode_;
};

class ExportListBrowseButton : public IPushButton, public ICommandHandler {
public:
  ExportListBrowseButton(unsigned long id, IWindow* parent, IWindow* owner, IComboBox* target, const char* start);
  ~ExportListBrowseButton() override;
  virtual IString browse();

protected:
  bool command(ICommandEvent& event) override;

private:
  IWindow* owner_;
  IComboBox* target_;
  IString start_;
};

class PLAT_EXPORT ExportDialog : public IFrameWindow, public ICommandHandler, public ISelectHandler,
                                      public IFocusHandler, public IEditHandler {
public:
  ExportDialog(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
               const IFrameWindow::Style& style, const char* title);
  ~ExportDialog() override;

  static IString defaultTitle();
  static IFrameWindow::Style defaultStyle();
  static IRectangle defaultFramingSpec();

  virtual bool styleEdited(IControlEvent& event);
  virtual bool createStyle();
  virtual bool deleteStyle();
  virtual bool exportAndClose();
  virtual bool closeWithoutExport();
  virtual bool ignoreCommand();

  int exportDeclined() const { return exportDeclined_; }
  const ExportSettings& editedSettings() const { return settings_; }
  int shownStyleIndex() const { return shownIndex_; }
  // The control of that id (for the tests' hands).
  IWindow* control(unsigned long id) const;
  // Marks a control changed, as the user's typing does.
  void markChanged(unsigned long id) { changed_.insert(id); }

protected:
  bool command(ICommandEvent& event) override;
  bool systemCommand(ICommandEvent& event) override;
  // The title bar's close: as the close button.
  bool defaultProcessing(IEvent& event) override;
  bool selected(IControlEvent& event) override;
  bool lostFocus(IControlEvent& event) override;
  bool edit(IControlEvent& event) override;

private:
  struct Controls;
  void fillStyleList();
  void showSettings(int index);
  void takeFields();
  void saveStyle();
  void keepSettings();
  void styleListEdited();
  bool takeChanged(unsigned long id);

  int exportDeclined_ = 1;
  ExportSettings settings_;
  int shownIndex_ = 0;
  int newStylePending_ = 0;
  bool filling_ = false;
  std::set<unsigned long> changed_;
  std::unique_ptr<Controls> c_;
};
