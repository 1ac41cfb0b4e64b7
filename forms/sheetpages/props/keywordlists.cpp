// The keyword list pages: the list page every keyword page builds on, the
// colour page, the display attribute bars and the display attributes page.
#include "forms/sheetpages/props/keywordlists.h"

#include <algorithm>
#include <cstring>

#include "forms/formmodel/typedtext.h"
#include "forms/sheetpages/props/pageshared.h"

namespace {
// Help panels of the colour page and of a display file's attribute page;
// the attribute page's headings and its field choice.
constexpr unsigned long kColorsHelp = 28122, kAttributesHelp = 28056, kAttributesHeading = 10337,
                        kInputAttributesHeading = 10345, kAttributeFieldChoice = 10310;
// The record's fields were added, removed, renamed or changed.
constexpr MNotifier::ChangeId kFieldAdded = 1027, kFieldNamed = 1052, kFieldDropped = 1059;
}  // namespace

// ---- colours ------------------------------------------------------------------

KeywordListPage::KeywordListPage(unsigned long pageId, IWindow* parent, AnyNode& node, tokens token,
                                 unsigned long listWindowId, unsigned long indicatorsWindowId)
    : PropertyPage(pageId, parent),
      node(node),
      token(token),
      keywords(listWindowId, this, this),
      add(addId, this, this, IRectangle(), pageText(kAddLabel)),
      change(changeId, this, this, IRectangle(), pageText(kChangeLabel)),
      remove(deleteId, this, this, IRectangle(), pageText(kDeleteLabel)),
      indicators(indicatorsWindowId, this, this, IRectangle(), pageText(kIndicatorsLabel)) {
  relay.onCommand = [this](unsigned long id) { return command(id); };
  setFlyOverHelpText(indicators, indicatorsFlyOverText);
}

void KeywordListPage::placeList(unsigned long row) {
  keywords.setMinimumSize(ISize(260, 110));
  addToCell(&keywords, 2, row, 1, 4);
  addToCell(&add, 4, row);
  addToCell(&change, 4, row + 1);
  addToCell(&remove, 4, row + 2);
  addToCell(&indicators, 4, row + 3);
  setColumnWidth(3, 10);
  setRowHeight(row - 1, 10);
  fillBeyond(4, row + 3);
}

IPushButton& KeywordListPage::button(unsigned long id) {
  switch (id) {
    case addId: return add;
    case changeId: return change;
    case deleteId: return remove;
    default: return indicators;
  }
}

IString KeywordListPage::entryText(ND_Keyword* keyword) {
  // The records' code page as its characters, a double-byte run's too.
  return IString(textForWindows(KeywordNode(keyword).asText().str(), true));
}

std::vector<ND_Keyword*> KeywordListPage::partsOf(ND_Keyword* head) {
  std::vector<ND_Keyword*> parts{head};
  for (auto* k = static_cast<ND_Keyword*>(head ? QryNxt(head) : nullptr); k && continues(head, k);
       k = static_cast<ND_Keyword*>(QryNxt(k)))
    if (!(k->nodeFlags & ND_DROPPED)) parts.push_back(k);
  return parts;
}

void KeywordListPage::fill() {
  filling = 1;
  const unsigned long at = keywords.selection();
  sequence.clear();
  keywords.removeAll();
  const unsigned mapped = MapKwdID(DDSModel::filePtr(), token);
  ND_Keyword* previous = nullptr;
  for (void* k = QryFirst(node.pnode(), NT_KEYWORD); k; k = QryNxt(k)) {
    auto* keyword = static_cast<ND_Keyword*>(k);
    ND_Keyword* before = previous;
    previous = keyword;
    if (keyword->token != mapped || (keyword->nodeFlags & ND_DROPPED)) continue;
    // A keyword whose values continue the one before is part of it.
    if (before && continues(before, keyword)) continue;
    sequence.push_back(keyword);
    keywords.addAsLast(entryText(keyword));
  }
  if (at != IBaseListControl::notFound && at < sequence.size()) keywords.select(at);
  filling = 0;
  updateControlStates();
}

