// The project options dialog: cache and history, batch settings, local
// directory, job description, server, build scope and search path.
#include <filesystem>
#include <system_error>

#include "base/toolbase.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/gui/iresourceid.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "workbench/listdialogs/openhelper.h"
#include "platform/win/paths.h"
#include "workbench/listdialogs/internal.h"
#include "workbench/listdialogs/listdialogs.h"
#include "workbench/listdialogs/plmids.h"

using namespace listdialogs;

namespace {

// The constructor reaches the three pages as kPage1 + i, so their ids must stay consecutive and in
// page order; each id serves both as the window id of a page and as the string id of its tab text.
constexpr unsigned long kTemplate = plmid::optionsDialog::kPage;
constexpr unsigned long kPage1 = plmtext::kProjectOptionsDialogGeneral, kPage2 = plmtext::kBatchAndServer,
                        kPage3 = plmtext::kBuild;
// Most of these ids do double duty: the helpers pass the same number as window id and to
// dialogString for the text. The three history buttons count up from kShowCurrent and the four
// scope buttons from kScope0, so neither run may have a gap.
constexpr unsigned long kUseCache = plmtext::kKeepCacheHostLists, kShowGroup = plmtext::kShowHistory,
                        kShowCurrent = plmtext::kCurrentActions, kShowCumulative = plmtext::kCumulativeActions,
                        kShowAll = plmtext::kAllActions, kBatchGroup = plmtext::kBatchWork,
                        kReplace = plmtext::kReplaceExistingObjects, kBatchComp = plmtext::kCompileInBatch,
                        kBatchRun = plmtext::kRunInBatch, kDirGroup = plmtext::kLocalDirectory,
                        kDirLabel = plmtext::kDirectoryLocalCopies, kDir = 3520,
                        kJobGroup = plmtext::kJobDescriptionBatchWork, kJobLabel = plmtext::kProjectOptionsDialogName,
                        kJob = 3523, kJobLibLabel = plmtext::kLibrary, kJobLib = 3525,
                        kServerGroup = plmtext::kHostServer, kServer = 3528, kScopeGroup = plmtext::kBuildScope,
                        kScope0 = plmtext::kNormal, kPathGroup = 3534, kPathLabel = plmtext::kSearchPath, kPath = 3536;
// errorMessage puts the directory in place of a %1 in this text.
constexpr unsigned long kCreateDirectoryQuestion = plmtext::kDirectoryDoesNotExistCreate;
constexpr unsigned long kJobListTitle = plmtext::kChooseHost;

}  // namespace

// Widens a label by adding blanks to its end, at most 59 whatever the count. The job library label
// gets three, which pushes out the label column of its group.
void widenLabel(IStaticText* label, unsigned count) {
  label->setText(label->text() + IString(std::string(std::min(count, 59u), ' ')));
}

// Plain pointers for access only: the constructor hands the windows it makes to owned_, and the
// destructor drops them from there.
struct OptionsDialog::Controls {
  INotebook* notebook = nullptr;
  IMultiCellCanvas* pages[3] = {};
  ICheckBox* useCache = nullptr;
  // Button i stands for the record's SHOW value i + 1.
  IRadioButton* show[3] = {};
  ICheckBox* batchComp = nullptr;
  ICheckBox* batchRun = nullptr;
  ICheckBox* replace = nullptr;
  IEntryField* dir = nullptr;
  IComboBox* job = nullptr;
  IComboBox* jobLib = nullptr;
  IComboBox* server = nullptr;
  // Button i stands for the record's BUILDSCOPE value i, with no offset.
  IRadioButton* scope[4] = {};
  IComboBox* path = nullptr;
  // This group and the next are kept because each owns a push button, so the command handler has
  // to be attached to them and detached again.
  IMultiCellCanvas* jobGroup = nullptr;
  IMultiCellCanvas* dirGroup = nullptr;
};

