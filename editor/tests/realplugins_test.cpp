// The editor program as a user starts it: its own profile and the real DDS
// and RPG plug-ins, loaded by name from the staging tree. Every kind of line
// shows in its colour on open, after an edit and after a save and a reload.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextLayout>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/merrowedit/editwindow.h"
#include "editor/merrowedit/startline.h"
#include "editor/tests/pluginfixture.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/install.h"

namespace fs = std::filesystem;

namespace {

using plugintest::ed;

const fs::path kFixtures = FIXTURES_DIR;

// A line of a kind: the first line holding `text`, the style letter the
// plug-in gives `column` there and the colour the window shows it in.
struct Kind {
  const char* text;
  int column;
  char letter;
  const char* colour;
};

}  // namespace

class RealPluginsTest : public ::testing::Test {
protected:
  void SetUp() override {
    plugintest::application("editorplugins_tests");
    ed().closeAll();
    ed().setProfileFile(plat::installDir(plat::InstallDir::System) / "merrowedit.profile");
  }
  void TearDown() override {
    window_.reset();
    ed().closeAll();
  }

  // Opens the files as "merrowedit" does with this start line.
  editor::View* start(const std::vector<std::string>& args) {
    window_ = std::make_unique<merrowedit::EditWindow>();
    window_->resize(1000, 640);
    const merrowedit::StartLine line = merrowedit::parseStartLine(args);
    EXPECT_EQ(line.error, "");
    merrowedit::runStartLine(ed(), line);
    window_->refresh();
    window_->show();
    QApplication::processEvents();
    return ed().current();
  }
  // A copy of a file in the test's own directory, so that saves go there.
  fs::path copy(const fs::path& from) {
    const fs::path to = dirs.path() / from.filename();
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    return to;
  }
  long lineHolding(editor::View* v, const std::string& text) {
    for (const editor::Line* l : v->doc->textLines())
      if (l->text.find(text) != std::string::npos) return v->doc->lineNumber(l);
    return 0;
  }
  // The colour the window shows at a column (from 1) of a line; invalid
  // when no format covers it.
  QColor shownColour(long line, int column) {
    const QTextBlock b = window_->area()->document()->findBlockByNumber(static_cast<int>(line - 1));
    for (const QTextLayout::FormatRange& r : b.layout()->formats())
      if (r.start <= column - 1 && column - 1 < r.start + r.length) return r.format.foreground().color();
    return {};
  }
  void expectKinds(editor::View* v, const std::vector<Kind>& kinds) {
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->doc->plugin, nullptr) << ed().messageLine();
    for (const Kind& k : kinds) {
      SCOPED_TRACE(k.text);
      const long n = lineHolding(v, k.text);
      ASSERT_GT(n, 0);
      const editor::Line* l = v->doc->textLine(n);
      ASSERT_EQ(l->styles.size(), l->text.size());  // every column styled
      EXPECT_EQ(l->styles[static_cast<std::size_t>(k.column - 1)], k.letter) << l->styles;
      EXPECT_EQ(shownColour(n, k.column).name().toStdString(), k.colour);
    }
  }
  void savePicture(const std::string& name) {
    const fs::path png = fs::path(TEST_OUTPUT_DIR) / name;
    EXPECT_TRUE(window_->grab().toImage().save(QString::fromStdString(png.string())));
  }

  testsupport::UserDirs dirs{"editorplugins"};
  std::unique_ptr<merrowedit::EditWindow> window_;
};

