/*
 * Lists the parts that refer to database fields and can save that list as a text report. The
 * constructor collects the entries from the document, sorts them by field, fills a three-column
 * list and then runs the modal loop, so commands arrive while it is still executing. The entries
 * stay in the dialog: the list shows copies of them, and saving formats them again under the
 * headings of the list. Columns and list objects belong to the dialog and not to the list, which
 * is why the destructor takes them out by hand.
 */
#include "gui/kapedesign/dialogs/reffieldlist.h"

#include "gui/kapedesign/base/flyover.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainmenu.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/formatwindows.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ifiledlg.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/filedata.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace {

constexpr const char* kListFileKey = "Referenced Field list filename";

// A text that is empty or cannot be loaded gives the fallback, so the dialog can open without its
// resource texts.
std::string listText(unsigned long id, const char* fallback) {
  try {
    const std::string t = kapedesign::resourceModule().loadString(id).str();
    return t.empty() ? fallback : t;
  } catch (const std::exception&) {
    return fallback;
  }
}

// Walks the children depth first, a part before its own children: false starts the walk over a
// parent's children, true continues it. The name of the main window is passed down unchanged, so a
// field nested in a group box is still listed under its window.
void addReferencedFields(ormel::Environment* ev, PWindow* part, const std::string& window,
                         std::vector<ReferencedField>& out) {
  for (PWindow* child = part->getNextShallowPWindow(ev, false, 1); child;
       child = part->getNextShallowPWindow(ev, true, 1)) {
    if (auto* field = dynamic_cast<PDBWindow*>(child)) {
      const char* reference = field->_get_s_DBRefField(ev);
      // Parts with a null or empty reference are left out, but their children are still visited
      // below.
      if (reference && *reference) {
        const char* name = child->_get_s_Name(ev);
        out.push_back({reference, window, name ? name : ""});
      }
    }
    addReferencedFields(ev, child, window, out);
  }
}

// The width a column's heading needs in the list, as its heading bar
// draws it (its text in the list's font with the bar's margins).
unsigned long headingWidth(IContainerControl& list, unsigned long column) {
  auto* view = qobject_cast<QTreeView*>(list.impl().widget.data());
  // A widget that is no tree view gives 0, and the caller's minimum width then applies.
  return view ? static_cast<unsigned long>(view->header()->sectionSizeHint(static_cast<int>(column))) : 0;
}

}  // namespace

std::vector<ReferencedField> collectReferencedFields(GUIDOManager& document) {
  std::vector<ReferencedField> entries;
  ormel::Environment* ev = document.environment();
  // 0 asks for the first main window, 1 for the one after it.
  for (int more = 0;; more = 1) {
    PWindow* window = document.getNextMainWindow_E(more);
    // Asked before the null test, so that the query also runs after the last call, when no window
    // came back.
    document.queryOrmelException();
    if (!window) break;
    const char* name = window->_get_s_Name(ev);
    addReferencedFields(ev, window, name ? name : "", entries);
  }
  // The stable sort keeps entries of the same field in document order. The comparison goes by
  // character code, so "Zip" comes before "city".
  std::stable_sort(entries.begin(), entries.end(),
                   [](const ReferencedField& a, const ReferencedField& b) { return a.field < b.field; });
  return entries;
}

