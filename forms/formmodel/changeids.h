// The change ids that node operations announce with a record's notifier
// (EnumeratedDataChange), and the data each carries.
#pragma once

#include <cstdint>

namespace changeid {

using Id = std::uint16_t;

constexpr Id kErrorState = 1026;        // the node's error state may have changed
constexpr Id kNameChanged = 1027;       // the node's name
constexpr Id kMoved = 1030;             // the moved record
constexpr Id kPageLength = 1032;        // a printer file's page length
constexpr Id kPageWidth = 1033;         // a printer file's page width
constexpr Id kVerified = 1034;          // the design was verified
constexpr Id kGroupBack = 1035;         // the group
constexpr Id kGroupDeleted = 1036;
constexpr Id kGroupEntryBack = 1037;    // the record-list entry
constexpr Id kGroupEntryDeleted = 1038;
constexpr Id kRecordBack = 1039;        // the record (also a duplicate)
constexpr Id kRecordDeleted = 1041;
constexpr Id kFieldsSorted = 1043;      // a record's field chain was re-sorted
constexpr Id kWindowCreated = 1044;
constexpr Id kWindowDeleted = 1045;
constexpr Id kAliasChanged = 1049;      // the ALIAS keyword
constexpr Id kHelpBack = 1047;          // the help specification (also duplicated, pasted)
constexpr Id kHelpDeleted = 1048;
constexpr Id kFieldBack = 1052;         // the field (also a duplicate)
constexpr Id kFieldConverted = 1053;    // a constant made a field
constexpr Id kFieldMoved = 1057;        // a FieldMovedInfo
constexpr Id kFieldDeleted = 1059;
constexpr Id kTextChanged = 1062;
constexpr Id kDescriptionChanged = 1069;
constexpr Id kKeywordBack = 1070;       // the keyword (also created, duplicated, pasted)
constexpr Id kKeywordDeleted = 1071;
constexpr Id kConditionChanged = 1068;  // the field or keyword whose condition changed
constexpr Id kKeywordChanged = 1072;    // the keyword whose parameters changed
constexpr Id kIndSetBack = 1073;        // the indicator set
constexpr Id kIndSetDeleted = 1074;
constexpr Id kIndSetChanged = 1075;
constexpr Id kIndSetRenamed = 1076;
constexpr Id kCurrentIndSet = 1077;     // the set now current
constexpr Id kKeyBack = 1078;           // the key field (also pasted)
constexpr Id kKeyDeleted = 1079;
constexpr Id kDescendChanged = 1081;    // the DESCEND keyword of a key
constexpr Id kDestroyed = 1082;         // the record goes: every observer stops
constexpr Id kDuplicated = 1105;        // a copy of another node type

}  // namespace changeid
