/*
 * Reads a script of editor actions and plays it, line by line, against an open design editor.
 * readScript loads the lines within fixed limits, and runScript walks them, handing most to
 * runLine, which answers with an empty string or the text of a problem. The first problem is
 * printed with file and line number and ends the run. Move and Size commands are handled in
 * runScript itself, because they must take the key lines that follow them along as posted events.
 * What one line leaves for the next lives in the editor and, for loaded classes, in the NylGlobal
 * settings.
 */
#include "gui/partcanvas/tests/designedit/editscript.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/tests/designedit/notebookscript.h"
#include "gui/partcanvas/textedit.h"
#include "platform/classlib/gui/idragitem.h"
#include "platform/win/filedata.h"

namespace designedit {
namespace {

// Both limits are inclusive: 10000 lines pass and the next one is refused. A line's length is
// measured while a trailing carriage return is still on it.
constexpr std::size_t kMaxLines = 10000;
constexpr std::size_t kMaxLine = 1000;

// Takes a word only when all of it is a decimal number: "12x" stops strtol at the x and is
// refused. The empty word needs its own test, since strtol would end at the terminator and look
// successful. An overflowing number comes back as the largest or smallest long and fails the range
// test before the cast to int. On failure out keeps its value.
bool number(const std::string& word, int& out) {
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end || v < -100000 || v > 100000) return false;
  out = static_cast<int>(v);
  return true;
}

// The modifiers named at the end of the words, taken off them.
unsigned modifiers(std::vector<std::string>& words) {
  unsigned mods = 0;
  // Taken from the end in either order, so "key Left shift ctrl" leaves the two words "key Left".
  // Callers count words afterwards and rely on the modifiers being gone.
  while (!words.empty() && (words.back() == "ctrl" || words.back() == "shift")) {
    mods |= words.back() == "ctrl" ? kModCtrl : kModShift;
    words.pop_back();
  }
  return mods;
}

// "CLASS... X Y": the classes and the point.
bool classesAndPoint(const std::vector<std::string>& words, std::string& classes, QPoint& point) {
  // Four words is the least: the verb, one class, X and Y. For "drop A B 30 120" the loop joins
  // words 1 and 2 to "A B" and stops short of the point. It appends to classes, so the caller
  // passes an empty string.
  if (words.size() < 4) return false;
  int x = 0, y = 0;
  if (!number(words[words.size() - 2], x) || !number(words.back(), y)) return false;
  for (std::size_t i = 1; i + 2 < words.size(); ++i) classes += (i > 1 ? " " : "") + words[i];
  point = {x, y};
  return true;
}

// One line; an empty answer when done, else what went wrong.
std::string runLine(IDesedit& editor, const std::string& line) {
  std::vector<std::string> words;
  {
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
  }
  if (words.empty() || words[0][0] == '#') return {};
  const std::string& verb = words[0];
  const unsigned mods = modifiers(words);
  QPoint point;
  // Both verbs really drop the item and differ only in which decision counts as a failure. When
  // expect-refused fails, the accepted drop has already been carried out.
  if (verb == "drop" || verb == "expect-refused") {
    std::string classes;
    if (!classesAndPoint(words, classes, point)) return "drop needs classes and a point";
    const DropDecision d = editor.drop(IDMItem(classes, {rendering::kCreatePart}), point);
    QApplication::processEvents();  // the drop is carried out by its posted message
    if (verb == "drop" && !d.accepted())
      return "the drop was refused (reason " + std::to_string(d.reason) + ", help " +
             std::to_string(dropHelpPanel(d.reason)) + ")";
    if (verb == "expect-refused" && d.accepted()) return "the drop was taken";
    return {};
  }
  if (verb == "load") {
    if (words.size() < 2) return "load needs a class";
    std::string classes;
    for (std::size_t i = 1; i < words.size(); ++i) classes += (i > 1 ? " " : "") + words[i];
    editor.loadPointer(classes);
    return {};
  }
  if (verb == "press" || verb == "press2" || verb == "move" || verb == "release" || verb == "release2") {
    int x = 0, y = 0;
    if (words.size() != 3 || !number(words[1], x) || !number(words[2], y)) return verb + " needs X Y";
    // The last character tells the buttons apart, as in press2 and release2. A move computes the
    // first button too but does not pass it on.
    const PointerButton button = verb.back() == '2' ? PointerButton::kSecond : PointerButton::kFirst;
    if (verb.rfind("press", 0) == 0)
      editor.pointerPress({x, y}, button, mods);
    else if (verb == "move")
      editor.pointerMove({x, y}, mods);
    else
      editor.pointerRelease({x, y}, button, mods);
    return {};
  }
  if (verb == "key") {
    if (words.size() != 2) return "key needs a name";
    editor.key(words[1], mods);
    return {};
  }
  if (verb == "undo" || verb == "redo") {
    // The answer of command() is not looked at here, unlike under the command verb, so an undo
    // that was not taken does not stop the script.
    editor.command(verb == "undo" ? editcmd::kUndo : editcmd::kRedo);
    return {};
  }
  if (verb == "command") {
    // The name is cut from the raw line because it may hold several words, such as "Select all".
    // The verb is the first word, so the first "command" found is the verb, and 7 is its length.
    // With nothing but blanks after it the name is empty, which also keeps substr from being
    // called with npos.
    const std::string text = line.substr(line.find("command") + 7);
    const std::size_t start = text.find_first_not_of(" \t");
    const std::size_t end = text.find_last_not_of(" \t\r");
    const std::string name = start == std::string::npos ? "" : text.substr(start, end - start + 1);
    const unsigned long id = IDesedit::commandNamed(name);
    if (!id) return "no command \"" + name + "\"";
    if (!editor.command(id)) return "the command \"" + name + "\" was not taken";
    return {};
  }
  if (verb == "text") {
    // text X Y WORDS...: the part's text edited in place and committed.
    int x = 0, y = 0;
    // Three words are enough: "text 10 20" empties the part's text.
    if (words.size() < 3 || !number(words[1], x) || !number(words[2], y)) return "text needs X Y and a text";
    if (!editor.editText(editor.glassAt({x, y}))) return "no text part at that point";
    // The text is read again from the line, not from the words, so that inner runs of blanks
    // survive, as does a last word "ctrl" or "shift" that modifiers() took off.
    std::istringstream in(line);
    std::string skip;
    in >> skip >> skip >> skip;
    std::string text;
    std::getline(in, text);
    const std::size_t start = text.find_first_not_of(' ');
    editor.textEditor()->setText(QString::fromStdString(start == std::string::npos ? "" : text.substr(start)));
    editor.handleMessage(editcmd::kMsgCommitEditedText);
    return {};
  }
  if (verb == "grid") {
    int size = 0;
    if (words.size() == 2 && words[1] == "off") {
      editor.grid().setGridState(0);
    } else if (words.size() == 2 && number(words[1], size) && size > 0) {
      // "grid 0" and "grid -5" are numbers but fail the size test, so they end in the message
      // below with the grid untouched.
      editor.grid().setGridSizing(0);
      editor.grid().setGridSizeInPixels({size, size});
      editor.grid().setGridState(1);
    } else {
      return "grid needs a size or off";
    }
    editor.refreshGlasses();
    return {};
  }
  if (verb == "snap") {
    if (words.size() != 2 || (words[1] != "on" && words[1] != "off")) return "snap needs on or off";
    editor.grid().setSnapControlsToGrid(words[1] == "on" ? 1 : 0);
    return {};
  }
  if (verb == "sticky") {
    // sticky [once] CLASS... | sticky part|window FILE | sticky dbref FIELD...
    // | sticky off: the class, a user-defined part (its part file) or a
    // database reference kept loaded on the pointer.
    if (words.size() < 2) return "sticky needs classes, once and classes, part or window and a file, dbref and fields, or off";
    // Everything is cleared before anything is set, so each sticky line replaces the one before,
    // and "off" is this clearing alone. A line refused further down, such as "sticky dbref"
    // without fields, has already let go of what was loaded.
    NylGlobal::b_IsPaletteStickyOn = 0;
    NylGlobal::b_IsPointAndClickOn = 0;
    NylGlobal::b_IsAutoOff = 0;
    NylGlobal::b_IsStickyUserDefined = 0;
    NylGlobal::b_IsStickyTopLevel = 0;
    NylGlobal::b_IsDBRefStickyOn = 0;
    NylGlobal::_pDBRef = nullptr;
    NylGlobal::str_StickyPartName.clear();
    if (words[1] == "off") return {};
    if (words[1] == "dbref") {
      // The fields of a database reference, as its dialog would load them.
      static std::string reference;
      if (words.size() < 3) return "sticky dbref needs fields";
      reference.clear();
      for (std::size_t i = 2; i < words.size(); ++i) reference += (reference.empty() ? "" : " ") + words[i];
      NylGlobal::str_StickyPartName = reference;
      // The setting keeps this address after the function has returned, which is why the string is
      // static. The next sticky line nulls the pointer before the string is refilled.
      NylGlobal::_pDBRef = &reference;
      NylGlobal::b_IsDBRefStickyOn = 1;
      return {};
    }
    if (words[1] == "part" || words[1] == "window") {
      if (words.size() != 3) return "sticky " + words[1] + " needs one part file";
      NylGlobal::str_StickyPartName = words[2];
      NylGlobal::b_IsStickyUserDefined = 1;
      NylGlobal::b_IsStickyTopLevel = words[1] == "window" ? 1 : 0;
      NylGlobal::b_IsPaletteStickyOn = 1;
      return {};
    }
    const bool once = words[1] == "once";
    if (once && words.size() < 3) return "sticky once needs classes";
    std::string classes;
    // With "once" the classes start at word 2, so the word itself does not end up in the class
    // list.
    for (std::size_t i = once ? 2 : 1; i < words.size(); ++i) classes += (classes.empty() ? "" : " ") + words[i];
    NylGlobal::str_StickyPartName = classes;
    NylGlobal::b_IsPaletteStickyOn = 1;
    NylGlobal::b_IsPointAndClickOn = NylGlobal::b_IsAutoOff = once ? 1 : 0;
    return {};
  }
  // Asked last, so the verbs above win. A true answer means the line was handled there, and an
  // empty problem then counts as success.
  if (std::string problem; runNotebookLine(editor, words, line, problem)) return problem;
  return "no line kind \"" + verb + "\"";
}

}  // namespace

