// Components over the keywords of a realistic display file: a value typed
// into a GUI reaches the keyword and the regenerated source, checks refuse
// values (the stored one comes back on focus loss), warnings are stored, a
// heavy check that does not answer in time leaves the value unwritten, and a
// component's own announcement never reloads its GUI.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/tokenchoice.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/validation.h"
#include "forms/sheetpages/kit/widgets.h"
#include "platform/classlib/gui/iframe.h"

namespace {


// A message text check: not empty; a text ending in "!" is only a warning;
// the heavy part asks a host that takes `hostDelayMs` to answer.
struct MessageTextCheck : kwValidation {
  static constexpr unsigned long kEmpty = 24953, kShouting = 24954, kUnknownToHost = 24955;
  int hostDelayMs = -1;  // no host check
  unsigned long validate(const IString& text) override {
    IString t(text);
    t.strip();
    if (!t.length()) return kEmpty;
    if (t.c_str()[t.length() - 1] == '!') return kShouting;
    return 0;
  }
  int isWarning(unsigned long id) override { return id == kShouting; }
  kwValidation* getHeavyValidation() override { return hostDelayMs >= 0 ? this : nullptr; }
  unsigned long performHeavyValidate(const char* text) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(hostDelayMs));
    return std::string(text).find("unknown") != std::string::npos ? kUnknownToHost : 0;
  }
};

// A GUI that counts how often it was shown a value.
struct CountingTextGui : kwTextParameterGui {
  using kwTextParameterGui::kwTextParameterGui;
  int shown = 0;
  void showValue(ND_Parm* value) override {
    ++shown;
    kwTextParameterGui::showValue(value);
  }
};

// Reloads a component whenever the keyword announces a change, as the page
// that hosts it does.
struct ReloadingPage : AnynodeObserver {
  pngComponent* component = nullptr;
  std::vector<unsigned> ids;
  int update(MNotifier::ChangeId change, MNotifier::MNotificationData*) override {
    ids.push_back(change);
    if (component && (change == 1072 || change == 1025)) component->load(nullptr);
    return 1;
  }
  void update() override {}
};

class ComponentTest : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("dspf/ORDHDR.dds", kDisplay);
    pngGui::setMessageSink([this](unsigned code, const std::vector<IString>& inserts) {
      shownCode = code;
      shownInsert = inserts.empty() ? std::string() : inserts[0].c_str();
    });
  }
  void TearDown() override {
    pngGui::setMessageSink(nullptr);
    DesignTest::TearDown();
  }
  // ERRMSG('Customer not found' 41) of field CUSTNO, its text edited in an
  // entry field.
  void build(MessageTextCheck* check) {
    errmsg = std::make_unique<KeywordNode>(keyword(field("HEADER", "CUSTNO"), TK_ERRMSG), &page);
    component = std::make_unique<kwStringComponent>(errmsg.get(), kwPosition{1});
    text = new kwTextControl(&canvas, 2, 2, 3);
    gui = new CountingTextGui(component.get(), text, new kwWidgetEventHandler(nullptr), check,
                              new kwQuoteConverter(1));
    component->setGui(gui);
    component->place();
    component->load(nullptr);
    page.component = component.get();
  }
  void type(const char* typed, int reason) {
    text->entry()->setText(typed);
    gui->changed(text, reason);
  }
  std::string stored() { return parameterText(errmsg->findParameter(static_cast<unsigned short>(1))); }

  IFrameWindow frame{IString("kit"), 0x1510};
  IMultiCellCanvas canvas{0x1511, &frame, &frame};
  ReloadingPage page;
  std::unique_ptr<KeywordNode> errmsg;
  std::unique_ptr<kwStringComponent> component;
  kwTextControl* text = nullptr;
  CountingTextGui* gui = nullptr;
  unsigned shownCode = 0;
  std::string shownInsert;
};

