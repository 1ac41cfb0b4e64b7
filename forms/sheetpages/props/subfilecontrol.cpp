// The subfile keywords page of the control record, its return fields, and
// the message subfile page.
#include "forms/sheetpages/props/subfilecontrol.h"

#include "forms/sheetpages/props/pageshared.h"

#include <algorithm>
#include <iterator>

// ---- subfile keywords of the control record ---------------------------------------

namespace {
constexpr unsigned long kIndicatorsButtonLabel = 11590;
constexpr unsigned long kSubfileKeywordsHelp = 28051;
// Each item is the whole parameter text of the keyword, which lets writeEndOption compare it
// directly with parametersOf. The empty first item stands for SFLEND without a parameter.
const char* const kEndOptions[] = {"", "*PLUS", "*MORE", "*SCRBAR", "*SCRBAR(*SCRBAR)", "*SCRBAR(*PLUS)", "*SCRBAR(*MORE)"};
// The index in this table is also the index in the option list: applyRecordNumberParameter goes
// from selection to text, show() from text to selection. Change the order for both at once or not
// at all.
const char* const kRecordNumberOptions[] = {"", "CURSOR", "*TOP"};

// The number of a command-key token (1-24) and whether it is a CA key;
// 0 for another token.
int keyOf(unsigned token, int& attention) {
  // The arithmetic relies on the 24 CA tokens, and likewise the 24 CF tokens, having consecutive
  // values. TK_CF01 + 4, for instance, sets attention to 0 and returns 5. attention is also 0 for
  // a token that is no command key, so look at the result first.
  attention = token >= TK_CA01 && token < TK_CA01 + 24;
  if (attention) return static_cast<int>(token - TK_CA01) + 1;
  if (token >= TK_CF01 && token < TK_CF01 + 24) return static_cast<int>(token - TK_CF01) + 1;
  return 0;
}

}  // namespace

