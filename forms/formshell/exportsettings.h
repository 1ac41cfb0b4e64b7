// Export styles: the directories, names, files and switches of an export of
// a design, kept by name in the designer's settings; and the list of source
// files of an unattended conversion run.
#pragma once

#include <deque>
#include <memory>

#include "base/toolbase.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

// Name, conversion factory class and converter class of the default export.
extern const char* const defaultExportName;
extern const char* const defaultExportFactoryClass;
extern const char* const defaultExportConverterClass;

class PLAT_EXPORT ExportSettings {
public:
  explicit ExportSettings(const IString& style);
  virtual ~ExportSettings();

  // "Default Export Style": never stored, always the defaults.
  static IString defaultStyle();

  IString jspDirectory() const { return jspDirectory_; }
  IString javaDirectory() const { return javaDirectory_; }
  IString beanDirectory() const { return beanDirectory_; }
  IString applName() const { return applName_; }
  IString pgmName() const { return pgmName_; }
  IString userClass() const { return userClass_; }
  IString styleFile() const { return styleFile_; }
  IString waveFile() const { return waveFile_; }
  IString logFileName() const { return logFileName_; }
  int logFile() const { return logFile_; }
  int browseExport() const { return browseExport_; }
  int compileExport() const { return compileExport_; }
  int ddsComments() const { return ddsComments_; }
  int ignoreErrors() const { return ignoreErrors_; }
  int optionsChanged() const { return optionsChanged_; }
  IString styleName() const { return styleName_; }

  // Every setter but setStyleName and setOptionsChanged marks the options
  // changed.
  void setJspDirectory(IString v);
  void setJavaDirectory(IString v);
  void setBeanDirectory(IString v);
  void setApplName(IString v);
  void setPgmName(IString v);
  void setUserClass(IString v);
  void setStyleFile(IString v);
  void setWaveFile(IString v);
  void setLogFileName(IString v);
  void setLogFile(int v);
  void setBrowseExport(int v);
  void setCompileExport(int v);
  void setDdsComments(int v);
  void setIgnoreErrors(int v);
  void setOptionsChanged(int v) { optionsChanged_ = v; }
  void setStyleName(const IString name) { styleName_ = name; }

  // The temporary directory followed by "\xml\".
  IString xmlDirectory() const;
  void initToDefaultSettings();
  // Loads the named style (empty: the style of the settings), or the
  // defaults when it is the default style or not stored.
  void setStyle(IString name);

private:
  friend class ExportSettingsProfile;
  IString jspDirectory_, javaDirectory_, beanDirectory_, applName_, pgmName_, userClass_,
      styleFile_, waveFile_, logFileName_;
  int logFile_ = 1, browseExport_ = 1, compileExport_ = 1, ddsComments_ = 1, ignoreErrors_ = 0,
      optionsChanged_ = 0;
  IString styleName_;
};

// The stored export styles, one section each.
class PLAT_EXPORT ExportSettingsProfile : public MerrowProfile {
public:
  ExportSettingsProfile();
  int styleExists(const IString& name) const;
  void setCurrentStyleName(const IString& name);
  IString retrieveKeyString(const IString& key) const;
  int retrieveKeyBoolean(const IString& key) const;
  void updateKeyString(const IString& key, const IString& value);
  // Writes every stored field and clears the options-changed mark.
  void updateStyle(ExportSettings& settings);
  // Leaves an existing style as it is.
  void addStyle(const IString& name, ExportSettings& settings);
  void removeStyle(const IString& name);
  // The style names, a NUL between two.
  IString stylesList() const;

private:
  IString current_;
};

// The source files of a conversion run: one name, or "+" and a list file
// with a name a line.
class PLAT_EXPORT ExportList {
public:
  explicit ExportList(IString spec);
  virtual ~ExportList();
  int isEmpty() const;
  // Takes the first name off the list; "" when there is none.
  IString nextFile();

private:
  std::unique_ptr<std::deque<IString>> files_;
};
