// The standard file dialog: the user picks a file of the workstation, or
// types its name, starting from the name the settings give. Like the class
// library's own, the constructor shows the dialog modally; pressedOK() and
// fileName() tell the outcome afterwards.
#pragma once

#include <memory>

#include "platform/classlib/gui/frames/iframe.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class PLAT_EXPORT IFileDialog : public IFrameWindow {
public:
  class Settings {
  public:
    // (No member initialisers: the dialog's default argument builds one.)
    Settings() : saveAs_(false), mustExist_(false) {}
    // The name the dialog starts with: a file, a directory, or a directory
    // and a pattern of names ("*.rpg"); empty starts in the current directory.
    Settings& setFileName(const IString& name);
    Settings& setTitle(const IString& title);
    // The form: open (the default; titled "Open", its button "OK") or save
    // (titled "Save As", its button "Save"). Both take a name typed that
    // no file has yet.
    Settings& setOpenDialog();
    Settings& setSaveAsDialog();
    // The filter the dialog offers under "Files of type:": its description
    // and the pattern of the names it lists (used when the starting name
    // holds no pattern of its own).
    Settings& setFilter(const IString& description, const IString& pattern);
    // Only the name of a file that exists is taken; any other is refused
    // with a message and the dialog stays.
    Settings& setFileMustExist(bool on = true);
    // The extension ("ico", without the dot) a name typed without one takes.
    Settings& setDefaultExtension(const IString& extension);
    bool isSaveAsDialog() const { return saveAs_; }
    bool isFileMustExist() const { return mustExist_; }
    IString defaultExtension() const { return defaultExtension_; }
    IString fileName() const { return fileName_; }
    IString title() const { return title_; }
    IString filterDescription() const { return filterDescription_; }
    IString filterPattern() const { return filterPattern_; }

  private:
    IString fileName_;
    IString title_;
    IString filterDescription_;
    IString filterPattern_;
    IString defaultExtension_;
    bool saveAs_;
    bool mustExist_;
  };

  // Ids of the controls, for callers that answer the dialog themselves.
  static constexpr unsigned long kNameField = 101;
  static constexpr unsigned long kList = 103;
  static constexpr unsigned long kFilterList = 105;
  static constexpr unsigned long kOK = 1;
  static constexpr unsigned long kCancel = 2;

  IFileDialog(IWindow* parent, IWindow* owner, const Settings& settings = Settings());
  ~IFileDialog() override;

  bool pressedOK() const { return ok_; }
  // The chosen file's full name; empty after Cancel.
  IString fileName() const { return chosen_; }
  // The directory listed now.
  IString directory() const;

private:
  struct Parts;
  void list(const IString& directory, const IString& pattern);
  void picked(unsigned long index, bool entered);
  void pressedOk();
  bool ok_ = false;
  bool mustExist_ = false;
  std::string defaultExtension_;
  IString chosen_;
  std::unique_ptr<Parts> parts_;
};