// Builds the rows of controls, then installs the handlers, then fills the page from the record.
// Because the handlers come after the building, the first selections made here cannot run them and
// write to the record.
SubfileControlPage::SubfileControlPage(IWindow* parent, RecordNode& control)
    : PropertyPage(pageid::subfile, parent),
      control(control),
      keyGroup(kwWidget::nextWindowId(), this, this),
      flagGroup(kwWidget::nextWindowId(), this, this),
      endGroup(kwWidget::nextWindowId(), this, this),
      numberGroup(kwWidget::nextWindowId(), this, this) {
  helpId_ = kSubfileKeywordsHelp;
  struct Named {
    tokens token;
    unsigned long id;
    unsigned long text;  // the check box's label
  };
  // The controls are made in the order the page takes them (the tab order):
  // the command keys and SFLRNA, then the clearing flags with the return
  // and roll fields beside them, SFLEND, and the record number.
  struct Place {
    unsigned long column, row;
  };
  // id is the switch and id + 1 the CA/CF list, so ids go in pairs; the spin button's id rises by
  // one per pair from 928. A switch at dropId + 2 thus has its number at 929.
  const Named keyIds[] = {{TK_SFLDROP, dropId, 10881}, {TK_SFLENTER, enterId, 10883}, {TK_SFLFOLD, foldId, 10885}};
  const Place keyPlaces[] = {{1, 1}, {5, 1}, {1, 3}};
  for (size_t n = 0; n < std::size(keyIds); ++n) {
    const auto& [token, id, text] = keyIds[n];
    const Place at = keyPlaces[n];
    KeyRow row{token, std::make_unique<ICheckBox>(id, &keyGroup, this, IRectangle(), pageText(text)),
               std::make_unique<IComboBox>(id + 1, &keyGroup, this, IRectangle(), IComboBox::readOnlyDropDown),
               std::make_unique<RangeSpinButton>(928 + (id - dropId) / 2, &keyGroup, 2, 1, 24, 1)};
    row.kind->addAsLast(IString("CA"));
    row.kind->addAsLast(IString("CF"));
    row.kind->select(0);
    setFlyOverHelpText(*row.kind, kCommandKeyFlyOver);
    setFlyOverHelpText(*row.number, kCommandKeyFlyOver);
    if (token == TK_SFLFOLD) setFlyOverHelpText(*row.box, kFoldFlyOver);
    sizeSpin(*row.number, 2);
    // A changed number is written when the focus leaves the spin button, through onLeave and
    // focusLost; the switch and the kind are written at once by onSelect.
    relay.watch(row.number.get());
    keyGroup.addToCell(row.box.get(), at.column, at.row);
    keyGroup.addToCell(row.kind.get(), at.column + 1, at.row);
    keyGroup.addToCell(row.number.get(), at.column + 2, at.row);
    keys.push_back(std::move(row));
  }
  // Makes a switch that stands for a keyword's mere presence. A buttonColumn of 0 means the row
  // has no indicators button, and its pointer stays null, so users of the row test it first.
  const auto flag = [this](tokens token, unsigned long id, unsigned long text, IMultiCellCanvas& group, Place at,
                           unsigned long buttonColumn) {
    FlagRow row{token, std::make_unique<ICheckBox>(id, &group, this, IRectangle(), pageText(text)), nullptr};
    group.addToCell(row.box.get(), at.column, at.row);
    flags.push_back(std::move(row));
    if (!buttonColumn) return;
    // SFLEND's value box goes between its switch and its button.
    if (token == TK_SFLEND) {
      endOption = std::make_unique<IComboBox>(endOptionId, &group, this, IRectangle(), IComboBox::dropDown);
      group.addToCell(endOption.get(), at.column + 1, at.row);
    }
    // The row has been moved into the list by now, so the button must be put into the stored
    // element and not into the local one.
    FlagRow& made = flags.back();
    made.indicators = std::make_unique<IPushButton>(token == TK_SFLEND ? endIndicatorsId : id + 1, &group, this,
                                                    IRectangle(), pageText(kIndicatorsButtonLabel));
    showAsIndicatorsButton(*made.indicators);
    group.addToCell(made.indicators.get(), buttonColumn, at.row);
  };
  flag(TK_SFLRNA, rnaId, 10879, keyGroup, {5, 3}, 0);
  flag(TK_SFLCLR, clearId, 10880, flagGroup, {1, 1}, 2);
  flag(TK_SFLDLT, deleteId, 10882, flagGroup, {1, 3}, 2);
  flag(TK_SFLINZ, initializeId, 10884, flagGroup, {1, 5}, 2);
  addReturnRows();
  // Makes the row of a keyword that sits on a field and not on the control record itself. The
  // record number has a group of its own and an extra option list; the roll value has none, so its
  // option pointer stays null and is tested wherever rows are handled alike.
  const auto field = [this](tokens token, unsigned long id, unsigned long text, IMultiCellCanvas& group,
                            unsigned long namesColumn) {
    // The field's name is chosen from the candidates or typed.
    FieldRow row{token, std::make_unique<ICheckBox>(id, &group, this, IRectangle(), pageText(text)), nullptr, nullptr};
    const unsigned long boxColumn = token == TK_SFLRCDNBR ? 1 : 4;
    group.addToCell(row.box.get(), boxColumn, token == TK_SFLRCDNBR ? 1 : 5);
    if (token == TK_SFLRCDNBR) {
      row.option = std::make_unique<IComboBox>(recordNumberOptionId, &group, this, IRectangle(), IComboBox::readOnlyDropDown);
      for (const char* option : kRecordNumberOptions) row.option->addAsLast(IString(option));
      row.option->select(0);
      group.addToCell(row.option.get(), 2, 1);
    }
    row.names = std::make_unique<IComboBox>(id + 1, &group, this, IRectangle(), IComboBox::dropDown);
    row.names->setLimit(10);
    relay.watch(row.names.get());
    group.addToCell(row.names.get(), namesColumn, token == TK_SFLRCDNBR ? 1 : 5);
    fields.push_back(std::move(row));
  };
  field(TK_SFLROLVAL, rollValueId, 10890, flagGroup, 5);
  // This call also creates endOption, so it has to come before the lines that fill and watch that
  // list.
  flag(TK_SFLEND, endId, 10887, endGroup, {1, 1}, 4);
  // A value of the list is chosen, or another one typed.
  for (const char* option : kEndOptions) endOption->addAsLast(IString(option));
  endOption->select(0);
  endOption->setLimit(10);
  relay.watch(endOption.get());
  field(TK_SFLRCDNBR, recordNumberId, 10889, numberGroup, 4);
  // The rows hold their controls by pointer, so the references handed out here stay good if the
  // row objects themselves are moved.
  for (FieldRow& row : fields) nameKeys.watch(*row.names);
  for (ReturnRow& row : returns) nameKeys.watch(*row.names);
  // The room a group has beyond its cells goes to its last names.
  keyGroup.setColumnWidth(4, 7).setColumnWidth(8, 0, true);
  flagGroup.setColumnWidth(3, 7).setColumnWidth(5, 0, true);
  endGroup.setColumnWidth(5, 0, true);
  numberGroup.setColumnWidth(3, 7).setColumnWidth(4, 0, true);
  unsigned long row = 2;
  // The groups go to rows 2, 4, 6 and 8, each across columns 2 to 7. The odd rows between them are
  // gaps, and rows 1 and 9 are the margins set below.
  for (IMultiCellCanvas* group : {&keyGroup, &flagGroup, &endGroup, &numberGroup}) {
    addToCell(group, 2, row, 6, 1);
    row += 2;
  }
  setColumnWidth(1, 7).setColumnWidth(4, 7).setColumnWidth(8, 7).setColumnWidth(7, 0, true);
  setRowHeight(1, 7).setRowHeight(9, 7);

  relay.onSelect = [this](IWindow* c) {
    // While the page is being filled, selecting a box or an item must not count as the user's
    // choice, or showing the record would write to it.
    if (updating) return 0;
    // The return rows are looked at before the undo step is opened, because writeReturn opens its
    // own and does so only once it knows there is something to change.
    for (ReturnRow& row : returns)
      if (c == row.box.get() || c == row.names.get()) {
        writeReturn(row);
        return 1;
      }
    // Lives until the handler returns, so what one choice changes (a keyword created and its
    // parameter set, say) falls within a single step.
    UndoStep step;
    for (KeyRow& row : keys)
      if (c == row.box.get() || c == row.kind.get()) {
        writeKey(row);
        return 1;
      }
    for (FlagRow& row : flags)
      if (c == row.box.get()) {
        writeFlag(row);
        return 1;
      }
    if (c == endOption.get()) {
      writeEndOption();
      return 1;
    }
    for (FieldRow& row : fields)
      if (c == row.box.get() || c == row.names.get() || c == row.option.get()) {
        applyFieldKeyword(row);
        return 1;
      }
    return 0;
  };
  relay.onLeave = [this](IWindow* c, Leave) { focusLost(c); };
  // Finds the row by the button's id and hands the dialog the keyword as it is on the record now.
  // writeFlag and show() keep the button disabled while the keyword is missing.
  relay.onCommand = [this](unsigned long id) {
    for (FlagRow& row : flags)
      if (row.indicators && row.indicators->id() == id) {
        openIndicatorsDialog(this->control.findKeyword(row.token));
        return 1;
      }
    return 0;
  };
  show();
}

SubfileControlPage::~SubfileControlPage() = default;

// Handles the names of the record number and roll value rows and returns 1 if c is one of them.
// The return fields' lists are not looked for here; focusLost deals with them before it calls
// this.
int SubfileControlPage::fieldNameEntered(IWindow* c) {
  for (FieldRow& row : fields)
    if (c == row.names.get()) {
      UndoStep step;
      applyFieldKeyword(row);
      return 1;
    }
  return 0;
}

// Decides both what fillNames offers and what writeField accepts. The length test lets up to four
// digits through: a field of 4 digits and no decimals can pass, one of 5 cannot.
int SubfileControlPage::isRecordNumberCandidate(FieldNode& field) {
  const char usage = field.fieldUsage();
  return field.fieldType() == 9 && (usage == 'O' || usage == 'B' || usage == 'H') && field.fieldShift() == 'S' &&
         field.decimals() == 0 && field.length() < 5;
}

// Differs from the record number's test in the usage alone: the field must take input, so 'I' or
// 'B' is required, while 'O' and 'H' are refused.
int SubfileControlPage::isScrollValueCandidate(FieldNode& field) {
  const char usage = field.fieldUsage();
  return field.fieldType() == 9 && (usage == 'I' || usage == 'B') && field.fieldShift() == 'S' && field.decimals() == 0 &&
         field.length() < 5;
}

