#include "forms/formclient/design/designtools.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "forms/formclient/design/colorbutton.h"
#include "forms/formclient/design/designmodel.h"
#include "forms/formclient/design/designpage.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/namedfield.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/sizedkeywords.h"
#include "forms/formshell/formshell.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/formshell/lumotoolbar.h"
#include "forms/formclient/design/layoutlines.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/strings.h"

IString designLabel(unsigned long id, const char* fallback) {
  std::string text = id ? RString::orEmpty(static_cast<unsigned>(id)).str() : std::string();
  std::string out;
  for (char c : text)
    if (c != '~') out += c;
  if (const size_t tab = out.find('\t'); tab != std::string::npos) out.resize(tab);
  return IString(out.empty() ? std::string(fallback) : out);
}

namespace {

// The label of a display file's number field, from the resource library;
// the subfile fields fall back on their keywords' names.
IString numberLabel(unsigned long id) {
  const char* keyword = id == DesignPalette::sflsizField   ? "SFLSIZ"
                        : id == DesignPalette::sflpagField ? "SFLPAG"
                        : id == DesignPalette::sfllinField ? "SFLLIN"
                                                           : "";
  return designLabel(id, keyword);
}

// The control of a map by its window id, or null.
template <class Map>
auto* controlOf(const Map& controls, unsigned long id) {
  const auto it = controls.find(id);
  return it == controls.end() ? nullptr : it->second.get();
}

// A number field holding a value it cannot take shows it in the highlight
// colours until a valid value is typed or shown.
void markInError(ISpinButton& field, bool error) {
  if (error) field.setBackgroundColor(IColor(255, 255, 160)).setForegroundColor(IColor(160, 0, 0));
  else field.resetColors();
}

struct ToolRow {
  unsigned long first, second;  // 0: none; a row of 0 and 0 is a spacer
};

}  // namespace

// ---- tool buttons ------------------------------------------------------------------------------

// The first mouse button let go over the button clicks it; the button's
// command comes after this.
struct DesignToolButton::MouseWatch : IMouseHandler {
  explicit MouseWatch(DesignToolButton& button) : button(button) { handleEventsFor(&button); }
  ~MouseWatch() override { stopHandlingEventsFor(&button); }
  MouseWatch(const MouseWatch&) = delete;
  MouseWatch& operator=(const MouseWatch&) = delete;
  bool mouseClicked(IMouseClickEvent& event) override {
    if (event.mouseButton() != IMouseClickEvent::button1) return false;
    const IPoint at = event.mousePosition();
    const ISize extent = button.size();
    button.clickedByMouse = event.mouseAction() == IMouseClickEvent::up && at.x() >= 0 && at.y() >= 0 &&
                            at.x() < extent.width() && at.y() < extent.height();
    return false;
  }
  DesignToolButton& button;
};

DesignToolButton::DesignToolButton(unsigned long id, IWindow* parent, const IString& text)
    : IPushButton(id, parent, parent, IRectangle(), text), label(text), watch(std::make_unique<MouseWatch>(*this)) {
  setMinimumSize(ISize(minimumWidth, minimumHeight));
}

DesignToolButton::~DesignToolButton() = default;

bool DesignToolButton::takeMouseClick() { return std::exchange(clickedByMouse, false); }

void DesignToolButton::latch(bool down) {
  if (down == latched) return;
  latched = down;
  // The latched button shows it in its face.
  setText(down ? IString("[" + label.str() + "]") : label);
}

// ---- palette -----------------------------------------------------------------------------------

DesignPalette::DesignPalette(DesignPage& owner, IWindow* parent, bool printerFile)
    : IMultiCellCanvas(3097, parent, parent), page(owner), printer(printerFile) {
  ICommandHandler::handleEventsFor(this);
  IEditHandler::handleEventsFor(this);
}

// The palette's number fields: the focus leaving one, Enter in it and the
// end of its spin (told to the palette) hand it to the palette.
struct DesignPalette::NumberEntries : IHandler {
  explicit NumberEntries(DesignPalette& palette) : palette(palette) {
    for (auto& [id, field] : palette.numbers) handleEventsFor(field.get());
    handleEventsFor(&palette);
  }
  ~NumberEntries() override {
    stopHandlingEventsFor(&palette);
    for (auto& [id, field] : palette.numbers) stopHandlingEventsFor(field.get());
  }
  NumberEntries(const NumberEntries&) = delete;
  NumberEntries& operator=(const NumberEntries&) = delete;
  bool dispatchHandlerEvent(IEvent& event) override {
    const unsigned long id = event.eventId();
    if (event.window() == &palette) {
      if (id != IMessageId::command || event.parameter2().asUnsignedLong() == 0) return false;
      IControlEvent control(event);
      const unsigned long code = control.notificationCode();
      if (code == IControlEvent::spinEnd) leftAt(control.controlWindow());
      if (code == IControlEvent::spinUp || code == IControlEvent::spinDown)
        stepped(control.controlWindow(), code == IControlEvent::spinUp);
      return false;
    }
    if (id == IMessageId::killFocus ||
        (id == IMessageId::keyDown && event.parameter1().asUnsignedLong() == IKeyboardEvent::newLine))
      leftAt(event.window());
    return false;
  }
  // A step is told before it is taken: one from a limit (or from a typed
  // value beyond it) stops at the limit, and the designer sounds.
  void stepped(IWindow* window, bool up) {
    for (auto& [id, field] : palette.numbers)
      if (field.get() == window && !field->isReadOnly() &&
          (up ? field->value() >= field->upper() : field->value() <= field->lower()))
        makeSound(informationSound);
  }
  void leftAt(IWindow* window) {
    for (auto& [id, field] : palette.numbers)
      if (field.get() == window) palette.numberLeft(*field);
  }
  DesignPalette& palette;
};

DesignPalette::~DesignPalette() {
  numberEntries.reset();
  IEditHandler::stopHandlingEventsFor(this);
  ICommandHandler::stopHandlingEventsFor(this);
}

unsigned long DesignPalette::insertCommand(unsigned long id, bool printerFile) {
  struct Tool {
    unsigned long id, display, printer;
  };
  static const Tool tools[] = {
      {3100, 0, 4269},    {3101, 0, 4270},    {3102, 4264, 0},    {3104, 4266, 0},    {3110, 4277, 4277},
      {3111, 4278, 0},    {3112, 4283, 4283}, {3113, 4284, 4284}, {3114, 4281, 4281}, {3115, 4279, 4279},
      {3116, 4280, 4280}, {3119, 4285, 4285}, {3120, 4287, 4287}, {3121, 4288, 4288}, {3122, 4286, 4286},
      {3123, 4290, 0},    {3124, 4291, 0},    {3125, 0, 4289},    {3127, 1, 0},       {3141, 4383, 4383}};
  for (const Tool& t : tools)
    if (t.id == id) return printerFile ? t.printer : t.display;
  return 0;
}