void KeywordListPage::selectKeyword(ND_Keyword* keyword) {
  for (size_t i = 0; i < sequence.size(); ++i)
    if (sequence[i] == keyword) {
      keywords.select(i);
      return;
    }
}

ND_Keyword* KeywordListPage::selectedKeyword() {
  const unsigned long at = keywords.selection();
  return at != IBaseListControl::notFound && at < sequence.size() ? sequence[at] : nullptr;
}

ND_Keyword* KeywordListPage::insertKeyword(unsigned long position) {
  auto* owner = dynamic_cast<AnyNodeWithKeywords*>(&node);
  if (!owner) return nullptr;
  // A keyword's continuations stay with it: the new one goes behind the last.
  ND_Keyword* anchor = position > 0 && position <= sequence.size() ? partsOf(sequence[position - 1]).back() : nullptr;
  ND_Keyword* keyword = owner->createKeyword(static_cast<tokens>(MapKwdID(DDSModel::filePtr(), token)), anchor ? 2 : 0,
                                             anchor ? &anchor : nullptr, 0);
  if (!keyword) return nullptr;
  if (anchor)
    sequence.insert(sequence.begin() + static_cast<long>(position), keyword);
  else
    sequence.push_back(keyword);
  return keyword;
}

int KeywordListPage::command(unsigned long id) {
  const unsigned long at = keywords.selection();
  ND_Keyword* chosen = selectedKeyword();
  auto* owner = dynamic_cast<AnyNodeWithKeywords*>(&node);
  if (!owner) return 0;
  // A change while no entry is selected is one of the first keyword.
  if (id == changeId && !chosen && !sequence.empty()) chosen = sequence.front();
  if (id == addId || id == changeId) {
    if ((id == changeId && !chosen) || !mayWrite(id)) return 1;
    ND_Keyword* written = nullptr;
    {
      UndoStep step;
      ND_Keyword* keyword = chosen;
      if (id == addId) {
        // Behind the selected entry, else at the end.
        keyword = addKeyword(chosen ? at + 1 : 0);
      } else {
        // The keyword takes the whole value; its continuations go.
        const auto parts = partsOf(chosen);
        for (size_t i = 1; i < parts.size(); ++i) owner->deleteKeyword(parts[i], nullptr);
      }
      if (keyword) {
        writeValue(keyword, id == addId);
        node.notifyWithData(id == addId ? kKeywordCreated : kKeywordChanged, keyword, 1);
      }
      written = keyword;
    }
    fill();
    // The entry just written is the one selected; the controls show what
    // was written (and the message about it) already.
    filling = 1;
    selectKeyword(written);
    filling = 0;
    updateControlStates();
    return 1;
  }
  if (id == deleteId && chosen) {
    // Deleted logically, so that Undo brings the keyword back.
    for (ND_Keyword* part : partsOf(chosen)) AnyNode(reinterpret_cast<anynode*>(part)).logicallyDelete(node.pnode(), 1);
    fill();
    if (selectFollowing && keywords.count() > 0)
      keywords.select(std::min<unsigned long>(at, keywords.count() - 1));
    else
      selectAfterRemoval(keywords, at);
    afterRemoval();
    updateControlStates();
    return 1;
  }
  if (id == indicators.id() && chosen) {
    // The option indicators of the selected keyword, in the modal dialog.
    openIndicatorsDialog(chosen);
    fill();
    return 1;
  }
  return 0;
}

int KeywordListPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  fill();
  // A keyword created or changed is selected; after a removal the entry
  // that took its place stays selected; any other refresh of the node's
  // keywords starts on the first entry.
  if (selectFirstOnRefresh &&
      (id == kFullRefresh || id == kKeywordCreated || id == kKeywordDeleted || id == kKeywordChanged)) {
    auto* changed = data && (id == kKeywordCreated || id == kKeywordChanged) ? static_cast<ND_Keyword*>(data->data) : nullptr;
    if (changed && changed == selectedKeyword()) {
      // The page's own add or change: selected already.
    } else if (changed && std::find(sequence.begin(), sequence.end(), changed) != sequence.end())
      selectKeyword(changed);
    else if (!sequence.empty() && (id != kKeywordDeleted || !selectedKeyword()))
      keywords.select(0);
    afterRefill();
    updateControlStates();
  }
  return 1;
}