bool readScript(const std::string& file, std::vector<std::string>& lines) {
  std::string text;
  try {
    text = plat::readFileBytes(file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "designedit: %s\n", e.what());
    return false;
  }
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (lines.size() >= kMaxLines || line.size() > kMaxLine) {
      std::fprintf(stderr, "designedit: %s:%zu: the script is too long\n", file.c_str(), lines.size() + 1);
      return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank and comment lines are stored as well, so that index i is always line i + 1 of the file
    // in the messages.
    lines.push_back(line);
  }
  return true;
}

namespace {

// The words of a line.
std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The key lines after a Move or Size command, up to the one that ends the
// tracking (Return, Enter or Esc), as key events; none when the lines do
// not end it.
std::vector<QKeyEvent*> trackingKeys(const std::vector<std::string>& lines, std::size_t from, std::size_t& end) {
  // The caller owns the events returned. With "command Move" at index 4 followed by "key Left",
  // "key Left shift" and "key Return", from is 5, three events come back and end becomes 7. Blank
  // and comment lines in between are skipped, while any other line breaks off the search. end is
  // written only on success.
  std::vector<QKeyEvent*> keys;
  for (std::size_t i = from; i < lines.size(); ++i) {
    std::vector<std::string> words = wordsOf(lines[i]);
    if (words.empty() || words[0][0] == '#') continue;
    const unsigned mods = modifiers(words);
    if (words.size() != 2 || words[0] != "key") break;
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(words[1]));
    if (sequence.isEmpty()) break;
    Qt::KeyboardModifiers qtMods;
    if (mods & kModCtrl) qtMods |= Qt::ControlModifier;
    if (mods & kModShift) qtMods |= Qt::ShiftModifier;
    keys.push_back(new QKeyEvent(QEvent::KeyPress, sequence[0].key(), qtMods));
    const std::string& name = words[1];
    // The end is recognised by the spelling in the script, not by the key code, so "key return"
    // does not end the tracking.
    if (name == "Return" || name == "Enter" || name == "Esc" || name == "Escape") {
      end = i;
      return keys;
    }
  }
  // Reached when the lines run out or another kind of line comes first; the events collected so
  // far have no other owner.
  for (QKeyEvent* k : keys) delete k;
  return {};
}

