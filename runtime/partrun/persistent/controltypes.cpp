/*
 * Reads the records of the check box, radio button, combination box, list box, multi-line edit,
 * slider, spin button, group box, image and outline box, and describes how their attributes are
 * queried. Each control is a traits struct: its tables tie attribute names to members, its
 * optional moreULong and moreString answer what a table row cannot, and its read fills the
 * attributes. TypedPControl is instantiated with each pair of attributes and traits at the end.
 * The reader moves forward through the record, so the order of the calls in a read is the record's
 * layout: moving, adding or dropping one shifts all that follows.
 */
#include "runtime/partrun/persistent/controltypes.h"

#include "runtime/partrun/persistent/typedpcontrol.h"

namespace partrun {

namespace {

// The text a check box or radio button names as its input and output value.
constexpr const char* kCheckedText = "CHECKEDTXT";
// The text a combination box names as its input and output value.
constexpr const char* kComboText = "TEXT";

// A count, then that many delimited texts.
void readTexts(RecordReader& r, std::uint32_t count, std::vector<IString>& texts) {
  // The caller has already taken the count from the record, which lets the slider use one count
  // for two lists. Texts are appended to what the list holds; a count of 0 reads nothing.
  for (std::uint32_t i = 0; i < count; ++i) {
    // Checked before each text, so a count of 1,000,000 in a record with three texts left fails at
    // the fourth instead of running on.
    if (r.atEnd()) throw PControl::ExBadPersistentData();
    texts.push_back(r.text());
  }
}

// The answers of a part that offers a flag as its input and output value
// only while its record says so.
bool ioFlagString(std::uint32_t ioField, std::uint32_t value, std::string_view name, IString& held) {
  // Queried in two steps: IOFIELD gives the name CHECKEDTXT, and a query for that name gives the
  // flag as digits, "1" for a value of 1. With ioField 0 neither name is answered. A false result
  // leaves held untouched.
  if (ioField == 0) return false;
  if (name == "IOFIELD") held = IString(kCheckedText);
  else if (name == kCheckedText) held = IString(std::to_string(value));
  else return false;
  return true;
}

// DATATYPE, DATALENGTH and DECIMALS of a part whose value is one character.
bool oneCharacterField(std::string_view name, std::uint32_t& value) {
  // Type and length are both 1 and there are no decimals. For any other name value is left alone
  // and the result is false.
  if (name == "DATATYPE" || name == "DATALENGTH") value = 1;
  else if (name == "DECIMALS") value = 0;
  else return false;
  return true;
}

}  // namespace

// What the check box and the radio button share: the same attributes, tables and record layout. It
// has no kTypeName, so it cannot serve as a control's traits by itself; the two structs derived
// from it add that.
struct CheckTraits {
  using A = CheckAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_STYLES_ROWS PARTRUN_VISIBLE_ROWS PARTRUN_ENABLED_ROWS
      PARTRUN_LINK_ULONG_ROWS CONTROLKIT_CHECK_LINE(PARTRUN_LINE_ULONG_ROW, _) PARTRUN_FONT_ULONG_ROWS
      PARTRUN_BACKCOLOR_ULONG_ROWS PARTRUN_FORECOLOR_ULONG_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_PLACE_ROWS PARTRUN_FORECOLOR_LONG_ROWS PARTRUN_BACKCOLOR_LONG_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {
      PARTRUN_LINK_STRING_ROWS CONTROLKIT_LABEL_LINE(PARTRUN_LINE_STRING_ROW, _) PARTRUN_FONT_STRING_ROWS};

