// The local file dialog (copy, move, rename), the project open and new
// dialog and the find dialog.
#include <filesystem>
#include <system_error>

#include "base/toolbase.h"
#include "platform/win/paths.h"
#include "workbench/itemhelpers/itemhost.h"
#include "workbench/listdialogs/internal.h"
#include "workbench/listdialogs/listdialogs.h"
#include "workbench/listdialogs/plmids.h"

using namespace listdialogs;

namespace {

constexpr unsigned long kLocalFileTemplate = plmid::localFileDialog::kPage;
constexpr unsigned long kNameLabel = plmtext::kFileName, kName = 3142, kTextLabel = plmtext::kLocalFileDescription,
                        kText = 3196;
constexpr unsigned long kSameFileMessage = plmtext::kFailedCommandMonitorShowsWhy;

constexpr unsigned long kOpenNewTemplate = plmid::openProjectDialog::kPage, kPrompt = plmtext::kProjectName,
                        kNameField = 3232;
constexpr unsigned long kTitleNew = plmtext::kNewProject, kTitleOpen = plmtext::kOpenProject,
                        kTitleNewProject = plmtext::kLocalFileNewProject, kTitleSaveAs = plmtext::kSaveProjectAs;
constexpr unsigned long kReservedName = plmtext::kNameNEWReservedChooseAnotherProject,
                        kNotAFileName = plmtext::kTypeProjectNameWithoutDirectory;
constexpr unsigned long kReplaceQuestion = 1080, kReplaceHelp = 44080, kNoSuchProject = plmtext::kRequestCancelled;

constexpr unsigned long kFindTemplate = plmid::findDialog::kPage, kFindTitle = plmtext::kLocalFileFind,
                        kSearchLabel = 3022, kSearchLabelText = plmtext::kFindWhat, kSearchField = 3023;

// A plain file name: no directory in it, and not one of the directory names.
bool isPlainFileName(const IString& name) {
  // Both dialogs that use this put the name behind a directory, where ".." or a separator would
  // lead to a file elsewhere.
  return !name.includes('/') && !name.includes('\\') && name != "." && name != "..";
}

// How the copy, move and rename forms of localFileDialog differ. A title of 0 leaves the title
// empty; a failure of 0 means that there is no file operation, and handleOK goes straight on to
// the description.
struct Operation {
  unsigned long title;
  bool directoryReadOnly;
  bool nameReadOnly;
  unsigned long failure;
};

// Copy lets both fields be edited, move fixes the name and rename fixes the directory. The
// comparison in handleOK relies on this and looks at the fields that can differ.
Operation operationOf(BaseActionType operation) {
  switch (operation) {
    case copyLocalFileAction:
      return {plmtext::kCopyFile, false, false, plmtext::kActionsFile};
    case moveLocalFileAction:
      return {plmtext::kMoveFile, false, true, plmtext::kActionsCouldNotAllExportedSee};
    case renameLocalFileAction:
      return {plmtext::kRenameFile, true, false, 1168};
    default: return {0, false, false, 0};
  }
}

}  // namespace

// ---------------------------------------------------------------------------

