// The pages page of a notebook part: the list of its pages by name, with
// insert before and after (a plain page or a page with a canvas), open,
// delete, move earlier and later, and bring to the front in the live
// notebook; and the fields page of a subfile, the same for its subfile
// entry fields. Every change goes to the part model at once.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gui/kapenb/notebook.h"
#include "platform/win/exports.h"

class QWidget;

namespace kapenb {

// The index of the first child of `parent` whose name is `name` exactly;
// -1 when no child bears it (also for a part without children). The walk
// ends after the last child.
PLAT_TEST_EXPORT long childIndexOfName(PWindow* parent, const std::string& name);

// What opens a page's own settings notebook with its owner window: the
// part's notebook by default; tests put their own here (null restores it).
PLAT_TEST_EXPORT void setPageNotebookOpener(std::function<void(PWindow*, QWidget*)> opener);

// The page of dialog 17790 (a notebook's pages) or 17550 (a subfile's fields).
std::unique_ptr<PageDialog> makeNotebookPagesPage(CommonNotebook& notebook, const PageEntry& entry);

}  // namespace kapenb
