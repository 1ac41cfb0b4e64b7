// The designer program's command line: the file to open (a host member or a
// workstation file), the kind of a new file, the options of an unattended
// conversion run, and the help and exit requests.
#pragma once

#include <cstddef>

#include "base/toolbase.h"
#include "forms/formworkspace/nodes.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class SourceFilex;

// Where the file of a file spec lives.
enum SpecSystem_ : unsigned char { noSystem = 0, workstationFile = 1, libraryOnly = 2, hostMember = 3 };

// Field sizes of a split file spec, terminator included; a spec composed
// from the parts needs specSize bytes.
constexpr std::size_t librarySize = 9, hostFileSize = 11, memberSize = 255;
constexpr std::size_t specSize = 1 + 8 + 1 + 10 + 1 + 254 + 1;
// ParseFileSpec: a workstation spec that names a host file part too; a part
// too long for its field (nothing is split then).
constexpr unsigned short specHostFileOnLocal = 501, specPartTooLong = 502;

// Composes (empty spec) or splits "<LIBRARY/FILE>MEMBER", "<LOCAL>path" and
// plain paths; the library is cut to 8 characters. 0, or 502 when the file
// or member does not fit its field (the parts are left empty then).
PLAT_TEST_EXPORT unsigned short UtilParseFilespec(char* spec, char* library, char* file, char* member);
// Splits the spec and tells where the file lives; 0, 501 or 502.
PLAT_EXPORT unsigned short ParseFileSpec(char* spec, char* library, char* file, char* member, SpecSystem_* system);

class PLAT_EXPORT LumoCmdLine : public CmdLine {
public:
  LumoCmdLine();
  // Over the given arguments (for tests and batch starts).
  explicit LumoCmdLine(const IString& arguments);
  virtual ~LumoCmdLine();

  // Registers and reads the options once, presets the settings and shows
  // the command line's messages (never during a conversion run).
  void preProcess();
  // The file the command line names, a new one of the kind asked for, or
  // null; the caller owns it.
  SourceFilex* process();
  // Asks every running designer to close (1197 for an immediate exit).
  void processExit();
  void processHelp();

  const IString& fileSpec() const { return fileSpec_; }
  const char* libraryName() const { return library_; }
  const char* hostFileName() const { return file_; }
  const char* memberName() const { return member_; }
  SpecSystem_ targetSystem() const { return system_; }
  DDS_TYPES fileType() const { return fileType_; }
  // True when the command line asks for an unattended conversion (/FX),
  // whether or not the export component is there to run it.
  bool conversionRequested() const { return conversionRequested_; }
  // The numbers of the messages shown by preProcess, in order.
  const std::vector<unsigned long>& messagesShown() const { return shown_; }

private:
  void message(unsigned long id, const IString& insert = IString());
  IString fileSpec_;
  char library_[librarySize] = {};
  char file_[hostFileSize] = {};
  char member_[memberSize] = {};
  SpecSystem_ system_ = noSystem;
  DDS_TYPES fileType_ = DDS_NONE;
  // The kind was named by /T or /ST (a new file's display-file default is not).
  bool typeNamed_ = false;
  bool preProcessed_ = false;
  bool fileGiven_ = false;
  bool conversionRequested_ = false;
  std::vector<unsigned long> shown_;
};
