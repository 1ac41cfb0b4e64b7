// The add-to-catalog dialog: the selected parts saved to a part file of
// their own in the product's control folder, and a user-defined part entry
// for it added to the parts catalog (and, when asked, to the palette).
#pragma once

#include <vector>

#include "gui/kapedesign/base/entrydialog.h"
#include "gui/kapedesign/mainids.h"

class CatalogWindow;
class IRadioButton;
class PWindow;

namespace addres {
inline constexpr unsigned long kDialog = 2640;
inline constexpr unsigned long kTextField = kapetext::kTextNewEntryShownUnderIcon;
inline constexpr unsigned long kBrowse = 2644;
inline constexpr unsigned long kIconView = kapetext::kIconNewEntry;
inline constexpr unsigned long kIconFrame = 2400;
inline constexpr unsigned long kCatalogOnly = kapetext::kAddEntryPartsCatalogOnly;
inline constexpr unsigned long kWithPalette = kapetext::kAddEntryPartsCatalogPutCopy;
inline constexpr unsigned long kAdd = kapetext::kSaveSelectedPartsAddEntry;
inline constexpr unsigned long kCancel = kapetext::kCloseWithoutAddingEntry;
inline constexpr unsigned long kHelp = kapetext::kHelpAddingPartsCatalog;
inline constexpr unsigned long kPageField = kapetext::kCatalogPageEntryAdded;
inline constexpr unsigned long kNoText = 2671;
inline constexpr unsigned long kSaveFailed = 2672;
inline constexpr unsigned long kTextUsed = 2674;
inline constexpr unsigned long kNoProductDir = 2675;
inline constexpr unsigned long kRefused = 2676;
// The main window's command for the selected parts.
inline constexpr unsigned long kSaveAsCatalogEntry = kapetext::kSaveSelectedPartsPartFileCatalog;
}  // namespace addres

class AddToCatalogDialog : public EntryFormDialog {
public:
  // Built for the parts (in their order); run() shows it.
  AddToCatalogDialog(const std::vector<PWindow*>& parts, IWindow* owner, CatalogWindow* catalog);
  ~AddToCatalogDialog() override;

  // Saves the parts and adds the entry; true when it was added.
  bool saveAndAdd();
  // PRODUCTDIR/CTRL/ and eight letters or digits of the text in upper case
  // (padded with "0", a counter over its end while the name is taken) and
  // ".ODF"; empty when no free name is left.
  IString newPartFileName();
  IRadioButton& catalogOnlyButton() { return *catalogOnly_; }
  IRadioButton& withPaletteButton() { return *withPalette_; }

protected:
  bool apply() override { return saveAndAdd(); }

private:
  std::vector<PWindow*> parts_;
  CatalogWindow* catalog_;
  IRadioButton* catalogOnly_ = nullptr;
  IRadioButton* withPalette_ = nullptr;
};

namespace kapedesign {
// The eight-character stem of a part file for an entry text, with the
// counter n written over its end (n 0: none); empty when n needs nine digits.
std::string partFileStem(const std::string& text, unsigned long n);
// The dialog for the parts selected in the active design window (in a
// bracket of the modal-dialog events); nothing without a selection.
void addSelectedPartsToCatalog(IWindow* owner, CatalogWindow& catalog);
}  // namespace kapedesign
