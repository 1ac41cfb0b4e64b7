// The program generator's window on the stand-in host: the fields follow
// the system and the source, the option-set buttons their rules, and runs
// go to the host interactively (with the editor on the events file
// afterwards) or as batch jobs.
#include "workbench/pgmgenerator/generatorwin.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QWidget>

#include "workbench/pgmgenerator/hostrun.h"
#include "workbench/pgmgenerator/runsettings.h"
#include "workbench/pgmgenerator/tests/generatorhost.h"

namespace fs = std::filesystem;

namespace {

using pgtest::kServer;

class GeneratorWindow : public pgtest::GeneratorHostTest {
protected:
  // The answer to message boxes is set before the window exists, so a box shown while it is built
  // or filled is noted too. A test that sets its own answer replaces this one, and boxes_ is then
  // no longer filled. If the system is not in the list, the fatal failure in selectSystem keeps
  // the test body from running.
  void SetUp() override {
    GeneratorHostTest::SetUp();
    setMessageBoxAnswer([this](const IMessageBoxRequest& box) {
      boxes_.push_back(box.text.c_str());
      return IMessageBox::ok;
    });
    window_ = std::make_unique<ProgramGeneratorWin>(nullptr);
    window_->refreshSystemList();
    selectSystem(kServer);
  }
  // Runs report through this thread, so they are waited for while the window still exists. The
  // result of the wait is left unchecked: an ASSERT would return at a timeout and skip the release
  // of the window and the base class's TearDown.
  void TearDown() override {
    IApplication::current().waitUntil([] { return hostRunsUnderWay() == 0; }, 30000);
    window_.reset();
    GeneratorHostTest::TearDown();
  }
  void selectSystem(const char* name) {
    const unsigned long i = window_->systemList().locateText(name);
    ASSERT_NE(i, IBaseListControl::notFound);
    window_->systemList().select(i);
  }
  void typeOptionSet(const char* label) {
    window_->optionSetField().setText(label);
  }
  void waitForRuns() {
    ASSERT_TRUE(IApplication::current().waitUntil([] { return hostRunsUnderWay() == 0; }, 30000));
  }
  std::string picture(const char* name) { return (fs::path(TEST_OUTPUT_DIR) / name).string(); }
  // The user's option set MYCL of the ILE CL compile command, without
  // option texts, and an interactive start request for it on a CL member.
  void addOwnClSet() {
    // The label comes first: while a shipped set is selected the command field is read-only, and a
    // label not yet listed opens it for typing. The set is stored under the upper-cased label
    // MYCL.
    typeOptionSet("mycl");
    window_->commandField().setText("crtbndcl");
    window_->languageList().select(window_->languageList().locateText("ILE CLP Compile/Bind"));
    window_->button(pgid::kAdd).click();
  }
  // The braces zero the request, so fields not set here are empty or 0. With prompt 1
  // applyStartRequest fills the window and leaves the start to a click on Run; with prompt 0 it
  // would start the run itself.
  static StartRequest ownClRequest() {
    StartRequest interactive{};
    std::strcpy(interactive.mode, "I");
    std::snprintf(interactive.sourceFile, sizeof interactive.sourceFile, "<%s>MYLIB/QCLSRC(HELLO)", kServer);
    std::strcpy(interactive.action, "MYCL");
    interactive.prompt = 1;
    return interactive;
  }