// Passes a command's id on to the dialog and answers what handleCommand answers: true ends the
// processing, false leaves the command to others. The dialog must outlive its attachment to any
// window.
class OptionsCommandHandler : public ICommandHandler {
public:
  explicit OptionsCommandHandler(OptionsDialog* dialog) : dialog_(dialog) {}

protected:
  bool command(ICommandEvent& event) override { return dialog_->handleCommand(event.commandId()); }

private:
  OptionsDialog* dialog_;
};

// Builds the whole dialog and fills it from the options record. The record is kept by address,
// read here without a null check and written back by takeValues, so it must exist for as long as
// the dialog does. The font may be null as far as the pages are concerned.
OptionsDialog::OptionsDialog(ListWindow* owner, IFont* font, ProjectOptions* options,
                             LinkedListOfPtrsToStringKeys* listA, LinkedListOfPtrsToStringKeys* listB)
    : IFrameWindow(IResourceId(kTemplate, dialogLibrary()), owner),
      font_(font),
      options_(options),
      listA_(listA),
      listB_(listB),
      c_(std::make_unique<Controls>()) {
  handler_ = std::make_unique<OptionsCommandHandler>(this);
  setFrameIcon(this, kIconProject);
  // Comes first because the notebook is parent and owner of the pages, and the info area is needed
  // for the placing at the end.
  c_->notebook = beginNotebookFrame(this, kNotebookId, font_, owned_, infoArea_).notebook;

  for (int i = 0; i < 3; ++i) {
    auto* page = new IMultiCellCanvas(kPage1 + unsigned(i), c_->notebook, c_->notebook);
    owned_.emplace_back(page);
    // Columns 1 and 7 and rows 1 and 19 are margins that may grow, so spare room goes around the
    // groups and not between them. Groups belong in the cells inside that border.
    page->setColumnWidth(1, 10, true);
    page->setColumnWidth(7, 10, true);
    page->setRowHeight(1, 10, true);
    page->setRowHeight(19, 10, true);
    c_->pages[i] = page;
  }
  // A titled group: its title over its own grid of controls.
  auto group = [&](IMultiCellCanvas* page, unsigned long id, bool titled) {
    auto* g = new IMultiCellCanvas(id, page, page);
    owned_.emplace_back(g);
    // An untitled group never looks its id up as a text, so its id needs no string; kPathGroup is
    // such a plain number.
    if (titled) {
      auto* title = new IStaticText(0, g, g, IRectangle(), dialogString(id));
      owned_.emplace_back(title);
      IFont bold = title->font();
      bold.setBold();
      title->setFont(bold);
      // The title takes row 1, which is why the controls of a titled group start at row 2.
      g->addToCell(title, 1, 1, 4, 1);
    }
    return g;
  };
  auto label = [&](IMultiCellCanvas* g, unsigned long id, unsigned long col, unsigned long r) {
    auto* l = new IStaticText(id, g, g, IRectangle(), dialogString(id));
    owned_.emplace_back(l);
    g->addToCell(l, col, r);
    return l;
  };
  auto combo = [&](IMultiCellCanvas* g, unsigned long id, IComboBox::Kind kind,
                   std::initializer_list<const char*> items) {
    auto* b = new IComboBox(id, g, g, IRectangle(), kind);
    owned_.emplace_back(b);
    // Holds for every box made through this helper; a box that needs longer text must have its
    // limit set again afterwards.
    b->setLimit(10);
    for (const char* item : items) b->addAsLast(item);
    return b;
  };
  // Page 1: local directory, cache, history display.
  IMultiCellCanvas* p1 = c_->pages[0];
  c_->dirGroup = group(p1, kDirGroup, true);
  label(c_->dirGroup, kDirLabel, 1, 2);
  c_->dir = new IEntryField(kDir, c_->dirGroup, c_->dirGroup);
  owned_.emplace_back(c_->dir);
  c_->dir->setLimit(260);
  // Only the width is forced; the height stays what the field itself asks for.
  c_->dir->setMinimumSize(ISize(300, c_->dir->minimumSize().height()));
  c_->dirGroup->addToCell(c_->dir, 1, 3, 3, 1);
  auto* browse = new IPushButton(kCmdBrowse, c_->dirGroup, c_->dirGroup, IRectangle(),
                                 dialogString(kStringBrowse));
  owned_.emplace_back(browse);
  c_->dirGroup->addToCell(browse, 5, 3);
  c_->dirGroup->setColumnWidth(4, 8);
  c_->useCache = new ICheckBox(kUseCache, p1, p1, IRectangle(), dialogString(kUseCache));
  owned_.emplace_back(c_->useCache);
  IMultiCellCanvas* showGroup = group(p1, kShowGroup, true);
  for (int i = 0; i < 3; ++i) {
    c_->show[i] = new IRadioButton(kShowCurrent + unsigned(i), showGroup, showGroup, IRectangle(),
                                   dialogString(kShowCurrent + unsigned(i)));
    owned_.emplace_back(c_->show[i]);
    showGroup->addToCell(c_->show[i], 1, unsigned(i + 2));
  }
  // Page 2: batch flags, job description, server.
  IMultiCellCanvas* p2 = c_->pages[1];
  IMultiCellCanvas* batchGroup = group(p2, kBatchGroup, true);
  // The addresses of the three members let one loop create them. This array and batchIds are
  // parallel and must be changed together; their order is the order on the page.
  ICheckBox** batch[3] = {&c_->batchComp, &c_->batchRun, &c_->replace};
  const unsigned long batchIds[3] = {kBatchComp, kBatchRun, kReplace};
  for (int i = 0; i < 3; ++i) {
    *batch[i] = new ICheckBox(batchIds[i], batchGroup, batchGroup, IRectangle(),
                              dialogString(batchIds[i]));
    owned_.emplace_back(*batch[i]);
    batchGroup->addToCell(*batch[i], 1, unsigned(i + 2));
  }
  c_->jobGroup = group(p2, kJobGroup, true);
  label(c_->jobGroup, kJobLabel, 1, 2);
  c_->job = combo(c_->jobGroup, kJob, IComboBox::dropDown, {"*USRPRF"});
  c_->jobGroup->addToCell(c_->job, 3, 2);
  widenLabel(label(c_->jobGroup, kJobLibLabel, 1, 3), 3);
  c_->jobLib = combo(c_->jobGroup, kJobLib, IComboBox::dropDown, {"*LIBL", "*CURLIB"});
  c_->jobGroup->addToCell(c_->jobLib, 3, 3);
  c_->jobGroup->setColumnWidth(2, 8);
  auto* jobList = new IPushButton(kCmdList, c_->jobGroup, c_->jobGroup, IRectangle(),
                                  dialogString(kStringList));
  owned_.emplace_back(jobList);
  c_->jobGroup->setColumnWidth(4, 8);
  c_->jobGroup->addToCell(jobList, 5, 3);
  IMultiCellCanvas* serverGroup = group(p2, kServerGroup, true);
  label(serverGroup, kServerLabel, 1, 2);
  c_->server = combo(serverGroup, kServer, IComboBox::readOnlyDropDown, {});
  serverGroup->addToCell(c_->server, 3, 2);
  serverGroup->setColumnWidth(2, 8);
  // Page 3: build scope, search path.
  IMultiCellCanvas* p3 = c_->pages[2];
  IMultiCellCanvas* scopeGroup = group(p3, kScopeGroup, true);
  for (int i = 0; i < 4; ++i) {
    c_->scope[i] = new IRadioButton(kScope0 + unsigned(i), scopeGroup, scopeGroup, IRectangle(),
                                    dialogString(kScope0 + unsigned(i)));
    owned_.emplace_back(c_->scope[i]);
    scopeGroup->addToCell(c_->scope[i], 1, unsigned(i + 2));
  }
  // Without a title the label can sit in row 1.
  IMultiCellCanvas* pathGroup = group(p3, kPathGroup, false);
  label(pathGroup, kPathLabel, 1, 1);
  c_->path = combo(pathGroup, kPath, IComboBox::dropDown, {"QDFT", "*DFT"});
  pathGroup->addToCell(c_->path, 3, 1);
  pathGroup->setColumnWidth(2, 8);

  // The values of the record.
  c_->useCache->select(options_->USECACHE != 0);
  c_->batchComp->select(options_->BATCHCOMP != 0);
  c_->batchRun->select(options_->BATCHRUN != 0);
  c_->replace->select(options_->REPLACE != 0);
  // SHOW counts from 1. For a value outside 1 to 3 no button is chosen here, and takeValues then
  // keeps that value unless the user picks one.
  if (options_->SHOW >= 1 && options_->SHOW <= 3) c_->show[options_->SHOW - 1]->select();
  if (options_->BUILDSCOPE <= 3) c_->scope[options_->BUILDSCOPE]->select();
  c_->dir->setText(options_->LOCALDIR);
  const IString job = options_->BATCHJOB;
  // Positions count from 1 and 0 means not found. "QGPL/NIGHTLY" gives slash 5, so the name is the
  // text from 6, "NIGHTLY", and the library the first 4 characters, "QGPL". Without a slash the
  // whole text is the name.
  const unsigned slash = job.indexOf('/');
  c_->job->setText(slash ? job.subString(slash + 1) : job);
  c_->jobLib->setText(slash >= 2 ? job.subString(1, slash - 1) : IString());
  ServerChoiceList servers(0, 1, 0, 0);
  fillServerBox(servers, c_->server);
  // The server is looked up without regard to case, and the last match counts. If there is none,
  // the first entry is selected, and that is then the one OK takes.
  unsigned long match = IBaseListControl::notFound;
  for (unsigned long i = 0; i < c_->server->count(); ++i)
    if (plat::equalsNoCase(c_->server->itemText(i).str(), options_->SERVER.str())) match = i;
  c_->server->select(match == IBaseListControl::notFound ? 0 : match);
  c_->path->setText(options_->SEARCHPATH);

  // Places.
  p1->addToCell(c_->dirGroup, 2, 2, 3, 1);
  p1->addToCell(c_->useCache, 2, 6, 3, 1);
  p1->addToCell(showGroup, 2, 10, 3, 4);
  // The last two numbers are the column and row spans: this group covers rows 2 to 5, the job
  // group 8 to 11 and the server group 14 to 15. A control added to a group may need a larger span
  // here.
  p2->addToCell(batchGroup, 2, 2, 3, 4);
  p2->addToCell(c_->jobGroup, 2, 8, 3, 4);
  p2->addToCell(serverGroup, 2, 14, 3, 2);
  p3->addToCell(scopeGroup, 2, 2, 3, 5);
  p3->addToCell(pathGroup, 2, 9, 3, 2);
  for (int i = 0; i < 3; ++i) {
    // The font goes on before the size is taken, since the space the texts need depends on it.
    if (font_) c_->pages[i]->setFont(*font_);
    c_->pages[i]->setMinimumSize(c_->pages[i]->minimumSize());
    c_->notebook->addLastPage({dialogString(kPage1 + unsigned(i)), IString()}, c_->pages[i]);
  }
  // The notebook's minimum size is asked for only now that all its pages are in it.
  placeNotebook(this, c_->notebook, font_, *infoArea_, IPoint(300, 100), c_->notebook->minimumSize());
  // Browse and List are owned by their groups, not by the frame, so the handler listens at those
  // groups as well. A command button in another group would need the same, with its counterpart in
  // the destructor.
  handler_->handleEventsFor(this);
  handler_->handleEventsFor(c_->jobGroup);
  handler_->handleEventsFor(c_->dirGroup);
}

