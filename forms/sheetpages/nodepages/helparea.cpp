/*
 * Keeps a working copy of the help area for two display sizes in `areas` and edits the entry that
 * `size` selects. refreshPage loads the copy from the model and showArea puts the selected entry
 * into the controls. The relay's select, edit and leave callbacks change the copy, and
 * applyHelpArea writes it to the model, reads it back and sends the notices. The flags
 * `refreshing`, `handling` and `updating` keep the page's own changes to controls and model from
 * being taken for the user's or for news. Corner values must be read into the copy before `size`
 * changes, or they land under the wrong size.
 */
#include "forms/sheetpages/nodepages/helparea.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/props/pagetexts.h"

namespace {

// Indexed by Choice, so the order here must follow that enum.
constexpr unsigned long kKindTexts[HelpAreaPage::choiceCount] = {10865, 10866, 10867, 10868, 10869};
// Indexed by Corner: top, left, bottom, right.
constexpr unsigned long kCornerTexts[4] = {10308, 10309, 10870, 10871};
constexpr unsigned long kChoiceText = 10872, kBothSizesText = 10261, kNotListed = 24403, kConstantRange = 24944,
                        kConstantNotListed = 24966, kHelpAreaHelp = 28069;
// Besides kShowEveryValue, these are the changes that make refreshPage reload the page; it leaves
// the page alone for other ids.
constexpr MNotifier::ChangeId kAreaChanges[] = {1070, 1071, 1072};
constexpr const char kUnknownSize[] = "Unknown DSP format";

// A keyword the node store has not linked counts as none.
bool linked(const ND_Keyword* keyword) {
  // The fill pattern is tested as well as null, so that sizeLabel does not follow a pointer that
  // was not set.
  return keyword && reinterpret_cast<uintptr_t>(keyword) != static_cast<uintptr_t>(0xAAAAAAAAu);
}

// A display-size name and a text after it, a blank between them.
std::string joined(const std::string& name, const std::string& text) {
  return name.empty() ? text : name + " " + text;
}

// The help area keyword as the source writes it: its display-size
// condition ("*DS4"), then the keyword.
std::string conditionedText(ND_Keyword* keyword) {
  std::string text;
  if (keyword->condKind == COND_DSPSIZ && keyword->condSizeName) {
    // The name may fill its array without a terminator, hence the bounded length.
    const KwdDspsizCond* c = keyword->condSizeName;
    if (c->notFlag == 'N') text += "N";
    text += std::string(c->condName, strnlen(c->condName, ND_NAME_LEN)) + " ";
  }
  return text + KeywordNode(keyword).asText().str();
}

// Room for a spin button of `digits` digits and its arrows.
void sizeAreaSpin(ISpinButton& spin, int digits) {
  // Three digits give a minimum width of 70, two digits 60; the height follows the spin's own
  // font.
  spin.setMinimumSize(ISize(static_cast<unsigned long>(digits) * 10 + 40, spin.font().maxCharHeight() + 10));
}

// Whether two areas read from the model say the same for both sizes.
bool sameArea(const HelpArea& a, const HelpArea& b) {
  // Of the flags only kOneArea counts. Both size entries are compared, and field names over their
  // full length, so bytes behind a terminator matter too.
  if ((a.areaFlags & HelpArea::kOneArea) != (b.areaFlags & HelpArea::kOneArea) || a.sizeCount != b.sizeCount) return false;
  for (int s = 0; s < 2; ++s) {
    const RECTRC &x = a.areaRect[s], &y = b.areaRect[s];
    if (a.areaKind[s] != b.areaKind[s] || x.top != y.top || x.left != y.left || x.bottom != y.bottom ||
        x.right != y.right || std::memcmp(a.areaField[s], b.areaField[s], ND_NAME_LEN) != 0 ||
        a.areaNumber[s] != b.areaNumber[s] || a.areaHasNumber[s] != b.areaHasNumber[s])
      return false;
  }
  return true;
}

// The number a list item or a typed text starts with; 0 for none.
long leadingNumber(const IString& text) { return std::strtol(text.c_str(), nullptr, 10); }

}  // namespace

