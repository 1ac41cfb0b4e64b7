// The CL option notebooks through their entry, bound by name as the
// program generator binds it, shown offscreen with an automatic answer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/library.h"
#include "comm/hostquery/promptkit.h"

namespace fs = std::filesystem;

namespace {

using Entry = void (*)(IWindow*, IString&, IString&, const unsigned char*, unsigned long,
                       IRectangle&, IString&, IString&);

constexpr unsigned char kCrtClPgm[4] = {0x00, 0x08, 0x00, 0x00};
constexpr unsigned char kCrtBndCl[4] = {0x04, 0x00, 0x00, 0x00};
constexpr unsigned char kCrtClMod[4] = {0x08, 0x00, 0x00, 0x00};

// Loads the library by name, calls its entry through the pointer found there, and answers the
// modal notebook from a callback, so no test waits for a user.
class ClOptionsTest : public ::testing::Test {
protected:
  ClOptionsTest() : tmp_("MERROWTMPDIR", dirs_.path().string()), library_("cloptions") {
    entry_ = library_.proc<Entry>("MrwEntryPoint");
  }
  // The callbacks refer to locals of the finished test, so they are dropped before another test
  // can trigger them.
  ~ClOptionsTest() override {
    setModalAnswer(nullptr);
    setMessageBoxAnswer(nullptr);
  }
  // Runs the entry; `inside` sees the notebook while it is shown and ends it.
  void run(const unsigned char* flags, IString& first, IString& second,
           std::function<void(MrwNotebook&)> inside) {
    // Captures `inside`, a parameter of run(), by reference: it is good for this one call, and the
    // next run() puts its own callback in place.
    setModalAnswer([&](IFrameWindow& frame) {
      auto* notebook = dynamic_cast<MrwNotebook*>(&frame);
      ASSERT_NE(notebook, nullptr);
      inside(*notebook);
    });
    // The same command name is passed for every notebook, which shows that the flags decide and
    // not this text.
    IString unused, command("CRTBNDCL");
    IRectangle rect;
    entry_(nullptr, unused, command, flags, 501, rect, first, second);
  }
  // Button 1 confirms the notebook and button 2 cancels it.
  static void press(MrwNotebook& notebook, unsigned long button) {
    dynamic_cast<IPushButton*>(notebook.windowWithId(button))->click();
  }

