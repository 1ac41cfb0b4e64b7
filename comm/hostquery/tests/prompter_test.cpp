// The graphical command prompters through their entries: the notebook of a
// command filled from its parameter string, the command it builds, what the
// user changes while it is shown, and pictures of its pages.
#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/prompter/prompter.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/testsupport/pictures.h"
#include "platform/testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The keywords at the top level of a command: what a host reading the
// command would take as its parameters (apostrophes quote, '' is one).
std::vector<std::string> topLevelKeywords(const std::string& command) {
  // A keyword is the word directly in front of a parenthesis opened at depth zero: LIB(A)
  // TYPE(B(C)) gives LIB and TYPE, not B. Values given by position have no parenthesis and are not
  // reported.
  std::vector<std::string> keywords;
  int depth = 0;
  bool quoted = false;
  std::string word;
  for (size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (quoted) {
      // The pair has to be tested before the single apostrophe, or the first half of '' would end
      // the quoted text and the parentheses behind it would count.
      if (c == '\'' && i + 1 < command.size() && command[i + 1] == '\'')
        ++i;
      else if (c == '\'')
        quoted = false;
      continue;
    }
    if (c == '\'') {
      quoted = true;
    } else if (c == '(') {
      // The depth is tested before it is raised, so only the outermost parenthesis records a
      // keyword.
      if (depth++ == 0) keywords.push_back(word);
      word.clear();
    } else if (c == ')') {
      --depth;
    } else if (c == ' ') {
      // A blank ends the word, so in A B(C) only B is left to become a keyword.
      word.clear();
    } else if (depth == 0) {
      word += c;
    }
  }
  // An open quote or an unbalanced parenthesis fails the test that called, with the command as the
  // message.
  EXPECT_FALSE(quoted) << command;
  EXPECT_EQ(depth, 0) << command;
  return keywords;
}

// The font and the texts are members because each notebook gets their addresses; the notebooks are
// locals of the test bodies and end before the fixture does.
class PrompterTest : public ::testing::Test {
protected:
  ~PrompterTest() override {
    // The answers set by the tests refer to local variables of the test body, so none may stay set
    // once it has ended, even when a failed assertion cut it short.
    setModalAnswer(nullptr);
    setMessageBoxAnswer(nullptr);
  }
  // As the command mode does: the notebook of the first word, reset, then
  // filled from the words behind it.
  std::unique_ptr<PromptNotebook> open(const std::string& command) {
    IString text(command);
    IString word = text.word(1);
    IString server("HOSTA");
    std::unique_ptr<PromptNotebook> n(getGuiCommand(&word, &server, &font_, &texts_, nullptr));
    // A word without a notebook gives null, which is handed on for the caller to check.
    if (n) {
      n->setDefault();
      // The string from the second word on keeps its inner blanks, which matter: two in a row
      // count as an empty parameter.
      n->setParameters(text.words(2));
    }
    return n;
  }
  static UIparm* control(PromptNotebook& n, const char* keyword) {
    UIparm* c = n.controlFor(keyword);
    EXPECT_NE(c, nullptr) << keyword;
    return c;
  }
  static void press(MrwNotebook& n, unsigned long button) {
    // The id must be that of a push button, as the cast result is used unchecked. The tests press
    // 1 for OK and 2 for Cancel; one of them has to end each shown notebook.
    dynamic_cast<IPushButton*>(n.windowWithId(button))->click();
  }
  IResourceLibrary texts_{"ZOLPLMR"};
  IFont font_;
};

// ---- parsing ------------------------------------------------------------------------

