/*
 * Shows keyword parameters in list boxes, latching buttons and details-view containers. The
 * showParameter paths that change a widget raise settingValue before the change and lower it
 * after, so handlers can tell the program's changes from the user's. A list box is rebuilt from
 * the parameter chain, a button compares one number or token with its own value, and a record
 * container reuses, adds or drops rows until they match the chain. Records and columns belong to
 * the record container, which takes them out of the control before deleting them.
 */
#include "forms/sheetpages/kit/lists.h"

#include <memory>

#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/validation.h"

KW_ISA_DEFINE(kwERASE_ListBox)
KW_ISA_DEFINE(kwToolbarButton)
KW_ISA_DEFINE(kwContainerControl)

namespace {
// The number of a parameter that holds one; 0 for a text.
int numberOf(const ND_Parm* p) { return p && !QryParmIsText(p) ? p->parmValue.num16 : 0; }
}  // namespace

// ---- kwERASE_ListBox ------------------------------------------------------

kwERASE_ListBox::kwERASE_ListBox(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan,
                                 uint32_t rowSpan)
    : kwListBox(canvas, column, row, columnSpan, rowSpan) {
  listBox()->setMultipleSelection(true);
}

// A null chain returns before the list is cleared, so the items shown earlier stay. Otherwise the
// list is rebuilt from scratch, and any selection goes with the old items.
void kwERASE_ListBox::showParameter(ND_Parm* value, kwValueConverter*) {
  if (!value) return;
  settingValue = 1;
  list()->removeAll();
  for (ND_Parm* p = value; p; p = p->next) list()->addAsLast(IString::strip(IString(parameterText(p))));
  settingValue = 0;
}

void kwERASE_ListBox::addTexts(const std::vector<IString>& texts) {
  for (const IString& text : texts) list()->addAsLast(text);
}

// Inserts before the first item that is not less, so the list must already be in this order. With
// A and C there, B stops at index 1 and goes between them; a duplicate lands in front of its
// equal.
void kwERASE_ListBox::addSorted(const std::vector<IString>& texts) {
  for (const IString& text : texts) {
    unsigned long at = 0;
    while (at < list()->count() && list()->itemText(at).str() < text.str()) ++at;
    list()->add(at, text);
  }
}

void kwERASE_ListBox::removeTexts(const std::vector<IString>& texts) {
  for (const IString& text : texts) {
    // Looked up afresh for each text, because every removal shifts the indexes behind it. A text
    // the list lacks is skipped, and a text given twice takes out two equal items.
    const unsigned long at = list()->locateText(text);
    if (at != IBaseListControl::notFound) list()->remove(at);
  }
}

std::vector<IString> kwERASE_ListBox::selectedTexts() const {
  std::vector<IString> texts;
  for (unsigned long i = 0; i < list()->count(); ++i)
    if (list()->isSelected(i)) texts.push_back(list()->itemText(i));
  return texts;
}

// ---- kwToolbarButton ------------------------------------------------------

kwToolbarButton::kwToolbarButton(const IString& text, int value, IMultiCellCanvas* canvas, uint32_t column,
                                 uint32_t row, uint32_t columnSpan, uint32_t rowSpan, unsigned long bitmapId)
    : kwButton(new ILatchButton(nextWindowId(), canvas, canvas, bitmapId, text), column, row, columnSpan, rowSpan),
      value_(value) {}

void kwToolbarButton::setLatched(int on) {
  // A click toggles the latch, so it is sent only when the state differs; clicking a button
  // already in the wanted state would turn it over. Any nonzero value counts as on.
  if ((on != 0) != button()->isLatched()) button()->click();
}

void kwToolbarButton::showParameter(ND_Parm* value, kwValueConverter*) {
  if (!value) return;
  settingValue = 1;
  // The virtual matches decides. For a button of value 4 and the number 6, the bit test gives 6 &
  // 4 = 4 and latches, while a choice button compares 6 with 4 and stays up. A text parameter
  // counts as 0.
  setLatched(matches(numberOf(value)) ? 1 : 0);
  settingValue = 0;
}

ColorButton::ColorButton(const IString& name, int colorToken, IMultiCellCanvas* canvas, unsigned long bitmapId,
                         uint32_t column, uint32_t row)
    : kwToolbarChoiceButton(name, colorToken, canvas, column, row, 1, 1, bitmapId) {}

// Reads the token member of the parameter value instead of going through numberOf and matches. A
// null parameter leaves the latch as it was.
void ColorButton::showParameter(ND_Parm* value, kwValueConverter*) {
  if (value) showColor(value->parmValue.token);
}