// The handler is detached from the same three windows the constructor attached it to, while they
// still exist; only then are the windows dropped.
OptionsDialog::~OptionsDialog() {
  handler_->stopHandlingEventsFor(this);
  handler_->stopHandlingEventsFor(c_->jobGroup);
  handler_->stopHandlingEventsFor(c_->dirGroup);
  dropWindows(infoArea_, owned_);
}

INotebook* OptionsDialog::notebook() const { return c_->notebook; }
IString OptionsDialog::infoText() const { return infoArea_->inactiveText(); }

bool OptionsDialog::handleCommand(unsigned long commandId) {
  switch (commandId) {
    case kCmdOK:
      result_ = kCmdOK;
      // The answer is not passed on: the command counts as handled even when a missing entry keeps
      // the dialog open.
      takeValues(true);
      return true;
    case kCmdCancel:
      result_ = kCmdCancel;
      dismiss(kCmdCancel);
      return true;
    case kCmdBrowse: {
      IString directory, name;
      // Only the directory of the chosen file is used. When nothing is chosen the field keeps its
      // text.
      if (browseLocalFile(this, stripped(c_->dir->text()), directory, name))
        c_->dir->setText(directory);
      return true;
    }
    case kCmdList:
      listJobDescriptions();
      return true;
    default:
      return false;
  }
}

