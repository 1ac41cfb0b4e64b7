#include "forms/formclient/source/sourceview.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cctype>
#include <fcntl.h>
#include <unistd.h>

#include "base/toolbase.h"
#include "forms/formclient/client/frameclient.h"
#include "forms/formclient/client/workbook.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumowindow.h"
#include "forms/formshell/strings.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/formworkspace/sourcerequests.h"
#include "platform/win/paths.h"

namespace {

// The editor's document type of the open file's kind.
const char* documentType() {
  switch (DDSModel::ddsType()) {
    case DDS_DSPF: return "DSPF400";
    case DDS_PRTF: return "PRTF400";
    case DDS_PF: return "PF400";
    case DDS_LF: return "LF400";
    default: return nullptr;
  }
}

}  // namespace

SourceEditView::SourceEditView(unsigned long id, IWindow* parent, FrameClient& owner)
    : IMultiCellCanvas(id, parent, parent), client(owner) {
  window = std::make_unique<IQuilletWindow>(id, this, this);
  addToCell(window.get(), 1, 1);
  setColumnWidth(1, 0, true);
  setRowHeight(1, 0, true);
  generateWorkFile();
  openView();
}

SourceEditView::~SourceEditView() {
  if (LumoClientWindow::focusedpage == this) LumoClientWindow::focusedpage = nullptr;
  view.reset();
  window.reset();
  std::error_code ec;
  if (!work.empty()) std::filesystem::remove(work, ec);
  if (!checkpoint.empty()) std::filesystem::remove(checkpoint, ec);
}

std::string SourceEditView::privateFile(const char* suffix) {
  char folder[1024] = {};
  UtilGetTmpDir(folder, sizeof folder - 1);
  std::string dir = plat::toLinuxPath(folder);
  if (dir.empty()) dir = std::filesystem::temp_directory_path().string();
  std::string name = (std::filesystem::path(dir) / "dsgnXXXXXX").string() + suffix;
  // mkstemps opens the new name exclusively, readable by this user only.
  const int fd = mkstemps(name.data(), static_cast<int>(std::string(suffix).size()));
  if (fd < 0) return std::string();
  ::close(fd);
  return name;
}

int SourceEditView::generateWorkFile() {
  CommonView::displayFrameMessage(RString::orEmpty(11384));
  // The design goes to a new private file, which then replaces the last one:
  // a failed write leaves the old text in place.
  const std::string next = privateFile(".dds");
  if (next.empty()) return 0;
  std::FILE* out = std::fopen(next.c_str(), "w");
  int written = 0;
  if (out) {
    written = GenSource(DDSModel::filePtr(), out, 1, 0, 0);
    if (std::fclose(out) != 0) written = 0;
  }
  std::error_code ec;
  if (written != 1) {
    std::filesystem::remove(next, ec);
    return 0;
  }
  if (!work.empty()) std::filesystem::remove(work, ec);
  work = next;
  return 1;
}

void SourceEditView::openView() {
  if (work.empty()) return;
  view.reset();
  try {
    view = std::make_unique<IQuilletView>(work.c_str(), window.get(), documentType());
    browse(true);
  } catch (const IException&) {
    view.reset();
  }
  CommonView::displayFrameMessage(IString());
}

void setBrowseState(IQuilletView& view, bool on) {
  const char* state = on ? "ON" : "OFF";
  view.doit((std::string("SET BROWSE ") + state).c_str());
  view.doit((std::string("SET READONLY ") + state).c_str());
  for (const char* line : {"COMMANDLINE", "MESSAGELINE", "STATUSLINE", "PREFIXSHOW"})
    view.doit((std::string("SET ") + line + (on ? " OFF" : " ON")).c_str());
  if (on) view.doit("SET RULER OFF");
  view.doit(on ? "SET ACTION.Esc alarm" : "SET ACTION.Esc");
}

void SourceEditView::browse(bool on) {
  if (view) setBrowseState(*view, on);
}

int SourceEditView::doit(const IString& command) {
  if (!view) return -1;
  view->doit(command.str().c_str());
  return view->lasterror();
}

IString SourceEditView::query(const char* name) {
  IString value;
  if (view) view->query(name, value);
  return value;
}

void SourceEditView::flipTo() {
  if (client.rightUpper() && client.rightUpper()->totalPages() > 0) client.rightUpper()->turnToPage(0);
  doit(IString("SSHOW"));
}

int SourceEditView::hasChanges() {
  const std::string answer = query("CHANGES").str();
  return !answer.empty() && answer.find_first_not_of("0123456789") == std::string::npos && std::atol(answer.c_str()) == 0
             ? 0
             : 1;
}