// Builds the controls and their grid cells, then wires the relay. The values come later, from
// refreshPage.
HelpAreaPage::HelpAreaPage(IWindow* parent, HelpNode* help)
    : HelpSpecPropertiesPage(parent, help),
      fields(kwWidget::nextWindowId(), this, this),
      constants(kwWidget::nextWindowId(), this, this),
      choice(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kChoiceText)),
      choiceSpin(kwWidget::nextWindowId(), this, 2, 1, 99, 1),
      bothSizes(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kBothSizesText)),
      sizes(kwWidget::nextWindowId(), this, this, IRectangle(), IComboBox::readOnlyDropDown) {
  // The buttons stand in rows 2, 4, 6, 8 and 10. The field list in row 8 and the constant list in
  // row 10 therefore sit beside their own buttons, and a new Choice shifts those rows.
  for (int c = 0; c < choiceCount; ++c) {
    kinds[c] = std::make_unique<IRadioButton>(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kKindTexts[c]));
    addToCell(kinds[c].get(), 2, 2 + 2 * static_cast<unsigned long>(c), 3, 1);
  }
  // Rectangle corners beside the first button: top and left, bottom and right.
  for (int k = 0; k < 4; ++k) {
    cornerLabels[k] = std::make_unique<IStaticText>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                                    pageText(kCornerTexts[k]));
    // Three digits each, kept within the display size.
    corners[k] = std::make_unique<RangeSpinButton>(kwWidget::nextWindowId(), this, 3, 1,
                                                   k == top || k == bottom ? 27 : 132, 1);
    sizeAreaSpin(*corners[k], 3);
    // Top and left share row 2, bottom and right row 3. Labels go to column 6 for the rows and 10
    // for the columns, with each spin two columns further on. The limits 27 and 132 given above
    // are narrowed by showArea to the size shown.
    const unsigned long column = k == top || k == bottom ? 6 : 10, row = k < 2 ? 2 : 3;
    addToCell(cornerLabels[k].get(), column, row);
    addToCell(corners[k].get(), column + 2, row);
    relay.watch(corners[k].get());
    // Page and spin are set before events are handled, since the arrow methods use both without a
    // test and the destructor needs the spin to detach.
    arrows[k].page = this;
    arrows[k].spin = corners[k].get();
    arrows[k].handleEventsFor(corners[k].get());
  }
  fields.setLimit(10);
  constants.setLimit(10);
  addToCell(&fields, 6, 8, 3, 1);
  addToCell(&choice, 6, 9, 3, 1);
  sizeAreaSpin(choiceSpin, 2);
  addToCell(&choiceSpin, 12, 9);
  addToCell(&constants, 6, 10, 7, 1);
  addToCell(&bothSizes, 2, 12, 6, 1);
  // Wide enough for a size name and its whole area keyword.
  addToCell(&sizes, 2, 13, 6, 1);
  relay.watch(&choiceSpin);
  relay.watch(&fields);
  relay.watch(&constants);
  keys.watch(fields);
  keys.watchNumber(constants);
  for (unsigned long c : {1ul, 5ul, 7ul, 9ul, 11ul}) setColumnWidth(c, 7);
  setRowHeight(1, 7);
  setRowHeight(11, 7);
  fillBeyond(12, 13);
  helpId_ = kHelpAreaHelp;
  firstFocus_ = kinds[rectangle].get();
  relay.onSelect = [this](IWindow* control) {
    selected(control);
    return 0;
  };
  relay.onEdit = [this](IWindow* control) {
    // An arrow step arrives in two parts: Arrows notes the spin first, and this edit follows once
    // the value has moved, which is when the corners can be compared. The note is cleared so that
    // a later typed edit is not taken for a step.
    if (control == arrowed && !refreshing) {
      arrowed = nullptr;
      keepCornersOrdered(static_cast<ISpinButton*>(control), arrowedUp);
      return 0;
    }
    textChanged(control);
    return 0;
  };
  relay.onLeave = [this](IWindow* control, Leave) {
    if (refreshing || handling) return;
    // Leaving a corner or the choice number goes through the page's spinEnded, which decides
    // whether there is anything to write.
    if (auto* spin = dynamic_cast<ISpinButton*>(control)) spinEnded(spin);
    // A typed field name or constant number is written once the list is
    // left: a valid name, a number within its range, listed or not.
    if (control == &fields && areas.areaKind[size] == HLPARA_FLD && takeFieldName()) applyHelpArea();
    // The range check comes first, so an emptied entry, which reads as 0, is left alone here.
    // readConstantNumber then reports whether the stored number changed, and leaving the list
    // untouched writes nothing.
    if (control == &constants && areas.areaKind[size] == HLPARA_CNST &&
        !checkConstantNumber(leadingNumber(constants.text()), true) && readConstantNumber())
      applyHelpArea();
  };
}

