// The two window types the parts palette and the parts catalog share: the
// container of part entries (the palette's one, each catalog page), which
// is the drag source of its entries and opens them, and the small frame the
// palette floats in and the catalog window derives from: a row of sticky
// and palette-view buttons, an information line and a client.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gui/kapedesign/mainids.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/idragitem.h"
#include "platform/classlib/gui/iframe.h"

class IControl;
class IFlyOverHelpHandler;
class IHandler;
class ILatchButton;
class IPopUpMenu;
class IStaticText;
class ICanvas;
class PaletteEntryBase;

// Window ids and commands of the palette, the catalog and their frames.
namespace partsui {
inline constexpr unsigned long kPaletteId = 2600;
inline constexpr unsigned long kCatalogId = 2601;
inline constexpr unsigned long kPaletteHelp = 2600;
inline constexpr unsigned long kCatalogPageHelp = 2601;
inline constexpr unsigned long kStickyButton = kapeid::mainMenu::kPartLoadingPalettePartsStayLoaded;
inline constexpr unsigned long kStickyOn = kapeid::mainMenu::kPartLoadingPalettePartsStayLoaded;
inline constexpr unsigned long kStickyOff = kapeid::mainMenu::kPartLoadingNothingStaysLoaded;
// The main window's palette views: in the catalog, floating, four docked
// places, hidden.
inline constexpr unsigned long kViewInCatalog = kapeid::mainMenu::kPartsPaletteInPartsCatalog;
inline constexpr unsigned long kViewFloating = kapeid::mainMenu::kPartsPaletteFloating;
inline constexpr unsigned long kViewHidden = kapeid::mainMenu::kPartsPaletteHidden;
}  // namespace partsui

// The drag item of an entry: "V4R2_CreateOrmelPart" and the class name, or
// "V4R2_CreateUserPart" and the part file, with "V4R2_TopLevelPart" for a
// new window of the project; none in point-and-click mode or when the
// project's application types are not all served by the entry.
class PartItemProvider {
public:
  std::optional<IDMItem> provideSourceItem(PaletteEntryBase* entry) const;
};

class PartsContainer : public IContainerControl {
public:
  PartsContainer(bool isCatalog, IWindow* parent, unsigned long id, IWindow* owner);
  ~PartsContainer() override;

  bool isCatalog() const { return isCatalog_; }
  IWindow* mainWindow() const { return owner_; }
  // The entries in container order.
  std::vector<PaletteEntryBase*> entries() const;
  PaletteEntryBase* cursoredEntry() const;
  // The entry under the pointer of a mouse event of the container; null
  // when the pointer is on no entry or the event is no pointer movement.
  PaletteEntryBase* entryUnderPointer(const IEvent& event) const;
  // The pointer over the entry: the refusal pointer when its part serves
  // not every application type of the project, else the normal one.
  void showPointerFor(PaletteEntryBase* entry);
  // The first entry whose label equals the text exactly; null when none.
  PaletteEntryBase* findEntryByLabel(const IString& label) const;
  // Takes every entry out and deletes it.
  void deleteAllEntries();
  // The container's window of the window system.
  QWidget* containerWidget() const { return ownWidget(); }

private:
  bool isCatalog_;
  IWindow* owner_;
  PartItemProvider itemProvider_;
  std::vector<std::unique_ptr<IHandler>> handlers_;
};

// Tidies a menu's items (0 a separator): no separator after a separator,
// none first and none last.
std::vector<unsigned long> removeRedundantSeparators(const std::vector<unsigned long>& items);
// An entry's pop-up menu of the items (0 a separator; texts from the
// designer's resource module), the create item its default, at the point of
// the container's request; false (no menu) without items.
// The event of an entry's pop-up menu: the item the pointer is on, or 0
// when the menu ended; none for any other event.
std::optional<unsigned long> entryMenuItemOf(const IEvent& event);
// The information text of an entry menu's item: its text without the
// mnemonic marks; empty for 0.
IString entryMenuItemInfo(unsigned long item);
bool showEntryMenu(std::unique_ptr<IPopUpMenu>& menu, PartsContainer& container,
                   const std::vector<unsigned long>& items, unsigned long createItem);

class PartsFrame : public IFrameWindow {
public:
  PartsFrame(unsigned long id, IWindow* owner, bool isCatalog);
  ~PartsFrame() override;

  // The window fills the frame's client area.
  void setClient(IWindow* window);
  // Hides the frame, and the designer's help window with it while that shows
  // the help of the frame's entries.
  void hide();
  IWindow* client() const { return client_; }
  void setStickyButton(bool on);
  // The frame and its window show the system's standard pointer (sticky
  // mode has ended).
  void showStandardPointer();
  void setInfoText(const IString& text);
  IString infoText() const;
  // Announces the current entry (the palette's cursored one, or the top
  // catalog page's); set by the window that fills the frame.
  void setAnnouncer(std::function<void()> announce) { announce_ = std::move(announce); }
  bool isCatalogFrame() const { return isCatalog_; }
  // The frame's window of the window system.
  QWidget* frameWidget() const { return ownWidget(); }

private:
  bool isCatalog_;
  IWindow* owner_;
  IWindow* client_ = nullptr;
  bool sticky_ = false;
  std::unique_ptr<ICanvas> buttonRow_;
  std::vector<std::unique_ptr<IControl>> buttons_;
  ILatchButton* stickyButton_ = nullptr;
  std::unique_ptr<IFlyOverHelpHandler> flyOverHelp_;
  std::unique_ptr<IStaticText> infoArea_;
  std::vector<std::unique_ptr<IHandler>> handlers_;
  std::function<void()> announce_;
};
