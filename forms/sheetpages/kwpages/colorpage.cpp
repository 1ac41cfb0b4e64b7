/*
 * Pages that edit a keyword's colour and display attributes through latching picture buttons, with
 * one that adds a separator character. The page constructor makes the canvases first, then for
 * colour and attributes a component, its GUI and the buttons, and registers the component once its
 * GUI is complete. Showing a value latches the buttons that match it; pressing a colour button
 * moves the latch before the press goes on to the base class. A derived page adds its own
 * parameter on the third canvas after the base constructor has run.
 */
#include "forms/sheetpages/kwpages/colorpage.h"

#include "forms/formshell/lumotoolbar.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/selectors.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/props/pages.h"

namespace {

// The seven colours in the order of the colour buttons.
constexpr tokens kButtonOrder[] = {TK_VAL_GRN, TK_VAL_WHT, TK_VAL_RED, TK_VAL_TRQ, TK_VAL_YLW, TK_VAL_PNK, TK_VAL_BLU};
// A token missing from the table gives the first entry, so the caller gets a usable reference and
// has no null to test for.
const kwColorItem& colorOf(tokens token) {
  for (const kwColorItem& c : kwColors)
    if (c.token == token) return c;
  return kwColors[0];
}
// The attribute bit a choice can take has no PC (the field attributes'
// last button).
constexpr unsigned short kPositionCursorBit = 0x0100;

}  // namespace

// ---- components and GUIs ---------------------------------------------------------

ChoiceColorComponent::ChoiceColorComponent(KeywordNode* keyword) : kwColorSubParmComponent(keyword, kwPosition{1}) {
  subKind = TK_STAR_COLOR;
}

ChoiceDspatrComponent::ChoiceDspatrComponent(KeywordNode* keyword)
    : kwDspatrSubParmComponent(keyword, kwPosition{1}) {}

ChoiceColorGui::ChoiceColorGui(pngComponent* owner, tokens defaultColor) : kwToolbarTokenGui(owner, defaultColor) {
  parameterKind_ = PAR_SPECIAL_VALUE;
}

// The order of the calls is the index order that latchedColor() and the page's colorButton() work
// with.
void ChoiceColorGui::addColor(ColorButton* button) {
  buttons.push_back(button);
  add(button);
}

void ChoiceColorGui::showValue(ND_Parm* value) {
  // Both a missing value and one holding TK_INVALID show the default: with TK_VAL_BLU as default,
  // a null value latches the blue button.
  const int shown = value && value->parmValue.num16 != TK_INVALID ? value->parmValue.num16 : defaultValue();
  // Cleared first, so that it stays 0 when no button ends up latched.
  chosenToken = 0;
  for (ColorButton* b : buttons) {
    b->showColor(shown);
    if (b->isLatched()) chosenToken = b->value();
  }
}

// The base's sourceValue() is called for what it leaves in valueRecord_, not for its result. The
// type is written afterwards so that it replaces whatever type the record had.
ND_Parm* ChoiceColorGui::value() {
  kwTokenChoiceParameterGui::sourceValue();
  valueRecord_->parmType = static_cast<par_type>(PAR_SPECIAL_VALUE);
  return valueRecord_;
}

void ChoiceColorGui::buttonPressed(kwWidget* pressed) {
  // A press that arrives during a refresh, or while the widget is being set by the program, is not
  // the user's choice and must not change the latches.
  if (refreshing || pressed->settingValue) return;
  // One colour is always down: the one pressed.
  for (ColorButton* b : buttons) b->showColor(b == pressed ? b->value() : -1);
  // The base runs last, when the buttons already show the new colour. The others were given -1,
  // which stands for no colour here.
  kwToolbarTokenGui::buttonPressed(pressed);
}

ChoiceDspatrGui::ChoiceDspatrGui(pngComponent* owner) : kwToolbarTokenSetGui(owner, 0) {}

