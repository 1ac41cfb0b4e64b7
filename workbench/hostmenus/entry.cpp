// The extension's entry: the editor's command word "MERROW" and its
// sub-commands, picked by their first letter; the editor settings brought
// in on the first call and stored again on the last.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>
#include "base/utilitytexts.h"
#include "comm/hostquery/hostquery.h"
#include "workbench/hostmenus/hostmenus.h"
#include "workbench/hostmenus/internal.h"

using namespace hostmenus;

namespace {

// Used for reading and for storing, so that the first call finds what an earlier session left.
constexpr const char* kSettingsFile = "ZOLCMERROW.INI";

// Leading white space is skipped and the result is in capitals, ready to be compared with the
// command words. A blank text gives an empty string.
std::string firstWord(const std::string& text) {
  std::istringstream in(text);
  std::string word;
  in >> word;
  return upper(word);
}

// Cuts at the first blank and keeps the case of the rest, which may be a path or a program: ">
// guide" gives "guide". A text without a blank gives an empty string.
std::string afterFirstWord(const std::string& text) {
  const std::size_t blank = text.find(' ');
  return blank == std::string::npos ? std::string() : stripWhiteSpace(text.substr(blank + 1));
}

// Counts from 1, so word 3 of "{ 2 LIB TOPIC" is LIB. When the text has fewer words the last read
// fails and the result is empty. A final word that ends with the text still counts, since reaching
// the end alone is no failure.
std::string word(const std::string& text, int n) {
  std::istringstream in(text);
  std::string w;
  for (int i = 0; i < n && in >> w;) ++i;
  return in ? w : std::string();
}

// Runs while the state still says first call, before the command itself, so that the command
// already works with the stored settings.
void bringSettingsIn(QuilletCONTEXT* ctx) {
  try {
    MerrowProfile profile("Application settings", kSettingsFile);
    for (const char* name : kCarriedSettings) applyEditorSetting(ctx, profile, name);
  } catch (const IException&) {
    // Without the settings store the editor keeps its own values.
  }
  invoke(ctx, "SET TIMEOUT", "-1");
  char iniDir[261] = {};
  // The buffer is zeroed and one byte is held back, so the directory ends with a zero even if the
  // call fills all it was given.
  UtilGetIniDir(iniDir, sizeof iniDir - 1);
  invoke(ctx, "SET GLOBAL.MERROWINSTALLDIR", iniDir);
  state().hostSystem.clear();
}

// Called by the Q command and not when the extension is closed. A store that cannot be written is
// passed over, so leaving the editor goes on.
void storeSettings(QuilletCONTEXT* ctx) {
  try {
    MerrowProfile profile("Application settings", kSettingsFile);
    for (const char* name : kCarriedSettings) storeEditorSetting(ctx, profile, name);
  } catch (const IException&) {
  }
}

// The logo window: its start-up form on the extension's first call.
void productLogo(QuilletCONTEXT* ctx) {
  // LScompCall clears firstCall after the command has run, so the first command still finds it set
  // here and gets form 0.
  UtilShowProductLogo(state().firstCall ? 0 : 1,
                      static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(EditQueryCurrentView(ctx))), "V3R1M0");
}

// "{ NUMBER LIBRARY TOPIC": the topic (a panel number or a topic name) of
// the help library in the help window of that number. A library the window
// cannot take is named on the message line.
int helpCommand(QuilletCONTEXT* ctx, const std::string& text) {
  int slot = 0;
  // Reads leading digits and stops at the first other character: "12" gives 12, "3a" gives 3,
  // "abc" gives 0. Since the loop stops once the number is above 99, it has at most three digits
  // and cannot overflow; "1234" gives 123.
  for (const char c : word(text, 2)) {
    if (c < '0' || c > '9' || slot > 99) break;
    slot = slot * 10 + (c - '0');
  }
  const std::string library = word(text, 3), topic = word(text, 4);
  // Starts as true, so the message below appears only if helpWindow reports that the library was
  // not added.
  bool added = true;
  IMerrowHelpWindow* help = helpWindow(slot, library, &added);
  if (help && !added) return showMessageById(ctx, utiltext::kHelpLibrariesFailed, {library});
  // Without a topic the call to helpWindow was all there was to do.
  if (!help || topic.empty()) return 0;
  try {
    // A topic of digits alone is shown as a panel number, any other by its name. Digits too many
    // for an unsigned long make stoul throw, which is caught below and shows nothing.
    if (topic.find_first_not_of("0123456789") == std::string::npos)
      help->show(std::stoul(topic));
    else
      help->showTopic(IString(library.c_str()), IString(topic.c_str()));
  } catch (const IException&) {
    // A library without that topic shows nothing.
  } catch (const std::out_of_range&) {
  }
  return 0;
}

