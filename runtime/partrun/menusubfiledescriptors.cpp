// The descriptors of the menu parts, the subfile, subfile entry field,
// message subfile and list box parts, the slider, the spin button and the
// status bar.
#include "runtime/partrun/descriptors.h"

namespace partrun {

namespace {

// Marks a row whose type column names neither a text nor a number. Only the subfile's DELETERCD
// and DELETEALL rows use it, and both can only be set.
constexpr unsigned char N = controlkit::VUV_NONE;

// The four names every part answers.
#define PARTRUN_MENU_NAMES \
  {"PARTNAME", kTextAttr, kQuery}, {"PARENTNAME", kTextAttr, kQuery}, {"PARTTYPE", kTextAttr, kQuery}, {"USERDATA", kTextAttr, kBoth}

// The four shared rows are the whole table, so USERDATA is the one name that can be set. VISIBLE,
// ENABLED and HANDLE have no row for a menu bar.
constexpr AttributeEntry kMenuBarAttributes[] = {PARTRUN_MENU_NAMES};
constexpr AttributeEntry kSubmenuAttributes[] = {PARTRUN_MENU_NAMES};
// A subfile's field is no window of its own: its record's field settings.
// Its user data is the part base's, served beside the table.
constexpr AttributeEntry kSubfileEntryFieldAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery},    {"PARENTNAME", kTextAttr, kQuery},  {"PARTTYPE", kTextAttr, kQuery},
    {"DATATYPE", kULongAttr, kQuery},   {"DATALENGTH", kULongAttr, kQuery}, {"DECIMALS", kULongAttr, kQuery},
    {"HIDDEN", kULongAttr, kBoth},      {"READONLY", kULongAttr, kBoth},
};
// USERDATA reaches the descriptor as a second table with its own count of 1. Moving the row into
// the table above means changing the descriptor's constructor call as well, since C++ has no array
// without elements.
constexpr AttributeEntry kSubfileEntryFieldBesideRows[] = {{"USERDATA", kTextAttr, kBoth}};
// The macro leaves out the comma after its last row, so the one written behind it here is needed.
// Four shared rows and five of its own make nine. FILENAME can be set but not read back.
constexpr AttributeEntry kMenuItemAttributes[] = {
    PARTRUN_MENU_NAMES, {"LABEL", kTextAttr, kBoth},   {"CHECKED", kULongAttr, kBoth},
    {"ENABLED", kULongAttr, kBoth}, {"VISIBLE", kULongAttr, kBoth}, {"FILENAME", kTextAttr, kSet},
};
// The colours and font of a pop-up menu are taken when it is made.
constexpr AttributeEntry kPopUpMenuAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery}, {"PARENTNAME", kTextAttr, kQuery}, {"VISIBLE", kULongAttr, kBoth}, {"PARTTYPE", kTextAttr, kQuery},
    {"USERDATA", kTextAttr, kBoth},  {"HANDLE", kULongAttr, kQuery},     {"BACKMIX", kTextAttr, kSet},  {"FOREMIX", kTextAttr, kSet},
    {"BACKCOLOR", kULongAttr, kSet},  {"FORECOLOR", kULongAttr, kSet},
};
#undef PARTRUN_MENU_NAMES