// ---- colour buttons ---------------------------------------------------------------

PageColorButtons::PageColorButtons(unsigned long id, KeywordListPage& page, bool withNone)
    : VColorButtons(id, &page, &page, withNone ? pageText(kNoColorLabel) : IString()), page(page) {}

void PageColorButtons::buttonLatched(short) {
  if (!page.isFilling()) page.updateControlStates();
}

FieldColorPage::FieldColorPage(IWindow* parent, AnyNode& node) : KeywordListPage(pageid::colors, parent, node, TK_COLOR) {
  selectFollowing = true;
  selectFirstOnRefresh = true;
  helpId_ = kColorsHelp;
  label(kColorsLabel, 2, 2);
  colors = new PageColorButtons(789, *this, false);
  owned.emplace_back(colors);
  addToCell(colors, 2, 3, 5, 1);
  placeList(5);
  relay.onSelect = [this](IWindow* control) {
    if (control == &keywords) {
      if (ND_Keyword* keyword = selectedKeyword()) latch(KeywordNode(keyword).colorParm());
      updateControlStates();
      return 1;
    }
    return 0;
  };
  fill();
}

void FieldColorPage::afterRemoval() { colors->unlatchAll(); }

void FieldColorPage::enableFlyOverHelp(int on) {
  KeywordListPage::enableFlyOverHelp(on);
  if (colors) colors->enableTooltips(on);
}

short FieldColorPage::latched() const { return colors->getLatchedButton(); }

void FieldColorPage::latch(short code) {
  colors->refreshButtons(code);
}

ND_Keyword* FieldColorPage::existing(short code) {
  for (ND_Keyword* keyword : sequence)
    if (KeywordNode(keyword).colorParm() == code) return keyword;
  return nullptr;
}

void FieldColorPage::updateControlStates() {
  clearPageMessage();
  const short code = latched();
  const bool fresh = code && !existing(code);
  const bool chosen = selectedKeyword() != nullptr;
  add.enable(fresh);
  // With no entry selected, Change gives the first keyword the colour.
  change.enable(fresh && !sequence.empty());
  remove.enable(chosen);
  indicators.enable(chosen);
}

int FieldColorPage::mayWrite(unsigned long) {
  const short code = latched();
  if (!code) return 0;
  if (existing(code)) {
    showPageMessage(pagemsg::colorExists);
    return 0;
  }
  return 1;
}

void FieldColorPage::writeValue(ND_Keyword* keyword, int) { KeywordNode(keyword).setColorParm(latched()); }

// ---- display attributes -----------------------------------------------------

const std::vector<AttributeButtonBar::Box>& ButtonGroupToolBar::displayAttributes() {
  // Made in this order; the window ids give RI 406, HI 407, UL 408, ND 409.
  static const std::vector<Box> boxes = {{404, "BL", 0x0002, 3043}, {405, "CS", 0x0020, 3044},
                                         {407, "HI", 0x0004, 3045}, {409, "ND", 0x0040, 3046},
                                         {406, "RI", 0x0010, 3048}, {408, "UL", 0x0001, 3049},
                                         {410, "PC", 0x0100, 3047}};
  return boxes;
}

const std::vector<AttributeButtonBar::Box>& FourButtonGroupToolBar::fieldAttributes() {
  static const std::vector<Box> boxes = {{783, "MDT", 0x0400, 3052}, {784, "OID", 0x0800, 3053},
                                         {785, "PR", 0x0080, 3051}, {786, "SP", 0x0200, 3054}};
  return boxes;
}

namespace {
std::vector<AttributeButtonBar::Box> displayAttributeButtons(int withCursor) {
  std::vector<AttributeButtonBar::Box> boxes = ButtonGroupToolBar::displayAttributes();
  if (!withCursor) boxes.pop_back();
  return boxes;
}
}  // namespace

