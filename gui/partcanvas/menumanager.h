// MenuManager: the menus that act on parts, tailored to the part or parts
// they are about. The pop-up menu of a part and its Edit submenu come from
// the designer's menu templates; what does not apply to the part is removed
// (or, on the designer's menu bar, greyed), the events submenu lists the
// events of the part's class, and separators are tidied. Menu items carry
// their command id as the action's data.
#pragma once

#include <QPoint>

#include <string>
#include <vector>

#include "platform/win/exports.h"

class IDesedit;
class IGlass;
class PWindow;
class QAction;
class QMenu;
class QWidget;

namespace menuid {
inline constexpr unsigned long kPartMenu = 15400;
inline constexpr unsigned long kEditItem = 15500;
inline constexpr unsigned long kEditMenu = 15501;
inline constexpr unsigned long kEventsItem = 16619;
inline constexpr unsigned long kMainWindowsItem = 16610;
inline constexpr unsigned long kPluginItem = 16620;
inline constexpr unsigned long kMoveUpInList = 16617;
inline constexpr unsigned long kMoveDownInList = 16618;
// The first command id of an event the event-name table does not know.
inline constexpr unsigned long kFirstUnknownEvent = 2559;
}  // namespace menuid

// The property by which an item carries a help id of its own.
inline constexpr const char* kHelpIdProperty = "helpId";

class PLAT_EXPORT MenuManager {
public:
  // Who asks: the designer's menu bar greys what cannot be used, the others
  // remove it.
  enum RequesterType : unsigned char { kMenuBar = 0, kDesignerPopup = 1, kPartPopup = 2 };

  // The menu templates (15400 the part's pop-up menu, 15501 the Edit
  // submenu), made anew for each use; null for any other id.
  static QMenu* loadMenu(unsigned long menuId, QWidget* parent);

  static void provideSelectedMenu(PWindow* part, RequesterType rt, QMenu& menu);
  static void provideSelectedMenu(const std::vector<PWindow*>& parts, RequesterType rt, QMenu& menu);
  static void provideEditMenu(PWindow* part, RequesterType rt, QMenu& menu);
  static void provideEditMenu(const std::vector<PWindow*>& parts, RequesterType rt, QMenu& menu);
  static RequesterType lastRequesterType();

  // Fills the submenu with the events of the part's class, checked when the
  // part has the event; the command ids are kept for eventNameFromCommandId.
  static void populateEventsSubmenu(PWindow* part, QMenu& submenu);
  static std::string eventNameFromCommandId(unsigned long id);
  // The fixed command id of an event name (any case); 0 when the event-name
  // table does not hold it.
  static unsigned long knownEventCommandId(const std::string& name);

  // 1 when the part is shown in an open design editor.
  static int hasGlass(PWindow* part);
  static void removeRedundantSeparators(QMenu& menu);
  static void RemoveRedundantPluginMenu(QMenu& menu);
  static void setAlignItemBitmaps(QMenu& menu);
  static void setSpaceItemBitmaps(QMenu& menu);
  static void setSizeItemBitmaps(QMenu& menu);

  // The item of a command anywhere in the menu or its submenus; null when none.
  static QAction* findItem(const QMenu& menu, unsigned long id);
  static unsigned long itemId(const QAction* item);
  // The help id of an item: its own (the entries of the main-window list
  // have the designer's), else its command id; 0 for none.
  static unsigned long helpId(const QAction* item);

  // Whether the part pop-up menu of the cursored part offers the command.
  static int isOnPartMenu(const IDesedit& editor, unsigned long id);
  // The pop-up menu of a glass, tailored and shown at a point of the design
  // window; its commands go to the editor.
  static QMenu* showPartMenu(IDesedit& editor, IGlass* glass, QPoint point);
  // The menu of the last showPartMenu while it is open; null when none.
  static QMenu* openPartMenu();
};
