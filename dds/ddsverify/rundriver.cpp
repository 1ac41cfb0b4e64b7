// The verifier's entry points and the driver of one run: set-up of the
// source reader and the diagnostics, scanning with the syntax scanner of the
// file kind, checking with its semantic checker (both bound by name), and
// the listing and events file at the end.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <map>
#include <memory>

#include "base/toolbase.h"
#include "base/utilitytexts.h"
#include "dds/ddsverify/ddsmessages.h"
#include "dds/ddsverify/ddsverify.h"
#include "dds/ddsverify/diagnostics.h"
#include "dds/ddsverify/namecheck.h"
#include "dds/ddsverify/options.h"
#include "dds/ddsverify/scancore.h"
#include "dds/ddsverify/scanstate.h"
#include "dds/ddsverify/sourcereader.h"
#include "forms/formextract/formextract.h"
#include "forms/formworkspace/formworkspace.h"
#include "dds/ddsverify/formglobals.h"
#include "platform/win/filedata.h"

ddsSourceInfo* ddsSource = nullptr;
ddsDiagnostics* ddsDiags = nullptr;

namespace {

// Exception ids.
constexpr unsigned long kExcBadFileKind = utiltext::kVerifyNoScannerForKind;

// Workspace request results.
constexpr uint16_t kRequestSetupFailed = 123;
constexpr uint16_t kRequestStopped = 65535;

constexpr unsigned long kNodeSpaceSize = 1638375;
// Node space a source line may take at most: a statement with its keywords
// and parameters takes about 250 bytes on average.
constexpr unsigned long kNodeSpacePerLine = 1024;
constexpr int kTerminal = 50;
constexpr unsigned kExpandedListingLimit = 10000;
constexpr int kListingWidth = 132;
constexpr int kTerminalWidth = 80;

// How an exception is shown: trace and error log.
constexpr unsigned long kShowStyle = MsgInfo::styleTrace | MsgInfo::styleLogFile;

enum class SetupKind { Full, Reverify, Keyword };

// Per-run state of the driver.
struct RunState {
  bool aliasDefaulted = false;
  // The library of the kind that could not be loaded, and the message that
  // says what was therefore not checked.
  IString missingLibrary;
  unsigned long missingMessage = 0;
  // The text of the set-up or output message that ended the run early.
  IString failure;
};
RunState run;

// Issues a message that ends the run early, and keeps its text for the
// command line's caller.
void failureMessage(ddsmsg::MessageNumber number, const IString& insert1, const IString& insert2 = IString()) {
  putDDSMsg3(static_cast<int>(number), insert1, insert2);
  run.failure = getDDSMsgText3(number, insert1, insert2);
}

void resetResults(ddsFileInfo* info) {
  info->messagesWritten = -1;
  info->highestSeverity = -1;
  info->interrupted = 0;
  info->failed = 0;
}

int failWith(ddsFileInfo* info, int code) {
  if (code != 0) info->failed = 1;
  return code;
}

void setRequestResult(ND_File* file, uint16_t result) {
  if (file && file->workspace) file->workspace->requestResult = result;
}

void setCompileRun(ND_File* file, bool on) {
  if (!file) return;
  if (on)
    file->fileKind[1] |= FK1_COMPILE_RUN;
  else
    file->fileKind[1] &= static_cast<uint8_t>(~FK1_COMPILE_RUN);
}

int highestSeverity() { return ddsDiags ? ddsDiags->getHighestSeverity() : 0; }

// Shows and logs an exception at once.
void showNow(ExcInfo& e) {
  e.handle(MsgInfo::resourceLibrary, kUtilityMessages, kUtilityPrefix, 0, kShowStyle, nullptr,
           IString(), 0, kErrorLogFile);
}

void reportBadFileKind() {
  ExcInfo e(kExcBadFileKind, IString(), IString(), IString(), IString(), __FILE__, __LINE__,
            IException::recoverable);
  showNow(e);
}

// A library and entry bound by name for the display, printer, physical and
// logical kinds, in that order.
struct BoundEntry {
  const char* library;
  const char* entry;
};

// The libraries bound so far with their entries, by the entry they were
// bound for. Each stays loaded for the life of the process, and a verify
// after the first calls the entry bound then, instead of looking the library
// up by name and binding it once more, while the settings that say where
// libraries are found are those of that bind. Each scanner and checker
// resets its own state when its entry is called, so a library kept loaded
// checks the next file as a freshly loaded one would.
struct HeldLibrary {
  std::unique_ptr<DynamicLinkLibrary> library;
  void (*entry)() = nullptr;
  std::string foundBy;
};

// The settings the library lookup reads.
std::string librarySettings() {
  std::string settings;
  for (const char* name : {"OSTRIN_HOME", "OSTRIN_LIBRARY_PATH"}) {
    const char* value = std::getenv(name);
    settings += value ? value : "";
    settings += '\0';
  }
  return settings;
}
HeldLibrary& heldLibrary(const BoundEntry& bound) {
  static auto* held = new std::map<const BoundEntry*, HeldLibrary>;
  return (*held)[&bound];
}

// Loads the library of the file's kind and binds its entry; null after the
// refusal of a kind without one. A library or entry that cannot be loaded
// raises ExcInfo, which reaches the run's guard.
using BoundFunction = void (*)();
BoundFunction bindByKind(ND_File* file, const BoundEntry (&byKind)[4], unsigned long notLoadedMessage) {
  int index = -1;
  switch (NodeFileKind(file)) {
    case DDS_DSPF: index = 0; break;
    case DDS_PRTF: index = 1; break;
    case DDS_PF: index = 2; break;
    case DDS_LF: index = 3; break;
    default: break;
  }
  if (index < 0) {
    reportBadFileKind();
    return nullptr;
  }
  HeldLibrary& held = heldLibrary(byKind[index]);
  std::string settings = librarySettings();
  if (held.entry && held.foundBy == settings) return held.entry;
  try {
    auto lib = std::make_unique<DynamicLinkLibrary>(byKind[index].library, 0, nullptr, IString(), 0,
                                                    kErrorLogFile);
    BoundFunction entry = nullptr;
    lib->LoadProc(byKind[index].entry, entry, 0, nullptr, IString(), 0, kErrorLogFile);
    held.library = std::move(lib);  // the earlier load's reference goes
    held.entry = entry;
    held.foundBy = std::move(settings);
    return entry;
  } catch (...) {
    // The loader's message goes to the terminal and the log; the listing and
    // the events file say what was not checked (the first missing library).
    if (run.missingLibrary.isEmpty()) {
      run.missingLibrary = byKind[index].library;
      run.missingMessage = notLoadedMessage;
    }
    throw;
  }
}

// Runs a scanner or checker step; whatever escapes it ends the compile.
void guarded(const std::function<void()>& step) {
  try {
    step();
  } catch (ExcInfo& e) {
    try {
      showNow(e);
    } catch (...) {
    }
    if (ddsDiags) ddsDiags->raiseHighestSeverity(kTerminal);
  } catch (...) {
    if (ddsDiags) ddsDiags->raiseHighestSeverity(kTerminal);
  }
}

void copyFromFileNode(ddsFileInfo* info, ND_File* file) {
  info->fileType = QryFilType(file);
  QryPrtfProps(file, &info->printerProps);
  const uint32_t cache = QryCacheOptions(file);
  info->cacheOption10 = static_cast<int32_t>(cache & 0x10);
  info->cacheOption80 = static_cast<int32_t>(cache & 0x80);
  info->dbcs = file->dbcs[0];
  info->pageWidth = kListingWidth;
}

void defaultAlias(ND_File* file) {
  run.aliasDefaulted = false;
  if (QryFromSys(file) == 2 && file->hostInfo.alias[0] == '\0') {
    char alias[FG_HOST_LEN] = {};
    GetDefaultAlias(alias);
    static_assert(sizeof alias <= sizeof file->hostInfo.alias, "the alias fits the file node");
    std::memcpy(file->hostInfo.alias, alias, sizeof alias);
    file->hostInfo.alias[sizeof file->hostInfo.alias - 1] = '\0';
    run.aliasDefaulted = true;
  }
}

void emptyDefaultedAlias(ND_File* file) {
  if (run.aliasDefaulted && file) file->hostInfo.alias[0] = '\0';
  run.aliasDefaulted = false;
}

void destroyRunObjects() {
  delete ddsDiags;
  ddsDiags = nullptr;
  delete ddsSource;
  ddsSource = nullptr;
}

// A file named for the comparisons of refuseOutputOverSource, looked at
// once: two that are there compare by their identity, others by name.
struct NamedFile {
  explicit NamedFile(const IString& name) : path(name.str()), there(!path.empty() && ::stat(path.c_str(), &st) == 0) {}
  // A file whose status was taken already, when `known` is not null.
  NamedFile(const IString& name, const struct stat* known) : path(name.str()), there(known != nullptr) {
    if (known) st = *known;
  }
  std::string path;
  struct stat st {};
  bool there;
};

bool sameFile(const NamedFile& a, const NamedFile& b) {
  if (a.there && b.there) return a.st.st_dev == b.st.st_dev && a.st.st_ino == b.st.st_ino;
  return plat::sameFile(a.path, b.path);
}

// An output that would replace the source (or the other output) is refused
// before anything is written: message and code, or 0.
int refuseOutputOverSource(const ddsFileInfo* info) {
  if (info->runMode == kModeEditor) return 0;  // the source is the editor's document
  // The source as the reader looked at it when it opened it.
  const IString sourcePath(localSourcePath(info->sourceName.str()));
  const NamedFile source = ddsSource && ddsSource->fileStatus() ? NamedFile(sourcePath, ddsSource->fileStatus())
                                                                : NamedFile(sourcePath);
  const NamedFile listing(info->listingName), events(info->eventsName);
  if (sameFile(listing, source)) {
    failureMessage(ddsmsg::kMsgListingIsSource, info->listingName);
    return DDSV_NO_LISTING;
  }
  if (sameFile(events, source)) {
    failureMessage(ddsmsg::kMsgEventsIsSource, info->eventsName);
    return DDSV_NO_EVENTS;
  }
  if (sameFile(events, listing)) {
    failureMessage(ddsmsg::kMsgEventsIsListing, info->eventsName);
    return DDSV_NO_EVENTS;
  }
  // A name made from a device's by adding the extension is no file the
  // user meant: the device is written only when named after "--".
  if (const std::string device = nonFileNamingOutput(info->listingName.str()); !device.empty()) {
    failureMessage(ddsmsg::kMsgListingNamedAfterNonFile, info->listingName, IString(device));
    return DDSV_NO_LISTING;
  }
  if (const std::string device = nonFileNamingOutput(info->eventsName.str()); !device.empty()) {
    failureMessage(ddsmsg::kMsgEventsNamedAfterNonFile, info->eventsName, IString(device));
    return DDSV_NO_EVENTS;
  }
  return 0;
}

// A source of the workstation dates the design by its last change.
void dateFromSource(const ddsFileInfo* info, ND_File* file) {
  struct stat st {};
  if (::stat(info->sourceName.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    file->dateTime = static_cast<uint32_t>(st.st_mtime);
}

// File-node set-up: 0, or 201 for a kind that is none of the five.
int fileNodeSetup(ddsFileInfo* info, ND_File* file) {
  char host[FG_HOST_LEN] = {};
  char part[FG_PART_LEN] = {};
  char name[FG_NAME_LEN] = {};
  System_ kind = SYSTEM_NONE;
  ParseFileSpec(info->sourceName.c_str(), host, part, name, &kind);
  char system[4] = "";
  if (kind == SYSTEM_LOCAL) std::strcpy(system, "/S2");
  if (kind == SYSTEM_HOST || kind == SYSTEM_HOST_ALT) std::strcpy(system, "/S4");
  InitFileNd(file, name, system, host, 0, info->dbcs, info->dbcs, info->dbcs);
  // A host member's name is FILE(MEMBER) (its library is the part): the
  // record formats are compared with the member's name, not with the whole.
  file->sourceNameKind = kind == SYSTEM_HOST ? 2 : 0;
  if (kind != SYSTEM_HOST && kind != SYSTEM_HOST_ALT) dateFromSource(info, file);
  SetFileType(file, static_cast<src_typ>(info->fileType));
  file->cacheOptions = info->cacheOption10 ? (info->cacheOption80 ? 0x90u : 0x10u) : 0u;
  if (info->listSource)
    file->fileFlagsB &= static_cast<uint8_t>(~FFB_NO_LISTING);
  else
    file->fileFlagsB |= FFB_NO_LISTING;
  if (info->listExpanded)
    file->fileFlagsB &= static_cast<uint8_t>(~FFB_NO_EXPANDED_SOURCE);
  else
    file->fileFlagsB |= FFB_NO_EXPANDED_SOURCE;
  switch (info->fileType) {
    case 1: case 6: SetPrtfProps(file, &info->printerProps); break;
    case 3: case 4: case 8: case 9: ExtEdit(file, nullptr, EXTEDIT_JOB_ATTRIBUTES, ' ', ' ', nullptr); break;
    case 0: case 5: case 2: case 7: break;
    default: reportBadFileKind(); return DDSV_BAD_FILE_KIND;
  }
  return 0;
}

// Creates the run's source reader and diagnostics: 0, or 1, 3, 5.
int setup(ddsFileInfo* info, ND_File* file, QuilletCONTEXT* context, SetupKind kind) {
  file->verifyStart = std::time(nullptr);
  if (kind != SetupKind::Reverify) {
    file->nodeType = NT_FILE;
    setCompileRun(file, true);
  }
  file->listLevel = 0;
  // A run left open by its caller is ended before the next one starts.
  destroyRunObjects();

  // The driver's and the scanners' state of the run start anew.
  run = RunState();
  BeginScanRun();
  ddsSource = new ddsSourceInfo(*info, file, context, 0);
  if (kind != SetupKind::Keyword && !ddsSource->isActive()) {
    failureMessage(ddsmsg::kMsgSourceNotOpened, info->sourceName, ddsSource->openFailure());
    setRequestResult(file, kRequestSetupFailed);
    destroyRunObjects();
    return DDSV_NO_SOURCE_OR_STOPPED;
  }
  if (kind != SetupKind::Keyword) {
    if (const int refused = refuseOutputOverSource(info)) {
      setRequestResult(file, kRequestSetupFailed);
      destroyRunObjects();
      return refused;
    }
  }
  const int listingWanted = (file->fileFlagsB & FFB_NO_LISTING) ? 0 : 1;
  // The editor's verify options choose a listing width of 40 to 132; any
  // other run (or value) keeps the full width.
  const int listingWidth =
      info->runMode == kModeEditor && info->pageWidth >= 40 && info->pageWidth <= kListingWidth ? info->pageWidth
                                                                                               : kListingWidth;
  ddsDiags = new ddsDiagnostics(*info, ddsSource, info->echoToTerminal, listingWanted,
                                info->writeEvents, info->linesPerPage, listingWidth,
                                kTerminalWidth, ddsListing::noSection);
  if (kind != SetupKind::Keyword) {
    // One output that cannot be created: the other is dropped unwritten, so
    // that its name's earlier file stays.
    if (!ddsDiags->listing()->isOpen()) {
      failureMessage(ddsmsg::kMsgListingNotOpened, info->listingName, std::strerror(ddsDiags->listing()->writeError()));
      setRequestResult(file, kRequestSetupFailed);
      ddsDiags->events()->discardOutput();
      destroyRunObjects();
      return DDSV_NO_LISTING;
    }
    if (!ddsDiags->events()->isOpen()) {
      failureMessage(ddsmsg::kMsgEventsNotOpened, info->eventsName, std::strerror(ddsDiags->events()->writeError()));
      setRequestResult(file, kRequestSetupFailed);
      ddsDiags->listing()->discardOutput();
      destroyRunObjects();
      return DDSV_NO_EVENTS;
    }
  }
  ddsDiags->listing()->setStderrEnabled(ckoptbol(OPT_TERMINAL));
  if (kind == SetupKind::Reverify) {
    while (ddsSource->readSourceLine(0)) {
    }
    ClearVfyMarks(file);
  }
  return 0;
}

// Asks whether the run is to stop; a stopped run is ended here.
bool stopped(ddsFileInfo* info, ND_File* file) {
  bool stop = false;
  if (info->runMode == kModeEditor) {
    if (ddsSource && ddsSource->checkQuilletInterrupt()) {
      info->messagesWritten = ddsDiags ? ddsDiags->getMessagesWritten() : 0;
      info->highestSeverity = highestSeverity();
      info->interrupted = 1;
      info->failed = 1;
      destroyRunObjects();
      stop = true;
    }
  } else if (file->workspace && file->workspace->abortFlag) {
    stop = true;
  }
  if (!stop) return false;
  setRequestResult(file, kRequestStopped);
  setCompileRun(file, false);
  emptyDefaultedAlias(file);
  info->failed = 1;
  return true;
}

void finishChecks(ND_File* file) {
  emptyDefaultedAlias(file);
  if (ddsDiags && ddsDiags->getMessagesAdded() > 0)
    file->fileKind[1] |= FK1_COMPILE_ERROR;
  else
    file->fileKind[1] &= static_cast<uint8_t>(~FK1_COMPILE_ERROR);
  file->errTable = nullptr;
}

void writeListingSections(ND_File* file) {
  guarded([] { ddsDiags->generateListing(); });
  const bool expanded = QryExpLst(file) < kExpandedListingLimit &&
                        !(file->fileFlagsB & FFB_NO_EXPANDED_SOURCE);
  if (expanded) {
    // A weak symbol: a program built without the expanded-source section leaves it out.
    void (*section)(ND_File*) = writeExpandedSourceSection;
    if (section) guarded([file, section] { section(file); });
  } else {
    file->expLst = 0;
  }
}

// Writes what was collected and the terminal end; when a library of the kind
// could not be loaded, says first what was therefore not checked.
void endWithSevereError() {
  try {
    if (run.missingMessage != 0) {
      ddsDiags->severeError(run.missingMessage, run.missingLibrary);
      ddsDiags->writeError(ddsErrorInfo(0, ddsmsg::kMsgSevereEnd, 0, 0));
    } else {
      ddsDiags->severeError(ddsmsg::kMsgSevereEnd);
    }
  } catch (...) {
  }
}

// The run's results into the run record; the listing and the events file
// are complete now and take their names' places: 0, or the code of the one
// that could not be written (a full disk, a lost device).
int copyResults(ddsFileInfo* info, ND_File* file) {
  setCompileRun(file, false);
  info->messagesWritten = ddsDiags ? ddsDiags->getMessagesWritten() : 0;
  info->highestSeverity = highestSeverity();
  if (!ddsDiags) return 0;
  ddsDiags->closeOutputs();
  if (const int error = ddsDiags->listing()->writeError()) {
    failureMessage(ddsmsg::kMsgListingNotWritten, info->listingName, std::strerror(error));
    return DDSV_NO_LISTING;
  }
  if (const int error = ddsDiags->events()->writeError()) {
    failureMessage(ddsmsg::kMsgEventsNotWritten, info->eventsName, std::strerror(error));
    return DDSV_NO_EVENTS;
  }
  return 0;
}

enum class RunKind { Full, EditorView };

int fullRun(ddsFileInfo* info, ND_File* file, RunKind kind) {
  if (stopped(info, file)) return DDSV_NO_SOURCE_OR_STOPPED;
  defaultAlias(file);
  file->verifyPhase = 1;
  if (highestSeverity() < kTerminal) guarded([file] { scandds(file); });
  if (stopped(info, file)) return DDSV_NO_SOURCE_OR_STOPPED;
  file->verifyPhase = 2;
  if (highestSeverity() < kTerminal)
    guarded([file] { relcheck(file, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0); });
  finishChecks(file);
  if (stopped(info, file)) return DDSV_NO_SOURCE_OR_STOPPED;
  if (kind == RunKind::EditorView || highestSeverity() < kTerminal)
    writeListingSections(file);
  else
    endWithSevereError();
  return copyResults(info, file);
}

// Node space for a source file: the default, and room for its lines beyond
// what the default holds.
unsigned long nodeSpaceFor(const IString& sourceSpec) {
  const IString sourceName(localSourcePath(sourceSpec.str()));
  // Only a regular file can be read twice; a pipe keeps the default.
  struct stat st {};
  if (sourceName.isEmpty() || ::stat(sourceName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return kNodeSpaceSize;
  std::FILE* in = std::fopen(sourceName.c_str(), "rb");
  if (!in) return kNodeSpaceSize;
  unsigned long lines = 0;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
    const char* end = buffer + n;
    for (const char* p = buffer; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p) ++lines;
  }
  std::fclose(in);
  const unsigned long most = 0x7FFFFFFFul;  // what a node space can count
  return lines > (most - kNodeSpaceSize) / kNodeSpacePerLine ? most
                                                             : kNodeSpaceSize + lines * kNodeSpacePerLine;
}

// Creates a node space of its own for the run; null with the code to return.
ND_File* createNodeSpace(int* code, unsigned long size = kNodeSpaceSize) {
  unsigned long rc = 0;
  char buffer1[256] = {};
  char buffer2[256] = {};
  ND_File* file = nullptr;
  try {
    file = SP_Crt(size, &rc, buffer1, buffer2, 0, 0, nullptr);
  } catch (...) {
    file = nullptr;
  }
  if (!file) {
    MsgInfo msg(MsgInfo::resourceLibrary, "ddsmessages", "LUMO", ddsmsg::kMsgNoNodeSpace, 0, IString(), 0,
                MsgInfo::headerId | MsgInfo::styleTraceAlways | MsgInfo::styleLogFile,
                IString(rc));
    msg.show(nullptr, IString(), 0, kErrorLogFile);
    // No node space is never a success, whatever code came back.
    *code = rc != 0 ? static_cast<int>(rc) : DDSV_NO_NODE_SPACE;
  }
  return file;
}

// The file node of the design that is open in the designer.
ND_File* openDesignFile() {
  ND_WrkSpc* space = QryCurWrkSpc();
  return space ? space->file : nullptr;
}

// A run on the file that is open in the designer: no file, or a run that
// throws, ends as stopped; the verifier is closed after every run that began.
int runOnDesignFile(ddsFileInfo* info, const std::function<int(ND_File*)>& body) {
  if (!info) return DDSV_NO_SOURCE_OR_STOPPED;
  int rc = 0;
  try {
    ND_File* file = openDesignFile();
    resetResults(info);
    if (!file) return failWith(info, DDSV_NO_SOURCE_OR_STOPPED);
    rc = body(file);
  } catch (...) {
    rc = DDSV_NO_SOURCE_OR_STOPPED;
  }
  closeDDSVerifier();
  return failWith(info, rc);
}

void writeCommandLinePage(const ddsFileInfo* info, int argc, char** argv) {
  ddsListing* listing = ddsDiags->listing();
  listing->setCurrentSection(ddsListing::noSection);
  listing->newPage();
  IString command;
  for (int i = 0; i < argc; ++i) {
    if (i) command += " ";
    command += argv[i] ? argv[i] : "";
  }
  listing->writeLine(command);
  listing->writeLine(IString());
  listing->writeLine("Source file:  " + info->sourceName);
  listing->writeLine("Listing file: " + info->listingName);
  listing->writeLine("Events file:  " + info->eventsName);
}

}  // namespace

extern "C" {

int closeDDSVerifier(void) {
  destroyRunObjects();
  return 0;
}

int lumoDDSLoadEnd(void) {
  if (!ddsSource) return 1;
  try {
    ddsSource->ResetSpecialComments();
    ddsSource->AdjustSampleText();
  } catch (...) {
    return 1;
  }
  return 0;
}

int scandds(ND_File* file) {
  scanRun.GetParameter = GetParm;
  scanRun.ParmReader = (file && file->dbcs[2]) ? GetDBCSParameter : GetSBCSParameter;
  setCompileRun(file, true);
  // A scan reads the whole file: the display scanner leaves record and
  // field names unchecked when the file's list level is above 30 (a run of
  // this driver sets it to 0; a caller that prepared the node sets its own).
  if (file) file->fileKind[1] |= FK1_FULL_VERIFY;
  scanRun.CurCmt = nullptr;
  FreeAllHashTab();
  static const BoundEntry scanners[] = {{"screenscan", "ScanDisplaySrc"},
                                         {"printscan", "ScanPrinterSrc"},
                                         {"physscan", "ScanPhysicalSrc"},
                                         {"logicalscan", "ScanLogicalSrc"}};
  const BoundFunction entry = bindByKind(file, scanners, ddsmsg::kMsgScannerNotLoaded);
  if (!entry) return kTerminal;
  // Called through its own type (UndefinedBehaviorSanitizer checks it): the
  // display and printer scanners answer a status, the physical and logical
  // ones the file; the run reads neither.
  const auto kind = NodeFileKind(file);
  if (kind == DDS_DSPF || kind == DDS_PRTF)
    reinterpret_cast<int (*)(ND_File*)>(entry)(file);
  else
    reinterpret_cast<ND_File* (*)(ND_File*)>(entry)(file);
  return highestSeverity();
}

int relcheck(ND_File* file, ND_Record* record, ND_Field* field, ND_Keyword* keyword,
             ND_Help* help, ND_Join* join, ND_Key* key, ND_Sltomt* selectOmit,
             semchk_level level, semchk_action action) {
  scanRun.Gsem_FilePtr = file;
  scanRun.Gsem_RecdPtr = record;
  scanRun.Gsem_FldPtr = field;
  scanRun.Gsem_KwdPtr = keyword;
  scanRun.Gsem_HlpPtr = help;
  scanRun.Gsem_JoinPtr = join;
  scanRun.Gsem_KeyPtr = key;
  scanRun.Gsem_SOPtr = selectOmit;
  // A check starts anew: the first conflict with the conversion key of
  // this check is the one that names the key.
  if (file) {
    file->checkOnce = 0;
    file->fileFlagsA = static_cast<uint8_t>(file->fileFlagsA & ~FFA_IGCCNV_REPORTED);
  }
  static const BoundEntry checkers[] = {{"screenrules", "SemChkDisplay"},
                                         {"printrules", "SemChkPrinter"},
                                         {"physrules", "SemChkPhysical"},
                                         {"logicalrules", "SemChkLogical"}};
  const BoundFunction entry = bindByKind(file, checkers, ddsmsg::kMsgCheckerNotLoaded);
  if (!entry) return kTerminal;
  reinterpret_cast<void (*)(semchk_level, semchk_action)>(entry)(level, action);
  return highestSeverity();
}

int lumoKWDVerifier(ddsFileInfo* info, ND_File* file, ND_Keyword* keyword, anynode* parent) {
  try {
    if (!info || !file) return 0;
    resetResults(info);
    copyFromFileNode(info, file);
    info->echoToTerminal = info->listSource = info->listExpanded = info->writeEvents = 0;
    const uint8_t noListing = file->fileFlagsB & FFB_NO_LISTING;
    file->fileFlagsB |= FFB_NO_LISTING;
    setup(info, file, nullptr, SetupKind::Keyword);
    semchk_level level = 0;
    ND_Record* record = nullptr;
    ND_Field* field = nullptr;
    ND_Help* help = nullptr;
    ND_Key* key = nullptr;
    switch (parent ? parent->nodeType : 0xFFFF) {
      case NT_RECORD: level = 1; record = reinterpret_cast<ND_Record*>(parent); break;
      case NT_FIELD:
        level = 2;
        field = reinterpret_cast<ND_Field*>(parent);
        record = field->fieldRecord;
        break;
      case NT_HELP:
        level = 3;
        help = reinterpret_cast<ND_Help*>(parent);
        record = static_cast<ND_Record*>(help->helpOwner);
        break;
      case NT_KEY:
        level = 5;
        key = reinterpret_cast<ND_Key*>(parent);
        record = key->keyRecord;
        break;
      default: break;
    }
    if (highestSeverity() < kTerminal)
      guarded([&] { relcheck(file, record, field, keyword, help, nullptr, key, nullptr, level, 2); });
    info->messagesWritten = ddsDiags ? ddsDiags->getMessagesWritten() : 0;
    info->highestSeverity = highestSeverity();
    file->fileFlagsB = static_cast<uint8_t>((file->fileFlagsB & ~FFB_NO_LISTING) | noListing);
    closeDDSVerifier();
  } catch (...) {
    closeDDSVerifier();
  }
  return 0;
}

int lumoDDSVerifier(ddsFileInfo* info, ND_File* file) {
  if (!info) return DDSV_NO_SOURCE_OR_STOPPED;
  try {
    resetResults(info);
    if (!file) return failWith(info, DDSV_NO_SOURCE_OR_STOPPED);
    copyFromFileNode(info, file);
    dateFromSource(info, file);
    const int rc = setup(info, file, nullptr, SetupKind::Full);
    if (rc != 0) return failWith(info, rc);
    return failWith(info, fullRun(info, file, RunKind::Full));
  } catch (...) {
    return failWith(info, DDSV_NO_SOURCE_OR_STOPPED);
  }
}

int quilletDDSVerifier(ddsFileInfo* info, QuilletCONTEXT* context) {
  if (!info) return DDSV_NO_SOURCE_OR_STOPPED;
  ND_File* file = nullptr;
  int rc = 0;
  try {
    resetResults(info);
    file = createNodeSpace(&rc);
    if (!file) return failWith(info, rc);
    info->runMode = kModeEditor;
    rc = fileNodeSetup(info, file);
    if (rc == 0) rc = setup(info, file, context, SetupKind::Full);
    if (rc == 0) rc = fullRun(info, file, RunKind::Full);
  } catch (...) {
    rc = DDSV_NO_SOURCE_OR_STOPPED;
  }
  closeDDSVerifier();
  if (file) SP_Fre(file);
  return failWith(info, rc);
}

int quilletSEVVerifier(ddsFileInfo* info, QuilletCONTEXT* context) {
  return runOnDesignFile(info, [&](ND_File* file) {
    copyFromFileNode(info, file);
    int rc = fileNodeSetup(info, file);
    if (rc == 0) rc = setup(info, file, context, SetupKind::Full);
    if (rc == 0) rc = fullRun(info, file, RunKind::EditorView);
    return rc;
  });
}

int quilletDDSreVerifier(ddsFileInfo* info, QuilletCONTEXT* context) {
  return runOnDesignFile(info, [&](ND_File* file) {
    info->runMode = kModeEditor;
    int rc = setup(info, file, context, SetupKind::Reverify);
    if (rc == 0) {
      defaultAlias(file);
      if (highestSeverity() < kTerminal)
        guarded([file] { relcheck(file, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 5); });
      finishChecks(file);
      if (highestSeverity() < kTerminal)
        writeListingSections(file);
      else
        endWithSevereError();
      rc = copyResults(info, file);
      SettleVfyMarks(file);
    }
    return rc;
  });
}

}  // extern "C"

int ddsRunMode(int betweenRuns) {
  return ddsDiags && ddsDiags->hasRunRecord() ? ddsDiags->runRecord().runMode : betweenRuns;
}

int commandLineDDSVerifier(int argc, char** argv) { return commandLineDDSVerifierResults(argc, argv, nullptr); }

int commandLineDDSVerifierResults(int argc, char** argv, ddsFileInfo* results, ddsRunOutputs* outputs) {
  ddsFileInfo info;
  // The caller sees the names and results of the run, whatever its end.
  struct ResultCopy {
    ddsFileInfo& info;
    ddsFileInfo* results;
    ~ResultCopy() {
      if (results) *results = info;
    }
  } copy{info, results};
  // A missing source or the help option leaves here as ExcInfo 104 or 121.
  readCommandOptions(&info, argc, argv);
  resetResults(&info);
  int rc = 0;
  // The space grows with the source, so that files of any length verify.
  ND_File* file = createNodeSpace(&rc, nodeSpaceFor(info.sourceName));
  if (!file) return failWith(&info, rc);
  try {
    info.runMode = kModeCommandLine;
    rc = fileNodeSetup(&info, file);
    if (rc == 0) rc = setup(&info, file, nullptr, SetupKind::Full);
    if (rc == 0) {
      writeCommandLinePage(&info, argc, argv);
      rc = fullRun(&info, file, RunKind::Full);
    }
  } catch (...) {
    rc = DDSV_NO_SOURCE_OR_STOPPED;
  }
  if (outputs) {
    outputs->listingWritten = ddsDiags && ddsDiags->listing()->placed();
    outputs->eventsWritten = ddsDiags && ddsDiags->events()->placed();
    outputs->failure = run.failure;
  }
  closeDDSVerifier();
  SP_Fre(file);
  return failWith(&info, rc);
}