ButtonGroupToolBar::ButtonGroupToolBar(IWindow* parent, int withCursor)
    : AttributeButtonBar(parent, displayAttributeButtons(withCursor), true) {}

FourButtonGroupToolBar::FourButtonGroupToolBar(IWindow* parent) : AttributeButtonBar(parent, fieldAttributes(), false) {}

AttributeButtonBar::AttributeButtonBar(IWindow* parent, const std::vector<Box>& table, bool flyTexts)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent), table_(table) {
  flyOver.setFlyTextStringTableOffset(LumoToolBar::flyTextOffset);
  flyOver.setLongStringTableOffset(LumoToolBar::longTextOffset);
  unsigned long column = 1;
  for (const Box& b : table) {
    auto box = std::make_unique<ILatchButton>(b.id, this, this, b.bitmap, IString(b.name));
    addToCell(box.get(), column++, 1);
    if (flyTexts) setFlyText(&flyOver, box->handle(), b.bitmap, 0);
    boxes.emplace_back(b.bit, std::move(box));
  }
  // The buttons stand side by side; the room left goes behind them.
  setColumnWidth(column, 0, true);
  flyOver.handleEventsFor(this);
  relay.serveOwner(this);
  relay.onCommand = [this](unsigned long id) {
    for (const Box& b : table_)
      if (b.id == id) {
        if (!updating) applyChanges();
        return 1;
      }
    return 0;
  };
}

AttributeButtonBar::~AttributeButtonBar() { enableFlyOverHelp(0); }

void AttributeButtonBar::enableFlyOverHelp(int on) {
  if (on && !flyOverOn) flyOver.handleEventsFor(this);
  if (!on && flyOverOn) flyOver.stopHandlingEventsFor(this);
  flyOverOn = on ? 1 : 0;
}

void AttributeButtonBar::applyChanges() {
  if (changed) changed();
}

PageButtonGroupToolBar::PageButtonGroupToolBar(KeywordListPage& page, int withCursor)
    : ButtonGroupToolBar(&page, withCursor), page(page) {}

void PageButtonGroupToolBar::applyChanges() {
  ButtonGroupToolBar::applyChanges();
  if (!page.isFilling()) page.updateControlStates();
}

PageFieldAttributeGroup::PageFieldAttributeGroup(KeywordListPage& page) : FourButtonGroupToolBar(&page), page(page) {}

void PageFieldAttributeGroup::applyChanges() {
  FourButtonGroupToolBar::applyChanges();
  if (!page.isFilling()) page.updateControlStates();
}

unsigned short AttributeButtonBar::value() const {
  unsigned short bits = 0;
  for (const auto& entry : boxes)
    if (entry.second->isLatched()) bits = static_cast<unsigned short>(bits | entry.first);
  return bits;
}

void AttributeButtonBar::setValue(unsigned short bits) {
  // One change for the whole value, not one for each button.
  updating = 1;
  for (auto& entry : boxes) entry.second->setLatched((bits & entry.first) != 0);
  updating = 0;
  applyChanges();
}

ILatchButton* AttributeButtonBar::box(unsigned short bit) {
  for (auto& entry : boxes)
    if (entry.first == bit) return entry.second.get();
  return nullptr;
}

IString AttributeButtonBar::flyText(unsigned short bit) {
  ILatchButton* button = box(bit);
  return button ? flyOver.flyText(*button) : IString();
}

