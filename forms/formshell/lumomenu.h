// The designer's menus: pop-up, selected-object, insert, edit and view
// menus filled item by item. An item's number is its command and selects
// its text in the designer's resources.
#pragma once

#include "platform/classlib/gui/imenu.h"
#include "platform/win/exports.h"

class IResourceId;
class RecordNode;
struct anynode;

class PLAT_EXPORT LumoMenu : public IMenu {
public:
  using menuId = unsigned short;
  // The placeholder item that menu templates carry.
  static constexpr menuId placeholder = 4166;
  // Menu resources: the record kinds of display and of printer files.
  static constexpr unsigned long displayRecordKinds = 4002, printerRecordKinds = 4003;

  LumoMenu() = default;
  ~LumoMenu() override;

  // Item primitives. A class-library failure is shown in a message box over
  // the frame; the menu keeps the items added so far.
  static void addItemToMenu(IMenu& menu, menuId id, menuId submenu, int checkMark, int disabled, int isDefault);
  static void addItemToMenu(IMenu& menu, unsigned long id, char* text, menuId submenu, int checkMark);
  static void addItem(IMenu& menu, menuId id, int isDefault, int checkMark);
  static void addItem(IMenu& menu, menuId textId, unsigned long commandId);
  static void addEditItemToMenu(IMenu& menu, menuId id, int available, int blocked);
  static void addSeparatorToMenu(IMenu& menu, menuId submenu);

  // Builders.
  static void objectDefaultPopUp(IMenu& menu);
  static void treePopUp(IMenu& menu);
  static void transferPopUp(IMenu& menu, int copyIsDefault);
  static void setDefaultViewMenu(IMenu& menu);
  static void fileObjectSelectedMenu(IMenu& menu);
  static void groupObjectSelectedMenu(IMenu& menu);
  static void specObjectSelectedMenu(IMenu& menu);
  static void keywordObjectSelectedMenu(IMenu& menu);
  static void setDefaultSelectedMenu(IMenu& menu);
  static void setDefaultEditMenu(IMenu& menu);
  static void setDefaultInsertMenu(IMenu& menu, int withFields);
  static void designPageInsertRecordMenu(IMenu& menu, menuId id);
  static void designPageInsertFieldMenu(IMenu& menu, menuId submenu);
  static void designPageInsertHelpSpecMenu(IMenu& menu, menuId variant);
  static void disableFields(IMenu& menu);

  // Pop-ups of the outline's and the details pages' objects. Paste items
  // come only while the node clipboard can paste there (asked of the
  // frame's client). A class-library failure is shown over the frame; the
  // menu keeps what was added.
  static void fileObjectPopUp(IMenu& menu);
  static void groupObjectPopUp(IMenu& menu);
  // The record list as a whole.
  static void recordPopUp(IMenu& menu);
  static void fieldPopUp(IMenu& menu);
  // One record; built by the designer's client, which knows the records'
  // kinds and the insert items each takes. A record of a details list
  // (`inList`) also offers select all.
  static void recordObjectPopUp(IMenu& menu, RecordNode* record, bool inList);

  // The new-field submenu without the key-fields item, then the new-help
  // submenu, both under item 4275.
  static void insertFieldAndHelpMenus(IMenu& menu);
  // Separator, copy and the second clipboard command, and paste when the
  // clipboard can paste a node of the kind onto the target.
  static void addClipboardItems(IMenu& menu, short nodeType, anynode* target);
};
