// buildflow: the build-flow project behind a designer project (its
// stand-in lives in standins/buildflow): the project file, its directory,
// title and file stub, whether it is temporary or non-GUI, and the build
// settings that a save under a new name carries over.
#pragma once

#include <memory>
#include <string>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IWindow;

class PLAT_EXPORT WkfIntegrate {
public:
  // Items of wkfGetProjectInfo.
  static constexpr int kProjectDirectory = 2;
  static constexpr int kTargetName = 3;
  static constexpr int kProjectFile = 4;
  // The project file name of a temporary project.
  static constexpr const char* kUntitled = "UNTITLED";

  // Opens the project of the file; a file that does not exist yet is a new
  // project of that name (written by wkfSaveProject). An empty name, or
  // "UNTITLED", opens the program's temporary project (a folder of its
  // own, kept until wkfuDeleteTempProject). Throws IAccessError when
  // the file cannot be read or is no project file.
  WkfIntegrate(IWindow* owner, const IString& projectFile);
  ~WkfIntegrate();
  WkfIntegrate(const WkfIntegrate&) = delete;
  WkfIntegrate& operator=(const WkfIntegrate&) = delete;

  IString wkfGetProjectInfo(int item) const;
  IString wkfGetProjectTitle() const;
  IString wkfGetProjectLocation() const;
  // The stub of the design document and its side files (upper case).
  IString wkfGetNylFileStub() const;
  int wkfIsItVCRTempProject() const;
  int wkfIsProjectNonGUI() const;
  // Makes the project a non-GUI one (1) or a GUI one (0); kept at the next
  // save of the project file.
  void wkfSetProjectNonGUI(int nonGui);
  // Non-zero when the folder exists and can be written.
  int wkfValidateDirectory(const IString& directory) const;

  IString wkfGetBuildOptions() const;
  // The options into `options`; non-zero when the build is to prompt for
  // them first (the key "promptbuildoptions", else while the project has
  // none stored).
  int wkfGetBuildOptions(IString& options) const;
  int wkfGetBuildOptionsJava(IString& options) const;
  void wkfSetBuildOptions(const IString& options);
  IString wkfGetBuildOptionsJava() const;
  void wkfSetBuildOptionsJava(const IString& options);
  IString wkfGetUserTestDir() const;
  void wkfSetUserTestDir(const IString& directory);
  IString wkfGetUserBuildCmd() const;
  void wkfSetUserBuildCmd(const IString& command);
  // The project organizer's window; 0, as no organizer runs beside the
  // designer here.
  unsigned long wkfProjectOrganizerHandle() const;
  // Build commands: kBuild and kBuildJava start the installed application
  // builder on the project file (not waited for), kRun and kRunJava the
  // built application of RT_WIN32 (RT_JAVA) under its stub's name. 0 when
  // started, else 1; other codes do nothing and answer 0.
  static constexpr int kBuild = 23732;
  static constexpr int kRun = 23741;
  static constexpr int kBuildJava = 23753;
  static constexpr int kRunJava = 23754;
  // kCompile runs the installed compiler stand-in on the program source
  // (STUB.WZN), its language library in a folder of its own that goes
  // again, and waits for it; the owner window is told to clear the errors
  // first (message 1576) and to show the events file STUB.EVT after
  // (1575). 0 when the compiler ran (whatever it found), else 1.
  static constexpr int kCompile = 23728;
  // kShowListing opens the listing of the last build (STUB.lst) read-only
  // in the installed source editor (not waited for); 1 when there is none.
  static constexpr int kShowListing = 23752;
  int wkfExecuteCommand(int code, int reserved);
  // The library's own dialogs, modal on the owner window: the build options
  // of a platform (1 the Windows targets, 2 Java) and the command parameters
  // of the built application, each one text; OK stores it in the project
  // file. 1 when stored, 0 when cancelled (or a temporary project, which has
  // no file), -1 when the project file could not be written (the setting
  // stays as it was).
  int wkfDisplayBuildOptions(int platform);
  int wkfDisplayCommandParameters();
  // Opens the project in the project organizer: the installed organizer
  // started on the project file (not waited for). 0 when started, else 1
  // (a temporary project, or no organizer installed).
  int wkfOpenProject();
  IString wkfGetCommandParameters() const;
  void wkfSetCommandParameters(const IString& parameters);

  // The build commands the project allows now, as bits of `options` (which
  // the caller fills with the bits it asks about): 1 run, 2 compile, 4
  // build, 8 Java run, 128 Java debug. A temporary project keeps only the
  // builds (they ask to save it first); a non-GUI project has no Java ones;
  // Java debug is never allowed (no Java debugger is installed).
  void wkfChkOptions(unsigned long& options) const;
  // Non-zero when the last build left its listing (STUB.lst) beside the
  // project file.
  int wkfDoesListingExist() const;
  // Non-zero for a project that makes an application: a GUI one, unless its
  // project file says "application=0".
  int wkfIsProjectAnApp() const;

  // Writes the project file (not for a temporary project) and makes the
  // target directory RT_WIN32 beside it; false when either fails.
  bool wkfSaveProject();

private:
  std::string value(const char* key) const;
  int compile();
  int storeSetting(const char* key, const std::string& text);
  struct Data;
  std::unique_ptr<Data> data_;
};

class PLAT_EXPORT WkfUtilities {
public:
  static int wkfuDoesSpecificFileExist(const IString& directory, const IString& fileName);
  // The value written after `option` in `options` (a quoted text without its
  // quotation marks, else the word up to the next blank or option) into
  // `value`; 0 when the option is not there. `kind` is kept for callers.
  static int wkfuGetOptionValue(int kind, const IString& option, const IString& options, IString& value);
  // Non-zero when the folder exists and can be written.
  static int wkfuValidateDirectory(const IString& directory);
  // Deletes the folder of the program's temporary project.
  static void wkfuDeleteTempProject();
};
