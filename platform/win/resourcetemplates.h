// Dialog templates, menus, accelerator tables and help tables of resource
// libraries: the
// script blocks that define them and the payloads they are stored as.
//
//   DIALOG 8500 "Title" 0, 0, 320, 160 {    # id, title, position and client size
//     STATIC      8502 "Message text"  10, 10, 300, 40
//     CHECKBOX    8503 "Do not show this message again" 10, 60, 300, 20
//     DEFPUSHBUTTON 8504 "OK"          10, 120, 80, 26
//   }
//   MENU 100 {
//     SUBMENU 10 "~File" {
//       ITEM 11 "~Open"
//       SEPARATOR
//       ITEM 12 "E~xit" DISABLED        # options: DISABLED, CHECKED
//     }
//   }
//   ACCELERATORS 100 {
//     "Ctrl+O" 11                       # key as written on a menu, command id
//     "F3"     12
//   }
//   HELPTABLE 900 {
//     199 9000                          # window id, help panel id
//     209 9001
//   }
//
// Control types: STATIC, ENTRYFIELD, MLE, PUSHBUTTON, DEFPUSHBUTTON,
// RADIOBUTTON, CHECKBOX, GROUPBOX, LISTBOX, COMBOBOX, SPINBUTTON, SLIDER,
// PROGRESS, NOTEBOOK, CANVAS, CONTAINER. Positions and sizes are pixels of the client
// area. "~" marks the mnemonic of a menu text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/resourcescript.h"
#include "platform/win/exports.h"

namespace plat {

struct DialogControl {
  std::uint32_t id = 0;
  std::string type;  // one of the control types, upper case
  std::string text;
  std::int32_t x = 0, y = 0, width = 0, height = 0;
};

struct DialogTemplate {
  std::string title;
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  std::vector<DialogControl> controls;
};

struct MenuItemTemplate {
  enum Flags : std::uint32_t { separator = 1, submenu = 2, disabled = 4, checked = 8 };
  std::uint32_t id = 0;
  std::uint32_t flags = 0;
  std::string text;
  std::vector<MenuItemTemplate> items;  // of a submenu
};

struct MenuTemplate {
  std::vector<MenuItemTemplate> items;
};

struct AcceleratorEntry {
  std::string key;
  std::uint32_t command = 0;
};

// A help table names the help panel of a window by the window's id.
struct HelpTableEntry {
  std::uint32_t window = 0;
  std::uint32_t panel = 0;
};

// The control types a dialog template may hold.
const std::vector<std::string>& dialogControlTypes();

// Payloads (little-endian, lengths before texts). The readers throw
// plat::Error naming the offset of the damage.
std::string encodeDialog(const DialogTemplate& dialog);
PLAT_EXPORT DialogTemplate decodeDialog(std::string_view payload);
std::string encodeMenu(const MenuTemplate& menu);
PLAT_EXPORT MenuTemplate decodeMenu(std::string_view payload);
std::string encodeAccelerators(const std::vector<AcceleratorEntry>& table);
PLAT_EXPORT std::vector<AcceleratorEntry> decodeAccelerators(std::string_view payload);
std::string encodeHelpTable(const std::vector<HelpTableEntry>& table);
PLAT_EXPORT std::vector<HelpTableEntry> decodeHelpTable(std::string_view payload);

// Script block handlers (the keyword has been read).
void parseDialogBlock(ScriptContext& context, int line);
void parseMenuBlock(ScriptContext& context, int line);
void parseAcceleratorsBlock(ScriptContext& context, int line);
void parseHelpTableBlock(ScriptContext& context, int line);

}  // namespace plat
