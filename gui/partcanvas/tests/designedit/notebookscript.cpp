/*
 * Drives an open settings notebook from script words and draws its pages as pictures. Nothing
 * about the notebook is kept between calls: a script line asks the editor's parts again for the
 * one that is open, so a line after a close finds none and reports that. Both the script path and
 * the drawing path end in the notebook's own commands, and run the Qt event loop after them so
 * that their effects are in place before the caller goes on.
 */
#include "gui/partcanvas/tests/designedit/notebookscript.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "gui/kapenb/notebook.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/gui/iheadless.h"

namespace designedit {
namespace {

// The notebook library answers a SettingsNotebook; the notebooks of the
// real library are CommonNotebooks (a stand-in's are not).
kapenb::CommonNotebook* notebookOf(void* settings) {
  // A void pointer cannot be dynamically cast, so it first goes back to the SettingsNotebook it
  // was handed out as; only then can the real type be tested.
  return settings ? dynamic_cast<kapenb::CommonNotebook*>(static_cast<SettingsNotebook*>(settings)) : nullptr;
}

// The notebook the part model keeps for a part of the editor; null when
// none is open. Settings opened it through the library the part model
// loads by name, which is the one this program links.
kapenb::CommonNotebook* openNotebook(IDesedit& editor) {
  // The first part with settings decides: if its notebook is of another kind the answer is null,
  // and later parts are not tried.
  for (const auto& g : editor.glasses())
    if (void* settings = g->part()->get_pSettings(editor.environment()))
      return notebookOf(settings);
  return nullptr;
}

bool pageNumber(const std::string& word, std::size_t& out) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(word.c_str(), &end, 10);
  // Zero is refused before the subtraction below, which would wrap. "3" gives index 2; "3x", "0"
  // and "1001" fail and leave `out` as it was.
  if (word.empty() || *end || v == 0 || v > 1000) return false;
  out = v - 1;
  return true;
}

// Depth first, a part before its children, so the first match in that order wins when names
// repeat. A part without a name is passed over, but its children are still searched.
PWindow* findPart(ormel::Environment* ev, PWindow* part, const std::string& name) {
  const char* n = part->_get_s_Name(ev);
  if (n && name == n) return part;
  if (auto* container = dynamic_cast<PContainerWindow*>(part))
    for (PWindow* child : container->children())
      if (PWindow* found = findPart(ev, child, name)) return found;
  return nullptr;
}

}  // namespace

PWindow* partNamed(IDesedit& editor, const std::string& name) {
  return editor.getPWindow() ? findPart(editor.environment(), editor.getPWindow(), name) : nullptr;
}

void quietNotebookMessages() {
  kapenb::CommonNotebook::setMessageSink([](unsigned long textId) {
    const IString text = kapenb::CommonNotebook::resources().loadString(textId);
    std::fprintf(stderr, "designedit: notebook message %lu: %s\n", textId, static_cast<const char*>(text));
  });
}

// `words` must not be empty. A true result only means that the verb belongs here; failure is told
// by `problem` alone, which stays untouched for other verbs.
bool runNotebookLine(IDesedit& editor, const std::vector<std::string>& words, const std::string& line,
                     std::string& problem) {
  const std::string& verb = words.front();
  if (verb != "page" && verb != "field" && verb != "notebook") return false;
  problem.clear();
  kapenb::CommonNotebook* notebook = openNotebook(editor);
  if (!notebook) {
    problem = "no settings notebook is open";
    return true;
  }
  if (verb == "page") {
    std::size_t index = 0;
    // The range is tested before the page is turned: with 3 pages, "page 4" gives index 3 and
    // stops here.
    if (words.size() != 2 || !pageNumber(words[1], index) || index >= notebook->pageCount())
      problem = "page needs the number of a page of the notebook (1 to " + std::to_string(notebook->pageCount()) + ")";
    else if (!notebook->turnToPage(index))
      problem = "the page refused to be left";
    return true;
  }
  if (verb == "field") {
    char* end = nullptr;
    const unsigned long id = words.size() >= 2 ? std::strtoul(words[1].c_str(), &end, 10) : 0;
    // The word count comes first because `end` is still null when no id was given.
    if (words.size() < 2 || *end || id == 0) {
      problem = "field needs a control id and a text";
      return true;
    }
    kapenb::PageDialog* page = notebook->page(notebook->currentPage());
    IWindow* control = page ? page->control(id) : nullptr;
    if (!control) {
      problem = "the page has no control " + words[1];
      return true;
    }
    // The text is the rest of the line after the id.
    std::string text = line.substr(line.find(words[1], line.find("field") + 5) + words[1].size());
    const std::size_t start = text.find_first_not_of(" \t");
    text = start == std::string::npos ? "" : text.substr(start);
    control->setText(IString(text.c_str()));
    return true;
  }
  const std::string what = words.size() == 2 ? words[1] : "";
  unsigned long command = 0;
  if (what == "ok") command = kapenb::kCommandOk;
  else if (what == "undo") command = kapenb::kCommandUndoAll;
  else if (what == "undo-page") command = kapenb::kCommandPageUndo;
  else if (what == "cancel") command = kapenb::kCommandCancel;
  // Zero marks a missing or unknown word, so no command is sent for it.
  if (!command) {
    problem = "notebook needs ok, undo, undo-page or cancel";
    return true;
  }
  if (!notebook->command(command)) problem = "a page refused its values";
  QApplication::processEvents();
  return true;
}

bool writeNotebookPages(IDesedit& editor, PWindow* part, const std::string& outDir) {
  ormel::Environment* ev = editor.environment();
  part->showSettingsNotebook(ev, editor.sizingFrame());
  QApplication::processEvents();
  kapenb::CommonNotebook* notebook = notebookOf(part->get_pSettings(ev));
  if (!notebook) {
    std::fprintf(stderr, "designedit: the settings notebook of the part cannot be opened\n");
    return false;
  }
  std::error_code ec;
  // With an error code the call does not throw; a folder that could not be made shows up below as
  // a picture that cannot be written.
  std::filesystem::create_directories(outDir, ec);
  bool done = true;
  for (std::size_t i = 0; i < notebook->pageCount() && done; ++i) {
    if (!notebook->turnToPage(i)) {
      std::fprintf(stderr, "designedit: page %zu of the notebook cannot be shown\n", i + 1);
      done = false;
      break;
    }
    // Lets the page just turned to be laid out and painted before its picture is taken.
    QApplication::processEvents();
    char name[64];
    // The second page with dialog id 310 becomes "02-310.png"; the padded number keeps the files
    // in page order when sorted.
    std::snprintf(name, sizeof name, "%02zu-%lu.png", i + 1, notebook->pageEntry(i).dialogId);
    if (!saveWindowAsPng(notebook->frame(), IString((std::filesystem::path(outDir) / name).c_str()))) {
      std::fprintf(stderr, "designedit: %s: the picture cannot be written\n", name);
      done = false;
    } else {
      std::printf("%s %s\n", name, static_cast<const char*>(notebook->tabText(i)));
    }
  }
  // Reached after a failed page too, so the notebook is not left open; the result still tells only
  // of the pages.
  notebook->command(kapenb::kCommandCancel);
  QApplication::processEvents();
  return done;
}

}  // namespace designedit
