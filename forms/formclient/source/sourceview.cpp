/*
 * Shows the design as source text, lets the user edit that text and hands it back to the design; a
 * second page shows the listing. The source page generates a work file in its private folder and
 * opens a read-only view on it, and a refresh repeats both steps. Editing moves the view to a
 * checkpoint file and lifts the read-only settings; returning saves the text to a checkpoint,
 * restores those settings and notifies the frame by a posted message. The client's edit mode state
 * decides which of these steps may run. The exported functions at the end reach the same page
 * through the frame.
 */
#include "forms/formclient/source/sourceview.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "base/toolbase.h"
#include "forms/formclient/client/frameclient.h"
#include "forms/formclient/containers/room.h"
#include "forms/formclient/client/lowerpages.h"
#include "forms/formclient/client/workbook.h"
#include "forms/formclient/design/room.h"
#include "forms/formmodel/filenode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"
#include "forms/formshell/lumowindow.h"
#include "forms/formshell/strings.h"
#include "forms/formshell/sourcefile.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/formworkspace/sourcerequests.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/win/paths.h"
#include "platform/win/exports.h"

namespace {

// Frame messages of the work file: being written, and shown anew.
constexpr unsigned kWritingSource = 11384, kSourceRefreshed = 11385;

// The editor's commands of the source page's own items.
struct SourceItem {
  unsigned long id;
  const char* command;
};
// One fixed command for each id. The automatic syntax check is not in the table because its
// command depends on the present value; commandToExecute handles it apart.
constexpr SourceItem kSourceItems[] = {
    {SourceEditView::copyBlock, "QV_COPY"},
    {SourceEditView::overlayBlock, "QV_OVERLAY"},
    {SourceEditView::moveBlock, "QV_MOVE"},
    {SourceEditView::deleteBlock, "QV_DELETE"},
    {SourceEditView::goToDate, "QV_DATE"},
    {SourceEditView::prompt, "ZOLSLX Prompt"},
    {SourceEditView::insertPrompt, "ZOLSLX InsertPrompt"},
    {SourceEditView::filterDate, "dialog filterdate"},
    {SourceEditView::showAll, "set include "},
    {SourceEditView::showComments, "set include COMMENT"},
    {SourceEditView::showFileKeywords, "set include FILEKWD"},
    {SourceEditView::showRecords, "set include REC"},
    {SourceEditView::showRecordKeywords, "set include RECKWD"},
    {SourceEditView::showFields, "set include FLD"},
    {SourceEditView::showKeys, "set include KEY"},
};

// The editor's document type of the open file's kind.
const char* documentType() {
  // For a kind outside these five the answer is null, which newView passes on to the editor as it
  // is.
  switch (DDSModel::ddsType()) {
    case DDS_DSPF: return "DSPF400";
    case DDS_PRTF: return "PRTF400";
    case DDS_PF: return "PF400";
    case DDS_LF: return "LF400";
    case DDS_ICF: return "ICFF400";
    default: return nullptr;
  }
}

SourceFilex* designSource() {
  auto* frame = dynamic_cast<LumoWindow*>(CommonView::frame());
  return frame ? frame->getSource() : nullptr;
}

int isPrefixedSource() {
  // Without a source the answer is 0. The generator, the view's formats and the date items all
  // follow this one answer, so that the written text and the way it is shown agree.
  SourceFilex* source = designSource();
  return source && source->isPrefixed() ? 1 : 0;
}

// A file name as the editor takes it: in double quotes, a quote inside
// written twice, so that a name with blanks stays one word.
std::string editorFileName(const std::string& file) {
  // For example, my "a".dds becomes "my ""a"".dds".
  std::string quoted = "\"";
  for (char c : file) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The editor's save of the shown text into a file.
IString saveCommand(const std::string& file) { return IString("SAVE " + editorFileName(file)); }

// A new folder of the page's own, for this user only; empty when none.
plat::Temporary privateFolder() {
  char folder[1024] = {};
  // One byte less than the buffer is offered; as the array starts out zeroed, the name stays
  // terminated even when it fills the space.
  UtilGetTmpDir(folder, sizeof folder - 1);
  std::string dir = plat::toLinuxPath(folder);
  std::error_code ec;
  // The system's temporary folder stands in when the tool has none set.
  if (dir.empty()) dir = std::filesystem::temp_directory_path(ec).string();
  try {
    return plat::Temporary::make(dir, "dsgn", plat::Temporary::Kind::Folder);
  } catch (const plat::Error&) {
    // An empty result leaves the page without a work file name: generateWorkFile then answers 0
    // and openView opens nothing.
    return plat::Temporary();
  }
}


}  // namespace

// A dot counts as the start of an extension only after the last slash. So /d/source.dds gives
// /d/source.CHK, while /a.b/source gives /a.b/source.CHK and the folder's name is not cut.
std::string SourceEditView::checkpointNameFor(const std::string& workFile) {
  const std::size_t slash = workFile.find_last_of("/\\");
  const std::size_t dot = workFile.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? workFile.substr(0, dot) : workFile) + ".CHK";
}