// Each zero timer posts one key and then arms the next, so the keys arrive one at a time from
// inside whatever event loop is running. The shared pointer keeps the list alive for a timer still
// pending after runScript has moved on.
void postKeysLater(QWidget* to, std::shared_ptr<std::vector<QKeyEvent*>> keys, std::size_t next) {
  if (next >= keys->size()) return;
  QTimer::singleShot(0, to, [to, keys, next] {
    // An empty slot here means runScript has already deleted the leftover keys, and the chain
    // stops. postEvent takes over the event, so the slot is nulled after posting to prevent a
    // second delete.
    if (!(*keys)[next]) return;
    QApplication::postEvent(to, (*keys)[next]);
    (*keys)[next] = nullptr;
    postKeysLater(to, keys, next + 1);
  });
}

}  // namespace

// Stops at the first line that fails; what earlier lines changed in the editor stays changed.
bool runScript(IDesedit& editor, const std::string& file, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> words = wordsOf(lines[i]);
    if (words.size() == 2 && words[0] == "command" && (words[1] == "Move" || words[1] == "Size")) {
      // The tracking runs its own loop: the key lines after the command
      // reach it as key events, with the pointer on the cursored part, as
      // when the command comes from the part's menu.
      std::size_t end = i;
      auto keys = std::make_shared<std::vector<QKeyEvent*>>(trackingKeys(lines, i + 1, end));
      if (keys->empty()) {
        std::fprintf(stderr, "designedit: %s:%zu: %s needs key lines ending in Return or Esc\n", file.c_str(), i + 1,
                     words[1].c_str());
        return false;
      }
      IGlass* glass = editor.cursoredGlass() ? editor.cursoredGlass() : editor.pdesignGlassAsGlass();
      if (QWidget* design = editor.getDesWin(); design && glass) {
        QCursor::setPos(design->mapToGlobal(glass->rectInDesign().center()));
        QApplication::processEvents();
        // The timers must be armed before the command is given, since the tracking holds up this
        // function until a key ends it.
        postKeysLater(design, keys, 0);
      }
      const unsigned long id = IDesedit::commandNamed(words[1]);
      editor.command(id);
      QApplication::processEvents();
      // Keys the tracking left go nowhere.
      for (QKeyEvent*& k : *keys) {
        delete k;
        k = nullptr;
      }
      // Continues after the ending key line; otherwise the same keys would be played a second time
      // through runLine.
      i = end;
      continue;
    }
    const std::string problem = runLine(editor, lines[i]);
    // What the line queued is carried out before the next line runs, and also before a failure is
    // reported.
    QApplication::processEvents();
    if (!problem.empty()) {
      std::fprintf(stderr, "designedit: %s:%zu: %s\n", file.c_str(), i + 1, problem.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace designedit