// Lets the user pick a job description from the host. What is in the two boxes becomes the start
// name of the list: an empty library and "NIGHT" give "QGPL/NIGHT*". The choice is split back into
// the boxes and reaches the record only through takeValues.
void OptionsDialog::listJobDescriptions() {
  IFileTarsinDialog::Settings settings;
  IString library = stripped(c_->jobLib->text());
  if (library.empty()) library = "QGPL";
  IString name = stripped(c_->job->text());
  // upperCase changes the string it is called on, so the comparison works on a copy and the name
  // keeps its typed case.
  if (name.empty() || IString(name).upperCase() == "*USRPRF") name = "*";
  if (!name.includes('*')) name += "*";  // the names that begin with it
  const IString upperLibrary = IString(library).upperCase();
  // A library pattern such as "Q*" sets no start name. *LIBL and *CURLIB also contain an asterisk
  // but are special values, not patterns, so they are let through.
  if (!library.includes('*') || upperLibrary == "*LIBL" || upperLibrary == "*CURLIB")
    settings.startName(library + "/" + name);
  settings.listObjects("*JOBD", IString()).setListOptions().setHostOptions();
  settings.setTitleOptions().titleText(kJobListTitle, dialogLibrary());
  // The dialog keeps a pointer to the settings, so it is declared after them and destroyed before
  // them.
  std::unique_ptr<IFileTarsinDialog> list;
  try {
    list = std::make_unique<IFileTarsinDialog>(this, &settings, IFileTarsinDialog::DialogStyle(),
                                               nullptr);
  } catch (const std::exception&) {
    infoArea_->setInactiveText(IString("Failed to create list dialog. Out of memory?"));
    return;
  }
  list->showModally();
  if (!list->pressedOK()) {
    infoArea_->setInactiveText(dialogString(kNothingChosen));
    return;
  }
  // With "<SYS1>QGPL/NIGHTLY" the info area shows the full name; then '>' at 6 cuts the text to
  // "QGPL/NIGHTLY", and the slash at 5 parts library and name. A choice without a slash leaves
  // both boxes alone.
  IString chosen = list->selection(0);
  infoArea_->setInactiveText(chosen);
  if (const unsigned close = chosen.indexOf('>')) chosen = chosen.subString(close + 1);
  if (const unsigned slash = chosen.indexOf('/')) {
    if (slash >= 2) c_->jobLib->setText(chosen.subString(1, slash - 1));
    c_->job->setText(chosen.subString(slash + 1));
  }
}

