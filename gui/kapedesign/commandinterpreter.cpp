// The command interpreter: every command of a plug-in or of another
// designer process arrives at MainWindow::doCommand, which offers it to the
// standard window processing, then to the plug-ins, then to the designer's
// own targets, and answers a status and a reply.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>

#include "gui/kapeca/srceditor.h"
#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/base/recentprojects.h"
#include "gui/kapedesign/buildflow.h"
#include "gui/kapedesign/commandinterpreter.h"
#include "gui/kapedesign/import/importdialog.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/palette/catalog.h"
#include "gui/kapedesign/palette/palette.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/pluginhost.h"
#include "gui/partcanvas/saveablewindow.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/eventlistmanager.h"
#include "gui/partmodel/parts/room.h"

namespace kapedesign {

IString commandWord(const IString& text, unsigned n) { return text.word(n); }

long commandNumber(const IString& word) { return std::strtol(word.c_str(), nullptr, 10); }

bool commandFlag(const IString& word, bool fallback) { return word.empty() ? fallback : commandNumber(word) != 0; }

IString commandRest(const IString& text, unsigned n) {
  const unsigned at = text.indexOfWord(n);
  return at == 0 ? IString() : text.subString(at);
}

IString composeReply(int status, const IString& target, const IString& command, const IString& partial) {
  switch (status) {
    case DoesCommands::kUnknownTarget:
      return "--> XXX Unknown target:  <" + target + ">  XXX <--";
    case DoesCommands::kUnknownCommand:
      return "--> XXX Unknown command:  <" + command + ">  XXX <--";
    case DoesCommands::kFailed:
      return "--> XXX Something went wrong.  XXX <-- " + partial;
    default:
      return partial;
  }
}

bool registryArgument(const IString& argument, IString& key, IString& value) {
  IString rest = argument;
  if (parseQuotes(rest, key) != 0) return false;
  const unsigned quote = rest.indexOf('"');
  if (quote == 0) {
    value = rest;
    return true;
  }
  IString quoted = rest.subString(quote);
  return parseQuotes(quoted, value) == 0;
}

}  // namespace kapedesign

namespace {

using kapedesign::commandFlag;
using kapedesign::commandNumber;
using kapedesign::commandRest;
using kapedesign::commandWord;

constexpr const char* kPluginKeys = "Plugins' own data\\";

// Build commands of the "project" target: the native command and the Java one.
struct BuildCommand {
  const char* name;
  unsigned long native;
  unsigned long java;
};
constexpr BuildCommand kBuildCommands[] = {
    {"buildoptions", kapeid::mainMenu::kBuildOptions, kapeid::mainMenu::kJavaBuildOptions},
    {"build", kapeid::mainMenu::kBuild, kapeid::mainMenu::kJavaBuild},
    {"run", kapeid::mainMenu::kRun, kapeid::mainMenu::kJavaRun},
};

IString truth(int value) { return value ? "1" : "0"; }

}  // namespace

