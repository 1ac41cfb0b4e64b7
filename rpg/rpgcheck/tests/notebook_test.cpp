// The verify options notebook from the source editor ("RPGOD"), shown
// offscreen with an automatic answer: the controls' defaults and
// dependencies, their value checks, Cancel and OK (which verifies at once
// with the options chosen), the settings kept for the next time, and a
// picture of each page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iheadless.h"
#include "editor/editor.h"
#include "comm/hostquery/promptkit.h"
#include "platform/testsupport/testsupport.h"
#include "rpg/rpgcheck/core/optionsnotebook.h"
#include "rpg/rpgcheck/tests/runfixture.h"

namespace fs = std::filesystem;

namespace {

// Window ids of the notebook's two ending buttons, as press looks them up.
constexpr unsigned long kOk = 1, kCancel = 2;

// The editor is a single shared instance, so each test closes its views before and after. A test
// hands run a callback that works on the open notebook and must end it by pressing a button.
// Refusals are observed through messages, which collects the text of every message box.
class OptionsNotebook : public ::testing::Test {
protected:
  void SetUp() override {
    ed.closeAll();
    const auto profile = dirs.path() / "merrowedit.profile";
    std::ofstream(profile) << "extension RPGPV,RPGOD rpgcheck LScompCall typed\n";
    ed.setProfileFile(profile);
    fs::create_directories(temp);
    // Each message box is answered with OK at once, so a refusal can't block the run. The lambda
    // holds this fixture, which is why TearDown takes it out again.
    setMessageBoxAnswer([this](const IMessageBoxRequest& request) {
      messages.push_back(request.text.str());
      return IMessageBox::ok;
    });
  }
  void TearDown() override {
    setModalAnswer(nullptr);
    setMessageBoxAnswer(nullptr);
    ed.closeAll();
  }
  // Runs "RPGOD" on a small program; inside sees the notebook and ends it.
  void run(const std::function<void(MrwNotebook&)>& inside) {
    // The lambda refers to inside by reference, so it may not outlive this call: it is cleared
    // after the command, and by TearDown if the view assertion returns early. A failed assertion
    // in here leaves only the lambda, not run.
    setModalAnswer([&](IFrameWindow& frame) {
      auto* notebook = dynamic_cast<MrwNotebook*>(&frame);
      ASSERT_NE(notebook, nullptr);
      inside(*notebook);
    });
    editor::View* view = ed.open((dirs.path() / "PGM1.rpgle").string(), {rpgtest::kCalcLine}, "");
    ASSERT_NE(view, nullptr);
    ed.command("RPGOD");
    setModalAnswer(nullptr);
  }
  // The id must belong to a push button of the notebook, because the result of the cast is used
  // unchecked.
  static void press(MrwNotebook& notebook, unsigned long button) {
    dynamic_cast<IPushButton*>(notebook.windowWithId(button))->click();
  }
  // Gives null when the control for the keyword is not a C, so naming the wrong class shows up as
  // a null pointer.
  template <class C>
  static C* control(MrwNotebook& notebook, const char* keyword) {
    return dynamic_cast<C*>(notebook.controlFor(keyword));
  }
  // compose fills two texts; only the first, which holds the options compared here, is returned.
  static std::string composed(MrwNotebook& notebook) {
    IString first, second;
    notebook.compose(first, second);
    return first.str();
  }