HelpAreaPage::~HelpAreaPage() = default;

HelpAreaPage::Arrows::~Arrows() {
  // `arrows` is declared after `corners` in the class and so is destroyed first; the spin still
  // exists when its handler is detached.
  if (spin) stopHandlingEventsFor(spin);
}

bool HelpAreaPage::Arrows::arrowUp(IControlEvent&) {
  // Only notes the step, as the value has not moved yet; the relay's onEdit does the ordering.
  page->arrowed = spin;
  page->arrowedUp = true;
  return false;
}

bool HelpAreaPage::Arrows::arrowDown(IControlEvent&) {
  page->arrowed = spin;
  page->arrowedUp = false;
  return false;
}

// An arrow at its limit moves nothing: what it left pending ends with the spin.
bool HelpAreaPage::Arrows::spinEnded(IControlEvent&) {
  // Without this, the next typed edit of the same spin would be handled as an arrow step.
  if (page->arrowed == spin) page->arrowed = nullptr;
  return false;
}

ND_Record* HelpAreaPage::record() const {
  // Null when the help object holds no node. `help` itself must be set, which refreshPage checks
  // before it calls this.
  ND_Help* node = *help;
  return node ? static_cast<ND_Record*>(node->helpOwner) : nullptr;
}

hlpara_typ HelpAreaPage::kindOf(Choice c) {
  switch (c) {
    case rectangle: return HLPARA_RECT;
    case none: return HLPARA_NONE;
    case field: return HLPARA_FLD;
    case constant: return HLPARA_CNST;
    default: return HLPARA_RCD;
  }
}

// The inverse of kindOf for the five choices; a kind that matches none of them shows as the whole
// record.
HelpAreaPage::Choice HelpAreaPage::choiceOf(uint8_t kind) {
  switch (kind) {
    case HLPARA_RECT: return rectangle;
    case HLPARA_NONE: return none;
    case HLPARA_FLD: return field;
    case HLPARA_CNST: return constant;
    default: return wholeRecord;
  }
}

int HelpAreaPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData*) {
  const bool ours = id == kShowEveryValue || std::find(std::begin(kAreaChanges), std::end(kAreaChanges), id) != std::end(kAreaChanges);
  if (!ours || !help) return 1;
  // While the page writes the area, and when its own write comes back as a
  // posted notice, the model brings nothing new: the page stays on the size
  // it shows.
  if (updating && id != kShowEveryValue) return 1;
  if (id != kShowEveryValue && echoPending) {
    // echoPending stays set while the model still equals `written`, so several notices from one
    // write are all passed over. The first read that differs clears it and reloads the page.
    HelpArea now;
    QryHlpAraKwds(*help, &now);
    if (sameArea(now, written)) return 1;
  }
  echoPending = false;
  recordName = record() ? RecordNode(record()).name() : IString();
  const bool two = help->secondaryDisplaySizeDefined() != 0;
  bothSizes.enable(two);
  // Reset first, so that nothing of an earlier area remains where the query fills in nothing.
  areas = HelpArea();
  QryHlpAraKwds(*help, &areas);
  // A specification without an area covers the whole record; nothing is
  // written until the user chooses.
  if (areas.areaFlags & HelpArea::kNoKeyword) areas.areaKind[0] = areas.areaKind[1] = HLPARA_RCD;
  // With a single size the one-area flag is forced on, which makes applyHelpArea copy the entry to
  // both places and write a size count of 1.
  if (!two) areas.areaFlags |= HelpArea::kOneArea;
  for (int s = 0; s < 2; ++s) sizeTexts[s] = sizeLabel(s);
  // The lists must be filled before showArea, which looks up the stored field or constant in them.
  fillFieldLists();
  size = help->primaryDisplaySize() ? 1 : 0;
  showArea();
  // Keeps the selections made below from coming back through `selected` as if the user had made
  // them.
  Guard guard(refreshing);
  const bool both = (areas.areaFlags & HelpArea::kOneArea) != 0;
  bothSizes.select(both);
  sizes.removeAll();
  // listSize maps a list position to a display size, with -1 for an unused position. With one area
  // for both and size 1 shown it becomes {1, -1}; with separate areas it is {0, 1}.
  listSize[0] = listSize[1] = -1;
  unsigned long items = 0;
  for (int s = 0; s < 2; ++s) {
    if ((both || !two) && s != size) continue;
    sizes.addAsLast(sizeTexts[s]);
    listSize[items++] = s;
  }
  for (unsigned long i = 0; i < items; ++i)
    if (listSize[i] == size) sizes.select(i);
  return 1;
}

