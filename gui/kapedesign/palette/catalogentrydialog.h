// The catalog entry dialog: the text, catalog page and icon of a user's
// entry changed; a new page moves the entry there (made when missing).
#pragma once

#include "gui/kapedesign/base/entrydialog.h"
#include "gui/kapedesign/mainids.h"

class CatalogWindow;
class PaletteEntry;

namespace entrydlgres {
inline constexpr unsigned long kDialog = 2660;
inline constexpr unsigned long kTextField = kapetext::kTextEntryShownUnderIcon;
inline constexpr unsigned long kBrowse = 2664;
inline constexpr unsigned long kIconView = kapetext::kIconEntry;
inline constexpr unsigned long kIconFrame = 2401;
inline constexpr unsigned long kOk = kapetext::kKeepChangesEntry;
inline constexpr unsigned long kCancel = kapetext::kCloseWithoutChangingEntry;
inline constexpr unsigned long kHelp = kapetext::kHelpCatalogEntry;
inline constexpr unsigned long kPageField = kapetext::kCatalogPageEntry;
}  // namespace entrydlgres

class CatalogEntryDialog : public EntryFormDialog {
public:
  // Built for the entry; run() shows it.
  CatalogEntryDialog(PaletteEntry& entry, IWindow* owner, CatalogWindow& catalog);

  // Validates the form and changes the entry; true when it was changed.
  bool validateAndApply();

protected:
  bool apply() override { return validateAndApply(); }

private:
  PaletteEntry& entry_;
  CatalogWindow& catalog_;
};