int DesignPalette::build() {
  if (built) return built;
  try {
    keep = std::make_unique<ICheckBox>(keepTool, this, this, IRectangle(), designLabel(0, "Keep"));
    auto make = [this](unsigned long id) {
      const unsigned long command = insertCommand(id, printer);
      buttons[id] = std::make_unique<DesignToolButton>(
          id, this, designLabel(command > 1 ? command : 0, id == selectionTool ? "Select" : "Special"));
    };
    for (unsigned long id : {3099ul, 3110ul, 3115ul, 3116ul, 3114ul, 3113ul, 3112ul, 3141ul, 3119ul, 3122ul,
                             3120ul, 3121ul})
      make(id);
    setColumnWidth(1, 2);
    setColumnWidth(2, 5);
    setColumnWidth(3, 0, true);
    setColumnWidth(4, 4);
    setColumnWidth(6, 4);
    setRowHeight(1, 4);
    addToCell(keep.get(), 3, 2);
    addToCell(buttons[selectionTool].get(), 5, 2);
    setRowHeight(3, 4);
    std::vector<ToolRow> rows;
    if (printer) {
      for (unsigned long id : {3100ul, 3101ul, 3125ul}) make(id);
      rows = {{3100, 3101}, {0, 0}, {3110, 0}, {3115, 3116}, {3114, 3113}, {3112, 3141}, {0, 0},
              {3119, 3122}, {3120, 3121}, {3125, 0}, {0, 0}};
    } else {
      for (unsigned long id : {3102ul, 3104ul, 3111ul, 3123ul, 3124ul, 3127ul}) make(id);
      rows = {{3102, 3104}, {0, 0}, {3110, 3111}, {3115, 3116}, {3114, 3113}, {3112, 3141}, {0, 0},
              {3119, 3122}, {3120, 3121}, {3123, 3124}, {0, 0}, {3127, 0}, {0, 0}};
    }
    unsigned long row = 4;
    for (const ToolRow& r : rows) {
      if (!r.first) {
        setRowHeight(row++, 4);
        continue;
      }
      addToCell(buttons[r.first].get(), 2, row, 2, 1);
      if (r.second) addToCell(buttons[r.second].get(), 5, row);
      ++row;
    }
    // A display file's number fields have their labels in the first tool
    // column; the printer file's instances field stands alone across the
    // tool columns.
    labels.clear();
    auto place = [&](std::unique_ptr<ISpinButton> field, bool labelled) {
      field->setMinimumSize(ISize(46, 22));
      field->setFont(CommonView::defaultFont());
      field->setArrowsPastLimits(true);
      if (labelled) {
        labels.push_back(std::make_unique<IStaticText>(0, this, this, IRectangle(), numberLabel(field->id())));
        addToCell(labels.back().get(), 2, row);
        addToCell(field.get(), 5, row++);
      } else {
        addToCell(field.get(), 2, row++, 4, 1);
      }
      numbers[field->id()] = std::move(field);
    };
    // The subfile control values of the current record (display files).
    if (!printer) {
      for (unsigned long id : {sflsizField, sflpagField, sfllinField}) {
        auto field = std::make_unique<ISpinButton>(id, this, this);
        field->setRange(0, 9999);
        // A page larger than the subfile can be typed, to be refused.
        if (id == sflpagField) field->setTypedRange(1, 9999);
        subfileCells.push_back({id, row, nullptr});
        place(std::move(field), true);
        subfileCells.back().label = labels.back().get();
      }
    }
    // The current record's sample instances.
    {
      auto field = std::make_unique<ISpinButton>(instancesField, this, this);
      field->setRange(1, sampleinstances::maximum);
      field->setTypedRange(0, 9999);
      place(std::move(field), !printer);
    }
    numberEntries = std::make_unique<NumberEntries>(*this);
    // What is left of the height stays below the controls.
    setRowHeight(row, 0, true);
    buttons[selectionTool]->latch(true);
    built = 1;
  } catch (const IException&) {
    built = 0;
  }
  refresh();
  return built;
}

DesignToolButton* DesignPalette::button(unsigned long id) const { return controlOf(buttons, id); }
ISpinButton* DesignPalette::numberField(unsigned long id) const { return controlOf(numbers, id); }

int DesignPalette::choose(unsigned long id) {
  DesignToolButton* chosen = button(id);
  if (!chosen) return 0;
  for (auto& [other, b] : buttons) b->latch(other == id);
  tool = id;
  return 1;
}

int DesignPalette::backToSelectionTool(int force) {
  if (!Settings::isPaletteOn()) return 0;
  if (!force && keep && keep->isSelected()) return 1;
  tool = selectionTool;
  for (auto& [id, b] : buttons) b->latch(id == selectionTool);
  return 1;
}

void DesignPalette::enableTools() {
  if (!built) return;
  ND_Record* record = page.model() ? page.model()->currentRecord() : nullptr;
  const bool e = record != nullptr;
  for (unsigned long id : recordTools(printer))
    if (DesignToolButton* b = button(id)) b->enable(e);
  // The reference list needs a host server for the database files.
  if (DesignToolButton* list = button(3141)) list->enable(e && page.serverActive());
  if (printer || !record) return;
  RecordNode node(record);
  // A subfile record holds no constants, dates, times or special objects;
  // a message subfile's control record no special object.
  if (node.isSFL()) {
    for (unsigned long id : {3111ul, 3120ul, 3121ul, 3127ul}) button(id)->enable(false);
  } else if (node.isSFLMSGCTL()) {
    button(3127)->enable(false);
  }
}

namespace {

// The subfile control record whose values the palette shows: the current
// record itself, or a subfile record's control record.
ND_Record* subfileControlOf(ND_Record* record) {
  if (!record) return nullptr;
  RecordNode node(record);
  if (node.isSFLCTL()) return record;
  ND_Record* control = node.isSFL() ? node.relatedSFLCTL() : nullptr;
  return control && RecordNode(control).isSFLCTL() ? control : nullptr;
}

// The parameter kinds of the subfile values.
par_type subfileValueKind(tokens token) {
  return static_cast<par_type>(token == TK_SFLSIZ ? 59 : token == TK_SFLPAG ? 58 : 12);
}

}  // namespace

void DesignPalette::refresh() {
  enableTools();
  if (numbers.empty()) return;
  refused.clear();
  refreshing = 1;
  if (ISpinButton* instances = numberField(instancesField)) {
    ND_Record* record = page.model() ? page.model()->currentRecord() : nullptr;
    instances->enable(record != nullptr);
    instances->spinTo(sampleinstances::countOf(record));
    markInError(*instances, false);
  }
  if (printer) {
    refreshing = 0;
    return;
  }
  arrangeSubfileFields();
  ND_Record* current = page.model() ? page.model()->currentRecord() : nullptr;
  if (!current) {
    // Nothing to show without a current record.
    for (unsigned long id : {sflsizField, sflpagField, sfllinField}) {
      ISpinButton& field = *numbers[id];
      field.setRange(0, 0);
      field.spinTo(0);
      field.enable(false);
    }
    refreshing = 0;
    return;
  }
  ND_Record* control = subfileControlOf(current);
  std::unique_ptr<RecordNode> node(control ? new RecordNode(control) : nullptr);
  const unsigned size = DesignModel::displaySize();
  const tokens keywords[] = {TK_SFLSIZ, TK_SFLPAG, TK_SFLLIN};
  const unsigned long ids[] = {sflsizField, sflpagField, sfllinField};
  for (int i = 0; i < 3; ++i) {
    ISpinButton& field = *numbers[ids[i]];
    ND_Keyword* keyword = node ? sizedkw::effectiveKeyword(*node, keywords[i], size, true) : nullptr;
    if (ids[i] == sflsizField) field.setRange(1, 9999);
    // SFLPAG up to the subfile size shown just before it (1 while that
    // shows none); any page while the spin is off.
    if (ids[i] == sflpagField)
      field.setRange(1, node ? std::max(1L, numbers[sflsizField]->value()) : 9999);
    // Up to 77 columns between the copies on the 24 x 80 size shown, 129 on
    // the 27 x 132 one.
    if (ids[i] == sfllinField) field.setRange(0, size == 0 ? 77 : 129);
    // A value no keyword serves yet can be given on the size shown.
    field.enable(node != nullptr);
    if (!loadValue(field, keyword)) field.spinTo(0);
    markInError(field, false);
  }
  refreshing = 0;
}