std::string referencedFieldListText(const std::vector<ReferencedField>& entries, const std::string& heading1,
                                    const std::string& heading2, const std::string& heading3) {
  // Starting with the heading lengths keeps the columns aligned even when all the names are
  // shorter. With "Window" (6) and a longest name "ORDERS01" (8), the column is 8 + 2 = 10 wide,
  // and "MAIN" gets six blanks.
  std::size_t width1 = heading1.size(), width2 = heading2.size();
  for (const ReferencedField& e : entries) {
    width1 = std::max(width1, e.field.size());
    width2 = std::max(width2, e.window.size());
  }
  width1 += 2;
  width2 += 2;
  auto pad = [](std::string t, std::size_t w) {
    // The maximum keeps resize from cutting a text longer than the column.
    t.resize(std::max(w, t.size()), ' ');
    return t;
  };
  std::string out = pad(heading1, width1) + pad(heading2, width2) + heading3 + "\r\n";
  // The underline is as long as the heading, not the column: "Window" gets six "=" and then
  // blanks. Without entries the report ends after this line and the empty one.
  out += pad(std::string(heading1.size(), '='), width1) + pad(std::string(heading2.size(), '='), width2) +
         std::string(heading3.size(), '=') + "\r\n\r\n";
  for (const ReferencedField& e : entries) out += pad(e.field, width1) + pad(e.window, width2) + e.part + "\r\n";
  return out;
}

class ReferencedFieldListDialog::Entry : public IContainerObject {
public:
  explicit Entry(const ReferencedField& f) : IContainerObject(f.field), field_(f) {}
  // Index 1 is the window and 2 the part; any other index gives the field, which is column 0.
  IString columnText(unsigned long index) const override {
    return index == 1 ? IString(field_.window) : index == 2 ? IString(field_.part) : IString(field_.field);
  }

private:
  ReferencedField field_;
};

