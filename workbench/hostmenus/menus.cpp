// The workbench's entries in the editor's action bar and pop-up menu: those
// installed after every open, and the host-system entries that follow the
// defined host systems each time the menu opens.
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/win/paths.h"
#include "workbench/hostmenus/internal.h"

namespace hostmenus {

namespace {


std::string menuItemSetting(const std::string& prefix, QuilletCONTEXT* ctx, const std::string& item) {
  return queryParameter(ctx, (prefix.empty() ? item : prefix + "." + item).c_str());
}

struct OpenEntry {
  const char* path;
  unsigned long text;
  const char* command;
  int help;
  int position;
};

// The same folder, in this system's path form and without regard to case: a
// backslash of either text is a "/"; doubled and trailing separators do not count.
bool isMacroFolder(const std::string& lpath, const std::string& folder) {
  // Normalizing folds doubled separators but keeps a trailing one, so that is stripped afterwards;
  // the size test keeps the root "/" from becoming empty.
  auto form = [](const std::string& path) {
    std::string p = std::filesystem::path(plat::toLinuxPath(path)).lexically_normal().string();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
  };
  return !lpath.empty() && plat::equalsNoCase(form(lpath), form(folder));
}

constexpr unsigned long kWindowsCascade = 372, kHostSystemsCascade = 1328, kQuietExit = 355;

}  // namespace

// The position follows the entry name after a blank, so a text "Run it" at position 3 under
// ACTIONBAR.LP_FILE is set as ACTIONBAR.LP_FILE.Run_it 3. A negative position adds no number.
void defineMenuItem(QuilletCONTEXT* ctx, const std::string& path, unsigned long text, const std::string& command,
                    int help, int position) {
  std::string setting = path + "." + menuItemName(text);
  if (position >= 0) setting += " " + std::to_string(position);
  invoke(ctx, "SET " + setting, command);
  // The help setting names no entry, so it has to come directly after the SET of the entry it is
  // meant for.
  if (help != 0) invoke(ctx, "SET", "HELP. " + std::to_string(help));
}

IMerrowHelpWindow* helpWindow(int slot, const std::string& library, bool* added) {
  if (added) *added = true;
  if (slot < 1 || slot > 7) return nullptr;
  State& s = state();
  // References into the shared state: what is made or added here is still there at the next call
  // for the slot.
  std::unique_ptr<IMerrowHelpWindow>& window = s.helpWindows[slot - 1];
  std::string& libraries = s.helpLibraries[slot - 1];
  if (!window) {
    window = std::make_unique<IMerrowHelpWindow>(static_cast<IFrameWindow*>(nullptr));
    libraries.clear();
  }
  // Compared word by word, not as a substring: with "TUTOR2" held, "TUTOR" still counts as missing
  // and is added.
  std::istringstream held(libraries);
  for (std::string name; held >> name;)
    if (name == library) return window.get();
  window->addLibraries(library.c_str());
  if (!window->addedLibraries()) {
    if (added) *added = false;
    return window.get();
  }
  libraries += libraries.empty() ? library : " " + library;
  return window.get();
}

// The blanks have to go because a blank ends the name in a SET command, and the menu lists read
// back in hostSystemMenu are split at blanks.
std::string menuItemName(unsigned long text) {
  std::string name = messageText(text);
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

void installOpenMenus(QuilletCONTEXT* ctx) {
  const std::string windows = "ACTIONBAR.LP_WINDOWS." + menuItemName(kWindowsCascade);
  defineMenuItem(ctx, "ACTIONBAR.LP_FILE", 346, "MACRO RUNJAVA QuilletIFSFileCommand OPENPROMPT", 16340, 3);
  defineMenuItem(ctx, "ACTIONBAR.LP_FILE", 347, "MACRO RUNJAVA QuilletIFSFileCommand SAVEPROMPT", 16159, 9);
  char iniDir[261] = {};
  // One byte less than the buffer is offered, so the zeroed last byte still ends the text.
  UtilGetIniDir(iniDir, sizeof iniDir - 1);
  // The entry is installed only when the whole LPATH value is the MACROS folder; an empty value
  // does not match.
  if (isMacroFolder(queryParameter(ctx, "LPATH"), std::string(iniDir) + "\\MACROS"))
    defineMenuItem(ctx, "ACTIONBAR.LP_ACTIONS", 345, "MACRO EXTRAS PROMPT", 0, 2);
  // The cascade itself is set before the entry that goes into it; the windows cascade below
  // follows the same order.
  invoke(ctx, "SET ACTIONBAR.LP_OPTIONS.LP_ASSOCIATIONS", ";");
  defineMenuItem(ctx, "ACTIONBAR.LP_OPTIONS.LP_ASSOCIATIONS", 351, "MERROW Y NETDRIVES", 16092, -1);
  defineMenuItem(ctx, "ACTIONBAR.LP_HELP", 334, "MERROW _ MERROWTUTR", 16156, 4);
  invoke(ctx, "SET ACTIONBAR.LP_HELP.SEPARATOR", "5 ;");
  defineMenuItem(ctx, "ACTIONBAR.LP_HELP", 333, "MERROW >", 16157, 10);
  invoke(ctx, "SET " + windows, ";");  // the cascade that holds the server entries
  defineMenuItem(ctx, windows, 371, "MERROW _ serverconsole", 16158, 2);
  invoke(ctx, "SET", windows + ".SEPARATOR ;");
  defineMenuItem(ctx, windows, 373, "MERROW _ MERROWSRV SHUTDOWN", 16158, -1);
  defineMenuItem(ctx, "POPUPMENU", 358, "MACRO MTFSDOC USEDOC PROMPT", 0, -1);
}

// The first word, the command letter, is skipped and the second selects the work: INIT sets up the
// entries and hooks once, and the hooks it installs call back with Z POPUP or Z SUBMENU to bring
// that menu up to date. Any other word does nothing and returns 0.
int hostSystemMenu(QuilletCONTEXT* ctx, const std::string& text) {
  std::istringstream words(upper(text));
  std::string letter, word;
  words >> letter >> word;
  const std::string cascade = "ACTIONBAR.LP_OPTIONS." + menuItemName(kHostSystemsCascade);
  if (word == "INIT") {
    defineMenuItem(ctx, "ACTIONBAR.LP_OPTIONS", kQuietExit, "MERROW -", 16090, -1);
    const bool quiet = upper(queryParameter(ctx, "GLOBAL.CMDSHELLEXIT")) == "QUIET";
    // The check mark is set by the entry's id, which is queried by name, so the entry has to be
    // defined first.
    const std::string id = menuItemSetting("ACTIONBARID.LP_OPTIONS", ctx, menuItemName(kQuietExit));
    invoke(ctx, "SET MENUCHECK." + id, quiet ? "ON" : "OFF");
    if (quiet) invoke(ctx, "SET SYNONYM.QUIT", "QQUIT");
    invoke(ctx, "SET", "POPUPINIT MERROW Z POPUP");
    // The help and the SUBMENUINIT hook that follow name no entry either, so these three settings
    // must stay together and in this order.
    invoke(ctx, "SET", cascade + ". ;");
    invoke(ctx, "SET", "HELP. 16090");
    invoke(ctx, "SET", "SUBMENUINIT. MERROW Z SUBMENU");
    invoke(ctx, "SET", "ACTION.F4 MERROW 1");
    const std::vector<std::string> systems = hostSystems();
    // The first defined system becomes the current one and is also given to the editor with CMD H;
    // with none defined, commands stay on this machine.
    if (systems.empty()) {
      state().hostSystem = "LOCAL";
    } else {
      invoke(ctx, "CMD H", systems.front());
      state().hostSystem = systems.front();
    }
    return 0;
  }
  const bool popup = word == "POPUP";
  if (!popup && word != "SUBMENU") return 0;
  // The prefix is also the key into hostSystemItems, so the pop-up and the cascade each remember
  // their own added systems.
  const std::string itemPrefix = popup ? "POPUPMENU." : cascade + ".";
  const std::string idPrefix = popup ? "POPUPMENUID." : "ACTIONBARID.LP_OPTIONS." + menuItemName(kHostSystemsCascade) + ".";
  const std::string listSetting = popup ? "POPUPMENULIST" : cascade;
  std::vector<std::string> systems = hostSystems();
  std::vector<std::string> items;
  std::istringstream list(queryParameter(ctx, listSetting.c_str()));
  for (std::string item; list >> item;) items.push_back(item);
  // Tells whether the entry is already in the menu and strikes it from items, so the loop below
  // does not meet LOCAL or the pop-up's separator again.
  auto take = [&](const std::string& name) {
    auto it = std::find(items.begin(), items.end(), name);
    if (it == items.end()) return false;
    items.erase(it);
    return true;
  };
  // Works only for an entry already in the menu, since the id is looked up by name; new entries
  // are therefore set before they are checked.
  auto check = [&](const std::string& name) {
    const std::string id = queryParameter(ctx, (idPrefix + name).c_str());
    invoke(ctx, "SET MENUCHECK." + id, state().hostSystem == name ? "ON" : "OFF");
  };
  if (popup && !take("SEPARATOR")) invoke(ctx, "SET", "POPUPMENU.SEPARATOR ; ");
  if (!take("LOCAL")) invoke(ctx, "SET", itemPrefix + "LOCAL MERROW < LOCAL");
  check("LOCAL");
  // Other entries of the list (the pop-up's own, another extension's) stay.
  std::set<std::string>& added = state().hostSystemItems[itemPrefix];
  // Systems already shown are struck from the list, so what is left afterwards is new. With A and
  // C defined and A and B shown, B put in earlier by this code, A gets its mark refreshed, B is
  // removed and C is added below.
  for (const std::string& item : items) {
    auto it = std::find(systems.begin(), systems.end(), item);
    // A name that matches a system but was not put in here is not recorded as added, so it stays
    // in the menu even when that system goes.
    if (it != systems.end()) {
      systems.erase(it);
      check(item);
    } else if (added.erase(item)) {
      invoke(ctx, "SET", itemPrefix + item);  // a system no longer defined
    }
  }
  for (const std::string& system : systems) {
    invoke(ctx, "SET", itemPrefix + system + " MERROW < " + system);
    check(system);
    // Recorded so that a later opening of the menu may remove the entry once the system is no
    // longer defined.
    added.insert(system);
  }
  return 0;
}

}  // namespace hostmenus