void ColorButton::showColor(int colorToken) {
  settingValue = 1;
  setLatched(colorToken == value() ? 1 : 0);
  settingValue = 0;
}

// ---- containers -----------------------------------------------------------

kwContainerRecord::kwContainerRecord(int value, std::vector<IString> columns)
    : IContainerObject(IString("      ")), value(value), columns(std::move(columns)) {}

IString kwContainerRecord::columnText(unsigned long dataIndex) const {
  return dataIndex < columns.size() ? columns[dataIndex] : IString();
}

void kwContainerRecord::setColumnText(unsigned long dataIndex, const IString& text) {
  // Grows the row on demand: writing index 2 of an empty row makes three columns, the first two
  // with empty texts.
  if (columns.size() <= dataIndex) columns.resize(dataIndex + 1);
  columns[dataIndex] = text;
}

kwContainerControl::kwContainerControl(IMultiCellCanvas* canvas, uint32_t column, uint32_t row,
                                       uint32_t columnSpan, uint32_t rowSpan)
    : kwWidget(new IContainerControl(nextWindowId(), canvas, canvas), column, row, columnSpan, rowSpan) {}

int kwContainerControl::checkValue(kwValidation* validation) {
  if (!validation) return 0;
  // With no edit under way there is nothing to judge, and the result is 0, the same as for a valid
  // text.
  IEntryField* field = container()->editField();
  if (!field) return 0;
  const int code = static_cast<int>(validation->validate(field->text()));
  // The edit field shows the mark; the widget's own mark stays as it is.
  if (field != markedField) fieldMarked = 0;
  // setDisabled works with the member disabled, so that member is lent to it: it holds the edit
  // field's mark during the call, the outcome is read back into fieldMarked, and the widget's own
  // mark is put back last.
  const int mark = disabled;
  disabled = fieldMarked;
  setDisabled(code != 0, field);
  fieldMarked = disabled;
  markedField = field;
  disabled = mark;
  return code;
}

kwRecordContainer::kwRecordContainer(IMultiCellCanvas* canvas, uint32_t column, uint32_t row, uint32_t columnSpan,
                                     uint32_t rowSpan)
    : kwContainerControl(canvas, column, row, columnSpan, rowSpan) {
  // The data indexes 0 and 1 given to the columns are the ones showParameter fills through
  // setColumnText: 0 for the item, 1 for its text.
  for (unsigned long data = 0; data < 2; ++data) {
    columns.push_back(new IContainerColumn(data));
    container()->addColumn(columns.back());
  }
  container()->showDetailsView();
}

kwRecordContainer::~kwRecordContainer() {
  // The loop runs over the vector records() built, not over the container's own children, so
  // removing objects on the way does not disturb it.
  for (kwContainerRecord* r : records()) {
    container()->removeObject(r);
    delete r;
  }
  for (IContainerColumn* c : columns) {
    container()->removeColumn(c);
    delete c;
  }
}

std::vector<kwContainerRecord*> kwRecordContainer::records() const {
  std::vector<kwContainerRecord*> out;
  // The cast is unchecked: only kwContainerRecord objects may be put into this container.
  for (IContainerObject* o : container()->childrenOf(nullptr)) out.push_back(static_cast<kwContainerRecord*>(o));
  return out;
}

void kwRecordContainer::showParameter(ND_Parm* value, kwValueConverter* converter) {
  settingValue = 1;
  std::vector<kwContainerRecord*> rows = records();
  size_t at = 0;
  // Steps by pairs and stops when either link is missing. Five parameters give three rows, the
  // last of them with a null p->next as its text parameter.
  for (ND_Parm* p = value; p; p = p->next ? p->next->next : nullptr, ++at) {
    IString item(parameterText(p)), text(parameterText(p->next));
    if (converter) {
      converter->toDisplay(item);
      converter->toDisplay(text);
    }
    if (at < rows.size()) {
      // The row's value comes from the first parameter of the pair and is 0 when that is a text.
      // The converter changes only the displayed texts, not this number.
      rows[at]->value = numberOf(p);
      rows[at]->setColumnText(0, item);
      rows[at]->setColumnText(1, text);
      container()->refresh(rows[at]);
    } else {
      container()->addObject(new kwContainerRecord(numberOf(p), {item, text}));
    }
  }
  // The index carries on from the chain loop, so just the surplus rows go. With four old rows and
  // two pairs, rows 2 and 3 are deleted; a null chain deletes all of them.
  for (; at < rows.size(); ++at) {
    container()->removeObject(rows[at]);
    delete rows[at];
  }
  settingValue = 0;
}