void ChoiceDspatrGui::addAttribute(kwToolbarButton* button) {
  buttons.push_back(button);
  add(button);
}

// On this page a search for 0x0100 gives null, as the constructor makes no button for that bit.
kwToolbarButton* ChoiceDspatrGui::attribute(unsigned short bit) const {
  for (kwToolbarButton* b : buttons)
    if (b->value() == bit) return b;
  return nullptr;
}

void ChoiceDspatrGui::showValue(ND_Parm* value) {
  // Without a parameter the GUI's own record is zeroed and shown instead, so no bit is set and the
  // base still gets a record to read.
  if (!value) kwStoreValueNumber(valueRecord_, 0);
  kwToolbarTokenSetGui::showValue(value ? value : valueRecord_);
}

// ---- the page --------------------------------------------------------------------

ColorAttributeKeywordPage::ColorAttributeKeywordPage(IWindow* parent, KeywordNode* keyword, tokens defaultColor)
    : KeywordWidgetPage(parent, keyword),
      colorGroup(new IGroupBox(kwWidget::nextWindowId(), this, this)),
      attributeGroup(new IGroupBox(kwWidget::nextWindowId(), this, this, IRectangle(),
                                   kwResourceText(11427, "Display attributes"))),
      colorCanvas(new IMultiCellCanvas(kwWidget::nextWindowId(), this, this)),
      attributeCanvas(new IMultiCellCanvas(kwWidget::nextWindowId(), this, this)),
      extra(new IMultiCellCanvas(kwWidget::nextWindowId(), this, this)) {
  // The frames only group what they surround.
  colorGroup->disable();
  attributeGroup->disable();
  flyOver.setFlyTextStringTableOffset(LumoToolBar::flyTextOffset);
  flyOver.setLongStringTableOffset(LumoToolBar::longTextOffset);

  // The colour, switched by its box, with the colours beside it.
  auto* color = new ChoiceColorComponent(keyword);
  colorSelector = new kwComponentSelector(colorCanvas, 10364, 2, 2, 1, 1, 0);
  colorGui = new ChoiceColorGui(color, defaultColor);
  // Column 2 holds the box and column 3 is a gap, so the seven buttons take columns 4 to 10 and
  // column 11 is the right margin.
  uint32_t column = 4;
  for (tokens token : kButtonOrder) {
    const kwColorItem& c = colorOf(token);
    const unsigned long bitmap = c.textId - 50000;  // and its fly-over text
    auto* button = new ColorButton(IString(c.name), token, colorCanvas, bitmap, column++, 2);
    setFlyText(&flyOver, button->control()->handle(), bitmap, 0);
    colorGui->addColor(button);
  }
  color->setGui(colorGui);
  addParameterGui(colorSelector, color);

  // The six attributes a choice can take, as latching picture buttons.
  auto* attributes = new ChoiceDspatrComponent(keyword);
  dspatrGui = new ChoiceDspatrGui(attributes);
  // There is no box in front of these, so the six buttons take columns 2 to 7 and column 8 is the
  // margin.
  column = 2;
  for (const AttributeButtonBar::Box& b : ButtonGroupToolBar::displayAttributes()) {
    if (b.bit == kPositionCursorBit) continue;
    auto* button = new kwToolbarButton(IString(b.name), b.bit, attributeCanvas, column++, 2, 1, 1, b.bitmap);
    setFlyText(&flyOver, button->control()->handle(), b.bitmap, 0);
    dspatrGui->addAttribute(button);
  }
  attributes->setGui(dspatrGui);
  addWidget(attributes);
  flyOver.handleEventsFor(colorCanvas);
  flyOver.handleEventsFor(attributeCanvas);

  // Each frame spans five rows: 2 to 6 for the colour and 8 to 12 for the attributes, with row 7
  // as the gap. Row 14 stays free for the third canvas, so moving a frame means moving that too.
  addToCell(colorGroup, 2, 2, 4, 5);
  addToCell(colorCanvas, 3, 5, 2, 1);
  addToCell(attributeGroup, 2, 8, 4, 5);
  addToCell(attributeCanvas, 4, 11);
  for (unsigned long c : {1ul, 3ul, 11ul}) colorCanvas->setColumnWidth(c, 7);
  colorCanvas->setRowHeight(3, 7);
  attributeCanvas->setColumnWidth(1, 35);
  attributeCanvas->setColumnWidth(8, 7);
  attributeCanvas->setRowHeight(3, 7);
  for (unsigned long c : {1ul, 3ul, 6ul}) setColumnWidth(c, 7);
  for (unsigned long r : {1ul, 4ul, 7ul, 10ul, 13ul}) setRowHeight(r, 7);
  // The third canvas is a derived page's to fill and place; until then it
  // shows nothing.
  extra->hide();
  // Room beyond the cells goes to the right and below, not between them.
  setColumnWidth(7, 1, true);
  setRowHeight(16, 1, true);
}

