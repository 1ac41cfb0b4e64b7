// A text constant's page in the file kinds the designer opens: the longest
// text a constant may hold (a printed page's, or the screen's of the primary
// display size) and the hexadecimal kind, which only printer files take.
#include <gtest/gtest.h>

#include <algorithm>

#include "forms/sheetpages/paramguis/dbbrowser.h"
#include "forms/sheetpages/props/tests/hostdouble.h"
#include "forms/sheetpages/props/tests/propsfixture.h"

namespace {

TEST(ConstantTextLength, APrintedPageOrTheWholeScreen) {
  EXPECT_EQ(TextConstantPage::maxTextLength(true, 0), 32752u);
  EXPECT_EQ(TextConstantPage::maxTextLength(true, 1), 32752u);
  EXPECT_EQ(TextConstantPage::maxTextLength(false, 1), 3564u);  // 27 by 132
  EXPECT_EQ(TextConstantPage::maxTextLength(false, 0), 1920u);  // 24 by 80
}

class ConstantTextTest : public DesignerWindowTest {
 protected:
  // The record's first text constant.
  TextConstantPage* openConstant(const char* recordName) {
    for (void* f = QryFirst(record(recordName), NT_FIELD); f; f = QryNxt(f))
      if (FieldNode(static_cast<ND_Field*>(f)).fieldType() == 0) {
        showWindow(static_cast<anynode*>(f), 0);
        pump();
        return page<TextConstantPage>(pageid::textConstant);
      }
    return nullptr;
  }
};

TEST_F(ConstantTextTest, APrinterConstantTakesALongTextAndHexadecimal) {
  openText("     A          R PAGEHDR                   SKIPB(3)\n"
           "     A                                     2'Stock list'\n",
           kPrinter);
  TextConstantPage* page = openConstant("PAGEHDR");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->textEntry().limit(), 32752u);
  // The forms' picture buttons in a row: characters, graphic, hexadecimal.
  for (auto kind : {TextConstantPage::plain, TextConstantPage::graphic, TextConstantPage::hexadecimal}) {
    ASSERT_NE(page->literalButton(kind), nullptr) << kind;
    EXPECT_TRUE(page->literalButton(kind)->hasPicture()) << kind;
  }
  EXPECT_TRUE(page->literalButton(TextConstantPage::plain)->isLatched());
  page->literalButton(TextConstantPage::hexadecimal)->click();
  EXPECT_TRUE(page->literalButton(TextConstantPage::hexadecimal)->isLatched());
  EXPECT_FALSE(page->literalButton(TextConstantPage::plain)->isLatched());
  page->textEntry().setText(IString("C1C2"));
  leave(page->textEntry());
  pump();
  const std::string written = source();
  EXPECT_NE(written.find("X'C1C2'"), std::string::npos) << written;
  closeWindow();
  client.reset();
  loadText(written, kPrinter);  // verifies again
}

TEST_F(ConstantTextTest, AScreenConstantFitsTheScreenAndIsNeverHexadecimal) {
  open("dspf/ORDHDR.dds");
  TextConstantPage* page = openConstant("HEADER");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->textEntry().limit(), 1920u);
  EXPECT_EQ(page->literalButton(TextConstantPage::hexadecimal), nullptr);  // printer files only
  ASSERT_NE(page->literalButton(TextConstantPage::graphic), nullptr);
  EXPECT_TRUE(page->literalButton(TextConstantPage::graphic)->isEnabled());
}

// A screen constant that holds a hexadecimal literal (taken over from a
// printer file) keeps it when its digits are changed in that form: a
// display file takes no hexadecimal constant, and the literal is never
// turned into a text of its characters. The graphic form takes double-byte
// characters only.
TEST_F(ConstantTextTest, AScreenConstantIsNeitherMadeHexadecimalNorASingleByteGraphic) {
  openText("     A          R REC1\n"
           "     A                                  2  3'AB'\n",
           kDisplay);
  TextConstantPage* page = openConstant("REC1");
  ASSERT_NE(page, nullptr);
  page->literalButton(TextConstantPage::graphic)->click();
  page->textEntry().setText(IString("XYZ"));
  leave(page->textEntry());
  pump();
  EXPECT_EQ(source().find("G'"), std::string::npos) << source();
  EXPECT_NE(source().find("3'AB'"), std::string::npos) << source();
  closeWindow();

  ND_Field* constant = nullptr;
  for (void* f = QryFirst(record("REC1"), NT_FIELD); f; f = QryNxt(f)) constant = static_cast<ND_Field*>(f);
  ASSERT_NE(constant, nullptr);
  ND_Keyword* dft = FieldNode(constant).findKeyword(TK_DFT);
  ASSERT_NE(dft, nullptr);
  KeywordNode(dft).stripParameters();
  KeywordNode(dft).createParameter(static_cast<par_type>(24), "X'C1C2'", 0);
  page = openConstant("REC1");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->literal(), TextConstantPage::hexadecimal);
  EXPECT_EQ(page->textEntry().text().str(), "C1C2");
  page->textEntry().setText(IString("C1C3"));
  leave(page->textEntry());
  pump();
  const std::string written = source();
  EXPECT_EQ(written.find("X''"), std::string::npos) << written;
  EXPECT_NE(written.find("X'C1C2'"), std::string::npos) << written;
}

