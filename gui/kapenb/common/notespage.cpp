#include "gui/kapenb/common/notespage.h"

#include <cstdlib>

#include "gui/kapenb/pageids.h"
#include "gui/partmodel/designglobals.h"
#include "gui/partmodel/nbfilemgr.h"

namespace kapenb {

namespace {

constexpr unsigned long kTextField = nbid::notes::kNotesAboutPartEdit;
constexpr int kNotebookText = 1;

class NotesPageDialog : public PageDialog {
public:
  NotesPageDialog(CommonNotebook& notebook, const PageEntry& entry) : PageDialog(notebook, entry) {
    id_ = std::to_string(part()->_get_ul_ID(env()));
    if (char* text = extractNBFiles(id_.c_str(), kNotebookText)) {
      saved_ = notesAsShown(text);
      std::free(text);
    }
    if (IWindow* field = control(kTextField)) {
      field->setText(IString(saved_.c_str()));
      field->setFocus();
    }
    // The notebook's Undo takes the text back; the page's own is not used.
    if (IWindow* undo = control(kCommandPageUndo)) undo->disable();
  }

  // The text goes to the side file; a store that fails keeps nobody on the
  // page (there is nothing the user could type differently). Without an
  // open project there is no side file to keep it.
  bool apply() override {
    if (!NylGlobal::p_HelpTDFile) return true;
    IWindow* field = control(kTextField);
    const std::string text = field ? std::string(field->text()) : saved_;
    if (!saveNBFiles(text.c_str(), id_.c_str(), kNotebookText)) notebook_.showPageMessage(kMessageStoreFailed);
    return true;
  }

  void undo() override {
    IWindow* field = control(kTextField);
    if (field && std::string(field->text()) != saved_) field->setText(IString(saved_.c_str()));
    apply();
  }

private:
  std::string id_;
  std::string saved_;
};

}  // namespace

std::string notesAsShown(const std::string& stored) {
  if (stored.find("\r\n") != std::string::npos) return stored;
  std::string shown;
  for (char c : stored) {
    if (c == '\n') shown += '\r';
    shown += c;
  }
  return shown;
}

std::unique_ptr<PageDialog> makeNotesPage(CommonNotebook& notebook, const PageEntry& entry) {
  return std::make_unique<NotesPageDialog>(notebook, entry);
}

}  // namespace kapenb