TEST(PromptParsing, ParametersAreCountedAndTakenOneByOne) {
  struct Case {
    const char* parms;
    int count;
    std::vector<std::string> each;
  };
  const Case cases[] = {
      {"", 0, {}},
      {"LIB(MYLIB) TYPE(*TEST)", 2, {"LIB(MYLIB)", "TYPE(*TEST)"}},
      {"MYLIB *TEST", 2, {"MYLIB", "*TEST"}},
      // Blanks inside parentheses or double quotes do not separate.
      {"TEXT(\"A B\") LIB(X Y)", 2, {"TEXT(\"A B\")", "LIB(X Y)"}},
      {"TEXT(A \"B C\")", 1, {"TEXT(A \"B C\")"}},
      // Two blanks make an empty parameter of their own.
      {"MYLIB  *TEST", 3, {"MYLIB", "", "*TEST"}},
      {"PGM(QGPL/MYPGM) PARM('A' 'B')", 2, {"PGM(QGPL/MYPGM)", "PARM('A' 'B')"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parms);
    EXPECT_EQ(countPromptParms(c.parms), c.count);
    // Parameters are numbered from 1, the expected vector from 0.
    for (int n = 1; n <= c.count; ++n) EXPECT_EQ(std::string(nthPromptParm(c.parms, n)), c.each[size_t(n - 1)]);
    // One past the last gives an empty string, just as an empty parameter in the middle does; only
    // the count tells the two apart.
    EXPECT_EQ(std::string(nthPromptParm(c.parms, c.count + 1)), "");
  }
}

TEST(PromptParsing, AParameterGivesKeywordAndValue) {
  struct Case {
    const char* text;
    const char* keyword;
    const char* value;
    int simple;
  };
  // The keyword is upper-cased and the value keeps its case. A slash in the value becomes a blank,
  // even between apostrophes, but EXPDATE keeps its slashes. A missing closing parenthesis is
  // tolerated and the trailing blank dropped, so "SIZE(100 " gives 100.
  const Case cases[] = {
      {"lib(MyLib)", "LIB", "MyLib", 1},
      {"PGM(QGPL/MYPGM)", "PGM", "QGPL MYPGM", 1},
      {"EXPDATE(12/31/99)", "EXPDATE", "12/31/99", 1},
      {"TEXT('A/B')", "TEXT", "'A B'", 1},
      {"MYLIB", "", "MYLIB", 1},
      {"FILE(A(B))", "FILE", "A(B)", 0},
      {"TEXT(\"a(b\")", "TEXT", "\"a(b\"", 1},
      {"SIZE(100 ", "SIZE", "100", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const PromptParm p(c.text);
    EXPECT_EQ(std::string(p.keyword), c.keyword);
    EXPECT_EQ(std::string(p.value), c.value);
    // Nested parentheses make a value not simple, as in A(B); inside double quotes they are plain
    // text and do not count.
    EXPECT_EQ(isSimpleValue(p), c.simple);
  }
}

// ---- the command table ------------------------------------------------------------------

TEST_F(PrompterTest, NineCommandsHaveANotebookAndTheWordComesBackUpperCased) {
  struct Case {
    const char* word;
    const char* title;
    std::vector<unsigned long> pages;
  };
  const Case cases[] = {
      {"crtlib", "Create library", {6665}},
      {"CrtDupObj", "Create Duplicate Object (CRTDUPOBJ)", {7065}},
      {"addpfm", "Add Physical File Member (ADDPFM)", {6965}},
      {"crtsrcpf", "Create Source Physical File (CRTSRCPF)", {7165, 7166, 7167, 7168, 7169}},
      {"ADDLIBLE", "Add Library List Entry (ADDLIBLE)", {6865}},
      {"call", "Call Program (CALL)", {7465}},
      {"cpylib", "Copy Library (CPYLIB)", {7365}},
      {"cpysrcf", "Copy Source File (CPYSRCF)", {7265, 7266}},
      {"debugrunjava", "Debug Run Java (DEBUGRUNJAVA)", {7565}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    IString word(c.word);
    // The lookup ignores case and changes the caller's word in place, so the string passed in
    // comes back in capitals.
    EXPECT_EQ(isGuiCommandAvalaible(&word), 1);
    EXPECT_EQ(word, IString(c.word).upperCase());
    IString server("HOSTA");
    // The word is set back to the spelling of the table, so getGuiCommand gets it as typed and not
    // already upper-cased. The keyword is then compared with the word as that call leaves it.
    word = c.word;
    std::unique_ptr<PromptNotebook> n(getGuiCommand(&word, &server, &font_, &texts_, nullptr));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->kwd(), word);
    EXPECT_EQ(n->text(), c.title);
    EXPECT_EQ(n->serverName(), "HOSTA");
    std::vector<unsigned long> pages;
    // The ids are gathered in page order, so the comparison covers the number of pages and their
    // sequence.
    for (MrwPageNotebook* p : n->pageList()) pages.push_back(p->id());
    EXPECT_EQ(pages, c.pages);
  }
  // Without a font, texts or server the notebook still comes, untitled.
  IString bare("CPYLIB");
  std::unique_ptr<PromptNotebook> untitled(getGuiCommand(&bare, nullptr, nullptr, nullptr, nullptr));
  ASSERT_NE(untitled, nullptr);
  EXPECT_EQ(untitled->serverName(), "");
  // The whole word has to match: neither CRT, the start of a known command, nor CRTLIBX, which is
  // longer than one, is accepted.
  for (const char* other : {"DLTLIB", "CRTLIBX", "CRT", ""}) {
    SCOPED_TRACE(other);
    IString word(other), server;
    EXPECT_EQ(isGuiCommandAvalaible(&word), 0);
    EXPECT_EQ(getGuiCommand(&word, &server, &font_, &texts_, nullptr), nullptr);
  }
}

// Each control's windows in cells of the dialog font, and the fly-over text
// that pointing at the control shows.
TEST_F(PrompterTest, ControlsTakeTheirSizesInCellsOfTheDialogFontAndShowTheirFlyOverTexts) {
  struct Case {
    const char* command;
    const char* keyword;
    long labelChars;    // the first label
    long fieldChars;    // the first value window
    long listChars;     // 0: no list box
    long secondChars;   // the second value window (0: none looked at)
    long secondLines;   // its height in lines (0: one line, 1.5 h)
    const char* flyText;
  };
  // Widths are in average characters of the font and do not include pixels for frames. A zero in
  // the first column is a real expectation, a label without width, while zeros in the list and
  // second-window columns switch those checks off.
  const Case cases[] = {
      // an entry field: both windows its width
      {"CRTLIB", "LIB", 10, 10, 0, 0, 0, "Name (LIB)"},
      // a multi-line edit: chooser 10, text area 25 by three lines
      {"CRTLIB", "TEXT", 0, 10, 0, 25, 3, "Text 'description' (TEXT)"},
      {"CRTSRCPF", "TEXT", 0, 10, 0, 25, 3, "Text 'description' (TEXT)"},
      // a combination box: at most 28
      {"DEBUGRUNJAVA", "CLASS", 28, 28, 0, 0, 0, "Class (CLASS)"},
      // a list: entry at most 14, list 2 more
      {"DEBUGRUNJAVA", "PARM", 10, 14, 16, 0, 0, "Parameters (PARM)"},
      // name and library: labels 10, boxes their widths
      {"CALL", "PGM", 10, 10, 0, 10, 0, "Program (PGM)"},
      {"ADDLIBLE", "POSITION", 10, 8, 0, 10, 0, "Position (POSITION)"},
  };
  // Two font sizes show that the windows follow the font; fixed pixel sizes could match one of
  // them by chance but not both.
  for (unsigned long points : {9ul, 20ul}) {
    IFont font("Sans", points);
    const long w = long(font.avgCharWidth()), h = long(font.maxCharHeight());
    // One and a half character heights, rounded up: a height of 15 gives (45 + 1) / 2 = 23.
    const long line = (3 * h + 1) / 2;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.command) + " " + c.keyword + " " + std::to_string(points));
      IString word(c.command), server("HOSTA");
      std::unique_ptr<PromptNotebook> n(getGuiCommand(&word, &server, &font, &texts_, nullptr));
      ASSERT_NE(n, nullptr);
      UIparm* control = n->controlFor(c.keyword);
      ASSERT_NE(control, nullptr);
      // A label is two pixels taller than the value window that belongs to it.
      EXPECT_EQ(control->labelMinimumSize(0), ISize(c.labelChars * w, line + 2));
      EXPECT_EQ(control->fieldMinimumSize(0), ISize(c.fieldChars * w, line));
      if (c.listChars) {
        // The list box is four and a half character heights tall, rounded up again: a height of 15
        // gives 136 / 2 = 68.
        EXPECT_EQ(control->listMinimumSize(), ISize(c.listChars * w, (9 * h + 1) / 2));
      }
      if (c.secondChars) {
        // A text area of several lines takes whole character heights without the extra half: three
        // lines of 15 are 45, where a single-line window has 23.
        EXPECT_EQ(control->fieldMinimumSize(1), ISize(c.secondChars * w, c.secondLines ? c.secondLines * h : line));
      }
      ASSERT_NE(n->flyOverHelp(), nullptr);
      EXPECT_EQ(std::string(control->flyText()), c.flyText);
      EXPECT_EQ(std::string(n->flyOverHelp()->flyText(*control)), c.flyText);
      // The same text has to arrive in three places: at the control, at the notebook's fly-over
      // help and as the tool tip of the Qt widget, which is the one that appears on the screen.
      EXPECT_EQ(control->impl().widget->toolTip().toStdString(), c.flyText);
    }
  }
  // The size of CRTSRCPF: each of its eight value windows shows the
  // parameter's text.
  IString word("CRTSRCPF"), server("HOSTA");
  std::unique_ptr<PromptNotebook> n(getGuiCommand(&word, &server, &font_, &texts_, nullptr));
  ASSERT_NE(n, nullptr);
  // The cast checks nothing itself; it relies on the notebook using a PromptSizeParm for this
  // keyword.
  auto* size = static_cast<PromptSizeParm*>(n->controlFor("SIZE"));
  ASSERT_NE(size, nullptr);
  const IString text = size->flyText();
  EXPECT_EQ(std::string(text), "Records (SIZE)");
  for (IWindow* window : std::initializer_list<IWindow*>{size->specialButton, size->numberButton, size->incrementBox,
                                                         size->countBox, size->specialBox, size->records,
                                                         size->incrementSpin, size->countSpin})
    EXPECT_EQ(n->flyOverHelp()->flyText(*window), text);
}