// Double-byte characters typed in the plain or the graphic form go into the
// records once between the shift characters and into the source as typed;
// opened again, the page shows the characters alone in the form they took.
TEST_F(ConstantTextTest, ADoubleByteTextIsHeldBetweenShiftCharactersOnce) {
  struct Row {
    TextConstantPage::Literal kind;
    const char* prefix;  // of the held literal, before the shift-out
    const char* source;
  };
  const Row rows[] = {{TextConstantPage::plain, "'", "'\u3042\u3044'"},
                      {TextConstantPage::graphic, "G'", "G'\u3042\u3044'"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.prefix);
    openText("     A          R REC1\n"
             "     A                                  2  3'AB'\n",
             kDisplay);
    TextConstantPage* page = openConstant("REC1");
    ASSERT_NE(page, nullptr);
    if (r.kind != TextConstantPage::plain) page->literalButton(r.kind)->click();
    page->textEntry().setText(IString("\u3042\u3044"));
    leave(page->textEntry());
    pump();
    ND_Field* constant = nullptr;
    for (void* f = QryFirst(record("REC1"), NT_FIELD); f; f = QryNxt(f)) constant = static_cast<ND_Field*>(f);
    ASSERT_NE(constant, nullptr);
    ND_Keyword* dft = FieldNode(constant).findKeyword(TK_DFT);
    ASSERT_NE(dft, nullptr);
    ASSERT_NE(dft->firstParm, nullptr);
    const std::string held(dft->firstParm->parmValue.text, dft->firstParm->parmTextLength);
    const std::string prefix = std::string(r.prefix) + DString::shiftOut;
    EXPECT_EQ(held.substr(0, prefix.size()), prefix);
    EXPECT_EQ(held.substr(held.size() - 2), std::string(1, DString::shiftIn) + "'");
    EXPECT_EQ(std::count(held.begin(), held.end(), DString::shiftOut), 1);
    EXPECT_EQ(held.size(), prefix.size() + 4 + 2);
    EXPECT_NE(source().find(std::string("3") + r.source), std::string::npos) << source();
    closeWindow();
    page = openConstant("REC1");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->textEntry().text().str(), "\u3042\u3044");
    EXPECT_TRUE(page->literalButton(r.kind)->isLatched());
    closeWindow();
    client.reset();
  }
}

}  // namespace

namespace {

class MessageConstantTest : public DesignerWindowTest {
 protected:
  // The record's constant of the message identifier given.
  MessageConstantPage* openMessage(const char* recordName, const char* id) {
    for (void* f = QryFirst(record(recordName), NT_FIELD); f; f = QryNxt(f)) {
      MessageConstant node(static_cast<ND_Field*>(f));
      if (node.findKeyword(TK_MSGCON) && node.MSGCONKeyword().messageId().str() == id) {
        showWindow(static_cast<anynode*>(f), 0);
        pump();
        return page<MessageConstantPage>(pageid::messageConstant);
      }
    }
    return nullptr;
  }
  std::string msgcon(const char* id) { return linesWith(source(), id); }
  static void type(IWindow& control, const char* text) {
    control.setText(IString(text));
    leave(control);
    pump();
  }
};

TEST_F(MessageConstantTest, TheMessageIdLengthAndFileAreWrittenAtOnce) {
  open("dspf/MSGTXT.dds");
  MessageConstantPage* page = openMessage("MSGSCR", "TXT0001");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->messageIdEntry().text().str(), "TXT0001");
  EXPECT_EQ(page->lengthSpin().value(), 25);
  EXPECT_EQ(page->libraryBox().text().str(), "");
  EXPECT_EQ(page->fileEntry().text().str(), "APPMSGF");
  EXPECT_FALSE(page->differsFromSettings());
  picture(window(), "props-msgcon.png");