ColorAttributeKeywordPage::~ColorAttributeKeywordPage() {
  flyOver.stopHandlingEventsFor(colorCanvas);
  flyOver.stopHandlingEventsFor(attributeCanvas);
  // The GUIs' widgets go with the components, before their canvases.
  for (pngComponent* c : components) delete c;
  // The lists belong to the base class, whose destructor still has to run; emptied, they leave it
  // no pointers to deleted objects.
  components.clear();
  for (pngGui* s : selectors) delete s;
  selectors.clear();
  delete extra;
  delete attributeCanvas;
  delete colorCanvas;
  delete attributeGroup;
  delete colorGroup;
}

ICheckBox& ColorAttributeKeywordPage::colorBox() {
  return *static_cast<kwCheckBox*>(colorSelector->control())->box();
}

// The index follows kButtonOrder, so blue gives 6; -1 means that no button is latched.
int ColorAttributeKeywordPage::latchedColor() const {
  const std::vector<ColorButton*>& buttons = colorGui->colors();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isLatched()) return static_cast<int>(i);
  return -1;
}

// ---- MNUBARSEP -------------------------------------------------------------------

MNUBARSEP_Gui::MNUBARSEP_Gui(pngComponent* owner, kwTextControl* entry)
    : kwTextParameterGui(owner, entry, new kwWidgetEventHandler(nullptr), new kwSeparatorCharValidation,
                         new kwQuoteConverter(1)) {
  // Appended to the quote converter, so both act on the entry: a typed a stands in the source as a
  // quoted A.
  converter()->append(new kwUpperCaseConverter);
  setDefaultValue("-");
}

// Blue is the colour shown while the keyword names none. The base constructor has already made the
// extra canvas and hidden it, so this body can fill it straight away.
MNUBARSEP_KeywordPage::MNUBARSEP_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ColorAttributeKeywordPage(parent, keyword, TK_VAL_BLU) {
  setHelpId(helpPanel);
  auto* character = new MNUBARSEP_StringComponent(keyword);
  selector = new kwComponentSelector(extraCanvas(), 10596, 2, 1, 1, 1, 0);
  entry = new kwTextControl(extraCanvas(), 4, 1);
  entry->setLength(1, 1);
  character->setGui(new MNUBARSEP_Gui(character, entry));
  addParameterGui(selector, character);
  for (unsigned long c : {1ul, 3ul}) extraCanvas()->setColumnWidth(c, 7);
  // The separator's box and entry go below the attributes.
  addToCell(extraCanvas(), 3, 14, 2, 1);
  // Undoes the hide() of the base constructor; without it the box and the entry would stay
  // invisible.
  extraCanvas()->show();
  setRowHeight(15, 7);
}

ICheckBox& MNUBARSEP_KeywordPage::characterBox() { return *static_cast<kwCheckBox*>(selector->control())->box(); }