int DesignPalette::arrangeSubfileFields() {
  if (printer || subfileCells.empty()) return 0;
  ND_Record* record = page.model() ? page.model()->currentRecord() : nullptr;
  const unsigned type = record ? RecordNode(record).recordType() : 4;
  const bool belong = type == REC_SFL || (type == REC_SFLCTL && !Settings::showActiveRecordOnly());
  if (belong == (subfilePlaced != 0)) return subfilePlaced;
  for (const SubfileCell& cell : subfileCells) {
    ISpinButton* field = numberField(cell.id);
    if (!field) continue;
    if (belong) {
      addToCell(cell.label, 2, cell.row);
      addToCell(field, 5, cell.row);
      cell.label->show();
      field->show();
    } else {
      removeFromCell(cell.label);
      removeFromCell(field);
      cell.label->hide();
      field->hide();
    }
  }
  subfilePlaced = belong ? 1 : 0;
  return subfilePlaced;
}

int DesignPalette::loadValue(ISpinButton& field, ND_Keyword* keyword) {
  if (!keyword || !keyword->firstParm) return 0;
  field.spinTo(designNumber(keyword));
  return 1;
}

void DesignPalette::applyValue(tokens token, long value) {
  ND_Record* control = subfileControlOf(page.model() ? page.model()->currentRecord() : nullptr);
  if (!control) return;
  RecordNode node(control);
  const par_type kind = subfileValueKind(token);
  const unsigned size = DesignModel::displaySize();
  const int secondary = size != sizedkw::primarySize(node) ? 1 : 0;
  const auto number = static_cast<short>(value);
  if (token == TK_SFLLIN && value == 0) {
    // No spacing on the size shown: its own copy goes, or on the primary
    // size every copy.
    if (secondary) {
      sizedkw::makeSizeSpecific(node, token, kind, 0, 0);
    } else {
      while (ND_Keyword* k = node.findKeyword(token)) node.deleteKeyword(k, nullptr);
      // No copy is left for the other size either.
      sizedkw::cacheValue(control, token, 1 - size, 0);
    }
    sizedkw::cacheValue(control, token, size, 0);
    return;
  }
  if (ND_Keyword* spacing = token == TK_SFLLIN ? sizedkw::effectiveKeyword(node, token, size, true) : nullptr;
      spacing && KeywordNode(spacing).displaySizeCondition() == KeywordNode::kAllSizes) {
    // One spacing for both sizes stays one.
    KeywordNode(spacing).replaceParameter(number, kind, 1);
    if (sizedkw::effectiveKeyword(node, token, 1 - size, true) == spacing)
      sizedkw::cacheValue(control, token, 1 - size, number);
  } else if (!sizedkw::effectiveKeyword(node, token, size, !secondary)) {
    // The size shown gets a copy of its own; a new SFLLIN serves both sizes.
    if (secondary) {
      sizedkw::makeSizeSpecific(node, token, kind, number, 1);
    } else if (token == TK_SFLLIN && !node.findKeyword(token)) {
      if (ND_Keyword* made = node.createKeyword(token, 0, nullptr, 1)) KeywordNode(made).replaceParameter(number, kind, 1);
    } else {
      return;
    }
  } else {
    sizedkw::writeValueForSize(node, token, kind, number, secondary);
  }
  sizedkw::cacheValue(control, token, size, number);
  // A subfile page never holds more records than the subfile.
  if (token == TK_SFLSIZ)
    if (ND_Keyword* pageKeyword = sizedkw::effectiveKeyword(node, TK_SFLPAG, size, true);
        pageKeyword && designNumber(pageKeyword) > value) {
      KeywordNode(pageKeyword).replaceParameter(pageKeyword->firstParm, number, 1);
      sizedkw::cacheValue(control, TK_SFLPAG, size, number);
    }
}

bool DesignPalette::command(ICommandEvent& event) {
  const unsigned long id = event.commandId();
  DesignToolButton* clicked = button(id);
  if (!clicked) return false;
  const bool byMouse = clicked->takeMouseClick();
  guardedHandler([&] {
    // The reference list may have lost or found its host server since.
    if (DesignToolButton* list = button(3141)) {
      ND_Record* record = page.model() ? page.model()->currentRecord() : nullptr;
      list->enable(record != nullptr && page.serverActive());
    }
    // The current tool pressed again is applied at the caret.
    if (id == tool && id != selectionTool) page.area().toolSelected(id);
    else choose(id);
  });
  if (byMouse) page.area().setFocus();
  return true;
}

void DesignPalette::applyInstances(ISpinButton& field) {
  ND_Record* record = page.model() ? page.model()->currentRecord() : nullptr;
  if (!record) return;
  markInError(field, false);
  const int count = static_cast<int>(field.value());
  if (count == sampleinstances::countOf(record)) return;
  if (sampleinstances::setCount(record, count)) page.area().layout();
}

bool DesignPalette::edit(IControlEvent& event) {
  // A number field's value is taken when the user leaves it.
  return !refreshing && numberField(event.controlId()) != nullptr;
}

void DesignPalette::numberLeft(ISpinButton& field) {
  if (refreshing || !field.isEnabled()) return;
  const unsigned long id = field.id();
  if (!field.isInRange()) {
    // Refused once: Enter and then the focus leaving sound once for it.
    const auto before = refused.find(id);
    if (before != refused.end() && before->second == field.value()) return;
    refused[id] = field.value();
    markInError(field, true);
    makeSound(informationSound);
    return;
  }
  refused.erase(id);
  if (id == instancesField) {
    guardedHandler([&] { applyInstances(field); });
    return;
  }
  guardedHandler([&] {
    const tokens token = id == sflsizField ? TK_SFLSIZ : id == sflpagField ? TK_SFLPAG : TK_SFLLIN;
    ND_Record* control = subfileControlOf(page.model() ? page.model()->currentRecord() : nullptr);
    if (!control) return;
    markInError(field, false);
    RecordNode node(control);
    ND_Keyword* shown = sizedkw::effectiveKeyword(node, token, DesignModel::displaySize(), true);
    if (shown && designNumber(shown) == field.value()) return;
    applyValue(token, field.value());
    refresh();
  });
}

// ---- tool bar ----------------------------------------------------------------------------------

DesignToolBar::DesignToolBar(DesignPage& owner, IWindow* parent, bool printerFile)
    : IMultiCellCanvas(3036, parent, parent), page(owner), printer(printerFile) {
  recordNameCheck = std::make_unique<kwRecordNameValidation>(nullptr);
  fieldNameCheck = std::make_unique<kwFieldNameValidation>(0, nullptr);
  ICommandHandler::handleEventsFor(this);
  IEditHandler::handleEventsFor(this);
  ISelectHandler::handleEventsFor(this);
  setHelpId(28028);
}

DesignToolBar::~DesignToolBar() {
  nameEntries.reset();
  if (popUpPanel) ICommandHandler::stopHandlingEventsFor(popUpPanel.get());
  if (attributeButtons) ICommandHandler::stopHandlingEventsFor(attributeButtons.get());
  if (band) ICommandHandler::stopHandlingEventsFor(band.get());
  ISelectHandler::stopHandlingEventsFor(this);
  IEditHandler::stopHandlingEventsFor(this);
  ICommandHandler::stopHandlingEventsFor(this);
}

const std::vector<short>& DesignToolBar::colors(bool printerFile) {
  static const std::vector<short> display = {designcolor::defaultColor, designcolor::blue, designcolor::red,
                                             designcolor::pink, designcolor::green, designcolor::turquoise,
                                             designcolor::yellow, designcolor::white};
  static const std::vector<short> printed = {designcolor::defaultColor, designcolor::black, designcolor::blue,
                                             designcolor::red, designcolor::pink, designcolor::green,
                                             designcolor::turquoise, designcolor::yellow, designcolor::brown};
  return printerFile ? printed : display;
}

const std::vector<unsigned short>& DesignToolBar::attributes(bool printerFile) {
  static const std::vector<unsigned short> display = {designattr::HI, designattr::RI, designattr::UL, designattr::BL,
                                                      designattr::CS, designattr::ND, designattr::PR, designattr::PC};
  static const std::vector<unsigned short> printed = {designattr::HI, designattr::UL};
  return printerFile ? printed : display;
}