IString HelpAreaPage::sizeName(int index) const {
  if (!help || !help->secondaryDisplaySizeDefined()) return IString();
  const ND_File* file = DDSModel::filePtr();
  // Only two sizes exist, so any other index gives an empty name instead of a read beyond the
  // array.
  if (!file || index < 0 || index > 1) return IString();
  const char* name = file->dspSizes[index].name;
  return IString(std::string(name, strnlen(name, ND_NAME_LEN)));
}

IString HelpAreaPage::sizeLabel(int index) const {
  const auto* h = help ? reinterpret_cast<ND_Help*>(help->pnode()) : nullptr;
  const std::string name = sizeName(index).str();
  ND_Keyword* own = h ? h->helpAreaKwd[index] : nullptr;
  ND_Keyword* other = h ? h->helpAreaKwd[1 - index] : nullptr;
  // Without a keyword for this size the label is its name and the notice, for example "*DS3
  // Unknown DSP format".
  if (!linked(own)) return IString(joined(name, kUnknownSize));
  std::string text = conditionedText(own);
  // A text that starts with "*" already names its size. Otherwise the file's name for the size is
  // put before it when the two sizes have different keywords.
  const bool conditioned = !text.empty() && text[0] == '*';
  // Each size its own keyword: a size condition names the size itself.
  if (own != other && linked(other)) return IString(conditioned ? text : joined(name, text));
  if (!conditioned) return IString(text);
  // One keyword for both: the condition alone.
  const size_t start = text.find_first_not_of(' ');
  text = text.substr(start == std::string::npos ? text.size() : start);
  // The search starts behind the first character and cuts at the next blank: for "*DS4 " and a
  // keyword the blank is at 4, which leaves "*DS4". This is also reached when the other size has
  // no linked keyword.
  const size_t blank = text.find(' ', 1);
  return IString(blank == std::string::npos ? text : text.substr(0, blank));
}

void HelpAreaPage::showArea() {
  Guard guard(refreshing);
  // The area's rows are the record's own, from its first line: the start
  // line leaves the display that many fewer.
  const long rows = (size ? 27 : 24) - QrySLNOOffset(record()), columns = size ? 132 : 80;
  // With size 0 and a start-line offset of 2, rows run from 1 to 22. readAreaCorner and spinEnded
  // test typed values against these ranges, so they must be set again whenever `size` changes.
  for (Corner k : {top, bottom}) corners[k]->setRange(1, rows);
  for (Corner k : {left, right}) corners[k]->setRange(1, columns);
  const Choice shown = choiceOf(areas.areaKind[size]);
  enableGroups(shown);
  kinds[shown]->select();
  const RECTRC& r = areas.areaRect[size];
  if (shown == rectangle) {
    corners[top]->spinTo(r.top);
    corners[left]->spinTo(r.left);
    corners[bottom]->spinTo(r.bottom);
    corners[right]->spinTo(r.right);
  } else if (shown == field) {
    const IString name(std::string(areas.areaField[size], strnlen(areas.areaField[size], ND_NAME_LEN)));
    fields.deselectAll();
    // The name is set as text first, so a stored field that the record does not list is still
    // shown, in the colours of an invalid entry.
    fields.setText(name);
    const unsigned long at = fields.locateText(name);
    if (at != IBaseListControl::notFound) fields.select(at);
    markInvalid(&fields, at == IBaseListControl::notFound ? kNotListed : 0);
    choice.select(areas.areaHasNumber[size] != 0);
    // enableGroups ran before the box took its stored state, so the spin's enabling is set again
    // here.
    choiceSpin.enable(choice.isSelected());
    choiceSpin.spinTo(areas.areaNumber[size]);
  } else if (shown == constant) {
    constants.deselectAll();
    unsigned long found = IBaseListControl::notFound;
    // Items are matched by the number they begin with, not by their whole text, because the area
    // stores nothing but the number.
    for (unsigned long i = 0; i < constants.count() && found == IBaseListControl::notFound; ++i)
      if (leadingNumber(constants.itemText(i)) == areas.areaNumber[size]) found = i;
    if (found != IBaseListControl::notFound)
      constants.select(found);
    else
      constants.setText(IString(std::to_string(areas.areaNumber[size])));
    markInvalid(&constants, found == IBaseListControl::notFound ? kConstantNotListed : 0);
  }
}

