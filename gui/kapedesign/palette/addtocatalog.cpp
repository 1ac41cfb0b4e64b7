/*
 * Saves the selected parts to a part file and puts an entry for that file into the catalog.
 * addSelectedPartsToCatalog collects the parts and runs the dialog, whose apply step calls
 * saveAndAdd. That method checks the text, finds an unused file name, clones each part into a new
 * document, saves it, and only then creates the entry. Each failure shows an error and returns
 * false, and no entry reaches the catalog unless its file was saved first.
 */
#include "gui/kapedesign/palette/addtocatalog.h"

#include <cctype>
#include <filesystem>

#include "gui/kapedesign/base/iconview.h"
#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/palette/catalog.h"
#include "gui/kapedesign/palette/paletteentry.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/pastechecks.h"
#include "platform/classlib/gui/icontrols.h"

namespace {

constexpr int kPartFileSlot = 1;

}  // namespace

// Blanks and punctuation are dropped, then the result is cut or padded to eight characters. "OK"
// gives "OK000000" with n 0 and "OK000012" with n 12; "My Button 2" gives "MyButton", then
// "MyButt12". A counter of nine digits has no room, and the empty result ends the caller's search.
std::string kapedesign::partFileStem(const std::string& text, unsigned long n) {
  std::string stem;
  for (const char c : text)
    if (std::isalnum(static_cast<unsigned char>(c))) stem += c;
  stem.resize(8, '0');
  if (n == 0) return stem;
  const std::string digits = std::to_string(n);
  if (digits.size() > 8) return "";
  return stem.replace(8 - digits.size(), digits.size(), digits);
}

AddToCatalogDialog::AddToCatalogDialog(const std::vector<PWindow*>& parts, IWindow* owner, CatalogWindow* catalog)
    : EntryFormDialog({addres::kDialog, addres::kTextField, addres::kPageField, addres::kIconView, addres::kBrowse,
                       addres::kAdd, addres::kCancel, addres::kHelp, addres::kBrowse, addres::kIconFrame,
                       "Add to Catalog", "Add"},
                      owner),
      parts_(parts),
      catalog_(catalog) {
  pageField().setText(NylMessageBox::messageText(entryres::kUserPartsPage));
  iconView().setIcon(entryres::kUserPartIcon);
  catalogOnly_ = add<IRadioButton>(addres::kCatalogOnly, &canvas(), this, IRectangle(10, 124, 190, 148),
                                   "Catalog only");
  withPalette_ = add<IRadioButton>(addres::kWithPalette, &canvas(), this, IRectangle(190, 124, 380, 148),
                                   "Catalog and palette");
  catalogOnly_->show();
  withPalette_->show();
  withPalette_->select();
}

AddToCatalogDialog::~AddToCatalogDialog() = default;

IString AddToCatalogDialog::newPartFileName() {
  const std::string variable = getProductDirVariableName().str();
  const std::string dir = NylGlobal::getenv(variable.c_str());
  // Without the product folder the file goes to the control folder at the
  // root, and saving goes on (a failed save is reported then).
  if (dir.empty()) showError(addres::kNoProductDir, variable);
  const std::filesystem::path folder = std::filesystem::path(dir.empty() ? "/" : dir) / "CTRL";
  const std::string text = textField().text().str();
  std::error_code error;
  // The first try carries no counter, so the plain stem is used whenever it is free. The loop ends
  // at a free name or when partFileStem returns an empty stem.
  for (unsigned long n = 0;; ++n) {
    // The document store writes a design file under its name in upper case;
    // the entry names the file as it is on disk.
    std::string stem = kapedesign::partFileStem(text, n);
    if (stem.empty()) return "";
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::filesystem::path name = folder / (stem + ".ODF");
    if (!std::filesystem::exists(name, error)) return name.string();
  }
}

bool AddToCatalogDialog::saveAndAdd() {
  const std::string text = strippedOfBlanks(textField().text()).str();
  if (text.empty()) {
    showError(addres::kNoText);
    return false;
  }
  // The whole catalog is searched, not just the chosen page, because labels are what link a
  // catalog entry to its palette copy.
  if (catalog_->hasEntryLabelled(text)) {
    showError(addres::kTextUsed);
    return false;
  }
  const IString file = newPartFileName();
  if (file.empty()) {
    // Every name the counter can make is taken: nothing can be saved.
    showError(addres::kSaveFailed, "no free part file name is left for the text " + text);
    return false;
  }
  ODFManager* project = getODFMgrObject(0);
  if (!project) {
    showError(addres::kSaveFailed);
    return false;
  }
  // Stays 1 only if every part is a control frame window; a single other part clears it for the
  // whole entry.
  std::uint32_t topLevel = 1;
  try {
    GUIDOManager* parts = project->getGUIDOMgrObject();
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(file.str()).parent_path(), error);
    ODFManager document(kPartFileSlot);
    document.createObject_E(file.c_str(), 0);
    // The kinds of application every saved part and every part below it is made for.
    unsigned long types = 3;
    for (PWindow* part : parts_) {
      parts->clonePWindow_E(part, nullptr, nullptr, CloneForClipboard, 0, document.getGUIDOMgrObject(), -1, nullptr);
      parts->queryOrmelException();
      if (!parts->isControlFrameWindowType_E(part, nullptr)) topLevel = 0;
      // Only bits common to all parts survive: 3 & 1 leaves 1, and a further part with 2 leaves 0.
      types &= partTreeApplicationType(*parts, part);
    }
    document.getGUIDOMgrObject()->setApplicationType_E(types);
    document.saveObject_E();
  } catch (const MgrException& e) {
    showError(addres::kSaveFailed, e.text());
    return false;
  }
  const IString icon = iconView().iconFile().empty() ? IString(entryres::kDefaultIcon) : iconView().iconFile();
  // The entry is made after the save, as it stores the file name.
  auto* entry = new PaletteEntry(strippedOfBlanks(pageField().text()), text, icon, file,
                                 PaletteEntryBase::kUserDefined, topLevel, true);
  // A refused entry was not taken over by a page, so it still belongs to this method and is
  // deleted here.
  if (!catalog_->addEntry(entry, withPalette_->isSelected(), true)) {
    showError(addres::kRefused);
    delete entry;
    return false;
  }
  return true;
}

void kapedesign::addSelectedPartsToCatalog(IWindow* owner, CatalogWindow& catalog) {
  IDesedit* editor = IDesedit::ActiveDesignEditor();
  std::vector<PWindow*> parts;
  if (editor) editor->selectedParts(parts);
  if (parts.empty()) return;
  // The inner block destroys the dialog before the end event is sent, so listeners never see the
  // end while it still exists.
  MainWindowEvent::send(MainWindowEvent::kModalDialogStarts);
  {
    AddToCatalogDialog dialog(parts, owner, &catalog);
    dialog.run();
  }
  MainWindowEvent::send(MainWindowEvent::kModalDialogEnded);
}