// In the order the designer lists them.
constexpr AttributeEntry kSubfileAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery},    {"PARENTNAME", kTextAttr, kQuery},  {"VISIBLE", kULongAttr, kBoth},      {"BOTTOM", kLongAttr, kBoth},
    {"LEFT", kLongAttr, kBoth},         {"FOCUS", kULongAttr, kBoth},        {"ENABLED", kULongAttr, kBoth},      {"SCROLLRCD", kULongAttr, kSet},
    {"INDEX", kULongAttr, kBoth},        {"COLNUMBER", kULongAttr, kSet},     {"COUNT", kULongAttr, kQuery},       {"DESELRCD", kULongAttr, kSet},
    {"EXTSELECT", kULongAttr, kQuery},   {"MULTSELECT", kULongAttr, kQuery},  {"OPENEDIT", kULongAttr, kBoth},     {"PARTTYPE", kTextAttr, kQuery},
    {"REPAINT", kULongAttr, kBoth},      {"SELECTRCD", kULongAttr, kSet},     {"SELECTED", kULongAttr, kQuery},    {"USERDATA", kTextAttr, kBoth},
    {"ADDRCD", kTextAttr, kSet},        {"READRCD", kTextAttr, kQuery},     {"READCHG", kTextAttr, kQuery},     {"READSEL", kTextAttr, kQuery},
    {"DELETERCD", N, kSet},     {"DELETEALL", N, kSet},     {"UPDATERCD", kTextAttr, kSet},     {"IOFIELD", kTextAttr, kQuery},
    {"SUBFILEFLD", kTextAttr, kQuery},  {"FONTBOLD", kULongAttr, kBoth},     {"FONTITALIC", kULongAttr, kBoth},   {"FONTNAME", kTextAttr, kBoth},
    {"FONTSIZE", kULongAttr, kBoth},     {"FONTSTRIKE", kULongAttr, kBoth},   {"FONTUNDER", kULongAttr, kBoth},    {"BACKCOLOR", kLongAttr, kBoth},
    {"BACKMIX", kTextAttr, kBoth},      {"FORECOLOR", kLongAttr, kBoth},    {"FOREMIX", kTextAttr, kBoth},      {"CELLCOLOR", kLongAttr, kBoth},
    {"CELLMIX", kTextAttr, kBoth},      {"CELLBACK", kLongAttr, kBoth},     {"CELLBMIX", kTextAttr, kBoth},     {"ROWCOLOR", kLongAttr, kBoth},
    {"ROWMIX", kTextAttr, kBoth},       {"ROWBACK", kLongAttr, kBoth},      {"ROWBMIX", kTextAttr, kBoth},      {"COLCOLOR", kLongAttr, kBoth},
    {"COLMIX", kTextAttr, kBoth},       {"COLBACK", kLongAttr, kBoth},      {"COLBMIX", kTextAttr, kBoth},      {"CHANGED", kULongAttr, kBoth},
    {"HDGCOLOR", kLongAttr, kBoth},     {"HDGMIX", kTextAttr, kBoth},       {"HDGBACK", kLongAttr, kBoth},      {"HDGBMIX", kTextAttr, kBoth},
    {"HDGINDEX", kLongAttr, kBoth},     {"HEADING", kTextAttr, kBoth},      {"VRULE", kULongAttr, kBoth},        {"HRULE", kULongAttr, kBoth},
    {"WIDTH", kLongAttr, kBoth},        {"HEIGHT", kLongAttr, kBoth},       {"CAPSLOCK", kULongAttr, kBoth},     {"CHARWIDTH", kULongAttr, kBoth},
    {"TIPTEXT", kTextAttr, kSet},       {"COLCOUNT", kULongAttr, kQuery},    {"COLWIDTH", kULongAttr, kBoth},     {"HIDDEN", kULongAttr, kBoth},
    {"FIRSTSEL", kULongAttr, kQuery},    {"BUTTONS", kULongAttr, kBoth},      {"BUTTONIDX", kULongAttr, kBoth},    {"ENABLEBTN", kULongAttr, kBoth},
    {"BTNTIPTEXT", kTextAttr, kSet},    {"FONTAREA", kULongAttr, kBoth},     {"SETTOP", kULongAttr, kBoth},       {"NBROFSEL", kULongAttr, kQuery},
    {"VISRCDS", kULongAttr, kQuery},     {"TOP", kLongAttr, kBoth},          {"HANDLE", kULongAttr, kQuery},      {"INTEGRAL", kULongAttr, kBoth},
    {"SHOWTIPS", kULongAttr, kSet},      {"ALLOWEDIT", kULongAttr, kSet},     {"SELLIST", kTextAttr, kQuery},     {"CHGSTART", kULongAttr, kSet},
    {"ADDVALUE", kTextAttr, kSet},      {"RMVVALUE", kLongAttr, kSet},      {"VALUECOUNT", kLongAttr, kQuery},  {"AUTOSELECT", kULongAttr, kBoth},
    {"EDITCOLUMN", kULongAttr, kQuery},  {"EDITINDEX", kULongAttr, kQuery},   {"EDITTEXT", kTextAttr, kQuery},    {"SETVIEWCOL", kULongAttr, kSet},
    {"DATACOL", kULongAttr, kQuery},     {"VIEWCOL", kULongAttr, kQuery},     {"SORTASC", kULongAttr, kSet},       {"SORTDESC", kULongAttr, kSet},
    {"MAPVIEW", kULongAttr, kSet},       {"BYTESORT", kULongAttr, kSet},
};