// Serves all commands that begin with F: FIELDS answers with a message, FIELDSMENU switches the
// setting, and any other word brings up the logo.
int fieldsCommand(QuilletCONTEXT* ctx, const std::string& text) {
  const std::string first = firstWord(text);
  if (first == "FIELDS") {
    return showMessageText(ctx, "The EXTRAS menu is now used to change the setting.  MERROW FIELDS is no longer used.");
  }
  if (first == "FIELDSMENU") {
    const std::string value = upper(word(text, 2));
    // Values other than ON and OFF change nothing. OFF also runs SET FIELDS without a value.
    if (value == "ON" || value == "OFF") invoke(ctx, "SET GLOBAL.FIELDS", value);
    if (value == "OFF") invoke(ctx, "SET", "FIELDS");
    return 0;
  }
  productLogo(ctx);
  return 0;
}

int pageCommand(const std::string& text) {
  const std::string page = afterFirstWord(text);
  // The comma drops what UtilShowURL returns, so the command ends with 0.
  if (page.empty()) return UtilShowURL(6), 0;
  // A name goes out as it stands if it holds a slash, a dot after its first character or a colon
  // in second place: "a.htm" or "C:x". A plain "guide" is looked for in the directory of
  // MERROWINIDIR.
  const std::size_t dot = page.rfind('.');
  if (page.find('/') != std::string::npos || (dot != std::string::npos && dot > 0) ||
      (page.size() > 1 && page.find(':') == 1)) {
    UtilShowURL(IString(page.c_str()));
    return 0;
  }
  char dir[261] = {};
  UtilGetEnv("MERROWINIDIR", dir, sizeof dir - 1);
  UtilShowURL(IString((std::string(dir) + "/" + page).c_str()));
  return 0;
}

// Only the first character picks the command, in either case, and an empty text counts as a blank,
// which has no command. The whole text is passed on, so the called functions skip the first word
// themselves.
int dispatch(QuilletCONTEXT* ctx, const std::string& text) {
  const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(text.empty() ? ' ' : text[0])));
  switch (key) {
    case 'A': return associationsDialog(ctx, false);
    case 'B': return openDialog(ctx, true);
    case 'O': return openDialog(ctx, false);
    case 'G': return getDialog(ctx);
    case 'K': return saveAsDialog(ctx, text);
    case 'N': return newFileDialog(ctx);
    case 'P': return propertiesDialog(ctx);
    case 'C': return closeDocument(ctx);
    case 'D': return showCommandShell(ctx, text);
    case 'E': return invoke(ctx, "LIST SHOWFIND", text.substr(1));
    case 'F': return fieldsCommand(ctx, text);
    case 'H': return putWorkingCopy(ctx);
    case 'J': UtilStartProcess(SERVERCONSOLE); return 0;
    case 'L': case 'X': return openCommand(ctx, text);
    case 'Q':
      // Settings are stored before the rest is released. The transfer pointer is set to null after
      // its delete because LScompCall deletes it once more when the extension is closed.
      storeSettings(ctx);
      deleteOpenDialog();
      delete state().transfer;
      state().transfer = nullptr;
      invoke(ctx, "LIST", "CLOSE");
      return 0;
    case 'S': return checkAndSave(ctx, text);
    case 'T':
      // TRIGGER is told apart by its full word; any other word with T opens the source types
      // dialog.
      if (firstWord(text) == "TRIGGER") return invoke(ctx, "SET DOCVAR.MERROWTRIGGERFULLPARSE", "ON"), 0;
      return associationsDialog(ctx, true);
    case 'V': return fetchIntoTransfer(ctx);
    case 'W': return isHostDocument(ctx);
    case 'Y': {
      const auto parent = reinterpret_cast<std::uintptr_t>(EditQueryCurrentView(ctx));
      // The view's handle travels as a decimal number in the command text. Only a lone Y selects
      // ASAVDLG; with anything behind it the command is NETDRIVES.
      return invoke(ctx, "MISC", std::string(upper(text) == "Y" ? "ASAVDLG " : "NETDRIVES ") + std::to_string(parent));
    }
    case '9': {
      const auto parent = reinterpret_cast<std::uintptr_t>(EditQueryCurrentView(ctx));
      return invoke(ctx, "MISC", "RESEQOPT " + std::to_string(parent));
    }
    case 'Z': return hostSystemMenu(ctx, text);
    case '"':
      if (FileData* data = fileDataOf(ctx)) invoke(ctx, "SET DOCVAR.DESCRIPTION", data->description);
      return 0;
    case '{': return helpCommand(ctx, text);
    case '}': UtilStartProcess(IString("MERROWHELP"), IString(afterFirstWord(text).c_str())); return 0;
    case '>': return pageCommand(text);
    case '<': return chooseHostSystem(ctx, text);
    case '-': return toggleShellExit(ctx);
    case '1': return promptShellLine(ctx);
    case '?': return productReport(ctx);
    case '*': return storeMacroPath(ctx, text);
    case 'M': return menuCommand(ctx, text);
    case '0': case '4': return launchDebugger(ctx, text);
    case '2': case '3': case '5': case '6': case '7': case '8': return launchGenerator(ctx, key);
    case 'U':
      if (firstWord(text) == "USERINFO") return signOnInformation(ctx, text);
      return loadIntoEditor(ctx, text);
    case 'I': return includeFile(ctx, text);
    case '\\': return reloadDocument(ctx, text);
    case 'R': return renameDocument(ctx, text);
    case '&': {
      FileData* data = fileDataOf(ctx);
      if (!data) return 0;
      // The name is copied before QUIT, since the file data belongs to the document and cannot be
      // relied on afterwards. A document without a file passes an empty name.
      std::string name = documentDisplayName(*data, true);
      if (name == kNoFile) name.clear();
      invoke(ctx, "QUIT");
      UtilStartProcess(IString("MERROWLUMO"), IString(name.c_str()));
      return 0;
    }
    case '_': {
      const std::string program = afterFirstWord(text);
      if (!program.empty()) UtilStartProcess(IString(program.c_str()), IString());
      return 0;
    }
    default: return 0;
  }
}