// The order matters: the editor's window must exist before openView puts a view into it, the work
// file must be written before it is opened, and the buttons must be added before placeTextWindow
// counts their columns.
SourceEditView::SourceEditView(unsigned long id, IWindow* parent, FrameClient& owner, ErrorListPage* errorList)
    : RefreshableQuillet(id, parent, parent, true),
      client(owner),
      errors(errorList),
      edit(editCommand, this, this, IRectangle(), RString::orEmpty(editCommand)),
      back(returnCommand, this, this, IRectangle(), RString::orEmpty(returnCommand)) {
  changesAtLoad = DDSModel::changes();
  window = std::make_unique<IQuilletWindow>(id, this, this);
  folderHeld = privateFolder();
  folder = folderHeld.path().string();
  // The page's files have fixed names inside its private folder.
  if (!folder.empty()) work = (std::filesystem::path(folder) / "source.dds").string();
  generateWorkFile();
  openView();
  addToolButton(&edit);
  addToolButton(&back);
  // The page starts by showing the design, so there is no edit to return from yet.
  back.disable();
  placeTextWindow(window.get());
  addFlyOverButton(&edit, editCommand);
  addFlyOverButton(&back, returnCommand);
}

// The view is closed before the window it draws in, and the folder is removed last, once the
// editor no longer shows a file from it.
SourceEditView::~SourceEditView() {
  if (LumoClientWindow::focusedpage == this) LumoClientWindow::focusedpage = nullptr;
  dropView();
  window.reset();
  folderHeld.remove();
}

int SourceEditView::generateWorkFile() {
  generated = 0;
  if (work.empty()) return 0;
  CommonView::displayFrameMessage(RString::orEmpty(kWritingSource));
  // The design goes to a new file beside the work file, which then takes
  // its place: a failed write leaves the text shown before.
  const std::string next = work + ".new";
  // O_TRUNC empties a leftover of an earlier attempt, O_NOFOLLOW refuses a symbolic link in its
  // place, and 0600 keeps the text readable by this user only.
  const int fd = ::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
  std::FILE* out = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  // When fdopen fails it does not take over the descriptor, which must then be closed by hand.
  if (!out && fd >= 0) ::close(fd);
  int written = 0;
  if (out) {
    written = GenSource(DDSModel::filePtr(), out, 1, isPrefixedSource(), 0);
    // Buffered text may reach the disk only at the close, so a full disk can show up here; the
    // file then counts as not written.
    if (std::fclose(out) != 0) written = 0;
  }
  std::error_code ec;
  // Both names are in the same folder, so the rename replaces the old work file in one step and no
  // half-written text is seen under its name.
  if (written == 1) std::filesystem::rename(next, work, ec);
  if (written != 1 || ec) {
    // The error code is reused just to keep the clean-up from throwing; the answer is 0 either
    // way.
    std::filesystem::remove(next, ec);
    return 0;
  }
  generated = 1;
  return 1;
}

void SourceEditView::newView(const std::string& file) {
  const int prefixed = isPrefixedSource();
  // The old view goes first: closing it empties the window.
  dropView();
  // The last two arguments are the formats of the number and date columns and are given for
  // prefixed source alone.
  setView(std::make_unique<IQuilletView>(editorFileName(file).c_str(), window.get(), documentType(),
                                         IQuilletView::defaultProfileOpts, nullptr, 1,
                                         prefixed ? "999999XXXXXX" : nullptr, prefixed ? "999999 XX/XX/XX" : nullptr));
  const std::string classes = query("CLASSES").str();
  // MESSAGE is added only when it is missing, and the present classes are sent along with it: "A
  // B" becomes "A B MESSAGE". A repeated call on the same list therefore adds no duplicate.
  if (classes.find("MESSAGE") == std::string::npos) {
    doit(IString("MACRO MFOPRF"));
    doit(IString("SET CLASSES " + classes + " MESSAGE"));
  }
  for (const char* step : {"MACRO MFOPRF", "SET PROTECT MESSAGE", "SET HIGHLIGHT MESSAGE", "TRIGGER FULLPARSE"})
    doit(IString(step));
  SourceFilex* source = designSource();
  // The limit follows the record length of the source, or 80 when the frame has no source.
  doit(IString("SET TEXTLIMIT " + (source ? source->qryLRECLasString() : IString("80")).str()));
}

