// designsupport: the designer's host-dialog library. The host tree window
// shows servers, the libraries of a server and the display files of a
// library, takes a typed path, and asks the dialog built on it for names,
// checks and messages through its hooks; the status window shows while a
// host operation runs; host names are checked by their rules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/kapedesign/mainids.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class IEntryField;
class IPushButton;
class IStaticText;
class ICanvas;

extern "C" {
// A partner logical unit name: 1 to 8 of A-Z 0-9 $ # @, not starting with
// a digit; "NETID.LU" with two such names; or the host name of a server
// reached over TCP/IP (letters, digits, "-" and dots, at most 63).
PLAT_EXPORT bool _isPLUName(const char* name);
// A quoted host name: "..." with 1 to 8 characters inside (10 in all), no
// blank, quote, "*", "?", "'" or control character inside.
PLAT_EXPORT bool _isExtendedName(const char* name);
// A simple host name: 1 to maxLength of A-Z 0-9 $ # @ _ . (either case),
// not starting with a digit, "_" or ".".
PLAT_EXPORT bool _isSimpleName(const char* name, int maxLength);
}

// A node path of the host tree split up: "SERVER>LIBRARY/FILE".
class PLAT_EXPORT ParsedString {
public:
  explicit ParsedString(const std::string& path);
  const std::string& server() const { return server_; }
  const std::string& library() const { return library_; }
  const std::string& file() const { return file_; }

private:
  std::string server_, library_, file_;
};

// The modal window of a host operation under way: a title and a line of
// text; the operation's completion dismisses it.
class PLAT_EXPORT XXStatusDialog : public IFrameWindow {
public:
  XXStatusDialog(IWindow* owner, const std::string& title, const std::string& text);
  ~XXStatusDialog() override;
  // Shows it modally until dismissed.
  unsigned long run();
  void finish();

private:
  std::unique_ptr<IStaticText> text_;
};

// The host import wizard, run modally before its construction returns; the
// stand-in shows its first page, which tells what the wizard imports, and
// ends on Close.
class PLAT_EXPORT HostImportWizard : public IFrameWindow, public ICommandHandler {
public:
  static constexpr unsigned long kWizardId = 24100, kCloseId = 24101;
  explicit HostImportWizard(IWindow* owner);
  ~HostImportWizard() override;

protected:
  bool command(ICommandEvent& event) override;

private:
  std::unique_ptr<ICanvas> canvas_;
  std::unique_ptr<IStaticText> text_;
  std::unique_ptr<IPushButton> close_;
};

// A node of the host tree: level 0 a server, 1 a library, 2 a display file.
class PLAT_EXPORT HostTreeNode : public IContainerObject {
public:
  HostTreeNode(int level, const std::string& name, const std::string& path);
  int level() const { return level_; }
  const std::string& path() const { return path_; }
  bool listed = false;  // its children were asked for

private:
  int level_;
  std::string path_;
};

class PLAT_EXPORT CommonHostTree : public IFrameWindow, public ICommandHandler, public IContainerHandler {
public:
  static constexpr unsigned long kTreeId = kapetext::kServersTheirLibrariesTheirDisplayFiles,
                                 kPathId = kapetext::kPathSelectedDisplayFileRecordFormat,
                                 kGoId = kapetext::kGoServerLibraryDisplayFileTyped;
  // The servers are the tree's top level; `goText` labels the button that
  // takes the typed path.
  CommonHostTree(IWindow* owner, const std::string& title, const std::vector<std::string>& servers,
                 const std::string& goText);
  ~CommonHostTree() override;

  IContainerControl& tree() const { return *tree_; }
  IEntryField& pathField() const { return *path_; }
  IPushButton& goButton() const { return *go_; }
  ICanvas& clientCanvas() const { return *canvas_; }
  HostTreeNode* selectedNode() const;
  // Opens the node as the user does: its children are asked for once; a
  // display file's record formats are retrieved.
  void openNode(HostTreeNode* node);
  // Takes a typed path "SERVER>LIBRARY/FILE" (the library or the file may
  // be left out): every name is checked, the nodes are made and opened.
  void goToPath(const std::string& path);

  // The hooks.
  virtual int validateName(int kind, const std::string& name) = 0;
  virtual int validateEntry(int kind, const std::string& name) = 0;
  virtual void updateSelectionPath() = 0;
  virtual void clearRecordFormats() = 0;
  virtual void retrieveRecordFormats(HostTreeNode* node) = 0;
  virtual std::string queryChildren(int level, const std::string& server, const std::string& path,
                                    unsigned long& code) = 0;
  virtual int showHostError(unsigned long code) = 0;
  virtual void showNameError(int code, int kind, const std::string& name) = 0;
  virtual bool isSpecialLibraryValue(std::string& name) = 0;
  virtual void hostOperationStarted() = 0;
  virtual void hostOperationEnded() = 0;

protected:
  bool command(ICommandEvent& event) override;
  bool enter(IContainerEvent& event) override;
  bool treeExpanded(IContainerEvent& event) override;
  bool selectedChanged(IContainerEvent& event) override;

private:
  HostTreeNode* child(HostTreeNode* parent, int level, const std::string& name);
  std::unique_ptr<ICanvas> canvas_;
  std::unique_ptr<IContainerControl> tree_;
  std::unique_ptr<IEntryField> path_;
  std::unique_ptr<IStaticText> pathLabel_;
  std::unique_ptr<IPushButton> go_;
  std::vector<std::unique_ptr<HostTreeNode>> nodes_;
};