int MainWindow::doCommand(IString& target, IString& command, IString& text) {
  target.lowerCase();
  command.lowerCase();
  // A traced designer (its trace variable set) traces every command; the
  // values plug-ins keep in the profile are theirs and are not shown.
  if (!NylGlobal::getenv(getTraceVariableName().c_str()).empty()) {
    std::fprintf(stderr, "kapedesign: command %s %s <%s>\n", target.c_str(), command.c_str(),
                 target == "registry" ? "..." : text.c_str());
    std::fflush(stderr);
  }
  // The window whose standard commands the target names.
  IWindow* window = nullptr;
  if (target == "mainwindow") window = this;
  if (target == "catalog") window = catalog.get();
  if (target == "dbrefdlg") window = dbRefDialog.get();
  if (target == "importdlg") window = importDialog.get();
  if (target == "quillet" && srcEditor && !IString(SrcEditor::query("doclist")).strip().empty())
    window = srcEditor->quilletWindow();
  if (const int status = DoesCommands::StandardIWindowProcessing(window, target, command, text);
      status != kUnknownTarget)
    return status;
  if (pluginManager) {
    IString t = target, c = command;
    if (const int status = pluginManager->doCommand(t, c, text); status != kUnknownTarget) return status;
  }
  const IString argument = text;
  IString reply;
  int status = kDone;
  const std::string t = target.str(), c = command.str();
  if (t == "mainwindow") {
    if (c == "notifyonclose") {
      const IString word = commandWord(argument, 1);
      if (word.isDigits()) closeNotifyHandles.push_back(static_cast<std::uint32_t>(word.asUnsigned()));
    }
  } else if (t == "palette") {
    if (c != "moveto" && c != "sizeto")
      status = kUnknownCommand;
    else if (palette) {
      const IPoint point = PointFromNylString(argument);
      kapedesign::movePaletteFrame(*palette, c == "sizeto", point.x(), point.y());
    }
  } else if (t == "grid") {
    if (c == "turnon") {
      const bool wanted = commandFlag(commandWord(argument, 1), true);
      if (wanted != menuBar->isItemChecked(cmd::kGrid)) this->command(cmd::kGrid);
    } else if (c == "ison") {
      reply = truth(menuBar->isItemChecked(cmd::kGrid));
    } else {
      status = kUnknownCommand;
    }
  } else if (t == "project") {
    reply = runProjectCommand(c, text, status);
  } else if (t == "partclass") {
    reply = runPartClassCommand(c, argument, status);
  } else if (t == "registry") {
    reply = runRegistryCommand(c, argument, status);
  } else if (t == "part") {
    reply = runPartCommand(c, argument, status);
  } else if (t == "quillet") {
    if (c == "issourcefileopen") {
      reply = truth(srcEditor && srcEditor->isSourceFileOpen());
    } else if (c == "opensourcefile") {
      if (srcEditor) srcEditor->openSourceFile();
    } else if (c == "query") {
      // The editor's queries and commands go to the editor itself; only the
      // source file commands above need the link.
      reply = SrcEditor::query(argument.str()).str();
    } else {
      // Any other command word: the argument is an editor command.
      reply = std::to_string(SrcEditor::doit(argument.str()));
    }
  } else if (t == "subroutine") {
    reply = runSubroutineCommand(c, argument, status);
  } else {
    status = kUnknownTarget;
  }
  text = kapedesign::composeReply(status, target, command, reply);
  return status;
}

// The subroutines of the program source, through the editor link (loaded
// when it is not yet); without a link the commands do nothing.
std::string MainWindow::runSubroutineCommand(const std::string& c, const IString& argument, int& status) {
  const IString name = IString(argument).strip();
  static const char* const kSubroutineCommands[] = {"deleteactionsub", "deleteusersub", "usersubroutine",
                                                    "usersubroutines"};
  if (std::find(std::begin(kSubroutineCommands), std::end(kSubroutineCommands), c) == std::end(kSubroutineCommands)) {
    status = kUnknownCommand;
    return "";
  }
  SrcEditor* link = sourceEditorLink();
  if (c == "deleteactionsub") {
    if (!link) return "";
    // The subroutine's event links go first, then the subroutine.
    const IString links = documentManager->getGUIDOMgrObject()->getLinkedPartEvents_E(name.c_str());
    for (unsigned long i = 1; i <= links.numWords(); ++i) {
      std::string words = links.word(i).str();
      std::replace(words.begin(), words.end(), '+', ' ');
      const IString event(words.c_str());
      link->deleteLink(event.word(1), event.word(2), event.word(3));
    }
    link->deleteActionSubroutine(name);
    return "";
  }
  if (c == "deleteusersub") {
    if (link) link->deleteUserSubroutine(name);
    return "";
  }
  if (c == "usersubroutine") {
    if (link) link->createOrLocateUserSubroutine(name);
    return "";
  }
  if (c == "usersubroutines") {
    if (!link) return "";
    link->openSourceFile();
    return link->listUserSubroutines().str();
  }
  return "";
}

