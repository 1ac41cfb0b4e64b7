// notebookshow DESIGN.odf WINDOW PART OUTDIR: the settings notebook of one
// part of a design, drawn offscreen, one PNG per page (NN-DIALOG.png, NN the
// page's place from 01). The design file is only read.
#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/kapenb/notebook.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/designfile.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/win/filedata.h"
#include "platform/win/programoptions.h"

namespace {

ormel::Environment* env() { return ormel::ormelGetGlobalEnvironment(); }

// The answer is the exit status 1, so a caller can print its message and return, or set its
// status, in one statement.
int fail(const std::string& message) {
  std::fprintf(stderr, "notebookshow: %s\n", message.c_str());
  return 1;
}

// A root that is itself a window is the only candidate. Otherwise the windows come from the
// document: what _get_guido answers, or the root itself when that method does not resolve. A null
// document leaves no enumerator, so the loop does not run and the answer is null.
PWindow* windowNamed(ormel::OrmelObject* root, const std::string& name) {
  if (auto* part = dynamic_cast<PWindow*>(root)) return part->_get_s_Name(env()) == name ? part : nullptr;
  ormel::OrmelObject* document = root;
  if (ormel::Method guido = ormel::ormelResolveByName(root, "_get_guido"))
    document = ormel::ormelCall<ormel::OrmelObject*>(guido, root, env());
  ormel::Method next = document ? ormel::ormelResolveByName(document, "getNextPWindow") : nullptr;
  // The first call passes false to start the enumeration, later ones true to continue it; null
  // ends it.
  for (bool more = false; next; more = true) {
    auto* w = ormel::ormelCall<PWindow*>(next, document, env(), more);
    if (!w) break;
    const char* n = w->_get_s_Name(env());
    if (n && name == n) return w;
  }
  return nullptr;
}

// Depth first, the part before its children: the window's own name finds the window, and of equal
// names the first one met wins.
PWindow* partNamed(PWindow* part, const std::string& name) {
  const char* n = part->_get_s_Name(env());
  if (n && name == n) return part;
  if (auto* container = dynamic_cast<PContainerWindow*>(part))
    for (PWindow* child : container->children())
      if (PWindow* found = partNamed(child, name)) return found;
  return nullptr;
}

}  // namespace

const char kUsage[] =
    "usage: notebookshow DESIGN.odf WINDOW PART OUTDIR\n"
    "Opens the settings notebook of the part PART of the window WINDOW of a design file and\n"
    "writes each of its pages as a PNG into OUTDIR.\n"
    "exit status: 0 written, 1 the design, the part or a picture failed, 2 a bad command line\n";

int main(int argc, char** argv) {
  const plat::ProgramUsage program{"notebookshow", kUsage};
  // A result of 0 or more is an exit status and ends the program; a negative one means carry on.
  if (const int rc = plat::standardOptions(argc, argv, program); rc >= 0) return rc;
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] == '-') return plat::unknownOption(program, argv[i]);
  if (argc != 5) return plat::badCommandLine(program, "a design file, a window, a part and a folder are needed");
  // Made only once the command line is accepted, and before the first widget, as Qt requires.
  QApplication app(argc, argv);
  // The designer's notebooks, whatever this program is called.
  OmnuiControls::setModuleCode("KAPE");
  const std::string design = argv[1];
  const std::filesystem::path out = argv[4];
  std::string image;
  try {
    image = plat::readFileBytes(design);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  OrmelStreamHost host;
  char type = 0;
  auto* root = dynamic_cast<ormel::OrmelObject*>(readDesignImage(host, designImageRootClass(image), image, type));
  // The part model can leave a failure pending instead of throwing, so a root alone does not prove
  // the read worked.
  if (!root || pendingNylException(env())) return fail(design + ": the design file cannot be read");
  // Frees the design on each return below, after the notebook's block has ended and while the host
  // and the application still exist.
  struct Free {
    ormel::OrmelObject* object;
    ~Free() { ormel::ormelFree(object, env()); }
  } freeRoot{root};

  PWindow* window = windowNamed(root, argv[2]);
  if (!window) return fail(design + ": no window named \"" + argv[2] + "\"");
  window->restorePWindow(env(), nullptr, -1);
  PWindow* part = partNamed(window, argv[3]);
  if (!part) return fail(std::string(argv[2]) + ": no part named \"" + argv[3] + "\"");

  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  int status = 0;
  {
    // The inner block destroys the notebook before the window and the design it refers to go.
    kapenb::CommonNotebook notebook(part, env());
    notebook.initNotebook();
    notebook.frame().show();
    for (std::size_t i = 0; i < notebook.pageCount(); ++i) {
      notebook.turnToPage(i);
      // Lets the events queued by the page turn run before the picture is taken.
      QApplication::processEvents();
      char name[64];
      // The first page with dialog 17210 gives "01-17210.png".
      std::snprintf(name, sizeof name, "%02zu-%lu.png", i + 1, notebook.pageEntry(i).dialogId);
      // A failed picture makes the exit status 1, but the remaining pages are still drawn.
      if (!saveWindowAsPng(notebook.frame(), IString((out / name).c_str())))
        status = fail(std::string(name) + ": the picture cannot be made");
      std::printf("%s %s\n", name, static_cast<const char*>(notebook.tabText(i)));
    }
    notebook.command(kapenb::kCommandUndoAndClose);
  }
  window->deleteIWindow(env());
  return status;
}
