/*
 * Builds a file dialog from class library controls, lists a directory through std::filesystem and
 * turns the name typed into the path chosen. The constructor lays out the controls, connects the
 * handlers, fills the list and then runs the modal loop, so the outcome is settled when it
 * returns. list() sets the directory, pattern and entries that picked() and pressedOk() work from.
 * A pick in the list only writes to the name field, and pressedOk() judges that field's text, so
 * Enter on a file and the OK button end in the same checks.
 */
#include "platform/classlib/gui/dialogs/ifiledlg.h"

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/classlib/gui/controls/icontrols.h"
#include "platform/classlib/gui/dialogs/imsgbox.h"
#include "platform/classlib/gui/windows/ihandler.h"
#include "platform/win/dirs.h"

namespace fs = std::filesystem;

IFileDialog::Settings& IFileDialog::Settings::setFileName(const IString& name) {
  fileName_ = name;
  return *this;
}

IFileDialog::Settings& IFileDialog::Settings::setTitle(const IString& title) {
  title_ = title;
  return *this;
}

IFileDialog::Settings& IFileDialog::Settings::setOpenDialog() {
  saveAs_ = false;
  return *this;
}

IFileDialog::Settings& IFileDialog::Settings::setSaveAsDialog() {
  saveAs_ = true;
  return *this;
}

// An empty pattern means no filter at all: the constructor then builds no filter row and lists
// "*", whatever the description says.
IFileDialog::Settings& IFileDialog::Settings::setFilter(const IString& description, const IString& pattern) {
  filterDescription_ = description;
  filterPattern_ = pattern;
  return *this;
}

// Decides two branches of pressedOk(): a typed pattern relists instead of being returned, and a
// name that does not exist is refused.
IFileDialog::Settings& IFileDialog::Settings::setFileMustExist(bool on) {
  mustExist_ = on;
  return *this;
}

// pressedOk() puts the dot in front itself, so "ico" turns "head" into "head.ico".
IFileDialog::Settings& IFileDialog::Settings::setDefaultExtension(const IString& extension) {
  defaultExtension_ = extension;
  return *this;
}