  // The answers are the same for each part of the kind, so neither the attributes nor the index is
  // looked at.
  static bool moreULong(const A&, std::string_view name, std::uint32_t, std::uint32_t& value) {
    return oneCharacterField(name, value);
  }
  // The flag offered as input and output value is the checked state.
  static bool moreString(const A& a, std::string_view name, std::uint32_t, IString& held) {
    return ioFlagString(a.ioField, a.checked, name, held);
  }
  // The tip text comes first, ahead of the placement. The line macros are given neither the reader
  // nor the attributes; they rely on the names r and a in this function, so renaming a parameter
  // breaks them.
  static void read(RecordReader& r, A& a) {
    readTipText(r, a);
    readPlacementAndStyles(r, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    readColors(r, a);
    CONTROLKIT_LINK_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_LABEL_LINE(PARTRUN_LINE_READ, _)
    readFontGroup(r, a.versionMajor, a);
    CONTROLKIT_CHECK_LINE(PARTRUN_LINE_READ, _)
  }
};

// Differs from RadioButtonTraits in the type name alone; a change to the shared layout in
// CheckTraits reaches both.
struct CheckBoxTraits : CheckTraits {
  static constexpr const char* kTypeName = "KAPESCheckBox";
};

struct RadioButtonTraits : CheckTraits {
  static constexpr const char* kTypeName = "KAPESRadioButton";
};

struct ComboBoxTraits {
  static constexpr const char* kTypeName = "KAPESComboBox";
  using A = ComboBoxAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_LINK_ULONG_ROWS PARTRUN_STYLES_ROWS PARTRUN_VISIBLE_ROWS
      PARTRUN_DRAGDROP_ROWS PARTRUN_ENABLED_ROWS
      PARTRUN_FONT_ULONG_ROWS PARTRUN_BACKCOLOR_ULONG_ROWS PARTRUN_FORECOLOR_ULONG_ROWS CONTROLKIT_COMBOBOX_LINE(PARTRUN_LINE_ULONG_ROW, _)};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_PLACE_ROWS PARTRUN_FORECOLOR_LONG_ROWS PARTRUN_BACKCOLOR_LONG_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_LINK_STRING_ROWS PARTRUN_FONT_STRING_ROWS};

  // Unlike oneCharacterField this gives no answer for DATALENGTH, as the text of a combination box
  // is not limited to one character.
  static bool moreULong(const A&, std::string_view name, std::uint32_t, std::uint32_t& value) {
    if (name == "DATATYPE") value = 1;
    else if (name == "DECIMALS") value = 0;
    else return false;
    return true;
  }
  static bool moreString(const A& a, std::string_view name, std::uint32_t index, IString& held) {
    // VALUES is tested ahead of ioField, so the list can be queried even when the part offers no
    // input and output value. With ioField set, IOFIELD gives the name TEXT, and TEXT gives the
    // first value of the list, or an empty text when the list is empty.
    if (name == "VALUES") held = atPosition(a.values, index);
    else if (a.ioField == 0) return false;
    else if (name == "IOFIELD") held = IString(kComboText);
    else if (name == kComboText) held = a.values.empty() ? IString() : a.values.front();
    else return false;
    return true;
  }
  static void read(RecordReader& r, A& a) {
    const std::uint32_t major = a.versionMajor;
    readTipText(r, a);
    readPlacementAndStyles(r, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    readColors(r, a);
    CONTROLKIT_LINK_LINE(PARTRUN_LINE_READ, _)
    readFontGroup(r, major, a);
    // The drag and drop fields come before the values. The count is an argument of readTexts and
    // so is taken from the record before the first text is.
    CONTROLKIT_DRAGDROP_LINE(PARTRUN_LINE_READ, _)
    readTexts(r, r.unsignedNumber(), a.values);
    CONTROLKIT_COMBOBOX_LINE(PARTRUN_LINE_READ, _)
  }
};

// Has neither moreULong nor moreString: each name it answers for itself comes from a table row.
struct ListBoxTraits {
  static constexpr const char* kTypeName = "KAPESListBox";
  using A = ListBoxAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_STYLES_ROWS PARTRUN_VISIBLE_ROWS PARTRUN_ENABLED_ROWS
      PARTRUN_LINK_ULONG_ROWS PARTRUN_DRAGDROP_ROWS CONTROLKIT_LISTBOX_STYLE_LINE(PARTRUN_STYLE_ULONG_ROW, _) PARTRUN_FONT_ULONG_ROWS
      PARTRUN_FORECOLOR_ULONG_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_PLACE_ROWS PARTRUN_FORECOLOR_LONG_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_FONT_STRING_ROWS PARTRUN_LINK_STRING_ROWS};

