// The error list driving the editor as the user meets it: a display file
// and an RPG program with faults, verified in the editor with the real
// verifier plug-ins; the list takes their events files, and opening a
// message puts every message of its file beside its line as a protected
// message line, marked so that it follows the line's edits.
#include <map>

#include "platform/classlib/gui/iheadless.h"
#include "workbench/errorlist/tests/listfixture.h"

namespace fs = std::filesystem;

namespace {

using listtest::ListTest;

// The message lines the list inserted: the line each stands under and its text.
std::multimap<long, std::string> messageLines(editor::View* view) {
  std::multimap<long, std::string> out;
  editor::Document* d = view->doc;
  for (tele* e = d->rec.head.next; e; e = e->next) {
    auto* l = static_cast<editor::Line*>(e);
    if (l->show && l->messageKind == 1) out.emplace(l->anchor ? d->lineNumber(l->anchor) : 0, l->text);
  }
  return out;
}

std::string padded(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line;
  for (const auto& [column, text] : parts) {
    const std::size_t at = static_cast<std::size_t>(column - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  }
  return line;
}

}  // namespace

class EditorListTest : public ListTest {
protected:
  // Verifies the open document with the command and checks that the list
  // shows every diagnostic of the file beside its line.
  void verifyAndShow(const std::string& verify, const std::string& source, std::size_t atLeast) {
    editor::View* view = editor().current();
    ASSERT_NE(view, nullptr);
    const std::vector<std::string> before = [&] {
      std::vector<std::string> t;
      for (editor::Line* l : view->doc->textLines()) t.push_back(l->text);
      return t;
    }();
    editor().command(verify);
    ASSERT_NE(errors(), nullptr) << editor().messageLine();
    listContainer* list = errors()->container();
    ASSERT_FALSE(list->files().empty()) << editor().messageLine();
    listFileObject* file = list->files().front();
    EXPECT_EQ(fs::path(file->text().str()).filename(), fs::path(source).filename());
    ASSERT_GE(file->messages().size(), atLeast);
    EXPECT_TRUE(errors()->isVisible());

    // Opening the first message shows them all beside their lines.
    list->setCursor(file->messages().front());
    file->messages().front()->open(*list);
    view = editor().current();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(fs::path(view->doc->name).filename(), fs::path(source).filename());
    const std::multimap<long, std::string> shown = messageLines(view);
    for (listStringObject* m : file->messages()) {
      SCOPED_TRACE(m->text().str());
      bool found = false;
      auto [from, to] = shown.equal_range(m->startLine());
      for (auto it = from; it != to; ++it) found = found || it->second == m->text().str();
      EXPECT_TRUE(found) << "line " << m->startLine();
      if (m->startLine() > 0) {
        EXPECT_FALSE(m->markId().empty());
      }
    }
    EXPECT_EQ(shown.size(), file->messages().size());
    // The cursor went to the first message's line; the source text is untouched.
    EXPECT_EQ(view->doc->lineNumber(view->cursor), std::max(1L, file->messages().front()->startLine()));
    std::vector<std::string> after;
    for (editor::Line* l : view->doc->textLines()) after.push_back(l->text);
    EXPECT_EQ(after, before);
    // Message lines are no source lines: the document has no changes.
    EXPECT_FALSE(view->doc->modified);
    EXPECT_EQ(editor().query(view, nullptr, "CHANGES"), "0");
  }
};

TEST_F(EditorListTest, AFaultyDisplayFileShowsEveryDiagnosticBesideItsLine) {
  const fs::path source = dirs.path() / "ORDERR.dds";
  fs::copy_file(fs::path(SAMPLES_DIR) / "ORDERR.dds", source);
  ASSERT_GE(editor().command("LX " + source.string() + " /ST DSPF"), 0);
  // The sample's four faults, each beside its own line.
  verifyAndShow("ZOLSLX X", source.string(), 4);
  listFileObject* file = errors()->container()->files().front();
  std::map<long, listStringObject*> byLine;
  for (listStringObject* m : file->messages()) byLine[m->startLine()] = m;
  EXPECT_EQ(byLine.size(), 4u);
  for (long line : {12L, 13L, 15L, 24L}) ASSERT_TRUE(byLine.count(line)) << line;

  // Line changes are followed through the marks: a line inserted above moves
  // the marked lines down, and an edit of the old line 12 (now 13) flags its
  // message; an unmarked line's edit flags nothing.
  editor::View* view = editor().current();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(editor().userInsertLine(view, view->doc->textLine(1), "     A* note"), nullptr);
  editor().userSetText(view, view->doc->textLine(2), "     A* changed comment");
  const unsigned long plain = byLine[12]->icon();
  for (auto& [line, m] : byLine) EXPECT_EQ(m->icon(), plain) << line;
  editor().userSetText(view, view->doc->textLine(13), view->doc->textLine(13)->text + " ");
  EXPECT_NE(byLine[12]->icon(), plain);
  EXPECT_EQ(byLine[13]->icon(), plain);
  EXPECT_EQ(file->changed, 0);
  const std::string changedText = errors()->infoArea()->inactiveText().str();
  EXPECT_NE(changedText.find("13"), std::string::npos) << changedText;

  // Deleting the line of the third fault (15, now 16) flags it differently
  // and marks the file as changed.
  ASSERT_EQ(editor().command("FIND LINE 16"), 0);
  editor().command("DELETE");
  EXPECT_NE(byLine[15]->icon(), plain);
  EXPECT_NE(byLine[15]->icon(), byLine[12]->icon());
  EXPECT_EQ(byLine[24]->icon(), plain);
  EXPECT_EQ(file->changed, 1);

  errors()->sizeTo(ISize(720, 320));
  EXPECT_TRUE(saveWindowAsPng(*errors(), IString((fs::path(TEST_OUTPUT_DIR) / "errorlist-dspf.png").string())));
}

TEST_F(EditorListTest, AFaultyRpgProgramShowsEveryDiagnosticBesideItsLine) {
  const std::vector<std::string> lines = {
      padded({{6, "H"}, {7, "DFTACTGRP(*NO)"}}),
      padded({{6, "D"}, {7, "When"}, {24, "S"}, {40, "D"}, {44, "INZ(D'2023-02-29')"}}),
      padded({{6, "D"}, {7, "Count"}, {24, "S"}, {33, "5"}, {34, "0"}}),
      padded({{6, "C"}, {26, "EVAL"}, {36, "Count = Missing + 1"}}),
      padded({{6, "C"}, {26, "RETURN"}}),
  };
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  const std::string source = write("BADPGM.rpgle", text);
  ASSERT_GE(editor().command("LX " + source + " /ST RPGLE"), 0);
  verifyAndShow("RPGPV", source, 2);
  errors()->sizeTo(ISize(720, 320));
  EXPECT_TRUE(saveWindowAsPng(*errors(), IString((fs::path(TEST_OUTPUT_DIR) / "errorlist-rpgle.png").string())));
}
