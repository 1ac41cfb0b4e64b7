#include "gui/partmodel/parts/attrtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QWidget>

#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/tests/partfixtures.h"
#include "platform/classlib/gui/iframe.h"

using namespace parttest;

namespace {

class AttributeText : public ::testing::Test {
protected:
  void SetUp() override {
    frame.reset(newPart("KAPESFrameWindow", 1000));
    frame->_set_s_Name(env(), "FrameWindow1");
    field = newPart<PTextWindow>("KAPESEntryField", 1001, frame.get());
    field->_set_s_Name(env(), "EntryField1");
  }
  void TearDown() override {
    setAttributeTextDocument(nullptr);
    ormel::ormelExceptionFree(env());
  }
  PartPtr<> frame;
  PTextWindow* field = nullptr;
};

TEST_F(AttributeText, CommonHeadNamesThePartItsTopPartAndIdAndKeepsWhatStoodBefore) {
  IString text("x ");
  appendHead(field, text, env());
  EXPECT_EQ(std::string(text), "x EntryField1 FrameWindow1 1001 600 393216 ");
}

TEST_F(AttributeText, ItemsOfGeometryStylesLinkAndColours) {
  field->_set_l_Left(env(), -5);
  field->_set_l_Bottom(env(), 10);
  field->_set_l_Width(env(), 100);
  field->_set_l_Height(env(), 24);
  field->_set_ul_Styles(env(), 65536);
  field->_set_ul_ExtStyles(env(), 0);
  field->_set_ul_TolqaStyles(env(), kFlagEnabled | kFlagLinksAllowed);
  field->_set_s_ColorAreas(env(), "FFFFFFFF 00FF0000");
  struct Case {
    const char* name;
    void (*append)(PWindow*, IString&);
    const char* expected;
  };
  const Case cases[] = {
      // The bottom edge 10 above the 400 high frame's bottom is 390 below its top.
      {"rectangle", [](PWindow* p, IString& t) { getRectangle(p, t, env()); }, "-5 390 100 24 "},
      {"SEV 7", [](PWindow* p, IString& t) { getSEV(p, t, env(), 7); }, "0 0 65536 0 1 0 "},
      {"SEV 4", [](PWindow* p, IString& t) { getSEV(p, t, env(), 4); }, "0 "},
      {"link", [](PWindow* p, IString& t) { getLink(p, t, env()); }, "%&&% 1 "},
      {"colours 3 0", [](PWindow* p, IString& t) { getColor(p, t, env(), 3, 0); }, "1 16777215 0 16711680 "},
      {"colours 2 1", [](PWindow* p, IString& t) { getColor(p, t, env(), 2, 1); },
       "0 16711680 0 16711680 "},  // the foreground, then the area after one selector
      {"drag and drop", [](PWindow* p, IString& t) { getDragDrop(p, t, env()); }, "0 0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IString text;
    c.append(field, text);
    EXPECT_EQ(std::string(text), c.expected);
  }
}

TEST_F(AttributeText, FontGroupHasTenItemsPerArea) {
  field->fonts(env())[0] = FontRecord{9, kFontDefault, "Arial"};
  IString text;
  getFontsInfo(field, text, env());
  EXPECT_EQ(std::string(text), "1 %&Arial&% 0 0 9 0 0 0 0 0 ");
}

TEST_F(AttributeText, DataFormatItemsWithAbsentSymbolsAsEmptyTexts) {
  auto* format = dynamic_cast<PFormatTextWindow*>(static_cast<PWindow*>(field));
  ASSERT_NE(format, nullptr);
  format->_set_c_DecimalSymbol(env(), 0);
  format->_set_s_EditWord(env(), "  &  ");
  IString text;
  getEntryFieldAttributes(format, text, env());
  EXPECT_EQ(std::string(text), "1 255 0 0 %&1&% 0 %&  &#  &% %&$&% %&&% %&,&% %&&% ");
}

TEST_F(AttributeText, EventLinksAreNumberedByTheOpenDocument) {
  TestDocument* doc = newDocument();
  doc->subroutines = {"First", "DoIt", "Other", "More", "DoThat"};
  setAttributeTextDocument(asGUIDO(doc));
  field->_set_s_EventName(env(), "Click Select");
  field->_set_s_ActionSubroutineName(env(), "DoIt DoThat");
  IString text;
  getActionSubroutine(field, text, env());
  EXPECT_EQ(std::string(text), "2 Click 0 DoIt 2 Select 0 DoThat 5 ");

  // The cache follows the open document: another document numbers anew.
  TestDocument* other = newDocument();
  other->subroutines = {"DoThat"};
  setAttributeTextDocument(asGUIDO(other));
  text = IString();
  getActionSubroutine(field, text, env());
  EXPECT_EQ(std::string(text), "2 Click 0 DoIt -1 Select 0 DoThat 1 ");
  setAttributeTextDocument(nullptr);
  field->_set_s_EventName(env(), "");
  text = IString();
  getActionSubroutine(field, text, env());
  EXPECT_EQ(std::string(text), "0 ");
  ormel::ormelFree(doc, env());
  ormel::ormelFree(other, env());
}

TEST_F(AttributeText, TextsHoldingTheItemEndAreEscaped) {
  // A text must not end its item early nor carry items of its own.
  struct Case {
    const char* value;
    const char* item;
  };
  const Case cases[] = {
      {nullptr, "%&&% "},
      {"", "%&&% "},
      {"Save file", "%&Save file&% "},
      {"a&%b", "%&a&#%b&% "},
      {"x&% 1 %&y", "%&x&#% 1 %&#y&% "},
      {"two\r\nlines", "%&two&r&nlines&% "},  // the attribute text stays one line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    IString text;
    appendTextItem(text, c.value);
    EXPECT_EQ(std::string(text), c.item);
    const std::string inner = std::string(text).substr(2, std::string(text).size() - 5);
    EXPECT_EQ(inner.find("&%"), std::string::npos);
    EXPECT_EQ(inner.find_first_of("\r\n"), std::string::npos);
  }
  field->_set_s_TooltipText(env(), "tip&%");
  IString text;
  getTooltipText(field, text, env());
  EXPECT_EQ(std::string(text), "%&tip&#%&% ");
}

TEST(AttributeTextStyles, ItemsDerivedFromStylesByType) {
  struct Case {
    ClassEnum type;
    unsigned long styles;
    const char* expected;
  };
  const Case cases[] = {
      {ClassEnum::ComboBox, 0xFFFF, "0 0 "},
      {ClassEnum::TextSpinButton, 0xFFFF, ""},
      {ClassEnum::NoPartType, 0xFFFF, ""},
      {ClassEnum::SubfileEntryField, 0xFFFF, ""},
      {ClassEnum::PushButton, partstyle::kButtonNoBorder, "0 0 "},
      {ClassEnum::PushButton, 0, "1 0 "},
      {ClassEnum::ListBox, partstyle::kListMultipleSelect, "0 1 "},
      {ClassEnum::HScrollBar, partstyle::kScrollFirst, "1 0 "},
      // Alignments: the first style that matches, else the default.
      {ClassEnum::EntryField, 0, "0 4 0 "},
      {ClassEnum::SpinButton, partstyle::kSpinCenter | partstyle::kSpinRight, "2 0 "},
      {ClassEnum::SpinButton, partstyle::kSpinRight, "4 0 "},
      {ClassEnum::SpinButton, 0, "0 0 "},
      {ClassEnum::StaticText, partstyle::kTextCenter | partstyle::kTextRight | partstyle::kTextBottom, "66 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    IString text;
    getInfoFromStyles(c.type, c.styles, 0, text);
    EXPECT_EQ(std::string(text), c.expected);
  }
  unsigned long a = 9, b = 9, choice = 9;
  getContainerStyles(0, 0, a, b, choice);
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 0u);
  EXPECT_EQ(choice, 1u);
  getContainerStyles(partstyle::kContainerFlagB | partstyle::kContainerChoice3, 0, a, b, choice);
  EXPECT_EQ(b, 1u);
  EXPECT_EQ(choice, 3u);
}

TEST(AttributeTextHex, EveryByteAsTwoDigitsThenZero) {
  EXPECT_EQ(std::string(string2HexDigits("Az")), "417A00");
  EXPECT_EQ(std::string(string2HexDigits("\n")), "0A00");
  EXPECT_EQ(std::string(string2HexDigits("")), "00");
  EXPECT_EQ(std::string(string2HexDigits(nullptr)), "00");
}

}  // namespace

TEST_F(AttributeText, CombinationBoxWritesItsValuesAndListBoxOnlyItsSeparators) {
  auto* combo = newPart<PMultTextWindow>("KAPESComboBox", 1002, frame.get());
  auto* list = newPart<PMultTextWindow>("KAPESListBox", 1003, frame.get());
  for (PMultTextWindow* box : {combo, list}) {
    box->addMultTextEntry(env(), "A", -1, 0);
    box->addMultTextEntry(env(), "B c", -1, 0);
    box->addMultTextEntry(env(), "FROMDB", -1, 1);
    box->_set_us_FieldLength(env(), 12);
    // The designer flags: 0x1000 and 0x8000000 on, the others off.
    box->_set_ul_TolqaStyles(env(), box->_get_ul_TolqaStyles(env()) & ~0xD8001000ul);
    box->_set_ul_TolqaStyles(env(), box->_get_ul_TolqaStyles(env()) | 0x1000 | 0x8000000);
  }
  const std::string comboText(combo->getAttributesAsString(env()));
  EXPECT_NE(comboText.find("2 %&A&% %&B c&% 1 %&;&% 0 1 0 12 0 %& &% "), std::string::npos) << comboText;
  EXPECT_EQ(comboText.find("FROMDB"), std::string::npos) << "the database values are not written";

  const std::string listText(list->getAttributesAsString(env()));
  EXPECT_EQ(listText.find("%&A&%"), std::string::npos) << listText;
  IString styles;
  getInfoFromStyles(ClassEnum::ListBox, list->_get_ul_Styles(env()), list->_get_ul_ExtStyles(env()), styles);
  EXPECT_NE(listText.find(std::string(styles) + "1 %&;&% 0 %& &% "), std::string::npos) << listText;
}

// The designer keeps a part's bottom counted up from its parent's bottom;
// the run time reads the distance of the bottom edge from the parent's top.
// A client canvas spans what its frame's rectangle leaves below the title
// bar, whatever size it stored, and its parts are counted in that height; a
// window keeps its place. The text is the same with the design window open
// and closed, and the open one shows the parts where the text puts them.
TEST(AttributeTextRectangle, BottomsAreCountedFromTheTopOfWhatThePartStandsIn) {
  const long title = IFrameWindow::titleBarHeight();
  ASSERT_GT(title, 0);
  const std::string client = std::to_string(400 - title);
  struct Frame {
    const char* what;
    unsigned long styles;
    std::string canvas, button;
  } frames[] = {{"a frame with a title bar", partstyle::kFrameTitleBar | partstyle::kVisible,
                 "0 " + client + " 500 " + client + " ", "40 " + std::to_string(380 - title) + " 130 30 "},
                {"a frame without one", partstyle::kVisible, "0 400 500 400 ", "40 380 130 30 "}};
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    PartPtr<> frame(newPart("KAPESFrameWindowCanvas", 20));
    frame->_set_ul_Styles(env(), f.styles);
    frame->_set_l_Width(env(), 500);
    frame->_set_l_Height(env(), 400);
    frame->_set_l_Bottom(env(), 30);
    PWindow* canvas = newPart("KAPESCanvas", 21, frame.get());
    PWindow* button = newPart("KAPESPushButton", 22, canvas);
    button->_set_l_Left(env(), 40);
    button->_set_l_Bottom(env(), 20);
    button->_set_l_Width(env(), 130);
    button->_set_l_Height(env(), 30);
    ASSERT_TRUE(canvas->get_b_IAmClientArea(env()));
    canvas->_set_l_Width(env(), 200);
    canvas->_set_l_Height(env(), 150);
    auto texts = [&] {
      std::vector<std::string> out;
      for (PWindow* part : {frame.get(), canvas, button}) {
        IString text;
        getRectangle(part, text, env());
        out.emplace_back(text);
      }
      return out;
    };
    const std::vector<std::string> closed = texts();
    EXPECT_EQ(closed, (std::vector<std::string>{"0 30 500 400 ", f.canvas, f.button}));
    // Open, the live windows change nothing; the canvas is as high as the
    // text says, and the button's top is where the run time puts it: its
    // bottom edge less its height.
    ensureApplication();
    frame->restorePWindow(env(), nullptr, -1);
    QWidget* live = button->get_pIWindow(env());
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(texts(), closed);
    const RunTimeRectangle r = runTimeRectangle(button, env());
    EXPECT_EQ(r.bottom - r.height, live->y());
    EXPECT_EQ(canvas->get_pIWindow(env())->height(), runTimeRectangle(canvas, env()).height);
    frame->deleteIWindow(env());
  }
}