  static void read(RecordReader& r, A& a) {
    const std::uint32_t major = a.versionMajor;
    readTipText(r, a);
    readPlacementAndStyles(r, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    a.defaultBackColor = 1;
    // Flag and colour are set before the version test, because a record below major 4 holds no
    // back colour and must still leave the part at its default.
    a.backColor = 0;
    // When present, the back colour pair stands before the fore colour pair. In a major 3 record
    // the next pair is already the fore colour; reading it as the back colour would put every
    // later field out of step.
    if (major >= 4) readColorPair(r, a.defaultBackColor, a.backColor);
    readColorPair(r, a.defaultForeColor, a.foreColor);
    CONTROLKIT_LINK_LINE(PARTRUN_LINE_READ, _)
    readFontGroup(r, major, a);
    CONTROLKIT_DRAGDROP_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_LISTBOX_STYLE_LINE(PARTRUN_STYLE_READ, _)
    CONTROLKIT_LISTBOX_LINE(PARTRUN_LINE_READ, _)
  }
};

struct MultiLineEditTraits {
  static constexpr const char* kTypeName = "KAPESMultiLineEdit";
  using A = MultiLineEditAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_STYLES_ROWS PARTRUN_VISIBLE_ROWS PARTRUN_DRAGDROP_ROWS
      PARTRUN_ENABLED_ROWS CONTROLKIT_MULTILINEEDIT_READONLY_STYLE_LINE(PARTRUN_STYLE_ULONG_ROW, _)
      CONTROLKIT_MULTILINEEDIT_LIMIT_LINE(PARTRUN_LINE_ULONG_ROW, _) PARTRUN_FONT_ULONG_ROWS PARTRUN_BACKCOLOR_ULONG_ROWS PARTRUN_FORECOLOR_ULONG_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_PLACE_ROWS PARTRUN_FORECOLOR_LONG_ROWS PARTRUN_BACKCOLOR_LONG_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_FONT_STRING_ROWS};