std::string MainWindow::runProjectCommand(const std::string& c, IString& text, int& status) {
  const IString argument = text;
  if (c == "saveas") return truth(saveProjectAs(argument)).str();
  if (c == "save") return truth(isTemporaryProject() ? saveProjectAsFromDialog() : saveProject()).str();
  if (c == "promptexisting") {
    IString name;
    askForProjectFile(name);
    return name.str();
  }
  if (c == "promptedsave") return truth(saveProjectAsFromDialog()).str();
  // The caller has settled the current project's changes: no save question.
  if (c == "forceopen") return truth(openProject(argument, 0)).str();
  if (c == "open") return truth(switchProject(0, argument, 0)).str();
  if (c == "issaverequired") return truth(isProjectModified()).str();
  for (const BuildCommand& b : kBuildCommands) {
    if (c == b.name) {
      // Sent, not posted: the command has run when the reply goes back.
      command(IString::lowerCase(commandWord(argument, 1)) == "java" ? b.java : b.native);
      return "";
    }
  }
  if (c == "get") {
    const std::string property = IString::lowerCase(commandWord(argument, 1)).str();
    if (!buildFlow) return "";
    if (property == "projectdir") return buildFlow->wkfGetProjectInfo(WkfIntegrate::kProjectDirectory).str();
    if (property == "projectfilename") return buildFlow->wkfGetProjectInfo(WkfIntegrate::kProjectFile).str();
    if (property == "projecttargetname") return buildFlow->wkfGetProjectInfo(WkfIntegrate::kTargetName).str();
    if (property == "projecttitle") return buildFlow->wkfGetProjectTitle().str();
    if (property == "projectfilestub") return buildFlow->wkfGetNylFileStub().str();
    status = kUnknownCommand;
    return "";
  }
  if (c == "istemporary") return IString(isTemporaryProject()).str();
  if (c == "mostrecentlyused") return recentProjects ? recentProjects->entry(commandNumber(argument)).str() : "";
  if (c == "allwindows") {
    std::string reply;
    for (SaveableWindow* window : SaveableWindow::allWindows())
      if (IDesedit* editor = window->editor()) reply += std::to_string(editor->windowID()) + " ";
    return reply;
  }
  if (c == "partid") {
    IString name = commandWord(argument, 1);
    // Kinds 1 and 2; any other number is the first match anywhere, and a
    // word that is no number names the window to search.
    IString search = commandWord(argument, 2);
    const std::string& word = search.str();
    const std::size_t digit = !word.empty() && (word[0] == '-' || word[0] == '+') ? 1 : 0;
    if (digit < word.size() && std::isdigit(static_cast<unsigned char>(word[digit]))) {
      const long kind = commandNumber(search);
      search = kind == 1 || kind == 2 ? IString(kind) : IString("0");
    }
    return partsList->findPartsByName(name, search).str();
  }
  if (c == "expandall") {
    if (commandFlag(commandWord(argument, 1), true))
      partsList->expandAll();
    else
      partsList->collapseAll();
    return "";
  }
  if (c == "cursoredpart" || c == "selectedparts") {
    const bool qualified = commandNumber(commandWord(argument, 1)) == 0;
    IDesedit* active = IDesedit::ActiveDesignEditor();
    std::vector<PWindow*> parts;
    if (c == "cursoredpart") {
      if (PWindow* part = active ? active->pcursoredPWindow() : nullptr) parts.push_back(part);
    } else if (auto* current = static_cast<PartListItem*>(partsList->cursoredObject())) {
      // The design window's selection when it shows the list's current
      // entry, else that entry's part.
      if (active && active->glassOf(current->part()))
        active->selectedParts(parts);
      else
        parts.push_back(current->part());
    }
    std::string reply;
    for (PWindow* part : parts)
      if (PartListItem* item = partsList->itemOf(part))
        reply += (reply.empty() ? "" : " ") + partsList->itemIdentifier(item, qualified).str();
    return reply;
  }
  if (c == "queryopen") {
    setFocus();
    IString name = IString::strip(argument);
    if (name.empty()) name = NylMessageBox::messageText(msgid::kNewProjectName);
    if (messageBox->show(msgid::kQueryOpen, NylMessageBox::kQuestion, 3, name.str()) == NylMessageBox::kYes) {
      IString innerTarget = "project", innerCommand = "Open", innerText = argument;
      doCommand(innerTarget, innerCommand, innerText);
    }
    return "";
  }
  status = kUnknownCommand;
  return "";
}

