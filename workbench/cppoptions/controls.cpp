/*
 * Works out the texts that controls of the C and C++ notebooks write for their parameters. A
 * control at its default answers with one blank, while an empty string can mean that it is not at
 * default but has nothing to write. parmValue() is no mere query here: in several controls it also
 * enables, disables or limits boxes according to the current choice, so calling it brings them up
 * to date. Items count from 0 and boxes from 1.
 */
#include "workbench/cppoptions/controls.h"

namespace {
constexpr const char* kSourceName = "cppoptions";
constexpr unsigned long kSourceLine = 592;
IString quoted(const IString& text) { return "'" + text + "'"; }
}  // namespace

CppObjectNameCombo::CppObjectNameCombo(const MRWTWOLABELCOMBOBOX_DESC* desc, MrwPageNotebook* page,
                                       MrwNotebook* notebook)
    : ObjectNameCombo(desc, page, notebook, kSourceName, kSourceLine) {
  // A base constructor cannot reach an override in a derived class, so the first entries are
  // selected here.
  setDefault();
}

SourceFileNameCombo::SourceFileNameCombo(const MRWTWOLABELCOMBOBOX_DESC* desc,
                                         MrwPageNotebook* page, MrwNotebook* notebook)
    : ObjectNameCombo(desc, page, notebook, kSourceName, kSourceLine) {
  setDefault();
}

IString StreamFileCheck::parmValue() {
  if (isDefault()) return IString(" ");
  return isSelected() ? IString("'&I'") : IString();
}

IString IncludeDirectoryList::parmValue() {
  if (isDefault()) return IString(" ");
  const IString text = trimmedCopy(comboText());
  // Text equal to a special entry is the whole value. *LIST, or text matching no entry, falls
  // through to the directories: a and b become " 'a' 'b'".
  for (int i = 0; i < comboEntryCount(); ++i)
    if (text == comboEntry(i) && text != "*LIST") return text;
  if (listCount() == 0) return IString(" ");
  IString value;
  for (int i = 0; i < listCount(); ++i) value += " " + quoted(listEntry(i));
  return value;
}

void ThreeStateControl::threeStateDefault() {
  for (int i = 0; i < itemCount(); ++i) {
    if (isEventf(itemSelectedValue(i))) {
      setItemState(i, MrwLabel3StateCheckBox::selected);
      setItemValueText(i, "*EVENTF");
    } else {
      setItemState(i, MrwLabel3StateCheckBox::commandDefault);
    }
  }
  for (int b = 1; b <= comboCount(); ++b) setComboText(b, kCommandDefault);
}

bool ThreeStateControl::given(int box) const {
  const IString text = comboText(box);
  return !text.empty() && text != kCommandDefault;
}

IString ThreeStateControl::boxValue(int box) const { return trimmedCopy(comboText(box)); }

void MessageLimitControl::setDefault() {
  // Widens the box again before "*CMDDFT", 7 characters long, is put in: parmValue() may have cut
  // it to 5.
  setComboLimit(1, 8);
  threeStateDefault();
}

IString MessageLimitControl::parmValue() {
  if (isDefault()) return IString(" ");
  // A typed count is held to 5 digits; the box's entries "*CMDDFT" and
  // "*NOMAX" still pass whole when the user picks them again.
  const IString count = comboText(1);
  if (count != kCommandDefault && count != "*NOMAX") setComboLimit(1, 5);
  // The second value is positional and cannot stand alone: 30 in box 2 with box 1 at default gives
  // "*NOMAX 30".
  if (comboText(2) != kCommandDefault)
    return (given(1) ? boxValue(1) : IString("*NOMAX")) + " " + boxValue(2);
  return given(1) ? " " + boxValue(1) : IString();
}

IString TeraspaceControl::parmValue() {
  if (isDefault()) return IString(" ");
  // Box 2 is open only while box 1 holds a value other than *CMDDFT and *NO.
  if (comboText(1) == kCommandDefault) {
    enableCombo(2, false);
    return IString();
  }
  const IString teraspace = boxValue(1);
  if (teraspace == "*NO") {
    enableCombo(2, false);
    return teraspace;
  }
  enableCombo(2, true);
  IString value = " " + teraspace;
  if (comboText(2) != kCommandDefault) value += " " + boxValue(2);
  return value;
}

IString ListingOutputControl::parmValue() {
  if (isDefault()) return IString(" ");
  const IString item = itemValueText(0);
  IString first;
  if (item == "*NONE") {
    for (int b = 1; b <= 3; ++b) enableCombo(b, false);
    return item;
  }
  if (item == "*PRINT") {
    enableCombo(1, false);
    enableCombo(2, true);
    enableCombo(3, true);
    first = item;
  } else {
    enableCombo(1, true);
    // Without a name in box 1 the value is *NONE, and boxes 2 and 3 are left as they were.
    if (!given(1)) return IString("*NONE");
    enableCombo(2, true);
    enableCombo(3, true);
    first = quoted(boxValue(1));
  }
  IString value = first;
  IString title = "*BLANK";
  if (given(2)) {
    title = quoted(boxValue(2));
    value = first + " " + title;
  }
  // *BLANK keeps the title's place: after *PRINT, box 3 alone with Sub gives "*PRINT *BLANK
  // 'Sub'".
  if (given(3)) value = first + " " + title + " " + quoted(boxValue(3));
  return value;
}

void InlineControl::setDefault() {
  setComboLimit(1, 8);
  setComboLimit(2, 8);
  threeStateDefault();
}

IString InlineControl::parmValue() {
  if (isDefault()) return IString(" ");
  const IString on = itemValueText(0);
  const bool active = on == "*ON";
  enableItem(1, active);
  for (int b = 1; b <= 3; ++b) enableCombo(b, active);
  if (!active) return on == "*OFF" ? IString("*OFF") : IString();
  IString value = "*ON";
  IString mode = itemValueText(1);
  if (mode == kCommandDefault)
    mode = "*NOAUTO";
  else
    value += " " + mode;
  // Fillers for skipped places, since the values are positional: with the mode at default, 500 in
  // box 2 alone gives "*ON *NOAUTO 250 500".
  IString threshold = "250", limit = "2000";
  if (given(1)) {
    threshold = boxValue(1);
    value = "*ON " + mode + " " + threshold;
  }
  if (given(2)) {
    limit = boxValue(2);
    value = "*ON " + mode + " " + threshold + " " + limit;
  }
  if (given(3)) value = "*ON " + mode + " " + threshold + " " + limit + " " + boxValue(3);
  return value;
}

IString CheckoutControl::parmValue() {
  if (isDefault()) return IString(" ");
  IString value;
  // Not positional: whatever is at default is skipped without a filler.
  if (comboText(1) != kCommandDefault) value += " " + boxValue(1);
  for (int i = 0; i < itemCount(); ++i)
    if (itemValueText(i) != kCommandDefault) value += " " + itemValueText(i);
  return value;
}