// Besides starting the full parse this makes the view read-only and hides its extra lines. Code
// that wants an editable view must call editSettings afterwards, never before.
void SourceEditView::parse() {
  for (const char* step : {"TRIGGER FULLPARSE", "SET BROWSE ON", "SET READONLY ON", "SET RULER OFF",
                           "SET COMMANDLINE OFF", "SET MESSAGELINE OFF", "SET STATUSLINE OFF", "SET PREFIXSHOW OFF",
                           "SET ACTION.ENTER OPENLINE"})
    doit(IString(step));
}

void SourceEditView::openView() {
  if (!work.empty()) menuStep([&] {
      newView(work);
      parse();
      setBrowseState(*view(), true);
    });
  // Clears the message that generateWorkFile put up, also when no view was opened.
  CommonView::displayFrameMessage(IString());
}

// The four lines go opposite to the browse state: on sends COMMANDLINE OFF, off sends COMMANDLINE
// ON. The ruler is switched off with on, but off does not bring it back. It takes the view as an
// argument, so both the source page and the listing page can use it.
void setBrowseState(IQuilletView& view, bool on) {
  const char* state = on ? "ON" : "OFF";
  view.doit((std::string("SET BROWSE ") + state).c_str());
  view.doit((std::string("SET READONLY ") + state).c_str());
  for (const char* line : {"COMMANDLINE", "MESSAGELINE", "STATUSLINE", "PREFIXSHOW"})
    view.doit((std::string("SET ") + line + (on ? " OFF" : " ON")).c_str());
  if (on) view.doit("SET RULER OFF");
  view.doit(on ? "SET ACTION.Esc alarm" : "SET ACTION.Esc");
}

void SourceEditView::flipTo() {
  // The workbook keeps its tabs in the edit mode: the source is on its own.
  if (Workbook* book = client.rightUpper()) book->turnToWindow(this);
  doit(IString("SSHOW"));
}

// A doubtful answer counts as a change: empty or non-numeric text gives 1, as does "3", and only a
// number equal to zero gives 0. This leans the opposite way from isCountAboveZero, which answers 0
// when in doubt, so the two are not interchangeable.
int SourceEditView::hasChanges() {
  const std::string answer = query("changes").str();
  return !answer.empty() && answer.find_first_not_of("0123456789") == std::string::npos && std::atol(answer.c_str()) == 0
             ? 0
             : 1;
}

// The text is saved twice, so that the page's work file holds the same text as the user's file.
void SourceEditView::saveAs(const IString& fileName) {
  doit(saveCommand(fileName.str()));
  doit(saveCommand(work));
  doit(IString("SSHOW"));
}

// Takes back the read-only settings that parse made. beginEdit passes true to redirect the exit
// and quit commands; editFile passes false and leaves them alone.
void SourceEditView::editSettings(bool synonyms) {
  for (const char* step : {"SET BROWSE OFF", "SET READONLY OFF", "SET COMMANDLINE ON", "SET MESSAGELINE ON",
                           "SET STATUSLINE ON", "SET PREFIXSHOW ON"})
    doit(IString(step));
  if (!synonyms) {
    doit(IString("SET ACTION.Esc alarm"));
    return;
  }
  // Exit and quit go to the DDS editor parser, which ends the edit mode.
  for (const char* step : {"SET ACTION.esc Primitive TOGGLECOMMAND", "SET SYNONYM.EXIT ZOLSLX YX",
                           "SET SYNONYM.QUIT ZOLSLX YQ", "SET SYNONYM.QQUIT ZOLSLX YQQ"})
    doit(IString(step));
}

void SourceEditView::editFile(const IString& fileName) {
  WaitPointer wait;
  edit.disable();
  if (refreshButton()) refreshButton()->disable();
  flipTo();
  // The client is told to enter the source view only if it is not already in the edit mode.
  if (client.editModeState(0) == 0) client.pageToExecuteThis(enterSourceView);
  menuStep([&] {
    newView(fileName.str());
    // The work file takes over the opened file's text while the view stays on that file.
    doit(saveCommand(work));
    // parse switches the view to read-only and editSettings lifts that again; in the reverse order
    // the text could not be edited.
    parse();
    editSettings(false);
  });
  back.enable();
  showAndFocus();
}

