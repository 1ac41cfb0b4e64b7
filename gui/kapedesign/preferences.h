// The user preferences dialog: display options of the design windows and
// notebooks, the database-reference caches, the part font, the build
// confirmations, the shared test directory and the default host server.
// Every value lives in the profile; OK stores them and, with a named
// project open, brings its server definitions into line with the server.
#pragma once

#include <string>

#include "gui/kapedesign/hostnames.h"
#include "platform/classlib/gui/classlibgui.h"

// The server-name combination box of the dialog: its list is the TCP/IP
// servers (mode 1) or the APPC partner LUs (mode 0).
class ServerNameComboBox {
public:
  ServerNameComboBox(IComboBox& box, IWindow* owner) : box_(box), owner_(owner) {}
  // Every entry removed, then the list's words in order, the first selected.
  void fill(unsigned long mode);
  IComboBox& box() { return box_; }
  IWindow* owner() const { return owner_; }

private:
  IComboBox& box_;
  IWindow* owner_;
};

class UserPreferencesDialog : public IFrameWindow, public ICommandHandler, public ISelectHandler, public IFocusHandler {
public:
  static constexpr unsigned long kDialogId = 16950, kHelpId = 16950;
  static constexpr unsigned long kDialogBackgroundId = 16952, kShowAllTabsId = 16962, kSingleNotebookId = 16979;
  static constexpr unsigned long kCacheId = 16964, kAltCacheId = 16965;
  static constexpr unsigned long kFaceId = 16955, kSizeId = 16957, kBoldId = 16960, kItalicId = 16959,
                                 kFontButtonId = 16958;
  static constexpr unsigned long kSaveConfirmationId = 16967, kSuccessNotificationId = 16968;
  static constexpr unsigned long kTestDirectoryId = 16977, kServerNameId = 16971, kAliasId = 16973;
  static constexpr unsigned long kTcpId = 16975, kSnaId = 16974;
  static constexpr unsigned long kOk = 1, kCancel = 2;
  static constexpr unsigned long kAliasWithoutServer = 16978, kBadAlias = 6231;
  static constexpr unsigned long kFontTitle = 18062;
  static constexpr const char* kPositionKey = "User preferences dialog position";

  // `serverDefinitionsStub`: the open named project's folder and file stub
  // (its STUB.RST is brought into line on OK); empty without one.
  UserPreferencesDialog(IWindow* owner, const std::string& serverDefinitionsStub);
  // Keeps the dialog's place in the profile, whichever way it ended.
  ~UserPreferencesDialog() override;
  // 1 after OK, 0 after Cancel or a close.
  unsigned long run();

  // OK: stores the values; false, the dialog staying open, when the alias
  // is refused.
  bool apply();
  void savePosition();
  // The project's server definitions for the stored default server; a
  // failed write is shown.
  void updateServerDefinitions();
  bool appcListShown() const { return appcListShown_; }

protected:
  bool command(ICommandEvent& event) override;
  bool selected(IControlEvent& event) override;
  bool gotFocus(IControlEvent& event) override;

private:
  void chooseFont();
  HostNameChecker checker_;
  ServerNameComboBox serverNames_;
  bool appcListShown_ = true;
  std::string serverDefinitionsStub_;
};
