// Parts from database references: which dragged items are database
// references, the part classes they become under a target, the part list
// that creation reads, and the form layout of the made parts (labels left,
// fields in one column). The layout works on positions as the part model
// keeps them: the bottom-left corner, y growing upwards.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

// The renderings a database-reference item carries: the dialog's own and
// the one its test drags carry; both are taken alike.
inline constexpr const char* kDatabaseReferenceRendering = "KAPESEDBREFITEM";
inline constexpr const char* kDatabaseReferenceTestRendering = "DB_Multi_Test";

// Whether a dragged item with these renderings is a database reference.
PLAT_EXPORT bool isDatabaseReferenceItem(const std::vector<std::string>& renderings);

// 1 when a part of the class may be made in a target of the kind (0 any
// target, 1 a subfile, which makes entry fields its own subfile entry
// fields and takes nothing else); the name may be rewritten.
PLAT_EXPORT int translateChildClassName(unsigned kind, IString& className);

class IGlass;
// The translated class names of the database items under the glass's
// part, as the part model answers them for the items' (code, field) pairs:
// a field part and a label per item, "0" where the item yields none; empty
// when the part takes none (or the part model refuses the items).
PLAT_EXPORT std::string databaseReferenceClassNames(IGlass* glass, const std::string& items);

// The part list of creation, "1 CLASS " per part, from the translated class
// names (blank separated; "0" for an item that yields no part).
PLAT_EXPORT IString partListFromClassNames(const IString& translatedClassNames);

// One entry per word of the translated class names: the index of the next
// made part for a word that is not "0" while made parts remain, else -1.
PLAT_EXPORT std::vector<long> fieldListIndexes(const IString& translatedClassNames, std::size_t madeParts);

// One entry of the field list: absent (a null entry), or a part with or
// without a glass in a design editor, its position and size.
struct DbRefLayoutEntry {
  bool present = false;
  bool hasGlass = false;
  IPoint position;
  ISize size;
};

// The two layout passes over the field list taken as (field, label) pairs;
// the entries' positions change in place. Answers which entries were moved.
PLAT_EXPORT std::vector<bool> layOutDatabaseFields(std::vector<DbRefLayoutEntry>& entries);