std::string MainWindow::runPartClassCommand(const std::string& c, const IString& argument, int& status) {
  const std::string className = argument.str();
  if (c == "vantrelclasses" || c == "vendorclasses" || c == "allclasses") {
    std::string own, vendor;
    const IString names = kapedesign::registeredPartClasses().c_str();
    for (unsigned i = 1; i <= names.numWords(); ++i)
      own += (own.empty() ? "\"" : " \"") + IString(names.word(i)).strip().str() + "\"";
    const IString info = kapedesign::vendorPartInformation().c_str();
    for (unsigned i = 1; i + 2 <= info.numWords(); i += 3)
      vendor += " \"KAPES " + info.word(i).str() + " " + info.word(i + 1).str() + " " + info.word(i + 2).str() + "\"";
    if (c == "vantrelclasses") return own;
    if (c == "vendorclasses") return IString(vendor.c_str()).strip().str();
    return own + vendor;
  }
  if (c == "allevents" || c == "allattributes") {
    try {
      EventListManager events;
      if (c == "allevents") {
        const char* list = events.getList(className.c_str());
        return list ? list : "";
      }
      return events.getAttributeList(className.c_str()).str();
    } catch (...) {
      status = kFailed;
      return "";
    }
  }
  if (c == "iconid") {
    try {
      return std::to_string(documentManager->getIconId_E(nullptr, className.c_str()));
    } catch (const MgrException&) {
      return "";
    }
  }
  if (c == "icondll") {
    try {
      const IString name = documentManager->getRCDLLName_E(nullptr, className.c_str());
      if (name.empty()) return "";
      return NylGlobal::getenv(getProductDirVariableName().c_str()) + "/System/" + name.str() + ".dll";
    } catch (const MgrException&) {
      return "";
    }
  }
  if (c == "istype") {
    if (argument.numWords() < 2) {
      status = kFailed;
      return "";
    }
    using Test = bool (OrmelManager::*)(PWindow*, const char*);
    static const std::map<std::string, Test> kinds = {
        {"frame", &OrmelManager::isControlFrameWindowType_E},
        {"subfile", &OrmelManager::isControlSubfileType_E},
        {"subfileentryfield", &OrmelManager::isControlSubfileEntryFieldType_E},
        {"canvas", &OrmelManager::isControlCanvasType_E},
        {"menubar", &OrmelManager::isControlMenuBarType_E},
        {"notebook", &OrmelManager::isControlNotebookType_E},
        {"submenu", &OrmelManager::isControlSubmenuType_E},
        {"popupmenu", &OrmelManager::isControlPopUpMenuType_E},
        {"menuitem", &OrmelManager::isControlMenuItemType_E},
        {"notebookpage", &OrmelManager::isControlNotebookPageType_E},
    };
    const auto kind = kinds.find(IString::lowerCase(commandWord(argument, 1)).str());
    if (kind == kinds.end()) return "0";
    try {
      const IString name = commandRest(argument, 2);
      return truth((static_cast<OrmelManager&>(*documentManager).*(kind->second))(nullptr, name.c_str())).str();
    } catch (const MgrException&) {
      status = kFailed;
      return "0";
    }
  }
  status = kUnknownCommand;
  return "";
}

std::string MainWindow::runRegistryCommand(const std::string& c, const IString& argument, int& status) {
  IString key, value;
  if (!kapedesign::registryArgument(argument, key, value)) return "";
  const std::string k = kPluginKeys + key.str();
  if (c == "get") return profile->getString(k, value.str());
  if (c == "set") {
    profile->setString(k, value.str());
    return "";
  }
  if (c == "deletekey") return truth(profile->deleteKey(k)).str();
  if (c == "getrect" || c == "setrect") {
    // Words x y w h: the rectangle spans (x, y) and (x + w, y + h).
    const long x = commandNumber(commandWord(value, 1)), y = commandNumber(commandWord(value, 2));
    const long w = commandNumber(commandWord(value, 3)), h = commandNumber(commandWord(value, 4));
    long left = std::min(x, x + w), top = std::min(y, y + h), width = std::abs(w), height = std::abs(h);
    if (c == "setrect") {
      profile->setWindowRectangle(k, left, top, width, height);
      return "";
    }
    profile->getWindowRectangle(k, left, top, width, height);
    return std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(width) + " " +
           std::to_string(height);
  }
  status = kUnknownCommand;
  return "";
}