namespace {

// These share the canvas with the ids in the header (101, 103, 105 and the buttons' 1 and 2). A
// new control needs a number outside both sets, because the handlers tell controls apart by id
// alone.
constexpr unsigned long kClientId = 100;
constexpr unsigned long kDirectoryText = 102;
constexpr unsigned long kNameLabel = 104;
constexpr unsigned long kFilterLabel = 106;

// The name is bare, without the slash that the list shows after a directory; ".." stands for the
// parent.
struct Entry {
  std::string name;
  bool directory = false;
};

bool hasWildcard(const std::string& name) {
  return name.find_first_of("*?") != std::string::npos;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The choices of one list of the dialog: a selection, or Enter (entered).
class ListChoice : public ISelectHandler {
public:
  ListChoice(IBaseListControl* list, unsigned long id, std::function<void(unsigned long, bool)> fn)
      : list_(list), id_(id), fn_(std::move(fn)) {}

protected:
  bool selected(IControlEvent& event) override { return take(event, false); }
  bool enter(IControlEvent& event) override { return take(event, true); }

private:
  // Both lists report to the same canvas, so an event of another id is left to the other handler
  // by returning false. An event of this list counts as handled even when nothing is selected; fn_
  // is not called then.
  bool take(IControlEvent& event, bool entered) {
    if (event.controlId() != id_) return false;
    const unsigned long index = list_->selection();
    if (index != IBaseListControl::notFound) fn_(index, entered);
    return true;
  }
  IBaseListControl* list_;
  unsigned long id_;
  std::function<void(unsigned long, bool)> fn_;
};

}  // namespace

// The raw pointers borrow from owned and dangle once the destructor has emptied it.
struct IFileDialog::Parts {
  std::vector<std::unique_ptr<IWindow>> owned;  // children before their canvas on delete
  IMultiCellCanvas* client = nullptr;
  IStaticText* directoryText = nullptr;
  IEntryField* name = nullptr;
  IListBox* list = nullptr;
  IComboBox* filter = nullptr;  // none without a filter
  std::unique_ptr<ICommandHandler> buttons;
  std::unique_ptr<ISelectHandler> choice;
  std::unique_ptr<ISelectHandler> filterChoice;
  fs::path directory;
  std::string pattern = "*";
  std::vector<Entry> entries;  // as the list shows them
  bool filling = false;        // the list is being refilled: its selections are no choice
};

IFileDialog::IFileDialog(IWindow* parent, IWindow* owner, const Settings& settings)
    : IFrameWindow(0, parent, owner, IRectangle(), dialogStyle,
                   !settings.title().empty()    ? settings.title()
                   : settings.isSaveAsDialog() ? IString("Save As")
                                               : IString("Open")),
      parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  p.client = new IMultiCellCanvas(kClientId, this, this);
  p.owned.emplace_back(p.client);
  // Each child goes through add() and so lands behind the canvas in owned; the destructor pops
  // from the back and reaches the canvas last.
  auto add = [&](IWindow* w) {
    p.owned.emplace_back(w);
    return w;
  };
  p.directoryText = static_cast<IStaticText*>(add(new IStaticText(kDirectoryText, p.client, p.client)));
  p.list = static_cast<IListBox*>(add(new IListBox(kList, p.client, p.client)));
  p.list->setMinimumSize(ISize(360, 220));
  auto* label = add(new IStaticText(kNameLabel, p.client, p.client, IRectangle(), "File name:"));
  p.name = static_cast<IEntryField*>(add(new IEntryField(kNameField, p.client, p.client)));
  p.name->setLimit(4096);
  auto* ok = add(new IPushButton(kOK, p.client, p.client, IRectangle(), settings.isSaveAsDialog() ? "Save" : "OK"));
  auto* cancel = add(new IPushButton(kCancel, p.client, p.client, IRectangle(), "Cancel"));
  ok->setMinimumSize(ISize(90, ok->minimumSize().height()));
  cancel->setMinimumSize(ISize(90, cancel->minimumSize().height()));

  // Columns: margin, label, gap, name (takes the width), gap, OK, gap,
  // Cancel, margin; the buttons keep their size at the right.
  IMultiCellCanvas& c = *p.client;
  c.setColumnWidth(1, 10);
  c.setRowHeight(1, 10);
  c.addToCell(p.directoryText, 2, 2, 7, 1);
  c.addToCell(p.list, 2, 3, 7, 1);
  // Row 3 is the one row passed true, as column 4 is the one column, so a larger frame gives its
  // extra space to the list and the name field.
  c.setRowHeight(3, 220, true);
  c.setRowHeight(4, 8);
  c.addToCell(label, 2, 5);
  c.setColumnWidth(3, 8);
  c.addToCell(p.name, 4, 5, 5, 1);
  c.setColumnWidth(4, 100, true);
  c.setRowHeight(6, 10);
  c.setColumnWidth(5, 8);
  // With a filter its row comes below the name's, the buttons below it.
  const std::string filterPattern = settings.filterPattern().str();
  // Without a filter the name is in row 5, a gap in 6 and the buttons in 7. With one, the filter
  // takes row 7 and the buttons move to 9, so the gap set below is row 8 and the bottom margin row
  // 10.
  unsigned long buttonRow = 7;
  if (!filterPattern.empty()) {
    auto* filterLabel = add(new IStaticText(kFilterLabel, p.client, p.client, IRectangle(), "Files of type:"));
    p.filter = static_cast<IComboBox*>(
        add(new IComboBox(kFilterList, p.client, p.client, IRectangle(), IComboBox::readOnlyDropDown)));
    p.filter->addAsLast(settings.filterDescription());
    c.setRowHeight(6, 6);
    c.addToCell(filterLabel, 2, 7);
    c.addToCell(p.filter, 4, 7, 5, 1);
    buttonRow = 9;
  }
  c.setRowHeight(buttonRow - 1, 10);
  c.addToCell(ok, 6, buttonRow);
  c.setColumnWidth(7, 8);
  c.addToCell(cancel, 8, buttonRow);
  c.setColumnWidth(9, 10);
  c.setRowHeight(buttonRow + 1, 10);
  // pressedOk() reads these members, so they are filled before the modal loop can call it.
  mustExist_ = settings.isFileMustExist();
  defaultExtension_ = settings.defaultExtension().str();
  setClient(p.client);
  setDefaultButton(ok);

