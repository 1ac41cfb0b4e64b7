// The designer messages that the node layer shows or logs, by number, and
// the two ways it uses them. Texts live in the designer's message library.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace msgid {

constexpr unsigned kRecordNameNotUnique = 24010;
constexpr unsigned kFieldNameNotUnique = 24018;
constexpr unsigned kOutOfMemory = 24021;
constexpr unsigned kIndSetNameNotUnique = 24054;
constexpr unsigned kGroupNameNotUnique = 24451;
constexpr unsigned kNameNotUnique = 24452;        // any other node type
constexpr unsigned kNameNotValid = 24453;
constexpr unsigned kKeyAlreadyThere = 24519;      // %1 key name
constexpr unsigned kKeyWithoutField = 24520;      // %1 key name
constexpr unsigned kKeysOnlyInPhysical = 24521;   // %1 file kind
constexpr unsigned kKeywordNotForFileKind = 24527;  // %1 keyword, %2 file kind
constexpr unsigned kKeywordNotHere = 24528;       // %1 keyword
constexpr unsigned kKeywordNotForRecord = 24529;
constexpr unsigned kKeywordNotForField = 24530;
constexpr unsigned kKeywordNotForKey = 24531;
constexpr unsigned kKeywordNotForHelp = 24532;
constexpr unsigned kPastedKeywordInvalid = 24533;  // %1 keyword: the model's own check refused it
constexpr unsigned kForeignClipboard = 24534;      // a clipboard of another designer that cannot be read
constexpr unsigned kHostNameNotValid = 24535;      // %1 the name
constexpr unsigned kNothingCopied = 24537;         // %1 what was selected
constexpr unsigned kClipboardNotWritten = 24538;   // %1 the reason; nothing was cut
constexpr unsigned kCharacterNotInCodePage = 24542;  // %1 the typed character the records cannot hold
constexpr unsigned kNodeLocked = 24130;            // %1 the locked node's name
constexpr unsigned kNoRecordOnLine = 24500;        // a printer item moved to a line no record prints on
constexpr unsigned kHelpKindConflict = 24061;      // %1 help kind name
constexpr unsigned kHelpAreaOutsideBody = 24065;   // %1 rows, %2 columns
constexpr unsigned kNotForRecordKind = 24105;      // %1 what was asked for
constexpr unsigned kNoHelpInPrinter = 24106;
constexpr unsigned kNotInSubfile = 24107;          // %1 what was asked for
constexpr unsigned kNotInMessageSubfile = 24108;
constexpr unsigned kNoHelpInPhysical = 24112;
constexpr unsigned kHelpAboveStartLine = 24233;    // %1 start line, %2 rows, %3 columns
constexpr unsigned kReferredWindowGone = 24291;    // %1 record that was referred to
constexpr unsigned kWindowReferredTo = 24297;      // %1 record whose window others refer to
constexpr unsigned kHelpAreaBeyondSmallerSize = 24320;  // one area of both sizes beyond the smaller
constexpr unsigned kHelpAreaOutsideWindow = 24321; // %1 rows, %2 columns
constexpr unsigned kHelpAreaBeyondWindow = 24322;  // %1 rows, %2 columns

}  // namespace msgid

// The message's text with "%1" to "%4" replaced by the inserts (a null
// insert counts as empty); a text naming the number when the library has
// none.
PLAT_EXPORT IString designerMessageText(unsigned id, std::initializer_list<const char*> inserts);
// The message's number as the logs name it: "DDS" and four digits.
std::string designerMessageNumber(unsigned id);
// The event log's ERROR record of designer message `id` with its text:
// no source line, the message as "DDS" and four digits, the severity
// letter and severity of the message library's text; it ends in CR, the
// event log's writer adds the LF.
IString designerEventRecord(unsigned id, const IString& text);
// Shows the message in the frame's message area with the warning sound and
// writes it to the event log.
PLAT_EXPORT void showDesignerMessage(unsigned id, std::initializer_list<const char*> inserts = {});
// Shows the message in a box owned by the current view (the frame when no
// view has the focus) with the warning sound and writes it to the event log:
// each refusal of a paste is seen, however many there are.
PLAT_EXPORT void showDesignerMessageBox(unsigned id, std::initializer_list<const char*> inserts = {});

// Asks the message as a yes/no question and answers 6 (yes) or 7 (no). The
// frame's message box asks; without a frame, or with a handler installed
// (tests, batch runs), the handler answers; with neither the answer is yes.
PLAT_EXPORT int askDesignerQuestion(unsigned id, std::initializer_list<const char*> inserts = {});
using DesignerQuestionHandler = int (*)(unsigned id, const IString& text);
// Installs the handler and gives back the one before (null for none).
PLAT_TEST_EXPORT DesignerQuestionHandler setDesignerQuestionHandler(DesignerQuestionHandler handler);