// The two adding rows differ in type: ADDMSGID takes a number, ADDMSGTEXT the text itself. Of the
// position and size names only HEIGHT has a row; LEFT, TOP, BOTTOM and WIDTH are absent, as are
// the background colours.
constexpr AttributeEntry kMessageSubfileAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery},   {"PARTTYPE", kTextAttr, kQuery},   {"PARENTNAME", kTextAttr, kQuery}, {"USERDATA", kTextAttr, kBoth},
    {"ADDMSGID", kULongAttr, kSet},     {"ADDMSGTEXT", kTextAttr, kSet},   {"COUNT", kULongAttr, kQuery},      {"DRAGENABLE", kULongAttr, kBoth},
    {"DROPENABLE", kULongAttr, kBoth},  {"ENABLED", kULongAttr, kBoth},     {"FONTBOLD", kULongAttr, kBoth},    {"FONTITALIC", kULongAttr, kBoth},
    {"FONTNAME", kTextAttr, kBoth},    {"FONTSIZE", kULongAttr, kBoth},    {"FONTSTRIKE", kULongAttr, kBoth},  {"FONTUNDER", kULongAttr, kBoth},
    {"FORECOLOR", kLongAttr, kBoth},   {"FOREMIX", kTextAttr, kBoth},     {"FIRSTSEL", kULongAttr, kQuery},   {"GETITEM", kTextAttr, kQuery},
    {"HEIGHT", kLongAttr, kBoth},      {"INDEX", kULongAttr, kBoth},       {"MSGSUBTEXT", kTextAttr, kSet},   {"NBROFSEL", kULongAttr, kQuery},
    {"REMOVEMSG", kULongAttr, kSet},    {"SELECTED", kULongAttr, kQuery},   {"VISIBLE", kULongAttr, kBoth},     {"HANDLE", kULongAttr, kQuery},
    {"TIPTEXT", kTextAttr, kSet},      {"SHOWTIPS", kULongAttr, kSet},
};

// Twenty-nine rows shared by the slider and the spin button, so a change here reaches both tables.
// MINIMUM, MAXIMUM and VALUE are signed, which lets a range such as -10 to 10 pass unchanged; read
// as unsigned, -10 would be 4294967286. No comma follows the last row, so each table writes its
// own.
#define PARTRUN_VALUE_WINDOW                                                                              \
  {"PARTNAME", kTextAttr, kQuery}, {"PARTTYPE", kTextAttr, kQuery}, {"PARENTNAME", kTextAttr, kQuery}, {"USERDATA", kTextAttr, kBoth},       \
      {"LEFT", kLongAttr, kBoth}, {"TOP", kLongAttr, kBoth}, {"BOTTOM", kLongAttr, kBoth}, {"WIDTH", kLongAttr, kBoth}, {"HEIGHT", kLongAttr, kBoth},  \
      {"ENABLED", kULongAttr, kBoth}, {"VISIBLE", kULongAttr, kBoth}, {"FOCUS", kULongAttr, kBoth}, {"HANDLE", kULongAttr, kQuery},              \
      {"BACKCOLOR", kLongAttr, kBoth}, {"BACKMIX", kTextAttr, kBoth}, {"FORECOLOR", kLongAttr, kBoth}, {"FOREMIX", kTextAttr, kBoth},        \
      {"FONTBOLD", kULongAttr, kBoth}, {"FONTITALIC", kULongAttr, kBoth}, {"FONTSTRIKE", kULongAttr, kBoth}, {"FONTUNDER", kULongAttr, kBoth},   \
      {"FONTNAME", kTextAttr, kBoth}, {"FONTSIZE", kULongAttr, kBoth}, {"MINIMUM", kLongAttr, kBoth}, {"MAXIMUM", kLongAttr, kBoth},          \
      {"VALUE", kLongAttr, kBoth}, {"TIPTEXT", kTextAttr, kSet}, {"SHOWTIPS", kULongAttr, kSet}, {"REFRESH", kULongAttr, kSet}

