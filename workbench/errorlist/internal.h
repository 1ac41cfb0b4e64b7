// What the files of the error list share: its texts, the numbers of its
// commands and messages, and small text helpers.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/classlib/istring.h"
#include "workbench/errorlist/listids.h"

class IResourceLibrary;
class QIcon;

namespace errorlist {

// The list's resource library and the shared message library.
constexpr const char* kListLibrary = "ZOLLISTR";
constexpr const char* kCommonLibrary = "ZOLUTLRC";
constexpr const char* kLogFile = "ZOLERROR.LOG";
constexpr const char* kHistorySeparator = "\0";  // one NUL between two names
constexpr unsigned long kErrorBoxStyle = 0x200029;
constexpr unsigned long kErrorsHelpPanel = 17000, kSearchHelpPanel = 17001;
constexpr int kSearchDialogSlot = 3;  // the search dialog's slot of the list frame

// Texts of the list's resource library.
namespace text {
constexpr unsigned long kTitleErrors = listtext::kErrorList, kCannotOpen = listtext::kFileCouldNotOpened,
                        kSearchHits = listtext::kHitsFilesSearched, kNoMessages = listtext::kNoMessagesChosenSeverities,
                        kTitleSearch = listtext::kMultiFileSearch,
                        kLineNotChanged = listtext::kLineCouldNotFoundMessageWas,
                        kBeyondEnd = listtext::kLineLiesBeyondEndSource,
                        kSettingsDefaulted = listtext::kSavedSettingsWereIncompleteDefaultsApply,
                        kSeverityInfo = listtext::kInformationLine, kChangedLine = listtext::kLineWasChanged,
                        kDeletedLine = listtext::kLineWasDeleted, kReading = listtext::kReadingEventsFile,
                        kNoHits = listtext::kNothingWasFound, kSearching = listtext::kSearching,
                        kDocumentNumber = listtext::kDocument, kHostHits = listtext::kHits,
                        kBatchSubmitted = listtext::kSearchWasSubmittedBatchOpenWhen,
                        kNotDeleted = listtext::kEventsFileCouldNotDeleted;
}  // namespace text

// Messages and texts of the shared message library.
namespace msg {
constexpr unsigned long kHelpFiles = 113, kPairTwice = 1154, kNoDefaultHost = 1159, kHostUnreachable = 1160,
                        kFoundWrapped = listtext::kAddPart, kNotFound = listtext::kAddButtonText,
                        kFound = listtext::kHits, kFoundStart = 1304, kEventsFileDamaged = 4007, kNoHelpFile = 4017,
                        kLineBeyondEnd = 4018, kColumnsReversed = 4019, kNameNotAllowed = 4020, kSearchFailed = 4021,
                        kNameNotHostName = 4022, kEventsFileSearched = 4023,
                        kSearchRunning = 4024;
}  // namespace msg

// Pictures of the list's resource library.
namespace icon {
constexpr unsigned long kChanged = 4803, kDeleted = 4804, kClass0 = 4805, kClass2 = 4806, kHit = 4807;
}
// The picture of one of those ids (a blank one of the same size for any
// other id).
QIcon listPicture(unsigned long id);

IString listText(unsigned long id);
// The list's resource library itself (menus, pictures).
const IResourceLibrary& listLibrary();
IString commonText(unsigned long id);
// Replaces "%1" to "%4" by the inserts; an empty insert leaves its marker
// unless removeEmpty says for which markers (1: only "%1").
IString replaceMarkers(IString text, const IString (&inserts)[4], int removeEmptyUpTo);

std::string upper(std::string text);
// The editor's current directory (with its drive where it has one).
std::string editorDirectory();
bool equalsNoCase(const std::string& a, const std::string& b);
// The n-th blank-separated word (from 1), empty when there is none.
std::string wordOf(const std::string& text, unsigned n);

// Host names: checked before they go into a host command.
// A host object name (letter or $ # @ first, then letters, digits,
// $ # @ _; at most `limit` characters), optionally generic (ending in "*").
bool isHostName(const std::string& name, std::size_t limit, bool generic);
// The special values a search accepts in place of a name.
bool isSpecialValue(const std::string& name, std::initializer_list<const char*> allowed);
// A name that may stand in a search command as typed (upper case): a host
// name, generic with one trailing "*", or one of the parameter's special
// values. Nothing else gets in, so no typed text can change the command.
bool isSearchName(const std::string& name, std::size_t limit, std::initializer_list<const char*> specials);
// The library of a member search: a search name or one of the values that
// name a set of libraries (*LIBL, *CURLIB, *USRLIBL, *ALL, *ALLUSR).
bool isSearchLibrary(const std::string& name);

// A workstation file (a name without "<host>", or with "<LOCAL>") that is
// there and does not begin as an events file does, with its TIMESTAMP record.
bool isLocalFileOtherThanEvents(const std::string& spec);

}  // namespace errorlist
