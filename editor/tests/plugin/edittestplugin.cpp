// A language plug-in and a "LIST" extension for the editor's tests. The
// plug-in colours lines: a comment ("*" in column 1) gets class COMMENT and
// style "C" throughout, any other line class CODE and style "K" over its
// first word; a line holding "ERROR" gets a message under it.
#include <cstring>
#include <string>

#include "editor/editorcore.h"

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct DocRecord {
  int opens;
  int parses;
};

constexpr unsigned long kClassComment = 0x80000000;  // first class declared
constexpr unsigned long kClassCode = 0x40000000;

void colour(QuilletCONTEXT* ctx, tele* el) {
  if (EditIsShowLine(el)) return;
  unsigned short length = 0;
  char* text = nullptr;
  if (EditQueryText(ctx, el, &length, &text) != 0) return;
  const std::string line(text, length);
  unsigned long classes = 0;
  EditQueryClass(ctx, el, &classes);
  classes &= 0x3FFFFFFF;  // this plug-in owns bits 31 and 30
  std::string styles(line.size(), '_');
  if (!line.empty() && line[0] == '*') {
    classes |= kClassComment;
    styles.assign(line.size(), 'C');
  } else {
    classes |= kClassCode;
    const std::size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos) {
      const std::size_t end = std::min(line.find(' ', start), line.size());
      for (std::size_t i = start; i < end; ++i) styles[i] = 'K';
    }
  }
  EditSetClass(ctx, el, classes);
  EditSetStyle(ctx, el, static_cast<unsigned short>(styles.size()), styles.c_str());
  EditRemoveMessage(ctx, 2, el, 1, el, 2500);
  const std::size_t at = line.find("ERROR");
  if (at != std::string::npos)
    EditAddMessage(ctx, 2, el, static_cast<unsigned short>(at + 1), el, static_cast<unsigned short>(at + 5),
                   "TST", 42, 'E', "The line holds an error.");
}

}  // namespace

TEST_EXPORT int LScompCall(QuilletCONTEXT* ctx, unsigned short callType, tele* element, char* command,
                           void** slot) {
  if (callType == kLScompOpen) {
    auto* rec = static_cast<DocRecord*>(MemAllocate(ctx ? ctx->storage : nullptr, sizeof(DocRecord)));
    if (!rec) return 1;
    rec->opens = 1;
    *slot = rec;
    char buffer[kEditParameterBuffer];
    const char* type = EditQueryParameter(ctx, nullptr, "DOCTYPE", buffer);
    EditInvokeCommand(ctx, nullptr, "SET", "CLASSES COMMENT CODE");
    EditInvokeCommand(ctx, nullptr, "SET", "ELEMENTCHANGEEXIT TESTLEX Q");
    EditInvokeCommand(ctx, nullptr, "MSG", (std::string("Opened as ") + (type ? type : "?")).c_str());
    return 0;
  }
  if (callType == kLScompClose) return 0;
  if (!command) return 1;
  auto* rec = static_cast<DocRecord*>(*slot);
  const std::string cmd = command;
  if (cmd.empty()) {  // element change: the changed line
    colour(ctx, element);
    EditFreeLineRange(ctx, element, element);
    return 0;
  }
  if (cmd == "A") {  // total parse
    ++rec->parses;
    for (tele* el = ctx->document->head.next; el; el = el->next) colour(ctx, el);
    return 0;
  }
  if (cmd == "Q") {  // the cursor moved to another line
    char buffer[kEditParameterBuffer];
    const char* line = EditQueryParameter(ctx, nullptr, "LINENUMBER", buffer);
    lexsavset(ctx->document, "DOCVAR.LASTLINE", line);
    return 0;
  }
  if (cmd == "STOP") {  // a long job that looks at the stop flag
    EditInitQueryStop(&ctx->stopFlag);
    return *ctx->stopFlag ? 1 : 0;
  }
  if (cmd == "FIRSTWORD") {  // upper-cases the cursor line in place, as a parser may
    unsigned short length = 0;
    char* text = nullptr;
    if (EditQueryText(ctx, element, &length, &text) != 0) return 1;
    for (unsigned short i = 0; i < length && text[i] != ' '; ++i)
      if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
    return 0;
  }
  if (cmd.size() >= 3 && (cmd[0] | 0x20) == 'v' && (cmd[1] | 0x20) == 'f' && (cmd[2] | 0x20) == 'y') {  // reached as a typed extension: the whole command, its own instance
    EditDisplayMessage(ctx, ("as typed: " + cmd + ", use " + std::to_string(rec->opens++)).c_str());
    return 0;
  }
  if (cmd == "THROW") throw 42;  // a plug-in that misbehaves
  if (cmd == "POST") {  // a command for after this call, then a message now
    EditPostCommand(ctx, nullptr, "MSG posted");
    EditDisplayMessage(ctx, "during");
    return 0;
  }
  if (cmd == "QUITSELF") {  // closes its own document and goes on using it
    EditInvokeCommand(ctx, nullptr, "QQUIT", "");
    unsigned short length = 0;
    char* text = nullptr;
    return EditQueryText(ctx, ctx->document->head.next, &length, &text);
  }
  if (cmd.rfind("LISTING ", 0) == 0) {  // as the verifiers show a listing: an open view of it goes first
    const std::string quoted = "\"" + cmd.substr(8) + "\"";
    if (EditInvokeCommand(ctx, nullptr, "GODOC NOACT FIND", quoted.c_str()) == 0)
      EditInvokeCommand(ctx, nullptr, "QQUIT", "");
    return EditInvokeCommand(ctx, nullptr, "LX", (quoted + " /V").c_str()) == kEditLoaded ? 0 : 1;
  }
  if (cmd.rfind("CONVERTED ", 0) == 0) {  // as the converter opens its output
    const std::string path = cmd.substr(10);
    if (EditInvokeCommand(ctx, nullptr, "GODOC FIND", path.c_str()) == 0) {
      EditInvokeCommand(ctx, nullptr, "QUIT", "");
      EditInvokeCommand(ctx, nullptr, "SSHOW", "");
    }
    EditInvokeCommand(ctx, nullptr, "LX", path.c_str());
    // The plug-in's own document is still its context's once the call is over.
    return 0;
  }
  if (cmd == "DROP") {  // moves the cursor down a line and tells the editor
    tele* next = element ? element->next : nullptr;
    if (!next) return 1;
    EditSetCursor(ctx, next, 1);
    lexdrop(ctx->document, next);
    return 0;
  }
  return -1;
}

// The "LIST" extension: answers CLOSE BUSY with -1 and reports what it saw.
TEST_EXPORT int QuilletEntry(const char* text) {
  char buffer[kEditParameterBuffer];
  QuilletQuery("LINENUMBER", buffer);
  const std::string reply(buffer);
  const std::string line = reply.substr(reply.find(' ') + 1);
  QuilletCommand((std::string("MSG LIST ") + text + " at " + line).c_str());
  return std::strcmp(text, "CLOSE BUSY") == 0 ? -1 : 0;
}