  // The order of these members matters: temp is built from dirs, and env from temp, and members
  // are initialised in the order they are declared.
  testsupport::UserDirs dirs{"rpgnotebook"};
  editor::Editor& ed = editor::Editor::instance();
  const fs::path temp = dirs.path() / "tmp";
  testsupport::ScopedEnv env{"MERROWTMPDIR", temp.string()};
  std::vector<std::string> messages;
};

TEST_F(OptionsNotebook, ListingOptionsFollowOutputAndCacheRefreshFollowsItsUse) {
  run([&](MrwNotebook& nb) {
    auto* output = control<MrwCheckBox>(nb, "OUTPUT");
    auto* xref = control<MrwCheckBox>(nb, "XREF");
    ASSERT_NE(output, nullptr);
    ASSERT_NE(xref, nullptr);
    output->select(false);
    output->updateDependents();
    // Selected while it is disabled, XREF stays out of the composed text, but the selection is not
    // lost: XREF(*YES) appears as soon as OUTPUT is on again.
    xref->select(true);
    for (const char* k : {"XREF", "CPY", "DDS", "EXT", "LPPAGE", "PATH", "FNAME", "INDENT", "EDITLIST"}) {
      SCOPED_TRACE(k);
      EXPECT_FALSE(nb.controlFor(k)->isEnabled());
    }
    // OUTPUT and UCACHE are written while enabled, also unchecked.
    EXPECT_EQ(composed(nb), "OUTPUT(*NO) UCACHE(*NO)");
    output->select(true);
    output->updateDependents();
    EXPECT_EQ(composed(nb), "OUTPUT(*YES) XREF(*YES) UCACHE(*NO)");
    auto* use = control<MrwCheckBox>(nb, "UCACHE");
    EXPECT_FALSE(nb.controlFor("RCACHE")->isEnabled());
    use->select(true);
    use->updateDependents();
    control<MrwCheckBox>(nb, "RCACHE")->select(true);
    EXPECT_EQ(composed(nb), "OUTPUT(*YES) XREF(*YES) UCACHE(*YES) RCACHE(*YES)");
    press(nb, kCancel);
  });
}

TEST_F(OptionsNotebook, ValuesAreCheckedWhenOkIsPressed) {
  struct value_case {
    const char* keyword;
    const char* value;
    // Read only for the control with a library part, so each SRTSEQ row gives a string, if only an
    // empty one.
    const char* library;  // SRTSEQ only
    bool accepted;
  };
  // An INDENT mark has at most two characters, counted without the enclosing quotes and with a
  // doubled quote as one: '''x' is a quote and an x, so two, while 'abc' is three. A single quote
  // inside, as in 'a'b', is refused. *none passes as a special value.
  const value_case cases[] = {
      {"LPPAGE", "0", nullptr, false},
      {"LPPAGE", "121", nullptr, false},
      {"LPPAGE", "1", nullptr, true},
      {"LPPAGE", "120", nullptr, true},
      {"LPPAGE", "6x", nullptr, false},
      {"INDENT", "*none", nullptr, true},
      {"INDENT", "|", nullptr, true},
      {"INDENT", "ab", nullptr, true},
      {"INDENT", "abc", nullptr, false},
      {"INDENT", "'x'", nullptr, true},
      {"INDENT", "''''", nullptr, true},
      {"INDENT", "'''x'", nullptr, true},
      {"INDENT", "'abc'", nullptr, false},
      {"INDENT", "'a'b'", nullptr, false},
      {"SRTSEQ", "*HEX", "*LIBL", false},
      {"SRTSEQ", "MYTABLE", "*LIBL", true},
      {"SRTSEQ", "1TABLE", "", false},
      {"SRTSEQ", "MYTABLE", "MY LIB", false},
      {"SRTSEQ", "*JOBRUN", "", true},
      {"FNAME", "", nullptr, true},
      {"FNAME", "MY.LST", nullptr, true},
      {"FNAME", "A/B", nullptr, false},
      {"PATH", "/no/such/directory", nullptr, false},
  };
  run([&](MrwNotebook& nb) {
    control<MrwCheckBox>(nb, "OUTPUT")->select(true);
    // While OUTPUT is off the listing controls are disabled, so it is switched on before their
    // values are tried.
    nb.controlFor("OUTPUT")->updateDependents();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.keyword) + " " + c.value);
      UIparm* p = nb.controlFor(c.keyword);
      ASSERT_NE(p, nullptr);
      if (auto* two = dynamic_cast<MrwTwoLabelComboBox*>(p)) {
        two->setObjectText(c.value);
        two->setLibraryText(c.library);
      } else if (auto* combo = dynamic_cast<MrwLabelComboBox*>(p)) {
        combo->setText(c.value);
      } else {
        p->setFieldText(0, c.value);
      }
      // messages grows over all rows, so each row compares with the count before it: a refusal
      // adds exactly one message, an accepted value none.
      const std::size_t before = messages.size();
      EXPECT_EQ(p->verifyValue() != 0, c.accepted);
      EXPECT_EQ(messages.size() - before, c.accepted ? 0u : 1u);
      // Without this reset a refused value would stay in its control and could be what stops OK
      // further down, instead of the LPPAGE value meant to.
      p->setDefault();
    }
    // An empty file name becomes the default one.
    nb.controlFor("FNAME")->setFieldText(0, "");
    // The check itself writes the default into the field, so the text is read only afterwards.
    nb.controlFor("FNAME")->verifyValue();
    EXPECT_EQ(nb.controlFor("FNAME")->fieldText(0), "VERIFY.LST");
    // A condition name is checked when it is added to the list.
    auto* define = control<MrwComboListBox>(nb, "DEFINE");
    // A name starting with a digit is not added and the list stays empty; $A_1 is taken and makes
    // the count 1.
    define->setComboText("1ABC");
    define->pressAdd();
    EXPECT_EQ(define->listCount(), 0);
    define->setComboText("$A_1");
    define->pressAdd();
    EXPECT_EQ(define->listCount(), 1);
    // A refused value keeps the notebook open.
    nb.controlFor("LPPAGE")->setFieldText(0, "0");
    press(nb, kOk);
    EXPECT_TRUE(nb.isVisible());
    // OK was refused, so the notebook is still open and Cancel has to end it before run can
    // return.
    press(nb, kCancel);
  });
}

