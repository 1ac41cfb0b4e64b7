// Fly-over help on the properties pages, headless: the pointer over a kit
// widget or a page control with a text of its own shows that text in the
// properties window's information area, and what the area said before comes
// back when the pointer leaves; with the tool-tip setting off nothing shows.
// (The designs are the corpus of DDS_CORPUS; SHEETPAGES_DIR holds the
// notebook library.)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/formshell/formshell.h"
#include "forms/formshell/notifier.h"
#include "forms/formshell/settings.h"
#include "forms/sheetpages/kit/hosting.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/nodepages/commandkeys.h"
#include "forms/sheetpages/nodepages/recordbasics.h"
#include "forms/sheetpages/nodepages/styles.h"
#include "forms/sheetpages/props/pages.h"
#include "forms/sheetpages/props/tests/propsfixture.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"

namespace {

// The widgets with a fly-over text id below a window.
void widgetsWithHelp(IWindow& window, std::vector<kwWidget*>& out) {
  for (IWindow* child : window.children()) {
    if (kwWidget* widget = kwWidget::ofControl(child))
      if (widget->flyOverHelpId()) out.push_back(widget);
    widgetsWithHelp(*child, out);
  }
}

IString userText(unsigned long id) { return IApplication::current().userResourceLibrary().loadString(id); }

class FlyOverTest : public DesignerWindowTest {
 protected:
  // The pointer comes over the control or leaves it, as the platform tells.
  static void pointer(IWindow& control, bool over) { sendPointerEvent(control, over); }
  IString shown() { return window().infoArea()->text(); }
  // The control of the page under the pointer shows the resource text.
  void expectTextOver(unsigned long pageId, unsigned long controlId, unsigned long textId) {
    window().notebook().turnToPage(pageId);
    pump();
    PropertyPage* page = window().notebook().pageOf(pageId);
    ASSERT_NE(page, nullptr) << pageId;
    IWindow* control = page->windowWithId(controlId);
    ASSERT_NE(control, nullptr) << controlId;
    pointer(*control, true);
    EXPECT_EQ(shown().str(), userText(textId).str()) << controlId;
    pointer(*control, false);
  }
  void keep(const std::string& name) {
    pump();
    picture(window(), name);
  }
};

struct PageCase {
  const char* design;
  uint8_t kind;
  const char* record;
  const char* field;
  unsigned long page;
  size_t leastWidgets;  // widgets with texts the page has at least
};

// Fields of physical files: the kind buttons and the entry of their
// default value.
const PageCase kPages[] = {
    {"pf/ORDHDR.dds", kPhysical, "ORDHREC", "OHSTS", pageid::namedField, 1},
    {"pf/ORDHDR.dds", kPhysical, "ORDHREC", "OHINVD", pageid::dateField, 1},
    {"pf/CUSTMAST.dds", kPhysical, "CUSTREC", "CUSSTS", pageid::namedField, 1},
};

TEST_F(FlyOverTest, ThePointerOverAKitWidgetShowsItsOwnTextInTheInformationArea) {
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(std::string(c.design) + " " + c.field);
    open(c.design, c.kind);
    ND_Field* node = field(c.record, c.field);
    ASSERT_NE(node, nullptr);
    showWindow(reinterpret_cast<anynode*>(node), 0);
    pump();
    window().notebook().turnToPage(c.page);
    pump();
    PropertyPage* page = window().notebook().pageOf(c.page);
    ASSERT_NE(page, nullptr);
    std::vector<kwWidget*> widgets;
    widgetsWithHelp(*page, widgets);
    ASSERT_GE(widgets.size(), c.leastWidgets);
    window().clearMessage();
    window().showMessage(24017);
    const IString before = shown();
    for (kwWidget* widget : widgets) {
      const IString own = userText(widget->flyOverHelpId());
      ASSERT_GT(own.length(), 0u) << widget->flyOverHelpId();
      pointer(*widget->control(), true);
      EXPECT_EQ(shown().str(), own.str()) << widget->flyOverHelpId();
      EXPECT_EQ(toolTipOf(*widget->control()).str(), own.str());
      pointer(*widget->control(), false);
      EXPECT_EQ(shown().str(), before.str());
    }
    // Switched off by the setting, the page shows no fly-over help.
    const auto option = Settings::tooltipOptions();
    Settings::setTooltipOptions(0);
    page->applyFlyOverSetting();
    pointer(*widgets.front()->control(), true);
    EXPECT_EQ(shown().str(), before.str());
    EXPECT_EQ(toolTipOf(*widgets.front()->control()).str(), "");
    Settings::setTooltipOptions(option);
    page->applyFlyOverSetting();
    pointer(*widgets.front()->control(), true);
    EXPECT_NE(shown().str(), before.str());
    pointer(*widgets.front()->control(), false);
    closeWindow();
    client.reset();
  }
}