  // The two style groups are not adjacent in the record: the read-only style comes before the
  // limit, the wrap style after it. Joining them would read the limit as a style.
  static void read(RecordReader& r, A& a) {
    const std::uint32_t major = a.versionMajor;
    readTipText(r, a);
    readPlacementAndStyles(r, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    readColors(r, a);
    readFontGroup(r, major, a);
    CONTROLKIT_DRAGDROP_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_MULTILINEEDIT_READONLY_STYLE_LINE(PARTRUN_STYLE_READ, _)
    CONTROLKIT_MULTILINEEDIT_LIMIT_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_MULTILINEEDIT_WRAP_STYLE_LINE(PARTRUN_STYLE_READ, _)
    CONTROLKIT_MULTILINEEDIT_LINE(PARTRUN_LINE_READ, _)
  }
};

struct SliderTraits {
  static constexpr const char* kTypeName = "KAPESSlider";
  using A = SliderAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_STYLES_ROWS PARTRUN_VISIBLE_ROWS PARTRUN_ENABLED_ROWS
      PARTRUN_LINK_ULONG_ROWS CONTROLKIT_SLIDER_LINE(PARTRUN_LINE_ULONG_ROW, _)
      PARTRUN_FONT_ULONG_ROWS PARTRUN_BACKCOLOR_ULONG_ROWS PARTRUN_FORECOLOR_ULONG_ROWS};
  // The slider line is expanded here and in kULong. The members of a table must have its value
  // type, so each expansion yields the fields of that type alone.
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_PLACE_ROWS PARTRUN_BACKCOLOR_LONG_ROWS PARTRUN_FORECOLOR_LONG_ROWS CONTROLKIT_SLIDER_LINE(PARTRUN_LINE_LONG_ROW, _)};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_LINK_STRING_ROWS PARTRUN_FONT_STRING_ROWS};

  // INDICES is a list, so here the index matters: it picks the tick whose number is returned.
  // TICKLABELS works the same way in moreString, and one index names the same tick in both.
  static bool moreULong(const A& a, std::string_view name, std::uint32_t index, std::uint32_t& value) {
    if (name != "INDICES") return false;
    value = atPosition(a.indices, index);
    return true;
  }
  static bool moreString(const A& a, std::string_view name, std::uint32_t index, IString& held) {
    if (name != "TICKLABELS") return false;
    held = atPosition(a.tickLabels, index);
    return true;
  }
  static void read(RecordReader& r, A& a) {
    readTipText(r, a);
    readPlacementAndStyles(r, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    readColors(r, a);
    CONTROLKIT_LINK_LINE(PARTRUN_LINE_READ, _)
    readFontGroup(r, a.versionMajor, a);
    CONTROLKIT_SLIDER_LINE(PARTRUN_LINE_READ, _)
    a.tickCount = r.unsignedNumber();
    // The record holds two runs, not pairs: with a tickCount of 3 come three numbers, then three
    // labels. Both loops must therefore use the same count, and the numbers must all be taken
    // before the first label.
    for (std::uint32_t i = 0; i < a.tickCount; ++i) a.indices.push_back(r.unsignedNumber());
    readTexts(r, a.tickCount, a.tickLabels);
  }
};

struct SpinButtonTraits {
  static constexpr const char* kTypeName = "KAPESSpinButton";
  using A = SpinButtonAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_LINK_ULONG_ROWS PARTRUN_STYLES_ROWS PARTRUN_VISIBLE_ROWS
      PARTRUN_ENABLED_ROWS CONTROLKIT_SPINBUTTON_STYLE_LINE(PARTRUN_STYLE_ULONG_ROW, _) PARTRUN_FONT_ULONG_ROWS
      PARTRUN_FORECOLOR_ULONG_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_PLACE_ROWS PARTRUN_FORECOLOR_LONG_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_LINK_STRING_ROWS PARTRUN_FONT_STRING_ROWS};

  static void read(RecordReader& r, A& a) {
    const std::uint32_t major = a.versionMajor;
    readTipText(r, a);
    readPlacementAndStyles(r, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    a.defaultBackColor = 1;
    // A major 2 record goes straight on to the fore colour pair, a major 3 record has the back
    // colour pair ahead of it. The list box makes the same choice, but from major 4.
    if (major >= 3) readColorPair(r, a.defaultBackColor, a.backColor);
    readColorPair(r, a.defaultForeColor, a.foreColor);
    CONTROLKIT_LINK_LINE(PARTRUN_LINE_READ, _)
    readFontGroup(r, major, a);
    CONTROLKIT_SPINBUTTON_STYLE_LINE(PARTRUN_STYLE_READ, _)
    CONTROLKIT_SPINBUTTON_LINE(PARTRUN_LINE_READ, _)
  }
};

struct GroupBoxTraits {
  static constexpr const char* kTypeName = "KAPESGroupBox";
  using A = GroupBoxAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_LINK_ULONG_ROWS PARTRUN_STYLES_ROWS PARTRUN_VISIBLE_ROWS PARTRUN_ENABLED_ROWS
      PARTRUN_FONT_ULONG_ROWS PARTRUN_FORECOLOR_ULONG_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_PLACE_ROWS PARTRUN_FORECOLOR_LONG_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {
      CONTROLKIT_LABEL_LINE(PARTRUN_LINE_STRING_ROW, _) PARTRUN_FONT_STRING_ROWS PARTRUN_LINK_STRING_ROWS};

