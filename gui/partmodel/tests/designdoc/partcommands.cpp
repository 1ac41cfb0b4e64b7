// The part model's commands of designdoc: the object tree with its
// attributes, the attribute text of every part, and a window drawn with its
// design-time controls.
#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <string>

#include "gui/partmodel/designfile.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"
#include "gui/partmodel/tests/designdoc/designdoc.h"
#include "gui/partmodel/tests/designdoc/designoutput.h"
#include "platform/classlib/gui/picturefile.h"
#include "platform/win/filedata.h"

using ormel::Environment;

namespace designdoc {
namespace {

Environment* env() { return ormel::ormelGetGlobalEnvironment(); }

// The class of a design file's root: the binary header names it; the root
// of a text file is the design file object.
std::string rootClassOf(const std::string& image) {
  // "B", 27 blanks and "1", the name's length in two digits, the name.
  constexpr std::size_t kNameLengthAt = 29;
  constexpr std::size_t kNameAt = 31;
  // Bytes 29 and 30 hold the length and the name starts at 31, so a header of "B", 27 blanks and
  // "13 ODF" gives the digits "3 ", length 3 and the name "ODF". An image of 31 bytes or fewer has
  // no room for a name and falls through to the default.
  if (!image.empty() && (image[0] == 'B' || image[0] == 'S') && image.size() > kNameAt) {
    const long length = std::strtol(image.substr(kNameLengthAt, 2).c_str(), nullptr, 10);
    // A length of zero, one that is not a number, or one that runs past the end of the image is
    // not used; the root class is then "ODF", as for a text file.
    if (length > 0 && image.size() >= kNameAt + static_cast<std::size_t>(length))
      return image.substr(kNameAt, static_cast<std::size_t>(length));
  }
  return "ODF";
}

// Owns a loaded root together with the stream host it was read through. The destructor body runs
// before the members are destroyed, so the root is freed while its host still exists.
struct Loaded {
  OrmelStreamHost host;
  ormel::OrmelObject* root = nullptr;
  ~Loaded() { ormel::ormelFree(root, env()); }
};

// Reads a design file; false after a message.
bool load(const std::string& file, Loaded& loaded) {
  // The image stays empty until the read succeeds. Each failure below prints its own message, so a
  // caller just returns 1 and adds nothing.
  std::string image;
  try {
    image = plat::readFileBytes(file);
  } catch (const std::exception& e) {
    fail(e.what());
    return false;
  }
  char type = 0;
  StreamedObject* root = readDesignImage(loaded.host, rootClassOf(image), image, type);
  // The cast gives null both for no root and for a root of another type. Storing it before the
  // exception check lets the destructor of Loaded free a root that was read in part.
  loaded.root = dynamic_cast<ormel::OrmelObject*>(root);
  // The pending exception is looked at before the null root, so its class code and reason reach
  // the user rather than the plainer "holds no object".
  if (const NylExceptionRecord* failure = pendingNylException(env())) {
    fail(file + ": the design file cannot be read (" + std::to_string(failure->classCode) + ", reason " +
         std::to_string(failure->reason) + ")");
    // The record is freed after the message is built, because failure points into it; leaving it
    // pending would let a later check take it for a new failure.
    ormel::ormelExceptionFree(env());
    return false;
  }
  if (!loaded.root) {
    fail(file + ": the design file holds no object");
    return false;
  }
  return true;
}

// The top-level parts of a loaded root: the root itself when it is a part,
// else the windows of its document.
std::vector<PWindow*> topParts(ormel::OrmelObject* root) {
  if (auto* part = dynamic_cast<PWindow*>(root)) return {part};
  ormel::OrmelObject* document = root;
  // The method is looked up by name on the root. A root without it is taken as the document
  // itself.
  if (ormel::Method guido = ormel::ormelResolveByName(root, "_get_guido"))
    document = ormel::ormelCall<ormel::OrmelObject*>(guido, root, env());
  std::vector<PWindow*> windows;
  // No document, or a document without this method, leaves next null; the loop then does not run
  // and the list is empty.
  ormel::Method next = document ? ormel::ormelResolveByName(document, "getNextPWindow") : nullptr;
  // The first call passes more = false and the following ones true, which lets the document tell
  // the start of a walk from its continuation. A null window ends the walk.
  for (bool more = false; next; more = true) {
    auto* w = ormel::ormelCall<PWindow*>(next, document, env(), more);
    if (!w) break;
    windows.push_back(w);
  }
  return windows;
}

// Every part of the tree in document order: the part, then its children
// first to last.
void inOrder(PWindow* part, long depth, std::vector<std::pair<PWindow*, long>>& out) {
  // The part goes in before its children, so a window at depth 0 is followed by its first child at
  // depth 1 and that child's own children at depth 2 before the second child.
  out.emplace_back(part, depth);
  if (auto* container = dynamic_cast<PContainerWindow*>(part))
    for (PWindow* child : container->children()) inOrder(child, depth + 1, out);
}

// The pointers belong to the loaded tree, so the list must not be used after the Loaded it came
// from is gone.
std::vector<std::pair<PWindow*, long>> allParts(ormel::OrmelObject* root) {
  std::vector<std::pair<PWindow*, long>> parts;
  for (PWindow* top : topParts(root)) inOrder(top, 0, parts);
  return parts;
}

// A value on one line: line ends and the escape character escaped.
std::string oneLine(const std::string& value) {
  std::string out;
  for (char c : value) {
    // The backslash is doubled so that a value holding a backslash and an "n" prints differently
    // from one holding a real line end.
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

// A part is indented two blanks for each level and its attributes two more: a child of the window
// has its class name after 2 blanks and its attributes after 4.
int dump(const std::vector<std::string>& args) {
  if (args.size() != 1) return 2;
  Loaded loaded;
  if (!load(args[0], loaded)) return 1;
  for (const auto& [part, depth] : allParts(loaded.root)) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    std::printf("%s%s\n", indent.c_str(), part->get_s_ClassName(env()));
    std::vector<std::pair<std::string, std::string>> attributes;
    part->describeAttributes(env(), attributes);
    for (const auto& [name, value] : attributes)
      std::printf("%s  %s=%s\n", indent.c_str(), name.c_str(), oneLine(value).c_str());
  }
  return 0;
}

// The cast is written out because printf takes variable arguments, which are passed as they are
// and not converted to a character pointer.
int attrtext(const std::vector<std::string>& args) {
  if (args.size() != 1) return 2;
  Loaded loaded;
  if (!load(args[0], loaded)) return 1;
  for (const auto& entry : allParts(loaded.root))
    std::printf("%s\n", static_cast<const char*>(entry.first->getAttributesAsString(env())));
  return 0;
}

// Prints the numbers as the parts hold them, without building controls, so no QApplication is
// needed. A null name prints as nothing, leaving two blanks between class and id.
int rects(const std::vector<std::string>& args) {
  if (args.size() != 1) return 2;
  Loaded loaded;
  if (!load(args[0], loaded)) return 1;
  for (const auto& entry : allParts(loaded.root)) {
    PWindow* part = entry.first;
    const char* name = part->_get_s_Name(env());
    std::printf("%s %s %lu %ld %ld %ld %ld\n", part->get_s_ClassName(env()), name ? name : "", part->_get_ul_ID(env()),
                part->_get_l_Left(env()), part->_get_l_Bottom(env()), part->_get_l_Width(env()),
                part->_get_l_Height(env()));
  }
  return 0;
}

int render(const std::vector<std::string>& args) {
  if (args.size() != 3) return 2;
  // Checked before the design is loaded, so a picture aimed at the design file itself is refused
  // before anything is read or drawn.
  if (const std::string refusal = outputRefusal(args[2], {args[0]}); !refusal.empty()) {
    fail(refusal);
    return 1;
  }
  // QApplication keeps references to argc and argv, so both must live as long as app does.
  int argc = 1;
  char name[] = "designdoc";
  char* argv[] = {name, nullptr};
  // It must exist before the first widget. Being declared ahead of loaded, it is also destroyed
  // after it, so the parts are freed while the application still runs.
  QApplication app(argc, argv);
  Loaded loaded;
  if (!load(args[0], loaded)) return 1;
  PWindow* window = nullptr;
  // The name must match exactly, and just the top-level parts are searched. The loop does not stop
  // at a match, so of two windows with one name the last is drawn.
  for (PWindow* top : topParts(loaded.root)) {
    const char* n = top->_get_s_Name(env());
    if (n && args[1] == n) window = top;
  }
  if (!window) {
    fail(args[0] + ": no window named \"" + args[1] + "\"");
    return 1;
  }
  // The live controls are built from the stored part first; get_pIWindow then hands out the
  // widget. A null widget and a pending exception both count as a failed build.
  window->restorePWindow(env(), nullptr, -1);
  QWidget* live = window->get_pIWindow(env());
  if (!live || window->checkException(env())) {
    fail(args[1] + ": its design-time controls cannot be built");
    return 1;
  }
  live->show();
  // Handles the events that showing the window has queued, such as layout and painting, before the
  // picture is taken.
  QApplication::processEvents();
  try {
    plat::writePngFile(live->grab().toImage(), args[2]);
  } catch (const std::exception& e) {
    fail(e.what());
    return 1;
  }
  // The live widget is taken down while its part and the application still exist.
  window->deleteIWindow(env());
  return 0;
}

}  // namespace

// The table is built on the first call and kept for the rest of the run, so the reference and the
// pointers into it stay valid.
const std::vector<Command>& partCommands() {
  static const std::vector<Command> commands = {
      {"dump", "FILE", "the object tree of a design file, each part with every attribute, one line each", &dump},
      {"attrtext", "FILE", "the attribute text line of every part, in document order", &attrtext},
      {"rects", "FILE", "the stored rectangle of every part (class, name, id, left, bottom, width, height; y up)",
       &rects},
      {"render", "FILE WINDOW OUT.png", "the window's design-time controls drawn offscreen into a PNG", &render},
  };
  return commands;
}

}  // namespace designdoc