// Asks a yes/no question and answers true for yes. The text is taken by value because the inserts
// are put into it; an empty insert leaves its marker standing. The focus goes to the control after
// either answer, and a null control is allowed.
bool OptionsDialog::errorMessage(IControl* control, IString text, const unsigned long,
                                 const IString insert1, const IString insert2) {
  infoArea_->setInactiveText(IString());
  if (!insert1.empty()) text.change("%1", insert1);
  if (!insert2.empty()) text.change("%2", insert2);
  const bool yes = IMessageBox(this).show(text, IMessageBox::yesNoButton | IMessageBox::queryIcon) ==
                   IMessageBox::yes;
  if (control) control->setFocus();
  return yes;
}

// Shows where an entry is missing. The page is a notebook index from 0, so 1 is the batch page and
// 2 the build page; it is turned up first so that the control is visible when it gets the focus.
// The control must not be null. The answer is always false, so takeValues can return it directly.
bool OptionsDialog::missingEntry(IControl* control, unsigned long page) {
  c_->notebook->turnToPage(page);
  infoArea_->setInactiveText(IString());
  showOrganizerMessage(this, kMissingEntry, kMissingEntry, 0, 2796, IString(), IString());
  control->setFocus();
  return false;
}

void OptionsDialog::createDirectory(const IString& path) {
  std::error_code ec;
  // With the error code argument a file system failure does not leave the command handler as an
  // exception.
  std::filesystem::create_directories(path.str(), ec);  // with every missing one above it
}