namespace {
// The first field of the record that carries the keyword, or null.
ND_Field* firstFieldWith(RecordNode& record, tokens token) {
  // The search stops at the first match in the record's order. Code that moves a keyword to
  // another field must take it off the old one, or a search after that may still find the old
  // carrier.
  if (record.numberOfFields() == 0) return nullptr;
  for (void* f = QryFirst(record.pnode(), NT_FIELD); f; f = QryNxt(f))
    if (FieldNode(static_cast<ND_Field*>(f)).findKeyword(token)) return static_cast<ND_Field*>(f);
  return nullptr;
}
}  // namespace

ND_Field* SubfileControlPage::findSFLRCDNBRField() { return firstFieldWith(control, TK_SFLRCDNBR); }

ND_Field* SubfileControlPage::findSFLROLVALField() { return firstFieldWith(control, TK_SFLROLVAL); }

ND_Field* SubfileControlPage::carrierOf(const FieldRow& row) { return firstFieldWith(control, row.token); }

// Expects the id of a switch in the key, flag or field rows. Another id yields the first key row's
// switch, so the result does not tell a caller that the id was wrong.
ICheckBox& SubfileControlPage::box(unsigned long id) {
  for (KeyRow& row : keys)
    if (row.box->id() == id) return *row.box;
  for (FlagRow& row : flags)
    if (row.box->id() == id) return *row.box;
  for (FieldRow& row : fields)
    if (row.box->id() == id) return *row.box;
  return *keys.front().box;
}

// Covers the SFLEND values, the CA/CF lists and the lists of the field rows; an id that fits none
// of them gives the SFLEND list.
IComboBox& SubfileControlPage::list(unsigned long id) {
  if (id == endOptionId) return *endOption;
  for (KeyRow& row : keys)
    if (row.kind->id() == id) return *row.kind;
  for (FieldRow& row : fields) {
    if (row.names->id() == id) return *row.names;
    if (row.option && row.option->id() == id) return *row.option;
  }
  return *endOption;
}

// Takes the id of the row's switch, not that of the spin button itself.
ISpinButton& SubfileControlPage::keyNumber(unsigned long boxId) {
  for (KeyRow& row : keys)
    if (row.box->id() == boxId) return *row.number;
  return *keys.front().number;
}

// Sets the keyword's first parameter to the token of the key, the reverse of keyOf: attention 0
// and key 5 give TK_CF01 + 4. A null keyword or a key outside 1 to 24 changes nothing.
void SubfileControlPage::setCommandKeyParameter(ND_Keyword* keyword, int attention, int key) {
  if (!keyword || key < 1 || key > 24) return;
  const auto token = static_cast<tokens>((attention ? TK_CA01 : TK_CF01) + key - 1);
  KeywordNode node(keyword);
  ND_Parm* parm = node.findParameter(static_cast<unsigned short>(1));
  // The same key again is no change, so leaving the number untouched does not write to the
  // keyword.
  if (parm && parm->parmValue.token == token) return;
  node.replaceParameterKeyToken(parm, token, 1);
}

// Switches the keyword on or off. Switching on first tries to bring back a deleted keyword, which
// keeps the parameter it had; attention and key serve only a keyword that is newly created.
void SubfileControlPage::setCommandKeyKeyword(tokens token, int attention, int key, int on) {
  if (!on) {
    control.deleteKeywords(token);
    return;
  }
  control.undeleteKeywords(token);
  if (control.findKeyword(token)) return;
  if (ND_Keyword* made = control.createKeyword(token, 0, nullptr, 1)) setCommandKeyParameter(made, attention, key);
}

// With the keyword present and the switch on, the choice can only concern the key, so just the
// parameter is replaced: going from CA to CF at number 3 turns TK_CA01 + 2 into TK_CF01 + 2. In
// the remaining cases the keyword itself is created, restored or deleted.
void SubfileControlPage::writeKey(KeyRow& row) {
  const int attention = row.kind->selection() == 0;
  const int key = static_cast<int>(row.number->value());
  if (ND_Keyword* keyword = control.findKeyword(row.token); keyword && row.box->isSelected())
    setCommandKeyParameter(keyword, attention, key);
  else
    setCommandKeyKeyword(row.token, attention, key, row.box->isSelected() ? 1 : 0);
  row.kind->enable(row.box->isSelected());
  row.number->enable(row.box->isSelected());
}

void SubfileControlPage::writeFlag(FlagRow& row) {
  if (row.box->isSelected()) {
    // Restoring comes before creating, so that a keyword deleted earlier is used again and no
    // second one is made beside it.
    control.undeleteKeywords(row.token);
    if (!control.findKeyword(row.token)) control.createKeyword(row.token, 0, nullptr, 1);
    // A new SFLEND has no parameter yet and a restored one may have another than the list shows,
    // so the shown value is written as soon as the keyword is there.
    if (row.token == TK_SFLEND) writeEndOption();
  } else {
    control.deleteKeywords(row.token);
  }
  if (row.indicators) row.indicators->enable(row.box->isSelected());
  if (row.token == TK_SFLEND) endOption->enable(row.box->isSelected());
}

// Writes the shown value into an existing SFLEND. It is called when an item is chosen, when the
// focus leaves the list and when the switch is turned on; without the keyword it does nothing.
void SubfileControlPage::writeEndOption() {
  ND_Keyword* end = control.findKeyword(TK_SFLEND);
  // The value as the entry shows it, taken only when it is one of the
  // list's items: any other text typed leaves the keyword as it is.
  IString option = endOption->text();
  option.strip();
  option.upperCase();
  // The value searched for is a string object, so the comparison goes by text and not by pointer.
  // An entry of " *more " has become "*MORE" by now and is found; "*MO" is not, and the keyword
  // keeps its value.
  if (std::find(std::begin(kEndOptions), std::end(kEndOptions), option.str()) == std::end(kEndOptions)) return;
  if (!end || parametersOf(end) == option.str()) return;
  writeParameterText(end, option.str().c_str());
}

// Writes the value of the control that is being left. Returns 1 when the control belongs to one of
// the rows handled here, 0 when it does not or while the page is being filled.
int SubfileControlPage::focusLost(IWindow* c) {
  if (updating) return 0;
  if (c == endOption.get()) {
    UndoStep step;
    writeEndOption();
    return 1;
  }
  for (ReturnRow& row : returns)
    if (c == row.names.get()) {
      // Leaving the name of a row that is switched off writes nothing; otherwise the name merely
      // offered there would be taken as input. No undo step is opened here, since writeReturn has
      // its own.
      if (row.box->isSelected()) writeReturn(row);
      return 1;
    }
  for (KeyRow& row : keys)
    if (c == row.number.get()) {
      UndoStep step;
      // Without the keyword the number just stays on the page; writeKey picks it up when the
      // switch is turned on.
      if (ND_Keyword* keyword = control.findKeyword(row.token))
        setCommandKeyParameter(keyword, row.kind->selection() == 0, static_cast<int>(row.number->value()));
      return 1;
    }
  return fieldNameEntered(c);
}