  std::vector<std::string> boxes_;
  std::unique_ptr<ProgramGeneratorWin> window_;
};

TEST_F(GeneratorWindow, LeavingTheSourceProposesTheOptionSetOfItsLanguage) {
  EXPECT_NE(window_->optionSetField().locateText("CRTBNDRPG"), IBaseListControl::notFound);
  EXPECT_GT(window_->languageList().count(), 20u);
  window_->enterSource("MYLIB/QDDSSRC(ORDSCR)");
  EXPECT_EQ(std::string(window_->optionSetField().text().c_str()), "CRTDSPF");
  EXPECT_EQ(std::string(window_->commandField().text().c_str()), "CRTDSPF");
  const unsigned long lang = window_->languageList().selection();
  ASSERT_NE(lang, IBaseListControl::notFound);
  EXPECT_EQ(std::string(window_->languageList().itemText(lang).c_str()), "DSPF/Tarsin");
  EXPECT_TRUE(window_->button(pgid::kRun).isEnabled());
  window_->show();
  EXPECT_TRUE(saveWindowAsPng(*window_, IString(picture("pgmgenerator-window.png"))));

  // A label the user typed is never replaced by a proposal.
  window_->optionSetField().setText("MYOWN");
  window_->enterSource("MYLIB/QRPGLESRC(PAY01)");
  EXPECT_EQ(std::string(window_->optionSetField().text().c_str()), "MYOWN");
}

TEST_F(GeneratorWindow, ShippedSetsAreReadOnlyAndNewLabelsCanBeAdded) {
  window_->enterSource("MYLIB/QDDSSRC(ORDSCR)");
  EXPECT_FALSE(window_->button(pgid::kChange).isEnabled());
  EXPECT_FALSE(window_->button(pgid::kDelete).isEnabled());
  EXPECT_FALSE(window_->button(pgid::kAdd).isEnabled());
  EXPECT_TRUE(window_->commandField().isReadOnly());

  // Blanks around the label are dropped and it is upper-cased, so it is added as MYDSPF. Until Add
  // is clicked the label names no set, and Run stays disabled.
  typeOptionSet("  mydspf ");
  EXPECT_TRUE(window_->button(pgid::kAdd).isEnabled());
  EXPECT_FALSE(window_->button(pgid::kRun).isEnabled());
  EXPECT_FALSE(window_->commandField().isReadOnly());
  window_->commandField().setText("crtdspf");
  window_->button(pgid::kAdd).click();
  const unsigned long added = window_->optionSetField().locateText("MYDSPF");
  ASSERT_NE(added, IBaseListControl::notFound);
  EXPECT_TRUE(window_->ownOptionSet(added));
  EXPECT_TRUE(window_->button(pgid::kChange).isEnabled());
  EXPECT_FALSE(window_->button(pgid::kAdd).isEnabled()) << "a label is never listed twice";
  // The profile is read directly to show that Add has stored the set and not just listed it. The
  // same object is asked again after the delete, so it has to see what the window writes in the
  // meantime.
  PgCompileOptionsProfile sets(true);
  OptionSet set;
  ASSERT_TRUE(readOptionSet(sets, "MYDSPF", set));
  EXPECT_EQ(set.cmd, "CRTDSPF");
  EXPECT_EQ(set.lng, "DSPF/Tarsin");

  // Another case of an existing label selects that set.
  typeOptionSet("crtbndrpg");
  EXPECT_EQ(std::string(window_->commandField().text().c_str()), "CRTBNDRPG");
  EXPECT_FALSE(window_->button(pgid::kAdd).isEnabled());

  // MYDSPF is selected again first, because the label typed before it chose the shipped set
  // CRTBNDRPG.
  typeOptionSet("MYDSPF");
  window_->button(pgid::kDelete).click();
  EXPECT_EQ(window_->optionSetField().locateText("MYDSPF"), IBaseListControl::notFound);
  EXPECT_FALSE(readOptionSet(sets, "MYDSPF", set));
}

TEST_F(GeneratorWindow, AnInteractiveCompileOpensTheEditorOnItsEventsFile) {
  StartRequest r{};
  std::snprintf(r.sourceFile, sizeof r.sourceFile, "<%s>MYLIB/QDDSSRC(BADSCR)", kServer);
  std::strcpy(r.mode, "I");
  r.prompt = 1;
  window_->applyStartRequest(r);
  EXPECT_TRUE(window_->interactive());
  window_->button(pgid::kRun).click();
  waitForRuns();
  const std::vector<std::string> commands = history();
  ASSERT_FALSE(commands.empty());
  // The request names no option set, so the one proposed for the source is used. Its variables are
  // filled from MYLIB/QDDSSRC(BADSCR): library and member give FILE(MYLIB/BADSCR), library and
  // file give SRCFILE, the member gives SRCMBR.
  EXPECT_EQ(commands.back(), "CRTDSPF FILE(MYLIB/BADSCR) SRCFILE(MYLIB/QDDSSRC) SRCMBR(BADSCR) OPTION(*EVENTF)");
  const std::vector<std::string> texts = besides();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "MYLIB/QDDSSRC(BADSCR)") << "the source goes to the host beside the command";
  EXPECT_TRUE(library_.readMember("MYLIB", "EVFEVENT", "BADSCR")) << "the events file of the compile";
  ASSERT_TRUE(IApplication::current().waitUntil([] { return !editors().empty(); }, 10000));
  const std::vector<std::string> args = editors().front();
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[0], "/NOLOGO");
  EXPECT_EQ(args[1], std::string("<") + kServer + ">MYLIB/EVFEVENT(BADSCR)");
  EXPECT_EQ(args[2], "/E");
  EXPECT_FALSE(window_->interactive()) << "the next run follows the default again";
  // A run with the language's own proposal records nothing for the member.
  PgLastActionProfile store;
  // The key is file and member without the library. A chosen set that differs from the proposal is
  // recorded, as MYCL is for the member HELLO in a later test.
  EXPECT_FALSE(store.containsKeyName("Compile", "QDDSSRC(BADSCR)"));
}

