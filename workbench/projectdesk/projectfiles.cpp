// The project window's project file commands: new, open, save, reload,
// close, delete, export and import.
#include "workbench/projectdesk/projectwindow.h"

#include "workbench/projectdesk/windowshared.h"

// ---------------------------------------------------------------------------
// Project file commands

IString ProjectWindow::fileOfName(const IString& name) const {
  return IString(plat::joinPath(plat::toLinuxPath(projectDirectory_.str()), name.str() + ".WPJ"));
}

bool ProjectWindow::claimFor(const IString& file) {
  guard_.release();
  if (const auto holder = claimProject(file)) {
    // Another instance shows the project: it hands it over (saving it) and
    // this window takes it.
    IWindowHandle(holder->window).postEvent(kEventHandOver);
    const bool taken = IApplication::current().waitUntil([&] { return !claimProject(file); }, 10000);
    if (!taken) {
      // The other instance kept it: this window keeps the claim of the
      // project it still shows.
      if (!projectFile_.isEmpty()) claimProject(projectFile_);
      return false;
    }
  }
  return true;
}

void ProjectWindow::clearDetails() {
  // The clearing is shown as a request of its own, which ends with an empty
  // status text; within a request's display (a listing that replaces the
  // rows) that request's display goes on.
  const bool shown = !hostRequestShown_;
  if (shown) beginHostRequest(IString(), programText(kTextListing));
  w_->details->clear();
  rows_.clear();
  listings_.clear();
  allListed_ = false;
  // The columns the listings added leave the view with their rows.
  columns_.clearGroups();
  applyColumnView();
  updateItemStates();
  updateDetailsTitle();
  if (shown) {
    w_->status->setText(" ");
    endHostRequest(IString(), 0);
  }
}

void ProjectWindow::readProject(const IString& file, bool asNew) {
  if (asNew) {
    filters_.items.assign(1, FilterItem{kFilterNew, programText(kTextNewParts)});
    filters_.newItem = 0;
    filters_.cursor = -1;
    projectFile_ = file;
    w_->tree->clear();
    filters_.quiet = true;
    w_->tree->addTopLevelItem(makeTreeItem(filters_.items[0].text, kFilterNew, ""));
    filters_.quiet = false;
    setProjectOpen(true);
    return;
  }
  openProject(file);
}

bool ProjectWindow::newProject(const IString& name) {
  const IString file = fileOfName(name);
  if (file != projectFileName() && !claimFor(file)) return false;
  clearDetails();
  resetProjectOptions(context_.options);
  context_.options.LOCALDIR = expandEnvironment(context_.options.LOCALDIR);
  runner_.localDirectory = context_.options.LOCALDIR;
  // The new project's local folder, where the interpreter starts: made
  // now, in the user's data; one that cannot be made is told by its use.
  std::error_code ignored;
  std::filesystem::create_directories(plat::toLinuxPath(context_.options.LOCALDIR.str()), ignored);
  readProject(file, true);
  if (!saveProject()) {
    // A project that cannot be written is not left open as if it existed.
    const IString shown = w_->status->text().toLocal8Bit().toStdString();
    guard_.release();
    filters_.items.clear();
    w_->tree->clear();
    setProjectOpen(false);
    w_->status->setText(toQ(shown));
    return false;
  }
  showStatusText(kTextCreated, file);
  return true;
}

bool ProjectWindow::openProjectNamed(const IString& name) {
  const IString file = IString(projectPath(fileOfName(name).str()));
  if (IString::upperCase(IString(std::filesystem::path(file.str()).filename().string())) == "NEW.WPJ") {
    postCommand(deskcmd::kNew);
    return false;
  }
  const IString current = projectFile_;
  guard_.release();
  if (const auto holder = claimProject(file)) {
    IWindowHandle(holder->window).postEvent(kEventToFront);
    if (!current.isEmpty()) claimProject(current);
    return false;
  }
  clearDetails();
  resetProjectOptions(context_.options);
  openProject(file);
  return true;
}

bool ProjectWindow::saveProjectAs(const IString& name) {
  const IString file = fileOfName(name);
  if (!claimFor(file)) return false;
  if (!saveProject(file)) return false;
  openProject(file);
  showStatusText(kTextCreated, file);
  return true;
}

void ProjectWindow::reloadProject() {
  clearDetails();
  const IString file = projectFile_;
  openProject(file);
  showStatusText(kTextReloaded, file);
}

void ProjectWindow::closeProject() {
  const IString file = projectFile_;
  clearDetails();
  guard_.release();
  showStatusText(kTextClosed, file);
  filters_.items.clear();
  w_->tree->clear();
  setProjectOpen(false);
  resetProjectOptions(context_.options);
}

