// SetupAssistant: the one-window wizard that sets the workbench up for a
// host reached over TCP/IP: host, user ID and password on the input page, a
// connection test (sign-on, sample library, host service program's release
// and fix level, the user's current library), then an analysis page with the
// problems found or the sample programs to launch.
#pragma once

#include "comm/linkdialogs/linkids.h"

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/istring.h"

#include <string>
#include "platform/win/exports.h"

class ICheckBox;
class IComboBox;
class IEntryField;
class IMultiCellCanvas;
class IRadioButton;

class PLAT_TEST_EXPORT SetupAssistant : public IFrameWindow, public ICommandHandler, public ISelectHandler,
    public IKeyboardHandler {
public:
  static constexpr unsigned long kInputPageId = 8001;
  static constexpr unsigned long kTestId = linkid::debugPrompt::kChooseLabel;
  static constexpr unsigned long kWelcomeId = linkid::debugPrompt::kServerList;
  static constexpr unsigned long kHostNameButtonId = linkid::debugPrompt::kOkButton;
  static constexpr unsigned long kAddressButtonId = linkid::debugPrompt::kRemember;
  static constexpr unsigned long kHostNameListId = linkid::debugPrompt::kCancelButton;
  static constexpr unsigned long kAddressListId = 8007;
  static constexpr unsigned long kUserIdLabelId = 8008;
  static constexpr unsigned long kPasswordLabelId = 8009;
  static constexpr unsigned long kUserIdId = 8010;
  static constexpr unsigned long kPasswordId = 8011;
  static constexpr unsigned long kLaunchOrganizerId = 8012;
  static constexpr unsigned long kLaunchEditorId = 8013;
  static constexpr unsigned long kLaunchDesignerId = 8014;
  static constexpr unsigned long kAnalysisPageId = 8015;
  static constexpr unsigned long kSaveBoxId = 8016;
  static constexpr unsigned long kProductLabelId = 8017;
  static constexpr unsigned long kReleaseId = 8018;
  static constexpr unsigned long kAnalysisGroupId = 8019;
  static constexpr unsigned long kPtfLabelId = 8022;
  static constexpr unsigned long kPtfId = 8023;
  static constexpr unsigned long kLibraryLabelId = 8024;
  static constexpr unsigned long kLibraryId = 8025;
  static constexpr unsigned long kLibraryProblemId = 8026;
  static constexpr unsigned long kPtfProblemId = 8027;
  static constexpr unsigned long kSummaryId = 8028;
  static constexpr unsigned long kExitId = 8029;
  static constexpr unsigned long kVerifyPageId = 8030;
  static constexpr unsigned long kVerifyTextId = 8031;
  static constexpr unsigned long kOrganizerTagId = 8032;

  // Builds the input page and fills the host lists from the server table;
  // does not show the window.
  SetupAssistant(unsigned long id, IWindow* owner);
  ~SetupAssistant() override;

  // The connection test; answers 1.
  int testConnection();
  // User ID and password from the logon entry of the chosen host.
  void fillSignonFields();
  // Starts the command line (its first word the program, no shell) and does
  // not wait; answers 1.
  int launchProgram(const std::string& commandLine);

  // The required fix of a host release ("V04R04M00"): "SF" and its number.
  static unsigned long requiredPtf(const std::string& release);
  // A current library the workbench can work with.
  static bool allowableLibrary(const std::string& library);

protected:
  bool command(ICommandEvent& event) override;
  bool selected(IControlEvent& event) override;
  bool enter(IControlEvent& event) override;
  bool characterKeyPress(IKeyboardEvent& event) override;
  bool virtualKeyPress(IKeyboardEvent& event) override;

private:
  void buildInputPage();
  void fillHostLists();
  void chooseList(bool byName);
  void showPage(IMultiCellCanvas* page);
  void buildAnalysisPage(const std::string& release, const std::string& product, const std::string& ptf,
                         const std::string& library);
  void launchSample(const char* program, const char* file);

  IString password_;
  IString hostName_;
  IString userId_;

  IMultiCellCanvas* inputPage_ = nullptr;
  IMultiCellCanvas* verifyPage_ = nullptr;
  IMultiCellCanvas* analysisPage_ = nullptr;
  IRadioButton* byNameButton_ = nullptr;
  IRadioButton* byAddressButton_ = nullptr;
  IComboBox* nameList_ = nullptr;
  IComboBox* addressList_ = nullptr;
  IEntryField* userIdField_ = nullptr;
  IEntryField* passwordField_ = nullptr;
  ICheckBox* saveBox_ = nullptr;
};
