// The designer messages that the node layer shows or logs, by number, and
// the two ways it uses them. Texts live in the designer's message library.
#pragma once

#include <initializer_list>

#include "platform/classlib/istring.h"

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
constexpr unsigned kHelpNotAllowed = 24536;        // %1 record name

}  // namespace msgid

// The message's text with "%1" to "%4" replaced by the inserts (a null
// insert counts as empty); a text naming the number when the library has
// none.
IString designerMessageText(unsigned id, std::initializer_list<const char*> inserts);
// Shows the message in the frame's message area with the warning sound and
// writes it to the event log.
void showDesignerMessage(unsigned id, std::initializer_list<const char*> inserts = {});