bool ProjectWindow::deleteProject() {
  const IString file = projectFile_;
  if (!showMessage(kMessageDeleteProject, kMessageDeleteProject, kMessageStyleYesNo, file)) {
    showStatusText(kTextCancelled);
    return false;
  }
  // A file that stays is told, and its project stays open.
  std::error_code ec;
  if (!std::filesystem::remove(file.str(), ec) && std::filesystem::exists(file.str())) {
    postDeferredMessage(kMessageNotDeleted, kMessageNotDeleted, kMessageStyleOk, file);
    return false;
  }
  clearDetails();
  guard_.release();
  filters_.items.clear();
  w_->tree->clear();
  setProjectOpen(false);
  resetProjectOptions(context_.options);
  showStatusText(kTextDeleted, file);
  return true;
}

namespace {
constexpr uint32_t kProjectFileInfo = 0x0A000001;
constexpr int kLocalCopyFailed = 257;

// "<SERVER>PATH" split; a name without a server is a workstation file.
void splitChosenName(const IString& chosen, std::string& server, std::string& path) {
  const std::string text = chosen.str();
  const size_t close = text.find('>');
  if (!text.empty() && text[0] == '<' && close != std::string::npos) {
    server = IString::upperCase(IString(text.substr(1, close - 1))).str();
    path = text.substr(close + 1);
  } else {
    server = "LOCAL";
    path = text;
  }
  if (server.empty()) server = "LOCAL";
}

// A workstation copy is always a project file: its extension becomes ".WPJ".
std::string asProjectFile(const std::string& path) {
  std::filesystem::path file(plat::toLinuxPath(path));
  file.replace_extension(".WPJ");
  return file.string();
}
}  // namespace

bool ProjectWindow::exportProject(const IString& chosen, const IString& description) {
  w_->status->setText(toQ(chosen));
  std::string server;
  std::string target;
  splitChosenName(chosen, server, target);
  int rc = 0;
  if (server == "LOCAL") {
    target = asProjectFile(target);
    rc = saveProject(IString(target)) ? 0 : kLocalCopyFailed;
  } else {
    const std::filesystem::path temp = temporaryFolder() / "temp.wpj";
    std::error_code ec;
    if (!saveProject(IString(temp.string()))) {
      rc = kLocalCopyFailed;
    } else {
      std::vector<char> member(target.begin(), target.end());
      member.push_back('\0');
      std::string local = temp.string();
      rc = NylPutFile(server.c_str(), local.c_str(), member.data(), kTransferOptions, nullptr);
    }
    std::filesystem::remove(temp, ec);  // whatever the transfer did
  }
  if (rc != 0) {
    showStatusText(1163, IString(target), IString(rc));
    return false;
  }
  // The copy's type and description, for a workstation file as for a member.
  std::string info = "WPJ";
  info += '\0';
  info += description.str();
  info += '\0';
  NylSetFileInfo(server.c_str(), target.c_str(), info.c_str(), kProjectFileInfo);
  showStatusText(1162, IString(target));
  return true;
}

bool ProjectWindow::importProject(const IString& chosen) {
  w_->status->setText(toQ(chosen));
  std::string server;
  std::string source;
  splitChosenName(chosen, server, source);
  std::string name;
  if (server == "LOCAL") {
    source = asProjectFile(source);
    name = std::filesystem::path(source).filename().string();
  } else {
    const size_t open = source.find('(');
    const size_t close = source.find(')', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) {
      showStatusText(1165, IString(source), IString(kLocalCopyFailed));
      return false;
    }
    name = source.substr(open + 1, close - open - 1) + ".WPJ";
  }
  const std::string target = plat::joinPath(plat::toLinuxPath(projectDirectory_.str()), name);
  std::error_code ec;
  if (std::filesystem::exists(target, ec) &&
      !showMessage(1080, 44080, kMessageStyleYesNo, IString("LOCAL"), IString(target))) {
    showStatusText(kTextCancelled);
    return false;
  }
  const IString current = projectFile_;
  if (!claimFor(IString(target))) return false;
  int rc = 0;
  if (server == "LOCAL") {
    // Written whole, so a failed copy leaves no half file in place.
    std::string content;
    rc = wbfile::readWhole(source, content) && wbfile::writeWhole(target, content) ? 0 : kLocalCopyFailed;
  } else {
    std::vector<char> local(target.begin(), target.end());
    local.push_back('\0');
    rc = NylGetFile(server.c_str(), source.c_str(), local.data(), kTransferOptions, nullptr);
  }
  if (rc != 0) {
    guard_.release();
    if (!current.isEmpty()) claimProject(current);
    showStatusText(1165, IString(source), IString(rc));
    return false;
  }
  clearDetails();
  resetProjectOptions(context_.options);
  const int16_t read = openProject(IString(target));
  if (read != 0) {
    showStatusText(1165, IString(source), IString(int(read)));
    return false;
  }
  saveProject();
  showStatusText(1164, IString(source));
  return true;
}

bool ProjectWindow::saveProject(const IString& target) {
  const IString file = target.isEmpty() ? projectFileName() : target;
  std::string error;
  if (!saveProjectFile(file, context_.options, filters_, error)) {
    showStatusText(kTextNotWritten, file, IString(error));
    return false;
  }
  if (!target.isEmpty()) showStatusText(kTextSavedAs, target);
  return true;
}