int SourceEditView::reload(int) {
  changesAtLoad = DDSModel::changes();
  int written = 0;
  // In the edit mode nothing is generated, because a new view would discard what the user has
  // typed; the answer is then 0.
  if (client.editModeState(0) == 0) {
    menuStep([&] {
      dropView();
      written = generateWorkFile();
      if (written == 1) {
        CommonView::displayFrameMessage(RString::orEmpty(kSourceRefreshed));
        openView();
        focusEditorWindow();
      }
    });
  }
  CommonView::displayFrameMessage(IString());
  return written;
}

// Needs an open view and the design mode, otherwise it answers 0 and changes nothing. The text to
// edit comes from one of three places: a text returned earlier, the text on display when the
// design is unchanged, or else the checkpoint file the source has just made.
int SourceEditView::beginEdit() {
  if (!view() || client.editModeState(0)) return 0;
  CommonView::enableUndoButton(1);
  WaitPointer wait;
  CommonView::selectNotify(MNotifier::LostFocus, nullptr);
  CommonView::selectNotify(MNotifier::GotFocus, nullptr);
  edit.disable();
  if (refreshButton()) refreshButton()->disable();
  SourceFilex* source = designSource();
  // Stays false unless the displayed text itself became the checkpoint; the error list is then
  // refilled further down with an empty events file name.
  bool saved = false;
  menuStep([&] {
    if (!source) return;
    source->makeDesignEditChkPt();
    CommonView::undoStack.removeAll();
    std::string name = IString(source->qryDesignEditChkPtName()).str();
    // A text returned before that the design could not take is edited
    // again, not lost.
    std::error_code ec;
    // checkpoint is set only by an earlier successful return. If that file has since gone, the
    // source's own checkpoint name is used.
    const bool returnedBefore = !checkpoint.empty() && std::filesystem::is_regular_file(checkpoint, ec);
    if (returnedBefore) name = checkpoint;
    if (name.empty()) return;
    // An unchanged design's text is the one shown: it is what gets edited.
    if (!returnedBefore && source->isUnchanged() == 1) {
      // The save has to happen here, while the old view is still open, since newView closes it.
      doit(saveCommand(name));
      saved = true;
    }
    newView(name);
    // Brings the work file level with the text that is now being edited.
    doit(saveCommand(work));
  });
  if (!saved) fillErrorList(std::string());
  client.pageToExecuteThis(enterSourceView);
  // The same pair as in editFile: read-only first, then the settings that allow typing and
  // redirect the exit commands.
  parse();
  editSettings(true);
  back.enable();
  // Posted, so the frame handles it from its event loop after this method has finished its own
  // changes.
  if (IWindow* frame = client.parent()) frame->postEvent(LumoWindow::sourceEditBegins, 0, 0);
  // What the user types now goes to the editor.
  showAndFocus();
  return 1;
}

int SourceEditView::returnToDesign() {
  if (!view() || !client.editModeState(0)) return 0;
  CommonView::enableUndoButton(0);
  // The name comes from the work file, source.dds giving source.CHK in the private folder, and not
  // from the name the source supplied for beginEdit.
  const std::string name = checkpointNameFor(work);
  // The edited text goes to the checkpoint file; the frame loads it. A text
  // that cannot be written keeps the edit mode: nothing typed is lost.
  if (work.empty() || doit(saveCommand(name)) != 0) {
    CommonView::displayFrameMessage(query("LASTMSG"));
    return 0;
  }
  SourceFilex* source = designSource();
  try {
    if (source) source->makeEditDesignChkPt(IString(name.c_str()));
  } catch (const IException& e) {
    showInFrame(e);
    // Leaves before the view is made read-only and before the client leaves the edit mode, so the
    // user can go on editing.
    return 0;
  }
  // Remembered only after the source has accepted the file; the next beginEdit opens this text if
  // the file is still there.
  checkpoint = name;
  // The edit mode ends here: the design the frame rebuilds from the
  // checkpoint is shown read-only again.
  parse();
  // Repeats the read-only switches of parse and also sets the Esc key, which parse does not touch
  // and editSettings had redirected.
  setBrowseState(*view(), true);
  back.disable();
  edit.enable();
  if (refreshButton()) refreshButton()->enable();
  client.leaveSourceView();
  if (IWindow* frame = client.parent()) frame->postEvent(LumoWindow::sourceEditEnds, 0, 0);
  return 1;
}