DisplayAttributesPage::DisplayAttributesPage(IWindow* parent, AnyNode& node, unsigned long pageId)
    : KeywordListPage(pageId, parent, node, TK_DSPATR),
      valueButton(byValueId, this, this, IRectangle(), pageText(kAttributeValuesLabel)),
      fieldButton(byFieldId, this, this, IRectangle(), pageText(kAttributeFieldChoice)),
      fieldNames(attributeFieldId, this, this, IRectangle(), IComboBox::dropDown) {
  selectFollowing = true;
  selectFirstOnRefresh = true;
  helpId_ = kAttributesHelp;
  label(kAttributesHeading, 2, 2);
  display = std::make_unique<PageButtonGroupToolBar>(*this, 1);
  addToCell(display.get(), 2, 3, 3, 1);
  addToCell(&valueButton, 2, 5);
  addToCell(&fieldButton, 2, 6);
  addToCell(&fieldNames, 4, 6);
  fieldNames.setLimit(10);
  fillFieldNames();
  relay.watch(&fieldNames);
  // The attributes only an input-capable named field has, shown while its
  // usage allows them.
  if (const anynode* own = node.pnode();
      own && own->nodeType == NT_FIELD && !FieldNode(reinterpret_cast<ND_Field*>(node.pnode())).isUnnamedConstantField()) {
    inputHeading = label(kInputAttributesHeading, 5, 2);
    field = std::make_unique<PageFieldAttributeGroup>(*this);
    addToCell(field.get(), 2, 4, 3, 1);
    showInputAttributes();
  }
  placeList(8);
  relay.onSelect = [this](IWindow* control) {
    if (filling) return 0;
    unlistedName = IString();
    if (control == &keywords) {
      clearPageMessage();
      selected();
      return 1;
    }
    if (control == &valueButton && valueButton.isSelected()) {
      enableAttributeControls(1);
      display->setValue(selectedAttributeBits());
      if (field) field->setValue(selectedAttributeBits());
      updateControlStates();
      return 1;
    }
    if ((control == &fieldButton && fieldButton.isSelected()) || control == &fieldNames) {
      enableAttributeControls(0);
      if (!fieldNames.text().length() && fieldNames.count()) fieldNames.select(0);
      clearPageMessage();
      if (!chosenField().length()) showPageMessage(pagemsg::emptyName);
      updateControlStates();
      return 1;
    }
    return 0;
  };
  relay.onEdit = [this](IWindow* control) {
    if (control == &fieldNames) {
      unlistedName = IString();
      updateControlStates();
    }
    return 0;
  };
  enableAttributeControls(1);
  fill();
}

ND_Keyword* DisplayAttributesPage::addDspatrKeyword(unsigned long position) {
  ND_Keyword* keyword = insertKeyword(position);
  // Made here, it continues no keyword read from the field's source line.
  if (keyword) std::memset(keyword->linenum, 0, sizeof keyword->linenum);
  return keyword;
}

void DisplayAttributesPage::fillFieldNames() {
  // The record's program-to-system fields can carry the attributes: one
  // character of usage P.
  const IString typed = fieldNames.text();
  fieldNames.removeAll();
  if (const anynode* own = node.pnode(); own && own->nodeType == NT_FIELD)
    if (ND_Record* record = reinterpret_cast<const ND_Field*>(own)->fieldRecord)
      for (void* f = QryFirst(record, NT_FIELD); f; f = QryNxt(f)) {
        FieldNode each(static_cast<ND_Field*>(f));
        const char type = static_cast<ND_Field*>(f)->fieldShiftChar;
        const bool character = type == 'A' || type == ' ' || type == '\xFF' || type == 0;
        if (each.fieldUsage() == 'P' && character && each.length() == 1 && each.name().length())
          fieldNames.addAsLast(each.name());
      }
  if (typed.length()) fieldNames.setText(typed);
}

void DisplayAttributesPage::showInputAttributes() {
  if (!field) return;
  const char usage = FieldNode(reinterpret_cast<ND_Field*>(node.pnode())).fieldUsage();
  const bool input = usage == 'I' || usage == 'B' || usage == 'H';
  field->show(input);
  if (inputHeading) inputHeading->show(input);
}

int DisplayAttributesPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (id == kFullRefresh || id == kFieldAdded || id == kFieldNamed || id == kFieldDropped || id == kUsageChanged)
    fillFieldNames();
  if (id == kFullRefresh || id == kUsageChanged) showInputAttributes();
  return KeywordListPage::refreshPage(id, data);
}