  page->lengthSpin().spinTo(40);
  leave(page->lengthSpin());
  pump();
  EXPECT_NE(msgcon("TXT0001").find("MSGCON(40 TXT0001 APPMSGF)"), std::string::npos) << source();
  type(page->libraryBox(), "applib");
  EXPECT_NE(msgcon("TXT0001").find("MSGCON(40 TXT0001 APPLIB/APPMSGF)"), std::string::npos) << source();
  type(page->messageIdEntry(), "txt0009");
  EXPECT_NE(msgcon("TXT0009").find("MSGCON(40 TXT0009 APPLIB/APPMSGF)"), std::string::npos) << source();
  EXPECT_EQ(page->libraryBox().text().str(), "APPLIB");

  // From the message id into the file the definition is not written; once
  // the focus leaves the four controls it is, once.
  window().show();
  page->fileEntry().setFocus();
  pump();
  if (page->fileEntry().hasFocus()) {
    page->messageIdEntry().setText(IString("TXT0010"));
    leave(page->messageIdEntry());
    pump();
    EXPECT_NE(msgcon("TXT0009").find("MSGCON(40 TXT0009 APPLIB/APPMSGF)"), std::string::npos) << source();
    page->lengthSpin().setFocus();
    leave(page->fileEntry());
    EXPECT_NE(msgcon("TXT0009").find("MSGCON(40 TXT0009 APPLIB/APPMSGF)"), std::string::npos) << source();
    window().notebook().setFocus();
    pump();
    leave(page->lengthSpin());
    pump();
    EXPECT_NE(msgcon("TXT0010").find("MSGCON(40 TXT0010 APPLIB/APPMSGF)"), std::string::npos) << source();
    type(page->messageIdEntry(), "TXT0009");
  } else {
    ADD_FAILURE() << "the file entry takes no focus";
  }

  // Refused: the keyword stays and the line says why.
  type(page->messageIdEntry(), "TXT01");
  EXPECT_NE(window().infoText().str().find("TXT01"), std::string::npos) << window().infoText().str();
  type(page->messageIdEntry(), "T-X0009");
  EXPECT_NE(window().infoText().str().find(kwResourceText(24047).str().substr(2, 20)), std::string::npos)
      << window().infoText().str();
  type(page->messageIdEntry(), "TXT0009");
  type(page->fileEntry(), "APP-MSGF");
  EXPECT_NE(window().infoText().str().find("APP-MSGF"), std::string::npos) << window().infoText().str();
  EXPECT_NE(msgcon("TXT0009").find("MSGCON(40 TXT0009 APPLIB/APPMSGF)"), std::string::npos) << source();

  // The file's name is judged as it is typed, before the field is left:
  // a good name (in any letter case) clears the line, a bad one is told at
  // once and written by nothing.
  for (const auto& [typed, told] : {std::pair{"appmsgf", false}, {"9MSGF", true}, {"APPMSGF", false}}) {
    SCOPED_TRACE(typed);
    page->fileEntry().setText(IString(typed));
    pump();
    EXPECT_EQ(window().infoText().str() != "", told) << window().infoText().str();
    EXPECT_NE(msgcon("TXT0009").find("MSGCON(40 TXT0009 APPLIB/APPMSGF)"), std::string::npos) << source();
  }

  // A file chosen on the host: the part behind the server's alias; an
  // answer without one changes nothing.
  type(page->fileEntry(), "APPMSGF");
  std::string answer = "APPLIB/OTHERMSGF";
  dbBrowser::setHostServices({[] { return 1u; }, [&answer](int, IWindow*) { return IString(answer.c_str()); }});
  closeWindow();
  page = openMessage("MSGSCR", "TXT0009");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->browseButton().isEnabled());
  page->browseForFile();
  EXPECT_NE(msgcon("TXT0009").find("MSGCON(40 TXT0009 APPLIB/APPMSGF)"), std::string::npos) << source();
  answer = "S1044>devlib/ordmsgf";
  page->browseButton().click();
  pump();
  EXPECT_NE(msgcon("TXT0009").find("MSGCON(40 TXT0009 DEVLIB/ORDMSGF)"), std::string::npos) << source();
  EXPECT_EQ(page->libraryBox().text().str(), "DEVLIB");
  dbBrowser::setHostServices({});

  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kDisplay);  // verifies again
}