int SourceEditView::reload() {
  if (client.editModeState(0)) return 0;
  const int written = generateWorkFile();
  if (written) openView();
  CommonView::displayFrameMessage(IString());
  return written;
}

int SourceEditView::beginEdit() {
  if (!view || client.editModeState(0)) return 0;
  browse(false);
  client.editModeState(1);
  LumoClientWindow::focusedpage = this;
  if (IWindow* frame = client.parent()) frame->postEvent(LumoWindow::sourceEditBegins, 0, 0);
  return 1;
}

int SourceEditView::returnToDesign() {
  if (!view || !client.editModeState(0)) return 0;
  // The edited text goes to a checkpoint file of its own; the frame loads it.
  const std::string file = privateFile(".CHK");
  if (file.empty() || doit(IString("SAVE /F " + file)) != 0) {
    std::error_code ec;
    if (!file.empty()) std::filesystem::remove(file, ec);
    CommonView::displayFrameMessage(IString(query("LASTMSG")));
    return 0;
  }
  std::error_code ec;
  if (!checkpoint.empty()) std::filesystem::remove(checkpoint, ec);
  checkpoint = file;
  browse(true);
  client.editModeState(2);
  if (IWindow* frame = client.parent()) frame->postEvent(LumoWindow::sourceEditEnds, 0, 0);
  return 1;
}

bool SourceEditView::commandToExecute(unsigned long command) {
  switch (command) {
    case editCommand: case 3015: beginEdit(); return true;
    case returnCommand: returnToDesign(); return true;
    case refreshCommand: reload(); return true;
    default: return false;
  }
}

// ---- listing page ----------------------------------------------------------------------------

ListingPage::ListingPage(unsigned long id, IWindow* parent, IWindow* owner) : IMultiCellCanvas(id, parent, owner) {
  window = std::make_unique<IQuilletWindow>(id, this, this);
  addToCell(window.get(), 1, 1);
  setColumnWidth(1, 0, true);
  setRowHeight(1, 0, true);
  reload();
}

ListingPage::~ListingPage() {
  if (LumoClientWindow::focusedpage == this) LumoClientWindow::focusedpage = nullptr;
  view.reset();
  window.reset();
}

std::string ListingPage::listingFileName() {
  ND_File* file = DDSModel::filePtr();
  if (!file || !file->listingName || !*file->listingName) return std::string();
  const std::string name = plat::toLinuxPath(file->listingName);
  // Made only when no file of that name exists (never one written over).
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return name;
  std::string lines;
  for (unsigned id : {22u, 23u}) {
    IString text;
    try {
      text = RString(id, "ddsmessages.dll");
    } catch (const IException&) {
    }
    // The texts' first character is their severity mark.
    lines += (text.str().size() > 1 ? text.str().substr(1) : std::string()) + "\n";
  }
  const bool written = ::write(fd, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
  if (::close(fd) != 0 || !written) {
    std::error_code ec;
    std::filesystem::remove(name, ec);
  }
  return name;
}

void ListingPage::reload() {
  view.reset();
  const std::string name = listingFileName();
  if (name.empty()) return;
  try {
    view = std::make_unique<IQuilletView>(name.c_str(), window.get());
  } catch (const IException&) {
    view.reset();
    return;
  }
  // The editor's LPATH takes the environment's in front unless it has it.
  IString editorPath;
  view->query("LPATH", editorPath);
  char environment[1024] = {};
  UtilGetEnv("LPATH", environment, sizeof environment - 1);
  auto folded = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  if (environment[0] && folded(editorPath.str()).find(folded(environment)) == std::string::npos)
    view->doit((std::string("SET LPATH ") + environment + ";" + editorPath.str()).c_str());
  setBrowseState(*view, true);
  view->doit("SSHOW");
}

// ---- entries the error list binds by name --------------------------------------------------

extern "C" SourceEditViewX* GetSEV(void*) {
  auto* frame = dynamic_cast<LumoWindow*>(CommonView::frame());
  auto* client = frame ? dynamic_cast<FrameClient*>(frame->clientWindowPtr()) : nullptr;
  return client ? client->sourceView() : nullptr;
}

extern "C" int SEVDoIt(SourceEditViewX* page, IString command) {
  if (!page) page = GetSEV(nullptr);
  return page ? page->doit(command) : -1;
}

extern "C" IString& SEVQueryIt(SourceEditViewX* page, const char* name, IString& value) {
  if (!page) page = GetSEV(nullptr);
  value = page ? page->query(name) : IString();
  return value;
}

extern "C" void SEVFlipTo(SourceEditViewX* page) {
  if (!page) page = GetSEV(nullptr);
  if (page) page->flipTo();
}