// Named fields go to the field list; unnamed ones are listed as constants if they carry a help
// number. Without a record both lists stay empty.
void HelpAreaPage::fillFieldLists() {
  fields.removeAll();
  constants.removeAll();
  if (!record()) return;
  for (void* f = QryFirst(record(), NT_FIELD); f; f = QryNxt(f)) {
    auto* one = static_cast<ND_Field*>(f);
    if (!QryIsFldDspAbl(one)) continue;
    FieldNode node(one);
    if (QryNamedFld(one)) {
      fields.addAsLast(node.name());
      continue;
    }
    ND_Keyword* hlpid = QryKwdForEdit(one, TK_HLPID, 0, nullptr);
    // A constant area refers to its constant by help number, so one without that keyword cannot be
    // chosen.
    if (!hlpid) continue;
    char parameters[50] = {};
    GenKwdParms(hlpid, hlpid->firstParm, parameters, sizeof parameters);
    char place[32];
    std::snprintf(place, sizeof place, "%s%u%s%u%s", "(", node.row(0), ",", node.column(0), ")");
    // The number has to come first, as in "12 NAME (3,5)": leadingNumber reads it back from the
    // item when an area is shown, checked or chosen.
    constants.addAsLast(IString(std::string(parameters) + " " + node.name().c_str() + " " + place));
  }
}

// Shrinks the size list to the chosen size, or restores both sizes in the order 0, 1. The caller
// sets the kOneArea flag and writes the area.
void HelpAreaPage::setBothSizes(bool both) {
  Guard guard(refreshing);
  if (both) {
    const unsigned long chosen = sizes.selection();
    if (chosen == IBaseListControl::notFound || chosen > 1) return;
    // The corners on screen still belong to the old size, so they are stored before `size` may
    // change.
    readAreaCorner();
    size = listSize[chosen] < 0 ? size : listSize[chosen];
    showArea();
    if (sizes.count() > 1) {
      sizes.remove(chosen == 0 ? 1 : 0);
      // If the second item was chosen, the first is removed and the remaining one moves to
      // position 0, so {0, 1} becomes {1, -1}.
      if (chosen != 0) listSize[0] = listSize[1];
    }
    listSize[1] = -1;
    sizes.select(0);
    return;
  }
  if (sizes.count() != 1) return;
  // The missing size goes in at its own place: if size 1 is listed, size 0 is put before it and
  // the selection moves to position 1. The size shown stays the same.
  if (listSize[0] == 1) {
    sizes.add(0, sizeTexts[0]);
    sizes.select(1);
  } else {
    sizes.addAsLast(sizeTexts[1]);
    sizes.select(0);
  }
  listSize[0] = 0;
  listSize[1] = 1;
}

void HelpAreaPage::enableGroups(Choice chosen) {
  for (auto& spin : corners) spin->enable(chosen == rectangle);
  for (auto& text : cornerLabels) text->enable(chosen == rectangle);
  fields.enable(chosen == field);
  choice.enable(chosen == field);
  // The choice number needs both a field area and a ticked box.
  choiceSpin.enable(chosen == field && choice.isSelected());
  constants.enable(chosen == constant);
}

void HelpAreaPage::markInvalid(IWindow* control, unsigned long message) {
  // The message id serves here just as a yes or no for the colours; textChanged shows the text
  // itself.
  kwShowMarkColours(control, message != 0);
}