// A value window keeps the width its characters give it, however wide the
// notebook is made: the page's room to spare goes behind the windows.
TEST_F(PrompterTest, ValueWindowsKeepTheirWidthsWhenTheNotebookWidens) {
  using Widths = std::vector<std::pair<std::string, int>>;
  // Pairs each value window's keyword and widget class with its width, in a fixed order, so that
  // two calls can be compared as a whole and a difference names the window.
  const auto valueWidths = [](PromptNotebook& n) {
    Widths widths;
    for (UIparm* u : n.controls()) {
      // Controls that are not showing are left out, so the result depends on the page the notebook
      // is turned to.
      if (!u->isVisible()) continue;
      // The search goes through all levels below the control, which is why a combination box's
      // inner line edit turns up and has to be filtered out.
      for (QWidget* w : u->impl().widget->findChildren<QWidget*>())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QListWidget*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w))
          if (!w->parentWidget() || !qobject_cast<QComboBox*>(w->parentWidget()))  // not a box's own line
            widths.emplace_back(std::string(u->keyword()) + " " + w->metaObject()->className(), w->width());
    }
    return widths;
  };
  const long w = long(font_.avgCharWidth());
  for (const char* command : {"CRTLIB LIB(PAYROLL)", "CALL PGM(QGPL/PAY) PARM('A B' X)",
                              "CRTSRCPF FILE(MYLIB/QDDSSRC) SIZE(10000 1000 3)"}) {
    SCOPED_TRACE(command);
    std::unique_ptr<PromptNotebook> n = open(command);
    ASSERT_NE(n, nullptr);
    // The checks run inside the modal answer, while guiPrompt has the notebook on the screen;
    // before that the layout has not given the windows their widths.
    setModalAnswer([&](IFrameWindow&) {
      // Pages count from zero, so this is the second page of CRTSRCPF.
      if (std::string(command).starts_with("CRTSRCPF")) n->pageArea()->turnToPage(1);
      // Pending layout work is done first, or the widths read next could be those from before the
      // page was turned.
      QCoreApplication::processEvents();
      const Widths shown = valueWidths(*n);
      ASSERT_FALSE(shown.empty());
      // A width-10 box of CRTLIB beside its width-10 entry: both about ten
      // characters, not the page's width.
      for (const auto& [name, width] : shown) {
        // The blank behind each keyword makes the match exact, since the names have the form
        // keyword, blank, class.
        if (name.starts_with("AUT ") || name.starts_with("CRTAUT ") || name.starts_with("PGM ")) {
          // Twice the nominal ten characters leaves room for frame and arrow, yet is well below
          // the width of the page.
          EXPECT_LT(width, 20 * w) << name;
        }
      }
      UIparm* first = nullptr;
      for (UIparm* u : n->controls())
        if (!first && u->isVisible()) first = u;
      // This width is the control measurement: if it did not grow with the notebook, unchanged
      // value widths would prove nothing.
      const long controlWidth = first->rect().width();
      n->sizeTo(ISize(n->size().width() + 400, n->size().height()));
      QCoreApplication::processEvents();
      EXPECT_GT(first->rect().width(), controlWidth) << "the controls widen with the notebook";
      // Names, order and widths all have to be equal, so a window that disappears after widening
      // fails here too.
      EXPECT_EQ(valueWidths(*n), shown);
      press(*n, 2);
    });
    guiPrompt(n.get(), nullptr);
  }
}