localFileDialog::localFileDialog(ListWindow* owner, IFont* font, BaseActionType operation,
                                 const IString fullName, const IString text)
    : PLMDialogBase(kLocalFileTemplate, owner, font, fullName, 0, nullptr),
      operation_(operation),
      text_(text) {
  setFrameIcon(this, kIconProject);
  const Operation op = operationOf(operation);
  if (op.title) setTitleText(op.title);
  // The id serves twice, as the window id and as the id of the label's text.
  auto label = [this](unsigned long id) {
    auto* l = new IStaticText(id, client_, client_, IRectangle(), dialogString(id));
    own(l);
    return l;
  };
  auto entry = [this](unsigned long id, unsigned long limit, bool readOnly) {
    auto* e = new IEntryField(id, client_, client_);
    own(e);
    e->setLimit(limit);
    e->setMinimumSize(ISize(280, e->minimumSize().height()));
    if (readOnly) {
      e->setReadOnly();
      e->setBackgroundColor(pageColour());
    }
    return e;
  };
  client_->addToCell(label(kDirectoryLabel), 2, 2);
  directory_ = entry(kDirectory, 260, op.directoryReadOnly);
  client_->addToCell(directory_, 4, 2);
  client_->addToCell(label(kNameLabel), 2, 4);
  name_ = entry(kName, 256, op.nameReadOnly);
  client_->addToCell(name_, 4, 4);
  client_->addToCell(label(kTextLabel), 2, 6, 3, 1);
  textField_ = entry(kText, 50, false);
  textField_->setText(text);
  client_->addToCell(textField_, 2, 7, 3, 1);
  // The name is read-only in a move, so typing starts in the directory there and in the name
  // otherwise.
  setFocusControl(operation == moveLocalFileAction ? directory_ : name_);
  // The organizer keeps the name field as the control its messages point at
  // for a rename, the directory field otherwise.
  focusControl_ = operation == renameLocalFileAction ? name_ : directory_;

  // "<LOCAL>/home/a.txt" has its ">" at position 7 and becomes "/home/a.txt". The prefix is cut
  // from initialText_ itself because handleOK uses that as the source path.
  if (const unsigned close = initialText_.indexOf('>')) initialText_ = initialText_.subString(close + 1);
  // For "/home/a.txt" p is 6, which gives the directory "/home" and the name "a.txt". A text
  // without a separator goes whole into the name, and handleOK then asks for a directory.
  if (const unsigned p = lastSeparator(initialText_)) {
    directory_->setText(initialText_.subString(1, p - 1));
    name_->setText(initialText_.subString(p + 1));
  } else {
    name_->setText(initialText_);
  }
  // Browse fills the directory field, which is fixed in a rename, so that form has no such button.
  // This call has to come before buttonRow_ can be placed.
  finishLayout(operation != renameLocalFileAction, false);
  client_->addToCell(buttonRow_, 2, 9, 3, 1);
  client_->setColumnWidth(1, 10);
  client_->setColumnWidth(3, 8);
  client_->setColumnWidth(5, 10);
  client_->setRowHeight(1, 10);
  client_->setRowHeight(8, 10);
  client_->setRowHeight(10, 10);
  moveSizeToClient(IRectangle(IPoint(100, 200), client_->minimumSize()));
}

localFileDialog::~localFileDialog() = default;

IString localFileDialog::getNewName() const { return stripped(name_->text()); }
IString localFileDialog::getNewText() const { return stripped(textField_->text()); }
// The directory typed, its "\" separators those of this system: a trailing
// "\" would else become part of the file's name.
IString localFileDialog::typedDirectory() const {
  return IString(plat::toLinuxPath(stripped(directory_->text()).str()).c_str());
}

// The result ends in a separator, so a file name can be appended directly; one already typed is
// not doubled.
IString localFileDialog::getNewSubDir() const {
  IString directory = typedDirectory();
  if (!endsWithSeparator(directory)) directory += separatorFor(directory);
  return directory;
}

