// The DDS parser's record of one open document and the operations its
// commands run. Everything here runs on the editor's thread, one call at a
// time (the verify lock is the only shared state guarded).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/toolbase.h"
#include "dds/ddsparser/parserids.h"
#include "dds/ddsverify/ddsverify.h"
#include "editor/editorcore.h"
#include "editor/editorutil.h"
#include "platform/win/cleanup.h"
#include "platform/win/exports.h"

class IWindow;

namespace ddsparser {

// The document's source type, from the editor's "DOCTYPE".
enum SourceTypeCode : std::uint8_t {
  kDisplayFile = 0,
  kPrinterFile = 1,
  kIcfFile = 2,
  kLogicalFile = 3,
  kPhysicalFile = 4,
  kNotDds = 10
};
// 5 to 9 stand for the same kinds as 0 to 4.
inline int baseType(int code) { return code >= 5 && code <= 9 ? code - 5 : code; }

enum LineKind : std::uint8_t {
  LINE_NONE = 0,
  LINE_SPACE,
  LINE_COMMENT,
  LINE_SPECIAL_COMMENT,
  LINE_FILEKWD,
  LINE_REC,
  LINE_RECKWD,
  LINE_FLD,
  LINE_FLDKWD,
  LINE_HELP,
  LINE_HELPKWD,
  LINE_KEY,
  LINE_KEYKWD,
  LINE_JOIN,
  LINE_JOINKWD,
  LINE_SELO
};
constexpr int kLineKinds = 16;
constexpr int kTemplateColumns = 102;
constexpr int kRulerTexts = 17;  // the line kinds and the field ruler (16)
constexpr int kFieldRuler = 16;

// Verify options: a stored format of 564 bytes (the settings profile keeps
// the bytes as they are).
#pragma pack(push, 1)
struct VerifySettings {
  std::int32_t listing;         // a listing is to be written
  std::int32_t expanded;        // expanded listing
  std::int32_t lineWidth;       // 40-132
  std::int32_t linesPerPage;    // 5-255
  char directory[260];          // ends with the path separator
  char namePattern[260];        // "&N" stands for the member name
  std::int32_t openListing;     // show the listing after a verify
  std::int32_t option5;
  std::int32_t option6;
  std::int16_t pageLength;      // printer files
  std::int16_t pageWidth;
  char deviceType;
  std::uint8_t padding[3];
  std::int32_t inches;
  std::int32_t save;            // write to the profile when the dialog ends with verify
};
#pragma pack(pop)
static_assert(sizeof(VerifySettings) == 564, "the stored verify settings are 564 bytes");
static_assert(offsetof(VerifySettings, namePattern) == 276 && offsetof(VerifySettings, openListing) == 536 &&
                  offsetof(VerifySettings, pageLength) == 548 && offsetof(VerifySettings, inches) == 556 &&
                  offsetof(VerifySettings, save) == 560,
              "offsets of the stored verify settings");

// The request handed to the DDS compiler.
using VerifyRequest = ddsFileInfo;

struct TabStops {
  const std::uint16_t* stops = nullptr;  // columns counted from 0, ascending
  std::uint16_t count = 0;
};

class RulerDialog;
class PromptWindow;
class VerifyOptionsDialog;

struct Ruler {
  std::string texts[kRulerTexts];
  std::int16_t shownKind = 0;
  RulerDialog* dialog = nullptr;
};

struct Verifier {
  int settingsLoaded = 0;
  VerifyOptionsDialog* dialog = nullptr;
};

// The token table as the editor's utility library reads it, with the
// storage behind it.
struct TokenStore {
  std::vector<unsigned char*> byValue;
  std::vector<char> text;
  std::vector<unsigned char> entries;
  std::vector<unsigned short> labelValues;
  std::vector<unsigned char> help;
};

struct DocumentState {
  int tokenHighlight = 0;
  int autoSyntax = 0;
  int autoUpper = 0;
  int autoRuler = 0;
  int totalParsePending = 1;
  int sosiMaintain = 0;
  int readOnly = 0;
  std::uint16_t tokenMenuId = 0, syntaxMenuId = 0, upperMenuId = 0, rulerMenuId = 0;
  int tokenFileTried = 0;
  LSXHANDLE tokenFile = 0;  // the handle the token file had; 0 when it could not be opened
  LSXTOKENTABLE tokens{};
  TokenStore tokenStore;
  std::string docType, tokenFileName;
  VerifyRequest* verifyRequest = nullptr;
  VerifySettings* verifySettings = nullptr;
  DynamicLinkLibrary* resources = nullptr;  // the library below, once loaded
  std::optional<DynamicLinkLibrary> resourceLibrary;
  IWindow* ownerWindow = nullptr;
  const char* templates[kLineKinds] = {};
  TabStops tabStops[kLineKinds];
  Ruler* ruler = nullptr;
  PromptWindow* prompter = nullptr;
  Verifier* verifier = nullptr;