  p.buttons = std::make_unique<ICommandFunctionHandler>([this](unsigned long id) {
    if (id == kOK) pressedOk();
    if (id == kCancel) dismiss(kCancel);
  });
  p.buttons->handleEventsFor(p.client);
  // Esc gives the frame the cancel command.
  p.buttons->handleEventsFor(this);
  p.choice = std::make_unique<ListChoice>(p.list, kList, [this](unsigned long index, bool entered) {
    picked(index, entered);
  });
  p.choice->handleEventsFor(p.client);

  // Where to start: a directory, the directory of a file, or of a pattern.
  const std::string given = IString(settings.fileName()).strip().str();
  std::error_code ec;
  fs::path start = fs::current_path(ec);
  std::string pattern = filterPattern.empty() ? std::string("*") : filterPattern;
  if (!given.empty()) {
    const fs::path asked(given);
    if (fs::is_directory(asked, ec)) {
      start = asked;
    } else if (!asked.has_parent_path() || fs::is_directory(asked.parent_path(), ec)) {
      // A bare name or pattern lies in the current directory.
      if (asked.has_parent_path()) start = asked.parent_path();
      if (hasWildcard(asked.filename().string())) pattern = asked.filename().string();
    }
  }
  list(IString(start.string()), IString(pattern));
  if (p.filter) {
    // Selected before filterChoice exists, so this first selection cannot run the lambda below,
    // which would replace a pattern given in the starting name.
    p.filter->select(0);
    // Choosing the filter lists the names of its pattern.
    p.filterChoice = std::make_unique<ListChoice>(p.filter, kFilterList, [this, filterPattern](unsigned long, bool) {
      // The pattern is captured by value because the handler lives as long as parts_, longer than
      // the constructor's local.
      list(IString(parts_->directory.string()), IString(filterPattern));
      parts_->name->setText(IString((parts_->directory / filterPattern).string()));
    });
    p.filterChoice->handleEventsFor(p.client);
  }
  // The text stays as given, not resolved: a relative name is joined to the listed directory only
  // in pressedOk().
  p.name->setText(IString(given));
  moveSizeToClient(IRectangle(IPoint(200, 150), p.client->minimumSize()));
  p.name->setFocus();
  showModally();
}

// The handlers come off while the canvas and the frame still exist; only then are the controls
// deleted.
IFileDialog::~IFileDialog() {
  parts_->buttons->stopHandlingEventsFor(parts_->client);
  parts_->buttons->stopHandlingEventsFor(this);
  parts_->choice->stopHandlingEventsFor(parts_->client);
  if (parts_->filterChoice) parts_->filterChoice->stopHandlingEventsFor(parts_->client);
  while (!parts_->owned.empty()) parts_->owned.pop_back();
}

IString IFileDialog::directory() const { return IString(parts_->directory.string()); }