SubfileControlPage::FieldRow* SubfileControlPage::fieldRow(tokens token) {
  for (FieldRow& row : fields)
    if (row.token == token) return &row;
  return nullptr;
}

void SubfileControlPage::applyRecordNumberField() {
  if (FieldRow* row = fieldRow(TK_SFLRCDNBR)) writeField(*row);
}

void SubfileControlPage::applyRollValueField() {
  if (FieldRow* row = fieldRow(TK_SFLROLVAL)) writeField(*row);
}

void SubfileControlPage::applyFieldKeyword(FieldRow& row) {
  if (row.token == TK_SFLRCDNBR)
    applyRecordNumberField();
  else
    applyRollValueField();
}

// Writes the chosen option as the parameter of SFLRCDNBR. It looks the carrier up afresh, so the
// keyword must already be on the right field when this is called.
void SubfileControlPage::applyRecordNumberParameter() {
  FieldRow* row = fieldRow(TK_SFLRCDNBR);
  ND_Field* f = findSFLRCDNBRField();
  ND_Keyword* keyword = f ? FieldNode(f).findKeyword(TK_SFLRCDNBR) : nullptr;
  if (!row || !row->option || !keyword) return;
  const unsigned long at = row->option->selection();
  // An index beyond the table, as when nothing is selected, counts as the empty option.
  const char* option = at < std::size(kRecordNumberOptions) ? kRecordNumberOptions[at] : "";
  if (parametersOf(keyword) != option) writeParameterText(keyword, option);
}

// Brings the record in line with the row. Switch off or name empty: the keyword goes. Name of a
// field in the record: that field takes the keyword. New name with a carrier present: the carrier
// is renamed. New name without one: a field is made. A change in the option list comes this way
// too, with the name unchanged, and ends in applyRecordNumberParameter.
void SubfileControlPage::writeField(FieldRow& row) {
  ND_Field* had = carrierOf(row);
  // The name as typed: blanks dropped, upper case.
  std::string typed = row.names->text().str();
  // For a text of blanks alone the search finds nothing, the minimum becomes the text's length and
  // all of it is erased. "  ab " becomes "ab" here and "AB" below.
  typed.erase(0, std::min(typed.find_first_not_of(' '), typed.size()));
  typed.erase(typed.find_last_not_of(' ') + 1);
  for (char& ch : typed) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  const IString name(typed);
  const IString current = had ? FieldNode(had).name() : IString();
  // After a refused name the entry shows the carrier's name again, or nothing if there is no
  // carrier. The guard keeps this change of text from being handled as input.
  auto putBack = [&] {
    Guard guard(updating);
    row.names->setText(current);
  };
  row.names->enable(row.box->isSelected());
  // An empty name with the switch still on also removes the keyword, but the entry stays enabled
  // so that a name can be typed. The field that carried the keyword remains in the record.
  if (!row.box->isSelected() || !name.length()) {
    if (!row.box->isSelected()) {
      // Cleared: no name shows; the record number's value starts again
      // from its first item and its message goes.
      Guard guard(updating);
      row.names->setText(IString());
      if (row.option) {
        row.option->select(0);
        clearPageMessage();
      }
    }
    if (had) FieldNode(had).deleteKeywords(row.token);
    if (row.option) row.option->enable(false);
    return;
  }
  {
    Guard guard(updating);
    row.names->setText(name);
  }
  ND_Field* chosen = nullptr;
  for (void* f = QryFirst(control.pnode(), NT_FIELD); f; f = QryNxt(f))
    if (FieldNode(static_cast<ND_Field*>(f)).name() == name) chosen = static_cast<ND_Field*>(f);
  auto inList = [&row](const IString& text) { return row.names->locateText(text) != IBaseListControl::notFound; };
  if (chosen) {
    // A field of the record takes the keyword over when it is one that
    // can carry it.
    FieldNode field(chosen);
    if (!(row.token == TK_SFLRCDNBR ? isRecordNumberCandidate(field) : isScrollValueCandidate(field))) {
      putBack();
      return;
    }
  } else {
    unsigned message = 0;
    // The name tests are methods of a field node, so the carrier is used, or else the first field
    // of the record. In a record without fields there is no node to ask and the tests are passed
    // over.
    FieldNode any(had ? had : static_cast<ND_Field*>(QryFirst(control.pnode(), NT_FIELD)));
    if (any.pnode() && (!any.isNameValid(name, &message) || !any.isNameUnique(name, &message))) {
      if (message) showPageMessage(message, name);
      putBack();
      return;
    }
    clearPageMessage();
    if (had) {
      // The field that carries the keyword takes the new name.
      if (const unsigned long at = row.names->locateText(current); at != IBaseListControl::notFound)
        row.names->remove(at);
      FieldNode(had).setName(name, 1);
      if (!inList(name)) row.names->addAsLast(name);
      {
        // Taking the old name out of the list empties the entry: it shows
        // the new name again.
        Guard guard(updating);
        row.names->setText(name);
      }
      // The record says so too, so that the design page redraws the name.
      control.notifyWithData(changeid::kTextChanged, had, 1);
      if (row.option) row.option->enable(true);
      // The keyword has stayed on the same field, so nothing more is to be written for a rename.
      return;
    }
    // No field yet: a four-digit zoned one is made, hidden for the record
    // number, input and output at row 1, column 2 for the roll value.
    FieldNode maker(nullptr);
    // Usage, shift, digits and decimals are chosen to meet the candidate test of the same keyword,
    // so that the made field can be offered and accepted later like the others.
    if (row.token == TK_SFLRCDNBR) {
      chosen = maker.createFieldNode(control, FT_ZONED, 'H', 'S', 4, 0);
    } else {
      FieldPosition where;
      where.inDisplaySize(0).set(1, 2);
      where.inDisplaySize(1).set(1, 2);
      chosen = maker.createFieldNode(control, FT_ZONED, where, 'B', 'S', 4, 0);
    }
    if (!chosen) return;
    // Cuts the name if it is longer than the array and ends it with a zero. The name goes straight
    // into the node before the notification, so that whoever is told of the field finds it named.
    std::snprintf(chosen->fieldName, sizeof chosen->fieldName, "%s", name.c_str());
    if (row.token == TK_SFLROLVAL) CrtFldText(DDSModel::filePtr(), chosen);
    control.notifyWithData(changeid::kFieldBack, chosen, 1);
    if (!inList(name)) row.names->addAsLast(name);
  }
  // Moving the keyword from field A to field B takes it off A first. Otherwise carrierOf could go
  // on finding A, and the option below would be written there.
  if (had && had != chosen) FieldNode(had).deleteKeywords(row.token);
  FieldNode field(chosen);
  ND_Keyword* keyword = field.findKeyword(row.token);
  // Three tries in a fixed order: the keyword in force, one deleted earlier, and last a new one.
  // Creating at once could leave the field with two.
  if (!keyword) {
    field.undeleteKeywords(row.token);
    keyword = field.findKeyword(row.token);
  }
  if (!keyword) keyword = field.createKeyword(row.token, 0, nullptr, 1);
  if (keyword && row.option) applyRecordNumberParameter();
  if (row.option) row.option->enable(true);
}