void DisplayAttributesPage::afterRefill() {
  // Without a keyword the attributes are chosen by their buttons; else the
  // first entry's selection sets the choice.
  if (sequence.empty()) enableAttributeControls(1);
}

void DisplayAttributesPage::afterRemoval() {
  if (sequence.empty()) enableAttributeControls(1);
}

void DisplayAttributesPage::enableFlyOverHelp(int on) {
  KeywordListPage::enableFlyOverHelp(on);
  display->enableFlyOverHelp(on);
  if (field) field->enableFlyOverHelp(on);
}

void DisplayAttributesPage::takeFocus() {
  if (fieldButton.isSelected())
    fieldButton.setFocus();
  else
    setFocus();
}

void DisplayAttributesPage::enableAttributeControls(int values) {
  valueButton.select(values != 0);
  fieldButton.select(values == 0);
  fieldNames.enable(values == 0);
  display->enable(values != 0);
  if (field) field->enable(values != 0);
}

IString DisplayAttributesPage::chosenField() const {
  IString name = fieldNames.text();
  name.strip();
  name.upperCase();
  return name;
}

// The model keeps each value of "DSPATR(RI PC)" as a keyword record of its
// own, from the same source line (or marked as continuing the one before).
bool DisplayAttributesPage::continues(const ND_Keyword* head, const ND_Keyword* k) {
  if (k->token != head->token) return false;
  if (k->attachedToPrev) return true;
  return head->linenum[0] && std::strncmp(head->linenum, k->linenum, sizeof head->linenum) == 0;
}

unsigned short DisplayAttributesPage::bitsOf(ND_Keyword* head) {
  unsigned short bits = 0;
  for (ND_Keyword* part : partsOf(head)) bits = static_cast<unsigned short>(bits | KeywordNode(part).dspatrParm());
  return bits;
}

IString DisplayAttributesPage::entryText(ND_Keyword* head) {
  // The head's text up to its parenthesis (indicators, name), then every
  // attribute of the entry in the order the source writes them.
  const std::string text = KeywordNode(head).asText().c_str();
  const size_t open = text.find('(');
  std::string out = open == std::string::npos ? text + "(" : text.substr(0, open + 1);
  // Attributes from a program-to-system field show its name.
  if (head->firstParm && head->firstParm->parmType == PAR_PROGRAM_FIELD) return IString(out + parameterText(head->firstParm) + ")");
  const unsigned short bits = bitsOf(head);
  static const std::pair<unsigned short, const char*> writeOrder[] = {
      {0x0002, "BL"}, {0x0020, "CS"}, {0x0004, "HI"}, {0x0040, "ND"},  {0x0010, "RI"}, {0x0001, "UL"},
      {0x0100, "PC"}, {0x0400, "MDT"}, {0x0800, "OID"}, {0x0080, "PR"}, {0x0200, "SP"}};
  const char* sep = "";
  for (const auto& [bit, name] : writeOrder)
    if (bits & bit) {
      out += sep;
      out += name;
      sep = " ";
    }
  return IString(out + ")");
}

void DisplayAttributesPage::selected() {
  ND_Keyword* keyword = selectedKeyword();
  if (!keyword) return;
  if (ND_Parm* first = keyword->firstParm; first && first->parmType == PAR_PROGRAM_FIELD) {
    // The attributes come from a program-to-system field.
    std::string name = parameterText(first);
    if (!name.empty() && name[0] == '&') name.erase(0, 1);
    const unsigned long at = fieldNames.locateText(IString(name));
    if (at != IBaseListControl::notFound) {
      fieldNames.select(at);
    } else {
      fieldNames.setText(IString(name));
      const anynode* own = node.pnode();
      ND_Record* record = own && own->nodeType == NT_FIELD ? reinterpret_cast<const ND_Field*>(own)->fieldRecord : nullptr;
      showPageMessage(kMsgAttributeFieldUnknown, IString(name), record ? RecordNode(record).name() : IString());
    }
    enableAttributeControls(0);
    updateControlStates();
    return;
  }
  enableAttributeControls(1);
  const unsigned short bits = bitsOf(keyword);
  display->setValue(bits);
  if (field) field->setValue(bits);
  updateControlStates();
}