// The exit request in each state of the window: the window closes, and the
// end of the generator waits for a run under way, which then starts no
// editor (its thread outlived the process before).
TEST_F(GeneratorWindow, AnExitRequestInEachStateClosesTheWindowAndARunUnderWayEndsFirst) {
  enum State { kIdle, kRunUnderWay, kOwnBoxOpen };
  for (State state : {kIdle, kRunUnderWay, kOwnBoxOpen}) {
    SCOPED_TRACE(state);
    // A round ends with its window closed, so the next one needs a new window. The reset destroys
    // the old window first; the assignment alone would build the new one while the old one still
    // exists.
    window_.reset();
    window_ = std::make_unique<ProgramGeneratorWin>(nullptr);
    window_->refreshSystemList();
    selectSystem(kServer);
    window_->show();
    StartRequest exit{};
    exit.exit = 1;
    if (state == kRunUnderWay) {
      StartRequest r{};
      std::snprintf(r.sourceFile, sizeof r.sourceFile, "<%s>MYLIB/QDDSSRC(BADSCR)", kServer);
      std::strcpy(r.mode, "I");
      r.prompt = 1;
      window_->applyStartRequest(r);
      window_->button(pgid::kRun).click();
      // Its thread reports through this thread, so it cannot have ended yet.
      ASSERT_EQ(hostRunsUnderWay(), 1);
      window_->applyStartRequest(exit);
    } else if (state == kOwnBoxOpen) {
      // The request arrives while the window asks something.
      setMessageBoxAnswer([&](const IMessageBoxRequest&) {
        window_->applyStartRequest(exit);
        return IMessageBox::ok;
      });
      // MYLIB/ORDSCR names no member, so the form check asked for by the last argument shows a
      // box, and the exit request arrives inside this call.
      window_->runOptionSet(kServer, "CRTDSPF", "MYLIB/ORDSCR", true);
    } else {
      window_->applyStartRequest(exit);
    }
    EXPECT_TRUE(endHostRuns(30000));
    EXPECT_EQ(hostRunsUnderWay(), 0);
    // BADSCR does open an editor after a normal run, so events are dispatched for a while before
    // the check, to let a late start show up.
    IApplication::current().dispatchEventsFor(100);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(editors().empty());
    // The answer set in the last round refers to that round's local exit request, so it is
    // replaced before the request goes out of scope.
    setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::ok; });
  }
}