// Lines per page read from an option text outside 1 to 120 show as read
// (not moved into the range unseen) and are refused when OK is pressed.
TEST_F(OptionsNotebook, LinesPerPageReadOutsideTheRangeShowAsReadAndAreRefused) {
  run([&](MrwNotebook& nb) {
    for (const char* lines : {"0", "500", "5000", "6x"}) {
      SCOPED_TRACE(lines);
      // The text has to include OUTPUT(*YES), or LPPAGE would be disabled.
      nb.fill(IString("OUTPUT(*YES) LPPAGE(") + lines + ")", IString());
      UIparm* spin = nb.controlFor("LPPAGE");
      ASSERT_TRUE(spin->isEnabled());
      EXPECT_EQ(spin->fieldText(0), lines);
      const std::size_t before = messages.size();
      EXPECT_EQ(spin->verifyValue(), 0);
      EXPECT_EQ(messages.size() - before, 1u);
    }
    nb.fill("OUTPUT(*YES) LPPAGE(120)", IString());
    EXPECT_EQ(nb.controlFor("LPPAGE")->verifyValue(), 1);
    // UCACHE(*NO) was not in the text read; it is added because that box is written even when
    // unchecked.
    EXPECT_EQ(composed(nb), "OUTPUT(*YES) LPPAGE(120) UCACHE(*NO)");
    press(nb, kCancel);
  });
}

TEST_F(OptionsNotebook, CancelChangesNothingAndOkVerifiesWithTheOptionsChosen) {
  const fs::path listing = temp / "NOTEBOOK.LST";
  run([&](MrwNotebook& nb) {
    control<MrwCheckBox>(nb, "OUTPUT")->select(true);
    press(nb, kCancel);
  });
  EXPECT_FALSE(fs::exists(temp / "PGM1.EVT"));  // no verify after Cancel
  // The next run opens the same PGM1.rpgle, so the view of the cancelled run is closed first.
  ed.closeAll();
  run([&](MrwNotebook& nb) {
    control<MrwCheckBox>(nb, "OUTPUT")->select(true);
    nb.controlFor("OUTPUT")->updateDependents();
    nb.controlFor("FNAME")->setFieldText(0, "NOTEBOOK.LST");
    nb.controlFor("LPPAGE")->setFieldText(0, "66");
    press(nb, kOk);
  });
  // Checked right after run, so the verify has to be finished by the time the command returns.
  EXPECT_TRUE(fs::exists(temp / "PGM1.EVT"));
  EXPECT_TRUE(fs::exists(listing));
  // No message box came up, so none of the values was refused.
  EXPECT_TRUE(messages.empty());
  ed.closeAll();
  // The next notebook starts from the settings kept.
  run([&](MrwNotebook& nb) {
    EXPECT_TRUE(control<MrwCheckBox>(nb, "OUTPUT")->isSelected());
    EXPECT_EQ(nb.controlFor("FNAME")->fieldText(0), "NOTEBOOK.LST");
    EXPECT_EQ(nb.controlFor("LPPAGE")->fieldText(0), "66");
    press(nb, kCancel);
  });
}

TEST_F(OptionsNotebook, PagePictures) {
  run([&](MrwNotebook& nb) {
    control<MrwCheckBox>(nb, "OUTPUT")->select(true);
    nb.controlFor("OUTPUT")->updateDependents();
    // A directory of a usual length shows whole.
    EXPECT_GE(nb.controlFor("PATH")->fieldMinimumSize(0).width(),
              long(IFont().textWidth("/home/developer/projects/orders/listings")));
    for (int page = 0; page < 4; ++page) {
      // The picture is taken of the notebook as it stands, so the page is turned first. Pages
      // count from 0 and file names from 1: page 0 gives rpg-verify-options-1.png.
      nb.pageArea()->turnToPage(page);
      const fs::path png = dirs.path() / ("rpg-verify-options-" + std::to_string(page + 1) + ".png");
      EXPECT_TRUE(saveWindowAsPng(nb, png.string().c_str()));
      // The pictures lie in the test's own directory; setting this variable to an existing
      // directory copies them there, replacing those of an earlier run.
      if (const char* keep = std::getenv("WORKBENCH_PNG_DIR"))
        fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing);
    }
    press(nb, kCancel);
  });
}

}  // namespace
