// The outside option libraries through their entries, bound by name as the
// program generator binds them, shown offscreen with an automatic answer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "comm/hostquery/promptkit.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/library.h"

namespace {

using Entry = void (*)(IWindow*, IString&, IString&, unsigned char*, unsigned long, IRectangle&, IString&,
                       IString&);

// Ids under which press() finds the notebook's two push buttons.
constexpr unsigned long kOk = 1, kCancel = 2;

// Each run() loads the library, calls its entry and answers the modal notebook from a callback, so
// a test drives the dialog from inside the blocking call and checks flags, OPT and OPS after it
// returns.
class OptionLibraries : public ::testing::Test {
protected:
  // The answers outlive the test body in global hooks and capture its locals by reference, so they
  // are cleared before another test could call into variables that are gone.
  ~OptionLibraries() override {
    setModalAnswer(nullptr);
    setMessageBoxAnswer(nullptr);
  }
  // Runs the library's entry on the command; `inside` sees the notebook
  // while it is shown and ends it. Whether a notebook was shown.
  bool run(const char* library, const char* command, unsigned char* flags, IString& opt, IString& ops,
           const std::function<void(MrwNotebook&)>& inside) {
    // Stays in scope until run() returns, so the function pointer taken from it is used only while
    // the library object exists.
    plat::Library lib(library);
    auto entry = lib.proc<Entry>("MrwEntryPoint");
    EXPECT_NE(entry, nullptr) << library;
    // EXPECT_NE only records the failure and goes on, so this return keeps a null pointer from
    // being called.
    if (!entry) return false;
    bool shown = false;
    // The references captured here hold because the entry shows the notebook before run() returns.
    // Each run replaces the answer of the one before.
    setModalAnswer([&](IFrameWindow& frame) {
      auto* notebook = dynamic_cast<MrwNotebook*>(&frame);
      // A failed ASSERT leaves only this lambda: `shown` stays false and `inside` is not called.
      ASSERT_NE(notebook, nullptr);
      shown = true;
      inside(*notebook);
    });
    IString system("PGSRV"), cmd(command);
    IRectangle rect;
    // No owner window is given. The texts and flags are the caller's own, so what the entry writes
    // there is what the test compares; the rectangle is dropped.
    entry(nullptr, system, cmd, flags, 501, rect, opt, ops);
    return shown;
  }
  // The id has to belong to a push button of the notebook, as the result of the cast is used
  // unchecked.
  static void press(MrwNotebook& notebook, unsigned long button) {
    dynamic_cast<IPushButton*>(notebook.windowWithId(button))->click();
  }
  // Has to stand before tmp_, whose initializer reads the path; members are built in the order of
  // declaration.
  testsupport::UserDirs dirs_{"optionlibs"};
  testsupport::ScopedEnv tmp_{"MERROWTMPDIR", dirs_.path().string()};
};

// A fresh notebook's OK gives a whole create command of the variables, so
// that one option set serves every source.
TEST_F(OptionLibraries, AFreshNotebookWritesTheWholeCreateCommand) {
  struct Case {
    const char* library;
    const char* command;
    const char* ops;
  };
  const Case cases[] = {
      {"ZOLRICBD", "CRTRPGMOD", "CRTRPGMOD MODULE(&L/&M) SRCFILE(&L/&F) SRCMBR(&M) OPTION(*EVENTF)"},
      {"ZOLRICBD", "CRTBNDRPG", "CRTBNDRPG PGM(&L/&M) SRCFILE(&L/&F) SRCMBR(&M) OPTION(*EVENTF)"},
      {"ZOLR4MRW", "CRTRPGPGM", "CRTRPGPGM PGM(&L/&M) SRCFILE(&L/&F) SRCMBR(&M) OPTION(*EVENTF)"},
      {"ZOLB4MRW", "CRTCBLMOD", "CRTCBLMOD MODULE(&L/&M) SRCFILE(&L/&F) SRCMBR(&M) OPTION(*EVENTF)"},
      {"ZOLSLX", "CRTDSPF", "CRTDSPF FILE(&L/&M) SRCFILE(&L/&F) SRCMBR(&M) OPTION(*EVENTF)"},
      {"ZOLSLX", "CRTLF", "CRTLF FILE(&L/&M) SRCFILE(&L/&F) SRCMBR(&M) OPTION(*EVENTF)"},
      {"ZOLRIBND", "CRTSRVPGM", "CRTSRVPGM SRVPGM(&L/&F) MODULE(*SRVPGM)"},
      {"ZOLRIUPD", "UPDPGM", "UPDPGM PGM(&L/&F) MODULE(*ALL)"},
      {"ZOLM4UOD", "BLDPART", "BLDPART PRJ(&P) GRP(&G) TYPE(&T) PART(&M)"},
      {"ZOLLUSRD", "CRTSQLRPGI", "CRTSQLRPGI OBJ(&L/&M) SRCFILE(&L/&F) SRCMBR(&M) OPTION(*EVENTF)"},
      {"ZOLLUSRD", "CRTCLPGM", "CRTCLPGM PGM(&L/&M) SRCFILE(&L/&F) SRCMBR(&M)"},
      {"MRWJAVA", "CRTJVAPGM", "CRTJVAPGM CLSF('&I')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.library) + " " + c.command);
    unsigned char flags[4] = {0x01, 0, 0, 0};  // opened by a run
    IString opt, ops;
    // OPT and OPS go in empty, so every parameter that comes back is the notebook's own default.
    EXPECT_TRUE(run(c.library, c.command, flags, opt, ops, [](MrwNotebook& nb) { press(nb, kOk); }));
    EXPECT_EQ(ops, c.ops);
    // OPT is OPS without the command word. IString positions start at 1: "CRTLF" has 5 characters
    // and a blank follows, so the parameters begin at position 7, the length plus 2.
    EXPECT_EQ(opt, IString(c.ops).subString(IString(c.command).length() + 2));
    // The whole byte is compared, so this also proves that bit 1, the sign for nothing to store,
    // stayed clear.
    EXPECT_EQ(flags[0], 0x01) << "stored";
  }
}

TEST_F(OptionLibraries, AWholeCommandOpensTheNotebookAndComesBackWithTheParametersNoControlEdits) {
  unsigned char flags[4] = {};
  // Differs from the MODULE in OPS, so the check on the control below shows which of the two texts
  // the notebook was opened with.
  IString opt("MODULE(OLD/STALE)");
  IString ops("CRTRPGMOD MODULE(MYLIB/PAY) SRCFILE(&L/&F) SRCMBR(&M) OPTION(*NOEVENTF) DBGVIEW(*SOURCE) "
              "DEFINE('A B')");
  run("ZOLRICBD", "CRTRPGMOD", flags, opt, ops, [](MrwNotebook& nb) {
    EXPECT_EQ(nb.controlFor("MODULE")->parmValue(), "MYLIB/PAY");
    press(nb, kOk);
  });
  EXPECT_EQ(ops, "CRTRPGMOD MODULE(MYLIB/PAY) SRCFILE(&L/&F) SRCMBR(&M) OPTION(*NOEVENTF) DBGVIEW(*SOURCE) "
                 "DEFINE('A B')");
  // DBGVIEW has a control and comes back in both texts; DEFINE has none and is kept in OPS alone.
  EXPECT_EQ(opt, "MODULE(MYLIB/PAY) SRCFILE(&L/&F) SRCMBR(&M) OPTION(*NOEVENTF) DBGVIEW(*SOURCE)");
}

// The caller's command word stays when the language chose the notebook.
TEST_F(OptionLibraries, AnOwnCommandWordGetsTheNotebookOfItsLanguage) {
  unsigned char flags[4] = {0x08, 0, 0, 0};  // ILE module
  IString opt, ops;
  run("ZOLRICBD", "mymod", flags, opt, ops, [](MrwNotebook& nb) { press(nb, kOk); });
  // The word comes back in upper case, while the parameters are those of the CRTRPGMOD notebook.
  EXPECT_EQ(ops, "MYMOD MODULE(&L/&M) SRCFILE(&L/&F) SRCMBR(&M) OPTION(*EVENTF)");
}

TEST_F(OptionLibraries, NothingIsStoredAfterCancelOrForACommandWithoutANotebook) {
  struct Case {
    const char* library;
    const char* command;
    unsigned char byte0;
    bool shown;
  };
  const Case cases[] = {{"ZOLSLX", "CRTDSPF", 0x01, true},
                        {"ZOLSLX", "CRTRPGMOD", 0x08, false},  // another library's command
                        {"ZOLLUSRD", "JAVAC", 0x01, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    unsigned char flags[4] = {c.byte0, 0, 0, 0};
    IString opt("X(1)"), ops("Y(2)");
    // Where no notebook is shown the lambda never runs, and run() gives false.
    EXPECT_EQ(run(c.library, c.command, flags, opt, ops, [](MrwNotebook& nb) { press(nb, kCancel); }), c.shown);
    // Bit 1 is added and the other bits stay: 0x01 becomes 0x03 and 0x08 becomes 0x0A.
    EXPECT_EQ(flags[0], c.byte0 | 0x02);
    EXPECT_EQ(opt, "X(1)");
    EXPECT_EQ(ops, "Y(2)");
  }
}

TEST_F(OptionLibraries, AnEmptyNeededValueIsRefusedWithAMessage) {
  int messages = 0;
  IString text;
  setMessageBoxAnswer([&](const IMessageBoxRequest& request) {
    ++messages;
    text = request.text;
    return IMessageBox::ok;
  });
  unsigned char flags[4] = {};
  IString opt, ops;
  run("ZOLSLX", "CRTPF", flags, opt, ops, [&](MrwNotebook& nb) {
    // Two blanks, not an empty text, so the check has to treat blanks as no value.
    dynamic_cast<MrwLabelComboBox*>(nb.controlFor("SRCMBR"))->setValue("  ");
    press(nb, kOk);  // refused: the notebook stays
    EXPECT_EQ(messages, 1);
    // The refused OK left the notebook open, so Cancel is what ends the modal call.
    press(nb, kCancel);
  });
  // indexOf gives 0 when the text is not found, since positions start at 1.
  EXPECT_NE(text.indexOf("Source member field needs a value"), 0u) << text;
  EXPECT_EQ(ops, "");
}

}  // namespace