// The size is 33 average characters by 29 character heights, each limited on its own. A character
// width of 8 gives 264, while 16 would give 528 and is held at 512. At 72 points both limits
// apply.
TEST(PromptNotebookSize, FollowsTheFontButNeverExceeds512By450) {
  for (unsigned long points : {6ul, 9ul, 14ul, 40ul, 72ul}) {
    SCOPED_TRACE(points);
    IFont font("Sans", points);
    const ISize size = promptNotebookSize(font);
    EXPECT_EQ(size.width(), std::min<long>(33 * long(font.avgCharWidth()), 512));
    EXPECT_EQ(size.height(), std::min<long>(29 * long(font.maxCharHeight()), 450));
  }
  EXPECT_EQ(promptNotebookSize(IFont("Sans", 72)), ISize(512, 450));
}

// ---- parameter strings into controls, controls into the command -------------------------

TEST_F(PrompterTest, ParameterStringsBecomeTheCommandTheNotebookBuilds) {
  struct Case {
    const char* command;
    const char* built;
    int verifies;
  };
  // Parameters come out in the notebook's order, not the typed one, and choices in capitals. A
  // choice the control does not know is dropped, as TYPE(*XYZ). Values by position count only
  // before the first keyword, so *TEST after LIB(MYLIB) is lost. That order can differ from the
  // built one: CPYSRCF takes FROMFILE, TOFILE, FROMMBR, TOMBR. With two blanks *TEST moves on to
  // the third parameter and no longer reaches TYPE.
  const Case cases[] = {
      {"CRTLIB LIB(MYLIB) TYPE(*test) ASP(3)", "CRTLIB LIB(MYLIB) TYPE(*TEST) ASP(3)", 1},
      {"CRTLIB LIB(MYLIB) TYPE(*XYZ)", "CRTLIB LIB(MYLIB)", 1},
      {"CRTLIB MYLIB *TEST", "CRTLIB LIB(MYLIB) TYPE(*TEST)", 1},
      {"CRTLIB LIB(MYLIB) *TEST", "CRTLIB LIB(MYLIB)", 1},
      {"CRTLIB MYLIB  *TEST", "CRTLIB LIB(MYLIB)", 1},
      {"CRTLIB TEXT('Payroll/2024') AUT(*USE)", "CRTLIB TEXT('Payroll 2024') AUT(*USE)", 0},
      {"ADDLIBLE MYLIB *AFTER", "ADDLIBLE LIB(MYLIB) POSITION(*AFTER)", 1},
      {"ADDLIBLE LIB(MYLIB) POSITION(*after QGPL)", "ADDLIBLE LIB(MYLIB) POSITION(*AFTER QGPL)", 1},
      {"ADDLIBLE LIB(MYLIB) POSITION(*NOWHERE)", "ADDLIBLE LIB(MYLIB)", 1},
      {"CALL PGM(QGPL/MYPGM)", "CALL PGM(QGPL/MYPGM)", 1},
      {"CALL MYPGM", "CALL PGM(MYPGM)", 1},
      {"CALL PGM(MYPGM) PARM('A' 'B')", "CALL PGM(MYPGM) PARM('A' 'B')", 1},
      {"CALL MYPGM 'X' 'Y'", "CALL PGM(MYPGM) PARM('X')", 0},
      {"CALL", "CALL", 0},
      {"DEBUGRUNJAVA CLASS(com.acme.Main) PARM('-v')", "DEBUGRUNJAVA CLASS(com.acme.Main) PARM('-v')", 1},
      {"ADDPFM FILE(MYLIB/QRPGSRC) MBR(PAY) EXPDATE(12/31/99) TEXT('A/B')",
       "ADDPFM FILE(MYLIB/QRPGSRC) MBR(PAY) EXPDATE(12/31/99) TEXT('A B')", 1},
      {"ADDPFM QRPGSRC PAY SHARE(*yes)", "ADDPFM FILE(QRPGSRC) MBR(PAY) SHARE(*YES)", 1},
      {"CRTDUPOBJ OBJ(PAY) FROMLIB(PROD) OBJTYPE(*pgm) TOLIB(TEST) DATA(*NO)",
       "CRTDUPOBJ OBJ(PAY) FROMLIB(PROD) OBJTYPE(*PGM) TOLIB(TEST) DATA(*NO)", 1},
      {"CRTDUPOBJ PAY PROD *file COPY TEST", "CRTDUPOBJ OBJ(PAY) FROMLIB(PROD) OBJTYPE(*FILE) NEWOBJ(COPY) TOLIB(TEST)", 1},
      {"CPYLIB FROMLIB(QGPL) TOLIB(MYLIB) CRTLIB(*no)", "CPYLIB FROMLIB(QGPL) TOLIB(MYLIB) CRTLIB(*NO)", 1},
      {"CPYLIB QGPL MYLIB", "CPYLIB FROMLIB(QGPL) TOLIB(MYLIB)", 1},
      {"CPYLIB FROMLIB(QGPL) MYLIB", "CPYLIB FROMLIB(QGPL)", 0},
      // The member to copy has no default: the command does not verify without it.
      {"CPYSRCF FROMFILE(QGPL/QRPGSRC) TOFILE(QRPGSRC)", "CPYSRCF FROMFILE(QGPL/QRPGSRC) TOFILE(QRPGSRC)", 0},
      {"CPYSRCF QGPL/QRPGSRC QRPGSRC A B",
       "CPYSRCF FROMFILE(QGPL/QRPGSRC) FROMMBR(A) TOFILE(QRPGSRC) TOMBR(B)", 1},
      {"CPYSRCF FROMFILE(F) TOFILE(T) FROMMBR(*ALL) MBROPT(*add) SRCOPT(*DATE *SEQNBR) SRCSEQ(1.00)",
       "CPYSRCF FROMFILE(F) FROMMBR(*ALL) TOFILE(T) MBROPT(*ADD) SRCOPT(*SEQNBR *DATE) SRCSEQ(1.00)", 1},
      {"CPYSRCF FROMFILE(F) TOFILE(T) FROMMBR(PAY) SRCOPT(*same) SRCSEQ(10 5)",
       "CPYSRCF FROMFILE(F) FROMMBR(PAY) TOFILE(T) SRCOPT(*SAME) SRCSEQ(10 5)", 1},
      {"CPYSRCF TOFILE(T)", "CPYSRCF TOFILE(T)", 0},
      {"CRTSRCPF FILE(MYLIB/QDDSSRC) RCDLEN(92) MAXMBRS(*nomax) SIZE(10000 1000 3) WAITRCD(*immed)",
       "CRTSRCPF FILE(MYLIB/QDDSSRC) RCDLEN(92) MAXMBRS(*NOMAX) SIZE(10000 1000 3) WAITRCD(*IMMED)", 1},
      {"CRTSRCPF MYLIB/QCLSRC 112 SIZE(*NOMAX) ACCPTH(*keyed) SYSTEM(*XYZ) WAITRCD(60) CCSID(37)",
       "CRTSRCPF FILE(MYLIB/QCLSRC) RCDLEN(112) SIZE(*NOMAX) ACCPTH(*KEYED) WAITRCD(60) CCSID(37)", 1},
      {"CRTSRCPF FILE(QTXTSRC) UNIT(*ANY) ALLOCATE(*YES) DLTPCT(20) AUT(*ALL) EXPDATE(01/02/30)",
       "CRTSRCPF FILE(QTXTSRC) EXPDATE(01/02/30) ALLOCATE(*YES) UNIT(*ANY) DLTPCT(20) AUT(*ALL)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::unique_ptr<PromptNotebook> n = open(c.command);
    ASSERT_NE(n, nullptr);
    // The command is built from whatever the controls hold, even when the notebook does not
    // verify, so an incomplete one gives a shortened command and not an empty one.
    EXPECT_EQ(std::string(n->commandString()), c.built);
    EXPECT_EQ(n->verify(), c.verifies);
  }
}

TEST_F(PrompterTest, ValuesFromTheCommandSurviveTheResetThatFollows) {
  std::unique_ptr<PromptNotebook> n = open("CRTLIB LIB(KEEP) ASP(4)");
  // In open the reset comes before the parameters; here it comes after them and must not wipe what
  // the command gave.
  n->setDefault();
  EXPECT_EQ(std::string(n->commandString()), "CRTLIB LIB(KEEP) ASP(4)");
  // A second parameter string adds to what the first gave.
  n->setParameters("TYPE(*TEST)");
  n->setDefault();
  EXPECT_EQ(std::string(n->commandString()), "CRTLIB LIB(KEEP) TYPE(*TEST) ASP(4)");
}

// Whatever a user types, a value stays inside its own parameter: the host
// reads the same keywords the notebook has.
TEST_F(PrompterTest, TypedValuesCannotAddParametersOrEndTheirOwn) {
  struct Case {
    const char* command;
    const char* keyword;
    int field;
    const char* typed;
    const char* built;
  };
  // A value with special characters is put in apostrophes and its own apostrophes are doubled:
  // typing 1' gives '1'''. In AUT and LIB each word is quoted by itself, while TEXT is quoted as
  // one. For PGM, object and library are joined first and then quoted together, so L" and P become
  // 'L"/P'.
  const Case cases[] = {
      // Entry fields take at most their width (10 here).
      {"CRTLIB LIB(A)", "LIB", 0, "X) AUT(*AL", "CRTLIB LIB('X)' 'AUT(*AL')"},
      {"CRTLIB LIB(A)", "AUT", 0, "*USE) X(Y", "CRTLIB LIB(A) AUT('*USE)' 'X(Y')"},
      {"CRTLIB LIB(A)", "TEXT", 0, "it's (fine)", "CRTLIB LIB(A) TEXT('it''s (fine)')"},
      {"CALL PGM(P)", "PGM", 0, "P')PARM('", "CALL PGM('P'')PARM(''')"},
      {"CALL PGM(P)", "PGM", 1, "L\"", "CALL PGM('L\"/P')"},
      {"CPYLIB FROMLIB(A) TOLIB(B)", "TOLIB", 0, "B;RMVLIB", "CPYLIB FROMLIB(A) TOLIB('B;RMVLIB')"},
      {"CPYSRCF FROMFILE(F) TOFILE(T)", "SRCSEQ", 0, "1'", "CPYSRCF FROMFILE(F) TOFILE(T) SRCSEQ('1''')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::unique_ptr<PromptNotebook> n = open(c.command);
    // For PGM field 0 is the object and field 1 the library, although the library comes first in
    // the command.
    control(*n, c.keyword)->setFieldText(c.field, c.typed);
    const std::string built(n->commandString());
    EXPECT_EQ(built, c.built);
    std::set<std::string> allowed;
    for (UIparm* u : n->controls()) allowed.insert(std::string(u->keyword()));
    // The command name in front of the first blank is cut off, and every keyword left has to be
    // one the notebook has. The exact text is compared above; this check reads the result
    // independently, as a host would.
    for (const std::string& k : topLevelKeywords(built.substr(built.find(' ') + 1)))
      EXPECT_TRUE(allowed.count(k)) << k;
  }
  // A list entry that holds an apostrophe and parentheses.
  std::unique_ptr<PromptNotebook> n = open("CALL PGM(P)");
  auto* parm = static_cast<PromptComboListBox*>(control(*n, "PARM"));
  // Unquoted, this entry would close PARM and open a second one. Added to the list it becomes a
  // single value, so PARM turns up just once among the keywords.
  parm->setComboText("a') PARM('b");
  parm->pressAdd();
  const std::string built(n->commandString());
  EXPECT_EQ(built, "CALL PGM(P) PARM('a'') PARM(''b')");
  EXPECT_EQ(topLevelKeywords(built.substr(5)), (std::vector<std::string>{"PGM", "PARM"}));
}

// ---- controls with rules of their own ---------------------------------------------------

TEST_F(PrompterTest, EmptyNamesAreDefaultOrRequiredByParameter) {
  std::unique_ptr<PromptNotebook> copy = open("CPYSRCF FROMFILE(F) TOFILE(T)");
  // Being at its default does not make a value acceptable: FROMMBR is empty and counts as default,
  // yet the command does not verify without it. TOMBR has a real default and says so with *CMDDFT.
  auto* fromMbr = static_cast<PromptLabelComboBox*>(control(*copy, "FROMMBR"));
  EXPECT_EQ(fromMbr->text(), "");
  EXPECT_EQ(fromMbr->isDefault(), 1);
  auto* toMbr = static_cast<PromptLabelComboBox*>(control(*copy, "TOMBR"));
  EXPECT_EQ(toMbr->text(), "*CMDDFT");
  auto* toFile = static_cast<PromptTwoLabelComboBox*>(control(*copy, "TOFILE"));
  EXPECT_EQ(toFile->verifyValue(), 1);
  // An emptied required name fails verification and is marked; once a name is entered again it
  // verifies and the mark is gone.
  toFile->setFieldText(0, "");
  EXPECT_EQ(toFile->verifyValue(), 0);
  EXPECT_TRUE(toFile->isFieldMarked(0));
  toFile->setFieldText(0, "T2");
  EXPECT_EQ(toFile->verifyValue(), 1);
  EXPECT_FALSE(toFile->isFieldMarked(0));

  std::unique_ptr<PromptNotebook> java = open("DEBUGRUNJAVA");
  // CLASS starts out empty just like FROMMBR, but does not count as default.
  auto* cls = static_cast<PromptLabelComboBox*>(control(*java, "CLASS"));
  EXPECT_EQ(cls->text(), "");
  EXPECT_EQ(cls->isDefault(), 0);
  EXPECT_EQ(java->verify(), 0);

  std::unique_ptr<PromptNotebook> call = open("CALL");
  // Object and library differ within one control: the object starts empty and is required, the
  // library starts at *CMDDFT. The control therefore counts as default and still fails its check.
  auto* pgm = static_cast<PromptTwoLabelComboBox*>(control(*call, "PGM"));
  EXPECT_EQ(pgm->objectText(), "");
  EXPECT_EQ(pgm->libraryText(), "*CMDDFT");
  EXPECT_EQ(pgm->isDefault(), 1);
  EXPECT_EQ(pgm->verifyValue(), 0);
}

TEST_F(PrompterTest, ANumberWithADefaultSaysWhichItHolds) {
  std::unique_ptr<PromptNotebook> n = open("CRTLIB LIB(A)");
  auto* asp = static_cast<PromptNumSpinCheckBox*>(control(*n, "ASP"));
  // While the default is held the number cannot be edited and ASP stays out of the command.
  EXPECT_EQ(asp->checkText(), "*CMDDFT");
  EXPECT_FALSE(asp->isSpinEnabled());
  // The first argument chooses between number and default: 0 takes the second argument as the
  // value and opens the number for editing, 1 goes back to the default.
  asp->setValue(0, 5);
  EXPECT_EQ(asp->checkText(), "*USRDEF");
  EXPECT_TRUE(asp->isSpinEnabled());
  EXPECT_EQ(std::string(n->commandString()), "CRTLIB LIB(A) ASP(5)");
  asp->setValue(1, 0);
  EXPECT_EQ(asp->checkText(), "*CMDDFT");
  EXPECT_EQ(std::string(n->commandString()), "CRTLIB LIB(A)");
}

TEST_F(PrompterTest, MultiPartValuesLeaveOutWhatIsNotChosen) {
  std::unique_ptr<PromptNotebook> n = open("CRTSRCPF FILE(F) SIZE(1000 500)");
  auto* size = static_cast<PromptSizeParm*>(control(*n, "SIZE"));
  // The third part was not given and leaves no placeholder behind.
  EXPECT_EQ(std::string(size->parmValue()), "1000 500");
  // A number of increments counts only behind an increment.
  size->incrementBox->deselect();
  size->countBox->enable();
  size->countBox->select();
  EXPECT_EQ(std::string(size->parmValue()), "1000");
  // Choosing the special value puts the whole parameter back to its default, whatever the number
  // boxes still hold.
  size->specialButton->select();
  EXPECT_EQ(size->isDefault(), 1);

  std::unique_ptr<PromptNotebook> copy = open("CPYSRCF FROMFILE(F) TOFILE(T) SRCSEQ(5)");
  auto* seq = static_cast<PromptTwoEntryField*>(control(*copy, "SRCSEQ"));
  EXPECT_EQ(std::string(seq->parmValue()), "5");
  // A second number is added behind the first with a blank; while it is empty the value is the
  // first number alone.
  seq->setFieldText(1, "2");
  EXPECT_EQ(std::string(seq->parmValue()), "5 2");
  auto* options = static_cast<PromptOptionsParm*>(control(*copy, "SRCOPT"));
  // The default box has three states. Indeterminate means the parameter is left out, checked means
  // *SAME, and unchecked hands the choice to the separate options, which can be clicked only then.
  EXPECT_EQ(options->isDefault(), 1);
  options->defaultBox().click();  // indeterminate -> checked
  EXPECT_EQ(std::string(options->parmValue()), "*SAME");
  options->defaultBox().click();  // checked -> unchecked: the options decide
  EXPECT_TRUE(options->optionBox(0).isEnabled());
  options->optionBox(1).click();
  EXPECT_EQ(std::string(options->parmValue()), "*DATE");
  // *SEQNBR is clicked after *DATE but comes first in the value: the order is that of the boxes,
  // not of the clicks.
  options->optionBox(0).click();
  EXPECT_EQ(std::string(copy->commandString()),
            "CPYSRCF FROMFILE(F) TOFILE(T) SRCOPT(*SEQNBR *DATE) SRCSEQ(5 2)");
  // The settings as a text, and back.
  EXPECT_EQ(std::string(options->saveOptions()), "@7279%0%1%1");
  // *SEQNBR is switched off so that the restore has something to undo; without this step the last
  // check would pass even if setOptions did nothing.
  options->optionBox(0).click();
  EXPECT_EQ(std::string(options->parmValue()), "*DATE");
  options->setOptions();
  EXPECT_EQ(std::string(options->parmValue()), "*SEQNBR *DATE");
}

TEST_F(PrompterTest, CallParametersWithBlanksAreAddedQuoted) {
  std::unique_ptr<PromptNotebook> n = open("CALL PGM(P)");
  auto* parm = static_cast<PromptComboListBox*>(control(*n, "PARM"));
  EXPECT_FALSE(parm->isButtonEnabled(0));  // "*CMDDFT" cannot be added
  // One entry that needs quoting, one already quoted, which must not be quoted twice, and one that
  // needs none.
  const char* typed[] = {"two words", "'kept as is'", "plain"};
  for (const char* t : typed) {
    parm->setComboText(t);
    EXPECT_TRUE(parm->isButtonEnabled(0)) << t;
    parm->pressAdd();
    // After adding, the entry shows *LIST, a sign that the value now comes from the list below it.
    EXPECT_EQ(parm->comboText(), "*LIST");
  }
  ASSERT_EQ(parm->listCount(), 3);
  EXPECT_EQ(parm->listEntry(0), "'two words'");
  EXPECT_EQ(parm->listEntry(1), "'kept as is'");
  // An entry without blanks is stored in the list as typed and gets its apostrophes only when the
  // command is built.
  EXPECT_EQ(parm->listEntry(2), "plain");
  parm->setComboText("PLAIN");  // already in the list, case ignored
  EXPECT_FALSE(parm->isButtonEnabled(0));
  parm->setComboText("");  // the entry emptied while the list holds values
  EXPECT_FALSE(parm->isButtonEnabled(0));
  EXPECT_EQ(std::string(n->commandString()), "CALL PGM(P) PARM('two words' 'kept as is' 'plain')");
}

// ---- shown to the user ----------------------------------------------------------------

TEST_F(PrompterTest, TheShownNotebookGivesBackWhatTheUserAccepted) {
  // OK after a change: the command as the controls build it.
  std::unique_ptr<PromptNotebook> n = open("CPYLIB QGPL MYLIB");
  // The answer runs while guiPrompt waits, so it can change the controls just as a user would;
  // pressing a button is what lets guiPrompt return.
  setModalAnswer([&](IFrameWindow& frame) {
    ASSERT_EQ(&frame, n.get());
    control(*n, "TOLIB")->setFieldText(0, "NEWLIB");
    // The command line in the notebook follows each edit at once, not only when OK is pressed.
    EXPECT_EQ(n->commandLineWindow()->text(), "CPYLIB FROMLIB(QGPL) TOLIB(NEWLIB)");
    press(*n, 1);
  });
  EXPECT_EQ(std::string(guiPrompt(n.get(), IWindow::desktopWindow())), "CPYLIB FROMLIB(QGPL) TOLIB(NEWLIB)");

  // OK with a required value missing keeps the notebook open and says why;
  // Cancel then gives an empty command.
  std::unique_ptr<PromptNotebook> m = open("CPYLIB FROMLIB(QGPL)");
  int messages = 0;
  IString said;
  setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
    ++messages;
    // The text is copied out, because it is compared only after the notebook has closed.
    said = r.text;
    return IMessageBox::enter;
  });
  setModalAnswer([&](IFrameWindow&) {
    // TOLIB is empty, so OK shows one message and does not end the notebook. Cancel has to follow,
    // or guiPrompt would go on waiting.
    press(*m, 1);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(messages, 1);
    press(*m, 2);
  });
  // An empty result is how a cancel is told from an accepted command, which has at least its name.
  EXPECT_EQ(std::string(guiPrompt(m.get(), nullptr)), "");
  EXPECT_EQ(said, "A value is required in this field. Type a value, or press Cancel.");
}