// While the host is asked for the text, the line says so and the
// identifier, library and file cannot be changed; the answer ends the
// wait: its text shown, or a failure said on the line and the text emptied.
TEST_F(MessageConstantTest, ThePageWaitsForTheHostsText) {
  open("dspf/MSGTXT.dds");
  MessageConstantPage* page = openMessage("MSGSCR", "TXT0001");
  ASSERT_NE(page, nullptr);
  std::string lineWhileAsked;
  bool lockedWhileAsked = false;
  // The page waits on the worker's end: its controls are still.
  MessageTextHost host(
      [&] {
        lineWhileAsked = window().infoText().str();
        lockedWhileAsked = page->messageIdEntry().isReadOnly() && page->libraryBox().isEntryReadOnly() &&
                           page->fileEntry().isReadOnly() && !page->lengthSpin().isEnabled();
      },
      "Order total");
  for (int answer : {0, 8}) {
    SCOPED_TRACE(answer);
    host.answer(answer);
    lineWhileAsked.clear();
    page->lengthSpin().spinTo(answer ? 30 : 35);
    EXPECT_EQ(page->storeSettings(), 1);
    const std::string shown = page->textEntry().text().str();
    pump();
    EXPECT_EQ(shown, page->textEntry().text().str());
    EXPECT_EQ(lineWhileAsked, kwResourceText(28203).str());
    EXPECT_TRUE(lockedWhileAsked);
    EXPECT_FALSE(page->messageIdEntry().isReadOnly() || page->libraryBox().isEntryReadOnly() ||
                 page->fileEntry().isReadOnly() || !page->lengthSpin().isEnabled());
    if (answer == 0) {
      EXPECT_EQ(page->textEntry().text().str(), "'Order total'");
      EXPECT_EQ(window().infoText().str(), "");
    } else {
      EXPECT_EQ(page->textEntry().text().str(), "");
      EXPECT_NE(window().infoText().str(), "");
    }
  }
}

// The four input controls go by their own window ids. The end of a spin of
// the length asks the host again even when the length is the one stored
// (Enter on unchanged values does not); a length the model announces is
// shown in the spin, and every announcement sets the browse button by the
// host servers configured.
TEST_F(MessageConstantTest, ASpinEndAsksTheHostAgainAndTheModelsLengthIsShown) {
  open("dspf/MSGTXT.dds");
  MessageConstantPage* page = openMessage("MSGSCR", "TXT0001");
  ASSERT_NE(page, nullptr);
  const std::pair<IWindow*, unsigned long> ids[] = {{&page->messageIdEntry(), 872},
                                                    {&page->lengthSpin(), 873},
                                                    {&page->libraryBox(), 867},
                                                    {&page->fileEntry(), 888}};
  for (const auto& [control, id] : ids) EXPECT_EQ(control->id(), id);
  int asked = 0;
  MessageTextHost host([&asked] { ++asked; }, "Order total");
  host.answer(0);
  pressEnter(page->lengthSpin());
  pump();
  EXPECT_EQ(asked, 0);
  page->lengthSpin().sendEvent(IMessageId::button1Up, 0, 0);
  pump();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(page->textEntry().text().str(), "'Order total'");

  ND_Field* constant = nullptr;
  for (void* f = QryFirst(record("MSGSCR"), NT_FIELD); f && !constant; f = QryNxt(f))
    if (MessageConstant(static_cast<ND_Field*>(f)).MSGCONKeyword().messageId().str() == "TXT0001")
      constant = static_cast<ND_Field*>(f);
  ASSERT_NE(constant, nullptr);
  EXPECT_FALSE(page->browseButton().isEnabled());
  dbBrowser::setHostServices({[] { return 1u; }, [](int, IWindow*) { return IString(); }});
  for (const auto& [change, length] : {std::pair{1061u, 40}, {1058u, 20}}) {
    SCOPED_TRACE(change);
    // MSGCON(25 TXT0001 APPMSGF) given a new length by the model.
    ND_Keyword* msgcon = MessageConstant(constant).findKeyword(TK_MSGCON);
    ASSERT_NE(msgcon, nullptr);
    msgcon->firstParm->parmValue.num16 = static_cast<short>(length);
    page->refreshPage(change, nullptr);
    EXPECT_EQ(page->lengthSpin().value(), length);
    EXPECT_TRUE(page->browseButton().isEnabled());
  }
  dbBrowser::setHostServices({});
  page->refreshPage(1061, nullptr);
  EXPECT_FALSE(page->browseButton().isEnabled());
}

}  // namespace

