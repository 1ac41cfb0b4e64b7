// The prompt page base, offscreen: a page built from its dialog template
// loads its fields from the working line, stores them back by alignment, runs
// modally with its help window and closes with the result of its button.
#include "rpg/rpgparser/prompt.h"

#include <cstring>

#include "platform/classlib/gui/iheadless.h"
#include "rpg/rpgparser/promptids.h"
#include "rpg/rpgparser/selection.h"
#include "rpg/rpgparser/tests/parserfixture.h"

using namespace rpgparser;

namespace {

// A page of one dialog whose entry fields are those of the layout row.
class LinePage : public PromptPage {
public:
  LinePage(unsigned long dialogId, PromptArea* area, std::vector<unsigned long> ids)
      : PromptPage(dialogId, nullptr, area), ids_(std::move(ids)) {
    for (std::size_t i = 0; i < ids_.size(); ++i) loadField(field(i), area->layout->fields[i]);
    setPromptFont(this);
  }
  IEntryField* field(std::size_t i) const { return dynamic_cast<IEntryField*>(windowWithId(ids_[i])); }
  void storeFields() override {
    for (std::size_t i = 0; i < ids_.size(); ++i) storeField(field(i), promptArea().layout->fields[i]);
  }
  int stores = 0;

private:
  std::vector<unsigned long> ids_;
};

class RpgParserTestPrompting : public RpgParserTest {
protected:
  void setLine(const std::string& text) {
    std::memset(session.line, ' ', 100);
    std::memcpy(session.line, text.data(), std::min<std::size_t>(text.size(), 100));
    session.line[100] = 0;
  }
  std::string line() const { return std::string(session.line, 100); }
  PromptArea* areaFor(const PromptLayout* row) {
    PromptArea& area = promptArea();
    area.session = &session;
    area.layout = row;
    area.helpLibrariesAdded = 0;
    return &area;
  }
  PromptLine record;
  FileStruct file{};
  PromptSession session{.lineRecord = &record, .document = &file};
};

// The whole-line page's dialog with its one field read as columns 7-11 (left)
// and 12-16 (right-aligned number).
const PromptField kFields[] = {{rpid::wholeLine::kLineField, 5, 6, 1, 1}, {rpid::wholeLine::kLineField, 5, 11, 2, 1}};

}  // namespace

TEST_F(RpgParserTestPrompting, FieldsLoadAndStoreByAlignmentWithoutTouchingOtherColumns) {
  struct Case {
    const char* columns;  // the five columns of the field
    std::uint16_t alignment;
    const char* shown;  // the entry field's text after loading
    const char* typed;
    const char* stored;
  } cases[] = {
      {"AB   ", 1, "AB", "AB", "AB   "},
      {"  12 ", 2, "  12", "  12 ", "   12"},
      {"     ", 1, "", "", "     "},
      {"     ", 2, "", "", "     "},
      {"XYZ  ", 1, "XYZ", "ABCDEFG", "ABCDE"},
      {"   12", 2, "   12", "7", "    7"},
  };
  const PromptLayout base = promptLayouts()[CompilerDirective];
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.columns) + " / " + c.typed);
    const PromptField field[] = {{rpid::wholeLine::kLineField, 5, 6, c.alignment, 1}};
    PromptLayout row = base;
    row.fields = field;
    row.fieldCount = 1;
    setLine(std::string("12345H") + c.columns + "restofline");
    LinePage page(row.dialogId, areaFor(&row), {rpid::wholeLine::kLineField});
    EXPECT_EQ(page.field(0)->text().str(), c.shown);
    EXPECT_EQ(page.field(0)->limit(), 5u);
    page.field(0)->setText(IString(c.typed));
    page.storeFields();
    EXPECT_EQ(line().substr(0, 6), "12345H");
    EXPECT_EQ(line().substr(6, 5), c.stored);
    EXPECT_EQ(line().substr(11, 10), "restofline");
  }
}