void DesignToolBar::showColour(short color) {
  const int number = colourNumberOf(color);
  if (colourFace && number >= 0) colourFace->setColour(static_cast<unsigned char>(number));
}

int DesignToolBar::colourNumberOf(short color) {
  const bool display = DDSModel::isDSPF() != 0;
  switch (color) {
    case designcolor::defaultColor: return display ? 4 : 7;
    case designcolor::white: return 0;
    case designcolor::neutral: return display ? 0 : 7;
    case designcolor::blue: case designcolor::red: case designcolor::pink: case designcolor::green:
    case designcolor::turquoise: case designcolor::yellow: case designcolor::brown: return color;
    default: return -1;
  }
}

IString DesignToolBar::colorName(short color) {
  switch (color) {
    case designcolor::blue: return IString("BLU");
    case designcolor::red: return IString("RED");
    case designcolor::pink: return IString("PNK");
    case designcolor::green: return IString("GRN");
    case designcolor::turquoise: return IString("TRQ");
    case designcolor::yellow: return IString("YLW");
    case designcolor::white: case designcolor::neutral: return IString("WHT");
    case designcolor::black: return IString("BLK");
    case designcolor::brown: return IString("BRN");
    default: return IString("*DFT");
  }
}

void DesignToolBar::showColors() {
  if (!popUp) {
    popUp = std::make_unique<IFrameWindow>(IString(), colorPopUp);
    popUpPanel = std::make_unique<IMultiCellCanvas>(colorPanel, popUp.get(), popUp.get());
    popUp->setClient(popUpPanel.get());
    unsigned long column = 1;
    for (short color : colors(printer)) {
      const unsigned long id = firstColor + static_cast<unsigned long>(color + 3);
      auto b = std::make_unique<DesignToolButton>(id, popUpPanel.get(), colorName(color));
      popUpPanel->addToCell(b.get(), column++, 1);
      popUpButtons.push_back(std::move(b));
    }
    // The colours' commands come to the tool bar.
    ICommandHandler::handleEventsFor(popUpPanel.get());
    popUp->sizeTo(ISize(long(column) * 48, 40));
  }
  // Open already, it comes to the front where it is.
  if (popUp->isVisible()) {
    popUp->bringToFront();
    return;
  }
  for (auto& b : popUpButtons) b->latch(false);
  // Over the colour button, in desktop coordinates.
  IPoint at = colourFace ? colourFace->position() : IPoint();
  for (IWindow* up = colourFace ? colourFace->parent() : nullptr; up; up = up->parent()) {
    // A scrolled port (the page's tool strip) shows its windows that far back.
    if (auto* port = dynamic_cast<IViewPort*>(up)) at = at - port->viewRectangle().topLeft();
    at = at + up->position();
  }
  popUp->moveTo(at);
  popUp->show();
}

unsigned long DesignToolBar::textLimitOf(long maximum) {
  unsigned long digits = 1;
  for (long m = maximum; m >= 10; m /= 10) ++digits;
  return digits;
}

int DesignToolBar::build() {
  if (built) return built;
  try {
    auto combo = [this](unsigned long id, long width, unsigned long column, unsigned long row, unsigned long span,
                        IComboBox::Kind kind) {
      auto box = std::make_unique<IComboBox>(id, this, this, IRectangle(), kind);
      box->setMinimumSize(ISize(width, 21));
      if (kind != IComboBox::readOnlyDropDown) box->setLimit(10);
      addToCell(box.get(), column, row, span, 1);
      combos[id] = std::move(box);
    };
    auto number = [this](unsigned long id, unsigned long column, unsigned long row) {
      auto field = std::make_unique<ISpinButton>(id, this, this);
      // A value beyond the object's range can be typed, to be refused.
      field->setTypedRange(0, 99999);
      field->setMinimumSize(ISize(52, 22));
      addToCell(field.get(), column, row);
      numbers[id] = std::move(field);
    };
    // The buttons are as wide as their short labels (latched ones add the
    // brackets); their fly-over help says what they do.
    auto fitLabel = [](DesignToolButton& button, const char* label) {
      const long width = std::max(26L, 7L * static_cast<long>(std::strlen(label) + 2) + 12);
      button.setMinimumSize(ISize(width, DesignToolButton::minimumHeight));
    };
    auto pushIn = [this, &fitLabel](IMultiCellCanvas& in, unsigned long id, const char* label, unsigned long column,
                                    unsigned long row) {
      buttons[id] = std::make_unique<DesignToolButton>(id, &in, IString(label));
      fitLabel(*buttons[id], label);
      in.addToCell(buttons[id].get(), column, row);
    };
    auto push = [this, &pushIn](unsigned long id, const char* label, unsigned long column, unsigned long row) {
      pushIn(*this, id, label, column, row);
    };
    auto& small = push;
    small(groupButton, "Grp", 2, 2);
    small(recordButton, "Rec", 4, 2);
    small(previousButton, "<", 7, 2);
    small(nextButton, ">", 8, 2);
    small(indicatorsButton, "Ind", 4, 4);
    small(renameButton, "Ren", 6, 2);
    combo(recordCombo, 115, 5, 2, 1, IComboBox::dropDown);
    combo(objectCombo, 84, 10, 2, 4, IComboBox::dropDown);
    nameEntries = std::make_unique<NameEntries>(*this);
    small(objectRenameButton, "Ren", 14, 2);
    combo(indicatorCombo, 157, 5, 4, 4, IComboBox::readOnlyDropDown);
    combo(shiftCombo, 31, 14, 4, 2, IComboBox::readOnlyDropDown);
    number(lengthField, 17, 2);
    number(decimalsField, 17, 4);
    push(charButton, "A", 10, 4);
    push(zonedButton, "S", 11, 4);
    push(floatButton, "F", 12, 4);
    push(dbcsButton, "O", 13, 4);
    // The kind's own controls, from column 19 on, lie in a band of their
    // own (its column c is the bar's column c + 18, its rows 1 to 3 the
    // bar's 2 to 4): on a page too narrow for one row the band goes below.
    band = std::make_unique<IMultiCellCanvas>(kindBand, this, this);
    ICommandHandler::handleEventsFor(band.get());
    IMultiCellCanvas& kind = *band;
    auto inBand = [&pushIn, &kind](unsigned long id, const char* label, unsigned long column, unsigned long row) {
      pushIn(kind, id, label, column - kBandColumn + 1, row - 1);
    };
    if (!printer) {
      inBand(inputButton, "I", 19, 2);
      inBand(outputButton, "O", 20, 2);
      inBand(bothButton, "B", 21, 2);
    }
    colourFace = std::make_unique<layoutdraw::ColorButton>(colorButton, band.get(), this);
    colourFace->setObjectName("colorbutton");
    kind.addToCell(colourFace.get(), (printer ? 19 : 23) - kBandColumn + 1, 1, printer ? 2 : 3, 1);
    // The conversion and the arrangements; on a printed page the line buttons.
    const unsigned long arrangeColumn = printer ? 27 : 29;
    inBand(convertButton, "Fld", printer ? 23 : 27, 2);
    static const char* const arrangeLabels[] = {"|<", "<>", ">|", "=", "][", "..."};
    for (unsigned long i = 0; i < 6; ++i) inBand(firstArrangeButton + i, arrangeLabels[i], arrangeColumn + i % 4, i < 4 ? 2 : 4);
    if (printer) {
      inBand(addLineButton, "+L", 22, 4);
      inBand(deleteLineButton, "-L", 24, 4);
    }
    // The attribute panel: one latching button per attribute.
    attributeButtons = std::make_unique<IMultiCellCanvas>(attributePanel, band.get(), this);
    kind.addToCell(attributeButtons.get(), 1, 3, printer ? 2 : 9, 1);
    ICommandHandler::handleEventsFor(attributeButtons.get());
    unsigned long column = 1;
    for (unsigned short bit : attributes(printer)) {
      const unsigned long id = firstAttribute + bit;
      static const std::map<unsigned short, const char*> names = {
          {designattr::HI, "HI"}, {designattr::RI, "RI"}, {designattr::UL, "UL"}, {designattr::BL, "BL"},
          {designattr::CS, "CS"}, {designattr::ND, "ND"}, {designattr::PR, "PR"}, {designattr::PC, "PC"}};
      buttons[id] = std::make_unique<DesignToolButton>(id, attributeButtons.get(), IString(names.at(bit)));
      fitLabel(*buttons[id], names.at(bit));
      attributeButtons->addToCell(buttons[id].get(), column++, 1);
    }
    for (unsigned long c : {1ul, 3ul, 9ul, 16ul, 18ul}) setColumnWidth(c, c == 1 ? 2 : 4);
    setColumnWidth(14, 21);
    // The kind's own columns (the bar's numbering): gaps of 4, the small
    // buttons' columns of 10.
    const std::vector<std::pair<unsigned long, unsigned long>> kindColumns =
        printer ? std::vector<std::pair<unsigned long, unsigned long>>{{20, 4}, {22, 10}, {23, 10}, {24, 10}, {25, 10}, {26, 4}}
                : std::vector<std::pair<unsigned long, unsigned long>>{{22, 10}, {23, 10}, {25, 10}, {26, 10}, {28, 4}};
    for (const auto& [c, width] : kindColumns) kind.setColumnWidth(c - kBandColumn + 1, width);
    kind.setRowHeight(2, 2);
    for (unsigned long r : {1ul, 3ul, 5ul}) setRowHeight(r, 2);
    // What is left of the width stays right of the controls.
    setColumnWidth(kBandColumn + 1, 0, true);
    placeBand(false);
    oneRowWidth = minimumSize().width();
    built = 1;
  } catch (const IException&) {
    built = 0;
  }
  selectionChanged(current);
  return built;
}

