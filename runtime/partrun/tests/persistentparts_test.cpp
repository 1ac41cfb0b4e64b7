// Golden records of the persistent parts of the check box, radio button,
// combination and list boxes, multi-line edit, slider, spin button, group
// box, image, outline box, the menus, status bar, timer, notebook, Java
// bean, subfile, subfile column and message subfile: each record restores
// to the values it holds, by version, and every record cut short is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/persistent/controltypes.h"
#include "runtime/partrun/persistent/menutypes.h"
#include "runtime/partrun/persistent/pcontrolbase.h"
#include "runtime/partrun/persistent/subfiletypes.h"

namespace partrun {
namespace {

// Parts are made and destroyed by the part library, so the smart pointer must hand each one back
// to the library rather than delete it. unique_ptr does not call the deleter for a null pointer,
// so a part that was never made needs no check here.
struct PartDeleter {
  void operator()(PControl* part) const { destroyPersistentControl(part); }
};
using PartPtr = std::unique_ptr<PControl, PartDeleter>;

// Reports a failed creation without leaving, because the ASSERT macros need a function that
// returns void and this one returns the part. The table-driven tests therefore assert the pointer
// themselves before they use it. The caller owns the result.
PartPtr made(const char* type) {
  PControl* part = nullptr;
  EXPECT_EQ(createPersistentControl(type, &part), 0) << type;
  return PartPtr(part);
}

// "?" for an unknown attribute, "#" for an unknown index.
std::string ask(PControl& part, char kind, const char* name, std::uint32_t index) {
  // Turns the answer of each of the three typed queries into text, so that one table column can
  // hold numbers, strings and refusals. The two exceptions caught are the expected refusals;
  // another exception leaves this function and fails the test that called it.
  try {
    // The kind is part of what is tested: the same name can be known to one query and refused by
    // another. CHECKED of the check box is 1 when asked as U and unknown when asked as L. A kind
    // other than U and L goes to the string query.
    if (kind == 'U') return std::to_string(part.queryULongAttribute(name, index));
    if (kind == 'L') return std::to_string(part.queryLongAttribute(name, index));
    return part.queryStringAttribute(name, index);
  } catch (const PControl::ExUnknownAttribute&) {
    return "?";
  } catch (const PControl::ExUnknownIndex&) {
    return "#";
  }
}

// One question to a restored part and the text ask() must give for it. "?" and "#" stand for
// refusals, so a record whose attribute really held one of these texts could not be told from a
// refused query.
struct Answer {
  char kind;  // U, L or S: the query asked
  const char* name;
  // Indexed attributes count from 1. For VALUES, INDICES and TICKLABELS, 0 is as much outside the
  // list as a position past its end, and both give "#". Attributes without an index are asked with
  // 0.
  std::uint32_t index;
  const char* value;
};

// Binds the type name given to the library to a record of that type and the answers expected after
// the restore. The type serves twice: it selects the part to create and is compared with what
// partType() reports.
struct Golden {
  const char* type;
  const char* record;
  std::vector<Answer> answers;
};

// Version words: major in the upper 16 bits.
const std::vector<Golden>& goldenRecords() {
  // The order counts, as another test takes entry 4 as the combination box CO1, so add new records
  // behind it. Texts stand between %& and &% and may hold blanks; %&&% is an empty one. In CB1 the
  // version 262144 is 4 * 65536, hence MAJORVERS 4, and after the hover text 10 20 100 30 are
  // LEFT, BOTTOM, WIDTH and HEIGHT. A version word of 2 is major 0, minor 2.
  static const std::vector<Golden> records = {
      {"KAPESCheckBox",
       "CB1 Win 7 0 262144 %&Tip&% 10 20 100 30 5 0 6 7 1 1 0 255 1 99 %&Win|EF1&% 1 %&Check me&% 0 %&Arial&% "
       "1 0 12 0 1 0 0 0 1 1 1 CLICK 1 SUBA 2",
       {{'U', "ID", 0, "7"},          {'U', "MAJORVERS", 0, "4"},    {'U', "STYLES", 0, "5"},
        {'U', "CHECKED", 0, "1"},     {'L', "CHECKED", 0, "?"},      {'U', "DEFAULTBACKCOLOR", 0, "0"},
        {'U', "DEFAULTFORECOLOR", 0, "1"}, {'U', "FONTSIZE", 0, "12"}, {'U', "FONTUNDER", 0, "1"},
        {'U', "DATATYPE", 0, "1"},    {'U', "DATALENGTH", 0, "1"},   {'U', "DECIMALS", 0, "0"},
        {'L', "LEFT", 0, "10"},       {'L', "BOTTOM", 0, "20"},      {'L', "WIDTH", 0, "100"},
        {'L', "HEIGHT", 0, "30"},     {'L', "BACKCOLOR", 0, "255"},  {'S', "LABEL", 0, "Check me"},
        {'S', "ADDLINK", 0, "Win|EF1"}, {'S', "FONTNAME", 0, "Arial"}, {'S', "IOFIELD", 0, "CHECKEDTXT"},
        {'S', "CHECKEDTXT", 0, "1"},  {'S', "PARTTYPE", 0, "KAPESCheckBox"}, {'S', "PARTNAME", 0, "CB1"},
        {'S', "PARENTNAME", 0, "Win"}, {'U', "LEFT", 0, "?"},        {'S', "label", 0, "?"}}},
      // Major 3: no input/output flag, the count follows CHECKED.
      {"KAPESCheckBox",
       "CB2 Win 8 0 196608 %&&% 1 2 3 4 0 0 0 0 1 1 1 9 1 9 %&&% 0 %&Check&% 1 %&&% 0 0 8 0 0 0 0 0 0 0",
       {{'U', "CHECKED", 0, "0"}, {'S', "IOFIELD", 0, "?"}, {'S', "CHECKEDTXT", 0, "?"}, {'U', "DATATYPE", 0, "1"},
        {'S', "LABEL", 0, "Check"}}},
      // Major 2: no hover text; major 0: STYLES is one word, no extra font flags.
      {"KAPESRadioButton",
       "RB1 Win 9 0 131072 5 6 70 20 1 0 0 0 1 1 1 0 1 0 %&&% 0 %&Yes&% 1 %&Sans&% 0 0 10 0 0 1 1 1 1 0",
       {{'U', "CHECKED", 0, "1"}, {'S', "LABEL", 0, "Yes"}, {'S', "IOFIELD", 0, "?"}, {'L', "LEFT", 0, "5"},
        {'S', "FONTNAME", 0, "Sans"}, {'S', "PARTTYPE", 0, "KAPESRadioButton"}}},
      {"KAPESRadioButton", "RB2 Win 10 0 0 5 6 70 20 3 1 0 1 0 1 0 %&&% 0 %&No&% 1 %&&% 0 0 10 0 0 0 0",
       {{'U', "STYLES", 0, "3"}, {'U', "VISIBLE", 0, "0"}, {'S', "LABEL", 0, "No"}, {'U', "CHECKED", 0, "0"}}},
      {"KAPESComboBox",
       "CO1 Win 11 0 262144 %&&% 0 0 80 100 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 1 0 3 %&Red&% "
       "%&Dark green&% %&&% 1 %&;&% 1 0 1 12 1 %&,&% 0",
       {{'S', "VALUES", 1, "Red"}, {'S', "VALUES", 2, "Dark green"}, {'S', "VALUES", 3, ""},
        {'S', "VALUES", 4, "#"},   {'S', "VALUES", 0, "#"},          {'S', "IOFIELD", 0, "TEXT"},
        {'S', "TEXT", 0, "Red"},   {'U', "DATALENGTH", 0, "12"},     {'U', "DATATYPE", 0, "1"},
        {'U', "DECIMALS", 0, "0"}, {'U', "DRAGENABLE", 0, "1"},      {'U', "DROPENABLE", 0, "0"}}},
      // Major 2: no separators and no input/output block.
      {"KAPESComboBox",
       "CO2 Win 12 0 131072 0 0 80 100 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 0 0 0 0",
       {{'U', "DATALENGTH", 0, "0"}, {'S', "IOFIELD", 0, "?"}, {'S', "TEXT", 0, "?"}, {'S', "VALUES", 1, "#"}}},
      {"KAPESListBox",
       "LB1 Win 13 0 262144 %&&% 1 2 3 4 0 0 0 0 1 1 0 65280 0 255 %&&% 1 0 %&Mono&% 1 1 11 0 0 0 0 0 1 0 2 1 1 "
       "%&; &% 0 %&|&% 0",
       {{'U', "EXTSELECT", 0, "2"}, {'U', "MULTSELECT", 0, "1"}, {'U', "FONTBOLD", 0, "1"},
        {'U', "FONTSIZE", 0, "11"}, {'U', "DEFAULTFORECOLOR", 0, "0"}, {'L', "FORECOLOR", 0, "255"},
        {'L', "BACKCOLOR", 0, "?"}, {'U', "DEFAULTBACKCOLOR", 0, "?"}, {'S', "LABEL", 0, "?"},
        {'U', "ALLOWLINK", 0, "1"}, {'S', "FONTNAME", 0, "Mono"}}},
      {"KAPESListBox", "LB2 Win 14 0 131072 1 2 3 4 0 0 0 0 1 1 1 0 %&&% 0 1 %&&% 0 0 8 0 0 0 0 0 0 0 0 0 0",
       {{'L', "LEFT", 0, "1"}, {'L', "HEIGHT", 0, "4"}, {'U', "DRAGENABLE", 0, "0"}}},
      {"KAPESMultiLineEdit",
       "ML1 Win 15 0 327680 %&Notes&% 10 200 300 150 0 0 0 0 1 1 1 0 1 0 1 %&&% 0 0 10 0 0 0 0 0 1 1 0 500 0 1 0",
       {{'U', "TEXTLIMIT", 0, "500"}, {'U', "DRAGENABLE", 0, "1"}, {'L', "LEFT", 0, "10"},
        {'L', "BOTTOM", 0, "200"},    {'U', "ALLOWLINK", 0, "?"},  {'S', "ADDLINK", 0, "?"}}},
      // Major 4: no extra style flag, the count follows the unused flag.
      {"KAPESMultiLineEdit",
       "ML2 Win 16 0 262144 %&&% 10 200 300 150 0 0 0 0 1 1 1 0 1 0 1 %&&% 0 0 10 0 0 0 0 0 0 0 1 80 0 0",
       {{'U', "READONLY", 0, "1"}, {'U', "TEXTLIMIT", 0, "80"}}},
      {"KAPESSlider",
       "SL1 Win 17 0 196608 %&&% 0 0 200 40 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 -10 10 20 5 3 0 5 "
       "10 %&Low&% %&Mid point&% %&&% 0",
       {{'L', "MINIMUM", 0, "-10"},     {'L', "MAXIMUM", 0, "10"},      {'U', "MAXIMUM", 0, "?"},
        {'U', "NUMINCRS", 0, "20"},     {'U', "INCRSPACE", 0, "5"},     {'U', "INDICES", 2, "5"},
        {'U', "INDICES", 4, "#"},       {'U', "INDICES", 0, "#"},       {'S', "TICKLABELS", 2, "Mid point"},
        {'S', "TICKLABELS", 3, ""},     {'S', "TICKLABELS", 4, "#"},    {'S', "INDICES", 1, "?"}}},
      // Static text of major 2: no hover text and no enabled flag; the
      // default font's flags and three-digit size are passed over.
      {"KAPESStaticText",
       "ST1 Win 40 600 131072 1 2 3 4 5 0 0 0 1 0 255 1 9 %&&% 0 %&Name:&% 1 %&Sans&% 1 1 120 1 1 1 1 1 1 0 2 7 2 1 "
       "%&J&% 3 %&&% %&$&% %&,&% %&.&% 0",
       {{'U', "FONTSIZE", 0, "0"},   {'S', "FONTNAME", 0, "Sans"},  {'L', "BACKCOLOR", 0, "255"},
        {'U', "DEFAULTFORECOLOR", 0, "1"}, {'L', "FORECOLOR", 0, "0"}, {'U', "DRAGENABLE", 0, "1"},
        {'U', "DATATYPE", 0, "2"},   {'U', "DATALENGTH", 0, "7"},   {'U', "DECIMALS", 0, "2"},
        {'U', "EDIT", 0, "1"},       {'S', "EDITCODE", 0, "J"},     {'U', "EDITPARM", 0, "3"},
        {'S', "CURRENCYSY", 0, "$"}, {'S', "THOUSANDSY", 0, "."},   {'S', "IOFIELD", 0, "LABEL"},
        {'S', "LABEL", 0, "Name:"},  {'U', "ENABLED", 0, "?"},      {'L', "VISIBLE", 0, "?"}}},
      // Major 4: hover text, enabled flag and the format text before the list.
      {"KAPESStaticText",
       "ST2 Win 41 600 262144 %&Tip&% 1 2 3 4 5 0 0 0 0 1 1 0 1 0 %&&% 0 %&T&% 0 %&Mono&% 0 1 9 0 0 0 0 0 0 0 1 5 0 "
       "0 %&&% 0 %&&% %&&% %&&% %&&% %&fmt&% 1 CLICK 1 SUBA 2",
       {{'U', "FONTITALIC", 0, "1"}, {'U', "FONTSIZE", 0, "9"}, {'U', "DATALENGTH", 0, "5"},
        {'S', "LABEL", 0, "T"},      {'U', "VISIBLE", 0, "1"},  {'S', "FONTNAME", 0, "Mono"}}},
      // Major 1 with the default font: its three-digit size is passed over.
      {"KAPESSlider",
       "SL2 Win 18 0 65536 0 0 200 40 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&Serif&% 1 1 120 1 1 0 100 10 5 0 0",
       {{'S', "FONTNAME", 0, "Serif"}, {'U', "INDICES", 1, "#"}, {'L', "MAXIMUM", 0, "100"},
        {'U', "DEFAULTFONT", 0, "1"}}},
      // Major 2: no background pair; DEFAULTFORECOLOR follows VISIBLE.
      {"KAPESSpinButton",
       "SP1 Win 19 0 131072 5 5 60 20 0 0 0 0 1 1 0 128 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 1 1 0",
       {{'L', "FORECOLOR", 0, "128"}, {'U', "DEFAULTFORECOLOR", 0, "0"}, {'U', "READONLY", 0, "1"},
        {'L', "BACKCOLOR", 0, "?"},   {'U', "DEFAULTBACKCOLOR", 0, "?"}, {'S', "PARTTYPE", 0, "KAPESSpinButton"}}},
      {"KAPESSpinButton",
       "SP2 Win 20 0 196608 %&&% 5 5 60 20 0 0 0 0 1 1 0 255 1 0 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 0 2 0",
       {{'U', "READONLY", 0, "0"}, {'U', "DEFAULTFORECOLOR", 0, "1"}}},
      // Major 3 and 4 group boxes have no colour; major 5 has it again.
      {"KAPESGroupBox", "GB1 Win 21 0 196608 0 0 200 100 0 0 0 0 1 1 %&&% 0 %&Address&% 1 %&&% 0 0 9 0 0 0 0 0 0",
       {{'U', "DEFAULTFORECOLOR", 0, "1"}, {'S', "LABEL", 0, "Address"}, {'S', "FILENAME", 0, "?"}}},
      {"KAPESGroupBox",
       "GB2 Win 22 0 327680 0 0 200 100 0 0 0 0 1 1 0 255 %&&% 0 %&Box&% 1 %&&% 0 0 9 0 0 0 0 0 0",
       {{'L', "FORECOLOR", 0, "255"}, {'U', "DEFAULTFORECOLOR", 0, "0"}, {'S', "LABEL", 0, "Box"}}},
      {"KAPESImage", "IM1 Win 23 0 131072 0 0 64 64 0 0 0 0 1 1 0 16777215 %&&% 0 %&pics/a b.bmp&% 1 1 0 0",
       {{'U', "SCALETOFIT", 0, "0"}, {'U', "BORDER", 0, "1"}, {'U', "MAGEXTN", 0, "1"},
        {'S', "FILENAME", 0, "pics/a b.bmp"}, {'L', "BACKCOLOR", 0, "16777215"}, {'S', "LABEL", 0, "?"}}},
      {"KAPESImage", "IM2 Win 24 0 196608 %&Logo&% 0 0 64 64 0 0 0 0 1 1 1 0 %&&% 0 %&logo.bmp&% 0 0 0 1 0",
       {{'U', "SCALETOFIT", 0, "1"}, {'S', "FILENAME", 0, "logo.bmp"}}},
      {"KAPESOutlineBox", "OB1 Win 25 0 131072 0 0 100 50 0 0 0 0 1 0 65535 2 CLICK 1 SUBA 2 DBLCLICK 2 SUBB 3",
       {{'L', "FORECOLOR", 0, "65535"}, {'U', "DEFAULTFORECOLOR", 0, "0"}, {'U', "FORECOLOR", 0, "?"}}},
      {"KAPESOutlineBox", "OB2 Win 26 0 196608 0 0 100 50 0 0 0 0 1 0",
       {{'U', "DEFAULTFORECOLOR", 0, "1"}, {'U', "VISIBLE", 0, "1"}}},
      {"KAPESOutlineBox", "OB3 Win 27 0 0 0 0 100 50 0 1 1 0 0", {{'U', "DEFAULTFORECOLOR", 0, "1"}}},
      // Menu bars and pop-up menus from major 3 keep no colour and no font.
      {"KAPESMenuBar", "MB1 Win 28 0 196608 0 0 0 0 1 1 0",
       {{'U', "DEFAULTFONT", 0, "1"}, {'U', "DEFAULTBACKCOLOR", 0, "1"}, {'U', "VISIBLE", 0, "1"}}},
      {"KAPESMenuBar", "MB2 Win 29 0 131072 0 0 0 0 1 1 0 255 1 77 0 %&Arial&% 1 0 10 0 0 0 0 0 0",
       {{'L', "BACKCOLOR", 0, "255"}, {'U', "FONTBOLD", 0, "1"}, {'S', "FONTNAME", 0, "Arial"},
        {'U', "DEFAULTFORECOLOR", 0, "1"}}},
      {"KAPESPopUpMenu", "PU1 Win 30 0 0 0 1 1 1 0 1 0 1 %&&% 0 0 9 0 0 0",
       {{'U', "ENABLED", 0, "1"}, {'L', "WIDTH", 0, "?"}, {'S', "PARTTYPE", 0, "KAPESPopUpMenu"}}},
      {"KAPESMenuItem", "MI1 MB1 31 0 393216 0 0 0 0 1 %&&% 0 %&~Open&% 79 4 0 0",
       {{'U', "ATTRIBUTES", 0, "4"}, {'S', "LABEL", 0, "~Open"}, {'L', "LEFT", 0, "?"}}},
      {"KAPESMenuItem", "MI2 MB1 32 0 131072 0 0 0 0 0 %&&% 0 %&Close&% 0 8192 0",
       {{'U', "ATTRIBUTES", 0, "8192"}, {'U', "ENABLED", 0, "0"}}},
      {"KAPESSubmenu", "SM1 MB1 33 0 131072 0 16711680 1 5 12 0",
       {{'L', "BACKCOLOR", 0, "16711680"}, {'U', "PARENTID", 0, "12"}, {'U', "DEFAULTFORECOLOR", 0, "1"}}},
      {"KAPESSubmenu", "SM2 MB1 34 0 196608 12 0",
       {{'U', "DEFAULTBACKCOLOR", 0, "1"}, {'U', "PARENTID", 0, "12"}, {'U', "VISIBLE", 0, "?"},
        {'S', "ADDLINK", 0, "?"}}},
      {"KAPESStatusBar", "ST1 Win 35 0 393216 1 10000 5000 0 0 0 0",
       {{'U', "ID", 0, "35"}, {'U', "VISIBLE", 0, "?"}, {'L', "LEFT", 0, "?"}, {'S', "PARTTYPE", 0, "KAPESStatusBar"}}},
      {"KAPESTimer", "TI1 Win 36 0 393216 10 20 1 %&Win|EF 1&% 1 1000 2 0",
       {{'S', "ADDLINK", 0, "Win|EF 1"}, {'U', "INTERVAL", 0, "1000"}, {'U', "MULTIPLIER", 0, "2"},
        {'L', "BOTTOM", 0, "20"}, {'L', "WIDTH", 0, "?"}}},
      {"KAPESNotebook", "NB1 Win 37 0 65536 0 0 300 200 0 0 1 2 1 1 1 0 1 0 1 %&&% 0 0 9 0 0 0",
       {{'U', "STYLES", 0, "0"}, {'L', "WIDTH", 0, "300"}, {'L', "BACKCOLOR", 0, "?"}}},
      {"KAPESJavaBean", "JB1 Win 38 0 393216 1 2 30 40 1 %&beans.jar&% 0",
       {{'U', "STYLES", 0, "1"}, {'L', "HEIGHT", 0, "40"}, {'U', "VISIBLE", 0, "?"}, {'U', "ENABLED", 0, "?"}}},
      // The styles word is a number of any width, the archive after it.
      {"KAPESJavaBean", "JB2 Win 53 0 393216 1 2 30 40 10 %&beans.jar&% 0", {{'U', "STYLES", 0, "10"}}},
      // Major 0: no colours, separators, buttons or fonts.
      {"KAPESSubfile", "SF1 Win 39 0 0 0 0 300 200 0 1 1 %&&% 0 1 1 0 0",
       {{'U', "SELECTION", 0, "1"}, {'U', "COLUMNHEAD", 0, "1"}, {'S', "SUBFILEFLD", 0, ""},
        {'S', "IOFIELD", 0, "SUBFILEFLD"}, {'L', "LEFT", 0, "0"}, {'U', "LEFT", 0, "?"},
        {'U', "DEFAULTFONT", 0, "?"}}},
      // The heading setting is a number of any width; the flag after it.
      {"KAPESSubfile", "SF3 Win 54 0 0 0 0 300 200 0 1 1 %&&% 0 1 12 1 0",
       {{'U', "COLUMNHEAD", 0, "12"}, {'U', "HORIZONTAL", 0, "1"}}},
      {"KAPESSubfile",
       "SF2 Win 40 0 262144 %&&% 0 0 300 200 0 0 65536 0 1 1 1 0 1 0 0 255 1 0 %&Win|PB1&% 1 2 1 1 3 1 1 1 1 5 "
       "%&Top&% %&&% %&&% %&&% %&&% %&Bottom&% 0 %&Arial&% 1 0 10 0 0 0 0 0 1 %&&% 0 0 9 0 0 0 0 0 0",
       {{'U', "SELECTION", 0, "2"}, {'U', "HORIZONTAL", 0, "1"}, {'S', "ADDLINK", 0, "Win|PB1"},
        {'U', "ALLOWLINK", 0, "1"}}},
      // Major 1: no heading count, no later fields; the record ends there.
      {"KAPESSubfileEntryField",
       "SE1 SF1 41 0 65536 1 10 2 0 %&J&% 0 %&&% %&$&% %&.&% %&,&% 1 2 %&5&% %&1&% %&9&% CUSTNO %&Customer&% 0 1 2 3",
       {{'U', "DATALENGTH", 0, "10"}, {'U', "DECIMALS", 0, "2"},    {'U', "READONLY", 0, "1"},
        {'U', "HDGALIGN", 0, "2"},    {'U', "DATAALIGN", 0, "3"},   {'U', "VALIDCHECK", 0, "1"},
        {'U', "COMPAREOP", 0, "2"},   {'S', "FIELDNAME", 0, "CUSTNO"}, {'S', "HEADING", 0, "Customer"},
        {'S', "EDITCODE", 0, "J"},    {'S', "CURRENCYSY", 0, "$"},  {'S', "RANGEMAX", 0, "9"},
        {'S', "VALUES", 1, "#"},      {'L', "LEFT", 0, "?"},        {'U', "MAJORVERS", 0, "1"}}},
      {"KAPESSubfileEntryField",
       "SE2 SF1 42 0 327680 0 5 0 0 %&&% 0 %&&% %&&% %&&% %&&% %&v4&% 0 0 %&&% %&&% %&&% STATE 3 %&Ship&% %&to&% "
       "%&state&% 0 0 0 0 1 %&v3&% 7 1 2 %&NY&% %&New Jersey&%",
       {{'S', "VALUES", 1, "NY"}, {'S', "VALUES", 2, "New Jersey"}, {'S', "VALUES", 3, "#"},
        {'S', "VALUES", 0, "#"},  {'S', "HEADING", 0, "Ship"},       {'S', "FIELDNAME", 0, "STATE"}}},
      {"KAPESMessageSubfile", "MS1 Win 43 0 131072 40 1 0 255 1 %&&% 0 0 9 0 0 0 0 0 1 0 0",
       {{'L', "HEIGHT", 0, "40"}, {'L', "FORECOLOR", 0, "255"}, {'U', "DRAGENABLE", 0, "1"},
        {'L', "BACKCOLOR", 0, "?"}, {'U', "DEFAULTBACKCOLOR", 0, "?"}, {'L', "WIDTH", 0, "?"}}},
      {"KAPESMessageSubfile", "MS2 Win 44 0 196608 %&Msgs&% 40 1 0 65280 1 0 1 %&&% 0 0 9 0 0 0 0 0 0 0 0",
       {{'U', "ENABLED", 0, "1"}, {'U', "DEFAULTFORECOLOR", 0, "1"}, {'U', "DROPENABLE", 0, "0"}}},
      // The canvas: versions 0.0 and 0.2 hold no font group, 0.1 does; the
      // font fields other than the name are not asked of a canvas.
      {"KAPESCanvas", "CV1 Win 45 0 0 1 2 3 4 1 0 7 0",
       {{'L', "BACKCOLOR", 0, "7"}, {'L', "HEIGHT", 0, "4"}, {'S', "FONTNAME", 0, ""}, {'U', "VISIBLE", 0, "1"},
        {'U', "DEFAULTFONT", 0, "?"}}},
      {"KAPESCanvas", "CV2 Win 46 0 2 1 2 3 4 0 1 7 0", {{'L', "BACKCOLOR", 0, "0"}, {'U', "DEFAULTBACKCOLOR", 0, "1"}}},
      {"KAPESCanvas", "CV3 Win 47 0 1 1 2 3 4 1 0 7 0 %&Arial&% 1 0 10 0 0 0",
       {{'S', "FONTNAME", 0, "Arial"}, {'U', "FONTBOLD", 0, "?"}, {'U', "FONTSIZE", 0, "?"}}},
      {"KAPESCanvas", "CV4 Win 48 0 65536 0 300 400 300 1 0 255 1 %&&% 0 0 9 0 0 1 CLICK 0 CLICKED -1",
       {{'L', "WIDTH", 0, "400"}, {'U', "MAJORVERS", 0, "1"}, {'U', "STYLES", 0, "0"}}},
      {"KAPESCanvas", "CV5 Win 49 0 262144 0 0 400 300 1 1 0 1 %&&% 0 0 9 0 0 0 0 0 %&back.bmp&% 1 0",
       {{'U', "DEFAULTBACKCOLOR", 0, "1"}, {'S', "PARTTYPE", 0, "KAPESCanvas"}, {'S', "FILENAME", 0, "?"}}},
      // The container: major 0 has no further style words and no further
      // font flags; a default back colour drops the stored one.
      {"KAPESContainerControl", "CC1 Win 51 0 0 1 2 3 4 5 6 1 1 1 0 %&Title&% 1 99 0 255 1 %&&% 0 0 9 0 0 7 5 1 0 0 0",
       {{'U', "STYLES", 0, "5"}, {'L', "BACKCOLOR", 0, "0"}, {'L', "FORECOLOR", 0, "255"}, {'S', "LABEL", 0, "Title"},
        {'U', "DEFAULTFONT", 0, "1"}, {'U', "LABEL", 0, "?"}, {'U', "ENABLED", 0, "1"}}},
      {"KAPESContainerControl",
       "CC2 Win 52 0 131072 0 0 300 200 0 0 65536 0 0 1 0 0 0 %&&% 0 16711680 1 0 0 %&Arial&% 1 0 10 0 0 0 0 0 0 5 "
       "2 0 2 %&1 Name 100 0 0&% %&3 City 80 0 0&% 1 SELECT 0 PICKED -1",
       {{'S', "FONTNAME", 0, "Arial"}, {'U', "FONTBOLD", 0, "1"}, {'U', "FONTSIZE", 0, "10"},
        {'L', "BACKCOLOR", 0, "16711680"}, {'U', "VISIBLE", 0, "0"}, {'S', "PARTTYPE", 0, "KAPESContainerControl"}}},
      {"KAPESCanvas", "CV6 Win 50 0 327680 0 0 400 300 0 0 65280 0 %&Courier&% 0 1 12 0 0 0 0 0 %&tile.bmp&% 1 1 0",
       {{'U', "VISIBLE", 0, "0"}, {'L', "BACKCOLOR", 0, "65280"}, {'S', "FONTNAME", 0, "Courier"}}},
      // A place and a size past any screen are answered as saved (the window
      // made from them is clamped).
      {"KAPESPushButton",
       "PB9 Win 53 600 393216 %&&% -5000 140 10000000 16777215 0 0 0 0 1 1 1 0 1 0 %&&% 1 %&OK&% 1 %&&% 0 0 9 0 0 0 "
       "0 0 0 0 0 0",
       {{'L', "LEFT", 0, "-5000"}, {'L', "BOTTOM", 0, "140"}, {'L', "WIDTH", 0, "10000000"},
        {'L', "HEIGHT", 0, "16777215"}}},
      // The data type and the validity check are one character and its
      // blank each: the next field starts two characters later, whatever
      // stands behind the character.
      {"KAPESEntryField",
       "EF1 Win 51 600 327680 %&tip&% 1 2 80 20 0 0 0 0 1 1 1 0 1 0 %&link&% 1 %&hello&% 1 %&&% 0 0 0 0 0 0 0 0 "
       "0 0 4x7 2 1 %&J&% 3 %&0 .&% %&EUR&% %&,&% %&.&% %&E&% 3_4 %&10&% %&1&% %&99&% %&Out&% 0 7 0 0 0 0 0 0 0 0",
       {{'U', "DATATYPE", 0, "4"}, {'U', "DATALENGTH", 0, "7"}, {'U', "DECIMALS", 0, "2"}, {'U', "EDIT", 0, "1"},
        {'S', "EDITCODE", 0, "J"}, {'U', "EDITPARM", 0, "3"}, {'S', "EDITWORD", 0, "0 ."},
        {'S', "CURRENCYSY", 0, "EUR"}, {'S', "THOUSANDSY", 0, "."}, {'U', "VALIDCHECK", 0, "3"},
        {'U', "COMPAREOP", 0, "4"}, {'S', "RANGEMAX", 0, "99"}, {'U', "TEXTLIMIT", 0, "7"},
        {'S', "TEXT", 0, "hello"}, {'S', "ADDLINK", 0, "link"}, {'U', "ALLOWLINK", 0, "1"}}},
  };
  // The table is built on the first call and lives until the program ends, so references into it
  // stay valid across the tests.
  return records;
}

// Each record gets a part of its own, since a restore reads into whatever the part already holds
// and an earlier record could otherwise supply a value that this one failed to set.
TEST(PersistentRecords, GoldenRecordsRestoreToTheValuesTheyHold) {
  for (const Golden& g : goldenRecords()) {
    SCOPED_TRACE(g.record);
    PartPtr part = made(g.type);
    // The assertions here are fatal because the lines after them need the part and its restored
    // values. A failure ends the whole test, so the records further down the table are not tried
    // in that run; the trace names the record that stopped it.
    ASSERT_TRUE(part);
    ASSERT_NO_THROW(part->restore(g.record));
    EXPECT_STREQ(part->partType(), g.type);
    for (const Answer& a : g.answers) {
      SCOPED_TRACE(std::string(1, a.kind) + " " + a.name + " " + std::to_string(a.index));
      // ask() returns a std::string, so this compares characters although the expected value is a
      // plain pointer. Numbers are compared in decimal form, which is why the table says "-10" and
      // not a number.
      EXPECT_EQ(ask(*part, a.kind, a.name, a.index), a.value);
    }
  }
}

// Tries every proper prefix of every record, from the empty text up to the record without its last
// character. That puts a demand on the table: a record must end in a one-digit number, a closed
// text or a value such as -1, whose lone minus sign is refused. One ending in 12 would still be
// complete when cut to 1, and the test would fail.
TEST(PersistentRecords, EveryRecordCutShortIsRefusedAndLeavesThePartAsItWas) {
  for (const Golden& g : goldenRecords()) {
    SCOPED_TRACE(g.record);
    PartPtr part = made(g.type);
    ASSERT_TRUE(part);
    // The whole record goes in first, so that the part holds a full set of values, and a name to
    // compare with, before the cut ones are tried.
    part->restore(g.record);
    const std::string whole(g.record);
    // Copied into a string before the loop, so that the comparison does not depend on what the
    // part does with its own name text during the many restores that follow.
    const std::string name = part->partName();
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
      const std::string shorter = whole.substr(0, cut);
      // One part takes all the cut records in turn, so a refusal must also leave it able to accept
      // the next restore. Each cut has to end in this exception type; any other exception fails
      // the check.
      EXPECT_THROW(part->restore(shorter.c_str()), PControl::ExBadPersistentData) << "cut at " << cut;
    }
    // The name is the one value compared. A refused restore keeps the fields it had read, but the
    // longest cut starts with the same name as the whole record, so the part ends with the name it
    // had.
    EXPECT_EQ(part->partName(), name);
    // A null record is refused with the same exception as a cut one, so a caller needs to handle
    // just one kind of failure for bad data.
    EXPECT_THROW(part->restore(nullptr), PControl::ExBadPersistentData);
  }
}

// A restore reads into the part as it stands: a failed one keeps the fields
// read before the failure and the rest as they were, a second one adds its
// named values to the first one's. A text a query made stays as answered
// for the part's life.
TEST(PersistentRecords, RestoresReadInPlaceAndMadeTextsStay) {
  const std::string combo = goldenRecords()[4].record;
  // rfind with position 0 can match at the very start only, which makes this a starts-with test.
  // It stops the test here if the table was reordered, instead of letting the value checks below
  // fail for no visible reason.
  ASSERT_EQ(combo.rfind("CO1 Win 11 ", 0), 0u);
  PartPtr part = made("KAPESComboBox");
  part->restore(combo.c_str());
  // Ends after LEFT 7 and BOTTOM 8, where the width should follow. The restore thus fails with the
  // name, parent, ID and position already replaced, while the size and the list still come from
  // CO1.
  const std::string header = "CO9 Frame 99 0 262144 %&&% 7 8 ";
  EXPECT_THROW(part->restore(header.c_str()), PControl::ExBadPersistentData);
  EXPECT_STREQ(part->partName(), "CO9");
  EXPECT_STREQ(part->queryStringAttribute("PARENTNAME", 0), "Frame");
  EXPECT_EQ(part->queryULongAttribute("ID", 0), 99u);
  EXPECT_EQ(part->queryLongAttribute("LEFT", 0), 7);
  // CO1 gave the width as 80. The failed restore never reached that field, so the old value stands
  // beside the new LEFT of 7. A caller that catches the exception is left with this mixture of
  // both records.
  EXPECT_EQ(part->queryLongAttribute("WIDTH", 0), 80);
  EXPECT_STREQ(part->queryStringAttribute("VALUES", 1), "Red");

  // Both pointers are fetched before either text is looked at: if the part made its answers in one
  // shared buffer, the query for the second value would have changed the first.
  const char* red = part->queryStringAttribute("VALUES", 1);
  const char* green = part->queryStringAttribute("VALUES", 2);
  EXPECT_STREQ(red, "Red");
  EXPECT_STREQ(green, "Dark green");
  // Both sides are plain character pointers, so this compares addresses. Asking again must give
  // the very same text, not an equal copy, which lets a caller keep the pointer while the part
  // lives.
  EXPECT_EQ(part->queryStringAttribute("VALUES", 1), red);

  PartPtr outline = made("KAPESOutlineBox");
  const char* record = "OB1 Win 25 0 131072 0 0 100 50 0 0 0 0 1 0 65535 2 CLICK 1 SUBA 2 DBLCLICK 2 SUBB 3";
  outline->restore(record);
  // The second restore sets the plain fields to the same values again, but its two list entries
  // are appended to the two already there, giving 4. Code that restores a part twice and wants a
  // single list has to start from a new part.
  outline->restore(record);
  ASSERT_EQ(outline->namedValueCount(), 4u);
  const char *first = nullptr, *second = nullptr;
  std::int32_t n1 = 0, n2 = 0;
  // Positions count from 1, so entry 3 is the first one added by the second restore. It repeats
  // entry 1, CLICK and SUBA: equal entries are kept, not merged.
  outline->namedValueFields(3, &first, &n1, &second, &n2);
  EXPECT_STREQ(first, "CLICK");
  EXPECT_STREQ(second, "SUBA");
}

// A named value's first number is unsigned: one above 2^31 reads back as
// written, and programs are handed its bits as the signed number they take.
// A list read signed keeps its first number's bits too. Entries are equal
// when all four fields are.
TEST(PersistentRecords, NamedValueFirstNumbersReadBackUnsignedAndEntriesCompareByAllFields) {
  PartPtr canvas = made("KAPESCanvas");
  // 3000000000 lies above 2147483647, the largest signed 32-bit number, but still fits an unsigned
  // one. The second entry ends in -1, which shows that the second number of the same list is read
  // signed.
  canvas->restore("CV4 Win 48 0 65536 0 300 400 300 1 0 255 1 %&&% 0 0 9 0 0 2 CLICK 3000000000 SUBA 2 "
                  "DBLCLICK 1 SUBB -1");
  // Fatal, because the lines below dereference entries 1 and 2.
  ASSERT_EQ(canvas->namedValueCount(), 2u);
  const NamedValueEntry high("CLICK", 3000000000u, "SUBA", 2);
  EXPECT_EQ(*canvas->namedValueEntry(1), high);
  EXPECT_EQ(canvas->namedValueEntry(1)->firstNumber(), 3000000000u);
  EXPECT_EQ(*canvas->namedValueEntry(2), NamedValueEntry("DBLCLICK", 1u, "SUBB", -1));

  // The numbers programs are handed, from a list read unsigned and from
  // the status bar's, read signed.
  PartPtr status = made("KAPESStatusBar");
  // The status bar's list is read signed, so the first number may be written as -5 here. The list
  // is the last part of the record: its count is 1, followed by text, number, text, number.
  status->restore("ST2 Win 7 600 393216 1 0 0 0 0 0 1 CLICK -5 SUBA -1 ");
  // One expected hand-over: which part, which list position, and the two numbers as a program
  // receives them. The part pointer does not own; the parts are declared earlier in the test and
  // outlive the array.
  struct Handed {
    PControl* part;
    std::uint32_t position;
    std::int32_t first, second;
  };
  // The cast keeps the 32 bits and changes their reading: 3000000000 - 4294967296 gives
  // -1294967296, and that is what a program sees for the first entry. Small numbers such as 1 look
  // the same either way, and -5 from the signed list comes through unchanged.
  const Handed handed[] = {
      {canvas.get(), 1, static_cast<std::int32_t>(3000000000u), 2},
      {canvas.get(), 2, 1, -1},
      {status.get(), 1, -5, -1},
  };
  for (const Handed& h : handed) {
    SCOPED_TRACE(std::string(h.part->partName()) + " " + std::to_string(h.position));
    const char *first = nullptr, *second = nullptr;
    std::int32_t n1 = 0, n2 = 0;
    h.part->namedValueFields(h.position, &first, &n1, &second, &n2);
    EXPECT_EQ(n1, h.first);
    EXPECT_EQ(n2, h.second);
  }

  // Each field alone makes two entries unequal; a copy and an assignment
  // are equal to their source.
  const NamedValueEntry differing[] = {
      {"CLICKX", 3000000000u, "SUBA", 2},
      {"CLICK", 3000000001u, "SUBA", 2},
      {"CLICK", 3000000000u, "SUBB", 2},
      {"CLICK", 3000000000u, "SUBA", -1},
  };
  // Each row differs from the reference entry in exactly one field, so a comparison that left out
  // a field would call that row equal and fail here. The first numbers differ by just 1, so they
  // must be compared at full precision.
  for (std::size_t i = 0; i < std::size(differing); ++i) {
    SCOPED_TRACE(i);
    const NamedValueEntry& other = differing[i];
    // Written with == inside EXPECT_FALSE so that the equality operator itself is tested;
    // EXPECT_NE would call operator!= instead.
    EXPECT_FALSE(other == high);
    NamedValueEntry assigned = other;
    EXPECT_EQ(assigned, other);
    // Because the target differs from the source in a single field, an assignment that forgot that
    // field would leave the two unequal. The four rows together cover all four fields.
    assigned = high;
    EXPECT_EQ(assigned, high);
  }
}

// An unsigned field reads as a 32-bit converter reads it: beyond the range
// it gives the largest value, a minus sign wraps.
TEST(PersistentRecords, UnsignedFieldsTakeTheConvertersLimitAndWrapAMinus) {
  // Calls the record reader directly, without a part around it, as the limits of a number field do
  // not depend on the type of part being read.
  struct Case {
    const char* field;
    std::uint32_t value;
  };
  // The limit applies to the digits before the sign does. 4294967295 still fits, so its negative
  // wraps to 4294967296 - 4294967295 = 1. 4294967296 does not fit, so the largest value results
  // with or without the minus. A field that does not start as a number gives 0 and is not refused.
  const Case cases[] = {
      {"4294967295", 4294967295u}, {"4294967296", 4294967295u}, {"99999999999", 4294967295u},
      {"-1", 4294967295u},         {"-4294967295", 1u},         {"-4294967296", 4294967295u},
      {"+7", 7u},                  {"x", 0u},                   {"--1", 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // The 5 behind the field shows where the reader stands afterwards. Even for x or --1, where no
    // number is found, it must step over the whole field and its blank, or all later fields of a
    // record would shift.
    const std::string record = std::string(c.field) + " 5";
    RecordReader reader(record.c_str());
    EXPECT_EQ(reader.unsignedNumber(), c.value);
    EXPECT_EQ(reader.unsignedNumber(), 5u);
  }
}

TEST(PersistentRecords, NamedValueListsReachTheEventRoutingInRecordOrder) {
  PartPtr outline = made("KAPESOutlineBox");
  outline->restore("OB1 Win 25 0 131072 0 0 100 50 0 0 0 0 1 0 65535 2 CLICK 1 SUBA 2 DBLCLICK 2 SUBB 3");
  ASSERT_EQ(outline->namedValueCount(), 2u);
  const char *first = nullptr, *second = nullptr;
  std::int32_t n1 = 0, n2 = 0;
  // Asks for the second entry, so that a list stored in reverse, or a position counted from 0,
  // would show up as a wrong or missing answer.
  outline->namedValueFields(2, &first, &n1, &second, &n2);
  EXPECT_STREQ(first, "DBLCLICK");
  EXPECT_STREQ(second, "SUBB");
  EXPECT_EQ(n2, 3);

  // The Java bean reads its list signed: a negative count adds nothing.
  PartPtr bean = made("KAPESJavaBean");
  // Here -1 stands where the count of named values belongs. Read as unsigned it would become
  // 4294967295 and the restore would run off the end of the record and be refused; read as signed
  // it means an empty list and the restore succeeds.
  bean->restore("JB1 Win 38 0 393216 1 2 30 40 1 %&beans.jar&% -1");
  EXPECT_EQ(bean->namedValueCount(), 0u);
  // The cast is unchecked, so it must match the type name given to made(). The archive name stands
  // directly before the list and shows that the fields in front of the odd count were stored.
  EXPECT_EQ(static_cast<JavaBeanPControl*>(bean.get())->attributes().jarName, IString("beans.jar"));

  // A count beyond what the record holds is bad data, never a long loop.
  PartPtr timer = made("KAPESTimer");
  // The count fits an unsigned 32-bit number, so it is taken as it stands, while the data holds a
  // single entry. The restore has to notice the end of the record at the second entry and give up,
  // not go on for 4000000000 rounds.
  EXPECT_THROW(timer->restore("TI1 Win 36 0 393216 10 20 1 %&&% 1 1000 2 4000000000 A 1 B 2"),
               PControl::ExBadPersistentData);
  PartPtr slider = made("KAPESSlider");
  // The same rule for another list: after 0 100 10 5, the range, the number of increments and
  // their spacing, comes the count of tick marks, followed by two numbers only.
  EXPECT_THROW(slider->restore("SL2 Win 18 0 65536 0 0 200 40 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&&% 1 1 12 1 1 0 100 "
                               "10 5 4000000000 1 2"),
               PControl::ExBadPersistentData);
}

// Reads the attribute structures directly, because several of these fields cannot be checked
// through the queries. What an older record does not hold must have a definite value, and that
// value is not zero throughout.
TEST(PersistentRecords, FieldsARecordOfAnOlderVersionLacksKeepTheirStatedValues) {
  PartPtr subfile = made("KAPESSubfile");
  subfile->restore("SF1 Win 39 0 0 0 0 300 200 0 1 1 %&&% 0 1 1 0 0");
  const SubfileAttributes& old = static_cast<SubfilePControl*>(subfile.get())->attributes();
  // The major 0 record says nothing about separators, buttons, heading colours or a second font,
  // yet four kinds of value are expected: 1, 0, 63 and a default font. Clearing the structure to
  // zero would therefore change how old subfiles come out.
  EXPECT_EQ(old.verticalSeparator, 1u);
  EXPECT_EQ(old.leadingColumnSpace, 1u);
  EXPECT_EQ(old.showButtons, 0u);
  EXPECT_EQ(old.integralHeight, 0u);
  EXPECT_EQ(old.toolbarButtons, 63u);
  EXPECT_EQ(old.defaultHeadingColor0, 1u);
  EXPECT_EQ(old.defaultHeadingColor1, 1u);
  EXPECT_EQ(old.secondFont.defaultFont, 1u);

  // Major 4 and a higher major read alike: separators 3 set both flags.
  for (const char* version : {"262144", "458752"}) {
    SCOPED_TRACE(version);
    std::string record = std::string("SF2 Win 40 0 ") + version +
                         " %&&% 0 0 300 200 0 0 65536 0 1 1 1 0 1 0 0 255 1 0 %&&% 1 2 1 1 3 1 1 1 1 5 %&Top&% "
                         "%&&% %&&% %&&% %&&% %&Bottom&% 0 %&Arial&% 1 0 10 0 0 0 0 0 1 %&&% 0 0 9 0 0 0 0 0 0";
    subfile->restore(record.c_str());
    const SubfileAttributes& a = static_cast<SubfilePControl*>(subfile.get())->attributes();
    EXPECT_EQ(a.verticalSeparator, 1u);
    EXPECT_EQ(a.itemSeparator, 1u);
    // The 5 directly before the text Top. It replaces the stated value of 63, so the field is
    // really read from the record from this version on.
    EXPECT_EQ(a.toolbarButtons, 5u);
    EXPECT_EQ(a.integralHeight, 1u);
    EXPECT_EQ(a.buttonTexts()[0], IString("Top"));
    // The six button texts always take six places: the four empty ones between Top and Bottom are
    // kept, so Bottom lands at index 5 and not at 1.
    EXPECT_EQ(a.buttonTexts()[5], IString("Bottom"));
    // The two heading colours are pairs of a default flag and a colour. 0 255 gives the first one
    // its own colour, and 1 0 marks the second as default.
    EXPECT_EQ(a.headingColor0, 255);
    EXPECT_EQ(a.defaultHeadingColor1, 1u);
    // The record holds two font groups, one with Arial and a later one with an empty name. Finding
    // Arial here shows that the second group does not overwrite the first.
    EXPECT_EQ(a.fontName, IString("Arial"));
    EXPECT_EQ(a.fontBold, 1u);
    EXPECT_EQ(a.styles3, 65536u);
  }

  PartPtr column = made("KAPESSubfileEntryField");
  column->restore("SE1 SF1 41 0 65536 1 10 2 0 %&J&% 0 %&&% %&$&% %&.&% %&,&% 1 2 %&5&% %&1&% %&9&% CUSTNO "
                  "%&Customer&% 0 1 2 3");
  const SubfileEntryFieldAttributes& c = static_cast<SubfileEntryFieldPControl*>(column.get())->attributes();
  // The major 1 record stops after the two alignment numbers 2 and 3. The heading then counts as
  // one line, the number that comes with later versions is -1 and not 0, and both lists stay
  // empty.
  EXPECT_EQ(c.headingLines, 1u);
  EXPECT_EQ(c.version3Number, -1);
  EXPECT_TRUE(c.values.empty());
  EXPECT_EQ(column->namedValueCount(), 0u);

  PartPtr status = made("KAPESStatusBar");
  status->restore("ST1 Win 35 0 393216 1 10000 5000 0 0 0 0");
  const StatusBarAttributes& s = static_cast<StatusBarPControl*>(status.get())->attributes();
  // After the version, 1 is the placement, the next five numbers are the panes and the last 0 is
  // the count of named values. Panes not in use are 0.
  EXPECT_EQ(s.topPlacement, 1u);
  EXPECT_EQ(s.panes()[0], 10000);
  EXPECT_EQ(s.panes()[1], 5000);
  EXPECT_EQ(s.panes()[2], 0);

  PartPtr list = made("KAPESListBox");
  list->restore("LB2 Win 14 0 131072 1 2 3 4 0 0 0 0 1 1 1 0 %&&% 0 1 %&&% 0 0 8 0 0 0 0 0 0 0 0 0 0");
  const ListBoxAttributes& l = static_cast<ListBoxPControl*>(list.get())->attributes();
  // The list box refuses DEFAULTBACKCOLOR as a query, so the structure is the way to see that a
  // record of major 2 leaves the back colour at its default and both separators unused.
  EXPECT_EQ(l.defaultBackColor, 1u);
  EXPECT_EQ(l.separator1Enabled, 0u);
  EXPECT_TRUE(l.separator2.empty());
}

// A part tree of the build time: the subfile's columns, restored from
// their records.
class ColumnTree : public PControlTree {
public:
  // The tree owns its columns, and the order of the calls is the order of the rows in the
  // subfile's table. Each column is fully restored before it is added, as its answers are what the
  // subfile collects.
  void add(const char* type, const char* record) {
    PartPtr part = made(type);
    part->restore(record);
    columns.push_back(std::move(part));
  }
  PControl* queryParent(PControl*) override { return nullptr; }
  // The control asked about is ignored here and in queryChild(), so the tree gives the same
  // columns for whatever parent it is handed.
  std::size_t queryNumberOfChildren(PControl*) override { return columns.size(); }
  // Positions count from 1. Position 0 wraps to a huge index and, like one past the end, makes
  // at() throw instead of returning a stray pointer.
  PControl* queryChild(PControl*, std::size_t position) override { return columns.at(position - 1).get(); }
  std::vector<PartPtr> columns;
};

// Puts a 32-bit number together from four bytes, lowest byte first, so it works at any offset and
// on any host: the bytes 7 0 0 0 give 7. The cast to unsigned char keeps a byte of 0x80 or more
// from being sign-extended into the upper bits.
std::uint32_t wordAt(const char* bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// Builds a major 1 column record with data type 2, length 7 and 1 decimal, three different
// numbers, so that exchanged places in the table are noticed. The field name is written without
// delimiters and must not hold a blank. The read-only number follows the heading and one further
// field.
std::string columnRecord(const char* fieldName, const char* readOnly) {
  return std::string("C SF1 1 0 65536 2 7 1 0 %&&% 0 %&&% %&&% %&&% %&&% 0 0 %&&% %&&% %&&% ") + fieldName +
         " %&H&% 0 " + readOnly + " 0 0";
}

TEST(PersistentRecords, TheSubfileBuildsItsColumnTableFromItsPartTree) {
  const char* record = "SF1 Win 39 0 0 0 0 300 200 0 1 1 %&&% 0 1 1 0 0";
  ColumnTree tree;
  tree.add("KAPESSubfileEntryField", columnRecord("CUSTNO", "0").c_str());
  tree.add("KAPESSubfileEntryField", columnRecord("NAME", "7").c_str());
  tree.add("KAPESSubfileEntryField", columnRecord("ABCDEFGHIJK", "1").c_str());
  PartPtr subfile = made("KAPESSubfile");
  // The tree has to be set before the restore, because the restore is what asks it for the columns
  // and builds the table.
  subfile->setPartTree(&tree);
  subfile->restore(record);
  const char* table = subfile->queryStringAttribute("SUBFILEFLD", 0);
  const IString& bytes = static_cast<SubfilePControl*>(subfile.get())->attributes().columnTable;
  // 4 bytes for the row count plus 3 rows of 28: a 12-byte name and four 4-byte numbers. The rows
  // thus start at 4, 32 and 60. The length comes from the string object, since the table is full
  // of zero bytes and cannot be measured as C text.
  ASSERT_EQ(bytes.length(), 88u);
  EXPECT_EQ(wordAt(table, 0), 3u);
  EXPECT_STREQ(table + 4, "CUSTNO");
  EXPECT_EQ(wordAt(table, 4 + 12), 7u);   // DATALENGTH
  EXPECT_EQ(wordAt(table, 4 + 16), 2u);   // DATATYPE
  EXPECT_EQ(wordAt(table, 4 + 20), 1u);   // DECIMALS
  EXPECT_EQ(wordAt(table, 4 + 24), 0u);
  EXPECT_STREQ(table + 32, "NAME");
  EXPECT_EQ(wordAt(table, 32 + 24), 1u);  // READONLY 7 counts as read-only
  // Eleven characters are the longest name that fits, as the twelfth byte of the slot holds the
  // terminating zero. The next number starts right behind it.
  EXPECT_STREQ(table + 60, "ABCDEFGHIJK");

  ColumnTree empty;
  subfile->setPartTree(&empty);
  subfile->restore(record);
  // A tree without columns still gives a table, the row count 0 in four bytes, which also replaces
  // the 88 bytes from before. This differs from having no table, where the length is 0.
  EXPECT_EQ(static_cast<SubfilePControl*>(subfile.get())->attributes().columnTable, IString(std::string(4, '\0')));

  // A field name longer than its slot, and a column that does not answer
  // the column names, are bad data: the record is read all the same, and
  // the part has no column table.
  for (bool longName : {true, false}) {
    SCOPED_TRACE(longName ? "long name" : "not a column");
    ColumnTree bad;
    bad.add("KAPESSubfileEntryField", columnRecord("CUSTNO", "0").c_str());
    // Twelve characters would leave no room for the terminating zero. In both cases the first
    // column is good and the second is not, so a table already begun must be dropped as a whole.
    if (longName) bad.add("KAPESSubfileEntryField", columnRecord("ABCDEFGHIJKL", "0").c_str());
    else bad.add("KAPESTimer", "TI1 Win 36 0 393216 10 20 1 %&&% 1 1000 2 0");
    // A good table is built first, so that the length of 0 checked below proves that the failed
    // restore removed an existing table and did not merely fail to make one.
    subfile->setPartTree(&tree);
    subfile->restore(record);
    subfile->setPartTree(&bad);
    EXPECT_THROW(subfile->restore(record), PControl::ExBadPersistentData);
    EXPECT_EQ(static_cast<SubfilePControl*>(subfile.get())->attributes().columnTable.length(), 0u);
    PartPtr fresh = made("KAPESSubfile");
    fresh->setPartTree(&bad);
    EXPECT_THROW(fresh->restore(record), PControl::ExBadPersistentData);
    // The width and the heading setting come from the record although the restore threw, so the
    // columns are collected after the fields are read. SUBFILEFLD then answers with an empty text
    // and is not refused as unknown.
    EXPECT_EQ(fresh->queryLongAttribute("WIDTH", 0), 300);
    EXPECT_EQ(fresh->queryULongAttribute("COLUMNHEAD", 0), 1u);
    EXPECT_STREQ(fresh->queryStringAttribute("SUBFILEFLD", 0), "");
  }
}

}  // namespace
}  // namespace partrun