// A part on a notebook page counts its bottom in the page area: the page
// part keeps the area's size once the notebook is laid out, the live part
// stands where the text puts its top, and the text stays when the design
// window closes.
TEST(AttributeTextRectangle, APartOnANotebookPageIsCountedInThePageArea) {
  PartPtr<> frame(newPart("KAPESFrameWindowCanvas", 30));
  frame->_set_ul_Styles(env(), partstyle::kFrameTitleBar | partstyle::kVisible);
  frame->_set_l_Width(env(), 500);
  frame->_set_l_Height(env(), 400);
  PWindow* canvas = newPart("KAPESCanvas", 31, frame.get());
  PWindow* notebook = newPart("KAPESNotebook", 32, canvas);
  notebook->_set_l_Left(env(), 10); notebook->_set_l_Bottom(env(), 10);
  notebook->_set_l_Width(env(), 300); notebook->_set_l_Height(env(), 250);
  PWindow* page = newPart("KAPESNotebookPage", 33, notebook);
  PWindow* field = newPart("KAPESEntryField", 34, page);
  field->_set_l_Left(env(), 20); field->_set_l_Bottom(env(), 15);
  field->_set_l_Width(env(), 100); field->_set_l_Height(env(), 24);
  ensureApplication();
  frame->restorePWindow(env(), nullptr, -1);
  frame->get_pIWindow(env())->show();  // only shown windows lay themselves out
  QWidget* live = field->get_pIWindow(env());
  ASSERT_NE(live, nullptr);
  const long area = live->parentWidget()->height();
  EXPECT_EQ(page->_get_l_Height(env()), area);
  EXPECT_EQ(pendingNylException(env()), nullptr) << "a resize leaves no failure behind";
  const RunTimeRectangle open = runTimeRectangle(field, env());
  EXPECT_EQ(open.bottom, area - 15);
  EXPECT_EQ(open.bottom - open.height, live->y());
  // A page added to the open notebook takes the page area's size at once,
  // and a part put on it stands where its text says.
  PWindow* added = makePart<PWindow>("KAPESNotebookPage");
  added->_set_ul_ID(env(), 35);
  added->makeIWindow(env(), notebook, nullptr, true, true, true);
  EXPECT_EQ(added->_get_l_Height(env()), area);
  PWindow* late = makePart<PWindow>("KAPESEntryField");
  late->_set_ul_ID(env(), 36);
  late->makeIWindow(env(), added, nullptr, true, true, true);
  ASSERT_NE(late->get_pIWindow(env()), nullptr);
  EXPECT_EQ(late->get_pIWindow(env())->y(), area - late->_get_l_Bottom(env()) - late->_get_l_Height(env()));
  IString pageOpen;
  getRectangle(page, pageOpen, env());
  frame->deleteIWindow(env());
  EXPECT_EQ(runTimeRectangle(field, env()).bottom, open.bottom);
  IString pageClosed;
  getRectangle(page, pageClosed, env());
  EXPECT_EQ(std::string(pageClosed), std::string(pageOpen));
  ormel::ormelExceptionFree(env());  // whatever failed above, the next test starts clean
}