void DesignToolBar::placeBand(bool below) {
  removeFromCell(band.get());
  if (below) addToCell(band.get(), 2, 6, kBandColumn - 2, 1);
  else addToCell(band.get(), kBandColumn, 2, 1, 3);
  // The gap under the band, and none left where it was (the canvas keeps
  // its rows once made).
  if (below || bandBelow) {
    setRowHeight(6, below ? 0 : 1);
    setRowHeight(7, below ? 2 : 1);
  }
  bandBelow = below;
}

bool DesignToolBar::fitTo(long width) {
  if (!built || !band) return false;
  const bool below = width < oneRowWidth;
  if (below == bandBelow) return false;
  placeBand(below);
  return true;
}

const std::vector<unsigned long>& DesignPalette::recordTools(bool printerFile) {
  static const std::vector<unsigned long> display = {3111, 3123, 3124, 3127, 3110, 3115, 3116, 3114,
                                                     3112, 3141, 3113, 3119, 3122, 3120, 3121};
  static const std::vector<unsigned long> printed = {3125, 3110, 3115, 3116, 3114, 3112,
                                                     3141, 3113, 3119, 3122, 3120, 3121};
  return printerFile ? printed : display;
}

void DesignPalette::setTooltips(IFlyOverHelpHandler& handler, int style) {
  if (!built) return;
  for (unsigned long id : recordTools(printer))
    if (DesignToolButton* b = button(id)) setFlyText(&handler, b->handle(), id, style);
  handler.handleEventsFor(this);
}

void DesignPalette::stopTooltips(IFlyOverHelpHandler& handler) { handler.stopHandlingEventsFor(this); }

IComboBox* DesignToolBar::combo(unsigned long id) const { return controlOf(combos, id); }
ISpinButton* DesignToolBar::numberField(unsigned long id) const { return controlOf(numbers, id); }
DesignToolButton* DesignToolBar::button(unsigned long id) const { return controlOf(buttons, id); }

void DesignToolBar::setNumber(ISpinButton& field, long value, long minimum, long maximum) {
  // A range of one value shows it in a disabled field.
  field.enable(minimum < maximum);
  if (minimum >= maximum) maximum = minimum;
  field.setRange(minimum, maximum);
  // No more digits can be typed than the highest value has.
  field.setLimit(textLimitOf(maximum));
  field.spinTo(value);
  markInError(field, false);
  remembered[field.id()] = value;
}

void DesignToolBar::fillObjects() {
  IComboBox* objects = combo(objectCombo);
  if (!objects) return;
  objects->removeAll();
  objectItems.clear();
  ND_Record* shown = page.model() ? page.model()->currentRecord() : nullptr;
  for (void* f = shown ? QryFirst(shown, NT_FIELD) : nullptr; f; f = QryNxt(f)) {
    FieldNode field(static_cast<ND_Field*>(f));
    if (field.isUnnamedConstantField() || !field.isShowable()) continue;
    objects->addAsLast(field.name());
    objectItems.push_back(f);
  }
  if (!shown || printer) return;
  RecordNode record(shown);
  for (unsigned n = 0;; ++n) {
    const IString name = record.helpSpecificationName(n);
    if (name.str().empty()) break;
    objects->addAsLast(name);
    objectItems.push_back(record.helpSpecification(n));
  }
}

void DesignToolBar::fillRecords() {
  IComboBox* records = combo(recordCombo);
  if (!records) return;
  records->removeAll();
  DesignModel* model = page.model();
  if (!model) return;
  for (ND_RecLst* at = model->groupNode().firstRecord(); at; at = static_cast<ND_RecLst*>(QryNxt(at)))
    if (at->rlsRecord) records->addAsLast(RecordNode(at->rlsRecord).name());
  records->setText(page.area().currentRecordName());
  // A new name typed is checked against the other records of the one shown.
  ND_Record* shown = model->currentRecord();
  namedRecord = shown ? std::make_unique<RecordNode>(shown) : nullptr;
  recordNameCheck->setAnyNode(namedRecord.get());
}

std::vector<unsigned> DesignToolBar::shiftsOf(unsigned fieldType, bool displayFile) {
  struct Shift {
    unsigned item;
    bool displayOnly;
  };
  std::vector<Shift> all;
  switch (fieldType) {
    case FT_CHARACTER:
      all = {{0, false}, {10316, false}, {10315, true}, {10317, true}, {10320, true}, {10321, true}, {10322, true},
             {10323, true}};
      break;
    case FT_ZONED: all = {{0, false}, {10317, true}, {10318, false}, {10319, true}, {10320, true}, {10321, true}}; break;
    case FT_FLOAT_SINGLE: case FT_FLOAT_DOUBLE: all = {{10324, false}, {10325, false}}; break;
    case FT_DBCS_CAPABLE: all = {{10849, true}, {10850, true}, {10876, false}, {10877, false}}; break;
    default: break;
  }
  std::vector<unsigned> out;
  for (const Shift& s : all)
    if (!s.displayOnly || displayFile) out.push_back(s.item);
  return out;
}

void DesignToolBar::fillIndicatorSets() {
  IComboBox* sets = combo(indicatorCombo);
  sets->removeAll();
  FileNode file;
  ND_IndSet* now = IndicatorSetNode::current();
  for (unsigned long n = 0;; ++n) {
    const IString name = file.indicatorSetName(n);
    if (name.str().empty()) break;
    sets->addAsLast(name);
    if (file.indicatorSet(n) == now) sets->select(n);
  }
}

void DesignToolBar::fillShifts(FieldNode* node) {
  IComboBox* shifts = combo(shiftCombo);
  shifts->removeAll();
  shiftItems = node && !node->isUnnamedConstantField() ? shiftsOf(node->fieldType(), !printer) : std::vector<unsigned>();
  const char shown = node ? static_cast<ND_Field*>(*node)->fieldShiftChar : ' ';
  for (size_t i = 0; i < shiftItems.size(); ++i) {
    const unsigned item = shiftItems[i];
    shifts->addAsLast(item ? designLabel(item, "?") : IString(" "));
    // The entry whose shift the field has (the blank for none).
    const char mine = item ? NamedField::shiftOf(item) : ' ';
    if (mine == (shown ? shown : ' ')) shifts->select(i);
  }
  shifts->enable(!shiftItems.empty());
}