// Fills the switches and lists from the record, except for the return rows, which showReturns
// fills. The flag updating is set for the whole run so that the handlers ignore the selections
// made here.
void SubfileControlPage::show() {
  updating = 1;
  for (KeyRow& row : keys) {
    ND_Keyword* keyword = control.findKeyword(row.token);
    int attention = 0;
    const int key = keyword && keyword->firstParm ? keyOf(keyword->firstParm->parmValue.token, attention) : 0;
    row.box->select(keyword != nullptr);
    // 0 means there is no keyword, no parameter or a parameter that is no command key. The kind
    // and the number then keep what they showed, ready for the next time the switch is turned on.
    if (key) {
      row.kind->select(attention ? 0 : 1);
      row.number->spinTo(key);
    }
    row.kind->enable(keyword != nullptr);
    row.number->enable(keyword != nullptr);
  }
  for (FlagRow& row : flags) {
    ND_Keyword* keyword = control.findKeyword(row.token);
    row.box->select(keyword != nullptr);
    if (row.indicators) row.indicators->enable(keyword != nullptr);
    if (row.token == TK_SFLEND) {
      // A value that is no item of the list shows as the entry's text.
      const std::string option = parametersOf(keyword);
      const unsigned long at = endOption->locateText(IString(option));
      if (at != IBaseListControl::notFound) {
        endOption->select(at);
      } else {
        endOption->deselectAll();
        endOption->setText(IString(option));
      }
      endOption->enable(keyword != nullptr);
    }
  }
  for (FieldRow& row : fields) {
    ND_Field* carrier = carrierOf(row);
    row.box->select(carrier != nullptr);
    row.names->enable(carrier != nullptr);
    // The list follows the record's fields as they are now.
    fillNames(row);
    const IString name = carrier ? FieldNode(carrier).name() : IString();
    const unsigned long at = row.names->locateText(name);
    // A carrier that does not pass the candidate test is missing from the list, so its name is put
    // into the entry as text.
    if (carrier && at != IBaseListControl::notFound) row.names->select(at);
    else row.names->setText(name);
    if (row.option) {
      const std::string option = carrier ? parametersOf(FieldNode(carrier).findKeyword(row.token)) : std::string();
      // Without a carrier the text is empty and selects the first item. A parameter that matches
      // no item leaves the selection as it was.
      for (unsigned long i = 0; i < std::size(kRecordNumberOptions); ++i)
        if (option == kRecordNumberOptions[i]) row.option->select(i);
      row.option->enable(carrier != nullptr);
    }
  }
  updating = 0;
}

// Uses the same tests as writeField, so an offered name is one that writeField would accept for
// that keyword.
void SubfileControlPage::fillNames(FieldRow& row) {
  row.names->removeAll();
  for (void* f = QryFirst(control.pnode(), NT_FIELD); f; f = QryNxt(f)) {
    FieldNode field(static_cast<ND_Field*>(f));
    if (row.token == TK_SFLRCDNBR ? isRecordNumberCandidate(field) : isScrollValueCandidate(field))
      row.names->addAsLast(field.name());
  }
}

// Other kinds of change are answered without a refill. That includes the two that writeField
// announces for a renamed or new field, which is why writeField updates its own list and entry.
int SubfileControlPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData*) {
  if (id == kFullRefresh || id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged) {
    show();
    if (!updating) showReturns();
  }
  return 1;
}

// ---- the subfile's return fields -------------------------------------------------

namespace {
// A named field of the record that is not of the kind the keyword returns.
constexpr unsigned long kMsgReturnFieldKind = 24410;
// Fly-over texts of the SFLCSRRRN and SFLMODE switches.
constexpr unsigned long kCursorRecordFlyOver = 50764, kModeFlyOver = 50766;
}  // namespace

// A row gives the keyword, the type, shift and length of the field it returns, and the name
// proposed for it. The return rows keep pointers into this table, so it must outlive the page.
const SubfileControlPage::ReturnField SubfileControlPage::returnFields[2] = {
    {TK_SFLCSRRRN, FT_ZONED, 'S', 5, "$NEW$CRRN$"},
    {TK_SFLMODE, FT_CHARACTER, 'A', 1, "$NEW$MODE$"},
};

// Tests type, usage, length and decimals; the shift is not looked at. For SFLCSRRRN this means a
// hidden zoned field of 5 digits, for SFLMODE a hidden character field of length 1.
int SubfileControlPage::isReturnFieldCandidate(const ReturnField& kind, FieldNode& field) {
  return field.fieldType() == kind.type && field.fieldUsage() == 'H' && field.length() == unsigned(kind.length) &&
                 field.decimals() == 0
             ? 1
             : 0;
}

void SubfileControlPage::addReturnRows() {
  unsigned long line = 1;
  for (const ReturnField& kind : returnFields) {
    // The address of the table entry is kept, so the loop variable has to stay a reference; a copy
    // would be gone after the pass.
    ReturnRow row{&kind,
                  std::make_unique<ICheckBox>(kwWidget::nextWindowId(), &flagGroup, this, IRectangle(),
                                              pageText(kind.token == TK_SFLCSRRRN ? 10886 : 10888)),
                  std::make_unique<IComboBox>(kwWidget::nextWindowId(), &flagGroup, this, IRectangle(), IComboBox::dropDown)};
    row.names->setLimit(10);
    setFlyOverHelpText(*row.box, kind.token == TK_SFLCSRRRN ? kCursorRecordFlyOver : kModeFlyOver);
    flagGroup.addToCell(row.box.get(), 4, line);
    flagGroup.addToCell(row.names.get(), 5, line);
    relay.watch(row.box.get());
    relay.watch(row.names.get());
    returns.push_back(std::move(row));
    line += 2;
  }
  showReturns();
}