ReferencedFieldListDialog::ReferencedFieldListDialog(IWindow* owner, GUIDOManager* document, VProfile* profile)
    : IFrameWindow(kDialogId, nullptr, owner, IRectangle(0, 0, 560, 360), dialogStyle,
                   listText(15000, "GUI Designer") + " - " + listText(kDialogId, "Referenced Fields")),
      profile_(profile) {
  setObjectName("referencedfields");
  list_ = std::make_unique<IContainerControl>(kListId, this, this, IRectangle(10, 10, 550, 300));
  for (unsigned long column : {0ul, 1ul, 2ul}) {
    auto* c = new IContainerColumn(column);
    // The three heading texts are read by adding the column number to the first id, so their ids
    // must stay consecutive and in column order.
    c->setHeadingText(listText(kapetext::kReferencedField + column, column == 0   ? "Referenced field"
                                                                    : column == 1 ? "Window"
                                                                                  : "Part"));
    list_->addColumn(c);
  }
  list_->showDetailsView();
  // In a DBCS environment the list keeps its own font and column widths.
  if (!NylGlobal::isDBCS()) {
    // The list's own font; the first two columns take at least nine
    // average characters or their heading, the third the rest of the list
    // beside the vertical scroll bar.
    list_->setFont(IFont("Helv", 8));
    const IFont font = list_->font();
    unsigned long used = 4;
    for (unsigned long column : {0ul, 1ul}) {
      // With an average character width of 6 and a heading that needs 85, the column gets max(54,
      // 85) = 85.
      const unsigned long width = std::max(9 * font.avgCharWidth(), headingWidth(*list_, column));
      list_->setColumnWidth(column, width);
      used += width;
    }
    used += static_cast<unsigned long>(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    const unsigned long listWidth = static_cast<unsigned long>(list_->rect().width());
    // A list 540 wide with columns of 85 and 54 and a scroll bar of 17 has used 4 + 85 + 54 + 17 =
    // 160, which leaves 380. The test avoids an unsigned wrap-around when nothing is left.
    list_->setColumnWidth(2, listWidth > used ? listWidth - used : 0);
  }
  list_->setObjectName("referencedfieldlist");
  listHelp_ = std::make_unique<HelpKey>(kDialogId);
  listHelp_->handleEventsFor(list_.get());
  // Without a document the list stays empty. A read error is reported, and the dialog then opens
  // with an empty list as well.
  if (document) {
    try {
      entries_ = collectReferencedFields(*document);
    } catch (const MgrException&) {
      showMessage(listText(kapetext::kPartsProjectCannotRead, "The parts of the project cannot be read."));
      entries_.clear();
    }
  }
  for (const ReferencedField& f : entries_) {
    objects_.push_back(std::make_unique<Entry>(f));
    // The list gets a plain pointer while objects_ owns the entry. Growth of the vector moves only
    // the owning pointers, so the addresses given to the list stay valid.
    list_->addObject(objects_.back().get());
  }
  close_ = std::make_unique<IPushButton>(kCloseId, this, this, IRectangle(10, 315, 110, 345),
                                         listText(kapetext::kCloseButton, "Close"));
  save_ = std::make_unique<IPushButton>(kSaveId, this, this, IRectangle(120, 315, 220, 345),
                                        listText(kapetext::kSaveButton, "Save..."));
  help_ = std::make_unique<IPushButton>(kHelpId, this, this, IRectangle(230, 315, 330, 345),
                                        listText(kapetext::kHelpButton, "Help"));
  ICommandHandler::handleEventsFor(this);
  const IRectangle desktop = IWindow::desktopRect();
  NylGlobal::setNiceFont(impl().widget);
  moveTo(IPoint((desktop.width() - 560) / 2, (desktop.height() - 360) / 2));
  close_->setFocus();
  showModally();
}

ReferencedFieldListDialog::~ReferencedFieldListDialog() {
  ICommandHandler::stopHandlingEventsFor(this);
  listHelp_->stopHandlingEventsFor(list_.get());
  // The objects leave the list before objects_ frees them, which happens after this body.
  list_->removeAllObjects();
  // Going from the last column to the first keeps the remaining indexes valid. The columns were
  // created with new in the constructor and are deleted here.
  for (unsigned long k = list_->numberOfColumns(); k > 0; --k) {
    IContainerColumn* c = list_->columnAt(k - 1);
    list_->removeColumn(c);
    delete c;
  }
}

bool ReferencedFieldListDialog::saveTo(const std::string& file) {
  // The headings come from the list itself, so the report has the same wording as the dialog,
  // fallback texts included.
  const std::string report = referencedFieldListText(entries_, list_->columnAt(0)->headingText().str(),
                                                     list_->columnAt(1)->headingText().str(),
                                                     list_->columnAt(2)->headingText().str());
  try {
    plat::replaceFile(file, report);
    return true;
  } catch (const std::exception&) {
    // A list file that cannot be written is reported.
    showMessage(listText(kapetext::kListFileCannotWritten, "The list file cannot be written:") + " " + file);
    return false;
  }
}

void ReferencedFieldListDialog::showMessage(const std::string& text) {
  IMessageBox box(this);
  box.setTitle(listText(kDialogId, "Referenced Fields"));
  box.show(text, IMessageBox::okButton | IMessageBox::errorIcon);
}

bool ReferencedFieldListDialog::command(ICommandEvent& event) {
  switch (event.commandId()) {
    // Both commands dismiss with kCloseId, so the modal result is the same for either.
    case 2:
    case kCloseId:
      dismiss(kCloseId);
      return true;
    case kHelpId:
      NylGlobal::showHelpPanel(kDialogId);
      return true;
    case kSaveId: {
      // Proposes the file name used last, or the pattern "*.lst" when there is no profile or no
      // stored name.
      const std::string last = profile_ ? profile_->getString(kListFileKey, "*.lst") : std::string("*.lst");
      IFileDialog::Settings settings;
      settings.setTitle(listText(15000, "GUI Designer") + " - " +
                        listText(kapetext::kSaveReferencedFieldList, "Save the referenced field list"));
      settings.setFileName(last);
      IFileDialog dialog(nullptr, this, settings);
      // A cancelled file dialog counts as handled and leaves the stored name unchanged.
      if (!dialog.pressedOK()) return true;
      const std::string chosen = dialog.fileName().str();
      // The name is stored before the write, so it is proposed again even after a failed save.
      // saveTo() reports the failure itself, and the dialog stays open for another try.
      if (profile_) profile_->setString(kListFileKey, chosen);
      saveTo(chosen);
      return true;
    }
    default:
      return false;
  }
}