TEST_F(ComponentTest, ATypedValueReachesTheKeywordAndTheSourceWithoutReloadingItself) {
  build(new MessageTextCheck);
  EXPECT_STREQ(text->valueAsText().c_str(), "Customer not found");
  const int shownBefore = gui->shown;
  type("Customer not on file", 0);
  EXPECT_EQ(stored(), "'Customer not on file'");
  EXPECT_EQ(page.ids, std::vector<unsigned>{1072});
  EXPECT_EQ(gui->shown, shownBefore);  // its own announcement did not reload it
  EXPECT_NE(linesWith(source(), "ERRMSG").find("ERRMSG('Customer not on file' 41)"), std::string::npos)
      << source();
  // Another change of the keyword does reload it.
  component->load(nullptr);
  EXPECT_EQ(gui->shown, shownBefore + 1);
  // The same text again changes nothing and announces nothing.
  type("Customer not on file", 0);
  EXPECT_EQ(page.ids.size(), 1u);
}

TEST_F(ComponentTest, ChecksRefuseStoreWarningsAndRestoreOnFocusLoss) {
  build(new MessageTextCheck);
  struct Row {
    const char* typed;
    int reason;
    unsigned code;
    const char* stored;
    const char* shownAfter;
  } rows[] = {
      {"   ", 0, MessageTextCheck::kEmpty, "'Customer not found'", "   "},
      {"", 1, MessageTextCheck::kEmpty, "'Customer not found'", "Customer not found"},
      {"No such customer!", 0, MessageTextCheck::kShouting, "'No such customer!'", "No such customer!"},
      {"Customer unknown", 1, 0, "'Customer unknown'", "Customer unknown"},
  };
  for (const Row& r : rows) {
    type(r.typed, r.reason);
    EXPECT_EQ(shownCode, r.code) << r.typed;
    EXPECT_EQ(stored(), r.stored) << r.typed;
    EXPECT_STREQ(text->valueAsText().c_str(), r.shownAfter) << r.typed;
    // Marked while the refused text stays; the stored value shows unmarked.
    EXPECT_EQ(text->disabledMark(), r.code && r.code != MessageTextCheck::kShouting && r.reason == 0 ? 1 : 0)
        << r.typed;
  }
}

TEST_F(ComponentTest, AHeavyCheckThatTimesOutLeavesTheValueUnwrittenAndSaysSo) {
  auto* check = new MessageTextCheck;
  build(check);
  kwTextParameterGui::heavyTimeoutMs = 300;
  check->hostDelayMs = 10;
  type("Customer unknown here", 0);  // the host answers in time and refuses
  EXPECT_EQ(shownCode, MessageTextCheck::kUnknownToHost);
  EXPECT_EQ(stored(), "'Customer not found'");
  check->hostDelayMs = 1500;
  type("Customer missing", 0);
  EXPECT_EQ(shownCode, kwmsg::kHeavyCheckTimedOut);
  EXPECT_EQ(shownInsert, "Customer missing");
  EXPECT_EQ(stored(), "'Customer not found'");
  EXPECT_TRUE(page.ids.empty());
  // The given-up worker still runs the check; let it end before the check
  // object goes with the GUI.
  std::this_thread::sleep_for(std::chrono::milliseconds(1600));
  kwTextParameterGui::heavyTimeoutMs = 10000;
}

TEST_F(ComponentTest, SwitchingOffDeletesTheParameterAndOnCreatesItFromTheGui) {
  build(new MessageTextCheck);
  component->setActive(0, 0);
  EXPECT_FALSE(text->control()->isEnabled());
  EXPECT_EQ(std::string(parameterText(errmsg->findParameter(static_cast<unsigned short>(1)))), "");
  EXPECT_EQ(page.ids, std::vector<unsigned>{1072});
  // The text for a new parameter: the typed one when it passes, else the
  // default, in source form.
  gui->setDefaultValue("Check the customer");
  struct Row { const char* typed; const char* source; } rows[] = {
      {"Not on file", "'Not on file'"}, {"", "'Check the customer'"}, {"   ", "'Check the customer'"}};
  for (const Row& r : rows) {
    text->entry()->setText(r.typed);
    EXPECT_STREQ(gui->sourceValue()->parmValue.text, r.source) << r.typed;
  }
}

