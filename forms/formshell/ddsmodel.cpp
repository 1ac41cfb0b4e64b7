/*
 * Holds the state of the one open design for the whole process: its workspace, change counts,
 * member type and the context record that message and model code share. Questions about the file
 * go through filePtr, which is null while no workspace is set, so the symbol queries have
 * fallbacks. PMInfo fills the context on its first call and then answers the same record.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/toolbase.h"

#include "forms/formworkspace/nodes.h"
#include "forms/formshell/formshell.h"
#include "forms/formworkspace/formworkspace.h"

FileLoadNotifier DDSModel::loadNotifier;
std::uint32_t DDSModel::fCmdOpt_Quiet = 0;
std::uint32_t DDSModel::fCmdOpt_NoListing = 0;
std::uint32_t DDSModel::fCmdOpt_NoExpanded = 0;

namespace {
ND_WrkSpc* openWorkspace = nullptr;
unsigned long changeCount = 0;
unsigned long checkpointChangeCount = 0;
IString memberType;

PMINFO contextRecord{};
_msgscom_ messageRec{};
bool contextReady = false;
unsigned char globalsBlock[PMINFO_GLOBALS_SIZE];
char insertBuffers[4][120];
char* insertTable[4] = {insertBuffers[0], insertBuffers[1], insertBuffers[2], insertBuffers[3]};
std::string errorLogPath;

// Whether the workstation's code page is a double-byte page: the
// workstation's double-byte setting (OSTRIN_DBCS), as the designer globals
// library reads it. Unset means a single-byte page.
bool workstationIsDoubleByte() {
  // Unset, empty and exactly "0" mean single-byte; another value, such as "1", means double-byte.
  const char* setting = std::getenv("OSTRIN_DBCS");
  return setting && *setting && std::strcmp(setting, "0") != 0;
}
}  // namespace

PMINFO* DDSModel::PMInfo() {
  // The record is filled once, so later changes of the frame or of the double-byte setting don't
  // reach it. Set the frame before the first call if the record is to carry its handle.
  if (contextReady) return &contextRecord;
  std::memset(globalsBlock, 0, sizeof globalsBlock);
  contextRecord.globals = globalsBlock;
  char* tmpDir = reinterpret_cast<char*>(globalsBlock) + PMINFO_TMPDIR;
  UtilGetTmpDir(tmpDir, 255);
  // Ends the text within the 255 bytes offered, whatever was written there.
  tmpDir[254] = '\0';
  contextRecord.messages = &messageRec;
  messageRec.window = CommonView::handle().asUnsigned();
  messageRec.library = "formmessages";
  messageRec.messageBase = 24000;
  messageRec.value20 = 9;
  messageRec.value24 = (32u << 16) | 32u;
  messageRec.product = "Lumo";
  messageRec.component = "Lumo";
  messageRec.inserts = insertTable;
  messageRec.program = "MERROWLUMO.EXE";
  if (errorLogPath.empty()) errorLogPath = std::string(tmpDir) + "ZOLERROR.LOG";
  // Points into the string's own buffer; changing errorLogPath after this would leave the record
  // with a stale pointer.
  messageRec.errorLog = errorLogPath.c_str();
  if (workstationIsDoubleByte())
    globalsBlock[PMINFO_FLAGS] |= PMINFO_DBCS_BIT;
  else
    globalsBlock[PMINFO_FLAGS] &= static_cast<unsigned char>(~PMINFO_DBCS_BIT);
  contextReady = true;
  return &contextRecord;
}

_msgscom_* DDSModel::messageRecord() {
  PMInfo();
  return &messageRec;
}

int DDSModel::setWorkspacePtr(ND_WrkSpc* workspace) {
  // One workspace at a time: pass null before setting a different one. Setting the same one again
  // is allowed. What is thrown is a plain string literal, so a handler for IException doesn't
  // catch it.
  if (workspace && openWorkspace && openWorkspace != workspace) throw "DDSModel::setWorkspacePtr";
  openWorkspace = workspace;
  return 1;
}

ND_WrkSpc* DDSModel::workspacePtr() { return openWorkspace; }

ND_File* DDSModel::filePtr() { return openWorkspace ? openWorkspace->file : nullptr; }

DDS_TYPES DDSModel::ddsType() { return FileRecordKind(filePtr()); }

int DDSModel::isDSPF() { return ddsType() == DDS_DSPF ? 1 : 0; }
int DDSModel::isPRTF() { return ddsType() == DDS_PRTF ? 1 : 0; }
int DDSModel::isPF() { return ddsType() == DDS_PF ? 1 : 0; }
int DDSModel::isLF() { return ddsType() == DDS_LF ? 1 : 0; }
int DDSModel::isDSPForPRTF() { return isDSPF() || isPRTF() ? 1 : 0; }
int DDSModel::isPForLF() { return isPF() || isLF() ? 1 : 0; }

const char* DDSModel::ddsTypeName(DDS_TYPES type) {
  switch (type) {
    case DDS_DSPF: return "DSPF";
    case DDS_PRTF: return "PRTF";
    case DDS_PF: return "PF";
    case DDS_LF: return "LF";
    case DDS_ICF: return "ICF";
    default: return "NONE";
  }
}

void DDSModel::setMbrType(IString type) { memberType = type.strip(); }

IString DDSModel::mbrType() {
  // A stored type shorter than three characters, the initial empty one included, gives way to the
  // name of the open file's kind.
  return memberType.str().size() >= 3 ? memberType : IString(ddsTypeName(ddsType()));
}

unsigned long DDSModel::changes() { return changeCount; }
unsigned long DDSModel::CPchanges() { return checkpointChangeCount; }
// Both counts rise together, but a checkpoint clears only its own: three changes, resetCPChanges
// and one more change give changes() 4 and CPchanges() 1.
void DDSModel::incrementChanges() {
  ++changeCount;
  ++checkpointChangeCount;
}
void DDSModel::resetCPChanges() { checkpointChangeCount = 0; }
void DDSModel::resetChanges() { changeCount = checkpointChangeCount = 0; }

char DDSModel::queryCurrencySymbol() {
  const ND_File* file = filePtr();
  return file ? file->currencySymbol : '$';
}

char DDSModel::queryDecimalSymbol() {
  const ND_File* file = filePtr();
  return file ? file->decimalSeparator : '.';
}

// A fixed 80 by 24, whatever file is open.
ISize DDSModel::rowColumnSize() { return ISize(80, 24); }

void DDSModel::loadNotify(const char* const& id, void* data) { loadNotifier.notify(id, data); }

void DDSModel::observeFileloadNotificationsWith(IObserver& observer) {
  observer.handleNotificationsFor(loadNotifier);
}

void DDSModel::stopObservingFileloadNotificationsWith(IObserver& observer) {
  observer.stopHandlingNotificationsFor(loadNotifier);
}