TEST_F(PrompterTest, EditingAFieldTrimsItAndFlagsItOnceWhenEmptied) {
  std::unique_ptr<PromptNotebook> n = open("CRTLIB LIB(A)");
  int messages = 0;
  setMessageBoxAnswer([&](const IMessageBoxRequest&) {
    ++messages;
    return IMessageBox::enter;
  });
  setModalAnswer([&](IFrameWindow&) {
    UIparm* lib = control(*n, "LIB");
    // Leading blanks are removed as soon as the text is set, so the control never hands out the
    // padded value.
    lib->setFieldText(0, "  MYLIB");
    EXPECT_EQ(lib->fieldText(0), "MYLIB");
    lib->setFieldText(0, "");
    EXPECT_TRUE(lib->isFieldMarked(0));
    // The field is already empty and marked: setting it empty again must not bring a second
    // message. The count is checked only after the refill, so a message from that step would be
    // noticed too.
    lib->setFieldText(0, "");
    lib->setFieldText(0, "B");
    EXPECT_FALSE(lib->isFieldMarked(0));
    EXPECT_EQ(messages, 1);
    press(*n, 2);
  });
  guiPrompt(n.get(), nullptr);
}

// A titled group is a box with its title around its own controls and no
// other, in the dialog font; a group without a box draws none.
TEST_F(PrompterTest, AGroupsBoxFramesItsControlsAndNoOthers) {
  const struct {
    const char* command;
    int page;
    std::vector<std::string> boxes;  // the titles of the page's boxes
  } cases[] = {
      {"CRTLIB", 0, {"Library", "Authorities and storage"}},
      {"CALL", 0, {"Program"}},
      {"CRTSRCPF", 2, {}},
      {"CRTSRCPF", 4, {"Waiting"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    std::unique_ptr<PromptNotebook> n = open(c.command);
    ASSERT_NE(n, nullptr);
    MrwPageNotebook* page = n->pageList().at(size_t(c.page));
    setModalAnswer([&](IFrameWindow&) {
      // The page is turned before anything is measured, so the geometry is that of the page on
      // show.
      n->pageArea()->turnToPage(unsigned(c.page));
      std::vector<std::string> titles;
      for (int slot = 0; slot < MrwPageNotebook::kMaxGroups; ++slot) {
        auto* box = dynamic_cast<IGroupBox*>(page->groupWindow(slot));
        // A slot may hold no window or a group without a box; neither gives a title.
        if (!box) continue;
        titles.emplace_back(box->text());
        EXPECT_EQ(box->font().name(), font_.name());
        // Qt gives positions relative to the parent widget, so frame and controls can be compared
        // only while the page holds them side by side.
        const QRect frame = box->impl().widget->geometry();
        for (int i = 0; i < page->controlCount(); ++i) {
          const QRect cell = page->controls_[i]->impl().widget->geometry();
          // Both sides are truth values: a control lies inside the frame exactly when its group
          // has the box's title. This fails for a control of the group left outside as well as for
          // a stranger inside.
          EXPECT_EQ(frame.contains(cell), page->groupTitle(i) == box->text())
              << box->text() << " " << page->controls_[i]->keyword();
        }
      }
      EXPECT_EQ(titles, c.boxes);
      press(*n, 2);
    });
    guiPrompt(n.get(), nullptr);
  }
}

TEST_F(PrompterTest, PagesAsPictures) {
  testsupport::TempDir dir("prompter");
  struct Shot {
    const char* command;
    int page;
    const char* name;
  };
  // The parameters are chosen so that the pictured page has values to show. The page counts from
  // zero, so page 4 of CRTSRCPF is its fifth and last.
  const Shot shots[] = {
      {"CRTSRCPF FILE(MYLIB/QDDSSRC) RCDLEN(92) TEXT('Display files')", 0, "crtsrcpf-file.png"},
      {"CRTSRCPF FILE(MYLIB/QDDSSRC) SIZE(10000 1000 3) MAXMBRS(*NOMAX)", 1, "crtsrcpf-members.png"},
      {"CPYSRCF FROMFILE(F) TOFILE(T) SRCOPT(*SEQNBR) SRCSEQ(1.00)", 1, "cpysrcf-options.png"},
      {"CALL PGM(QGPL/PAY) PARM('A B' X)", 0, "call.png"},
      {"CRTLIB LIB(PAYROLL) TYPE(*TEST) ASP(2) TEXT('Payroll data')", 0, "crtlib.png"},
      {"ADDLIBLE LIB(PAYROLL) POSITION(*AFTER QGPL)", 0, "addlible.png"},
      {"CRTSRCPF FILE(F) WAITFILE(30) SHARE(*YES) CCSID(37) AUT(*USE)", 4, "crtsrcpf-more.png"},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    std::unique_ptr<PromptNotebook> n = open(s.command);
    const fs::path png = dir.path() / s.name;
    setModalAnswer([&](IFrameWindow&) {
      n->pageArea()->turnToPage(unsigned(s.page));
      // The picture has to be taken inside the answer, as the notebook is on the screen only until
      // Cancel is pressed.
      EXPECT_TRUE(saveWindowAsPng(*n, png.string().c_str()));
      const IRectangle frame = n->rect();
      for (UIparm* u : n->controls()) {
        if (!u->isVisible()) continue;
        // No control showing may be wider than the notebook, or its right end would be cut off in
        // the picture.
        EXPECT_LE(u->rect().width(), frame.width()) << u->keyword();
      }
      press(*n, 2);
    });
    guiPrompt(n.get(), nullptr);
    // The picture is checked after the notebook has closed; the object still exists and supplies
    // the expected width and height.
    testsupport::expectWindowPicture(png, int(n->size().width()), int(n->size().height()));
    // The pictures are otherwise written only to the temporary directory. The variable has to name
    // an existing directory, since copy_file throws when it cannot write there; pictures from an
    // earlier run are replaced.
    if (const char* keep = std::getenv("PROMPTER_PNG_DIR"))
      fs::copy_file(png, fs::path(keep) / s.name, fs::copy_options::overwrite_existing);
  }
}

}  // namespace