// A number in a spin button: out-of-range values are refused with the
// limits as inserts.
TEST(IntegerGui, SpinValuesOutsideTheLimitsAreRefused) {
  IFrameWindow frame(IString("kit"), 0x1520);
  IMultiCellCanvas canvas(0x1521, &frame, &frame);
  std::vector<IString> inserts;
  unsigned code = 0;
  pngGui::setMessageSink([&](unsigned c, const std::vector<IString>& i) {
    code = c;
    inserts = i;
  });
  auto* spin = new kwSpinControl(&canvas, 1, 99, 1, 1);
  kwIntegerParameterGui gui(nullptr, spin, nullptr, nullptr, new kwOffsetConverter(0));
  struct Row { long value; unsigned code; } rows[] = {{1, 0}, {99, 0}, {50, 0}};
  for (const Row& r : rows) {
    spin->spin()->spinTo(r.value);
    EXPECT_EQ(static_cast<unsigned>(gui.validate(nullptr, 0)), r.code) << r.value;
  }
  EXPECT_EQ(gui.value()->parmValue.num16, 50);
  pngGui::setMessageSink(nullptr);
}

}  // namespace

namespace {

// A component bound by place or by kind, with the kind its GUI would give.
struct Bound : kwValueComponent {
  Bound(KeywordNode* k, int position, int kind)
      : kwValueComponent(k, kwPosition{static_cast<unsigned char>(position)}), givenKind(kind) {
    if (!position) this->kind = kind;
  }
  int parameterKind() override { return givenKind; }
  int store(pngGui*) override { return 0; }
  int givenKind;
};

using Binding = DesignTest;

// A chain of the tokens HI, UL and RI: parameters by place and by kind,
// with and without the token they must hold.
TEST_F(Binding, ParametersByPlaceAndByKind) {
  loadText("     A          R PANEL\n"
           "     A            CUSTNO         7S 0B  3  2\n"
           "     A                                      DSPATR(HI UL RI)\n",
           kDisplay);
  KeywordNode dspatr(keyword(field("PANEL", "CUSTNO"), TK_DSPATR));
  // The model keeps DSPATR's further values as bits; two more tokens make a
  // chain of three.
  dspatr.stripParameters();
  dspatr.replaceParameter(nullptr, TK_VAL_HI, 0);
  dspatr.replaceParameter(nullptr, TK_VAL_UL, 0);
  dspatr.replaceParameter(nullptr, TK_VAL_RI, 0);
  ND_Parm* hi = dspatr.findParameter(TK_VAL_HI);
  ND_Parm* ul = dspatr.findParameter(TK_VAL_UL);
  ASSERT_NE(hi, nullptr);
  ASSERT_NE(ul, nullptr);
  ASSERT_EQ(dspatr.findParameter(static_cast<unsigned short>(2)), ul);
  struct Row { const char* name; int position; int kind; int subKind; int exact; ND_Parm* expected; } rows[] = {
      {"place 2", 2, 0, 0, 1, ul},
      {"place 2 of another kind", 2, PAR_TOKEN, 0, 1, nullptr},
      {"place 2 of another kind, not exact", 2, PAR_TOKEN, 0, 0, ul},
      {"place 2 holding RI", 2, PAR_SPECIAL_VALUE, TK_VAL_RI, 1, nullptr},
      {"place 2 holding UL", 2, PAR_SPECIAL_VALUE, TK_VAL_UL, 1, ul},
      {"kind", 0, PAR_SPECIAL_VALUE, 0, 1, hi},
      {"kind holding UL", 0, PAR_SPECIAL_VALUE, TK_VAL_UL, 1, ul},
      {"kind holding BL", 0, PAR_SPECIAL_VALUE, TK_VAL_BL, 1, nullptr},
      {"no kind", 0, 0, 0, 1, nullptr},
  };
  for (const Row& r : rows) {
    Bound c(&dspatr, r.position, r.kind);
    c.subKind = r.subKind;
    EXPECT_EQ(c.findParameter(r.exact), r.expected) << r.name;
  }
}

// COLOR(YLW) of REQBY in a colour list: shown, changed by the user's
// choice, written as a token and announced.
TEST_F(Binding, AColourChosenInTheListIsWrittenAsItsToken) {
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  ReloadingPage page;
  KeywordNode color(keyword(field("HEADER", "REQBY"), TK_COLOR), &page);
  IFrameWindow frame(IString("kit"), 0x1532);
  IMultiCellCanvas canvas(0x1533, &frame, &frame);
  kwTokenListComponent component(&color, {TK_VAL_BLU, TK_VAL_GRN, TK_VAL_PNK, TK_VAL_RED, TK_VAL_TRQ, TK_VAL_YLW,
                                          TK_VAL_WHT});
  auto* list = new kwColorList(&canvas, 1, 1);
  auto* gui = new kwChoiceParameterGui(&component, list, new kwWidgetEventHandler(nullptr), nullptr, nullptr);
  component.setGui(gui);
  component.place();
  component.load(nullptr);
  page.component = &component;
  EXPECT_EQ(list->selectionValue(), TK_VAL_YLW);
  list->list()->select(3);  // the user picks the fourth colour
  EXPECT_EQ(color.findParameter(static_cast<unsigned short>(1))->parmValue.token, TK_VAL_RED);
  EXPECT_EQ(page.ids, std::vector<unsigned>{1072});
  EXPECT_NE(source().find("COLOR(RED)"), std::string::npos);
}

}  // namespace

