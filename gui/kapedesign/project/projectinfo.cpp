/*
 * Fills the information dialog from three sources, the open project, the environment and the
 * registry, and runs it modally from within its own constructor. Creating the object is therefore
 * the whole use of it: the fields are set first, then the command handler is attached, then the
 * modal call is made, and a button press ends that call through dismiss. The two static readers
 * report a missing source as false or as empty text.
 */
#include "gui/kapedesign/project/projectinfo.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/buildflow.h"
#include "gui/kapedesign/mainmenu.h"
#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/win/registry.h"

namespace {

constexpr unsigned long kInformationTexts[] = {
    ProjectInformationDialog::kHeadingId,   ProjectInformationDialog::kTitleId,
    ProjectInformationDialog::kDirectoryId, ProjectInformationDialog::kLocationId,
    ProjectInformationDialog::kStubId,      ProjectInformationDialog::kInstallDirId,
    ProjectInformationDialog::kVersionId,   ProjectInformationDialog::kServicePackId,
    ProjectInformationDialog::kLanguageId,  ProjectInformationDialog::kSourceDirId};

}  // namespace

// The append comes after both lookups, so a failed read leaves the caller's string as it was. With
// no zero in the data, find gives npos and the whole string is taken.
bool ProjectInformationDialog::readInstallValue(const std::string& name, std::string& value) {
  try {
    const auto key = plat::RegKey::open(plat::RegRoot::LocalMachine, kInstallKey);
    if (!key) return false;
    const auto found = key->queryString(name);
    if (!found) return false;
    // A value is read up to its terminating zero.
    value += found->substr(0, found->find('\0'));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string ProjectInformationDialog::buildText(const std::string& versionFile) {
  std::ifstream in(versionFile);
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::istringstream rest(line.substr(colon + 1));
    std::string word;
    rest >> word;
    // The first line with a colon decides: "Level: 0412 final" gives "  -  Build: 0412", and a
    // line with nothing behind its colon gives the label alone.
    return "  -  Build: " + word;
  }
  return "";
}

ProjectInformationDialog::ProjectInformationDialog(IWindow* owner, const WkfIntegrate* project)
    : IFrameWindow(IResourceId(kDialogId, kapedesign::resourceModule()), owner) {
  setObjectName("projectinformation");
  // The cast result is dereferenced unchecked, so each id passed must belong to a static text in
  // the template.
  auto text = [this](unsigned long id) -> IStaticText& { return *dynamic_cast<IStaticText*>(windowWithId(id)); };
  for (const unsigned long id : kInformationTexts) text(id).setForegroundColor(IColor(0, 50, 128));
  if (!project) {
    text(kTitleId).setText("UNTITLED");
  } else {
    text(kTitleId).setText(project->wkfGetProjectTitle());
    text(kDirectoryId).setText(project->wkfGetProjectInfo(WkfIntegrate::kProjectDirectory));
    text(kLocationId).setText(project->wkfGetProjectLocation());
    text(kStubId).setText(project->wkfGetNylFileStub());
  }
  const std::string installDir = NylGlobal::getenv(getProductDirVariableName().c_str());
  text(kInstallDirId).setText(installDir);
  std::string version;
  // The version file is consulted only when VRM was read; "5.1" and word "0412" show as "5.1  -
  // Build: 0412".
  if (readInstallValue("VRM", version)) {
    text(kVersionId).setText(version + buildText((std::filesystem::path(installDir) / "version.txt").string()));
  }
  const struct {
    const char* name;
    unsigned long id;
  } values[] = {{"ServicePackLevel", kServicePackId}, {"Language", kLanguageId}, {"SourceDir", kSourceDirId}};
  for (const auto& v : values) {
    // Must start empty on each pass, since readInstallValue appends; a shared string would carry
    // the service pack into the language.
    std::string value;
    if (readInstallValue(v.name, value)) text(v.id).setText(value);
  }
  NylGlobal::setNiceFont(impl().widget);
  // Centred on the desktop, cut to its size when larger.
  const IRectangle desktop = IWindow::desktopRect();
  // A 600 wide dialog on a 1000 wide desktop starts at x 200; one of 1200 is cut to 1000 and
  // starts at 0.
  const long width = std::min<long>(rect().width(), desktop.width());
  const long height = std::min<long>(rect().height(), desktop.height());
  moveSizeTo(IRectangle(IPoint((desktop.width() - width) / 2, (desktop.height() - height) / 2), ISize(width, height)));
  setFocus();
  // Attached before the modal call, during which the button commands arrive.
  ICommandHandler::handleEventsFor(this);
  showModally();
}

ProjectInformationDialog::~ProjectInformationDialog() { ICommandHandler::stopHandlingEventsFor(this); }

bool ProjectInformationDialog::command(ICommandEvent& event) {
  if (event.commandId() != 1 && event.commandId() != 2) return false;
  dismiss(event.commandId());
  return true;
}