TEST_F(GeneratorWindow, ABatchRunGoesThroughTheSubmitCommandAndStartsNoEditor) {
  PgBatchProfile store;
  const BatchRecord record{"MYJOBD", "*LIBL", "*JOBD", "*CMDDFT", "LOG(4 00 *SECLVL)"};
  saveBatchSettings(store, kServer, batchRecordText(record), "");
  window_->enterSource("MYLIB/QDDSSRC(ORDSCR)");
  ASSERT_FALSE(window_->interactive());
  window_->button(pgid::kRun).click();
  waitForRuns();
  const std::vector<std::string> commands = history();
  ASSERT_FALSE(commands.empty());
  // The compile command is wrapped in CMD(). The record's first two values become
  // JOBD(*LIBL/MYJOBD), the third JOBQ(*JOBD), and the fifth goes quoted into ADDPARMS; *CMDDFT
  // leaves no parameter behind.
  EXPECT_EQ(commands.back(),
            "SBMMERROWJOB CMD(CRTDSPF FILE(MYLIB/ORDSCR) SRCFILE(MYLIB/QDDSSRC) SRCMBR(ORDSCR) OPTION(*EVENTF)) "
            "JOBD(*LIBL/MYJOBD) JOBQ(*JOBD) NOTIFY(*YES) ADDPARMS('LOG(4 00 *SECLVL)')");
  EXPECT_TRUE(library_.readMember("MYLIB", "EVFEVENT", "ORDSCR")) << "the batch job ran the compile";
  IApplication::current().dispatchEventsFor(300);
  EXPECT_TRUE(editors().empty());
  // The rebuilt submit command is kept for the next run.
  std::string opt, ops;
  readBatchSettings(store, kServer, opt, ops);
  // rfind with position 0 tests the beginning alone. The stored text keeps &O where the compile
  // command goes, so the next run can put in another source.
  EXPECT_EQ(ops.rfind("SBMMERROWJOB CMD(&O) JOBD(*LIBL/MYJOBD)", 0), 0u) << ops;
}

TEST_F(GeneratorWindow, HostileSourcesAndBadFormsNeverReachTheHost) {
  const std::size_t before = history().size();
  // The first two carry a second parameter behind the member, one of them by closing the quote and
  // the brackets early. The third lacks the member, and the fourth names a system, which does not
  // belong to the form because the system is an argument of its own.
  const char* sources[] = {"MYLIB/QDDSSRC(ORDSCR) DLTLIB(PROD)", "MYLIB/QDDSSRC(X')) DLTLIB(PROD",
                           "MYLIB/ORDSCR", "<PGSRV>MYLIB/QDDSSRC(ORDSCR)"};
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    boxes_.clear();
    window_->runOptionSet(kServer, "CRTDSPF", source, true);
    waitForRuns();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("does not fit"), std::string::npos) << boxes_[0];
  }
  // Without the form check (a start request that runs at once) names are
  // still checked.
  window_->runOptionSet(kServer, "CRTDSPF", "MYLIB/QDDSSRC(A) TEXT(B)", false);
  waitForRuns();
  EXPECT_EQ(history().size(), before);
}

TEST_F(GeneratorWindow, AnOldHostGetsNoSourceFileParameters) {
  setHostLevel(2);
  setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::no; });
  window_->runOptionSet(kServer, "CRTDSPF", "MYLIB/QDDSSRC(ORDSCR)", true);
  waitForRuns();
  ASSERT_FALSE(history().empty());
  // The texts for SRCFILE and SRCMBR are replaced by nothing, but the blanks around them stay,
  // which makes three blanks before OPTION. The command stands inside CMD() because the run is a
  // batch run by default.
  EXPECT_NE(history().back().find("CMD(CRTDSPF FILE(MYLIB/ORDSCR)   OPTION(*EVENTF))"), std::string::npos)
      << history().back();
}