int16_t& HelpAreaPage::storedCorner(Corner k) {
  // The reference leads into the entry of the size shown at the time of the call, so it should not
  // be kept across a change of `size`.
  RECTRC& r = areas.areaRect[size];
  switch (k) {
    case top: return r.top;
    case left: return r.left;
    case bottom: return r.bottom;
    default: return r.right;
  }
}

void HelpAreaPage::readAreaCorner() {
  // The corner spins mean nothing for other kinds. A caller that switches to a rectangle must
  // therefore set areaKind before it calls this.
  if (areas.areaKind[size] != HLPARA_RECT) return;
  // A corner typed beyond its range keeps the value stored.
  for (Corner k : {top, left, bottom, right})
    if (corners[k]->isInRange()) storedCorner(k) = static_cast<int16_t>(corners[k]->value());
}

void HelpAreaPage::applyHelpArea() {
  // Notices that arrive during the write find `updating` set, and refreshPage leaves the controls
  // as they are.
  Guard guard(updating);
  const bool one = (areas.areaFlags & HelpArea::kOneArea) != 0;
  // One area serves both sizes: the other size's copy follows it.
  if (one) {
    const int other = 1 - size;
    areas.areaKind[other] = areas.areaKind[size];
    areas.areaRect[other] = areas.areaRect[size];
    std::memcpy(areas.areaField[other], areas.areaField[size], ND_NAME_LEN);
    areas.areaNumber[other] = areas.areaNumber[size];
    areas.areaHasNumber[other] = areas.areaHasNumber[size];
  }
  areas.sizeCount = static_cast<uint16_t>(one ? 1 : 2);
  // The area is about to have a keyword of its own, so the flags that described its absence or a
  // stray one are dropped.
  areas.areaFlags = static_cast<uint8_t>(areas.areaFlags & ~(HelpArea::kNoKeyword | HelpArea::kStrayKeyword));
  clearPageMessage();
  // If the write fails, the labels, `written` and the notices are left as they were, while `areas`
  // keeps the user's change.
  if (!help->SetHelpAreaKwds(&areas, 0)) return;
  written = HelpArea();
  // Read back instead of copied from `areas`, because refreshPage compares it with a fresh read,
  // and the two must come from the same query.
  QryHlpAraKwds(*help, &written);
  echoPending = true;
  // The size list names each size's keyword as now written.
  {
    Guard guard(refreshing);
    for (int s = 0; s < 2; ++s) sizeTexts[s] = sizeLabel(s);
    // Only positions in use are renamed; after the list was reduced to one size, listSize[1] is
    // -1.
    for (unsigned long i = 0; i < 2 && i < sizes.count(); ++i)
      if (listSize[i] >= 0) sizes.setItemText(i, sizeTexts[listSize[i]]);
  }
  ND_Help* node = *help;
  for (int s = 0; s < 2; ++s) {
    ND_Keyword* k = node->helpAreaKwd[s];
    // When both sizes share one keyword it is announced once, not twice.
    if (!k || (s == 1 && k == node->helpAreaKwd[0])) continue;
    KeywordNode keyword(k);
    keyword.notifyParent();
    keyword.notifyWithData(changeid::kKeywordChanged, k, 1);
  }
}

// The form of the name is checked before the list is searched. kNotListed is a notice, not a
// refusal: takeFieldName asks for check-only and so accepts a valid name that is not listed.
unsigned long HelpAreaPage::checkFieldName(const IString& name, bool checkOnly) {
  const unsigned long message = nameCheck.validate(name);
  if (message || checkOnly) return message;
  return fields.locateText(name) == IBaseListControl::notFound ? kNotListed : 0;
}

unsigned long HelpAreaPage::checkConstantNumber(long number, bool checkOnly) {
  // The range holds in both modes; check-only leaves out the search in the list.
  if (number < 1 || number > 999) return kConstantRange;
  if (checkOnly) return 0;
  for (unsigned long i = 0; i < constants.count(); ++i)
    if (leadingNumber(constants.itemText(i)) == number) return 0;
  return kConstantNotListed;
}