void SourceEditView::fillErrorList(const std::string& eventsFile) {
  if (errors) errors->show(this, eventsFile);
}

void SourceEditView::verify() {
  doit(IString(client.editModeState(0) == 0 ? "ZOLSLX Do it now, eh?" : "ZOLSLX Go for it!"));
  ND_File* file = DDSModel::filePtr();
  const std::string listing = file && file->listingName ? file->listingName : "";
  // The events file's name is derived from the listing's. Without a file or a listing name the
  // error list gets an empty name.
  fillErrorList(listing.empty() ? std::string() : eventsFileNameFor(plat::toLinuxPath(listing)));
}

bool SourceEditView::commandToExecute(unsigned long command) {
  if (!view()) return true;
  switch (command) {
    case refreshId: case refreshCommand: {
      WaitPointer wait;
      // reload can leave the page without a view, which is why the view is tested once more before
      // the closing SSHOW.
      reload(1);
      break;
    }
    case editCommand: beginEdit(); break;
    case returnCommand: returnToDesign(); break;
    case autoSyntax: {
      // Read before the check command runs and then flipped: "1" becomes 0, while any other
      // answer, an empty one included, becomes 1.
      const std::string on = query("GLOBAL.DDS_AUTO_SYNTAX").str();
      doit(IString("ZOLSLX CintaxCheck"));
      doit(IString(on == "1" ? "set GLOBAL.DDS_AUTO_SYNTAX 0" : "set GLOBAL.DDS_AUTO_SYNTAX 1"));
      break;
    }
    default: {
      const SourceItem* item = nullptr;
      for (const SourceItem& each : kSourceItems)
        if (each.id == command) item = &each;
      // Unknown numbers go to the base class and return from here, so the closing SSHOW below is
      // not sent for them.
      if (!item) return RefreshableQuillet::commandToExecute(command);
      doit(IString(item->command));
      break;
    }
  }
  // Every command the page runs itself ends with the editor showing its window.
  if (view()) doit(IString("SSHOW"));
  return true;
}

bool SourceEditView::updateEditMenu(IMenu& menu) {
  // Comes first, because the items below are added to the menu it sets up.
  RefreshableQuillet::updateEditMenu(menu);
  const bool editMode = client.editModeState(0) == 1;
  const int prefixed = isPrefixedSource();
  const int selection = hasSelection();
  auto add = [&menu](unsigned long id, unsigned long under) {
    menuStep([&] { LumoMenu::addItemToMenu(menu, static_cast<LumoMenu::menuId>(id), static_cast<LumoMenu::menuId>(under), 0, 0, 0); });
  };
  if (editMode) {
    for (unsigned long id : {overlayBlock, moveBlock, deleteBlock, copyBlock}) add(id, markCascade);
    add(goToDate, goToCascade);
    menuStep([&] { LumoMenu::addSeparatorToMenu(menu, 0); });
    add(prompt, 0);
    add(insertPrompt, 0);
    if (!selection)
      disableItems(menu, {overlayBlock, moveBlock, deleteBlock});
  } else {
    add(goToDate, goToCascade);
  }
  // Both branches above add the date item, so it can be greyed here for either mode; source
  // without the prefix has no date column to search.
  if (!prefixed) menuStep([&] { menu.disableItem(goToDate); });
  return true;
}

bool SourceEditView::updateViewMenu(IMenu& menu) {
  RefreshableQuillet::updateViewMenu(menu);
  const bool editMode = client.editModeState(0) == 1;
  auto add = [&menu](unsigned long id, unsigned long under) {
    menuStep([&] { LumoMenu::addItemToMenu(menu, static_cast<LumoMenu::menuId>(id), static_cast<LumoMenu::menuId>(under), 0, 0, 0); });
  };
  // The submenu must be there before the items that name it as their parent.
  menuStep([&] { menu.addSubmenu(include, RString::orEmpty(include)); });
  add(filterDate, 0);
  add(showAll, 0);
  if (editMode) {
    add(autoSyntax, 0);
    // The tick shows the editor's own value, the same one that commandToExecute flips, so there is
    // no copy of it to keep in step.
    if (query("GLOBAL.DDS_AUTO_SYNTAX").str() == "1") menuStep([&] { menu.checkItem(autoSyntax); });
  }
  for (unsigned long id : {showComments, showFileKeywords, showRecords, showRecordKeywords, showFields}) add(id, include);
  if (DDSModel::isPF() == 1) add(showKeys, include);
  // 5494 is the filter-by-selection item that the base class has just added; its name is local to
  // the other source file, hence the bare number.
  if (!hasSelection()) menuStep([&] { menu.disableItem(5494); });
  if (!isPrefixedSource()) menuStep([&] { menu.disableItem(filterDate); });
  return true;
}