TEST_F(GeneratorWindow, AStartRequestWithoutPromptingRunsAtOnceOrSaysWhatIsMissing) {
  StartRequest none{};
  none.prompt = 0;
  window_->applyStartRequest(none);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_NE(boxes_[0].find("No source"), std::string::npos) << boxes_[0];
  EXPECT_NE(boxes_[1].find("option set was not found"), std::string::npos) << boxes_[1];

  // A system of no known kind is said once; nothing else is tested.
  boxes_.clear();
  StartRequest unknown{};
  std::snprintf(unknown.sourceFile, sizeof unknown.sourceFile, "<NOSUCH>MYLIB/QDDSSRC(ORDSCR)");
  window_->applyStartRequest(unknown);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("type of the system"), std::string::npos) << boxes_[0];

  boxes_.clear();
  // The action is empty and prompt is 0, so the set is the one proposed for the source, and the
  // run starts inside applyStartRequest without a click on Run.
  StartRequest run{};
  std::snprintf(run.sourceFile, sizeof run.sourceFile, "<%s>MYLIB/QDDSSRC(ORDSCR)", kServer);
  std::strcpy(run.mode, "I");
  window_->applyStartRequest(run);
  waitForRuns();
  ASSERT_FALSE(history().empty());
  EXPECT_EQ(history().back().rfind("CRTDSPF FILE(MYLIB/ORDSCR)", 0), 0u);
  EXPECT_EQ(std::string(window_->sourceField().text().c_str()), "MYLIB/QDDSSRC(ORDSCR)");

  // UPDPGM takes its module list from the member.
  StartRequest update{};
  std::snprintf(update.sourceFile, sizeof update.sourceFile, "<%s>MYLIB/QRPGLESRC(MOD1)", kServer);
  std::strcpy(update.action, "UPDPGM");
  // prompt 1 holds the run back, so the module list can be checked as the window filled it:
  // library and member of MYLIB/QRPGLESRC(MOD1) give MYLIB/MOD1, and the source file is left out.
  update.prompt = 1;
  window_->applyStartRequest(update);
  EXPECT_EQ(window_->modules(), "MYLIB/MOD1");
}

TEST_F(GeneratorWindow, AnOwnSetWithoutOptionsAsksItsNotebookBeforeItRuns) {
  addOwnClSet();
  PgCompileOptionsProfile sets(true);
  int notebooks = 0;
  // The handler acts as the user in front of the notebook. The button with id 1 accepts the
  // notebook, and the one with id 2, used in other tests, cancels it.
  setModalAnswer([&](IFrameWindow& frame) {
    ++notebooks;
    EXPECT_TRUE(saveWindowAsPng(frame, IString(picture("pgmgenerator-clnotebook.png"))));
    dynamic_cast<IPushButton*>(frame.windowWithId(1))->click();
  });
  const StartRequest interactive = ownClRequest();
  window_->applyStartRequest(interactive);
  window_->button(pgid::kRun).click();
  waitForRuns();
  EXPECT_EQ(notebooks, 1) << (boxes_.empty() ? "" : boxes_.back());
  ASSERT_FALSE(history().empty());
  // &L is replaced by the library and &M by the member, so PGM(&L/&M) becomes PGM(MYLIB/HELLO)
  // behind the command word.
  EXPECT_EQ(history().back(), "CRTBNDCL PGM(MYLIB/HELLO)");
  OptionSet set;
  ASSERT_TRUE(readOptionSet(sets, "MYCL", set));
  EXPECT_EQ(set.opt, "PGM(&L/&M)") << "the notebook's options are kept";
  EXPECT_EQ(set.ops, "") << "every parameter has its page";
  // The set still has no option text of its own, so the next run asks again,
  // and the notebook shows the options it kept.
  window_->applyStartRequest(interactive);
  window_->button(pgid::kRun).click();
  waitForRuns();
  EXPECT_EQ(notebooks, 2);
  EXPECT_EQ(history().back(), "CRTBNDCL PGM(MYLIB/HELLO)");
  EXPECT_EQ(readLastCompileAction(*std::make_unique<PgLastActionProfile>(), "MYLIB/QCLSRC(HELLO)"), "MYCL");
}

