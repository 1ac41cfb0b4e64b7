// The support-information applet: the product's version, directory and
// installation date and each component's service level, read from the
// registry and shown in one dialog whose Copy button puts the whole report
// on the clipboard.
#pragma once

#include <optional>
#include <string>

#include "tools/supportinfo/appletids.h"

class IWindow;

namespace supportinfo {

inline constexpr const char* kProductKey = "SOFTWARE\\Vantrel\\Ostrin Client server for Tarsin\\Install";
inline constexpr const char* kComponentsKey = "SOFTWARE\\Vantrel\\Ostrin Client server for Tarsin\\Components\\";
inline constexpr const char* kBrightloomJavaKey = "SOFTWARE\\Vantrel\\Brightloom for Java for Windows";
inline constexpr const char* kDebuggerKey = "SOFTWARE\\Vantrel\\Remote Debugger\\CurrentVersion";
inline constexpr const char* kHelpSearchKey = "SOFTWARE\\Vantrel\\Help Search\\CurrentVersion\\Installation Directory";

// The dialog's controls.
enum Control : unsigned long {
  kDialog = siid::applet::kPage,
  kComponentList = siid::applet::kComponentList,
  kProductText = siid::applet::kProductText,
  kCopy = siid::applet::kCopy,
  kOk = siid::applet::kOk
};

// An error that ends the applet: its text and the caption of its box.
struct Failure {
  std::string text, caption;
};

// The product text (the template with its placeholders filled) and the
// component list, or the failure that ends the applet.
struct Report {
  std::string product, components;
  std::optional<Failure> failure;
};
Report readReport(const std::string& productTemplate);

// The text Copy puts on the clipboard: the product text, an empty line and
// the component list, whole, with "\n" line ends.
std::string clipboardText(const std::string& product, const std::string& components);

// Runs the dialog modally: 1 after OK, 2 after Cancel (close box, Esc), 0
// after an error box, -1 when the dialog could not be made.
int runApplet(IWindow* owner = nullptr);

}  // namespace supportinfo