// Checks the required entries first and writes the record afterwards, so a missing entry leaves
// the record untouched and answers false. The directory question comes before those checks, so a
// directory may have been created even if OK then stops. With close false the values are stored
// and the dialog stays open.
bool OptionsDialog::takeValues(bool close) {
  const IString dir = stripped(c_->dir->text());
  std::error_code ec;
  // Answering no does not stop OK: the directory is still stored as typed.
  if (!std::filesystem::is_directory(dir.str(), ec) &&
      errorMessage(c_->dir, dialogString(kCreateDirectoryQuestion), 0, dir))
    createDirectory(dir);
  const IString name = stripped(c_->job->text());
  const IString lib = stripped(c_->jobLib->text());
  const IString path = stripped(c_->path->text());
  if (name.empty()) return missingEntry(c_->job, 1);
  IString upperName = name;
  // The library may be left empty only with *USRPRF, typed in any case. The comparison uses the
  // copy, since name itself is stored as typed.
  if (lib.empty() && upperName.upperCase() != "*USRPRF") return missingEntry(c_->jobLib, 1);
  if (path.empty()) return missingEntry(c_->path, 2);

  options_->USECACHE = c_->useCache->isSelected();
  options_->REPLACE = c_->replace->isSelected();
  options_->BATCHCOMP = c_->batchComp->isSelected();
  options_->BATCHRUN = c_->batchRun->isSelected();
  // If no button is selected, SHOW keeps its value.
  for (int i = 0; i < 3; ++i)
    if (c_->show[i]->isSelected()) {
      options_->SHOW = uint8_t(i + 1);
      break;
    }
  IString localDir = dir;
  // Positions count from 1, so the character at length() is the last one, and the test for empty
  // must come first. One separator at the end is cut: "C:\src\" is stored as "C:\src".
  if (!localDir.empty() && (localDir[localDir.length()] == '/' || localDir[localDir.length()] == '\\'))
    localDir.remove(localDir.length());
  options_->LOCALDIR = localDir;
  IString job = lib + "/" + name;
  // Here, as for the server and the search path below, a value its check rejects is not stored and
  // the record keeps the earlier one.
  if (isValidBatchJob(job)) options_->BATCHJOB = job;
  IString server = c_->server->text();
  server.strip();
  if (isValidProjectServer(server)) options_->SERVER = server;
  for (int i = 0; i < 4; ++i)
    if (c_->scope[i]->isSelected()) options_->BUILDSCOPE = uint8_t(i);
  IString searchPath = path;
  if (isValidPLXName(searchPath, PLXType::searchPath)) options_->SEARCHPATH = searchPath;
  // Closing comes last, so the record is complete when the modal call returns to the caller.
  if (close) dismiss(kCmdOK);
  return true;
}