// A text constant's entry and its three forms name what they are.
TEST_F(FlyOverTest, ATextConstantsFormsNameThemselves) {
  openText("     A          R PAGEHDR                   SKIPB(3)\n"
           "     A                                     2'Stock list'\n",
           kPrinter);
  void* constant = QryFirst(record("PAGEHDR"), NT_FIELD);
  ASSERT_NE(constant, nullptr);
  showWindow(static_cast<anynode*>(constant), 0);
  pump();
  auto* page = dynamic_cast<TextConstantPage*>(window().notebook().pageOf(pageid::textConstant));
  ASSERT_NE(page, nullptr);
  const std::pair<IWindow*, const char*> controls[] = {
      {&page->textEntry(), "Text"},
      {page->literalButton(TextConstantPage::plain), "Text"},
      {page->literalButton(TextConstantPage::hexadecimal), "Hexadecimal"},
      {page->literalButton(TextConstantPage::graphic), "Double-byte"}};
  for (const auto& [control, text] : controls) {
    ASSERT_NE(control, nullptr) << text;
    pointer(*control, true);
    EXPECT_EQ(shown().str(), text);
    pointer(*control, false);
  }
}

// The type buttons of a field's page name their kind, in display and
// physical files alike: the first four by the designer's fly-over texts
// (id + 50000), every other one by the one text of its kind, shown in the
// tip and in the information area alike.
TEST_F(FlyOverTest, TheTypeButtonsOfAFieldsPageNameTheirKind) {
  struct Button {
    unsigned long id;
    unsigned long text;  // the resource string shown
  };
  struct Case {
    const char* design;
    uint8_t kind;
    const char* record;
    const char* field;
    std::vector<Button> buttons;
  } cases[] = {
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", "REQBY", {{3070, 53070}, {3073, 53073}, {3074, 53074}}},
      {"pf/ORDHDR.dds", kPhysical, "ORDHREC", "OHSTS",
       {{3091, 53071}, {3089, 11046}, {3135, 10849}, {3088, 11047}, {3090, 10411}, {3136, 10877}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design);
    open(c.design, c.kind);
    showWindow(reinterpret_cast<anynode*>(field(c.record, c.field)), 0);
    pump();
    auto* page = dynamic_cast<BasicsFieldPage*>(window().notebook().pageOf(pageid::namedField));
    ASSERT_NE(page, nullptr);
    for (const Button& b : c.buttons) {
      ILatchButton* button = page->typeButtons().button(b.id);
      ASSERT_NE(button, nullptr) << b.id;
      const std::string text = userText(b.text).str();
      ASSERT_FALSE(text.empty()) << b.text;
      EXPECT_EQ(page->flyOverHelp().handler().flyText(*button).str(), text) << b.id;
      pointer(*button, true);
      EXPECT_EQ(shown().str(), text) << b.id;
      pointer(*button, false);
    }
    // The usage buttons and the attribute buttons keep fly-over help of
    // their own; their texts show in the same area.
    if (c.kind == kDisplay) {
      FieldUsageButtons& usage = page->usageButtons();
      ASSERT_NE(usage.button('O'), nullptr);
      ASSERT_GT(usage.flyText('O').length(), 0u);
      const IString before = shown();
      pointer(*usage.button('O'), true);
      EXPECT_EQ(shown().str(), userText(57056).str());  // its long text
      pointer(*usage.button('O'), false);
      EXPECT_EQ(shown().str(), before.str());
      auto* attributes = dynamic_cast<DisplayAttributesPage*>(window().notebook().pageOf(pageid::displayAttributes));
      if (!attributes) {
        window().notebook().turnToPage(pageid::displayAttributes);
        pump();
        attributes = dynamic_cast<DisplayAttributesPage*>(window().notebook().pageOf(pageid::displayAttributes));
      }
      ASSERT_NE(attributes, nullptr);
      ILatchButton* reverse = attributes->displayGroup().box(0x0010);
      ASSERT_NE(reverse, nullptr);
      pointer(*reverse, true);
      EXPECT_EQ(shown().str(), "Reverse image");  // no long text: the short one
      pointer(*reverse, false);
    }
    keep(std::string("props-flyover-") + (c.kind == kDisplay ? "display" : "physical") + ".png");
    closeWindow();
    client.reset();
  }
}

// The button beside a keyword's switch that opens its option indicators
// says so.
TEST_F(FlyOverTest, TheIndicatorButtonsOfAPageSayWhatTheyOpen) {
  open("dspf/ORDSCRL.dds", kDisplay);
  showWindow(reinterpret_cast<anynode*>(record("ORDLSFL")), 0);
  pump();
  auto* page = dynamic_cast<BasicsRecordPage*>(window().notebook().pageOf(pageid::recordBasics));
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->indicatorButton(), nullptr);
  pointer(*page->indicatorButton(), true);
  EXPECT_EQ(shown().str(), userText(PropertyPage::indicatorsFlyOverText).str());
  EXPECT_EQ(toolTipOf(*page->indicatorButton()).str(), userText(PropertyPage::indicatorsFlyOverText).str());
  pointer(*page->indicatorButton(), false);
  // So does the indicators button of a keyword list page.
  showWindow(reinterpret_cast<anynode*>(field("ORDLSFL", "LITEM")), 0);
  pump();
  window().notebook().turnToPage(pageid::colors);
  pump();
  auto* colors = dynamic_cast<FieldColorPage*>(window().notebook().pageOf(pageid::colors));
  ASSERT_NE(colors, nullptr);
  EXPECT_EQ(toolTipOf(colors->button(KeywordListPage::indicatorsId)).str(),
            userText(PropertyPage::indicatorsFlyOverText).str());
}

