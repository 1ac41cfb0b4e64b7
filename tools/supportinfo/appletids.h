// The identifiers of the support-information applet's resource script
// supportinfo.rc: its dialog with the dialog's controls, and its icon and
// banner picture. A test checks that they agree with the script and that the
// applet's sources use none of the script's numbers from the icon's up as a
// bare number.
#pragma once

namespace siid {

// Dialog 129 " Vantrel Glenmar Development Tools for Dovrane - Support Information Applet".
namespace applet {
inline constexpr unsigned long kPage = 129;
inline constexpr unsigned long kBanner = 200;  // CANVAS ""
inline constexpr unsigned long kProductText = 1001;  // STATIC "Vantrel Glenmar Development Tools for Dovrane"
inline constexpr unsigned long kComponentList = 1000;  // MLE ""
inline constexpr unsigned long kCopy = 3;  // PUSHBUTTON "Copy"
inline constexpr unsigned long kOk = 1;  // DEFPUSHBUTTON "OK"
}  // namespace applet

}  // namespace siid

// The pictures.
namespace sipicture {
inline constexpr unsigned long kIcon = 128;  // ICON "pictures/supportinfo.xpm"
inline constexpr unsigned long kBanner = 201;  // BITMAP "pictures/banner.xpm"
}  // namespace sipicture