void DesignToolBar::setSelectedGraphic(DesignGraphic* graphic) {
  current = graphic && graphic->isValidGraphic() ? graphic : nullptr;
}

void DesignToolBar::selectionChanged(DesignGraphic* graphic) {
  setSelectedGraphic(graphic);
  graphic = current;
  if (!built) return;
  refreshing = 1;
  fillRecords();
  fillObjects();
  fillIndicatorSets();
  ND_Field* field = graphic && (graphic->kind == DesignGraphic::field || graphic->kind == DesignGraphic::constant)
                        ? QryFldFromObj(graphic->item)
                        : nullptr;
  FieldNode* node = nullptr;
  std::unique_ptr<FieldNode> holder;
  if (field) {
    holder = std::make_unique<FieldNode>(field);
    node = holder.get();
  }
  // The selected field's name, or a help area's (its help specification's).
  IString objectName = node && !node->isUnnamedConstantField() ? node->name() : IString();
  if (graphic && graphic->kind == DesignGraphic::helpArea && graphic->item)
    objectName = HelpNode(static_cast<ND_Help*>(graphic->item)).name();
  combo(objectCombo)->setText(objectName);
  // The type buttons: the one of the field's data type latched.
  const unsigned kind = node && !node->isUnnamedConstantField() ? node->fieldType() : 0;
  const unsigned long latched = kind == FT_CHARACTER ? charButton
                                : kind == FT_ZONED ? zonedButton
                                : kind == FT_FLOAT_SINGLE || kind == FT_FLOAT_DOUBLE ? floatButton
                                : kind == FT_DBCS_CAPABLE ? dbcsButton
                                                          : 0;
  for (unsigned long id : {charButton, zonedButton, floatButton, dbcsButton}) {
    button(id)->latch(id == latched);
    button(id)->enable(latched != 0);
  }
  const char usage = node && !node->isUnnamedConstantField() ? node->fieldUsage() : 0;
  if (!printer)
    for (unsigned long id : {inputButton, outputButton, bothButton}) {
      const char mine = id == inputButton ? 'I' : id == outputButton ? 'O' : 'B';
      // A blank usage is output.
      button(id)->latch(usage == mine || (mine == 'O' && usage == ' '));
      button(id)->enable(usage != 0);
    }
  fillShifts(node);
  // The colour and attributes of a field or constant.
  showColour(node ? graphic->color : static_cast<short>(designcolor::neutral));
  colourFace->enable(node != nullptr);
  for (unsigned short bit : attributes(printer)) {
    button(firstAttribute + bit)->latch(node && (graphic->attributes & bit));
    button(firstAttribute + bit)->enable(node != nullptr);
  }
  // The record's buttons need a current record, the arrangements two
  // selected objects.
  const bool hasRecord = page.model() && page.model()->currentRecord();
  for (unsigned long id : {recordButton, previousButton, nextButton, indicatorsButton, addLineButton,
                           deleteLineButton, renameButton})
    if (DesignToolButton* b = button(id)) b->enable(hasRecord);
  // Without a current record there is no record to choose or rename.
  combo(recordCombo)->enable(hasRecord);
  // A selected text constant can be made a field; the arrangements need
  // two fields or constants.
  const FieldKindCounts counts = page.area().selection().fieldKindCounts();
  button(convertButton)->enable(counts.a > 0);
  const bool renaming = hasRecord && page.model()->recordButtonInRenameMode();
  button(renameButton)->latch(renaming);
  combo(recordCombo)->setEntryReadOnly(!renaming);
  // Fields of the character, numeric, date and time and double-byte kinds
  // take a new name in the object combo.
  const bool renamable = node && !node->isUnnamedConstantField() &&
                         ((kind >= FT_CHARACTER && kind <= FT_FLOAT_DOUBLE) ||
                          (kind >= FT_DATE && kind <= FT_TIMESTAMP) || kind == FT_DBCS_CAPABLE);
  const bool renamingField = renamable && page.model() && page.model()->objectButtonInRenameMode();
  button(objectRenameButton)->enable(renamable);
  button(objectRenameButton)->latch(renamingField);
  combo(objectCombo)->setEntryReadOnly(!renamingField);
  for (unsigned long i = 0; i < 6; ++i) button(firstArrangeButton + i)->enable(counts.total() > 1);
  // Length and decimals of a named field, the width and height of a help
  // area or a window on the display size shown; nothing for anything else.
  const unsigned short size = DesignModel::displaySize();
  if (node && !node->isUnnamedConstantField()) {
    setNumber(*numberField(lengthField), long(node->length()), long(node->minLength()), long(node->maxLength()));
    setNumber(*numberField(decimalsField), long(node->decimals()), long(node->minDecimals()),
              long(node->maxDecimals()));
  } else if (graphic && graphic->kind == DesignGraphic::helpArea && graphic->item) {
    HelpNode help(static_cast<ND_Help*>(graphic->item));
    setNumber(*numberField(lengthField), help.width(size), 1, HelpNode::maxWidth(size));
    setNumber(*numberField(decimalsField), help.height(size), 1, HelpNode::maxHeight(size));
  } else if (graphic && graphic->kind == DesignGraphic::windowBorder && graphic->record) {
    RecordNode window(graphic->record);
    setNumber(*numberField(lengthField), long(window.windowWidth(size)), long(window.minWindowWidth()),
              long(window.maxWindowWidth(size)));
    setNumber(*numberField(decimalsField), long(window.windowHeight(size)), long(window.minWindowHeight()),
              long(window.maxWindowHeight(size)));
  } else {
    setNumber(*numberField(lengthField), 0, 0, 0);
    setNumber(*numberField(decimalsField), 0, 0, 0);
  }
  refreshing = 0;
}

bool DesignToolBar::command(ICommandEvent& event) {
  const unsigned long id = event.commandId();
  DesignToolButton* clicked = button(id);
  for (const auto& b : popUpButtons)
    if (!clicked && b->id() == id) clicked = b.get();
  const bool byMouse = clicked && clicked->takeMouseClick();
  const bool handled = perform(id);
  // Clicked with the mouse, the button gives the focus back to the design
  // area, where the keys work on the selection again.
  if (handled && byMouse) page.area().setFocus();
  return handled;
}