namespace {

class DateConstantTest : public DesignerWindowTest {};

TEST_F(DateConstantTest, TheDateComesFromTheJobOrTheSystemWithTwoOrFourYearDigits) {
  open("dspf/CONTRACT.dds");  // DATE(*JOB *YY) at 1 63
  ND_Field* date = nullptr;
  for (void* r = QryFirst(file, NT_RECORD); r && !date; r = QryNxt(r))
    for (void* f = QryFirst(r, NT_FIELD); f && !date; f = QryNxt(f))
      if (FieldNode(static_cast<ND_Field*>(f)).fieldType() == 2) date = static_cast<ND_Field*>(f);
  ASSERT_NE(date, nullptr);
  showWindow(reinterpret_cast<anynode*>(date), 0);
  pump();
  auto* dates = page<DateConstantPage>(pageid::constant);
  ASSERT_NE(dates, nullptr);
  picture(window(), "props-dateconstant.png");
  EXPECT_EQ(dates->id(), ConstantFieldPage::windowId);
  // Both choices in force: DATE holds *JOB and *YY.
  EXPECT_TRUE(dates->sourceSwitch().isSelected());
  EXPECT_TRUE(dates->yearSwitch().isSelected());
  EXPECT_EQ(dates->sourceChoice().selection(), 0u);  // *JOB
  EXPECT_EQ(dates->yearChoice().selection(), 1u);    // *YY
  EXPECT_STREQ(dates->sourceChoice().itemText(1).c_str(), "*SYS");
  EXPECT_STREQ(dates->yearChoice().itemText(0).c_str(), "*Y");
  EXPECT_TRUE(dates->sampleEntry().isReadOnly());
  // A choice out of force writes nothing of its own and cannot be chosen;
  // the sample follows the constant's value as its DATE keyword changes.
  const struct {
    IWindow* control;  // a check box clicked, or a list's entry chosen
    unsigned long at;
    const char* written;
    bool sourceOn, yearOn;
  } steps[] = {{&dates->sourceChoice(), 1, "DATE(*SYS *YY)", true, true},
               {&dates->yearSwitch(), 0, "DATE(*SYS)", true, false},
               {&dates->sourceSwitch(), 0, "DATE\n", false, false},
               {&dates->yearSwitch(), 0, "DATE(*Y)", false, true},
               {&dates->yearChoice(), 1, "DATE(*YY)", false, true}};
  for (const auto& s : steps) {
    if (auto* box = dynamic_cast<ICheckBox*>(s.control))
      box->click();
    else
      dynamic_cast<IComboBox*>(s.control)->select(s.at);
    pump();
    EXPECT_NE(linesWith(source(), " 1 63").find(s.written), std::string::npos) << s.written << "\n" << source();
    EXPECT_EQ(dates->sourceChoice().isEnabled(), s.sourceOn) << s.written;
    EXPECT_EQ(dates->yearChoice().isEnabled(), s.yearOn) << s.written;
    EXPECT_EQ(dates->sampleEntry().text().str(), IString::strip(FieldNode(date).sampleText()).str()) << s.written;
  }
  // DATE changed elsewhere (an undo on the keywords page, a move of the
  // constant): whatever the change, the page shows what the keyword holds.
  ND_Keyword* keyword = static_cast<ND_Keyword*>(QryFirst(date, NT_KEYWORD));
  ASSERT_NE(keyword, nullptr);
  ASSERT_EQ(KeywordNode(keyword).asText().str(), "DATE(*YY)");
  const unsigned yearFour = keyword->firstParm->parmValue.token;
  const struct {
    unsigned long changeId;
    std::vector<unsigned> held;
    bool sourceOn, yearOn;
  } elsewhere[] = {{1057, {}, false, false}, {1070, {yearFour}, false, true}, {1071, {}, false, false}};
  for (const auto& e : elsewhere) {
    KeywordNode node(keyword);
    node.stripParameters();
    for (const unsigned t : e.held) node.createParameter(static_cast<tokens>(t), 0, 0);
    dates->refreshPage(e.changeId, nullptr);
    EXPECT_EQ(dates->sourceSwitch().isSelected(), e.sourceOn) << e.changeId;
    EXPECT_EQ(dates->yearSwitch().isSelected(), e.yearOn) << e.changeId;
    EXPECT_EQ(dates->yearChoice().isEnabled(), e.yearOn) << e.changeId;
    EXPECT_EQ(dates->sampleEntry().text().str(), IString::strip(FieldNode(date).sampleText()).str()) << e.changeId;
  }
  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kDisplay);  // verifies again
}

}  // namespace