// Fills entries and the list box in the same order, so that an index in the box is an index into
// entries, which picked() relies on. A directory that cannot be opened raises no error: below the
// root it shows just "..".
void IFileDialog::list(const IString& directory, const IString& pattern) {
  Parts& p = *parts_;
  std::error_code ec;
  fs::path dir = fs::absolute(fs::path(directory.str()), ec).lexically_normal();
  // "/src/" has no file name after normalising, so its parent path "/src" is taken; the root is
  // left alone. With the slash kept, going to ".." from "/src/" would only lead to "/src".
  if (dir.has_filename() == false && dir != dir.root_path()) dir = dir.parent_path();
  p.directory = dir;
  p.pattern = pattern.empty() ? std::string("*") : pattern.str();

  std::vector<Entry> dirs, files;
  for (fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden entries stay hidden
    // A separate error code, so that an entry whose type cannot be read is tried as a file and
    // does not end the loop, which tests ec.
    std::error_code typeError;
    if (it->is_directory(typeError))
      dirs.push_back({name, true});
    else if (fnmatch(p.pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)  // "*.ICO" lists "head.ico" too
      files.push_back({name, false});
  }
  auto byName = [](const Entry& a, const Entry& b) { return lowered(a.name) < lowered(b.name); };
  std::sort(dirs.begin(), dirs.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  p.entries.clear();
  // The root has no relative part and so gets no "..".
  if (dir.has_relative_path()) p.entries.push_back({"..", true});
  p.entries.insert(p.entries.end(), dirs.begin(), dirs.end());
  p.entries.insert(p.entries.end(), files.begin(), files.end());

  p.filling = true;
  p.list->removeAll();
  for (const Entry& e : p.entries) p.list->addAsLast(IString(e.directory ? e.name + "/" : e.name));
  p.filling = false;
  p.directoryText->setText(IString((dir / p.pattern).string()));
}

void IFileDialog::picked(unsigned long index, bool entered) {
  Parts& p = *parts_;
  if (p.filling || index >= p.entries.size()) return;
  const Entry entry = p.entries[index];
  const fs::path target =
      entry.name == ".." ? p.directory.parent_path() : p.directory / entry.name;
  if (!entry.directory) {
    p.name->setText(IString(target.string()));
    if (entered) pressedOk();
    return;
  }
  if (entered) {
    list(IString(target.string()), IString(p.pattern));
    p.name->setText(IString((p.directory / p.pattern).string()));
  } else {
    p.name->setText(IString(target.string()));
  }
}

void IFileDialog::pressedOk() {
  Parts& p = *parts_;
  const std::string typed = IString(p.name->text()).strip().str();
  if (typed.empty()) return;
  // "~" is the home folder and a relative name lies in the folder listed.
  fs::path chosen = plat::typedPath(typed, p.directory);
  std::error_code ec;
  // With the extension "ico", "head" typed in /icons becomes /icons/head.ico. A pattern such as
  // "head*" stays as typed, and if /icons/head is a directory it keeps its name, so that the next
  // test opens it.
  if (!defaultExtension_.empty() && !chosen.has_extension() && !hasWildcard(chosen.filename().string()) &&
      !fs::is_directory(chosen, ec))
    chosen += "." + defaultExtension_;
  if (fs::is_directory(chosen, ec)) {
    // OK on a directory opens it, as a file is what the dialog chooses.
    list(IString(chosen.string()), IString(p.pattern));
    p.name->setText(IString((p.directory / p.pattern).string()));
    return;
  }
  // Where only files are taken, a pattern typed lists the names it
  // matches in its directory (elsewhere it is the caller's choice).
  if (mustExist_ && hasWildcard(chosen.filename().string()) && fs::is_directory(chosen.parent_path(), ec)) {
    list(IString(chosen.parent_path().string()), IString(chosen.filename().string()));
    return;
  }
  // A pattern whose directory does not exist gets past the test above and is refused here like a
  // missing file.
  if (mustExist_ && !fs::exists(chosen, ec)) {
    IMessageBox(this).setTitle(text()).show(
        IString(chosen.string() + "\nFile not found.\nCheck the file name and try again."),
        IMessageBox::okButton | IMessageBox::warningIcon);
    p.name->setFocus();
    return;
  }
  // Set only on this way out, before dismiss() ends the modal loop; after any other, fileName()
  // stays empty and pressedOK() false.
  chosen_ = IString(chosen.string());
  ok_ = true;
  dismiss(kOK);
}