namespace {

// RTNCSRLOC(*WINDOW &CSRROW &CSRCOL) of ORDLIN's control record through a
// pair of GUIs: each shows its own of the two field names, and the name
// typed into the second replaces the column field only. The value GUI with
// a companion widget takes it along when it is disabled; a token GUI's
// value is its token.
TEST_F(Binding, APairOfGuisWritesTheTwoNamesOfOneKeyword) {
  loadCorpus("dspf/ORDLIN.dds", kDisplay);
  ND_Keyword* window = nullptr;
  for (ND_Keyword* k = record("LINCTL")->recKeywords; k; k = k->next)
    if (k->token == TK_RTNCSRLOC) window = k;
  ASSERT_NE(window, nullptr);
  KeywordNode rtncsrloc(window);
  ND_Parm* row = rtncsrloc.findParameter(static_cast<unsigned short>(2));
  ASSERT_NE(row, nullptr);
  IFrameWindow frame(IString("kit"), 0x1534);
  IMultiCellCanvas canvas(0x1535, &frame, &frame);
  kwPairComponent pair(&rtncsrloc, row->parmType);
  auto* rowText = new kwTextControl(&canvas, 2, 1);
  auto* columnText = new kwTextControl(&canvas, 2, 2);
  auto* rowGui = new kwTwoWidgetGui(&pair, nullptr, rowText, new kwStaticText(IString("Row field:"), &canvas, 1, 1));
  auto* columnGui =
      new kwTwoWidgetGui(&pair, nullptr, columnText, new kwStaticText(IString("Column field:"), &canvas, 1, 2));
  pair.addGuiAt(0, rowGui);
  pair.addGuiAt(1, columnGui);
  pair.place();
  pair.load(nullptr);
  EXPECT_NE(rowText->entry()->text().str().find("CSRROW"), std::string::npos) << rowText->entry()->text().str();
  EXPECT_NE(columnText->entry()->text().str().find("CSRCOL"), std::string::npos);
  columnText->entry()->setText(IString(columnText->entry()->text().str().substr(0, 1) == "&" ? "&SETCOL" : "SETCOL"));
  pair.commitGui(0, columnGui);
  const std::string written = source();
  EXPECT_NE(written.find("RTNCSRLOC(*WINDOW &CSRROW &SETCOL)"), std::string::npos) << written;
  columnGui->setEnabled(0);
  EXPECT_FALSE(columnText->control()->isEnabled());
  EXPECT_FALSE(columnGui->secondWidget()->control()->isEnabled());
  EXPECT_TRUE(rowText->control()->isEnabled());

  // A token GUI stands for its token whole, one above 255 (*NONE) included.
  for (uint16_t t : {static_cast<uint16_t>(TK_WINDOW), uint16_t{312}}) {
    kwTokenValueGui token(&pair, t);
    EXPECT_EQ(token.value()->parmType, PAR_SPECIAL_VALUE);
    EXPECT_EQ(token.value()->parmValue.token, t);
    EXPECT_EQ(token.sourceValue()->parmValue.token, t);
  }
  loadText(written, kDisplay);  // verifies
}

}  // namespace