TEST_F(RpgParserTestPrompting, APageRunsModallyWithHelpAndClosesWithItsButtonsResult) {
  PromptLayout row = promptLayouts()[CompilerDirective];
  ASSERT_EQ(row.dialogId, rpid::wholeLine::kPage);
  row.fields = kFields;
  row.fieldCount = 2;
  struct Case {
    unsigned long button;  // 0: the close box
    unsigned long result;
    bool stored;  // the typed values surely reach the line
    std::int16_t selection;
  } cases[] = {
      {kPromptOk, kPromptOk, true, 0},           {kPromptNext, kPromptNext, true, 0},
      {kPromptSelectLayout, kPromptSelectLayout, false, 1}, {kPromptCancel, 0, false, 0},
      {0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The page edits the line of a member; OK and Next write it back.
    editor::View* v = open({"     H/COPY 12"});
    char work[101];
    setLine("     H/COPY 12");
    std::memcpy(work, session.line, 101);
    record = PromptLine{};
    record.element = v->doc->textLine(1);
    record.text = work;
    session.context = &v->ctx;
    session.selection = 0;
    record.runWritten = 1;
    LinePage page(row.dialogId, areaFor(&row), {rpid::wholeLine::kLineField});
    EXPECT_EQ(record.runWritten, 0);  // no Next run in progress
    EXPECT_EQ(promptArea().helpLibrariesAdded, 1);
    ASSERT_NE(page.help(), nullptr);
    EXPECT_NE(page.help()->combinedLibraryFile().str(), "");
    setModalAnswer([&](IFrameWindow& frame) {
      auto& p = dynamic_cast<LinePage&>(frame);
      EXPECT_EQ(p.field(0)->text().str(), "/COPY");
      p.field(0)->setText("/EJECT");
      if (c.button == 0) {
        frame.close();
        return;
      }
      if (c.button == kPromptOk) {
        const auto picture = std::filesystem::path(TEST_OUTPUT_DIR) / "promptpage.png";
        EXPECT_TRUE(saveWindowAsPng(frame, IString(picture.string())));
        // The dialog font's face two points below the desktop's font; the
        // small edition has no line preview and no empty band where it
        // would stand.
        EXPECT_EQ(p.font().name().str(), IFont().name().str());
        EXPECT_EQ(p.font().pointSize(), IWindow::desktopWindow()->font().pointSize() - 2);
        EXPECT_EQ(p.field(0)->font().pointSize(), p.font().pointSize());
        if (largePromptResources != 1) {
          EXPECT_LT(p.field(0)->rect().minY(), 3 * long(IFont().maxCharHeight()));
        }
      }
      dynamic_cast<IPushButton*>(p.windowWithId(c.button))->click();
    });
    EXPECT_EQ(page.showModally() & 0xFFFF, c.result);
    // Leaving a field stores it, so only OK and Next promise the stored line.
    if (c.stored) {
      EXPECT_EQ(line().substr(6, 5), "/EJEC");
    }
    EXPECT_EQ(v->doc->textLine(1)->text.substr(0, 14), c.stored ? "     H/EJEC 12" : "     H/COPY 12");
    EXPECT_EQ(session.selection, c.selection);
    ed().closeAll();
  }
  setModalAnswer({});
}

TEST_F(RpgParserTestPrompting, ARowWithoutAPageShowsNothingAndTheEditorSeesTheDialogUpAndDown) {
  int modalShown = 0;
  setModalAnswer([&](IFrameWindow& frame) {
    ++modalShown;
    frame.close();
  });
  // The row of no layout, and a dialog id that no page has.
  PromptLayout unknown = promptLayouts()[ControlSpec];
  unknown.dialogId = 4242;
  for (const PromptLayout* row : {&promptLayouts()[NoLayout], static_cast<const PromptLayout*>(&unknown)}) {
    const int before = ed().dialogsUp;
    EXPECT_EQ(runPromptPage(row, &session), 0);
    EXPECT_EQ(ed().dialogsUp, before);
  }
  EXPECT_EQ(modalShown, 0);
  setModalAnswer({});
}

TEST_F(RpgParserTestPrompting, TheResourceEditionFollowsTheDesktopAndEveryLayoutHasARow) {
  struct Case {
    int width, height;
    const char* name;
    int large;
  } cases[] = {{1024, 768, "ZOLRILSR", 1}, {1600, 1200, "ZOLRILSR", 1}, {1023, 768, "ZOLRIVGA", 0},
               {1024, 767, "ZOLRIVGA", 0}, {640, 480, "ZOLRIVGA", 0}};
  for (const Case& c : cases) {
    EXPECT_STREQ(promptResourceNameFor(c.width, c.height), c.name) << c.width << "x" << c.height;
    EXPECT_EQ(largePromptResources, c.large);
  }
  const PromptLayout* rows = promptLayouts();
  EXPECT_EQ(rows[UnknownLine].dialogId, kLayoutSelectionWindow);
  EXPECT_EQ(rows[FileSpec].fieldCount, 15);
  EXPECT_EQ(rows[CalcExtendedContinuation].continuation, CalcExtendedContinuation);
  EXPECT_EQ(rows[30].dialogId, 0xFFFF);
}

TEST_F(RpgParserTestPrompting, TheLargeEditionPreviewsTheLineAsItWillBeWritten) {
  PromptLayout row = promptLayouts()[CompilerDirective];
  row.fields = kFields;
  row.fieldCount = 2;
  setLine("     H/COPY 12");
  LoadPromptResources();  // as the first open of a document does
  promptResourceNameFor(1024, 768);
  {
    LinePage page(row.dialogId, areaFor(&row), {rpid::wholeLine::kLineField});
    ASSERT_NE(page.linePreview(), nullptr);
    EXPECT_EQ(page.linePreview()->text().str(), std::string(session.line, 100));
    page.show();
    page.field(0)->setFocus();
    QApplication::processEvents();
    page.field(0)->setText("/FREE");
    page.linePreview()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(page.linePreview()->text().str().substr(0, 14), "     H/FREE 12");
  }
  promptResourceNameFor(800, 600);
  LinePage small(row.dialogId, areaFor(&row), {rpid::wholeLine::kLineField});
  EXPECT_EQ(small.linePreview(), nullptr);
  EXPECT_FALSE(small.windowWithId(kLinePreview)->isVisible());
}

TEST_F(RpgParserTestPrompting, AChosenLayoutWritesItsLetterUnlessItHasNone) {
  struct Case {
    LineLayout layout;
    char column6;   // before
    int result;
    char after;
  } cases[] = {
      {CalcSpec, ' ', 1, 'C'},       {CalcSpec, 'C', 0, 'C'},  {DefinitionKeywords, 'C', 1, 'D'},
      {CommentLine, 'H', 1, 'H'},    {SqlLine, 'F', 1, 'F'},   {FreeCalc, 'C', 1, 'C'},
      {FreeBegin, ' ', 0, ' '},  // its letter is a blank
  };
  for (const Case& c : cases) {
    setLine(std::string("00010") + c.column6 + "  rest");
    EXPECT_EQ(SetSpecLetter(c.layout, session.line), c.result) << int(c.layout);
    EXPECT_EQ(session.line[5], c.after) << int(c.layout);
    EXPECT_EQ(line().substr(6, 6), "  rest");
  }
}

TEST_F(RpgParserTestPrompting, ThePromptCommandLeavesTheMemberAsItWasWhileNoPageCloses) {
  const std::vector<std::string> member = {
      rpg({{6, "H"}, {7, "DATEDIT(*YMD)"}}),
      rpg({{6, "C"}, {26, "EVAL"}, {36, "X = 1"}}),
      "",
  };
  for (const char* docType : {"RPGLE400", "TOLQA400"}) {
    editor::View* v = open(member, docType);
    ASSERT_NE(v->doc->plugin, nullptr) << docType;
    int shown = 0;
    setModalAnswer([&](IFrameWindow& frame) {
      ++shown;
      frame.close();
    });
    for (long at : {1L, 2L, 3L}) {
      EXPECT_EQ(run(v, "P", v->doc->textLine(at)), 0) << docType << " line " << at;
      EXPECT_EQ(ed().dialogsUp, 0);
    }
    EXPECT_EQ(v->doc->textLines().size(), member.size());
    for (long at : {1L, 2L, 3L}) EXPECT_EQ(v->doc->textLine(at)->text, member[at - 1]);
    setModalAnswer({});
    ed().closeAll();
  }
}

// A free-form layout chosen for a calculation line: the line keeps its C,
// the working copy takes the layout's blank; a later Select layout brings
// the line back from the working copy, so a comment chosen then, which
// writes no letter, is written with the blank.
TEST_F(RpgParserTestPrompting, AFreeFormChoiceBlanksColumnSixOfTheWorkingCopy) {
  const std::vector<std::string> member = {rpg({{6, "C"}, {26, "EVAL"}, {36, "X = 1"}}), ""};
  editor::View* v = open(member, "RPGLE400");
  // Each window as it comes: the button it is answered with, and for the
  // selection window the layout chosen first.
  struct Step {
    unsigned long choice;  // 0: not the selection window
    unsigned long button;
  };
  const Step steps[] = {{0, kPromptSelectLayout},
                        {rpid::selectLayout::kFreeFormCalculationCF, kPromptOk},
                        {0, kPromptSelectLayout},
                        {rpid::selectLayout::kComment, kPromptOk},
                        {0, kPromptOk}};
  size_t shown = 0;
  std::string problems;
  setModalAnswer([&](IFrameWindow& frame) {
    const size_t at = shown++;
    auto* selection = dynamic_cast<LayoutSelectionWindow*>(&frame);
    if (at >= std::size(steps) || (steps[at].choice != 0) != (selection != nullptr)) {
      if (at < std::size(steps)) problems += "window " + std::to_string(at) + " unexpected; ";
      frame.close();
      return;
    }
    if (selection) selection->button(static_cast<std::uint16_t>(steps[at].choice))->select();
    auto* button = dynamic_cast<IPushButton*>(frame.windowWithId(steps[at].button));
    if (!button) {
      problems += "window " + std::to_string(at) + " has no button; ";
      frame.close();
      return;
    }
    button->click();
  });
  run(v, "P", v->doc->textLine(1));
  setModalAnswer({});
  EXPECT_EQ(problems, "");
  EXPECT_GE(shown, std::size(steps));
  const std::string written = v->doc->textLine(1)->text;
  EXPECT_EQ(written.substr(0, 6), "      ") << written;
  EXPECT_EQ(written.substr(25, 4), "EVAL") << written;
  ed().closeAll();
}

// The selection window's close box, Cancel and Escape all run the cancel
// step on the session's line (a Next run ends: one-line prompting and the
// saved syntax-check setting come back) and close with 0, nothing chosen.
TEST_F(RpgParserTestPrompting, TheSelectionWindowCancelsAlikeByCloseBoxCancelAndEscape) {
  IFrameWindow owner(IString("Owner"));
  const PromptLayout row = promptLayouts()[UnknownLine];
  ASSERT_EQ(row.dialogId, kLayoutSelectionWindow);
  enum How { closeBox, cancelButton, escape };
  for (How how : {closeBox, cancelButton, escape}) {
    SCOPED_TRACE(int(how));
    record = PromptLine{};
    record.nextRun = 1;
    record.multiLine = 1;
    record.savedSyntaxCheck = 0;
    file.autoSyntaxCheck = 1;
    session.selection = 0;
    LayoutSelectionWindow window(&owner, areaFor(&row));
    setModalAnswer([&](IFrameWindow& frame) {
      auto& selection = dynamic_cast<LayoutSelectionWindow&>(frame);
      ASSERT_NE(selection.button(rpid::selectLayout::kComment), nullptr);
      selection.button(rpid::selectLayout::kComment)->select();
      if (how == closeBox) frame.close();
      if (how == cancelButton) dynamic_cast<IPushButton*>(frame.windowWithId(kPromptCancel))->click();
      if (how == escape) selection.command(2);
    });
    EXPECT_EQ(window.showModally() & 0xFFFF, 0u);
    EXPECT_EQ(record.multiLine, 0);
    EXPECT_EQ(file.autoSyntaxCheck, 0);
    EXPECT_EQ(session.selection, 0) << "nothing chosen";
  }
  setModalAnswer({});
}
