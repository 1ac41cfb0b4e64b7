/*
 * Lets the user pick a database file, record and field on a host server and carries the record
 * name into a keyword parameter. A press of the browse button runs the selection dialog, splits
 * its answer into the browser's public names and reports a change. A component bound to that
 * browser then creates, replaces or deletes its parameter from the record name. The dialog and the
 * alias count come from one shared set of services, looked up again at each use.
 */
#include "forms/sheetpages/paramguis/dbbrowser.h"

#include <string>

#include "forms/formmodel/keynode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumowindow.h"
#include "forms/formsource/hostaccess.h"
#include "forms/formshell/strings.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/widgets.h"

KW_ISA_DEFINE(dbBrowser)

namespace {
dbBrowser::HostServices& installedServices() {
  // Built on first use and shared by all browsers; setHostServices replaces the whole set.
  static dbBrowser::HostServices services;
  return services;
}
// The designer's own: the workbench's default server, browsed in the
// frame's host browser, whose record and field lists then come from it.
IString browseDefaultServer(int mode, IWindow* owner) {
  auto* frame = dynamic_cast<LumoWindow*>(CommonView::frame());
  const std::string alias = lumohost::defaultServer();
  // Without a frame or a default server the result is empty, which buttonPressed treats like a
  // cancelled dialog.
  if (!frame || alias.empty()) return IString();
  LUMO_UseHostLists(alias.c_str());
  // For a message file, LIB/MSGS/REC is cut at its second slash to LIB/MSGS; in other modes the
  // parts after it stay.
  std::string answer = frame->selectFile(static_cast<selectFileMode>(mode), owner).str();
  // One object: the first one chosen, without the blank that ends it.
  if (const std::size_t blank = answer.find(' '); blank != std::string::npos) answer.erase(blank);
  // A message file is named by its library and file alone.
  if (mode == messageFileMode)
    if (const std::size_t slash = answer.find('/'); slash != std::string::npos)
      if (const std::size_t next = answer.find('/', slash + 1); next != std::string::npos) answer.erase(next);
  return IString(answer);
}
const dbBrowser::HostServices& designerServices() {
  static const dbBrowser::HostServices services{[] { return lumohost::defaultServer().empty() ? 0u : 1u; },
                                                browseDefaultServer};
  return services;
}
const dbBrowser::HostServices& hostServices() {
  const dbBrowser::HostServices& installed = installedServices();
  // One installed function is enough to select the installed set, and its empty partner is not
  // filled from the designer's. Callers therefore test each function before calling it.
  return installed.aliasCount || installed.selectFile ? installed : designerServices();
}
}  // namespace

void dbBrowser::setHostServices(HostServices services) { installedServices() = std::move(services); }

const dbBrowser::HostServices& dbBrowser::services() { return hostServices(); }

dbBrowser::dbBrowser(pngComponent* owner, int selectMode, kwPushButton* browseButton)
    : pngGui(owner, nullptr, nullptr, nullptr), browseButton(browseButton), selectMode(selectMode) {
  buttonHandler = new kwButtonCommandHandler(this, nullptr);
  // Placing the GUI hands the button to the handler, which listens where
  // the button sends its command.
  add(browseButton);
}

unsigned short QryNbrAliases() {
  return static_cast<unsigned short>(hostServices().aliasCount ? hostServices().aliasCount() : 0);
}

unsigned QryAllAliases() { return QryNbrAliases() != 0; }

// Disabling always passes through, while enabling also needs an alias at the moment of the call.
void dbBrowser::setEnabled(int flag) { pngGui::setEnabled(flag && QryNbrAliases() ? 1 : 0); }

void dbBrowser::buttonPressed(kwWidget* button) {
  if (button != browseButton || !hostServices().selectFile) return;
  const IString chosen = hostServices().selectFile(selectMode, dialogOwner());
  if (!chosen.length()) return;  // cancelled
  IString alias, library, file, record, field;
  // The alias is split off but not kept; only the file, library, record and field outlive this
  // call.
  DBName(chosen).parse(alias, library, file, record, field);
  qualifiedFileName = TarsinFileName(file.c_str(), library.c_str());
  recordName = record;
  fieldName = field;
  // Must come after the names are set, because the components read them from the browser when they
  // handle the change.
  changed(nullptr, 0);
}

ND_Parm* kwDatabaseNameComponent::createParameter() {
  // Switched on by its selector: the entry's name.
  if (gui && !browsing) return kwStringComponent::createParameter();
  if (!keyword || !browser || !parameterKind()) return nullptr;
  // Reached while browsing, or when the component has no entry of its own; the name is then the
  // browser's, not typed text.
  ND_Parm* p = keyword->createParameter(static_cast<par_type>(parameterKind()), browser->recordName.c_str(),
                                        position != 0 ? 1 : 0);
  // Positions 0 and 1 stay where the parameter was created; a later one has to be moved into
  // place.
  if (p && position != 0 && position != 1) positionParameter(p);
  return p;
}

int kwDatabaseNameComponent::handlesGui(pngGui* changedGui) {
  if (!changedGui || changedGui != browser) return kwStringComponent::handlesGui(changedGui);
  // The entry is reloaded only if the keyword changed. The browser's change counts as handled even
  // when nothing was written.
  if (updateFromGui(changedGui) && gui) load(nullptr);
  return 1;
}

// With no parameter yet, a choice of record ORDHDR creates one and a choice without a record
// returns 0. With a parameter present, the same two choices replace its text or delete it.
int kwDatabaseNameComponent::updateFromGui(pngGui* changedGui) {
  if (!keyword || !browser || changedGui != browser) return 0;
  ND_Parm* p = findParameter(1);
  const bool named = browser->recordName.length() != 0;
  if (!p) {
    // The flag makes createParameter take the browser's name even if the component has an entry.
    // It is cleared at once so that a later creation by the selector uses the entry again.
    browsing = 1;
    ND_Parm* made = named ? createParameter() : nullptr;
    browsing = 0;
    return made ? 1 : 0;
  }
  if (!named) {
    keyword->deleteParameter(p, 0);
    return 1;
  }
  return replaceParameterText(p, browser->recordName.c_str(), 0);
}