bool HelpAreaPage::takeFieldName() {
  IString name = fields.text();
  name.strip();
  // Nothing typed: the first field listed, or a name of its own when the
  // record lists none.
  if (!name.length()) {
    name = fields.count() ? fields.itemText(0) : IString("FIELD1");
    // Setting the text must not come back as typing, which would show a message for a name the
    // page filled in itself.
    Guard guard(refreshing);
    fields.setText(name);
  }
  name.upperCase();
  // Any valid name is written; one the record does not list yet is only
  // told (as it is typed).
  if (checkFieldName(name, true)) return false;
  // The buffer starts as zeros and at most ND_NAME_LEN - 1 characters are copied. The name is
  // therefore terminated, and comparing all its bytes gives a true answer.
  char stored[ND_NAME_LEN] = {};
  std::strncpy(stored, name.c_str(), ND_NAME_LEN - 1);
  // An unchanged name returns false, so leaving the list does not write the same area again.
  if (std::memcmp(stored, areas.areaField[size], ND_NAME_LEN) == 0) return false;
  std::memcpy(areas.areaField[size], stored, ND_NAME_LEN);
  return true;
}

bool HelpAreaPage::readConstantNumber() {
  long number = leadingNumber(constants.text());
  // Without a usable number the first listed constant is taken, or 1 when there is none. A number
  // above 999 or equal to the stored one changes nothing.
  if (number <= 0) number = constants.count() ? leadingNumber(constants.itemText(0)) : 1;
  if (number <= 0) number = 1;
  if (number > 999 || number == areas.areaNumber[size]) return false;
  areas.areaNumber[size] = static_cast<uint16_t>(number);
  return true;
}

void HelpAreaPage::keepCornersOrdered(ISpinButton* spin, bool fromLow) {
  // From the low end the bottom (right) follows the top (left) and a top
  // (left) beyond it starts again at its lowest value; from the high end
  // the top follows the bottom and a bottom below it goes to its highest.
  auto order = [&](Corner low, Corner high) {
    ISpinButton& a = *corners[low];
    ISpinButton& b = *corners[high];
    // Only `spin` is moved, and only if its pair is out of order. From the low end, top 11 over
    // bottom 10 goes to its lowest value 1, and bottom 4 under top 5 goes to 5. From the high end,
    // top 11 goes to 10, and bottom 4 goes to its highest value.
    if (a.value() <= b.value()) return;
    if (spin == &a)
      fromLow ? a.spinTo(a.lower()) : a.spinTo(b.value());
    else if (spin == &b)
      fromLow ? b.spinTo(a.value()) : b.spinTo(b.upper());
  };
  // The spinTo calls raise edits of their own, which must not be handled as further changes by the
  // user.
  Guard guard(refreshing);
  order(top, bottom);
  order(left, right);
}

void HelpAreaPage::spinEnded(ISpinButton* spin) {
  if (spin == &choiceSpin) {
    // The number counts only for a field area, and a spin left at the stored value writes nothing.
    if (areas.areaKind[size] != HLPARA_FLD || choiceSpin.value() == areas.areaNumber[size]) return;
    areas.areaNumber[size] = static_cast<uint16_t>(choiceSpin.value());
    applyHelpArea();
    return;
  }
  if (areas.areaKind[size] != HLPARA_RECT) return;
  // A value beyond the corner's range is not taken: the corner shows the
  // stored one again.
  if (!spin->isInRange()) {
    for (Corner k : {top, left, bottom, right}) {
      if (spin != corners[k].get()) continue;
      Guard guard(refreshing);
      spin->spinTo(storedCorner(k));
    }
    return;
  }
  // A typed value is ordered from the low end: bottom 5 under top 8 becomes 8. This comes before
  // the corners are read, so that the stored rectangle is already in order.
  keepCornersOrdered(spin, true);
  // A copy, since readAreaCorner overwrites the entry; `after` below is a reference and shows the
  // new values.
  const RECTRC before = areas.areaRect[size];
  readAreaCorner();
  const RECTRC& after = areas.areaRect[size];
  if (std::memcmp(&before, &after, sizeof before) != 0) applyHelpArea();
}