  int sourceType() const { return verifyRequest ? static_cast<int>(verifyRequest->fileType) : static_cast<int>(kNotDds); }
};

// ---- Document walking, switches, source type ----
SourceTypeCode sourceTypeCode(QuilletCONTEXT* context);
int toggleSwitch(QuilletCONTEXT* context, DocumentState* state, char which);
void setReadOnly(QuilletCONTEXT* context, int on);
int isReadOnly(QuilletCONTEXT* context);
int highlightLines(QuilletCONTEXT* context, tele* first, tele* last, DocumentState* state);
tele* firstLine(QuilletCONTEXT* context);
tele* lastLine(QuilletCONTEXT* context);
tele* nextLine(QuilletCONTEXT* context, tele* element);
tele* previousLine(QuilletCONTEXT* context, tele* element);
int removeLineMessages(QuilletCONTEXT* context, tele* element);
std::string paddedText(const std::string& text, std::size_t width, char pad = ' ');
std::string strippedText(const std::string& text);
std::string lineText(QuilletCONTEXT* context, tele* element);
std::string queryParameter(QuilletCONTEXT* context, tele* element, const char* name);
// The user's stop request: the context's flag, set up on first use.
bool stopRequested(QuilletCONTEXT* context);

// ---- Line kinds, templates, upper-casing ----
void loadTemplates(DocumentState* state);
void loadRulerTexts(Ruler* ruler, DocumentState* state);
const char* templateText(int index);  // T0 to T17
LineKind classifyLine(QuilletCONTEXT* context, tele* element, const std::string& text, DocumentState* state);
std::uint32_t classBitsFor(int kind);
LineKind markLine(QuilletCONTEXT* context, tele* element, DocumentState* state);
int styleLine(QuilletCONTEXT* context, tele* element, DocumentState* state, int kind, int length);
bool upperCaseText(char* text, int length, int kind, bool inQuote);
void upperCaseStatement(QuilletCONTEXT* context, tele* element, DocumentState* state, int kind);
int parseLine(QuilletCONTEXT* context, tele* element, DocumentState* state);
int totalParse(QuilletCONTEXT* context, DocumentState* state);
const char* conditionCodes(int type);
const char* nameTypes(int type);
const char* dataTypes(int type);
const char* usageCodes(int type);

// ---- Tokens, help, ruler ----
int loadTokenFile(QuilletCONTEXT* context, DocumentState* state);
int loadTokenTable(DocumentState* state);
int loadHelpTable(DocumentState* state);
std::uint32_t tokenAtCursor(QuilletCONTEXT* context, tele* element, DocumentState* state);
int helpOnToken(QuilletCONTEXT* context, tele* element, DocumentState* state);
void showHelp(QuilletCONTEXT* context, const char* helpFile, unsigned long panelId);
int setRuler(Ruler* ruler, QuilletCONTEXT* context, tele* element, int kind, DocumentState* state);
// The window colour of an editor style parameter ("[REVERSE ]nn/nn"): the
// number after or before the slash. Throws an int for a value without a
// slash, an unsigned for a number outside 1 to 16.
PLAT_TEST_EXPORT int styleColorAfterSlash(QuilletCONTEXT* context, const char* parameter);
PLAT_TEST_EXPORT int styleColorBeforeSlash(QuilletCONTEXT* context, const char* parameter);

// ---- Tab stops ----
void loadTabStops(DocumentState* state);
int tabForward(QuilletCONTEXT* context, tele* element, DocumentState* state);
int tabBackward(QuilletCONTEXT* context, tele* element, DocumentState* state);
int setTabFields(QuilletCONTEXT* context, tele* element, DocumentState* state);

// ---- Syntax checks ----
int checkLines(QuilletCONTEXT* context, tele* first, tele* last, DocumentState* state);
int checkDocument(QuilletCONTEXT* context, DocumentState* state);
void checkLine(QuilletCONTEXT* context, tele* element);

// ---- Verify ----
PLAT_TEST_EXPORT int loadVerifySettings(VerifySettings* settings);
PLAT_TEST_EXPORT void saveVerifySettings(const VerifySettings* settings);
PLAT_TEST_EXPORT void defaultVerifySettings(VerifySettings* settings);
void prepareVerifyRequest(QuilletCONTEXT* context, DocumentState* state);
int showVerifyErrors(QuilletCONTEXT* context, const std::string& eventsFile);
int showListing(QuilletCONTEXT* context, const std::string& listingFile);
// A listing the options do not ask for is still written by the compiler: the
// request names one in a temporary folder of the run's own, which goes with
// the object returned (empty when a listing is asked for).
plat::Temporary unaskedListingFolder(VerifyRequest& request);
PLAT_TEST_EXPORT std::string listingFileName(QuilletCONTEXT* context, std::string& pattern);
int verifyDocument(QuilletCONTEXT* context, DocumentState* state, int readSettings);
// "D" re-verifies the design open in the display-file designer, "G" verifies
// it from the designer's source view.
int prepareDesignerVerify(QuilletCONTEXT* context, DocumentState* state, char driver);
// The editor runs inside the display-file designer: its frame is registered.
bool insideDesigner();
void showMessageLine(QuilletCONTEXT* context, DynamicLinkLibrary* resources, unsigned long id,
                     const std::string& insert);
// Loads the settings once per document (or the defaults).
void ensureSettingsLoaded(DocumentState* state);

// ---- Messages of the parser's own resource library ----
std::string resourceText(DynamicLinkLibrary* resources, unsigned long id);
// The text of a message line: every "%1" replaced by a non-empty insert, and
// then the text's leading severity letter and blank dropped.
std::string messageText(DynamicLinkLibrary* resources, unsigned long id, const std::string& insert);
// A message box of "ZOLSLXRC" (component "DDS", header 2000).
void showParserMessage(IWindow* owner, unsigned long id, const char* source, unsigned long line,
                       const std::string& insert = {}, const std::string& insert2 = {});

// ---- Windows ----
int showRulerDialog(Ruler* ruler, QuilletCONTEXT* context, DocumentState* state);
int showVerifyOptions(QuilletCONTEXT* context, DocumentState* state);
int promptLine(QuilletCONTEXT* context, tele* element, DocumentState* state, int insert);
void deleteRulerDialog(RulerDialog* dialog);
void deletePrompter(PromptWindow* window);
void deleteVerifyOptions(VerifyOptionsDialog* dialog);

// Texts of the parser's resource library by number.
namespace text {
constexpr unsigned long kRulerNone = parsertext::kRulerColumns;
constexpr unsigned long kCheckEnded = parsertext::kSyntaxCheckEnded;
constexpr unsigned long kCheckRunning = parsertext::kSyntaxCheckRunning;
constexpr unsigned long kVerifyShortName = parsertext::kVerifyEnded;
constexpr unsigned long kVerifySubmitted = parsertext::kVerifying;
constexpr unsigned long kMsgNoMemory = parsertext::kEThereNotEnoughMemoryOpen;
constexpr unsigned long kMsgNoResources = parsertext::kETextsDDSEditorParserCannot;
constexpr unsigned long kMsgTokenFile = parsertext::kWDDSEditorParserCannotLoaded;
constexpr unsigned long kMsgListingNotShown = parsertext::kEListingCannotShown;
constexpr unsigned long kMsgEventsNotShown = parsertext::kEVerifyMessagesCannotShown;
constexpr unsigned long kMsgNotDds = parsertext::kEDocumentNotDDSSourceDisplay;
constexpr unsigned long kMsgTokenMemory = parsertext::kEThereNotEnoughMemoryRead;
constexpr unsigned long kMsgListingAccess = parsertext::kEListingFileCannotReadWritten;
constexpr unsigned long kMsgPageWidth = parsertext::kEPageWidthMustLieBetween;
constexpr unsigned long kMsgPageLength = parsertext::kEPageLengthMustLieBetween;
constexpr unsigned long kMsgListingWidth = parsertext::kEListingLineWidthMustLie;
constexpr unsigned long kMsgLinesPerPage = parsertext::kELinesPerPageMustLie;
constexpr unsigned long kMsgListingDirectory = parsertext::kEListingDirectoryCannotUsed;
constexpr unsigned long kMsgListingName = parsertext::kEListingFileCannotCreated;
constexpr unsigned long kVerifyClean = parsertext::kIVerifiedNoMessages;
constexpr unsigned long kVerifyInformational = parsertext::kIVerifiedInformationalMessagesOnly;
constexpr unsigned long kVerifyErrors = parsertext::kIVerifiedThereAreMessagesLook;
constexpr unsigned long kMsgInterrupted = parsertext::kWVerifyWasStopped;
constexpr unsigned long kMsgIncomplete = parsertext::kEVerifyDidNotComplete;
constexpr unsigned long kVerifyBusy = parsertext::kAnotherVerifyRunningOneWaitsPress;  // another verify holds the lock
constexpr unsigned long kVerifyNoDesign = parsertext::kNoDisplayFileDesignOpenVerify;  // "D"/"G" with no design open
constexpr unsigned long kCommandTooLong = 2037;   // a command text over the private copy
}  // namespace text

constexpr const char* kResourceLibrary = "ZOLSLXRC";
constexpr const char* kErrorLog = "ZOLERROR.LOG";
constexpr const char* kReferenceHelp = "ZOLSR400.IDM";
constexpr const char* kSecondHelp = "ZOLSC400.IDM";
constexpr unsigned long kReferencePanel = 25500;
constexpr unsigned long kSecondPanel = 27800;
// The longest command text the dispatcher copies (its private copy is 1,024 bytes).
constexpr std::size_t kCommandCopy = parserid::rulerDialog::kFieldsFileType;

}  // namespace ddsparser