unsigned short DisplayAttributesPage::allAttributeBits() {
  unsigned short bits = 0;
  for (ND_Keyword* keyword : sequence) bits = static_cast<unsigned short>(bits | bitsOf(keyword));
  return bits;
}

unsigned short DisplayAttributesPage::selectedAttributeBits() {
  ND_Keyword* keyword = selectedKeyword();
  return keyword ? bitsOf(keyword) : 0;
}

unsigned short DisplayAttributesPage::attributeBits() {
  return static_cast<unsigned short>(display->value() | (field ? field->value() : 0));
}

void DisplayAttributesPage::updateControlStates() {
  const bool chosen = selectedKeyword() != nullptr;
  remove.enable(chosen);
  indicators.enable(chosen);
  if (fieldButton.isSelected()) {
    // A name the box does not offer must be one a new field of the record
    // may take.
    const IString name = chosenField();
    unsigned message = name.length() ? 0 : static_cast<unsigned>(pagemsg::emptyName);
    if (!message && fieldNames.locateText(name) == IBaseListControl::notFound && node.isNameValid(name, &message))
      node.isNameUnique(name, &message);
    if (message)
      showPageMessage(message, name);
    else if (unlistedName.length())
      // The name just written is not one of the record's program fields.
      showPageMessage(kMsgAttributeFieldAdded, unlistedName);
    else
      clearPageMessage();
    // A field that sets the attributes already is not added again.
    const bool usable = message == 0, used = usable && attributeFieldUsed(name);
    add.enable(usable && !used);
    change.enable(chosen && usable && !used);
    return;
  }
  const unsigned short bits = attributeBits();
  const bool newBits = (bits & ~allAttributeBits()) != 0;
  // Without new bits, the choice changes the selected keyword only when it
  // leaves out one of that keyword's bits.
  const bool changes =
      chosen && !newBits && bits != 0 && (selectedAttributeBits() & static_cast<unsigned short>(~bits)) != 0;
  if (newBits || changes) clearPageMessage();
  add.enable(newBits);
  change.enable(chosen && (newBits || changes));
}

bool DisplayAttributesPage::attributeFieldUsed(const IString& name) {
  const std::string wanted = "&" + name.str();
  for (ND_Keyword* k : sequence)
    for (ND_Parm* p = k ? k->firstParm : nullptr; p; p = p->next)
      if (p->parmType == PAR_PROGRAM_FIELD && IString::strip(IString(parameterText(p))).str() == wanted) return true;
  return false;
}

int DisplayAttributesPage::mayWrite(unsigned long id) {
  // A new keyword carries only the attributes the field does not have yet.
  if (!fieldButton.isSelected()) return (id == addId ? attributeBits() & ~allAttributeBits() : attributeBits()) != 0;
  const IString name = chosenField();
  unsigned message = name.length() ? 0 : static_cast<unsigned>(pagemsg::emptyName);
  if (!message) {
    kwFieldNameValidation check(0, nullptr);
    message = static_cast<unsigned>(check.validate(name));
  }
  if (message) showPageMessage(message, name);
  return message ? 0 : 1;
}

void DisplayAttributesPage::writeValue(ND_Keyword* keyword, int isNew) {
  KeywordNode node(keyword);
  if (!fieldButton.isSelected()) {
    // The new keyword holds no bits yet: the others' bits are the field's.
    node.setDspatrParm(isNew ? static_cast<unsigned short>(attributeBits() & ~allAttributeBits()) : attributeBits());
    return;
  }
  const IString name = chosenField();
  if (fieldNames.locateText(name) == IBaseListControl::notFound) {
    // Offered from now on; the message follows when the buttons are set.
    fieldNames.addAsLast(name);
    unlistedName = name;
  }
  node.stripParameters();
  node.createParameter(static_cast<par_type>(PAR_PROGRAM_FIELD), ("&" + name.str()).c_str(), 0);
}
