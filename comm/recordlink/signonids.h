// The identifiers of the sign-on resources kapclog9.rc: the sign-on and
// new-password dialogs with their controls (each dialog's namespace holds
// the dialog as kPage) and the texts of its string table. A test checks that
// they agree with the script and that the library's sources use no
// identifier of the script as a bare number.
#pragma once

namespace signonid {

// On the dialogs.
inline constexpr unsigned long kOk = 1;  // DEFPUSHBUTTON "OK"
inline constexpr unsigned long kCancel = 2;  // PUSHBUTTON "Cancel"

// Dialog 4096 "Sign On to Host".
namespace signOn {
inline constexpr unsigned long kPage = 4096;
inline constexpr unsigned long kRemoteLocationLabel = 5634;  // STATIC "Remote location:"
inline constexpr unsigned long kRemoteLocationValue = 5635;  // STATIC ""
inline constexpr unsigned long kUserIdLabel = 5636;  // STATIC "User ID:"
inline constexpr unsigned long kUserIdField = 5637;  // ENTRYFIELD ""
inline constexpr unsigned long kPasswordLabel = 5648;  // STATIC "Password:"
inline constexpr unsigned long kPasswordField = 5649;  // ENTRYFIELD ""
}  // namespace signOn

// Dialog 5680 "Change Password".
namespace newPassword {
inline constexpr unsigned long kPage = 5680;
inline constexpr unsigned long kServerLabel = 5681;  // STATIC "Server:"
inline constexpr unsigned long kServerValue = 5682;  // STATIC ""
inline constexpr unsigned long kUserIdLabel = 5683;  // STATIC "User ID:"
inline constexpr unsigned long kUserIdValue = 5684;  // STATIC ""
inline constexpr unsigned long kNewPasswordLabel = 5685;  // STATIC "New password:"
inline constexpr unsigned long kNewPasswordField = 5686;  // ENTRYFIELD ""
inline constexpr unsigned long kConfirmPasswordLabel = 5687;  // STATIC "Confirm password:"
inline constexpr unsigned long kConfirmPasswordField = 5688;  // ENTRYFIELD ""
inline constexpr unsigned long kSavePassword = 5699;  // CHECKBOX "Save password"
inline constexpr unsigned long kOkButton = 5696;  // DEFPUSHBUTTON "OK"
inline constexpr unsigned long kCancelButton = 5697;  // PUSHBUTTON "Cancel"
inline constexpr unsigned long kHelpButton = 5698;  // PUSHBUTTON "Help"
}  // namespace newPassword

}  // namespace signonid

// The texts of the string table.
namespace signontext {
inline constexpr unsigned long kSignOnTitle = 5653;  // "Sign On to Host"
inline constexpr unsigned long kRefused = 5654;  // "The host did not accept the user ID or password. En"
inline constexpr unsigned long kPartnerNotDefined = 5703;  // "The APPC partner %s is not defined. Define th"
}  // namespace signontext