// Only the first radio button of a canvas has the group style in its text,
// in the style word; the extended word and the part's stored words stay.
TEST_F(AttributeText, TheFirstRadioButtonOfACanvasStartsAGroup) {
  PWindow* canvas = newPart("KAPESCanvas", 1010, frame.get());
  PWindow* first = newPart("KAPESRadioButton", 1011, canvas);
  PWindow* second = newPart("KAPESRadioButton", 1012, canvas);
  PWindow* onFrame = newPart("KAPESRadioButton", 1013, frame.get());
  const unsigned long styles = partstyle::kVisible | partstyle::kTabStop, extStyles = 0x5;
  struct Case {
    const char* name;
    PWindow* button;
    unsigned long written;
  };
  const Case cases[] = {{"first on the canvas", first, styles | partstyle::kGroup},
                        {"second on the canvas", second, styles},
                        {"on a frame window", onFrame, styles}};
  for (const Case& c : cases) {
    c.button->_set_ul_Styles(env(), styles);
    c.button->_set_ul_ExtStyles(env(), extStyles);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text(c.button->getAttributesAsString(env()));
    EXPECT_NE(text.find(" 0 0 " + std::to_string(c.written) + " " + std::to_string(extStyles) + " "),
              std::string::npos)
        << text;
    EXPECT_EQ(c.button->_get_ul_Styles(env()), styles);
    EXPECT_EQ(c.button->_get_ul_ExtStyles(env()), extStyles);
  }
}