bool DesignToolBar::perform(unsigned long id) {
  // A command of the tool bar works on its own page.
  page.setFocusedPage();
  if (id >= firstColor && id < firstColor + 20) {
    guardedHandler([&] {
      if (popUp) popUp->hide();
      page.area().applyColourToSelection(static_cast<short>(long(id - firstColor) - 3));
    });
    return true;
  }
  if (id == colorButton) {
    guardedHandler([&] { showColors(); });
    return true;
  }
  if (!button(id)) return false;
  if (id == renameButton || id == objectRenameButton) {
    // Latched, the combo's entry takes a new name for the current record or
    // the selected field.
    guardedHandler([&] {
      DesignToolButton* rename = button(id);
      const int on = rename->isLatched() ? 0 : 1;
      if (DesignModel* model = page.model()) {
        if (id == renameButton) model->setRecordButtonToRenameMode(on);
        else model->setObjectButtonToRenameMode(on);
      }
      selectionChanged(current);
    });
    return true;
  }
  if (const unsigned long forwarded = pageCommandOf(id)) {
    guardedHandler([&] { page.commandToExecute(forwarded); });
    return true;
  }
  guardedHandler([&] {
    if (id > firstAttribute && id <= firstAttribute + 0x0800) {
      const auto bit = static_cast<unsigned short>(id - firstAttribute);
      page.area().setSelectedAttribute(bit, button(id)->isLatched() ? 0 : 1);
      return;
    }
    // A type button gives the selected named field its data type with the
    // type's shift; a click on the latched one keeps it as it is.
    if (id == charButton || id == zonedButton || id == floatButton || id == dbcsButton) {
      if (button(id)->isLatched() || !current || !current->item || current->kind != DesignGraphic::field) return;
      FieldNode node(static_cast<ND_Field*>(current->item));
      if (node.isUnnamedConstantField()) return;
      const FldTypes type = id == charButton ? FT_CHARACTER : id == zonedButton ? FT_ZONED
                            : id == floatButton ? FT_FLOAT_SINGLE : FT_DBCS_CAPABLE;
      if (node.fieldType() != type) {
        NamedField named(static_cast<ND_Field*>(current->item));
        named.setFieldType(type, 1);
        if (const unsigned shift = type == FT_FLOAT_SINGLE ? 10324u : type == FT_DBCS_CAPABLE ? 10876u : 0u)
          named.setShift(shift, 0);
      }
      selectionChanged(current);
      return;
    }
    // The usage buttons set the selected field's usage.
    if ((id == inputButton || id == outputButton || id == bothButton) && current && current->item &&
        current->kind == DesignGraphic::field) {
      FieldNode node(static_cast<ND_Field*>(current->item));
      const char usage = id == inputButton ? 'I' : id == outputButton ? 'O' : 'B';
      if (node.fieldUsage() != usage) {
        node.setUsage(usage);
        // Output took a continued field's CNTFLD away; input takes it back.
        if (usage != 'O') node.undeleteKeywords(TK_CNTFLD);
      }
    } else {
      makeSound(informationSound);
    }
  });
  return true;
}

bool DesignToolBar::edit(IControlEvent& event) {
  if (refreshing) return false;
  const unsigned long id = event.controlId();
  if (id == recordCombo || id == objectCombo) {
    // A new name is checked as it is typed: one another item holds, or one
    // the rules refuse, is told of with a sound. A choice from the list
    // (the chosen item's text) is no typing.
    bool told = false;
    guardedHandler([&] {
      IComboBox& box = *combo(id);
      if (box.isEntryReadOnly()) return;
      const IString name = typedName(box.text());
      if (!name.length() || name == shownName(id)) return;
      const unsigned long holder = box.locateText(name);
      if (holder != IBaseListControl::notFound && holder == box.selection()) return;
      const unsigned refusal = holder != IBaseListControl::notFound ? 24018u : nameRefusal(id, name);
      if (!refusal) return;
      showDesignerMessage(refusal);
      makeSound(informationSound);
      told = true;
    });
    return told;
  }
  if (id != lengthField && id != decimalsField) return false;
  guardedHandler([&] {
    if (!current) return;
    ISpinButton& field = *numberField(id);
    const long value = field.value();
    // A value beyond the range is refused with a sound: below it the last
    // value taken comes back, above it the field shows it in error.
    if (!field.isInRange()) {
      makeSound(informationSound);
      if (value < field.lower()) {
        refreshing = 1;
        field.spinTo(remembered[id]);
        refreshing = 0;
        markInError(field, false);
      } else {
        markInError(field, true);
      }
      return;
    }
    markInError(field, false);
    remembered[id] = value;
    const unsigned short size = DesignModel::displaySize();
    // A help area's or window's width (first field) or height (second).
    if (current->kind == DesignGraphic::helpArea && current->item) {
      HelpNode help(static_cast<ND_Help*>(current->item));
      if (id == lengthField && value != help.width(size)) help.setWidth(value, size);
      if (id == decimalsField && value != help.height(size)) help.setHeight(value, size);
      return;
    }
    if (current->kind == DesignGraphic::windowBorder && current->record) {
      RecordNode window(current->record);
      if (id == lengthField && value != long(window.windowWidth(size))) window.setWindowWidth(value, size);
      if (id == decimalsField && value != long(window.windowHeight(size))) window.setWindowHeight(value, size);
      return;
    }
    TextGraphic* text = textOf(current);
    if (!current->item || current->kind != DesignGraphic::field || !text) return;
    FieldNode node(static_cast<ND_Field*>(current->item));
    if (id == lengthField) {
      // A double-byte-only or either field holds whole characters: an odd
      // length steps on to the even one in the direction of the change.
      long length = value;
      const char shift = static_cast<ND_Field*>(current->item)->fieldShiftChar;
      if (node.fieldType() == FT_DBCS_CAPABLE && (shift == 'J' || shift == 'E') && (length % 2)) {
        length += length > long(node.length()) ? 1 : -1;
        refreshing = 1;
        numberField(id)->spinTo(length);
        refreshing = 0;
      }
      if (length != long(node.length()) && !page.area().resizeField(*text, int(length), 0)) {
        makeSound(informationSound);
        selectionChanged(current);
      }
    } else if (value != long(node.decimals()) && node.maxDecimals() != 0) {
      node.setDecimals(unsigned(value), 1);
    }
  });
  return true;
}

unsigned long DesignToolBar::pageCommandOf(unsigned long id) {
  switch (id) {
    case groupButton: return 4422;
    case recordButton: return 4423;
    case previousButton: return 4243;
    case nextButton: return 4255;
    case indicatorsButton: return 4227;
    case convertButton: return 4375;
    case addLineButton: return 4359;
    case deleteLineButton: return 4360;
    default: break;
  }
  return id >= firstArrangeButton && id < firstArrangeButton + 6 ? 4328 + (id - firstArrangeButton) : 0;
}

void DesignToolBar::setTooltips(IFlyOverHelpHandler& handler, int style) {
  if (!built) return;
  // The kind's own controls first, then the common ones; a control's text
  // id is its window id except where a pair says otherwise.
  std::vector<std::pair<unsigned long, unsigned long>> texts;
  if (printer)
    texts = {{addLineButton, 3080}, {deleteLineButton, 3081}, {firstAttribute + designattr::HI, 3050},
             {firstAttribute + designattr::UL, 3049}};
  else
    texts = {{inputButton, 3055}, {outputButton, 3056}, {bothButton, 3057}};
  for (unsigned long id : {previousButton, nextButton, renameButton, objectRenameButton, convertButton, 3059ul, 3060ul, 3061ul, 3062ul,
                           3063ul, 3064ul, indicatorsButton})
    texts.emplace_back(id, id);
  for (const auto& [control, text] : texts)
    if (DesignToolButton* b = button(control)) setFlyText(&handler, b->handle(), text, style);
  handler.handleEventsFor(this);
  handler.handleEventsFor(band.get());
  handler.handleEventsFor(attributeButtons.get());
}

void DesignToolBar::stopTooltips(IFlyOverHelpHandler& handler) {
  handler.stopHandlingEventsFor(this);
  handler.stopHandlingEventsFor(band.get());
  handler.stopHandlingEventsFor(attributeButtons.get());
}

IString DesignToolBar::typedName(const IString& typed) {
  IString name(typed);
  name.strip();
  name.upperCase();
  return name;
}

IString DesignToolBar::shownName(unsigned long id) {
  if (id == recordCombo) {
    DesignModel* model = page.model();
    ND_Record* record = model ? model->currentRecord() : nullptr;
    return record ? RecordNode(record).name() : IString();
  }
  if (!current || !current->item || current->kind != DesignGraphic::field) return IString();
  return FieldNode(static_cast<ND_Field*>(current->item)).name();
}

unsigned DesignToolBar::nameRefusal(unsigned long id, const IString& name) {
  // A name of the host's rules that no other record of the file has.
  if (id == recordCombo) return static_cast<unsigned>(recordNameCheck->validate(name));
  if (!current || !current->item || current->kind != DesignGraphic::field) return 0;
  FieldNode node(static_cast<ND_Field*>(current->item));
  // The name's form and the record's other fields first, then the
  // field's own rules.
  fieldNameCheck->setAnyNode(&node);
  auto refusal = static_cast<unsigned>(fieldNameCheck->validate(name));
  fieldNameCheck->setAnyNode(nullptr);
  if (!refusal && node.isNameValid(name, &refusal)) node.isNameUnique(name, &refusal);
  return refusal;
}

