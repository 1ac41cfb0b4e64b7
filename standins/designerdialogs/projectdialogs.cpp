// The designer's project file dialogs as stand-ins: the open dialog
// (module code + "FIND", entry "newNylOpen") and the new project file
// dialog (module code + "WDLG", entry "newWfNylDlg"), both the class
// library's file dialog. A chosen name without extension gets ".ivg", the
// extension of project files.
#include <filesystem>

#include "gui/kapedesign/projectdialogs.h"
#include "platform/classlib/gui/ifiledlg.h"
#include "platform/win/exports.h"

namespace {

constexpr const char* kProjectPattern = "*.ivg";

IString withProjectExtension(const IString& name) {
  if (name.empty() || std::filesystem::path(name.str()).has_extension()) return name;
  return name + ".ivg";
}

IString chooseProjectFile(IWindow* owner, const IString& start, const char* title) {
  IFileDialog::Settings settings;
  settings.setFileName(start);
  settings.setTitle(title);
  IFileDialog dialog(nullptr, owner, settings);
  return dialog.pressedOK() ? withProjectExtension(dialog.fileName()) : IString();
}

class OpenAnswer : public NylOpenResult {};

class NewProjectFileDialog : public WfNylDlg {
public:
  explicit NewProjectFileDialog(IString chosen) : chosen_(std::move(chosen)) {}
  unsigned long dismissResult() const override { return chosen_.empty() ? kCancelled : 1; }
  IString fileName() const override { return chosen_; }

private:
  IString chosen_;
};

}  // namespace

extern "C" PLAT_EXPORT NylOpenResult* newNylOpen(IWindow* owner, IString& chosen) {
  // The project files of the current folder.
  std::error_code ec;
  chosen = chooseProjectFile(owner, (std::filesystem::current_path(ec) / kProjectPattern).string(), "Open Project");
  return new OpenAnswer;
}

extern "C" PLAT_EXPORT WfNylDlg* newWfNylDlg(IWindow* owner, int, int, const IString& startDirectory,
                                             const IString& proposedFile) {
  const IString start = !proposedFile.empty()     ? proposedFile
                        : !startDirectory.empty() ? startDirectory + "/" + kProjectPattern
                                                  : IString(kProjectPattern);
  return new NewProjectFileDialog(chooseProjectFile(owner, start, "Save Project As"));
}