// The subfile pages: a size's own value for the second display size and
// the command key of folding name what they are.
TEST_F(FlyOverTest, TheSubfilePagesControlsNameWhatTheyAre) {
  open("dspf/ORDSCRL.dds", kDisplay);
  showWindow(reinterpret_cast<anynode*>(record("ORDLCTL")), 0);
  pump();
  expectTextOver(pageid::subfileControl, SubfileSizePage::pageSecondBoxId, 882);
  expectTextOver(pageid::subfileControl, SubfileSizePage::linesSecondBoxId, 882);
  // The subfile size's own switch has none.
  IWindow* sizeSwitch = window().notebook().pageOf(pageid::subfileControl)->windowWithId(SubfileSizePage::sizeSecondBoxId);
  ASSERT_NE(sizeSwitch, nullptr);
  EXPECT_EQ(toolTipOf(*sizeSwitch).str(), "");
  expectTextOver(pageid::subfile, SubfileControlPage::foldId, 758);
  auto* subfile = dynamic_cast<SubfileControlPage*>(window().notebook().pageOf(pageid::subfile));
  ASSERT_NE(subfile, nullptr);
  ICheckBox& mode = subfile->returnBox(1);  // SFLMODE
  pointer(mode, true);
  EXPECT_EQ(shown().str(), userText(50766).str());
  pointer(mode, false);
}

// The command keys page: the editor's key buttons name the kind they make;
// the styles page's name entry says what it takes.
TEST_F(FlyOverTest, TheCommandKeyButtonsAndTheStyleNameSayWhatTheyDo) {
  open("dspf/CMDKEYS.dds", kDisplay);
  showWindow(reinterpret_cast<anynode*>(file), 0);
  pump();
  expectTextOver(pageid::commandKeys, CommandKeyEditor::noKeyButton, CommandKeyEditor::noKeyText);
  expectTextOver(pageid::commandKeys, CommandKeyEditor::attentionButton, CommandKeyEditor::attentionText);
  expectTextOver(pageid::commandKeys, CommandKeyEditor::functionButton, CommandKeyEditor::functionText);
  showWindow(reinterpret_cast<anynode*>(field("MAINT", "TCODE")), 0);
  pump();
  expectTextOver(pageid::styles, StylesPage::nameId, kwPageFlyOverHelp::kFlyTextOffset + StylesPage::nameId);
}

