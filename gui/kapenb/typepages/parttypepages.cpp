/*
 * Picks the page for a notebook entry by offering it to one maker after another; the first page
 * made is handed to the caller, who owns it.
 */
#include "gui/kapenb/typepages/parttypepages.h"

#include "gui/kapenb/pageids.h"
#include "gui/kapenb/typepages/containerpages.h"
#include "gui/kapenb/typepages/dbrefpage.h"
#include "gui/kapenb/typepages/framestylespages.h"
#include "gui/kapenb/typepages/memberpages.h"
#include "gui/kapenb/typepages/notebookpagespage.h"
#include "gui/kapenb/typepages/picturepages.h"
#include "gui/kapenb/typepages/rangepages.h"
#include "gui/kapenb/typepages/referencepages.h"
#include "gui/kapenb/typepages/sliderpages.h"
#include "gui/kapenb/typepages/vendornotebook.h"

namespace kapenb {

std::unique_ptr<PageDialog> makePartTypePage(CommonNotebook& notebook, const PageEntry& entry) {
  if (auto page = makeDependentStylesPage(notebook, entry)) return page;
  // Claims its dialog ids even when the part has another class: an image entry on a part that is
  // no KAPESImage still gets a page, without file field or boxes, and the search ends here.
  if (auto page = makePicturePage(notebook, entry)) return page;
  if (auto page = makeRangePage(notebook, entry)) return page;
  if (auto page = makeSliderPage(notebook, entry)) return page;
  if (auto page = makeContainerPage(notebook, entry)) return page;
  if (auto page = makeComponentReferencePage(notebook, entry)) return page;
  // From here the dialog id alone decides, so a null from the chosen maker goes straight back to
  // the caller.
  if (entry.dialogId == nbid::databaseReference::kPage) return makeDatabaseReferencePage(notebook, entry);
  if (entry.dialogId == nbid::properties::kPage) return makeMemberPage(notebook, entry);
  if (entry.dialogId == kVendorAttributesDialog) return makeVendorAttributePage(notebook, entry);
  // One maker serves both ids and picks its control layout by the id; it answers null for a part
  // that is no PContainerWindow.
  if (entry.dialogId == nbid::notebookPages::kPage || entry.dialogId == nbid::subfileFields::kPage)
    return makeNotebookPagesPage(notebook, entry);
  return nullptr;
}

}  // namespace kapenb