// Checks the input, carries out the file operation, stores the description and then closes. With
// dismiss false the file is copied or moved all the same; just the closing is left to the caller.
bool localFileDialog::handleOK(bool dismiss) {
  const IString directory = typedDirectory();
  if (directory.empty()) return missingEntryMessage(directory_);
  const IString name = stripped(name_->text());
  if (name.empty()) return missingEntryMessage(name_);

  const unsigned p = lastSeparator(initialText_);
  const IString oldDirectory = p ? initialText_.subString(1, p - 1) : IString();
  const IString oldName = p ? initialText_.subString(p + 1) : initialText_;
  // What counts as unchanged depends on the operation: a copy may keep its directory or its name
  // but not both, a move needs another directory and a rename another name. Copying /a/x.txt to /a
  // as y.txt passes.
  const bool same = operation_ == copyLocalFileAction
                        ? directory == oldDirectory && name == oldName
                        : operation_ == moveLocalFileAction ? directory == oldDirectory
                        : operation_ == renameLocalFileAction ? name == oldName
                                                               : false;
  if (same) {
    errorMessage(operation_ == moveLocalFileAction ? directory_ : name_, kSameFileMessage,
                 kErrorStyle);
    return false;
  }
  filterText_ = directory;
  if (!endsWithSeparator(filterText_)) filterText_ += separatorFor(filterText_);
  filterText_ += name;

  const Operation op = operationOf(operation_);
  if (op.failure) {
    // The name field names a file in the directory field's directory; a
    // name that carries a directory of its own is refused.
    const bool done =
        isPlainFileName(name) &&
        (operation_ == copyLocalFileAction ? copyLocalFile(initialText_, filterText_, 0)
                                           : moveLocalFile(initialText_, filterText_)) ==
            kLocalFileOk;
    // A name with a directory in it is refused before any file is touched, and is reported with
    // the same message as a failed copy or move.
    if (!done) {
      errorMessage(name_, op.failure, kErrorStyle, initialText_, filterText_);
      return false;
    }
  }
  const IString newText = getNewText();
  // Comes after the file operation because the description is stored under the target path. text_
  // is what the dialog was opened with, so an untouched description is not written.
  if (newText != text_) {
    std::string info = newText.str();
    // The call below gets a pointer and no length, so the text carries its own null at the end.
    info.push_back('\0');
    ItemHost::current().setFileInfo("LOCAL", filterText_.c_str(), info.data(), kInfoSubjectText);
  }
  if (dismiss) closeWith(kCmdOK);
  return true;
}

bool localFileDialog::handleBrowse() {
  IString directory, name;
  // The field keeps its text when browseLocalFile returns false. The file name it gives back is
  // not taken over into name_.
  if (browseLocalFile(this, IString(directory_->text()).strip(), directory, name))
    directory_->setText(directory);
  return true;
}

// ---------------------------------------------------------------------------

openNewDialog::openNewDialog(ListWindow* owner, IFont* font, const int newProject,
                             const int saveAs, const IString directory, const IString initialName)
    : PLMDialogBase(kOpenNewTemplate, owner, font, initialName, newProject ? kTitleNew : kTitleOpen,
                    nullptr),
      projectDirectory_(directory),
      newProject_(newProject),
      saveAs_(saveAs) {
  setFrameIcon(this, kIconProject);
  // Save as is tested first and so wins if both flags are set. For opening, the title from the
  // base constructor stays.
  if (saveAs_)
    setTitleText(kTitleSaveAs);
  else if (newProject_)
    setTitleText(kTitleNewProject);
  if (text().empty()) setText("Save As");

  auto* prompt = new IStaticText(kPrompt, client_, client_, IRectangle(), dialogString(kPrompt));
  own(prompt);
  nameField_ = new IComboBox(kNameField, client_, client_, IRectangle(), IComboBox::simple);
  own(nameField_);
  nameField_->setLimit(256);
  const ISize size = nameField_->minimumSize();
  nameField_->setMinimumSize(ISize(std::max<long>(size.width(), 260), size.height() * 2));

  // The project files of the directory, named up to their first dot; the
  // extension matches without case, as it does where the files come from.
  std::error_code ec;
  std::vector<std::string> names;
  // With an error code given, a directory that cannot be opened yields an empty list here instead
  // of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(projectDirectory_.str(), ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::string file = entry.path().filename().string();
    // The length is tested first: with fewer than four characters file.size() - 4 would wrap round
    // and substr would throw.
    if (file.size() < 4 || !plat::equalsNoCase(file.substr(file.size() - 4), ".WPJ")) continue;
    const std::string stem = file.substr(0, file.find('.'));
    // handleOK refuses this name for a new or saved project, so it is not offered in the list.
    if (plat::equalsNoCase(stem, "NEW")) continue;
    names.push_back(stem);
  }
  // Directory entries come in no fixed order. The comparison goes by character code, so capitals
  // sort before small letters.
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) nameField_->addAsLast(n);
  nameField_->setText(initialName);

  client_->addToCell(prompt, 2, 2);
  client_->addToCell(nameField_, 2, 4, 1, 4);
  setFocusControl(nameField_);
  finishLayout(false, false);
  client_->addToCell(buttonRow_, 2, 9, 3, 1);
  client_->setColumnWidth(1, 10);
  client_->setColumnWidth(3, 10);
  client_->setRowHeight(1, 10);
  client_->setRowHeight(10, 10);
  moveSizeToClient(IRectangle(IPoint(200, 150), client_->minimumSize()));
}