// What a run sends for the option texts a set holds: a text that is a whole
// command (or begins with "&C") as it is, the parameters an option notebook
// wrote after the command word, and only an empty option text asks the
// notebook (cancelled here: nothing stored, the command word alone runs).
TEST_F(GeneratorWindow, TheOptionTextsOfASetMakeTheCommandItRuns) {
  // opt and ops are the two texts stored for the set, command is what must reach the host, and
  // notebooks is how often the option notebook is shown. It is expected where ops is empty,
  // whatever opt holds.
  struct text_case {
    const char* opt;
    const char* ops;
    const char* command;
    int notebooks;
  };
  // In the first two rows ops begins with the command word, so it is sent alone and opt is not
  // added a second time. &C stands for the command word CRTBNDCL. In the fourth row ops holds just
  // parameters: command word, opt and ops are joined to CRTBNDCL PGM(MYLIB/HELLO) LOG(*NO).
  const text_case cases[] = {
      {"", "CRTBNDCL PGM(&L/&M) DBGVIEW(*ALL)", "CRTBNDCL PGM(MYLIB/HELLO) DBGVIEW(*ALL)", 0},
      {"PGM(&L/&M)", "CRTBNDCL PGM(&L/&M) LOG(*YES)", "CRTBNDCL PGM(MYLIB/HELLO) LOG(*YES)", 0},
      {"", "&C PGM(&L/&M) LOG(*NO)", "CRTBNDCL PGM(MYLIB/HELLO) LOG(*NO)", 0},
      {"PGM(&L/&M)", "LOG(*NO)", "CRTBNDCL PGM(MYLIB/HELLO) LOG(*NO)", 0},
      {"", "", "CRTBNDCL", 1},
      {"PGM(&L/&M)", "", "CRTBNDCL PGM(MYLIB/HELLO)", 1},
  };
  addOwnClSet();
  PgCompileOptionsProfile sets(true);
  int notebooks = 0;
  setModalAnswer([&](IFrameWindow& frame) {
    ++notebooks;
    dynamic_cast<IPushButton*>(frame.windowWithId(2))->click();
  });
  const StartRequest interactive = ownClRequest();
  for (const text_case& c : cases) {
    SCOPED_TRACE(std::string(c.opt) + " | " + c.ops);
    ASSERT_TRUE(saveOptionText(sets, "MYCL", c.opt, c.ops));
    notebooks = 0;
    const std::size_t before = history().size();
    window_->applyStartRequest(interactive);
    window_->button(pgid::kRun).click();
    waitForRuns();
    EXPECT_EQ(notebooks, c.notebooks);
    // Rows three and four expect the same command, so a look at the last command alone would let a
    // run that never came pass. The count has to grow by exactly one.
    ASSERT_EQ(history().size(), before + 1) << (boxes_.empty() ? "" : boxes_.back());
    EXPECT_EQ(history().back(), c.command);
  }
}