// A text the page puts into the area while the pointer is over a widget
// stays when the pointer leaves.
TEST_F(FlyOverTest, AMessageShownMeanwhileOutlivesTheFlyOverText) {
  open("pf/ORDHDR.dds", kPhysical);
  showWindow(reinterpret_cast<anynode*>(field("ORDHREC", "OHSTS")), 0);
  pump();
  PropertyPage* page = window().notebook().pageOf(pageid::namedField);
  ASSERT_NE(page, nullptr);
  std::vector<kwWidget*> widgets;
  widgetsWithHelp(*page, widgets);
  ASSERT_FALSE(widgets.empty());
  pointer(*widgets.front()->control(), true);
  window().showMessage(24017);
  const IString message = shown();
  pointer(*widgets.front()->control(), false);
  EXPECT_EQ(shown().str(), message.str());
}

// A change of the designer's settings reaches the page on top, a field's
// page and a keyword's page alike: the tool-tip setting 0 takes their
// fly-over help away, any other value gives it back.
TEST_F(FlyOverTest, TheSettingsChangeGivesThePageOnTopTheToolTipSetting) {
  struct Case {
    const char* design;
    uint8_t kind;
    const char* record;
    const char* field;
    tokens keyword;  // 0: the field's own page
  } cases[] = {
      {"pf/ORDHDR.dds", kPhysical, "ORDHREC", "OHSTS", static_cast<tokens>(0)},
      {"dspf/ORDHDR.dds", kDisplay, "HEADER", "PRIOR", TK_RANGE},
  };
  const auto option = Settings::tooltipOptions();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    open(c.design, c.kind);
    ND_Field* node = field(c.record, c.field);
    ASSERT_NE(node, nullptr);
    showWindow(reinterpret_cast<anynode*>(node), 0);
    pump();
    ND_Keyword* keyword = nullptr;
    for (void* k = QryFirst(node, NT_KEYWORD); k; k = QryNxt(k))
      if (c.keyword && static_cast<ND_Keyword*>(k)->token == c.keyword) keyword = static_cast<ND_Keyword*>(k);
    KeywordViewer viewer(keyword);
    if (c.keyword) {
      ASSERT_NE(keyword, nullptr);
      ASSERT_EQ(window().notebook().setPageSet(&viewer, 0), 1);
      window().notebook().turnToPage(static_cast<uint16_t>(keyword->token) + 22ul);
      pump();
    }
    IWindow* page = window().notebook().topPageWindow();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(dynamic_cast<PropertyPage*>(page) == nullptr, c.keyword != 0);
    kwPageFlyOverHelp& help = c.keyword ? dynamic_cast<KeywordPage*>(page)->flyOverHelp()
                                        : dynamic_cast<PropertyPage*>(page)->flyOverHelp();
    EXPECT_EQ(help.isEnabled(), 1);
    // The field's page shows it: its widgets' tool tips come and go.
    std::vector<kwWidget*> widgets;
    widgetsWithHelp(*page, widgets);
    ASSERT_EQ(widgets.empty(), c.keyword != 0);
    for (const unsigned short setting : {0, 2, 0, 1}) {
      Settings::setTooltipOptions(setting);
      CommonView::selectNotify(MNotifier::SettingsChanged, nullptr);
      pump();
      EXPECT_EQ(help.isEnabled(), setting ? 1 : 0) << setting;
      if (!widgets.empty()) {
        EXPECT_EQ(toolTipOf(*widgets.front()->control()).str(),
                  setting ? userText(widgets.front()->flyOverHelpId()).str() : "")
            << setting;
      }
    }
    closeWindow();
    client.reset();
  }
  Settings::setTooltipOptions(option);
}

