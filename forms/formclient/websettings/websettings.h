// Web settings of a node: creating, deleting and rebuilding them, and the
// change id each kind is announced with.
#pragma once

#include <array>

#include "forms/formmodel/anynode.h"
#include "forms/formmodel/websettingsnode.h"
#include "platform/win/exports.h"

// The editor's value per web-setting type 1 to 19 for one field usage: an
// empty entry means no setting of that type; otherwise a first word, a
// blank and the value.
using WebSettingsTable = std::array<IString, 20>;  // index 0 unused
// One table per field usage, "I", "O", "B" and "H".
struct WebSettingsTables {
  WebSettingsTable input, output, both, hidden;
  // The table of a usage; null for a usage without one.
  WebSettingsTable* forUsage(char usage);
};

// Appends a setting of `type` with `value` to the owner's chain; nothing is announced.
PLAT_EXPORT void buildLastWSNode(AnyNodeWithDescription* owner, int type, IString value);
// Deletes the setting (the caller's heap wrapper, which this frees) and
// announces `id` on the owner.
PLAT_EXPORT void deleteWSNode(AnyNodeWithDescription* owner, WebSettingsNode* setting, MNotifier::ChangeId id);
// The change id of the setting's type (1105 for types without their own, and for none).
PLAT_EXPORT MNotifier::ChangeId getChangeID(WebSettingsNode* setting);
// Deletes every web setting of the owner, each announced with its change id.
PLAT_EXPORT void deleteAllWebSettings(AnyNodeWithDescription* owner);

// The value of an editor entry: the text after its first blank.
IString webSettingValue(const IString& entry);
// Sets the setting's value from the entry and announces the change to the
// setting's parent and with the setting as data.
void updateWebSettingFromText(WebSettingsNode* setting, const IString& entry);
// Sets the setting's value and announces the change the same way.
PLAT_EXPORT void setWebSettingValue(WebSettingsNode* setting, const IString& value);
// Brings the field's web settings in line with the table of its usage:
// settings the table has no entry for are deleted, the others updated in
// place; entries left are appended as new settings (not announced).
PLAT_TEST_EXPORT void rebuildWebSettings(AnyNodeWithDescription* field, char usage, WebSettingsTables& tables);

// Splits a list of choices, "name=value" pairs separated by "|", into the
// two arrays (capacity entries each; the callers hold 1,000). The result is
// the number of pairs that end with "|"; a pair after the last "|" is stored
// at that index. Callers read from 0 up to and including the result. Only
// the first "=" of a pair separates; a pair without "=" is a name with an
// empty value; blanks are kept. Nothing is written past the capacity: a
// list longer than that ends at its last entry.
PLAT_EXPORT int getValueText(IString text, IString* names, IString* values, int capacity = 1000);

// The command-key panel's key table: the stored texts of a web setting of
// command keys ("3=Exit|12=Cancel") applied to the keys found. Every entry
// whose key number reads as a pair's number takes the pair's text (a CA key
// and a CF key of one number both); numbers outside 1 to 24 and pairs
// without "=" change nothing; a later pair overrides an earlier one. Marks,
// when given, take the number of each key a pair names. Only entries 0 to
// count - 1 are read or written.
PLAT_TEST_EXPORT void applyCommandKeyPairs(const IString& value, IString* numbers, IString* texts, int count,
                                           IString* marks);
// The text a chosen item of the key lists ("F3=Exit") shows in the entry
// field: what follows its first "=", or empty.
PLAT_TEST_EXPORT IString commandKeyItemText(const IString& item);