// Display file: comment, file keyword, record, record keyword, conditioned
// keyword, field, constant, help and help keyword lines.
const std::vector<Kind> kDisplayKinds = {
    {"A* Customer list", 9, 'C', "#3d7a3d"},  {"DSPSIZ(24", 45, 'W', "#803090"},
    {"R CUSTSFL", 19, 'K', "#0b3d91"},        {"SFLSIZ(50)", 45, 'X', "#0b5394"},
    {"A  31", 9, 'E', "#a33b00"},             {"CUSTNAME", 19, 'L', "#202020"},
    {"CUSTNAME", 30, 'Q', "#a33b00"},         {"'Customer list'", 39, 'U', "#1b7f3b"},
    {"HLPPNLGRP", 17, 'G', "#1f4eb4"},        {"HLPARA(1 1 6 80)", 45, 'Z', "#1b7f3b"},
};

TEST_F(RealPluginsTest, ADisplayFileIsColouredOnOpenAfterAnEditAndAfterSaveAndReload) {
  const fs::path file = copy(fs::path(SAMPLES_DIR) / "CUSTLIST.dds");
  editor::View* v = start({"/ST", "DSPF", file.string()});
  expectKinds(v, kDisplayKinds);
  savePicture("plugins-dspf.png");

  // A changed line and an inserted one are coloured once the cursor moves on.
  const long field = lineHolding(v, "CITY ");
  ASSERT_EQ(window_->runCommand(QString("FIND LINE %1").arg(field)), kEditOk);
  ASSERT_EQ(window_->runCommand("INSERT      A            EMAIL         40A  O  7 70"), kEditOk);
  ed().userSetText(v, v->doc->textLine(field), "     A            TOWN          20A  O  7 49");
  ASSERT_EQ(window_->runCommand("FIND LINE 1"), kEditOk);
  expectKinds(v, {{"EMAIL", 19, 'L', "#202020"}, {"EMAIL", 38, 'T', "#007080"}, {"TOWN", 30, 'Q', "#a33b00"}});

  ASSERT_EQ(window_->runCommand("SAVE"), kEditOk) << ed().messageLine();
  ASSERT_EQ(window_->runCommand("QUIT"), kEditOk);
  v = start({"/ST", "DSPF", file.string()});
  expectKinds(v, kDisplayKinds);
  expectKinds(v, {{"EMAIL", 19, 'L', "#202020"}});
}

TEST_F(RealPluginsTest, APrinterFileIsColouredByLineKind) {
  editor::View* v = start({"/ST", "PRTF", copy(kFixtures / "PACKLIST.prtf").string()});
  expectKinds(v, {
                     {"A* PACKLIST", 9, 'C', "#3d7a3d"},
                     {"REF(ORDLIB", 45, 'W', "#803090"},
                     {"R PKHEAD", 17, 'F', "#1f4eb4"},
                     {"R PKHEAD", 19, 'K', "#0b3d91"},
                     {"SKIPB(2)", 45, 'X', "#0b5394"},
                     {"PKORD", 29, 'P', "#007080"},
                     {"PKITEM", 19, 'L', "#202020"},
                     {"HIGHLIGHT", 45, 'Y', "#303030"},
                     {"A N41", 8, 'D', "#b01030"},
                     {"A N41", 9, 'E', "#a33b00"},
                 });
  savePicture("plugins-prtf.png");
}

