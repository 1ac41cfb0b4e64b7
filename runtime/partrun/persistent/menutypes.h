// The persistent parts of the menu bar, menu item, submenu, pop-up menu,
// status bar, timer, notebook, notebook page and Java bean types.
#pragma once

#include <array>

#include "runtime/partrun/persistent/lineitems.h"
#include "runtime/partrun/persistent/parttypes.h"

namespace partrun {

// The menu bar and the pop-up menu keep the same record.
struct MenuAttributes : VersionPiece, FontPiece, StylePiece, ColorPiece, StatePiece {
  std::uint32_t namedValueCount = 0;
};
using MenuBarAttributes = MenuAttributes;

struct MenuItemAttributes : VersionPiece, StylePiece, LinkPiece, EnabledPiece {
  CONTROLKIT_LABEL_LINE(PARTRUN_LINE_MEMBER, _)
  std::uint32_t namedValueCount = 0;
  CONTROLKIT_MENUITEM_KEY_LINE(PARTRUN_LINE_MEMBER, _)
  CONTROLKIT_MENUITEM_LINE(PARTRUN_LINE_MEMBER, _)
};

struct SubmenuAttributes : VersionPiece, ColorPiece {
  CONTROLKIT_SUBMENU_LINE(PARTRUN_RECORD_MEMBER, _)
  std::uint32_t namedValueCount = 0;
};

struct StatusBarAttributes : VersionPiece, StylePiece {
  // Width x 100 + two setting digits a pane; the first of width 0 ends them.
  CONTROLKIT_STATUSBAR_LINE(PARTRUN_LINE_MEMBER, _)
  std::array<std::int32_t, 5> panes() const { return {pane1, pane2, pane3, pane4, pane5}; }
  std::uint32_t namedValueCount = 0;
};

struct TimerAttributes : VersionPiece, LinkPiece, VisiblePiece, PointPiece {
  std::uint32_t namedValueCount = 0;
  CONTROLKIT_TIMER_LINE(PARTRUN_LINE_MEMBER, _)
};

struct NotebookAttributes : VersionPiece, FontPiece, StylePiece, Placement, ColorPiece, StatePiece {
  std::uint32_t namedValueCount = 0;
};

struct NotebookPageAttributes : VersionPiece {
  CONTROLKIT_NOTEBOOKPAGE_PLACE_LINE(PARTRUN_RECORD_MEMBER, _)
  CONTROLKIT_NOTEBOOKPAGE_SPARE_LINE(PARTRUN_RECORD_MEMBER, _)
  CONTROLKIT_NOTEBOOKPAGE_TAB_LINE(PARTRUN_LINE_MEMBER, _)
  CONTROLKIT_NOTEBOOKPAGE_LINE(PARTRUN_LINE_MEMBER, _)
  std::uint32_t namedValueCount = 0;
};

struct JavaBeanAttributes : VersionPiece, StylePiece, Placement {
  IString jarName;
  std::uint32_t namedValueCount = 0;
};

struct MenuBarTraits;
struct PopUpMenuTraits;
struct MenuItemTraits;
struct SubmenuTraits;
struct StatusBarTraits;
struct TimerTraits;
struct NotebookTraits;
struct JavaBeanTraits;
struct NotebookPageTraits;

using MenuBarPControl = TypedPControl<MenuBarAttributes, MenuBarTraits>;
using PopUpMenuPControl = TypedPControl<MenuAttributes, PopUpMenuTraits>;
using MenuItemPControl = TypedPControl<MenuItemAttributes, MenuItemTraits>;
using SubmenuPControl = TypedPControl<SubmenuAttributes, SubmenuTraits>;
using StatusBarPControl = TypedPControl<StatusBarAttributes, StatusBarTraits>;
using TimerPControl = TypedPControl<TimerAttributes, TimerTraits>;
using NotebookPControl = TypedPControl<NotebookAttributes, NotebookTraits>;
using JavaBeanPControl = TypedPControl<JavaBeanAttributes, JavaBeanTraits>;
using NotebookPagePControl = TypedPControl<NotebookPageAttributes, NotebookPageTraits>;

extern template class TypedPControl<MenuAttributes, MenuBarTraits>;
extern template class TypedPControl<MenuAttributes, PopUpMenuTraits>;
extern template class TypedPControl<MenuItemAttributes, MenuItemTraits>;
extern template class TypedPControl<SubmenuAttributes, SubmenuTraits>;
extern template class TypedPControl<StatusBarAttributes, StatusBarTraits>;
extern template class TypedPControl<TimerAttributes, TimerTraits>;
extern template class TypedPControl<NotebookAttributes, NotebookTraits>;
extern template class TypedPControl<JavaBeanAttributes, JavaBeanTraits>;
extern template class TypedPControl<NotebookPageAttributes, NotebookPageTraits>;

}  // namespace partrun
