// The catalog entry dialog: the text, catalog page and icon of a user's
// entry changed; a new page moves the entry there (made when missing).
#pragma once

#include "gui/kapedesign/entrydialog.h"

class CatalogWindow;
class PaletteEntry;

namespace entrydlgres {
inline constexpr unsigned long kDialog = 2660;
inline constexpr unsigned long kTextField = 2662;
inline constexpr unsigned long kBrowse = 2664;
inline constexpr unsigned long kIconView = 2665;
inline constexpr unsigned long kOk = 2666;
inline constexpr unsigned long kCancel = 2667;
inline constexpr unsigned long kHelp = 2668;
inline constexpr unsigned long kPageField = 2669;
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