openNewDialog::~openNewDialog() = default;

// path is set whether or not the file is there, because the messages in handleOK show it. The
// search ignores case: "pay" finds PAY.wpj, while path still reads pay.WPJ.
bool openNewDialog::projectExists(const IString& name, IString& path) const {
  const std::string file = name.str() + ".WPJ";
  path = IString(plat::joinPath(projectDirectory_.str(), file));
  return plat::findFileNoCase(projectDirectory_.str(), file).has_value();
}

bool openNewDialog::handleOK(bool dismiss) {
  name_ = stripped(nameField_->text());
  if (name_.empty()) return missingEntryMessage(nameField_);
  // Has to come before projectExists, which joins the name to the project directory. This form of
  // errorMessage returns false, so the dialog stays open.
  if (!isPlainFileName(name_))
    return errorMessage(nameField_, dialogString(kNotAFileName), kErrorStyle);
  IString path;
  const bool exists = projectExists(name_, path);
  if (newProject_ || saveAs_) {
    // The reserved name is refused, in capitals or not, when a project is to be created or saved.
    // Opening goes by whether the file exists.
    if (plat::equalsNoCase(name_.str() + ".WPJ", "NEW.WPJ"))
      return errorMessage(nameField_, dialogString(kReservedName), kErrorStyle);
    // An existing project is accepted as the target only after a yes; any other answer makes
    // helpMessage return false and keeps the dialog open.
    if (exists && !helpMessage(kReplaceQuestion, kReplaceHelp, kQuestion, "LOCAL", path))
      return false;
  } else if (!exists) {
    return errorMessage(nameField_, kNoSuchProject, kErrorStyle, path, IString());
  }
  if (dismiss) closeWith(kCmdOK);
  return true;
}

// ---------------------------------------------------------------------------

FindDialog::FindDialog(ListWindow* owner, IFont* font, const IString lastSearch)
    : PLMDialogBase(kFindTemplate, owner, font, lastSearch, kFindTitle, nullptr) {
  auto* label =
      new IStaticText(kSearchLabel, client_, client_, IRectangle(), dialogString(kSearchLabelText));
  own(label);
  client_->addToCell(label, 2, 2, 2, 1);
  searchField_ = new IEntryField(kSearchField, client_, client_);
  own(searchField_);
  searchField_->setLimit(256);
  searchField_->setMinimumSize(ISize(260, searchField_->minimumSize().height()));
  // Offers the last search again, so it can be repeated with OK alone.
  searchField_->setText(lastSearch);
  client_->addToCell(searchField_, 3, 3);
  setFocusControl(searchField_);
  finishLayout(false, false);
  client_->addToCell(buttonRow_, 2, 5, 2, 1);
  client_->setColumnWidth(1, 10);
  client_->setColumnWidth(4, 10);
  client_->setRowHeight(1, 10);
  client_->setRowHeight(4, 10);
  client_->setRowHeight(6, 10);
  moveSizeToClient(IRectangle(IPoint(300, 100), client_->minimumSize()));
}

FindDialog::~FindDialog() = default;

bool FindDialog::handleOK(bool dismiss) {
  // Outer blanks are not part of the search, so a text of nothing but blanks counts as missing.
  searchText_ = stripped(searchField_->text());
  if (searchText_.empty()) return missingEntryMessage(searchField_);
  if (dismiss) closeWith(kCmdOK);
  return true;
}
