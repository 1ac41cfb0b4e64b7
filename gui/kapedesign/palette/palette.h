// The parts palette: the short list of part entries the user creates parts
// from, docked at an edge of the main window, floating in a frame of its
// own, or hidden; the user orders and removes its entries, and the profile
// keeps them as the palette object list.
#pragma once

#include <memory>
#include <vector>

#include "gui/kapedesign/palette/partsframe.h"

class IHandler;
class IPopUpMenu;
class VProfile;

class PaletteStyleSetter {
public:
  virtual ~PaletteStyleSetter() = default;
  virtual void setStyle(unsigned char style) = 0;
};

namespace paletteres {
inline constexpr unsigned long kCreate = 2625;
inline constexpr unsigned long kMoveEarlier = 2626;
inline constexpr unsigned long kMoveLater = 2627;
inline constexpr unsigned long kRemove = 2628;
}  // namespace paletteres

class PartsPalette : public PaletteStyleSetter {
public:
  // Styles: docked at four edges (0-3), hidden (4), floating (5).
  static constexpr unsigned char kHidden = 4;
  static constexpr unsigned char kFloating = 5;

  explicit PartsPalette(IFrameWindow* mainWindow);
  ~PartsPalette() override;

  void setStyle(unsigned char style) override;
  unsigned char style() const { return style_; }
  void announceCursoredEntry();
  void removeEntry(PaletteEntryBase* entry);
  void moveEntryEarlier(PaletteEntryBase* entry);
  void moveEntryLater(PaletteEntryBase* entry);
  void readObjectList();
  void writeObjectList();
  void reload();
  IRectangle frameRectangle() const;
  void setFrameRectangle(const IRectangle& rect);
  void disableFrame();
  void enableFrame();
  PartsContainer& container() { return *container_; }
  PartsFrame& frame() { return *frame_; }
  // Adds a copy of the entry (without icon text) at the end and stores the list.
  void addCopyOf(const PaletteEntryBase& entry);

  // The pop-up menu's items for an entry (after tidying); empty: no menu.
  std::vector<unsigned long> popUpItems(PaletteEntryBase* entry);
  // Shows the entry's menu; false when it has none.
  bool popUpMenuFor(PaletteEntryBase* entry);
  // Commands of the menu (2625-2628): true when handled.
  bool command(unsigned long id);
  // Keys: Delete, Ctrl+Up, Ctrl+Down, Esc; true when handled.
  bool key(unsigned long virtualKey, bool ctrl);
  // What the information area shows for the entry under the pointer.
  void showEntryInfo(PaletteEntryBase* entry);
  // The help text of the pop-up menu's item under the pointer; 0: the menu ended.
  void showMenuItemInfo(unsigned long item);

private:
  // A frame rectangle that lies on the screen, else the default one.
  static IRectangle screenCheckedRect(long x, long y, long cx, long cy, const IRectangle& fallback);
  void moveEntry(PaletteEntryBase* entry, bool earlier);
  friend class CatalogWindow;

  unsigned char style_ = kHidden;
  IFrameWindow* owner_;
  std::unique_ptr<PartsContainer> container_;
  std::unique_ptr<PartsFrame> frame_;
  VProfile* profile_;
  PaletteEntryBase* popUpEntry_ = nullptr;
  std::unique_ptr<IPopUpMenu> menu_;
  std::vector<std::unique_ptr<IHandler>> handlers_;
};

namespace kapedesign {
// The command interpreter's palette moves: the floating frame's smallest
// corner to (a, b), or (sizing) its size to a by b from that corner.
void movePaletteFrame(PartsPalette& palette, bool sizing, long a, long b);
}  // namespace kapedesign
