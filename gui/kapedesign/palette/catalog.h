// The parts catalog: every part entry of the designer on the named pages of
// a notebook in a window of its own: the registered part classes that ask
// for the catalog, and the parts the user saved as entries. It computes
// the default catalog and palette from the part-class registry, keeps both
// lists in the profile, and owns the palette.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/kapedesign/palette/palette.h"
#include "gui/kapedesign/palette/partsframe.h"

class INotebook;
class VProfile;
class CatalogWindow;
class PaletteEntry;

namespace catalogres {
inline constexpr unsigned long kCreate = 2620;
inline constexpr unsigned long kAddToPalette = 2621;
inline constexpr unsigned long kChange = 2622;
inline constexpr unsigned long kDelete = 2623;
inline constexpr unsigned long kDeleteQuestion = 2677;
// Removes the first page without entries.
inline constexpr unsigned long kRemoveEmptyPage = 1049;
}  // namespace catalogres

namespace kapedesign {
// The part classes the registry knows, blank-separated, and the vendor
// parts' information (three words each; no vendor parts are installed).
std::string registeredPartClasses();
std::string vendorPartInformation();
}  // namespace kapedesign

class CatalogPage : public PartsContainer {
public:
  CatalogPage(unsigned long pageNumber, const IString& name, CatalogWindow& catalog);
  ~CatalogPage() override;

  const IString& name() const { return name_; }
  // Takes a user entry out of the page (not deleted); others are ignored.
  void detachEntry(PaletteEntryBase* entry);
  // Deletes a user entry, its palette copy and its part file after the
  // user's yes; class-part entries are never deleted.
  void deleteEntry(PaletteEntryBase* entry);
  // The catalog entry dialog for a user entry; its palette copy follows.
  void changeEntry(PaletteEntry& entry);
  std::vector<unsigned long> popUpItems(PaletteEntryBase* entry);
  bool popUpMenuFor(PaletteEntryBase* entry);
  bool command(unsigned long id);
  bool key(unsigned long virtualKey, bool shift);
  PaletteEntryBase* popUpEntry() const { return popUpEntry_; }
  CatalogWindow& catalog() const { return catalog_; }

private:
  IString name_;
  CatalogWindow& catalog_;
  PaletteEntryBase* popUpEntry_ = nullptr;
  std::unique_ptr<class IPopUpMenu> menu_;
  std::vector<std::unique_ptr<IHandler>> pageHandlers_;
};

class CatalogWindow : public PartsFrame {
public:
  explicit CatalogWindow(IFrameWindow* mainWindow);
  ~CatalogWindow() override;

  void fill();
  void rebuildDefaultLists();
  void writeObjectList();
  void reload();
  // Adds a user entry on the page its page name names (made when missing);
  // 1 when added, 0 when that page holds an entry of that label already.
  int addEntry(PaletteEntry* entry, bool toPalette, bool turnToPage);
  bool hasEntryLabelled(const IString& label) const;
  void detachEntry(PaletteEntryBase* entry);
  void showCatalog();
  void announceCurrentEntry();
  // The main window's palette-view commands (15302-15308): the palette's
  // style, the catalog shown or hidden, and, when `store` is set, the view
  // kept in the profile.
  void applyPaletteView(unsigned long command, bool store);
  // The palette-view command of a stored view.
  static unsigned long viewCommand(int view);
  // The stored view of a palette-view command; -1 for any other command.
  static int viewOfCommand(unsigned long command);
  // Removes the first page without entries (command 1049).
  void removeFirstEmptyPage();

  PartsPalette& palette() { return *palette_; }
  INotebook& notebook() { return *notebook_; }
  IFrameWindow* mainWindow() const { return owner_; }
  std::vector<CatalogPage*> pages() const;
  CatalogPage* pageNamed(const IString& name) const;
  CatalogPage* topPage() const;
  // A new page in name order.
  CatalogPage* addPage(unsigned long number, const IString& name);

private:
  IFrameWindow* owner_;
  VProfile* profile_;
  std::unique_ptr<INotebook> notebook_;
  std::vector<std::unique_ptr<CatalogPage>> pages_;
  std::unique_ptr<PartsPalette> palette_;
  std::vector<std::unique_ptr<IHandler>> catalogHandlers_;
};