// Twenty-nine shared rows and five of its own give 34. ADDLINK and REMOVELINK are write-only
// texts, so this table offers no way to read back the links.
constexpr AttributeEntry kSliderAttributes[] = {
    PARTRUN_VALUE_WINDOW,     {"ADDLINK", kTextAttr, kSet},      {"REMOVELINK", kTextAttr, kSet},
    {"ALLOWLINK", kULongAttr, kBoth},  {"TICKNUMBER", kULongAttr, kBoth},  {"TICKLABELS", kTextAttr, kBoth},
};
// Also 34 rows. The table offers both the number VALUE, from the shared rows, and the string TEXT.
// ADDTEXT takes a string but REMOVETEXT an unsigned number, so the two need different value types.
constexpr AttributeEntry kSpinButtonAttributes[] = {
    PARTRUN_VALUE_WINDOW,   {"ALIGNMENT", kULongAttr, kBoth}, {"READONLY", kULongAttr, kBoth},
    {"TEXT", kTextAttr, kBoth},     {"ADDTEXT", kTextAttr, kSet},    {"REMOVETEXT", kULongAttr, kSet},
};
#undef PARTRUN_VALUE_WINDOW

// Type and access belong to the table, not to the name: SETTOP is set-only here but goes both ways
// for the subfile, and BACKCOLOR is signed here but unsigned for the pop-up menu. Compare both
// columns before copying a row between tables. Items are added and changed by text (ADDITEMEND,
// INSERTITEM, SETITEM) but removed and selected by number (REMOVEITEM, SELECTITEM).
constexpr AttributeEntry kListBoxAttributes[] = {
    {"SELECTED", kULongAttr, kQuery},    {"PARENTNAME", kTextAttr, kQuery},  {"PARTNAME", kTextAttr, kQuery},   {"VISIBLE", kULongAttr, kBoth},
    {"BOTTOM", kLongAttr, kBoth},       {"LEFT", kLongAttr, kBoth},         {"WIDTH", kLongAttr, kBoth},       {"HEIGHT", kLongAttr, kBoth},
    {"FOCUS", kULongAttr, kBoth},        {"ENABLED", kULongAttr, kBoth},      {"FORECOLOR", kLongAttr, kBoth},   {"BACKCOLOR", kLongAttr, kBoth},
    {"SETTOP", kULongAttr, kSet},        {"ADDITEMEND", kTextAttr, kSet},    {"GETITEM", kTextAttr, kQuery},    {"INSERTITEM", kTextAttr, kSet},
    {"SETITEM", kTextAttr, kSet},       {"INDEX", kULongAttr, kBoth},        {"FIRSTSEL", kULongAttr, kQuery},   {"REMOVEITEM", kULongAttr, kSet},
    {"ADDLINK", kTextAttr, kSet},       {"ALLOWLINK", kULongAttr, kBoth},    {"COUNT", kULongAttr, kQuery},      {"DESELECT", kULongAttr, kSet},
    {"DRAGENABLE", kULongAttr, kBoth},   {"DROPENABLE", kULongAttr, kBoth},   {"EXTSELECT", kULongAttr, kQuery},  {"FONTBOLD", kULongAttr, kBoth},
    {"FONTITALIC", kULongAttr, kBoth},   {"FONTNAME", kTextAttr, kBoth},     {"FONTSIZE", kULongAttr, kBoth},    {"FONTSTRIKE", kULongAttr, kBoth},
    {"FONTUNDER", kULongAttr, kBoth},    {"FOREMIX", kTextAttr, kBoth},      {"BACKMIX", kTextAttr, kBoth},     {"MULTSELECT", kULongAttr, kQuery},
    {"PARTTYPE", kTextAttr, kQuery},    {"NBROFSEL", kULongAttr, kQuery},    {"REPAINT", kULongAttr, kBoth},     {"REMOVELINK", kTextAttr, kSet},
    {"SELECTITEM", kULongAttr, kSet},    {"SEQUENCE", kULongAttr, kBoth},     {"USERDATA", kTextAttr, kBoth},    {"TIPTEXT", kTextAttr, kSet},
    {"ITEMDATA", kTextAttr, kQuery},    {"REFRESH", kULongAttr, kSet},       {"SEARCH", kTextAttr, kSet},       {"SEARCHTYPE", kULongAttr, kBoth},
    {"SIZETOFIT", kULongAttr, kBoth},    {"CASE", kULongAttr, kBoth},         {"TOP", kLongAttr, kBoth},         {"HANDLE", kULongAttr, kQuery},
    {"SHOWTIPS", kULongAttr, kSet},      {"USEDELIM", kULongAttr, kBoth},     {"DELIMITER", kTextAttr, kBoth},   {"SELLIST", kTextAttr, kQuery},
};

