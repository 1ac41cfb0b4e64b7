// The designer's editor macros: the editor extension behind the macro prefix
// ("KAPEMAC", in the editor's profile). They work on the current document,
// the program source or the help source of the open project:
//
//   FAR name / FUR name    find the action / user subroutine: 0 and the cursor
//                          on its BEGACT / BEGSR line, or 1 when there is none
//   IART name / IURT name  insert it from its template at the end, the name
//                          in upper case: 0
//   DAR name / DUR name    delete it with the comment line above it: 0, or 1
//   LAR / LUR              the names, blank-separated, to the link's buffer
//   FHR id                 find the help panel ".panel id" (or the part
//                          notebooks' heading ":hN res=id."): 0 or 1
//   IHRT id name           insert a help panel from its template: 0
//   IPT                    insert the program template (into a new source)
//   FPSA / FOSA / FDA      cursor to the previous / following subroutine, or
//                          to the start of the one holding the cursor
//   MON                    follow the document (nothing more to do here)
//   MON A / MON U          open the action / user subroutine dialog
//   SAVE [file]            save the document (the editor's own SAVE)
//
// The program source is fixed-form RPG. An action subroutine is a block of
// calculations from BEGACT (part in factor 1, event in factor 2, window in
// the result field: the name PART+EVENT+WINDOW) to ENDACT, a user subroutine
// one from BEGSR (its name in factor 1) to ENDSR; a comment line right above
// the block belongs to it. The templates are ACTION.TPL, USER.TPL, HELP.TPL
// and PROGRAM.TPL in the folder "macros" of the installation's system
// folder; "&PART", "&EVENT", "&WINDOW", "&NAME" and "&ID" stand for the
// operands, each keeping the columns of what follows it.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor.h"
#include "editor/editorcore.h"
#include "gui/kapeca/srceditor.h"
#include "gui/partcanvas/designutil.h"
#include "platform/win/install.h"

namespace {

using editor::splitWords;
std::string upperText(std::string text) { return editor::upper(std::move(text)); }
std::vector<std::string> operands(const std::string& text) { return splitWords(text); }

struct Line {
  tele* element;
  std::string text;
};

// The document's text lines (show lines left out).
std::vector<Line> documentLines(QuilletCONTEXT* ctx) {
  std::vector<Line> lines;
  if (!ctx->document) return lines;
  for (tele* e = ctx->document->head.next; e; e = e->next) {
    if (EditIsShowLine(e)) continue;
    unsigned short length = 0;
    char* text = nullptr;
    EditQueryText(ctx, e, &length, &text);
    lines.push_back({e, text ? std::string(text, length) : std::string()});
  }
  return lines;
}

std::vector<std::string> lineWords(const std::string& text) { return operands(text); }

// A subroutine block of the source.
struct Block {
  std::size_t comment;  // the first line of the block (its comment line, or the BEGACT / BEGSR line)
  std::size_t begin;    // the BEGACT or BEGSR line
  std::size_t end;      // the ENDACT or ENDSR line (the last line when it has none)
  std::string name;
  bool user;
};

// Columns FIRST..LAST (1-based) of a line, without the blanks around them.
std::string columns(const std::string& line, std::size_t first, std::size_t last) {
  if (line.size() < first) return {};
  std::string text = line.substr(first - 1, last - first + 1);
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
  return text;
}

bool commentLine(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  return (line.size() > 6 && line[6] == '*') || (first != std::string::npos && line[first] == '*');
}

// A BEGACT line whose part is longer than factor 1 (columns 12-25), so that
// the operation code and what follows it stand further right: its words
// after the C (part, BEGACT, event, window), else none.
std::vector<std::string> shiftedAction(const std::string& line) {
  if (line.size() < 7) return {};
  const std::vector<std::string> w = lineWords(line.substr(6));
  if (w.size() < 2 || w.size() > 4 || upperText(w[1]) != "BEGACT" || w[0].size() <= 14) return {};
  return w;
}

// The operation code of a calculation line (C in column 6, the code in
// columns 26-35), upper-cased; empty for any other line.
std::string operationCode(const std::string& line) {
  if (line.size() < 26 || (line[5] != 'C' && line[5] != 'c') || commentLine(line)) return {};
  if (!shiftedAction(line).empty()) return "BEGACT";
  return upperText(columns(line, 26, 35));
}

// An action subroutine's name: its part (factor 1), event (factor 2) and
// window (result field) joined by "+", empty ones at the end left out; a
// user subroutine's is its factor 1.
std::string blockName(const std::string& line, bool user) {
  if (user) return upperText(columns(line, 12, 25));
  std::vector<std::string> w = shiftedAction(line);
  if (!w.empty()) w.erase(w.begin() + 1);
  else w = {columns(line, 12, 25), columns(line, 36, 49), columns(line, 50, 63)};
  w.resize(3);
  std::string name = upperText(w[0] + "+" + w[1] + "+" + w[2]);
  while (!name.empty() && name.back() == '+') name.pop_back();
  return name;
}

std::vector<Block> blocks(const std::vector<Line>& lines) {
  std::vector<Block> found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string code = operationCode(lines[i].text);
    if (code != "BEGACT" && code != "BEGSR") continue;
    const bool user = code == "BEGSR";
    Block b{i, i, lines.size() - 1, blockName(lines[i].text, user), user};
    if (b.name.empty()) continue;
    if (i > 0 && commentLine(lines[i - 1].text)) b.comment = i - 1;
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      const std::string end = operationCode(lines[j].text);
      if (end == (user ? "ENDSR" : "ENDACT")) {
        b.end = j;
        break;
      }
      if (end == "BEGACT" || end == "BEGSR") {
        b.end = j - 1;
        break;
      }
    }
    found.push_back(b);
  }
  return found;
}

