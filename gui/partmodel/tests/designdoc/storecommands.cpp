// designdoc's commands of the design document store: convert and merge.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gui/partmodel/actionmerge.h"
#include "gui/partmodel/designfile.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/partdefinition.h"
#include "gui/partmodel/odf/room.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/persistent.h"
#include "gui/partmodel/tests/designdoc/designdoc.h"
#include "gui/partmodel/tests/designdoc/designoutput.h"
#include "platform/win/filedata.h"

namespace designdoc {
namespace {

ormel::Environment* env() { return ormel::ormelGetGlobalEnvironment(); }

// Describes the pending exception without freeing it. It must be called before ormelExceptionFree,
// or there is nothing left to describe; with nothing pending it gives an empty string.
std::string pendingText() {
  const NylExceptionRecord* failure = pendingNylException(env());
  if (!failure) return {};
  return "(" + std::to_string(failure->classCode) + ", reason " + std::to_string(failure->reason) + ")";
}

// Turns an exception from the file write into a message and false, so the callers can make their
// exit status of it.
bool writeWhole(const std::filesystem::path& out, const std::string& bytes) {
  try {
    plat::replaceFile(out, bytes);
  } catch (const std::exception& e) {
    fail(e.what());
    return false;
  }
  return true;
}

// A part-definition text read into the document of a new design file.
int convertDefinition(const std::filesystem::path& in, const std::filesystem::path& out, const std::string& text,
                      bool textForm) {
  try {
    ODFManager manager(1);
    // The objects are created before the reader is given the GUIDO object to fill.
    manager.createObject_E(0);
    std::istringstream stream(text);
    PartDefinitionText(manager, stream, false).read(manager.getGUIDOObject());
    OrmelStreamHost host;
    std::string image;
    // The whole image is built in memory, 'A' for text and 'B' for binary, and goes to the file
    // afterwards. A document that cannot be written therefore leaves the output as it was.
    if (!buildDesignImage(host, *manager.getODFObject(), textForm ? 'A' : 'B', image)) {
      fail(in.string() + ": the document cannot be written " + pendingText());
      ormel::ormelExceptionFree(env());
      return 1;
    }
    return writeWhole(out, image) ? 0 : 1;
  } catch (const MgrException& e) {
    // The failure number comes from the exception, and the part is named just when the exception
    // carries a name, which gives "(failure 1119)" or "(failure 1119, part X)".
    fail(in.string() + ": the part-definition text cannot be read (failure " + std::to_string(e.errorNumber()) +
         (e.partName().str().empty() ? std::string() : ", part " + e.partName().str()) + ")");
    ormel::ormelExceptionFree(env());
    return 1;
  }
}

// convert IN OUT --text|--binary
int convert(const std::vector<std::string>& args) {
  // The form is required and must be the third argument; anything else returns 2 before a file is
  // touched.
  if (args.size() != 3 || (args[2] != "--text" && args[2] != "--binary")) return 2;
  const std::filesystem::path in = args[0], out = args[1];
  if (const std::string refusal = outputRefusal(out, {in}); !refusal.empty()) {
    fail(refusal);
    return 1;
  }
  std::string image;
  try {
    image = plat::readFileBytes(in);
  } catch (const std::exception& e) {
    fail(e.what());
    return 1;
  }
  OrmelStreamHost host;
  // The content decides, not the file's extension. A part-definition text takes its own path here,
  // ahead of the design file reader.
  if (looksLikePartDefinition(image)) return convertDefinition(in, out, image, args[2] == "--text");
  char type = 0;
  StreamedObject* root = readDesignImage(host, designImageRootClass(image), image, type);
  // Destroys the root on every return below. It is declared after host, so it runs before host is
  // destroyed, and its pointer can be moved to another object when the ownership changes.
  struct Free {
    StreamedObject* root;
    ~Free() {
      if (root) OrmelStreamHost().destroyObject(root);
    }
  } owner{root};
  // A root may come back although an exception is pending; that counts as a failure too, and owner
  // frees what was read.
  if (!root || host.exceptionPending()) {
    fail(in.string() + ": the design file cannot be read " + pendingText());
    ormel::ormelExceptionFree(env());
    return 1;
  }
  // The text form does not name its root's class: it is read as a design
  // file object. A part that is the root of a binary file (a clipboard
  // file) goes into a document of its own.
  const bool text = args[2] == "--text";
  // Wrapping is done for text output alone. With --binary a part stays the root, since the binary
  // header names its class.
  if (auto* part = dynamic_cast<PWindow*>(root); part && text) {
    auto* odf = static_cast<ODF*>(ODFNewClass(0, 0)->ormelNew(env()));
    auto* document = static_cast<GUIDO*>(GUIDONewClass(0, 0)->ormelNew(env()));
    odf->addGUIDO(env(), document);
    // The part is hung into the new document, and the document into the design file object, before
    // the image is built from the top.
    document->addPWindow(env(), part, -1);
    // From here the part belongs to the tree under odf, so the guard must free the tree's top;
    // left on the part, it would free it out of a tree that still holds it.
    owner.root = odf;
    root = odf;
    std::printf("%s: the window %s is put into a document of its own\n", in.string().c_str(),
                part->_get_s_Name(env()));
  }
  std::string converted;
  // A failure here returns before writeWhole, so an earlier output file keeps its content.
  if (!buildDesignImage(host, *root, text ? 'A' : 'B', converted)) {
    fail(in.string() + ": the design file cannot be written again " + pendingText());
    ormel::ormelExceptionFree(env());
    return 1;
  }
  return writeWhole(out, converted) ? 0 : 1;
}

// merge FROM.wzn INTO.wzn SUBROUTINE[=NEWNAME]... [--rename OLDWIN,OLDPART,NEWWIN,NEWPART]... [--next-message N]
int merge(const std::vector<std::string>& args) {
  if (args.size() < 3) return 2;
  MergeRequest request;
  request.sourceFile = args[0];
  request.targetFile = args[1];
  // The log stands beside the target and differs in the extension: SHOP.wzn gives SHOP.MRG.
  request.logFile = std::filesystem::path(args[1]).replace_extension(".MRG").string();
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The value is taken with ++i, so the loop does not see it again. An option standing last
    // without its value fails this test and ends in the "--" branch below as a bad argument.
    if (a == "--rename" && i + 1 < args.size()) {
      std::vector<std::string> names;
      std::string rest = args[++i];
      // Cuts off one name at each comma; what remains after the last comma is the fourth.
      // "ORDWIN,OKBTN,ORDWIN2,OKBUTTON12" gives exactly four, and another count is a bad argument.
      // An empty name between two commas counts as a name.
      for (std::size_t comma; (comma = rest.find(',')) != std::string::npos; rest.erase(0, comma + 1))
        names.push_back(rest.substr(0, comma));
      names.push_back(rest);
      if (names.size() != 4) return 2;
      request.renames.push_back({names[0], names[1], names[2], names[3]});
    } else if (a == "--next-message" && i + 1 < args.size()) {
      request.nextMessageNumber = std::strtol(args[++i].c_str(), nullptr, 10);
    } else if (a.rfind("--", 0) == 0) {
      return 2;
    } else {
      // "A+B+C=D+E+F" gives the pair A+B+C and D+E+F. Without an equals sign both halves are the
      // whole argument, so the subroutine keeps its name.
      const std::size_t equals = a.find('=');
      request.selection.push_back(
          {a.substr(0, equals), equals == std::string::npos ? a : a.substr(equals + 1)});
    }
  }
  const int result = mergeActionSubroutines(request);
  // Message numbers are padded to four digits, so the pair 3 and 20 prints as "*MSG0003 ->
  // *MSG0020".
  for (const auto& [from, to] : request.messageMap) std::printf("*MSG%04ld -> *MSG%04ld\n", from, to);
  if (result == kMergeNoSource) fail(request.sourceFile + ": the program source cannot be read");
  if (result == kMergeNotWritten) fail(request.targetFile + ": the program source cannot be written");
  if (result == kMergeDone) std::printf("merged into %s (log %s)\n", request.targetFile.c_str(), request.logFile.c_str());
  // The merge has result codes of its own; they are reduced here to the 0 and 1 that a command
  // returns.
  return result == kMergeDone ? 0 : 1;
}

}  // namespace

// The functions have internal linkage, so this table is how the rest of the program reaches them.
const std::vector<Command>& storeCommands() {
  static const std::vector<Command> commands = {
      {"convert", "IN OUT --text|--binary", "writes the design file IN (or the document of a part-definition text) as OUT in the keyword text or "
       "binary form",
       convert},
      {"merge", "FROM.wzn INTO.wzn SUBROUTINE[=NEWNAME]... [--rename OLDWIN,OLDPART,NEWWIN,NEWPART]... "
                "[--next-message N]",
       "merges the action subroutines (PART+EVENT+WINDOW) and what they call into INTO.wzn, logged in INTO.MRG",
       merge},
  };
  return commands;
}

}  // namespace designdoc
