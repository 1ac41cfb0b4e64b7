#include "runtime/partrun/persistent/menutypes.h"

#include "runtime/partrun/persistent/typedpcontrol.h"

namespace partrun {

struct MenuTraits {
  using A = MenuAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_FONT_ULONG_ROWS PARTRUN_BACKCOLOR_ULONG_ROWS PARTRUN_FORECOLOR_ULONG_ROWS PARTRUN_ENABLED_ROWS PARTRUN_STYLES_ROWS PARTRUN_VISIBLE_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_BACKCOLOR_LONG_ROWS PARTRUN_FORECOLOR_LONG_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_FONT_STRING_ROWS};

  static void read(RecordReader& r, A& a) {
    const std::uint32_t major = a.versionMajor;
    readStyles(r, major, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    // Records from major version 3 on keep no colours and no font.
    a.defaultFont = a.defaultBackColor = a.defaultForeColor = 1;
    if (major <= 2) {
      readColors(r, a);
      readFontGroup(r, major, a);
    }
  }
};

struct MenuBarTraits : MenuTraits {
  static constexpr const char* kTypeName = "KAPESMenuBar";
};

struct PopUpMenuTraits : MenuTraits {
  static constexpr const char* kTypeName = "KAPESPopUpMenu";
};

struct MenuItemTraits {
  static constexpr const char* kTypeName = "KAPESMenuItem";
  using A = MenuItemAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {PARTRUN_LINK_ULONG_ROWS
                                                          PARTRUN_STYLES_ROWS
                                                          PARTRUN_ENABLED_ROWS
                                                          CONTROLKIT_MENUITEM_LINE(PARTRUN_LINE_ULONG_ROW, _)};
  static constexpr QueryRow<A, IString> kString[] = {CONTROLKIT_LABEL_LINE(PARTRUN_LINE_STRING_ROW, _) PARTRUN_LINK_STRING_ROWS};

  static void read(RecordReader& r, A& a) {
    const std::uint32_t major = a.versionMajor;
    readStyles(r, major, a);
    CONTROLKIT_ENABLED_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_LINK_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_LABEL_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_MENUITEM_KEY_LINE(PARTRUN_LINE_READ, _)
    if (major <= 2) (void)r.flag();  // a flag of older records nothing uses
    CONTROLKIT_MENUITEM_LINE(PARTRUN_LINE_READ, _)
  }
};

struct SubmenuTraits {
  static constexpr const char* kTypeName = "KAPESSubmenu";
  using A = SubmenuAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {CONTROLKIT_SUBMENU_LINE(PARTRUN_RECORD_ULONG_ROW, _)
                                                          PARTRUN_BACKCOLOR_ULONG_ROWS PARTRUN_FORECOLOR_ULONG_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_BACKCOLOR_LONG_ROWS PARTRUN_FORECOLOR_LONG_ROWS};

  static void read(RecordReader& r, A& a) {
    a.defaultBackColor = a.defaultForeColor = 1;
    if (a.versionMajor <= 2) readColors(r, a);
    const std::uint32_t major = a.versionMajor;
    CONTROLKIT_SUBMENU_LINE(PARTRUN_RECORD_READ, a)
  }
};

struct StatusBarTraits {
  static constexpr const char* kTypeName = "KAPESStatusBar";
  static constexpr bool kSignedHeader = true;
  static constexpr Trailer kTrailer = Trailer::Signed;
  using A = StatusBarAttributes;

  static void read(RecordReader& r, A& a) {
    CONTROLKIT_STATUSBAR_LINE(PARTRUN_LINE_READ, _)
  }
};

struct TimerTraits {
  static constexpr const char* kTypeName = "KAPESTimer";
  using A = TimerAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_VISIBLE_ROWS PARTRUN_LINK_ULONG_ROWS CONTROLKIT_TIMER_LINE(PARTRUN_LINE_ULONG_ROW, _)};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_POINT_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_LINK_STRING_ROWS};

  static void read(RecordReader& r, A& a) {
    readPoint(r, a);
    CONTROLKIT_VISIBLE_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_LINK_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_TIMER_LINE(PARTRUN_LINE_READ, _)
  }
};

struct NotebookTraits {
  static constexpr const char* kTypeName = "KAPESNotebook";
  using A = NotebookAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_STYLES_ROWS PARTRUN_VISIBLE_ROWS PARTRUN_ENABLED_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_PLACE_ROWS};

  static void read(RecordReader& r, A& a) {
    readPlacementAndStyles(r, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    readColors(r, a);
    readFontGroup(r, a.versionMajor, a);
  }
};

struct JavaBeanTraits {
  static constexpr const char* kTypeName = "KAPESJavaBean";
  static constexpr bool kSignedHeader = true;
  static constexpr Trailer kTrailer = Trailer::Signed;
  using A = JavaBeanAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {PARTRUN_STYLES_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_PLACE_ROWS};

  static void read(RecordReader& r, A& a) {
    readPlacement(r, a);
    CONTROLKIT_JAVABEAN_LINE(PARTRUN_LINE_READ, _)
  }
};

// No query answers the page's own fields: the creator reads them in place.
struct NotebookPageTraits {
  static constexpr const char* kTypeName = "KAPESNotebookPage";
  using A = NotebookPageAttributes;

  static void read(RecordReader& r, A& a) {
    const std::uint32_t major = a.versionMajor;
    CONTROLKIT_NOTEBOOKPAGE_PLACE_LINE(PARTRUN_RECORD_READ, a)
    CONTROLKIT_NOTEBOOKPAGE_TAB_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_NOTEBOOKPAGE_SPARE_LINE(PARTRUN_RECORD_READ, a)
    CONTROLKIT_NOTEBOOKPAGE_LINE(PARTRUN_LINE_READ, _)
  }
};

template class TypedPControl<MenuAttributes, MenuBarTraits>;
template class TypedPControl<MenuAttributes, PopUpMenuTraits>;
template class TypedPControl<MenuItemAttributes, MenuItemTraits>;
template class TypedPControl<SubmenuAttributes, SubmenuTraits>;
template class TypedPControl<StatusBarAttributes, StatusBarTraits>;
template class TypedPControl<TimerAttributes, TimerTraits>;
template class TypedPControl<NotebookAttributes, NotebookTraits>;
template class TypedPControl<JavaBeanAttributes, JavaBeanTraits>;
template class TypedPControl<NotebookPageAttributes, NotebookPageTraits>;

}  // namespace partrun