// Makes the keyword and its field agree with the row. The steps are checks first, writing last: a
// name that is refused returns before the undo step is opened, with the message shown and the
// typed text left in the entry.
void SubfileControlPage::writeReturn(ReturnRow& row) {
  PropertiesWindow* w = PropertiesWindow::propWindow();
  if (w) w->clearMessage();
  const ReturnField& kind = *row.kind;
  ND_Keyword* now = control.findKeyword(kind.token);
  row.names->enable(row.box->isSelected());
  if (!row.box->isSelected()) {
    // Switching off a row whose keyword is not there opens no undo step, as nothing changes. The
    // field the keyword named is left in the record.
    if (now) {
      UndoStep step;
      control.deleteKeywords(kind.token);
    }
    return;
  }
  std::string name = row.names->text().str();
  while (!name.empty() && name.back() == ' ') name.pop_back();
  auto* record = reinterpret_cast<ND_Record*>(control.pnode());
  // An empty entry is not an error: a name that is free in the record is derived from the proposed
  // one.
  if (name.empty()) name = NamedField::uniqueName(record, kind.proposed, nullptr);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  kwFieldNameValidation check(0, nullptr);
  if (const unsigned long message = check.validate(IString(name))) {
    if (w) w->showMessage(message);
    return;
  }
  // An existing field of the record must be of the keyword's kind.
  ND_Field* existing = QryFldPtr(record, name.c_str());
  if (existing) {
    FieldNode field(existing);
    if (!isReturnFieldCandidate(kind, field)) {
      if (w) w->showMessage(kMsgReturnFieldKind, IString(name), IString(keywordName(kind.token)));
      return;
    }
  }
  // The parameter is the field's name with "&" in front, so CRRN is stored as "&CRRN". If the
  // keyword already has that text, the method ends here without an undo step.
  const std::string parameter = "&" + name;
  if (now && now->firstParm && parameterText(now->firstParm) == parameter) return;
  {
    UndoStep step;
    if (!existing) {
      FieldNode maker(nullptr);
      // Type, length, usage and decimals are those isReturnFieldCandidate asks for, so showReturns
      // lists the new field at the end.
      ND_Field* made = maker.createFieldNode(record, static_cast<FldTypes>(kind.type), 'H', kind.shift, kind.length, 0);
      if (!made) return;
      std::snprintf(made->fieldName, sizeof made->fieldName, "%s", name.c_str());
    }
    if (now) {
      KeywordNode keyword(now);
      if (now->firstParm) keyword.replaceParameter(now->firstParm, parameter.c_str(), 1);
      else keyword.createParameter(static_cast<par_type>(PAR_PROGRAM_FIELD), parameter.c_str(), 0);
    } else if (ND_Keyword* made = control.createKeyword(kind.token, 0, nullptr, 1)) {
      KeywordNode(made).createParameter(static_cast<par_type>(PAR_PROGRAM_FIELD), parameter.c_str(), 0);
      // createKeyword has already run by the time the parameter is added, so the change is
      // announced once more, now with the keyword complete.
      control.notifyWithData(changeid::kKeywordChanged, made, 1);
    }
  }
  showReturns();
}

// Fills the return rows and puts updating back to its former value instead of 0, so that a caller
// which has set the flag itself stays protected afterwards.
void SubfileControlPage::showReturns() {
  const int was = updating;
  updating = 1;
  auto* record = reinterpret_cast<ND_Record*>(control.pnode());
  for (ReturnRow& row : returns) {
    row.names->removeAll();
    for (void* f = QryFirst(record, NT_FIELD); f; f = QryNxt(f)) {
      FieldNode field(static_cast<ND_Field*>(f));
      // Fields marked as dropped are still met in this walk through the record and must not be
      // offered.
      if (!(static_cast<ND_Field*>(f)->nodeFlags & ND_DROPPED) && isReturnFieldCandidate(*row.kind, field))
        row.names->addAsLast(field.name());
    }
    ND_Keyword* now = control.findKeyword(row.kind->token);
    row.box->select(now != nullptr);
    // Without the keyword the name it would make is offered.
    std::string shown = now && now->firstParm ? parameterText(now->firstParm) : std::string(now ? "" : row.kind->proposed);
    // The sign belongs to the parameter and not to the name: "&CRRN" shows as CRRN. A keyword
    // without a parameter shows an empty entry.
    if (!shown.empty() && shown.front() == '&') shown.erase(0, 1);
    row.names->setText(IString(shown));
    row.names->enable(now != nullptr);
  }
  updating = was;
}

// ---- message subfile -------------------------------------------------------------

namespace {
constexpr unsigned long kMessageLineLabel = 10283, kMessageKeyLabel = 10284, kQueueLabel = 10285,
                        kControlQueueLabel = 10286, kMessagesHeading = 10288, kMessageSubfileHelp = 28052;
constexpr par_type kMessageLineKind = 57;
const char* const kQueueLengthTexts[] = {"", "OPM (10 bytes)", "ILE (276 bytes)"};
// Runs parallel to kQueueLengthTexts: item 1 means 10, item 2 means 276. Item 0 stands for a
// keyword without a length.
constexpr int kQueueLengths[] = {0, 10, 276};
}  // namespace

