// What the files of the extension share: the per-document record, the
// extension's state, and the helpers of the editor, the settings and the
// host that the commands use.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/toolbase.h"
#include "editor/editorcore.h"

namespace hostmenus {

// The record the open command attaches to each document it opens; a plain
// record, copied byte for byte for a read-only copy of a document.
struct FileData {
  std::int32_t recordLength;  // of the host source file, without the 12 prefix characters; 0 unknown
  std::uint8_t flags;         // kHost ...
  std::uint32_t fetchMode;
  std::int32_t fetchResult;
  unsigned char stamp[16];    // time stamp and lock token of the fetch; zero: never fetched
  char localFile[260];        // the working copy (a local document: the file itself)
  char system[9];             // host system, or "LOCAL"
  char hostName[512];         // library/file(member), or an IFS path
  char partName[132];
  char sourceType[11];
  char description[52];
  std::int32_t readOnlySet;   // the extension made the local file read-only
};
constexpr std::uint8_t kHost = 1, kPart = 2, kSequenced = 4, kReadOnly = 8, kIfs = 32;

// Modes of the host requests of a working copy. The request layer's option
// 0x400 means the text is without sequence numbers and dates; without it
// the records travel with their sequence number and date.
constexpr std::uint32_t kFetchBase = 1, kDoubleByte = 0x40, kWithoutSequence = 0x400, kTakeLock = 0xC000;
constexpr std::uint32_t kPutBase = 0x8001, kReleaseLock = 0;

// File information the open and the rename ask of the host: the source
// file's record length (decimal text), the source type, the text.
constexpr std::uint32_t kInfoRecordLength = 0x20000001, kInfoSourceType = 0x8000009, kInfoDescription = 0x2000009;

// The record length above which a source file cannot be edited.
constexpr int kLongestRecord = 2499;

// Messages of the common message library ("ZOLUTLRC").
constexpr unsigned long kMsgReloadDiscards = 1165;
constexpr unsigned long kMsgSaveBeforeReopen = 1178;
constexpr unsigned long kMsgSavedCopyTakenOver = 1323;
constexpr unsigned long kMsgSaved = 1324;
constexpr unsigned long kMsgSavedResequenced = 1325;
constexpr unsigned long kMsgFetching = 1326;
constexpr unsigned long kMsgPutting = 1327;
constexpr unsigned long kMsgPutFailedKept = 1390;
constexpr unsigned long kMsgRecordTooLong = 2651;

// Host request messages (shown by number through the request layer).
constexpr int kHostInvalidMember = 257, kHostSystem = 287, kHostLibrary = 288, kHostFile = 291,
              kHostFileLocked = 292, kHostMemberMissing = 295, kHostMemberInUse = 298, kHostObject = 303,
              kHostLocalName = 385, kHostUnknownSystem = 32751, kHostBusy = 32753;

// Results of the commands.
constexpr int kRefused = -2;  // a refused name or a declined question
constexpr int kStopped = -6;  // stopped after its own message

// The extension-wide state: one copy while the extension is loaded.
struct State {
  bool firstCall = true;
  std::string hostSystem;     // the command shell's host system ("LOCAL": this machine)
  FileData* transfer = nullptr;  // the record a fetch (V) fills
  bool openDialogShowing = false;  // the open dialog (or the get dialog) is up
  // The help windows of the help command, slots 1 to 7, each with the
  // blank-separated libraries added to it.
  std::array<std::unique_ptr<IMerrowHelpWindow>, 7> helpWindows;
  std::array<std::string, 7> helpLibraries;
  // The editors whose host-system menu and hooks are installed.
  std::vector<QuilletCONTEXT*> menusInstalled;
  // The host-system entries the host-system menu put in, by item prefix
  // ("POPUPMENU." or the Options cascade's): only these go when their system does.
  std::map<std::string, std::set<std::string>> hostSystemItems;
};
State& state();

// ---- the editor ----
int invoke(QuilletCONTEXT* ctx, const std::string& command, const std::string& parameter = std::string());
std::string queryParameter(QuilletCONTEXT* ctx, const char* name);
FileData* fileDataOf(QuilletCONTEXT* ctx);
// The text of a message of the common library, its severity letter removed.
std::string messageText(unsigned long id);
// Shows the text (or message id) with "%1".."%4" replaced in the editor's message line; 0.
int showMessageText(QuilletCONTEXT* ctx, std::string text, const std::vector<std::string>& inserts = {});
int showMessageById(QuilletCONTEXT* ctx, unsigned long id, const std::vector<std::string>& inserts = {});
// A host request message by its number, in a message box; the user's choice.
int hostMessage(const std::string& insert, int number);
std::string quotedName(const std::string& name);  // in double quotes when it holds a blank
std::string upper(std::string text);
std::string stripWhiteSpace(const std::string& text);
void copyField(char* field, std::size_t size, const std::string& value);

// ---- files ----
// A new, empty file of a unique name "Q" + 7 digits + "." + extension in
// the directory (none: this run's private working folder); its full name.
// Raises IException when none can be made.
std::string tmpFilename(const std::string& extension, const std::string& directory = std::string());
// The private folder of this run's working copies (made on first use).
std::string workingFolder();
void removeWorkingFolder();
// 0 usable, no such file (or the no-file mark); 1 exists and opens; -1 unusable.
int checkLocalFileName(const std::string& name, bool forWriting);
// 1 the remote IFS file exists, 0 it does not, -1 unusable or not asked.
int checkRemoteIfsFile(QuilletCONTEXT* ctx, const std::string& system, const std::string& path, bool forOpen,
                       bool second);
int setReadOnly(const std::string& file);
int clearReadOnly(const std::string& file);
std::string documentDisplayName(const FileData& data, bool quote);
// Splits "LIB/FILE(MEMBER)" (or "FILE(MEMBER)": *LIBL) into host names;
// false when a part is not a valid host name.
bool splitMemberName(const std::string& name, std::string& library, std::string& file, std::string& member);
// Gets a change-managed part (a specification "PRJ(..) GRP(..) TYPE(..)
// PART(..)") from the library: for update, or for reading when readOnly is
// set or another user holds the part (readOnly is then set). Fills the
// member that holds it (library/file(member)) and the part's type; the
// host's result.
constexpr std::size_t kPartReplyLength = 133, kMemberNameLength = 64;
int getPlxPart(const std::string& system, const std::string& part, std::string& member, std::string& type,
               bool& readOnly);
// The defined host systems (without the workstation).
std::vector<std::string> hostSystems();
// The first file word of a parsed command line (empty when none; the
// no-file mark for a quoted empty word). Paths are told from options as the
// shared command line tells them.
std::string firstFileOf(const CmdLine& line);
// The workbench's "no file" mark: two double quotes.
inline const std::string kNoFile = "\"\"";

// "*" any run of characters, "?" one character.
bool matches(const std::string& pattern, const std::string& text);
// The file's attributes of sequence numbers and record length (and with
// withOrigin the member it came from); an attribute not written loses its
// entry in the file settings.
void writeAttributes(const FileData& data, const std::string& target, bool withOrigin);

// ---- settings ----
void applyEditorSetting(QuilletCONTEXT* ctx, MerrowProfile& profile, const char* name);
void storeEditorSetting(QuilletCONTEXT* ctx, MerrowProfile& profile, const char* name);
extern const char* const kCarriedSettings[11];
void autonameKey(const std::string& path, std::string& section, std::string& key);
// Names the section in the message line ("Cleaning up registry entries
// for ..."), then each of its keys taken as a section name, in turn; the
// walk changes nothing.
void reportFileSettings(QuilletCONTEXT* ctx, MerrowProfile& profile, const std::string& section);
// An empty description reaches a host member only when the user cleared it
// (`cleared`): otherwise it may only mean that the open could not read it.
void storeFileSettings(const std::string& system, const std::string& file, bool host, const std::string& sourceType,
                       const std::string& description, bool cleared);
void removeFileSetting(const std::string& file, const char* key);
// Deletes the attributes the settings keep for a file.
void forgetFileSettings(const std::string& file);
// Deletes a working file and the attributes the settings keep for it.
void forgetWorkingFile(const std::string& file);

// ---- host members ----
struct MemberCheck {
  std::string system;
  std::string name;      // as the user gave it, for the messages
  std::string hostName;  // library/file(member); the resolved name afterwards
  bool readOnly = false, lockedElsewhere = false, newMember = false;
  bool sequenced = true;  // the file's members carry sequence numbers and dates
  bool stopOnAny = false;  // any non-zero result stops (the include); the open goes on at some
  int answer = 0;          // the user's answer to the last message shown
};
// The member's name checked as host names and the member on the host; -6
// after a message, 0 to go on (newMember: it is made on save).
int checkMember(MemberCheck& check, bool editing);
// Fetches the member into the local file through the editor's synchronous
// SUBMIT (the sub-command V); the host's result, the stamp filled.
int fetchThroughEditor(QuilletCONTEXT* ctx, const std::string& system, const std::string& hostName,
                       const std::string& localFile, std::uint32_t mode, unsigned char* stamp);

// ---- commands ----
int openCommand(QuilletCONTEXT* ctx, const std::string& text);
int fetchIntoTransfer(QuilletCONTEXT* ctx);                        // V
int putWorkingCopy(QuilletCONTEXT* ctx);                            // H
int checkAndSave(QuilletCONTEXT* ctx, const std::string& text);     // S
int includeFile(QuilletCONTEXT* ctx, const std::string& text);      // I
int loadIntoEditor(QuilletCONTEXT* ctx, const std::string& text);   // U
int reloadDocument(QuilletCONTEXT* ctx, const std::string& text);   // backslash
int renameDocument(QuilletCONTEXT* ctx, const std::string& text);   // R
int isHostDocument(QuilletCONTEXT* ctx);                            // W
int closeDocument(QuilletCONTEXT* ctx);                             // C
int saveDocument(QuilletCONTEXT* ctx, const std::string& text);
void installOpenMenus(QuilletCONTEXT* ctx);
// A menu text of the message library as an entry name: blanks become "_".
std::string menuItemName(unsigned long text);
// The help window of the slot (1 to 7), the library added to it once; made
// on first use. Null for any other slot. `added` (when given) tells whether
// the library is in the window; one that could not be added (not on the help
// search path, or unreadable) is not remembered, so a later call tries again.
IMerrowHelpWindow* helpWindow(int slot, const std::string& library, bool* added = nullptr);
// Defines the entry path + "." + text name at the position (-1: none) running
// the command, with its help panel (0: none).
void defineMenuItem(QuilletCONTEXT* ctx, const std::string& path, unsigned long text, const std::string& command,
                    int help, int position);
int launchGenerator(QuilletCONTEXT* ctx, char digit);                  // 2 3 5 6 7 8
int launchDebugger(QuilletCONTEXT* ctx, const std::string& command);   // 0x 4x
int promptShellLine(QuilletCONTEXT* ctx);
// D: the command-shell document, made when there is none; with a host
// system and a command it runs the command there, with a log file as well
// it adds the output of a command that has run.
int showCommandShell(QuilletCONTEXT* ctx, const std::string& text);
int productReport(QuilletCONTEXT* ctx);                                // ?
int storeMacroPath(QuilletCONTEXT* ctx, const std::string& text);      // *
int menuCommand(QuilletCONTEXT* ctx, const std::string& text);         // M
// " = month/day/year hour:minute:second size" of a file, or "Not found".
std::string fileTimeStampText(const std::string& file);                              // 1
int chooseHostSystem(QuilletCONTEXT* ctx, const std::string& text);    // <
int toggleShellExit(QuilletCONTEXT* ctx);                              // -
int signOnInformation(QuilletCONTEXT* ctx, const std::string& text);   // U USERINFO
int hostSystemMenu(QuilletCONTEXT* ctx, const std::string& text);
// The file dialogs: open and browse (O B), get (G), save as (K, KIFS path),
// new file (N), properties (P), and the file-pattern (A) and source-type (T)
// associations.
int openDialog(QuilletCONTEXT* ctx, bool browse);
int getDialog(QuilletCONTEXT* ctx);
int saveAsDialog(QuilletCONTEXT* ctx, const std::string& text);
int newFileDialog(QuilletCONTEXT* ctx);
int propertiesDialog(QuilletCONTEXT* ctx);
int associationsDialog(QuilletCONTEXT* ctx, bool sourceTypes);
// The open command's options dialog; false when the user cancelled.
bool openOptionsDialog(QuilletCONTEXT* ctx, const std::string& key, bool named, bool host, std::string& sourceType,
                       bool& sequenced);
// The open dialog, kept from its first use, goes (Q, unload).
void deleteOpenDialog();

}  // namespace hostmenus
