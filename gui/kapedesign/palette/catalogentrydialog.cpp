/*
 * Fills the form from one user entry and, once the text has passed its checks, writes text, icon
 * and page back into that entry, moves it to another catalog page when the page name changed, and
 * has the catalog store its list.
 */
#include "gui/kapedesign/palette/catalogentrydialog.h"

#include "gui/kapedesign/base/iconview.h"
#include "gui/kapedesign/palette/addtocatalog.h"
#include "gui/kapedesign/palette/catalog.h"
#include "gui/kapedesign/palette/paletteentry.h"
#include "platform/classlib/gui/icontrols.h"

CatalogEntryDialog::CatalogEntryDialog(PaletteEntry& entry, IWindow* owner, CatalogWindow& catalog)
    : EntryFormDialog({entrydlgres::kDialog, entrydlgres::kTextField, entrydlgres::kPageField,
                       entrydlgres::kIconView, entrydlgres::kBrowse, entrydlgres::kOk, entrydlgres::kCancel,
                       entrydlgres::kHelp, entrydlgres::kBrowse, entrydlgres::kIconFrame, "Catalog Entry", "OK"},
                      owner),
      entry_(entry),
      catalog_(catalog) {
  textField().setText(entry.label());
  pageField().setText(entry.pageName());
  if (entry.iconFile() == entryres::kDefaultIcon)
    iconView().setIcon(entryres::kUserPartIcon);
  else
    iconView().setIconFile(entry.iconFile());
}

// Both refusals come before the first write, so a refused form leaves the entry as it was.
bool CatalogEntryDialog::validateAndApply() {
  const IString text = strippedOfBlanks(textField().text());
  if (text.empty()) {
    showError(addres::kNoText);
    return false;
  }
  // The entry's own label is in the catalog too, so an unchanged text must skip the search or it
  // would be refused.
  if (text != entry_.label() && catalog_.hasEntryLabelled(text)) {
    showError(addres::kTextUsed);
    return false;
  }
  const IString oldPage = entry_.pageName();
  entry_.setText(text);
  entry_.setIconFile(iconView().iconFile().empty() ? IString(entryres::kDefaultIcon) : iconView().iconFile());
  entry_.setPageName(strippedOfBlanks(pageField().text()));
  // setPageName replaces an empty name by a default page, so the stored name is compared, not the
  // field: clearing the field of an entry already on that default page moves nothing.
  if (entry_.pageName() != oldPage) {
    catalog_.detachEntry(&entry_);
    // Labels are unique in the catalog; should the new page hold this one
    // all the same, the entry goes back to its old page rather than be lost.
    if (!catalog_.addEntry(&entry_, false, false)) {
      entry_.setPageName(oldPage);
      catalog_.addEntry(&entry_, false, false);
    }
  }
  catalog_.writeObjectList();
  return true;
}