  // Declared before tmp_, whose initializer reads dirs_.path(): members are built in this order.
  // entry_ points into library_ and is usable only while that stays loaded.
  testsupport::UserDirs dirs_{"cloptions"};
  testsupport::ScopedEnv tmp_;
  plat::Library library_;
  Entry entry_ = nullptr;
};

// The callback runs only if a notebook appears, so its FAIL() is the check; both texts must come
// back as given.
TEST_F(ClOptionsTest, NoCommandBitShowsNothing) {
  const unsigned char flags[4] = {0x01, 0x10, 0x00, 0x04};  // bits of other commands only
  IString first("LOG(*YES)"), second("X(1)");
  run(flags, first, second, [](MrwNotebook&) { FAIL() << "a notebook was shown"; });
  EXPECT_EQ(first, "LOG(*YES)");
  EXPECT_EQ(second, "X(1)");
}

TEST_F(ClOptionsTest, EachBitSelectsItsNotebookAndMode) {
  struct Case {
    const unsigned char* flags;
    const char* command;
    const char* nameKeyword;
  };
  const Case cases[] = {{kCrtClPgm, "CRTCLPGM", "PGM"},
                        {kCrtBndCl, "CRTBNDCL", "PGM"},
                        {kCrtClMod, "CRTCLMOD", "MODULE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // 0x01 shares byte 0 with the command bits 0x04 and 0x08 but overlaps neither. Set, it gives
    // mode 0; clear, mode 1.
    for (unsigned char modeBit : {0x00, 0x01}) {
      unsigned char flags[4] = {c.flags[0], c.flags[1], c.flags[2], c.flags[3]};
      flags[0] |= modeBit;
      IString first, second;
      run(flags, first, second, [&](MrwNotebook& nb) {
        EXPECT_EQ(nb.command(), c.command);
        EXPECT_EQ(nb.lastMode(), modeBit ? 0 : 1);
        EXPECT_NE(nb.controlFor(c.nameKeyword), nullptr);
        EXPECT_EQ(nb.pageArea()->totalPages(), 3u);
        press(nb, 2);
      });
    }
  }
  EXPECT_EQ(IString(IApplication::current().userResourceLibrary().fileName()).indexOf("ZOLCLCOR") > 0,
            true);
}

TEST_F(ClOptionsTest, FreshProgramNotebookWritesNameAndSourceDebug) {
  IString first, second;
  run(kCrtClPgm, first, second, [](MrwNotebook& nb) { press(nb, 1); });
  // Nothing was entered, yet OPTION appears because its control is never at default; the optional
  // parameters still at their default are left out.
  EXPECT_EQ(first, "PGM(&L/&M) OPTION(*SRCDBG)");
  EXPECT_EQ(second, "");
}

TEST_F(ClOptionsTest, OptionTextsRoundTripAndUnknownParametersAreKept) {
  IString first("PGM(MYLIB/PAYROLL) TEXT('it''s new') LOG(*YES) OPTION(*XREF *NOSECLVL)");
  IString second("DFTACTGRP(*NO) ACTGRP(QILE) FOO(BAR (1))");
  run(kCrtBndCl, first, second, [](MrwNotebook& nb) {
    EXPECT_TRUE(nb.controlFor("ACTGRP")->isEnabled());
    press(nb, 1);
  });
  // Known parameters end up in `first`, in the order of the controls and not of the input: ACTGRP
  // came in through `second`. The OPTION items are put in table order too.
  EXPECT_EQ(first,
            "PGM(MYLIB/PAYROLL) TEXT('it''s new') OPTION(*NOSECLVL *XREF) LOG(*YES) "
            "DFTACTGRP(*NO) ACTGRP(QILE)");
  EXPECT_EQ(second, "FOO(BAR (1))");
}

TEST_F(ClOptionsTest, ActivationGroupOnlyWithoutTheDefaultGroup) {
  for (const char* dft : {"*YES", ""}) {
    SCOPED_TRACE(dft);
    IString first = IString("ACTGRP(*NEW)") + (*dft ? " DFTACTGRP(" + IString(dft) + ")" : IString());
    IString second;
    run(kCrtBndCl, first, second, [](MrwNotebook& nb) {
      EXPECT_FALSE(nb.controlFor("ACTGRP")->isEnabled());
      press(nb, 1);
    });
    // indexOf() counts from 1, so 0 means that the disabled parameter was left out of the result.
    EXPECT_EQ(first.indexOf("ACTGRP(*NEW)"), 0u);
  }
}

TEST_F(ClOptionsTest, QualifiedNameValues) {
  struct Case {
    const char* object;
    const char* library;
    const char* value;
  };
  // *CMDDFT in both boxes gives &L/&M. *SRCLIB becomes &L and *SRCMBR becomes &M, *CURLIB and
  // plain names pass unchanged, and a blank library drops the slash as well.
  const Case cases[] = {{"*CMDDFT", "*CMDDFT", "&L/&M"},
                        {"*SRCMBR", "*CURLIB", "*CURLIB/&M"},
                        {"PAYROLL", "*SRCLIB", "&L/PAYROLL"},
                        {"X1", "   ", "X1"}};
  IString first, second;
  run(kCrtClMod, first, second, [&](MrwNotebook& nb) {
    auto* name = dynamic_cast<MrwTwoLabelComboBox*>(nb.controlFor("MODULE"));
    ASSERT_NE(name, nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.value);
      name->setObjectText(c.object);
      name->setLibraryText(c.library);
      EXPECT_EQ(name->parmValue(), c.value);
    }
    press(nb, 2);
  });
}

TEST_F(ClOptionsTest, EmptyObjectNameIsRefusedWithAMessage) {
  int messages = 0;
  IString text;
  setMessageBoxAnswer([&](const IMessageBoxRequest& request) {
    ++messages;
    text = request.text;
    return IMessageBox::ok;
  });
  IString first("PGM(MYLIB/OLD)"), second;
  run(kCrtClPgm, first, second, [&](MrwNotebook& nb) {
    dynamic_cast<MrwTwoLabelComboBox*>(nb.controlFor("PGM"))->setObjectText("  ");
    press(nb, 1);  // refused: the notebook stays
    // Counted while the notebook is still open: had the refusal closed it, the cancel below would
    // have nothing to press.
    EXPECT_EQ(messages, 1);
    press(nb, 2);
  });
  EXPECT_EQ(first, "PGM(MYLIB/OLD)");  // cancelled: unchanged
  EXPECT_NE(text.indexOf("Program field"), 0u);
}

TEST_F(ClOptionsTest, OptionsPagePicture) {
  IString first("DFTACTGRP(*NO) OPTION(*EVENTF)"), second;
  run(kCrtBndCl, first, second, [&](MrwNotebook& nb) {
    // Pages count from 0, so this is the options page, the second of the three.
    nb.pageArea()->turnToPage(1);
    const fs::path png = dirs_.path() / "crtbndcl-options.png";
    EXPECT_TRUE(saveWindowAsPng(nb, png.string().c_str()));
    // With the variable set, the picture is also copied there. The test checks that it was saved,
    // not what it shows.
    if (const char* keep = std::getenv("WORKBENCH_PNG_DIR"))
      fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing);
    press(nb, 2);
  });
}

}  // namespace