// Shows and edits the subfile record together with its related control record. lineGroup is the
// parent of line, second and secondLine and so must be constructed before them; that order follows
// the member declarations in the class, not this list.
MessageSubfilePage::MessageSubfilePage(IWindow* parent, RecordNode& subfile)
    : PropertyPage(windowId, parent),
      subfile(subfile),
      lineGroup(kwWidget::nextWindowId(), this, this),
      line(lineId, &lineGroup, this),
      second(secondBoxId, &lineGroup, this, IRectangle(), pageText(kSecondSizeLabel)),
      secondLine(secondLineId, &lineGroup, this),
      keyField(keyFieldId, this, this),
      queueField(queueFieldId, this, this),
      queueLength(queueLengthId, this, this, IRectangle(), IComboBox::readOnlyDropDown),
      controlQueue(controlQueueBoxId, this, this, IRectangle(), pageText(kControlQueueLabel)),
      controlField(controlQueueFieldId, this, this),
      controlLength(controlQueueLengthId, this, this, IRectangle(), IComboBox::readOnlyDropDown) {
  // Stays null if the subfile has no related control record. show() then disables the switch for
  // the control record's queue, and the writing methods return on the null record.
  if (ND_Record* related = subfile.relatedSFLCTL()) control = std::make_unique<RecordNode>(related);
  helpId_ = kMessageSubfileHelp;
  // The first line, for each display size.
  auto* lineLabel = new IStaticText(kwWidget::nextWindowId(), &lineGroup, &lineGroup, IRectangle(),
                                    pageText(kMessageLineLabel));
  owned.emplace_back(lineLabel);
  lineGroup.addToCell(lineLabel, 1, 1, 6, 1);
  lineGroup.addToCell(&line, 2, 2);
  lineGroup.addToCell(&second, 4, 2);
  lineGroup.addToCell(&secondLine, 6, 2);
  lineGroup.setColumnWidth(1, 21);
  lineGroup.setColumnWidth(3, 0, true);
  addToCell(&lineGroup, 2, 2, 5, 1);
  // The fields that carry the message key and the queue.
  label(kMessagesHeading, 2, 4);
  label(kMessageKeyLabel, 3, 6);
  addToCell(&keyField, 5, 6);
  label(kQueueLabel, 3, 8);
  addToCell(&queueField, 5, 8);
  addToCell(&queueLength, 6, 8);
  addToCell(&controlQueue, 2, 10, 5, 1);
  label(kQueueLabel, 3, 12);
  addToCell(&controlField, 5, 12);
  addToCell(&controlLength, 6, 12);
  setColumnWidth(1, 7);
  setColumnWidth(2, 14);
  setColumnWidth(6, 0, true);
  setColumnWidth(7, 7);
  setRowHeight(1, 7);
  setRowHeight(13, 7);
  // A first range that holds for both display sizes; setSpinRanges narrows it to the size in use
  // as soon as show() runs.
  for (ISpinButton* s : {&line, &secondLine}) {
    s->setRange(1, 27);
    s->spinTo(24);
    sizeSpin(*s, 2);
    relay.watch(s);
  }
  for (IEntryField* e : {&keyField, &queueField, &controlField}) {
    e->setLimit(10);
    e->setMinimumSize(ISize(10 * e->font().avgCharWidth() + 16, e->font().maxCharHeight() + 10));
    relay.watch(e);
  }
  // Both length boxes as wide as the longer text needs.
  unsigned long widest = 0;
  for (const char* text : kQueueLengthTexts) widest = std::max(widest, queueLength.font().textWidth(IString(text)));
  for (IComboBox* c : {&queueLength, &controlLength}) {
    for (const char* text : kQueueLengthTexts) c->addAsLast(IString(text));
    c->select(0);
    c->setMinimumSize(ISize(widest + 40, c->font().maxCharHeight() + 10));
  }
  relay.onSelect = [this](IWindow* c) {
    if (updating) return 0;
    UndoStep step;
    if (c == &second) {
      secondLine.enable(second.isSelected());
      // The second line's value goes along with the switch's state, so turning the switch on gives
      // the other size the value shown, and turning it off passes 0.
      makeSizeSpecific(this->subfile, TK_SFLMSGRCD, kMessageLineKind, static_cast<short>(secondLine.value()),
                         second.isSelected() ? 1 : 0);
      return 1;
    }
    if (c == &controlQueue) {
      // Turning the switch off takes the keyword from the field but leaves the field in the
      // record. Turning it on merely enables the entries; the keyword is written once a name has
      // been entered and the focus leaves.
      if (!controlQueue.isSelected()) {
        if (RecordNode* ctl = controlRecord())
          if (ND_Field* f = findSFLPGMQField(*ctl)) {
            FieldNode field(f);
            field.deleteKeyword(field.findKeyword(TK_SFLPGMQ), nullptr);
          }
        // The name is emptied before the length is reset: should that selection reach the handler,
        // writeLength finds no name beside the list and writes nothing.
        controlField.setText(IString());
        controlLength.select(0);
      }
      controlField.enable(controlQueue.isSelected());
      controlLength.enable(controlQueue.isSelected());
      return 1;
    }
    if (c == &queueLength || c == &controlLength) {
      writeLength(*static_cast<IComboBox*>(c));
      return 1;
    }
    return 0;
  };
  relay.onLeave = [this](IWindow* c, Leave) {
    if (updating) return;
    if (c == &line || c == &secondLine) {
      UndoStep step;
      writeValueForSize(this->subfile, TK_SFLMSGRCD, kMessageLineKind, static_cast<short>(static_cast<ISpinButton*>(c)->value()),
                        c == &secondLine ? 1 : 0);
      return;
    }
    // No undo step is opened for the names, because writeName opens one itself.
    if (c == &keyField) applyMessageKeyField();
    if (c == &queueField) applyProgramQueueField(&this->subfile, queueField);
    if (c == &controlField) applyProgramQueueField(controlRecord(), controlField);
  };
  show();
}

MessageSubfilePage::~MessageSubfilePage() = default;

RecordNode* MessageSubfilePage::controlRecord() { return control.get(); }

// With the wide size as primary, the first line may go to 27 and the second to 24; with the narrow
// one it is the other way round.
void MessageSubfilePage::setSpinRanges() {
  // The first line lies within the display size it is for.
  const bool wide = subfile.primaryDisplaySize() != 0;
  line.setRange(1, wide ? 27 : 24);
  secondLine.setRange(1, wide ? 24 : 27);
}

void MessageSubfilePage::showLineNumber(ND_Keyword* lineKeyword) {
  showSizedCopy(subfile, lineKeyword, line, second, secondLine);
}

// Takes the record as an argument because the subfile and its control record can each have a queue
// field. The message key is looked for in the subfile alone.
ND_Field* MessageSubfilePage::findSFLPGMQField(RecordNode& record) { return firstFieldWith(record, TK_SFLPGMQ); }

ND_Field* MessageSubfilePage::findSFLMSGKEYField() { return firstFieldWith(subfile, TK_SFLMSGKEY); }

// Removes the old parameters and then writes the length, if it is 10 or 276. Any other value, such
// as the 0 of the first item, leaves the keyword without a parameter. Nothing happens when no
// field of the record carries SFLPGMQ.
void MessageSubfilePage::setQueueLength(RecordNode& record, int length) {
  ND_Field* f = findSFLPGMQField(record);
  if (!f) return;
  FieldNode field(f);
  ND_Keyword* queue = field.findKeyword(TK_SFLPGMQ);
  if (!queue) return;
  KeywordNode keyword(queue);
  keyword.stripParameters();
  if (length == 10 || length == 276) keyword.createParameter(static_cast<par_type>(18), static_cast<short>(length), 0);
  // The announcements follow the change of the parameter, so that listeners read the new length.
  field.notifyParent(kKeywordChanged);
  field.notifyWithData(kKeywordChanged, queue, 1);
}

