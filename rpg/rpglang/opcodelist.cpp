// rpgopcodes: writes an editor's operation-code lists and token rows from
// the language table. Usage: rpgopcodes ile|gui|tokens|gui-tokens|builtins output
//   ile, gui     the resource script of the prompter's lists (output.rc)
//   tokens       the token rows of the ILE editor's codes, panels from 14001
//   gui-tokens   the token rows of the codes only the GUI language has,
//                panels from 14301 (its token file has the ILE rows too)
//   builtins     the token rows of the built-in functions, panels from 14501
//                (both languages have the same functions)
//
// The script replaces the output whole (plat::replaceFile), so a failed run
// leaves no half-written script; a device or pipe is written directly.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/win/filedata.h"
#include "platform/win/programoptions.h"
#include "rpg/rpglang/builtins.h"
#include "rpg/rpglang/operations.h"

namespace {

std::string script_for(std::uint8_t editor, std::string_view language) {
  const rpglang::EditorLists lists = rpglang::editor_lists(editor);
  std::string out = "# Operation codes of the calculation pages";
  out += language;
  out += ": the fixed-form\n# list (" + std::to_string(lists.fixed_first) + "-" + std::to_string(lists.fixed_last) +
         "), then those that take an extended factor 2 (" + std::to_string(lists.extended_first) + "-" +
         std::to_string(lists.extended_last) + ").\n# Written by rpgopcodes from the language table.\nSTRINGTABLE {\n";
  int number = 0;
  for (bool extended : {false, true})
    for (const rpglang::Operation& op : rpglang::kOperations)
      if ((op.readers & editor) && rpglang::takes_expression(op) == extended)
        out += "  " + std::to_string(++number) + " \"" + std::string(op.name) + "\"\n";
  out += "}\n";
  return out;
}

std::string token_rows(bool guiOnly) {
  using namespace rpglang::reader;
  std::string out = "# Written by rpgopcodes from the language table.\n";
  int panel = guiOnly ? 14300 : 14000;
  for (const rpglang::Operation& op : rpglang::kOperations) {
    const bool listed = guiOnly ? (op.readers & kGuiEditor) && !(op.readers & kEditor) : (op.readers & kEditor);
    if (listed) out += "  TOKEN \"" + std::string(op.name) + "\" " + std::to_string(++panel) + "\n";
  }
  return out;
}

std::string builtin_rows() {
  std::string out = "# Written by rpgopcodes from the language table.\n";
  int panel = 14500;
  for (const rpglang::Builtin& b : rpglang::kBuiltins)
    out += "  TOKEN \"" + std::string(b.name) + "\" " + std::to_string(++panel) + "\n";
  return out;
}

const char kUsage[] =
    "usage: rpgopcodes ile|gui|tokens|gui-tokens|builtins output\n"
    "       rpgopcodes -h | --help | --version\n"
    "  ile, gui     the resource script of the prompter's lists (output.rc)\n"
    "  tokens       the token rows of the ILE editor's codes\n"
    "  gui-tokens   the token rows of the codes only the GUI language has\n"
    "  builtins     the token rows of the built-in functions\n"
    "exit status: 0 written, 1 the output cannot be written, 2 a wrong command line\n";
const plat::ProgramUsage kProgram{"rpgopcodes", kUsage};

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  if (const int rc = plat::unknownLongOption(argc, argv, kProgram); rc >= 0) return rc;
  if (argc != 3) return plat::badCommandLine(kProgram, "an edition and an output are needed");
  const std::string_view edition = argv[1];
  std::string text;
  if (edition == "ile")
    text = script_for(rpglang::reader::kEditor, "");
  else if (edition == "gui")
    text = script_for(rpglang::reader::kGuiEditor, " in the GUI build's language");
  else if (edition == "tokens" || edition == "gui-tokens")
    text = token_rows(edition == "gui-tokens");
  else if (edition == "builtins")
    text = builtin_rows();
  else
    return plat::badCommandLine(kProgram, "unknown edition " + std::string(edition));
  try {
    plat::replaceFile(argv[2], text);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rpgopcodes: %s\n", e.what());
    return 1;
  }
  return 0;
}
