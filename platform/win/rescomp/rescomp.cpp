// rescomp: the resource compiler.
//
//   rescomp SCRIPT.rc [MORE.rc...] [-o LIBRARY.res] [--list]
//                                                 compile resource scripts
//                                                 into one library
//   rescomp --messages FILE.msg [-o OUT] [--list] check a message file (and copy it)
//   rescomp --list LIBRARY.res                    list a compiled library
//
// Every failure is one line on stderr naming the program; errors in an
// input say "rescomp: file:line: message". The exit code is then 1 (2 for a
// wrong command line). A checked message file is reported on stdout.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/win/filedata.h"
#include "platform/win/messagefile.h"
#include "platform/win/paths.h"
#include "platform/win/programoptions.h"
#include "platform/win/resourcefile.h"
#include "platform/win/resourcescript.h"

namespace {

constexpr int kBadInput = 1;
constexpr int kBadCommandLine = plat::kBadCommandLine;

const char kUsage[] =
    "usage: rescomp SCRIPT.rc [MORE.rc...] [-o LIBRARY.res] [--list]\n"
    "       rescomp --messages FILE.msg [-o OUT] [--list]\n"
    "       rescomp --list LIBRARY.res\n"
    "       rescomp -h | --help | --version\n"
    "exit status: 0 done, 1 an input has errors or cannot be read or written,\n"
    "2 a wrong command line\n";
const plat::ProgramUsage kProgram{"rescomp", kUsage};

void listResources(const std::string& title, const plat::ResourceSet& resources) {
  std::cout << title << ": " << resources.size() << (resources.size() == 1 ? " resource\n" : " resources\n");
  bool inStrings = false;
  for (const auto& [key, payload] : resources) {
    if (key.first == plat::ResourceType::String) {
      if (!inStrings) std::cout << "STRINGTABLE\n";
      inStrings = true;
      std::cout << "  " << key.second << ' ' << plat::quoteScriptString(payload) << '\n';
    } else {
      inStrings = false;
      std::cout << plat::resourceTypeName(key.first) << ' ' << key.second << " (" << payload.size()
                << " bytes)\n";
    }
  }
}

void listMessages(const std::string& title, const plat::MessageTable& messages) {
  std::cout << title << ": " << messages.size() << (messages.size() == 1 ? " message\n" : " messages\n");
  for (const auto& [id, text] : messages) std::cout << "  " << id << ' ' << plat::quoteScriptString(text) << '\n';
}

// An output that is a file the run read (by any name or link) would lose
// it: refused, with one line, before anything is written.
bool refusedOutput(const std::string& output, const std::vector<std::filesystem::path>& read) {
  const std::filesystem::path* input = plat::inputNamedBy(output, read);
  if (input) std::cerr << "rescomp: " << output << " is the input " << input->string() << "; nothing written\n";
  return input != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  std::string input, output;
  std::vector<std::string> moreScripts;
  bool list = false, messages = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--list") {
      list = true;
    } else if (arg == "--messages") {
      messages = true;
    } else if (arg == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && input.empty()) {
      input = arg;
    } else if (!arg.empty() && arg[0] != '-') {
      moreScripts.push_back(arg);
    } else {
      return plat::unknownOption(kProgram, arg);
    }
  }
  if (input.empty()) return plat::badCommandLine(kProgram, "no input given");

  try {
    if (!moreScripts.empty() && (messages || plat::equalsNoCase(plat::extensionOf(input), ".res"))) {
      return plat::badCommandLine(kProgram, "only resource scripts can be combined");
    }
    if (messages) {
      const std::string source = plat::readFileBytes(input);
      const plat::MessageTable table = plat::parseMessageFile(source, input);
      if (!output.empty() && refusedOutput(output, {input})) return kBadInput;
      if (!output.empty()) plat::replaceFile(output, source);
      if (list)
        listMessages(input, table);
      else
        std::cout << input << ": " << table.size() << (table.size() == 1 ? " message" : " messages") << " checked"
                  << (output.empty() ? "" : ", copied to " + output) << '\n';
      return 0;
    }
    if (plat::equalsNoCase(plat::extensionOf(input), ".res")) {
      if (!output.empty()) {
        std::cerr << "rescomp: " << input << " is compiled already\n";
        return kBadCommandLine;
      }
      listResources(input, plat::readResourceFile(input));
      return 0;
    }
    std::vector<std::filesystem::path> read;
    plat::ResourceSet resources = plat::compileResourceScript(input, &read);
    // Further scripts add to the same library; an id given twice is an error.
    for (const std::string& more : moreScripts) {
      for (auto& [key, payload] : plat::compileResourceScript(more, &read)) {
        if (resources.count(key)) {
          std::cerr << "rescomp: " << more << ": " << plat::resourceTypeName(key.first) << ' ' << key.second
                    << " is defined in " << input << " already\n";
          return kBadInput;
        }
        resources.emplace(key, std::move(payload));
      }
    }
    if (output.empty()) output = plat::withoutExtension(input) + ".res";
    if (refusedOutput(output, read)) return kBadInput;
    plat::writeResourceFile(output, resources);
    if (list) listResources(input + " -> " + output, resources);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "rescomp: " << e.what() << '\n';
    return kBadInput;
  }
}