void MessageSubfilePage::writeLength(IComboBox& list) {
  IEntryField& beside = &list == &queueLength ? queueField : controlField;
  RecordNode* record = &list == &queueLength ? &subfile : controlRecord();
  // Without a name there is no field to hold the length. The selection stays in the list, and
  // writeName writes it when the name is entered.
  if (!record || !beside.text().length()) return;
  const unsigned long at = list.selection();
  UndoStep step;
  setQueueLength(*record, at < std::size(kQueueLengths) ? kQueueLengths[at] : 0);
}

void MessageSubfilePage::applyMessageKeyField() { writeName(&subfile, TK_SFLMSGKEY, keyField); }

void MessageSubfilePage::applyProgramQueueField(RecordNode* record, IEntryField& nameControl) {
  writeName(record, TK_SFLPGMQ, nameControl);
}

// Puts the keyword on the field named in the entry: another field of the record takes it over, the
// present carrier is renamed, or a new field is made. Unlike writeField, it does not test whether
// an existing field is of a fitting kind, and a refused name stays in the entry, marked.
void MessageSubfilePage::writeName(RecordNode* record, tokens token, IEntryField& e) {
  if (!record) return;
  // The message key has no length, so its pointer is null and the length steps are skipped. For
  // the queue the entry tells which of the two lists belongs to it.
  IComboBox* length = token != TK_SFLPGMQ ? nullptr : &e == &queueField ? &queueLength : &controlLength;
  ND_Field* had = firstFieldWith(*record, token);
  IString name(e.text());
  name.strip();
  name.upperCase();
  UndoStep step;
  // The mark and the message of an earlier attempt go first, so that they remain only if this
  // attempt fails too.
  showMarked(&e, false);
  clearPageMessage();
  if (!name.length()) {
    // No field carries the keyword any more.
    if (length) length->select(0);
    if (had) FieldNode(had).deleteKeywords(token);
    return;
  }
  ND_Field* named = nullptr;
  for (void* f = QryFirst(record->pnode(), NT_FIELD); f && !named; f = QryNxt(f))
    if (FieldNode(static_cast<ND_Field*>(f)).name() == name) named = static_cast<ND_Field*>(f);
  if (named && named != had) {
    // That field takes the keyword over.
    if (had) FieldNode(had).deleteKeywords(token);
    FieldNode field(named);
    field.undeleteKeywords(token);
    if (!field.findKeyword(token)) field.createKeyword(token, 0, nullptr, 1);
  } else if (had) {
    // Reached for a new name and also when the entry still holds the carrier's own name.
    FieldNode field(had);
    if (!writeCheckedName(field, name)) {
      showMarked(&e, true);
      return;
    }
  } else {
    // A new field of the name carries it: a name only, as the source
    // writes such fields.
    if (ND_Field* any = static_cast<ND_Field*>(QryFirst(record->pnode(), NT_FIELD))) {
      FieldNode other(any);
      unsigned message = 0;
      if (!other.isNameValid(name, &message) || !other.isNameUnique(name, &message)) {
        if (message) showPageMessage(message, name);
        showMarked(&e, true);
        return;
      }
    }
    ND_Field* made = token == TK_SFLMSGKEY ? SFLMSGKEYField(*record, name) : SFLPGMQField(*record, name);
    if (!made) return;
    FieldNode(made).createKeyword(token, 0, nullptr, 1);
    // The keyword is already on the field when the record announces it, so listeners see the field
    // as a carrier.
    record->notifyWithData(changeid::kFieldBack, made, 1);
  }
  // A field that has just received SFLPGMQ may have no length or an old one, so the shown
  // selection is written again. Refused names have returned before this point.
  if (length) {
    const unsigned long at = length->selection();
    setQueueLength(*record, at < std::size(kQueueLengths) ? kQueueLengths[at] : 0);
  }
}

void MessageSubfilePage::show() {
  updating = 1;
  // The ranges are set before the values, so that the lines shown next meet the limits of the
  // present display size.
  setSpinRanges();
  // Cleared before the copies are shown, since showLineNumber passes this switch on; its state is
  // read again below to enable the second line.
  second.select(false);
  KeywordSequence copies;
  subfile.keywordsOfType(TK_SFLMSGRCD, copies);
  for (unsigned long i = 1; i <= copies.numberOfElements(); ++i) showLineNumber(copies.elementAt(i));
  second.enable(subfile.secondaryDisplaySizeDefined() != 0);
  secondLine.enable(second.isEnabled() && second.isSelected());
  // The switch names the other display size.
  second.setText(pageText(subfile.primaryDisplaySize() ? kOwnValueNarrow : kOwnValueWide));
  auto showQueue = [](ND_Field* f, IEntryField& name, IComboBox* length) {
    name.setText(f ? FieldNode(f).name() : IString());
    if (!length) return;
    // The first item is the default, and the loop starts at 1 to look for a real length: a
    // parameter of 276 selects item 2, and a value not in the table leaves item 0.
    length->select(0);
    if (ND_Keyword* queue = f ? FieldNode(f).findKeyword(TK_SFLPGMQ) : nullptr)
      if (queue->firstParm)
        for (unsigned long i = 1; i < std::size(kQueueLengths); ++i)
          if (queue->firstParm->parmValue.num16 == kQueueLengths[i]) length->select(i);
  };
  showQueue(findSFLMSGKEYField(), keyField, nullptr);
  showQueue(findSFLPGMQField(subfile), queueField, &queueLength);
  showQueue(controlRecord() ? findSFLPGMQField(*controlRecord()) : nullptr, controlField, &controlLength);
  // The switch has no keyword of its own: it is on when the control record has a queue field whose
  // name now shows. This must therefore follow the filling of the entry.
  controlQueue.select(controlField.text().length() > 0);
  controlQueue.enable(controlRecord() != nullptr);
  controlField.enable(controlQueue.isSelected());
  controlLength.enable(controlQueue.isSelected());
  updating = 0;
}

// Whatever changed (a field renamed elsewhere too), the page shows the
// record as it is now.
int MessageSubfilePage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  show();
  return 1;
}
