// The descriptors of the menu parts, the subfile, subfile entry field,
// message subfile and list box parts, the slider, the spin button and the
// status bar.
#include "runtime/partrun/descriptors.h"

namespace partrun {

namespace {

constexpr unsigned char S = controlkit::VUV_STRING;
constexpr unsigned char L = controlkit::VUV_LONG;
constexpr unsigned char U = controlkit::VUV_ULONG;
constexpr unsigned char N = controlkit::VUV_NONE;

// The four names every part answers.
#define PARTRUN_MENU_NAMES \
  {"PARTNAME", S, kQuery}, {"PARENTNAME", S, kQuery}, {"PARTTYPE", S, kQuery}, {"USERDATA", S, kBoth}

constexpr AttributeEntry kMenuBarAttributes[] = {PARTRUN_MENU_NAMES};
constexpr AttributeEntry kSubmenuAttributes[] = {PARTRUN_MENU_NAMES};
constexpr AttributeEntry kSubfileEntryFieldAttributes[] = {PARTRUN_MENU_NAMES};
constexpr AttributeEntry kMenuItemAttributes[] = {
    PARTRUN_MENU_NAMES, {"LABEL", S, kBoth},   {"CHECKED", U, kBoth},
    {"ENABLED", U, kBoth}, {"VISIBLE", U, kBoth}, {"FILENAME", S, kSet},
};
// The colours and font of a pop-up menu are taken when it is made.
constexpr AttributeEntry kPopUpMenuAttributes[] = {
    {"PARTNAME", S, kQuery}, {"PARENTNAME", S, kQuery}, {"VISIBLE", U, kBoth}, {"PARTTYPE", S, kQuery},
    {"USERDATA", S, kBoth},  {"HANDLE", U, kQuery},     {"BACKMIX", S, kSet},  {"FOREMIX", S, kSet},
    {"BACKCOLOR", U, kSet},  {"FORECOLOR", U, kSet},
};
#undef PARTRUN_MENU_NAMES

// In the order the designer lists them.
constexpr AttributeEntry kSubfileAttributes[] = {
    {"PARTNAME", S, kQuery},    {"PARENTNAME", S, kQuery},  {"VISIBLE", U, kBoth},      {"BOTTOM", L, kBoth},
    {"LEFT", L, kBoth},         {"FOCUS", U, kBoth},        {"ENABLED", U, kBoth},      {"SCROLLRCD", U, kSet},
    {"INDEX", U, kBoth},        {"COLNUMBER", U, kSet},     {"COUNT", U, kQuery},       {"DESELRCD", U, kSet},
    {"EXTSELECT", U, kQuery},   {"MULTSELECT", U, kQuery},  {"OPENEDIT", U, kBoth},     {"PARTTYPE", S, kQuery},
    {"REPAINT", U, kBoth},      {"SELECTRCD", U, kSet},     {"SELECTED", U, kQuery},    {"USERDATA", S, kBoth},
    {"ADDRCD", S, kSet},        {"READRCD", S, kQuery},     {"READCHG", S, kQuery},     {"READSEL", S, kQuery},
    {"DELETERCD", N, kSet},     {"DELETEALL", N, kSet},     {"UPDATERCD", S, kSet},     {"IOFIELD", S, kQuery},
    {"SUBFILEFLD", S, kQuery},  {"FONTBOLD", U, kBoth},     {"FONTITALIC", U, kBoth},   {"FONTNAME", S, kBoth},
    {"FONTSIZE", U, kBoth},     {"FONTSTRIKE", U, kBoth},   {"FONTUNDER", U, kBoth},    {"BACKCOLOR", L, kBoth},
    {"BACKMIX", S, kBoth},      {"FORECOLOR", L, kBoth},    {"FOREMIX", S, kBoth},      {"CELLCOLOR", L, kBoth},
    {"CELLMIX", S, kBoth},      {"CELLBACK", L, kBoth},     {"CELLBMIX", S, kBoth},     {"ROWCOLOR", L, kBoth},
    {"ROWMIX", S, kBoth},       {"ROWBACK", L, kBoth},      {"ROWBMIX", S, kBoth},      {"COLCOLOR", L, kBoth},
    {"COLMIX", S, kBoth},       {"COLBACK", L, kBoth},      {"COLBMIX", S, kBoth},      {"CHANGED", U, kBoth},
    {"HDGCOLOR", L, kBoth},     {"HDGMIX", S, kBoth},       {"HDGBACK", L, kBoth},      {"HDGBMIX", S, kBoth},
    {"HDGINDEX", L, kBoth},     {"HEADING", S, kBoth},      {"VRULE", U, kBoth},        {"HRULE", U, kBoth},
    {"WIDTH", L, kBoth},        {"HEIGHT", L, kBoth},       {"CAPSLOCK", U, kBoth},     {"CHARWIDTH", U, kBoth},
    {"TIPTEXT", S, kSet},       {"COLCOUNT", U, kQuery},    {"COLWIDTH", U, kBoth},     {"HIDDEN", U, kBoth},
    {"FIRSTSEL", U, kQuery},    {"BUTTONS", U, kBoth},      {"BUTTONIDX", U, kBoth},    {"ENABLEBTN", U, kBoth},
    {"BTNTIPTEXT", S, kSet},    {"FONTAREA", U, kBoth},     {"SETTOP", U, kBoth},       {"NBROFSEL", U, kQuery},
    {"VISRCDS", U, kQuery},     {"TOP", L, kBoth},          {"HANDLE", U, kQuery},      {"INTEGRAL", U, kBoth},
    {"SHOWTIPS", U, kSet},      {"ALLOWEDIT", U, kSet},     {"SELLIST", S, kQuery},     {"CHGSTART", U, kSet},
    {"ADDVALUE", S, kSet},      {"RMVVALUE", L, kSet},      {"VALUECOUNT", L, kQuery},  {"AUTOSELECT", U, kBoth},
    {"EDITCOLUMN", U, kQuery},  {"EDITINDEX", U, kQuery},   {"EDITTEXT", S, kQuery},    {"SETVIEWCOL", U, kSet},
    {"DATACOL", U, kQuery},     {"VIEWCOL", U, kQuery},     {"SORTASC", U, kSet},       {"SORTDESC", U, kSet},
    {"MAPVIEW", U, kSet},       {"BYTESORT", U, kSet},      {"ADDLINK", S, kSet},       {"ALLOWLINK", U, kBoth},
    {"REMOVELINK", S, kSet},
};

constexpr AttributeEntry kMessageSubfileAttributes[] = {
    {"PARTNAME", S, kQuery},   {"PARTTYPE", S, kQuery},   {"PARENTNAME", S, kQuery}, {"USERDATA", S, kBoth},
    {"ADDMSGID", U, kSet},     {"ADDMSGTEXT", S, kSet},   {"COUNT", U, kQuery},      {"DRAGENABLE", U, kBoth},
    {"DROPENABLE", U, kBoth},  {"ENABLED", U, kBoth},     {"FONTBOLD", U, kBoth},    {"FONTITALIC", U, kBoth},
    {"FONTNAME", S, kBoth},    {"FONTSIZE", U, kBoth},    {"FONTSTRIKE", U, kBoth},  {"FONTUNDER", U, kBoth},
    {"FORECOLOR", L, kBoth},   {"FOREMIX", S, kBoth},     {"FIRSTSEL", U, kQuery},   {"GETITEM", S, kQuery},
    {"HEIGHT", L, kBoth},      {"INDEX", U, kBoth},       {"MSGSUBTEXT", S, kSet},   {"NBROFSEL", U, kQuery},
    {"REMOVEMSG", U, kSet},    {"SELECTED", U, kQuery},   {"VISIBLE", U, kBoth},     {"HANDLE", U, kQuery},
    {"TIPTEXT", S, kSet},      {"SHOWTIPS", U, kSet},
};

#define PARTRUN_VALUE_WINDOW                                                                              \
  {"PARTNAME", S, kQuery}, {"PARTTYPE", S, kQuery}, {"PARENTNAME", S, kQuery}, {"USERDATA", S, kBoth},       \
      {"LEFT", L, kBoth}, {"TOP", L, kBoth}, {"BOTTOM", L, kBoth}, {"WIDTH", L, kBoth}, {"HEIGHT", L, kBoth},  \
      {"ENABLED", U, kBoth}, {"VISIBLE", U, kBoth}, {"FOCUS", U, kBoth}, {"HANDLE", U, kQuery},              \
      {"BACKCOLOR", L, kBoth}, {"BACKMIX", S, kBoth}, {"FORECOLOR", L, kBoth}, {"FOREMIX", S, kBoth},        \
      {"FONTBOLD", U, kBoth}, {"FONTITALIC", U, kBoth}, {"FONTSTRIKE", U, kBoth}, {"FONTUNDER", U, kBoth},   \
      {"FONTNAME", S, kBoth}, {"FONTSIZE", U, kBoth}, {"MINIMUM", L, kBoth}, {"MAXIMUM", L, kBoth},          \
      {"VALUE", L, kBoth}, {"TIPTEXT", S, kSet}, {"SHOWTIPS", U, kSet}, {"REFRESH", U, kSet}

constexpr AttributeEntry kSliderAttributes[] = {
    PARTRUN_VALUE_WINDOW,     {"ADDLINK", S, kSet},      {"REMOVELINK", S, kSet},
    {"ALLOWLINK", U, kBoth},  {"TICKNUMBER", U, kBoth},  {"TICKLABELS", S, kBoth},
};
constexpr AttributeEntry kSpinButtonAttributes[] = {
    PARTRUN_VALUE_WINDOW,   {"ALIGNMENT", U, kBoth}, {"READONLY", U, kBoth},
    {"TEXT", S, kBoth},     {"ADDTEXT", S, kSet},    {"REMOVETEXT", U, kSet},
};
#undef PARTRUN_VALUE_WINDOW

constexpr AttributeEntry kListBoxAttributes[] = {
    {"SELECTED", U, kQuery},    {"PARENTNAME", S, kQuery},  {"PARTNAME", S, kQuery},   {"VISIBLE", U, kBoth},
    {"BOTTOM", L, kBoth},       {"LEFT", L, kBoth},         {"WIDTH", L, kBoth},       {"HEIGHT", L, kBoth},
    {"FOCUS", U, kBoth},        {"ENABLED", U, kBoth},      {"FORECOLOR", L, kBoth},   {"BACKCOLOR", L, kBoth},
    {"SETTOP", U, kSet},        {"ADDITEMEND", S, kSet},    {"GETITEM", S, kQuery},    {"INSERTITEM", S, kSet},
    {"SETITEM", S, kSet},       {"INDEX", U, kBoth},        {"FIRSTSEL", U, kQuery},   {"REMOVEITEM", U, kSet},
    {"ADDLINK", S, kSet},       {"ALLOWLINK", U, kBoth},    {"COUNT", U, kQuery},      {"DESELECT", U, kSet},
    {"DRAGENABLE", U, kBoth},   {"DROPENABLE", U, kBoth},   {"EXTSELECT", U, kQuery},  {"FONTBOLD", U, kBoth},
    {"FONTITALIC", U, kBoth},   {"FONTNAME", S, kBoth},     {"FONTSIZE", U, kBoth},    {"FONTSTRIKE", U, kBoth},
    {"FONTUNDER", U, kBoth},    {"FOREMIX", S, kBoth},      {"BACKMIX", S, kBoth},     {"MULTSELECT", U, kQuery},
    {"PARTTYPE", S, kQuery},    {"NBROFSEL", U, kQuery},    {"REPAINT", U, kBoth},     {"REMOVELINK", S, kSet},
    {"SELECTITEM", U, kSet},    {"SEQUENCE", U, kBoth},     {"USERDATA", S, kBoth},    {"TIPTEXT", S, kSet},
    {"ITEMDATA", S, kQuery},    {"REFRESH", U, kSet},       {"SEARCH", S, kSet},       {"SEARCHTYPE", U, kBoth},
    {"SIZETOFIT", U, kBoth},    {"CASE", U, kBoth},         {"TOP", L, kBoth},         {"HANDLE", U, kQuery},
    {"SHOWTIPS", U, kSet},      {"USEDELIM", U, kBoth},     {"DELIMITER", S, kBoth},   {"SELLIST", S, kQuery},
};

constexpr AttributeEntry kStatusBarAttributes[] = {
    {"PARENTNAME", S, kQuery}, {"PARTNAME", S, kQuery},  {"PARTTYPE", S, kQuery},
    {"USERDATA", S, kBoth},    {"VISIBLE", U, kBoth},    {"HANDLE", U, kQuery},
    {"PANECOUNT", U, kQuery},  {"PANE", U, kBoth},       {"PANETEXT", S, kSet},
};

template <std::size_t Count>
constexpr std::uint32_t countOf(const AttributeEntry (&)[Count]) {
  return Count;
}

struct MenuAndSubfileCatalogue {
  TControlBase menuBar{"KAPESMenuBar", kMenuBarAttributes, countOf(kMenuBarAttributes)};
  TControlBase menuItem{"KAPESMenuItem", kMenuItemAttributes, countOf(kMenuItemAttributes)};
  TControlBase submenu{"KAPESSubmenu", kSubmenuAttributes, countOf(kSubmenuAttributes)};
  TControlBase popUpMenu{"KAPESPopUpMenu", kPopUpMenuAttributes, countOf(kPopUpMenuAttributes)};
  TControlBase subfile{"KAPESSubfile", kSubfileAttributes, countOf(kSubfileAttributes)};
  TControlBase listBox{"KAPESListBox", kListBoxAttributes, countOf(kListBoxAttributes)};
  TControlBase statusBar{"KAPESStatusBar", kStatusBarAttributes, countOf(kStatusBarAttributes)};
  TControlBase subfileEntryField{"KAPESSubfileEntryField", kSubfileEntryFieldAttributes,
                                 countOf(kSubfileEntryFieldAttributes)};
  TControlBase slider{"KAPESSlider", kSliderAttributes, countOf(kSliderAttributes)};
  TControlBase spinButton{"KAPESSpinButton", kSpinButtonAttributes, countOf(kSpinButtonAttributes)};
  TControlBase messageSubfile{"KAPESMessageSubfile", kMessageSubfileAttributes, countOf(kMessageSubfileAttributes)};
};

MenuAndSubfileCatalogue gMenuAndSubfile;

}  // namespace

TControl* menuOrSubfileDescriptorOf(controlkit::ClassEnum type) {
  switch (type) {
    case controlkit::ClassEnum::MenuBar: return &gMenuAndSubfile.menuBar;
    case controlkit::ClassEnum::MenuItem: return &gMenuAndSubfile.menuItem;
    case controlkit::ClassEnum::Submenu: return &gMenuAndSubfile.submenu;
    case controlkit::ClassEnum::PopUpMenu: return &gMenuAndSubfile.popUpMenu;
    case controlkit::ClassEnum::Subfile: return &gMenuAndSubfile.subfile;
    case controlkit::ClassEnum::ListBox: return &gMenuAndSubfile.listBox;
    case controlkit::ClassEnum::StatusBar: return &gMenuAndSubfile.statusBar;
    case controlkit::ClassEnum::SubfileEntryField: return &gMenuAndSubfile.subfileEntryField;
    case controlkit::ClassEnum::Slider: return &gMenuAndSubfile.slider;
    case controlkit::ClassEnum::SpinButton: return &gMenuAndSubfile.spinButton;
    case controlkit::ClassEnum::MessageSubfile: return &gMenuAndSubfile.messageSubfile;
    default: return nullptr;
  }
}

}  // namespace partrun
