// Which pages each part type's settings notebook has, in order, and the
// frame and title of its notebook.
#pragma once

#include <vector>

#include "platform/win/exports.h"

namespace kapenb {

// What builds a page's dialog.
enum class PageKind {
  General,    // the part's name and designer styles
  Size,       // left, bottom, width, height
  Styles,     // one check box per style bit of the dialog id
  NamePair,   // the "a|b" name pair
  Font,
  Colour,
  Notes,      // last page of every type
  Reference,  // the database reference
  Other,      // a page of its own class, shown from its template
};

struct PageEntry {
  unsigned long dialogId;  // the page's dialog template
  unsigned long tabTextId;
  PageKind kind;
  long argument = 0;  // mode of the pages that have one (format, scroll bar, component reference)
};

// The pages of a part type (low 16 bits of its class number), in the order
// the notebook inserts them; empty for a type without pages.
PLAT_TEST_EXPORT std::vector<PageEntry> pagesOfType(unsigned long type);

struct NotebookFrame {
  unsigned long frameId;
  unsigned long titleTextId;
};
// Frame resource and title text of a type's notebook; both 0 for a type
// without an entry.
PLAT_TEST_EXPORT NotebookFrame frameOfType(unsigned long type);

// The tab text of a styles page from its dialog id.
PLAT_TEST_EXPORT unsigned long stylesTabText(unsigned long dialogId);

}  // namespace kapenb
