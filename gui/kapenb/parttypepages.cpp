/*
 * Picks the factory that builds the dialog for a notebook page. Factories that recognise their own
 * entries are asked in turn and the first page returned is the answer; the remaining pages are
 * then matched by dialog id. An entry that nothing here takes yields null, so the caller has to be
 * ready for that.
 */
#include "gui/kapenb/parttypepages.h"

#include "gui/kapenb/containerpages.h"
#include "gui/kapenb/dbrefpage.h"
#include "gui/kapenb/framestylespages.h"
#include "gui/kapenb/memberpages.h"
#include "gui/kapenb/notebookpagespage.h"
#include "gui/kapenb/pageids.h"
#include "gui/kapenb/picturepages.h"
#include "gui/kapenb/rangepages.h"
#include "gui/kapenb/referencepages.h"
#include "gui/kapenb/sliderpages.h"
#include "gui/kapenb/vendornotebook.h"

namespace kapenb {

std::unique_ptr<PageDialog> makePartTypePage(CommonNotebook& notebook, const PageEntry& entry) {
  // Null sends the entry on to the next factory. makePicturePage, for one, answers null for a
  // dialog id outside its switch, but a page for each id inside it.
  if (auto page = makeDependentStylesPage(notebook, entry)) return page;
  if (auto page = makePicturePage(notebook, entry)) return page;
  if (auto page = makeRangePage(notebook, entry)) return page;
  if (auto page = makeSliderPage(notebook, entry)) return page;
  if (auto page = makeContainerPage(notebook, entry)) return page;
  if (auto page = makeComponentReferencePage(notebook, entry)) return page;
  if (entry.dialogId == nbid::databaseReference::kPage) return makeDatabaseReferencePage(notebook, entry);
  if (entry.dialogId == nbid::properties::kPage) return makeMemberPage(notebook, entry);
  if (entry.dialogId == kVendorAttributesDialog) return makeVendorAttributePage(notebook, entry);
  if (entry.dialogId == nbid::notebookPages::kPage || entry.dialogId == nbid::subfileFields::kPage)
    return makeNotebookPagesPage(notebook, entry);
  return nullptr;
}

}  // namespace kapenb
