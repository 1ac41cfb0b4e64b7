// ServerListDialog: the server-management dialog. It shows the configured and
// the active servers in one list, keeps the list of configured servers and
// stops running transport servers; it refreshes itself on every change of
// the active-server table (event 8888).
#pragma once

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"

#include <memory>
#include <string>
#include "platform/win/exports.h"

class ICheckBox;
class IComboBox;
class IMerrowHelpWindow;
class IPushButton;

class PLAT_TEST_EXPORT ServerListDialog : public IFrameWindow {
public:
  ServerListDialog(const std::string& settingsPath, IWindow* owner);
  ~ServerListDialog() override;

  // Fills the list again from the table and the server list.
  void fillList();
  // Writes the entry of a server; 1 saved, 0 refused with a warning.
  int saveServer(std::string name, bool connectionKind, bool daemonFlag);

  IComboBox& list() const { return *list_; }
  IMerrowHelpWindow& helpWindow() const { return *help_; }

private:
  friend class ServerListHandlers;
  void selectionChanged();
  void checkBoxChanged();
  void textEdited();
  bool command(unsigned long id);
  void confirm(bool close);
  void clearCheckBoxes(bool disable);
  void forgetName();
  bool isConfiguredLine(unsigned long index) const;
  std::string lineName(unsigned long index) const;
  unsigned long findLine(const std::string& name) const;

  std::string settingsPath_;
  IComboBox* list_ = nullptr;
  ICheckBox* kindBox_ = nullptr;
  ICheckBox* daemonBox_ = nullptr;
  IPushButton* removeButton_ = nullptr;
  IPushButton* stopButton_ = nullptr;
  IPushButton* applyButton_ = nullptr;
  IPushButton* helpButton_ = nullptr;
  std::unique_ptr<IMerrowHelpWindow> help_;
  std::unique_ptr<class ServerListHandlers> handlers_;
  void* namedMemory_ = nullptr;
  int pendingChange_ = 0;
  std::string pendingName_;
  int pendingKind_ = 0;
  int pendingDaemon_ = 0;
  int loading_ = 0;
  int nameListed_ = 0;
  bool settingText_ = false;
};

// Builds the dialog, runs the message loop until it closes and answers 1; a
// class-library failure is shown in a message box and answers 0.
int runServerListDialog(const std::string& settingsPath, IWindow* owner, unsigned long value);