TEST_F(RealPluginsTest, AnRpgProgramIsColouredByLineKindAndAfterAnEdit) {
  editor::View* v = start({"/ST", "RPGLE", copy(kFixtures / "ORDSTAT.rpgle").string()});
  const std::vector<Kind> kinds = {
      {"H DFTACTGRP", 6, 'C', "#1f4eb4"},      {"* ORDSTAT", 10, 'M', "#3d7a3d"},
      {"FORDHDR", 7, 'H', "#202020"},          {"D Status", 7, 'H', "#202020"},
      {"/COPY", 7, 'P', "#803090"},            {"READ      ORDHDR", 26, 'L', "#1f4eb4"},
      {"C     1", 12, 'I', "#0b5394"},         {"for I = 1 to 4", 9, 'C', "#1f4eb4"},
      {"// one line per status", 40, 'M', "#3d7a3d"}, {"OQSYSPRT", 7, 'H', "#202020"},
      {"**CTDATA", 1, 'R', "#505050"},         {"SHIPPED", 1, 'R', "#505050"},
  };
  expectKinds(v, kinds);
  savePicture("plugins-rpgle.png");

  // A statement made a comment, and a statement inserted, take their kind's colours.
  const long eval = lineHolding(v, "EVAL      Counts(I)");
  ed().userSetText(v, v->doc->textLine(eval), "      * the count goes up by one");
  ASSERT_EQ(window_->runCommand(QString("FIND LINE %1").arg(eval)), kEditOk);
  ASSERT_EQ(window_->runCommand("INSERT      C                   EVAL      Counts(I) += 1"), kEditOk);
  ASSERT_EQ(window_->runCommand("FIND LINE 1"), kEditOk);
  expectKinds(v, {{"the count goes up", 10, 'M', "#3d7a3d"}, {"Counts(I) += 1", 26, 'L', "#1f4eb4"}});
}

// The Parser menu is shared by the documents: each item reaches the plug-in
// of the current document, and its check mark is that document's switch.
TEST_F(RealPluginsTest, TheParserMenuSwitchesTheCurrentDocumentsPlugIn) {
  const fs::path rpg = copy(kFixtures / "ORDSTAT.rpgle");
  const fs::path dds = copy(fs::path(SAMPLES_DIR) / "CUSTLIST.dds");
  editor::View* r = start({"/ST", "RPGLE", rpg.string()});
  merrowedit::runStartLine(ed(), merrowedit::parseStartLine({"/ST", "DSPF", dds.string()}));
  window_->refresh();
  editor::View* d = ed().current();
  ASSERT_NE(d, r);
  ASSERT_NE(r->doc->plugin, nullptr);
  ASSERT_NE(d->doc->plugin, nullptr);
  // The plug-ins read the items' ids from the variables the profile publishes.
  for (const char* name : {"GLOBAL.RPG_TOK_MENU_ID", "GLOBAL.DDS_TOKEN_MENU_ID"})
    EXPECT_EQ(ed().query(d, nullptr, name), std::to_string(editor::kFirstSwitchId)) << name;

  auto item = [&](char letter) { return window_->findChild<QAction*>(QString("switch") + letter); };
  auto marks = [&](editor::View* v) {
    ed().setCurrent(v);
    window_->refresh();
    std::string out;
    for (char letter : {'Z', 'C', 'U', 'R'}) {
      QAction* a = item(letter);
      if (!a) return std::string("no item ") + letter;
      out += !a->isEnabled() ? '-' : a->isChecked() ? '1' : '0';
    }
    return out;
  };
  // Colours on for both; statements checked as they change only for RPG.
  EXPECT_EQ(marks(r), "1100");
  EXPECT_EQ(marks(d), "1000");

  struct Step {
    editor::View* view;
    char letter;
    const char* rpgMarks;
    const char* ddsMarks;
  };
  const Step steps[] = {
      {d, 'Z', "1100", "0000"},  // the display file loses its colours only
      {r, 'U', "1110", "0000"},
      {r, 'C', "1010", "0000"},
      {d, 'R', "1010", "0001"},
      {d, 'Z', "1010", "1001"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(1, s.letter));
    ed().setCurrent(s.view);
    window_->refresh();
    item(s.letter)->trigger();
    EXPECT_EQ(marks(r), s.rpgMarks);
    EXPECT_EQ(marks(d), s.ddsMarks);
  }
  // The choices are kept for the user.
  EXPECT_EQ(ed().query(r, nullptr, "GLOBAL.RPG_AUTO_UPPER"), "1");
  EXPECT_EQ(ed().query(d, nullptr, "GLOBAL.DDS_AUTO_RULER"), "1");
  // Without a document the items do nothing.
  ed().closeAll();
  window_->refresh();
  EXPECT_EQ(marks(nullptr), "----");
}