const Block* findBlock(const std::vector<Block>& all, const std::string& name, bool user) {
  for (const Block& b : all)
    if (b.user == user && b.name == upperText(name)) return &b;
  return nullptr;
}

// The template's text with each mark replaced by its value; a mark keeps
// the columns of what follows it on the line (the fields of fixed-form
// specifications), taking or giving the blanks after it.
std::string templateText(const char* file, const std::vector<std::pair<std::string, std::string>>& marks) {
  std::ifstream in(plat::installDir(plat::InstallDir::System) / "macros" / file);
  std::string text, line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (const auto& [mark, value] : marks) {
      for (std::size_t at = 0; (at = line.find(mark, at)) != std::string::npos; at += value.size()) {
        line.replace(at, mark.size(), value);
        const std::size_t after = at + value.size();
        if (value.size() > mark.size()) {
          // The blanks after the mark make room, as many as there are.
          // One is kept before what follows: a name longer than its field
          // (a part's name of more than 14 characters) shifts the line on.
          std::size_t blanks = 0;
          while (blanks < value.size() - mark.size() && after + blanks + 1 < line.size() &&
                 line[after + blanks] == ' ' && line[after + blanks + 1] == ' ')
            ++blanks;
          line.erase(after, blanks);
        } else if (after < line.size()) {
          line.insert(after, mark.size() - value.size(), ' ');
        }
      }
    }
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

// Inserts the text's lines after `after` (null: into an empty document);
// the element of the first line that starts with `mark` is returned, or null.
tele* insertLines(QuilletCONTEXT* ctx, tele* after, const std::string& text, const std::string& mark) {
  tele* marked = nullptr;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (EditInvokeCommand(ctx, after, "INSERT", line.c_str()) < 0) break;
    unsigned short column = 0;
    EditQueryCursor(ctx, &after, &column);  // the cursor is on the new line
    if (!marked && !mark.empty() && (upperText(line).rfind(mark, 0) == 0 || operationCode(line) == mark)) marked = after;
  }
  return marked;
}

tele* lastElement(QuilletCONTEXT* ctx) {
  const std::vector<Line> lines = documentLines(ctx);
  return lines.empty() ? nullptr : lines.back().element;
}

int findSubroutine(QuilletCONTEXT* ctx, const std::string& name, bool user) {
  const std::vector<Line> lines = documentLines(ctx);
  const std::vector<Block> all = blocks(lines);
  const Block* b = findBlock(all, name, user);
  if (!b) return 1;
  EditSetCursor(ctx, lines[b->begin].element, 1);
  return 0;
}

int insertSubroutine(QuilletCONTEXT* ctx, const std::string& name, bool user) {
  if (name.empty()) return 1;
  // Names are written in upper case, as the event links keep them; an
  // action subroutine's name "PART+EVENT+WINDOW" gives its three fields.
  const std::string upper = upperText(name);
  std::vector<std::string> fields;
  for (std::size_t at = 0;;) {
    const std::size_t plus = upper.find('+', at);
    fields.push_back(upper.substr(at, plus == std::string::npos ? std::string::npos : plus - at));
    if (plus == std::string::npos) break;
    at = plus + 1;
  }
  if (user && fields.size() > 1) return 1;
  if (fields.size() > 3) return 1;
  fields.resize(3);
  const std::string text = user ? templateText("USER.TPL", {{"&NAME", upper}})
                                : templateText("ACTION.TPL", {{"&PART", fields[0]}, {"&EVENT", fields[1]},
                                                              {"&WINDOW", fields[2]}});
  if (text.empty()) return 1;
  tele* at = insertLines(ctx, lastElement(ctx), text, user ? "BEGSR" : "BEGACT");
  if (at) EditSetCursor(ctx, at, 1);
  return 0;
}

int deleteSubroutine(QuilletCONTEXT* ctx, const std::string& name, bool user) {
  const std::vector<Line> lines = documentLines(ctx);
  const std::vector<Block> all = blocks(lines);
  const Block* b = findBlock(all, name, user);
  if (!b) return 1;
  const std::string count = std::to_string(b->end - b->comment + 1);
  return EditInvokeCommand(ctx, lines[b->comment].element, "DELETE", count.c_str()) < 0 ? 1 : 0;
}