TEST_F(GeneratorWindow, TheRunSettingsKeepTheBatchJobAndTheDefaults) {
  PgBatchProfile store;
  saveBatchSettings(store, kServer, batchRecordText(defaultBatchRecord()), "");
  setModalAnswer([](IFrameWindow& frame) {
    auto* notebook = dynamic_cast<RunSettingsNotebook*>(&frame);
    ASSERT_NE(notebook, nullptr);
    notebook->nameBox(rsid::kJobDescription).setText("myjobd");
    notebook->nameBox(rsid::kJobDescriptionLibrary).setText("*LIBL");
    notebook->notebook().turnToPage(1);
    EXPECT_TRUE(saveWindowAsPng(frame, IString((fs::path(TEST_OUTPUT_DIR) / "pgmgenerator-runsettings.png").string())));
    dynamic_cast<IRadioButton*>(frame.windowWithId(rsid::kInteractive))->click();
    dynamic_cast<IPushButton*>(frame.windowWithId(1))->click();
  });
  window_->showRunSettings();
  char bits[8] = {};
  ASSERT_EQ(UtilGetEnv("MERROWPGDEFAULTS", bits, sizeof bits), 0);
  EXPECT_STREQ(bits, "5");
  EXPECT_TRUE(window_->interactiveDefault());
  std::string opt, ops;
  readBatchSettings(store, kServer, opt, ops);
  // Values left at their defaults do not show up: compared with the batch test there is no JOBQ
  // and no ADDPARMS.
  EXPECT_EQ(ops, "SBMMERROWJOB CMD(&O) JOBD(*LIBL/MYJOBD) NOTIFY(*YES)");

  // A name that breaks the host's naming rule keeps the notebook open.
  int shown = 0;
  setModalAnswer([&](IFrameWindow& frame) {
    auto* notebook = dynamic_cast<RunSettingsNotebook*>(&frame);
    notebook->nameBox(rsid::kJobQueue).setText("1BAD");
    dynamic_cast<IPushButton*>(frame.windowWithId(1))->click();
    // The result is read between the two clicks. OK is refused because of 1BAD, so the result is
    // still 0, and the handler then has to close the notebook with Cancel.
    shown = notebook->result();
    EXPECT_EQ(notebook->notebook().topPage(), 1u);
    dynamic_cast<IPushButton*>(frame.windowWithId(2))->click();
  });
  boxes_.clear();
  window_->showRunSettings();
  EXPECT_EQ(shown, 0);
  ASSERT_EQ(boxes_.size(), 1u);
  readBatchSettings(store, kServer, opt, ops);
  EXPECT_EQ(ops, "SBMMERROWJOB CMD(&O) JOBD(*LIBL/MYJOBD) NOTIFY(*YES)") << "Cancel changes nothing";
}

// The notebook is titled by the program and its view; shown again after it
// was hidden, its information area starts empty.
TEST_F(GeneratorWindow, TheRunSettingsNotebookStartsCleanWhenShownAgain) {
  std::string record = batchRecordText(defaultBatchRecord()), command;
  RunSettingsNotebook notebook(window_.get(), false, false, false, record, command);
  std::vector<std::string> seen;
  setModalAnswer([&](IFrameWindow& frame) {
    auto& shown = dynamic_cast<RunSettingsNotebook&>(frame);
    // Two texts are noted per showing, the information area first: seen[0] and seen[1] come from
    // the first showing, seen[2] and seen[3] from the second.
    seen.push_back(shown.infoArea().text().c_str());
    seen.push_back(frame.text().c_str());
    // The hint is set after the note was taken, so it would turn up in seen[2] if it survived
    // until the second showing.
    shown.infoArea().setText("a hint of the last showing");
    dynamic_cast<IPushButton*>(frame.windowWithId(2))->click();
  });
  notebook.showModally();
  notebook.showModally();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1], "Program Generator - Run Settings");
  EXPECT_EQ(seen[2], "") << "the second showing starts with an empty information area";
  EXPECT_EQ(record, batchRecordText(defaultBatchRecord())) << "Cancel leaves the caller's record";
  EXPECT_EQ(command, "");
}

// Product information is the base library's logo window with the level.
TEST_F(GeneratorWindow, ProductInformationShowsTheBaseLibrarysLogo) {
  boxes_.clear();
  window_->sendEvent(IMessageId::command, IEventParameter1(pgid::kProductInfo));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("V3R1M0"), std::string::npos) << boxes_[0];
}

// The menu opens the base library's host command window in this process.
TEST_F(GeneratorWindow, TheMenuOpensTheHostCommandWindow) {
  // The command window is looked for among the application's top-level widgets, by the object name
  // of a child. Visibility is part of the test, since a widget can exist before it is shown.
  const auto shown = [] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->findChild<QWidget*>("hostCommandWindow")) return true;
    return false;
  };
  window_->sendEvent(IMessageId::command, IEventParameter1(pgid::kCommandWindow));
  ASSERT_TRUE(IApplication::current().waitUntil(shown, 10000));
  EXPECT_TRUE(editors().empty()) << "no editor is started for it";
}

}  // namespace
