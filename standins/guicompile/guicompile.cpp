// guicompile: the stand-in of the application compiler. It reads a
// component's program source (NAME.WZN, fixed-form RPG: action subroutines
// in BEGACT ... ENDACT, user subroutines in BEGSR ... ENDSR), checks every part, attribute and event
// the action subroutines name against the component's executable part
// definitions (NAME.DUV beside the source) through the build-time validation
// library, writes each finding to the events file, and, when no error was
// found, writes the component's language library: NAME.act with the
// subroutines and libNAME.so, a link to the stand-in language library.
// It is not the host language's compiler.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/win/filedata.h"
#include "platform/win/install.h"
#include "platform/win/paths.h"
#include "platform/win/programoptions.h"
#include "runtime/apprun/asciifile.h"
#include "runtime/appvalidate/vuvbt.h"
#include "standins/guicompile/compiler.h"

namespace {

namespace fs = std::filesystem;
using guicompile::Compiler;
using guicompile::upper;

constexpr const char* kUsage =
    "usage: guicompile SOURCE.WZN [-o FOLDER] [-e EVENTS]\n"
    "Checks the action subroutines of a component's program source against its\n"
    "part definitions (NAME.DUV beside the source) and writes the component's\n"
    "language library (NAME.act and libNAME.so) into FOLDER (the source's folder).\n"
    "  -o FOLDER   where the language library goes\n"
    "  -e EVENTS   the events file (default: the source's name with \".EVT\")\n"
    "Exit status: 0 no message, 9 warnings only, 1 errors (nothing is written\n"
    "but the events file), 2 bad command line, source or definitions not read,\n"
    "an output that is one of the files the run reads, or an output not written.\n";

const plat::ProgramUsage kProgram{"guicompile", kUsage};

int fail(const std::string& message) {
  std::fprintf(stderr, "guicompile: %s\n", message.c_str());
  return 2;
}

// 2 with a message when one of the outputs is one of the inputs or another
// output, by any name or link; else 0.
int refuseInputs(const std::vector<fs::path>& outputs, const std::vector<fs::path>& inputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (const fs::path* input = plat::inputNamedBy(outputs[i], inputs))
      return fail(outputs[i].string() + " is an input of the run (" + input->lexically_normal().string() +
                  "); nothing was written");
    for (std::size_t earlier = 0; earlier < i; ++earlier)
      if (plat::sameFile(outputs[i], outputs[earlier]))
        return fail(outputs[i].string() + " is also the output " + outputs[earlier].string() +
                    "; nothing was written");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int rc = plat::standardOptions(argc, argv, kProgram); rc >= 0) return rc;
  fs::path source, folder, events;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "-o" || a == "-e") && i + 1 < argc) {
      (a == "-o" ? folder : events) = fs::absolute(argv[++i]);
    } else if (!a.empty() && a[0] == '-') {
      return plat::unknownOption(kProgram, a);
    } else if (source.empty()) {
      source = fs::absolute(a);
    } else {
      return plat::badCommandLine(kProgram, "one source only");
    }
  }
  if (source.empty()) return plat::badCommandLine(kProgram, "a program source is needed");
  if (!fs::is_regular_file(source)) return fail("cannot read " + source.string());
  if (folder.empty()) folder = source.parent_path();
  if (events.empty()) events = fs::path(source).replace_extension(".EVT");
  const std::string component = upper(source.stem().string());
  const fs::path act = folder / (component + ".act");
  const fs::path library = folder / ("lib" + component + ".so");
  const fs::path definitions =
      plat::findFileNoCase(source.parent_path(), component + ".DUV").value_or(source.parent_path() / (component + ".DUV"));
  std::vector<fs::path> inputs = {source, definitions};
  if (const int refused = refuseInputs({events, act, library}, inputs)) return refused;

  // The definitions are looked for in the folder the build runs in.
  std::error_code ec;
  fs::current_path(source.parent_path(), ec);
  if (ec) return fail("cannot enter " + source.parent_path().string());
  const int opened = VuvBtInitialize(component.c_str());
  if (opened != 0)
    return fail("the part definitions " + definitions.string() + " cannot be read (code " + std::to_string(opened) +
                ")");
  Compiler compiler;
  {
    std::ifstream in(source);
    compiler.read(in);
  }
  compiler.check();
  VuvBtTerminate();
  // Every file the validation read (the definitions, the registration
  // tables) is an input too.
  inputs.insert(inputs.end(), apprun::filesRead().begin(), apprun::filesRead().end());
  if (const int refused = refuseInputs({events, act, library}, inputs)) return refused;

  try {
    plat::replaceFile(events, guicompile::eventsText(source.string(), compiler.findings));
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  const int highest = compiler.highest();
  std::printf("%s: %zu messages, highest severity %d\n", source.string().c_str(), compiler.findings.size(), highest);
  for (const guicompile::Finding& f : compiler.findings)
    std::printf("  %ld %s %s\n", f.line, f.id.c_str(), f.text.c_str());
  if (highest >= guicompile::kError) return 1;
  try {
    plat::replaceFile(act, compiler.actText());
    // The language library is the stand-in's, under the component's name:
    // a new link put in place of the old one.
    const fs::path target = plat::installDir(plat::InstallDir::Lib) / "libguilang.so";
    const fs::path temporary = folder / (".lib" + component + ".so.new");
    fs::remove(temporary, ec);
    fs::create_symlink(target, temporary);
    fs::rename(temporary, library);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  std::printf("  language library: %s\n", library.string().c_str());
  return highest > 0 ? 9 : 0;
}
