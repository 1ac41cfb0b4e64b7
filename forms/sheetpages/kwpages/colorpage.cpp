#include "forms/sheetpages/kwpages/colorpage.h"

#include "forms/formshell/lumotoolbar.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/props/pages.h"

namespace {

struct Named {
  tokens token;
  const char* name;
  unsigned long bitmap;  // and its fly-over text, plus 50000
};
// The seven colours in the order of the colour buttons.
constexpr Named kColors[] = {{TK_VAL_GRN, "GRN", 346}, {TK_VAL_WHT, "WHT", 347}, {TK_VAL_RED, "RED", 348},
                             {TK_VAL_TRQ, "TRQ", 349}, {TK_VAL_YLW, "YLW", 350}, {TK_VAL_PNK, "PNK", 351},
                             {TK_VAL_BLU, "BLU", 352}};

}  // namespace

ColorAttributeKeywordPage::ColorAttributeKeywordPage(IWindow* parent, KeywordNode* keyword, tokens defaultColor)
    : KeywordInputPage(parent, keyword), defaultColor(defaultColor) {
  colorGroup = std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this);
  attributeGroup = std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                               kwResourceText(11427, "Display attributes"));
  withColor = std::make_unique<ICheckBox>(kwWidget::nextWindowId(), this, this, IRectangle(),
                                          kwResourceText(10364, "Colour"));
  colorCanvas = std::make_unique<IMultiCellCanvas>(kwWidget::nextWindowId(), this, this);
  uint32_t column = 1;
  for (const Named& c : kColors) {
    colors.push_back(std::make_unique<ColorButton>(IString(c.name), c.token, colorCanvas.get(), c.bitmap, column++, 1));
    colors.back()->placeInCanvas();
    setFlyText(&flyOver, colors.back()->control()->handle(), c.bitmap, 0);
  }
  flyOver.setFlyTextStringTableOffset(LumoToolBar::flyTextOffset);
  flyOver.handleEventsFor(colorCanvas.get());
  addToCell(colorGroup.get(), 2, 2, 4, 3);
  addToCell(withColor.get(), 3, 3);
  addToCell(colorCanvas.get(), 4, 3);
  addToCell(attributeGroup.get(), 2, 6, 4, 4);
  // The six attributes a choice can take, as latching picture buttons.
  attributeBar = std::make_unique<ButtonGroupToolBar>(this, 0);
  attributeBar->changed = [this] {
    if (refreshing || !this->keyword) return;
    this->keyword->setDspatrSubParm(attributeBar->value());
    notifyKeywordChange();
  };
  addToCell(attributeBar.get(), 3, 8, 2, 1);
  setSizes({{1, 7}, {6, 7}}, {{1, 7}, {5, 7}, {7, 14}, {11, 7}, {12, 7}});
  fillBeyond(6, 12);
  refreshPage(kShowEveryValue, nullptr);
}

ColorAttributeKeywordPage::~ColorAttributeKeywordPage() { flyOver.stopHandlingEventsFor(colorCanvas.get()); }

ButtonGroupToolBar& ColorAttributeKeywordPage::attributeButtons() { return *attributeBar; }

int ColorAttributeKeywordPage::latchedColor() const {
  for (size_t i = 0; i < colors.size(); ++i)
    if (colors[i]->isLatched()) return static_cast<int>(i);
  return -1;
}

tokens ColorAttributeKeywordPage::chosenColor() const {
  const int at = latchedColor();
  return at >= 0 ? kColors[at].token : defaultColor;
}

void ColorAttributeKeywordPage::latchOnly(int index) {
  const int was = refreshing;
  refreshing = 1;
  for (size_t i = 0; i < colors.size(); ++i) colors[i]->setLatched(static_cast<int>(i) == index ? 1 : 0);
  refreshing = was;
}

void ColorAttributeKeywordPage::writeColor() {
  for (auto& c : colors) c->refreshErrorState(withColor->isSelected() ? 1 : 0);
  if (withColor->isSelected())
    keyword->setColorSubParm(chosenColor());
  else if (keyword->findParameter(TK_STAR_COLOR))
    keyword->deleteParameter(TK_STAR_COLOR, 0);
  notifyKeywordChange();
}

void ColorAttributeKeywordPage::controlCommand(unsigned long command) {
  if (!keyword) return;
  for (size_t i = 0; i < colors.size(); ++i)
    if (colors[i]->control()->id() == command) {
      // One colour is always down: the one pressed.
      latchOnly(static_cast<int>(i));
      writeColor();
      return;
    }
}

int ColorAttributeKeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !keyword) return 1;
  refreshing = 1;
  const tokens color = keyword->colorSubParm();
  const bool colored = color != TK_INVALID;
  withColor->select(colored);
  for (auto& c : colors) {
    c->showColor(colored ? color : defaultColor);
    c->refreshErrorState(colored ? 1 : 0);
  }
  attributeBar->setValue(keyword->dspatrSubParm());
  refreshing = 0;
  return 1;
}

void ColorAttributeKeywordPage::controlSelected(IWindow* control) {
  if (keyword && control == withColor.get()) writeColor();
}

namespace kwpages {
PropertiesPage* makeChoiceColorPage(IWindow* parent, KeywordNode* keyword) {
  const unsigned id = keyword ? static_cast<unsigned>(keyword->keywordId()) : 0u;
  struct Settings {
    unsigned id;
    tokens color;
    unsigned long help;
  };
  // The other parameters of MNUBARSEP (*CHAR) and ENTFLDATR (*CURSOR) stay
  // as they are: the page writes the colour and the attributes only.
  static constexpr Settings kPages[] = {{TK_CHCAVAIL, TK_VAL_GRN, 28166}, {TK_CHCSLT, TK_VAL_WHT, 28167},
                                        {TK_CHCUNAVAIL, TK_VAL_BLU, 28168}, {TK_MNUBARSEP, TK_VAL_BLU, 28182},
                                        {TK_ENTFLDATR, TK_VAL_WHT, 28173}};
  const Settings* settings = &kPages[0];
  for (const Settings& s : kPages)
    if (s.id == id) settings = &s;
  auto* page = new ColorAttributeKeywordPage(parent, keyword, settings->color);
  page->setHelpId(settings->help);
  return page;
}
}  // namespace kwpages