  static void read(RecordReader& r, A& a) {
    const std::uint32_t major = a.versionMajor;
    // Most controls here begin with a tip text; the group box record does not, and starts with its
    // placement.
    readPlacementAndStyles(r, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    // Records of major versions 3 and 4 were written without a colour.
    a.defaultForeColor = 1;
    // Major 2 and major 5 read a pair; major 3 and 4 go from the state straight to the link
    // fields, and the flag set above keeps the default colour.
    if (major <= 2 || major >= 5) readColorPair(r, a.defaultForeColor, a.foreColor);
    CONTROLKIT_LINK_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_LABEL_LINE(PARTRUN_LINE_READ, _)
    readFontGroup(r, major, a);
  }
};

struct ImageTraits {
  static constexpr const char* kTypeName = "KAPESImage";
  using A = ImageAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_LINK_ULONG_ROWS PARTRUN_STYLES_ROWS PARTRUN_VISIBLE_ROWS
      PARTRUN_ENABLED_ROWS PARTRUN_BACKCOLOR_ULONG_ROWS CONTROLKIT_IMAGE_LINE(PARTRUN_LINE_ULONG_ROW, _)};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_PLACE_ROWS PARTRUN_BACKCOLOR_LONG_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_LINK_STRING_ROWS
                                                     CONTROLKIT_IMAGE_LINE(PARTRUN_LINE_STRING_ROW, _)};

  // The shortest of the layouts that begin with a tip text: one colour pair, the back colour, and
  // neither label nor font group before the image's own fields.
  static void read(RecordReader& r, A& a) {
    readTipText(r, a);
    readPlacementAndStyles(r, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    readColorPair(r, a.defaultBackColor, a.backColor);
    CONTROLKIT_LINK_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_IMAGE_LINE(PARTRUN_LINE_READ, _)
  }
};

// The plainest control: it has no string table, so TypedPControl has to accept traits without one,
// and no link, font or label fields.
struct OutlineBoxTraits {
  static constexpr const char* kTypeName = "KAPESOutlineBox";
  using A = OutlineBoxAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_STYLES_ROWS PARTRUN_VISIBLE_ROWS PARTRUN_FORECOLOR_ULONG_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_PLACE_ROWS PARTRUN_FORECOLOR_LONG_ROWS};

  static void read(RecordReader& r, A& a) {
    readPlacementAndStyles(r, a);
    // Only the visibility is stored here, where the other controls read the state line.
    CONTROLKIT_VISIBLE_LINE(PARTRUN_LINE_READ, _)
    a.defaultForeColor = 1;
    // The colour pair ends the record and is present up to major 2. From major 3 nothing follows
    // the visibility, and the flag set above leaves the default colour.
    if (a.versionMajor < 3) readColorPair(r, a.defaultForeColor, a.foreColor);
  }
};

// The traits are defined in this source, so the members that depend on them are generated here. A
// control added above needs a line of its own in this list.
template class TypedPControl<CheckAttributes, CheckBoxTraits>;
// Shares its attributes with the check box, yet the different traits make it a separate class with
// its own type name.
template class TypedPControl<CheckAttributes, RadioButtonTraits>;
template class TypedPControl<ComboBoxAttributes, ComboBoxTraits>;
template class TypedPControl<ListBoxAttributes, ListBoxTraits>;
template class TypedPControl<MultiLineEditAttributes, MultiLineEditTraits>;
template class TypedPControl<SliderAttributes, SliderTraits>;
template class TypedPControl<SpinButtonAttributes, SpinButtonTraits>;
template class TypedPControl<GroupBoxAttributes, GroupBoxTraits>;
template class TypedPControl<ImageAttributes, ImageTraits>;
template class TypedPControl<OutlineBoxAttributes, OutlineBoxTraits>;

}  // namespace partrun