int DesignToolBar::renameRecord(const IString& typed) {
  DesignModel* model = page.model();
  ND_Record* record = model ? model->currentRecord() : nullptr;
  if (!record) return 0;
  RecordNode node(record);
  const IString name = typedName(typed);
  const IString old = node.name();
  if (!name.length() || name == old) {
    // An emptied entry shows the name again, with a sound.
    combo(recordCombo)->setText(old);
    if (!name.length()) makeSound(informationSound);
    return name == old ? 1 : 0;
  }
  if (const unsigned refusal = nameRefusal(recordCombo, name)) {
    showDesignerMessage(refusal);
    makeSound(informationSound);
    combo(recordCombo)->setText(old);
    return 0;
  }
  node.setName(name, 1);
  selectionChanged(current);
  return 1;
}

bool DesignToolBar::enter(IControlEvent& event) {
  const unsigned long id = event.controlId();
  if (refreshing || (id != recordCombo && id != objectCombo)) return false;
  // Out of the rename mode the entry only shows its object.
  if (combo(id)->isEntryReadOnly()) return true;
  guardedHandler([&] {
    if (id == recordCombo) renameRecord(combo(recordCombo)->text());
    else renameField(combo(objectCombo)->text());
  });
  return true;
}

int DesignToolBar::renameField(const IString& typed) {
  if (!current || !current->item || current->kind != DesignGraphic::field) return 0;
  FieldNode node(static_cast<ND_Field*>(current->item));
  const IString name = typedName(typed);
  const IString old = node.name();
  if (!name.length() || name == old) {
    combo(objectCombo)->setText(old);
    if (!name.length()) makeSound(informationSound);
    return name == old ? 1 : 0;
  }
  if (const unsigned refusal = nameRefusal(objectCombo, name)) {
    showDesignerMessage(refusal);
    makeSound(informationSound);
    combo(objectCombo)->setText(old);
    return 0;
  }
  node.setName(name, 1);
  selectionChanged(current);
  return 1;
}

// The record and object combos with their entry fields: a key typed there
// and the focus leaving them go to the tool bar. The box hands its keys and
// focus on to its field; both are watched.
struct DesignToolBar::NameEntries : IKeyboardHandler, IFocusHandler {
  explicit NameEntries(DesignToolBar& bar) : bar(bar) {
    for (unsigned long id : {recordCombo, objectCombo}) {
      IComboBox* box = bar.combo(id);
      entries.push_back({id, box, std::make_unique<IEntryField>(*box)});
      for (IWindow* w : {static_cast<IWindow*>(box), static_cast<IWindow*>(entries.back().field.get())}) {
        IKeyboardHandler::handleEventsFor(w);
        IFocusHandler::handleEventsFor(w);
      }
    }
  }
  ~NameEntries() override {
    for (Entry& e : entries)
      for (IWindow* w : {static_cast<IWindow*>(e.box), static_cast<IWindow*>(e.field.get())}) {
        IFocusHandler::stopHandlingEventsFor(w);
        IKeyboardHandler::stopHandlingEventsFor(w);
      }
  }
  bool characterKeyPress(IKeyboardEvent& event) override {
    for (const Entry& e : entries) {
      if (event.window() != e.box && event.window() != e.field.get()) continue;
      // A selected text is replaced: the character goes where it starts.
      const long start = e.field->selectionStart();
      return bar.nameKey(e.id, event.character(), start >= 0 ? start : static_cast<long>(e.field->cursorPosition()));
    }
    return false;
  }
  bool lostFocus(IControlEvent& event) override {
    for (const Entry& e : entries)
      if (event.window() == e.box || event.window() == e.field.get()) bar.nameLeft(e.id);
    return false;
  }
  struct Entry {
    unsigned long id;
    IComboBox* box;
    std::unique_ptr<IEntryField> field;
  };
  DesignToolBar& bar;
  std::vector<Entry> entries;
};

bool DesignToolBar::nameKey(unsigned long id, unsigned long character, long position) {
  if (refreshing || character > 0xFF) return false;
  bool consumed = false;
  guardedHandler([&] {
    IComboBox& box = *combo(id);
    const auto typed = static_cast<char>(character);
    if (!box.isEntryReadOnly()) {
      // A character no name may hold there is not typed.
      kwGeneralNameValidation& check = id == recordCombo ? static_cast<kwGeneralNameValidation&>(*recordNameCheck)
                                                         : static_cast<kwGeneralNameValidation&>(*fieldNameCheck);
      consumed = check.validateKeyPress(typed, position) != 0;
      return;
    }
    // Type-ahead: the next item after the shown one that begins with the
    // character (either case), from the top when none follows; chosen as
    // a choice from the list is.
    consumed = true;
    const unsigned long count = box.count();
    if (!count) return;
    const unsigned long shown = box.selection() != IBaseListControl::notFound ? box.selection()
                                                                             : box.locateText(box.text());
    const auto begins = [&](unsigned long i) {
      const IString item = box.itemText(i);
      return item.length() && std::toupper(static_cast<unsigned char>(item.c_str()[0])) ==
                                  std::toupper(static_cast<unsigned char>(typed));
    };
    const unsigned long from = shown == IBaseListControl::notFound ? 0 : shown + 1;
    for (unsigned long n = 0; n < count; ++n) {
      const unsigned long i = (from + n) % count;
      if (!begins(i)) continue;
      if (i != shown) box.select(i);
      return;
    }
  });
  return consumed;
}

void DesignToolBar::nameLeft(unsigned long id) {
  if (refreshing || !built || combo(id)->isEntryReadOnly()) return;
  // The name typed is taken as Enter takes it.
  guardedHandler([&] {
    if (id == recordCombo) renameRecord(combo(recordCombo)->text());
    else renameField(combo(objectCombo)->text());
  });
}

bool DesignToolBar::selected(IControlEvent& event) {
  if (refreshing) return false;
  if (event.controlId() == indicatorCombo) {
    guardedHandler([&] {
      const unsigned long at = combo(indicatorCombo)->selection();
      if (at == IBaseListControl::notFound || FileNode().indicatorSet(at) == IndicatorSetNode::current()) return;
      DesignModel::updateCurrentNamedIndicator(at);
      page.area().layout();
    });
    return true;
  }
  if (event.controlId() == shiftCombo) {
    guardedHandler([&] {
      const unsigned long at = combo(shiftCombo)->selection();
      if (at == IBaseListControl::notFound || at >= shiftItems.size() || !current || !current->item) return;
      const unsigned item = shiftItems[at];
      // The double-byte and floating-point entries keep the field's kind flag.
      const int flag = item == 10324 || item == 10325 || item == 10849 || item == 10850 || item == 10876 ||
                               item == 10877
                           ? 0
                           : 1;
      NamedField(static_cast<ND_Field*>(current->item)).setShift(item, flag);
      page.area().layout();
    });
    return true;
  }
  if (event.controlId() == objectCombo) {
    guardedHandler([&] {
      const unsigned long at = combo(objectCombo)->selection();
      if (at < objectItems.size()) page.area().showObject(objectItems[at]);
    });
    return true;
  }
  if (event.controlId() != recordCombo) return false;
  guardedHandler([&] {
    IComboBox* records = combo(recordCombo);
    const unsigned long at = records->selection();
    DesignModel* model = page.model();
    if (!model || at == IBaseListControl::notFound) return;
    unsigned long i = 0;
    for (ND_RecLst* entry = model->groupNode().firstRecord(); entry; entry = static_cast<ND_RecLst*>(QryNxt(entry)))
      if (entry->rlsRecord && i++ == at) {
        if (entry->rlsRecord != model->currentRecord()) {
          page.area().showRecord(entry->rlsRecord);
        }
        break;
      }
  });
  return true;
}