// PANETEXT is a write-only string, and PANE is a separate number that can be set and read.
// PANECOUNT is read-only, so the number of panes cannot be changed through it.
constexpr AttributeEntry kStatusBarAttributes[] = {
    {"PARENTNAME", kTextAttr, kQuery}, {"PARTNAME", kTextAttr, kQuery},  {"PARTTYPE", kTextAttr, kQuery},
    {"USERDATA", kTextAttr, kBoth},    {"VISIBLE", kULongAttr, kBoth},    {"HANDLE", kULongAttr, kQuery},
    {"PANECOUNT", kULongAttr, kQuery},  {"PANE", kULongAttr, kBoth},       {"PANETEXT", kTextAttr, kSet},
};

// Takes the array by reference, so the compiler reads the length from its type and a row added to
// a table is counted without further edits. A pointer does not match the parameter: passing one
// fails to compile rather than giving a wrong count.
template <std::size_t Count>
constexpr std::uint32_t countOf(const AttributeEntry (&)[Count]) {
  return Count;
}

// Holds one descriptor for each of the eleven part types served below. The table and the count
// given to a descriptor must come from the same array, since the compiler does not tie them
// together: the count of a longer table would reach past the end of a shorter one. The tables are
// constant data, so they are ready before these constructors run.
struct MenuAndSubfileCatalogue {
  TControlBase menuBar{"KAPESMenuBar", kMenuBarAttributes, countOf(kMenuBarAttributes)};
  TControlBase menuItem{"KAPESMenuItem", kMenuItemAttributes, countOf(kMenuItemAttributes)};
  TControlBase submenu{"KAPESSubmenu", kSubmenuAttributes, countOf(kSubmenuAttributes)};
  TControlBase popUpMenu{"KAPESPopUpMenu", kPopUpMenuAttributes, countOf(kPopUpMenuAttributes)};
  // The one member that is not a plain TControlBase. It is handed out as a TControl pointer like
  // the rest, so what its class overrides is reached through the virtual calls.
  SubfileTControl subfile{"KAPESSubfile", kSubfileAttributes, countOf(kSubfileAttributes)};
  TControlBase listBox{"KAPESListBox", kListBoxAttributes, countOf(kListBoxAttributes)};
  TControlBase statusBar{"KAPESStatusBar", kStatusBarAttributes, countOf(kStatusBarAttributes)};
  // The one descriptor with two tables: the eight field rows, then the single row beside them.
  // Each table is followed by its own count; swapping the counts, 8 and 1, would still compile.
  TControlBase subfileEntryField{"KAPESSubfileEntryField", kSubfileEntryFieldAttributes,
                                 countOf(kSubfileEntryFieldAttributes), kSubfileEntryFieldBesideRows,
                                 countOf(kSubfileEntryFieldBesideRows)};
  TControlBase slider{"KAPESSlider", kSliderAttributes, countOf(kSliderAttributes)};
  TControlBase spinButton{"KAPESSpinButton", kSpinButtonAttributes, countOf(kSpinButtonAttributes)};
  TControlBase messageSubfile{"KAPESMessageSubfile", kMessageSubfileAttributes, countOf(kMessageSubfileAttributes)};
};

// The single set of descriptors, shared by whoever asks. Callers get addresses of its members,
// which stay good until the program's static objects are destroyed. A caller must not delete one,
// because the members were not allocated on their own.
MenuAndSubfileCatalogue gMenuAndSubfile;

}  // namespace

// Turns a class number into the address of the matching member. Nothing is made, so asking twice
// for ListBox gives the same pointer both times. A new part type needs three things: a table, a
// catalogue member and a case. Leaving out the case still compiles and yields null.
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
    // Class numbers this catalogue does not serve answer null, which callers must test for before
    // calling through the pointer.
    default: return nullptr;
  }
}

}  // namespace partrun
