// The user preferences dialog: display options of the design windows and
// notebooks, the database-reference caches, the part font, the build
// confirmations, the shared test directory and the default host server.
// Every value lives in the profile; OK stores them and, with a named
// project open, brings its server definitions into line with the server.
#pragma once

#include <string>

#include "gui/kapedesign/dialogs/hostnames.h"
#include "gui/kapedesign/mainids.h"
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
  static constexpr unsigned long kDialogId = kapeid::preferencesDialog::kPage,
                                 kHelpId = kapeid::preferencesDialog::kHelpButton;
  static constexpr unsigned long kDialogBackgroundId = kapeid::preferencesDialog::kDialogBackgroundDesignWindows,
                                 kShowAllTabsId = kapeid::preferencesDialog::kShowAllNotebookTabs,
                                 kSingleNotebookId = kapeid::preferencesDialog::kOneSettingsNotebookTime;
  static constexpr unsigned long kCacheId = kapeid::preferencesDialog::kCacheDatabaseReferences,
                                 kAltCacheId = kapeid::preferencesDialog::kAlternateDatabaseReferenceCache;
  static constexpr unsigned long kFaceId = kapeid::preferencesDialog::kPartFontField,
                                 kSizeId = kapeid::preferencesDialog::kEntryField,
                                 kBoldId = kapeid::preferencesDialog::kBoldLabel,
                                 kItalicId = kapeid::preferencesDialog::kItalicLabel,
                                 kFontButtonId = kapeid::preferencesDialog::kFontButton;
  static constexpr unsigned long kSaveConfirmationId = kapeid::preferencesDialog::kAskBeforeSavingBuild,
                                 kSuccessNotificationId = kapeid::preferencesDialog::kTellWhenBuildSucceeds;
  static constexpr unsigned long kTestDirectoryId = kapeid::preferencesDialog::kSharedTestDirectoryField,
                                 kServerNameId = kapeid::preferencesDialog::kDefaultServerCombo,
                                 kAliasId = kapeid::preferencesDialog::kServerAliasField;
  static constexpr unsigned long kTcpId = kapeid::preferencesDialog::kTCPIP,
                                 kSnaId = kapeid::preferencesDialog::kSNAAppc;
  static constexpr unsigned long kOk = 1, kCancel = 2;
  static constexpr unsigned long kAliasWithoutServer = kapetext::kServerAliasNeedsNameServer,
                                 kBadAlias = kapetext::kServerAliasNotValidHostName;
  static constexpr unsigned long kFontTitle = kapetext::kPartFont;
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