void HelpAreaPage::selected(IWindow* control) {
  if (handling || refreshing) return;
  // While a selection is handled, the edits and leaves it causes are ignored, as is a nested
  // selection.
  Guard guard(handling);
  bool changed = false;
  if (control == &bothSizes) {
    // The flag is set before setBothSizes runs and is read by applyHelpArea at the end, which then
    // copies the entry shown over the other one.
    areas.areaFlags = static_cast<uint8_t>(bothSizes.isSelected() ? areas.areaFlags | HelpArea::kOneArea
                                                                  : areas.areaFlags & ~HelpArea::kOneArea);
    setBothSizes(bothSizes.isSelected());
    changed = true;
  } else if (control == &sizes) {
    const unsigned long chosen = sizes.selection();
    // The test against 1 keeps the index within listSize. Choosing the size already shown does
    // nothing.
    if (chosen <= 1 && listSize[chosen] >= 0 && listSize[chosen] != size) {
      // Stores the corners under the old size before `size` moves on. Changing the view is not a
      // change of the area, so nothing is written.
      readAreaCorner();
      size = listSize[chosen];
      showArea();
    }
    // With two sizes the box can be used only while the primary size is shown.
    if (help->secondaryDisplaySizeDefined()) bothSizes.enable(size == (help->primaryDisplaySize() ? 1 : 0));
  } else if (control == &choice) {
    choiceSpin.enable(choice.isSelected());
    areas.areaHasNumber[size] = choice.isSelected() ? 1 : 0;
    if (choice.isSelected()) areas.areaNumber[size] = static_cast<uint16_t>(choiceSpin.value());
    // The number is noted for any kind, but written at once only if the area is a field's.
    changed = areas.areaKind[size] == HLPARA_FLD;
  } else if (control == &fields) {
    const unsigned long chosen = fields.selection();
    if (chosen != IBaseListControl::notFound) {
      // takeFieldName reads the entry text, so the chosen item is put there first.
      fields.setText(fields.itemText(chosen));
      clearPageMessage();
      changed = takeFieldName();
    }
  } else if (control == &constants) {
    const unsigned long chosen = constants.selection();
    if (chosen != IBaseListControl::notFound) {
      // The whole item goes into the entry; readConstantNumber takes the number at its start.
      constants.setText(constants.itemText(chosen));
      clearPageMessage();
      changed = readConstantNumber();
    }
  } else {
    for (int c = 0; c < choiceCount; ++c) {
      if (control != kinds[c].get()) continue;
      const Choice chosen = static_cast<Choice>(c);
      enableGroups(chosen);
      // The kind is set before the values are read, because readAreaCorner returns early for
      // anything but a rectangle.
      areas.areaKind[size] = kindOf(chosen);
      if (chosen == rectangle) readAreaCorner();
      if (chosen == field) {
        // The result is not needed: the new kind is itself a change, even if the name stays the
        // same.
        takeFieldName();
        areas.areaHasNumber[size] = choice.isSelected() ? 1 : 0;
        if (choice.isSelected()) areas.areaNumber[size] = static_cast<uint16_t>(choiceSpin.value());
        // A field area needs its field: without a valid one nothing is written.
        if (!areas.areaField[size][0]) {
          // The copy already holds the field kind here, so a valid name typed later is written
          // when the list is left.
          markInvalid(&fields, kNotListed);
          return;
        }
      }
      if (chosen == constant) readConstantNumber();
      changed = true;
    }
  }
  if (changed) applyHelpArea();
}

// Judges an entry while it is typed and only marks it and shows a message; storing and writing
// wait until the list is left.
void HelpAreaPage::textChanged(IWindow* control) {
  if (refreshing || handling) return;
  unsigned long message = 0;
  // The message names what was typed: the field name and its record, or
  // the constant's number.
  IString typed, owner;
  if (control == &fields) {
    typed = fields.text();
    typed.strip();
    // Trimmed and put in upper case as in takeFieldName, so the name judged is the one that would
    // be stored.
    typed.upperCase();
    message = checkFieldName(typed, false);
    markInvalid(&fields, message);
    owner = recordName;
  } else if (control == &constants) {
    // An empty entry or one without leading digits reads as 0 and gets the range message.
    const long number = leadingNumber(constants.text());
    message = checkConstantNumber(number, false);
    markInvalid(&constants, message);
    typed = IString(std::to_string(number));
  } else {
    // Edits of the corners and the choice number end here; they are dealt with when the spin is
    // left.
    return;
  }
  if (!message)
    clearPageMessage();
  else
    showPageMessage(message, typed, owner);
}