// A page the notebook makes takes the tool-tip setting, and a reference
// field's page takes it again on each refresh; a keyword's own page shows
// the keyword's name as its status, a node's page none.
TEST_F(FlyOverTest, ANewPageFollowsTheToolTipSettingAndAKeywordPageNamesItsKeyword) {
  const auto option = Settings::tooltipOptions();
  Settings::setTooltipOptions(0);
  open("dspf/ORDHDR.dds", kDisplay);
  ND_Field* node = field("HEADER", "PRIOR");
  ASSERT_NE(node, nullptr);
  showWindow(reinterpret_cast<anynode*>(node), 0);
  pump();
  SheetNotebook& book = window().notebook();
  PropertyPage* first = book.pageOf(pageid::namedField);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->flyOverHelp().isEnabled(), 0);
  EXPECT_EQ(book.statusText(book.topPage()).str(), "");
  ND_Keyword* range = nullptr;
  for (void* k = QryFirst(node, NT_KEYWORD); k; k = QryNxt(k))
    if (static_cast<ND_Keyword*>(k)->token == TK_RANGE) range = static_cast<ND_Keyword*>(k);
  ASSERT_NE(range, nullptr);
  KeywordViewer viewer(range);
  ASSERT_EQ(book.setPageSet(&viewer, 0), 1);
  book.turnToPage(static_cast<uint16_t>(range->token) + 22ul);
  pump();
  auto* page = dynamic_cast<KeywordPage*>(book.topPageWindow());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->flyOverHelp().isEnabled(), 0);
  EXPECT_EQ(book.statusText(book.topPage()).str(), "RANGE");
  Settings::setTooltipOptions(1);
  CommonView::selectNotify(MNotifier::SettingsChanged, nullptr);
  pump();
  EXPECT_EQ(page->flyOverHelp().isEnabled(), 1);
  closeWindow();
  client.reset();

  // The reference page: off while the setting is off, on from the next
  // refresh once it is on.
  Settings::setTooltipOptions(0);
  open("dspf/CUSTREF.dds", kDisplay);
  showWindow(reinterpret_cast<anynode*>(field("CUSTDSP", "CMCUST")), 0);
  pump();
  PropertyPage* reference = window().notebook().pageOf(pageid::reference);
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->flyOverHelp().isEnabled(), 0);
  Settings::setTooltipOptions(1);
  reference->nodeChanged(1025, nullptr);  // a full refresh
  EXPECT_EQ(reference->flyOverHelp().isEnabled(), 1);
  Settings::setTooltipOptions(option);
}

// A control of a page without texts of its own shows those of its window
// id + 50000.
TEST_F(FlyOverTest, AControlWithoutTextsShowsThoseAtItsIdPlus50000) {
  open("pf/ORDHDR.dds", kPhysical);
  showWindow(reinterpret_cast<anynode*>(field("ORDHREC", "OHSTS")), 0);
  pump();
  PropertyPage* page = window().notebook().pageOf(pageid::namedField);
  ASSERT_NE(page, nullptr);
  page->enableFlyOverHelp(0);
  IPushButton find(338, page, page);
  page->enableFlyOverHelp(1);
  ASSERT_GT(userText(50338).length(), 0u);
  EXPECT_EQ(toolTipOf(find).str(), userText(50338).str());
  page->enableFlyOverHelp(0);
}

}  // namespace

// The colour row of a field's colour page names each colour as its tool tip
// while the fly-over setting is on, and none while it is off.
TEST_F(FlyOverTest, TheColourButtonsOfAFieldsColourPageNameTheirColour) {
  open("dspf/ORDSCRL.dds", kDisplay);
  showWindow(reinterpret_cast<anynode*>(field("ORDLSFL", "LITEM")), 0);
  pump();
  window().notebook().turnToPage(pageid::colors);
  pump();
  auto* page = dynamic_cast<FieldColorPage*>(window().notebook().pageOf(pageid::colors));
  ASSERT_NE(page, nullptr);
  std::vector<IRadioButton*> buttons;
  std::function<void(IWindow&)> collect = [&](IWindow& w) {
    for (IWindow* child : w.children()) {
      if (auto* radio = dynamic_cast<IRadioButton*>(child)) buttons.push_back(radio);
      collect(*child);
    }
  };
  collect(*page);
  ASSERT_GE(buttons.size(), 7u);
  auto tips = [&] {
    std::vector<std::string> all;
    for (IRadioButton* b : buttons) all.push_back(toolTipOf(*b).str());
    return all;
  };
  std::vector<std::string> names;
  for (IRadioButton* b : buttons) names.push_back(b->text().str());
  const auto option = Settings::tooltipOptions();
  Settings::setTooltipOptions(1);
  page->applyFlyOverSetting();
  EXPECT_EQ(tips(), names);
  Settings::setTooltipOptions(0);
  page->applyFlyOverSetting();
  EXPECT_EQ(tips(), std::vector<std::string>(names.size()));
  Settings::setTooltipOptions(option);
  page->applyFlyOverSetting();
  keep("props-colors-tooltips.png");
}