// The extension's first call for an editor installs its host-system menu,
// the quiet-exit entry and the menu hooks, unless that call is the
// installation itself.
void installHostSystemMenu(QuilletCONTEXT* ctx, const std::string& text) {
  std::vector<QuilletCONTEXT*>& done = state().menusInstalled;
  if (std::find(done.begin(), done.end(), ctx) != done.end()) return;
  // Entered before the menu is built, so that a call for the same editor arriving meanwhile
  // returns at once instead of starting the installation again.
  done.push_back(ctx);
  std::istringstream words(upper(text));
  std::string letter, word;
  words >> letter >> word;
  // The command is the installation itself and dispatch runs it next; doing it here too would
  // install the menu twice.
  if (letter == "Z" && word == "INIT") return;
  hostSystemMenu(ctx, "Z INIT");
}

}  // namespace

// An open call only brings the settings in, a close call releases everything, and each other call
// runs one command. Errors end here as a message and kStopped, so they do not pass into the
// editor.
EDITCORE_API int LScompCall(QuilletCONTEXT* context, unsigned short callType, tele*, char* command, void**) {
  try {
    State& s = state();
    // An open call returns before the flag is cleared, so the first command after it still counts
    // as the first call.
    if (s.firstCall) bringSettingsIn(context);
    if (callType == kLScompOpen) return 0;
    if (callType == kLScompClose) {
      // Unloaded: what the extension held goes; a new load starts afresh.
      removeWorkingFolder();
      deleteOpenDialog();
      delete s.transfer;
      // The transfer object is deleted first because the state holds it by a plain pointer that
      // this assignment overwrites. The new state counts as a first call again.
      s = State{};
      return 0;
    }
    // A null command becomes an empty text, for which dispatch returns 0.
    const std::string text = command ? std::string(command) : std::string();
    installHostSystemMenu(context, text);
    const int rc = dispatch(context, text);
    // A save the host check stopped leaves the first-call state as it was.
    if (!(rc == kStopped && !text.empty() && std::toupper(static_cast<unsigned char>(text[0])) == 'S')) {
      s.firstCall = false;
    }
    return rc;
  } catch (const IException& e) {
    EditInvokeCommand(context, nullptr, "MSG", e.text());
    return kStopped;
  } catch (const std::exception& e) {
    EditInvokeCommand(context, nullptr, "MSG", e.what());
    return kStopped;
  }
}