// ---- listing page ----------------------------------------------------------------------------

ListingPage::ListingPage(unsigned long id, IWindow* parent, IWindow* owner) : RefreshableQuillet(id, parent, owner, false) {
  // The window is made before reload, which opens a view in it. As there are no tool buttons, the
  // text takes a single column.
  window = std::make_unique<IQuilletWindow>(id, this, this);
  placeTextWindow(window.get());
  reload();
}

ListingPage::~ListingPage() {
  if (LumoClientWindow::focusedpage == this) LumoClientWindow::focusedpage = nullptr;
  // As on the source page, the view closes before its window is freed.
  dropView();
  window.reset();
}

std::string ListingPage::listingFileName() {
  ND_File* file = DDSModel::filePtr();
  if (!file || !file->listingName || !*file->listingName) return std::string();
  const std::string name = plat::toLinuxPath(file->listingName);
  // Made only when no file of that name exists (never one written over).
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  // Usually the file is already there, and its own content is what gets shown. Other failures also
  // return the name and are left to reload, where opening the view may fail.
  if (fd < 0) return name;
  // A text that cannot be loaded, or that has only its mark, still adds a line break, so the new
  // file has two lines in any case.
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
  // A short write or a failing close removes the file again. A partial one would otherwise be
  // taken for an existing listing the next time.
  const bool written = ::write(fd, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
  if (::close(fd) != 0 || !written) {
    std::error_code ec;
    std::filesystem::remove(name, ec);
  }
  return name;
}

int ListingPage::reload(int) {
  // The old view goes first, since closing it later would empty the window under the new one.
  dropView();
  const std::string name = listingFileName();
  if (name.empty()) return 0;
  try {
    setView(std::make_unique<IQuilletView>(editorFileName(name).c_str(), window.get()));
  } catch (const IException&) {
    // The page is left without a view, and its commands then answer -1 until a later reload
    // succeeds.
    dropView();
    return 0;
  }
  // The editor's LPATH takes the environment's in front unless it has it.
  IString editorPath;
  query("LPATH", editorPath);
  char environment[1024] = {};
  UtilGetEnv("LPATH", environment, sizeof environment - 1);
  auto folded = [](std::string text) {
    // toupper is undefined for negative values, and a plain char above 127 may be negative, hence
    // the cast.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  // The comparison ignores case and looks for the whole text. With /a in the environment and /b in
  // the editor, /a;/b is set; on the next reload /a is found and nothing is put in front again.
  if (environment[0] && folded(editorPath.str()).find(folded(environment)) == std::string::npos)
    doit(IString(std::string("SET LPATH ") + environment + ";" + editorPath.str()));
  setBrowseState(*view(), true);
  doit(IString("SSHOW"));
  return 1;
}

// ---- entries the error list binds by name --------------------------------------------------

extern "C" PLAT_EXPORT SourceEditViewX* GetSEV() {
  // Each missing link, whether no frame, another kind of frame or no client, ends in null, which
  // the three functions below test for.
  auto* frame = dynamic_cast<LumoWindow*>(CommonView::frame());
  auto* client = frame ? dynamic_cast<FrameClient*>(frame->clientWindowPtr()) : nullptr;
  return client ? client->sourceView() : nullptr;
}

// A null page stands for the current source page; -1 means that there is none, the same answer the
// page gives without a view.
extern "C" PLAT_EXPORT int SEVDoIt(SourceEditViewX* page, const IString& command) {
  if (!page) page = GetSEV();
  return page ? page->doit(command) : -1;
}

// The returned reference is the caller's own value, unchanged when no page is found.
extern "C" PLAT_EXPORT IString& SEVQueryIt(SourceEditViewX* page, const char* name, IString& value) {
  if (!page) page = GetSEV();
  if (page) page->query(name, value);
  return value;
}

extern "C" PLAT_EXPORT void SEVFlipTo(SourceEditViewX* page) {
  if (!page) page = GetSEV();
  if (page) page->flipTo();
}