int listSubroutines(QuilletCONTEXT* ctx, bool user) {
  std::string names;
  for (const Block& b : blocks(documentLines(ctx)))
    if (b.user == user) names += (names.empty() ? "" : " ") + b.name;
  if (NylGlobal::p_SrcEditor) NylGlobal::p_SrcEditor->setBuffer(IString(names.c_str()));
  return 0;
}

// The panel number of a heading in the tagged form the designer's part
// notebooks write (":h1 res=101.Title"), else "".
std::string taggedPanelId(const std::string& text) {
  if (text.size() < 3 || text.compare(0, 2, ":h") != 0 || !std::isdigit(static_cast<unsigned char>(text[2]))) return "";
  const std::size_t res = text.find("res=");
  if (res == std::string::npos || res > text.find('.')) return "";
  const std::size_t from = res + 4, end = text.find_first_not_of("0123456789", from);
  return text.substr(from, (end == std::string::npos ? text.size() : end) - from);
}

int findHelpPanel(QuilletCONTEXT* ctx, const std::string& id) {
  for (const Line& line : documentLines(ctx)) {
    const std::vector<std::string> w = lineWords(line.text);
    const bool panel = w.size() >= 2 && upperText(w[0]) == ".PANEL" && w[1] == id;
    if (panel || (!id.empty() && taggedPanelId(line.text) == id)) {
      EditSetCursor(ctx, line.element, 1);
      return 0;
    }
  }
  return 1;
}

int insertHelpPanel(QuilletCONTEXT* ctx, const std::string& id, const std::string& name) {
  if (id.empty()) return 1;
  tele* at = insertLines(ctx, lastElement(ctx), templateText("HELP.TPL", {{"&NAME", name}, {"&ID", id}}), ":H1");
  if (at) EditSetCursor(ctx, at, 1);
  return 0;
}

// FPSA, FOSA, FDA: the cursor to a subroutine's BEGACT or BEGSR line.
int moveToSubroutine(QuilletCONTEXT* ctx, int direction) {
  const std::vector<Line> lines = documentLines(ctx);
  tele* cursor = nullptr;
  unsigned short column = 0;
  EditQueryCursor(ctx, &cursor, &column);
  std::size_t here = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].element == cursor) here = i;
  const std::vector<Block> all = blocks(lines);
  const Block* target = nullptr;
  for (const Block& b : all) {
    if (direction < 0 && b.begin < here) target = &b;
    if (direction > 0 && b.begin > here && !target) target = &b;
    if (direction == 0 && b.begin <= here && here <= b.end) target = &b;
  }
  if (!target) return 1;
  EditSetCursor(ctx, lines[target->begin].element, 1);
  return 0;
}

}  // namespace

extern "C" PLAT_EXPORT int LScompCall(QuilletCONTEXT* ctx, unsigned short callType, tele*, char* command,
                                         void**) {
  if (callType != kLScompCommand) return 0;
  const std::vector<std::string> w = operands(command ? command : "");
  if (w.empty()) return -2;
  const std::string word = upperText(w[0]);
  const std::string a = w.size() > 1 ? w[1] : std::string();
  const std::string b = w.size() > 2 ? w[2] : std::string();
  if (word == "SAVE") {
    std::string rest = command;
    rest.erase(0, rest.find_first_not_of(' '));
    rest.erase(0, 4);
    return EditInvokeCommand(ctx, nullptr, "LXQUILLET SAVE", rest.c_str());
  }
  if (word == "MON") {
    SrcEditor* link = NylGlobal::p_SrcEditor;
    if (upperText(a) == "A" && link) link->createActionSubroutineDialog();
    if (upperText(a) == "U" && link) link->createUserSubroutineDialog();
    return 0;
  }
  if (!ctx || !ctx->document) return -9;
  if (word == "FAR" || word == "FUR") return findSubroutine(ctx, a, word == "FUR");
  if (word == "IART" || word == "IURT") return insertSubroutine(ctx, a, word == "IURT");
  if (word == "DAR" || word == "DUR") return deleteSubroutine(ctx, a, word == "DUR");
  if (word == "LAR" || word == "LUR") return listSubroutines(ctx, word == "LUR");
  if (word == "FHR") return findHelpPanel(ctx, a);
  if (word == "IHRT") return insertHelpPanel(ctx, a, b);
  if (word == "IPT") {
    insertLines(ctx, lastElement(ctx), templateText("PROGRAM.TPL", {}), "");
    return 0;
  }
  if (word == "FPSA") return moveToSubroutine(ctx, -1);
  if (word == "FOSA") return moveToSubroutine(ctx, 1);
  if (word == "FDA") return moveToSubroutine(ctx, 0);
  return -1;
}
