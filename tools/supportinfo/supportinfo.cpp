/*
 * Shows what is installed, and at which service levels, in a dialog whose text can be copied.
 * Registry values become one report made of a product text and a component list, or else a failure
 * with its message. The dialog's own static text is the template for the product part, so the
 * window has to exist before the registry is read. Report text uses "\r\n" until it is handed to a
 * window or the clipboard. A failure leads to an error box in place of the dialog.
 */
#include "tools/supportinfo/supportinfo.h"
#include "tools/supportinfo/appletids.h"

#include <memory>
#include <vector>

#include "platform/classlib/gui/iclipboard.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/error.h"
#include "platform/win/registry.h"

namespace supportinfo {

namespace {

using plat::RegKey;
using plat::RegRoot;

// A value as text whatever its type: numbers in decimal, bytes as they are.
std::optional<std::string> textValue(const RegKey& key, const std::string& name) {
  // The value may hold a string, a 32-bit number or bytes, and they are tried in that order.
  const std::optional<plat::RegValue> v = key.queryValue(name);
  if (!v) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&*v)) return *s;
  if (const auto* n = std::get_if<std::uint32_t>(&*v)) return std::to_string(*n);
  const auto& bytes = std::get<std::vector<std::uint8_t>>(*v);
  std::string text(bytes.begin(), bytes.end());
  // Bytes are cut at the first NUL: 0x41 0x00 0x42 gives "A". Without a NUL, find() returns npos
  // and substr() keeps everything.
  return text.substr(0, text.find('\0'));
}

void replaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
  // The search goes on behind the inserted value, so a value that contains its own placeholder is
  // not replaced again and the loop ends. The placeholder must not be empty, as an empty one would
  // match forever.
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
}

// The report's lines end in "\r\n"; windows and the clipboard here end
// them in "\n".
std::string shown(std::string text) {
  replaceAll(text, "\r\n", "\n");
  return text;
}

// A component listed with its service level.
std::string serviceLevelBlock(const std::string& component, const std::string& label, const std::string& missing) {
  // A component counts as installed when its key exists. A key without a level is shown as level
  // 0, so a missing level never reads as a missing component.
  const std::optional<RegKey> key = RegKey::open(RegRoot::LocalMachine, kComponentsKey + component);
  if (!key) return missing;
  return label + textValue(*key, "ServicePackLevel").value_or("0") + "\r\n\r\n";
}

// Here the key alone is not enough: without CurrentVersion the debugger is listed as not
// installed. The path and the level come from a subkey, and each line is left out when its value
// is absent.
std::string debuggerBlock() {
  const std::string line = "Component: Remote Debugger";
  const std::optional<RegKey> key = RegKey::open(RegRoot::LocalMachine, kDebuggerKey);
  const std::optional<std::string> version = key ? textValue(*key, "CurrentVersion") : std::nullopt;
  if (!version) return line + "\r\n[Not Installed]\r\n\r\n";
  std::string block = line + "\r\nVersion: " + *version;
  if (const std::optional<RegKey> install = RegKey::open(RegRoot::LocalMachine, std::string(kDebuggerKey) + "\\install")) {
    if (auto dir = textValue(*install, "Directory")) block += "\r\nPathname: " + *dir;
    if (auto level = textValue(*install, "Release Level")) block += "\r\nService Level: " + *level;
  }
  return block + "\r\n\r\n";
}

// The existing key decides; an absent Directory only turns the folder into "[Unknown]".
std::string helpSearchBlock() {
  const std::string line = "Component: Help Search";
  const std::optional<RegKey> key = RegKey::open(RegRoot::LocalMachine, kHelpSearchKey);
  if (!key) return line + "\r\n[Not Installed]\r\n\r\n";
  return line + "\r\nProgram Folder: " + textValue(*key, "Directory").value_or("[Unknown]") + "\r\n\r\n";
}

const char* const kNotInstalled =
    "Vantrel Glenmar Development Tools for Dovrane is not installed.\r\nThe program will now exit.";
const char* const kNotProperlyInstalled =
    "Vantrel Glenmar Development Tools for Dovrane was not properly installed.\r\nThe program will now exit.";
const char* const kInternalError = "There was an internal error.\r\nThe program will now exit.";

// The dialog; commands of its buttons reach the frame's handler.
class AppletDialog : public IFrameWindow, public ICommandHandler {
 public:
  AppletDialog(const IResourceLibrary& library, IWindow* owner)
      : IFrameWindow(IResourceId(kDialog, library), owner) {
    ICommandHandler::handleEventsFor(this);
    try {
      // The icon is optional: a failure to load it is swallowed here, while an IException from the
      // other steps reaches runApplet() and ends the applet with -1.
      setIcon(IResourceId(sipicture::kIcon, library));
    } catch (const IException&) {
    }
    if (IWindow* banner = windowWithId(siid::applet::kBanner)) {
      banner->setBackgroundColor(IColor(0x0b, 0x2a, 0x4a));
      // The picture is placed inside the banner control, which is both its parent and its owner.
      picture_ = std::make_unique<IBitmapControl>(sipicture::kBanner, banner, banner,
                                                  IResourceId(sipicture::kBanner, library));
    }
    setBackgroundColor(IColor(255, 255, 255));
    if (IWindow* c = client()) c->setBackgroundColor(IColor(255, 255, 255));
  }
  ~AppletDialog() override { ICommandHandler::stopHandlingEventsFor(this); }

  // Fills the two texts; the failure that ends the applet otherwise.
  std::optional<Failure> fill() {
    // The cast gives null for a missing control as well as for one of another type, and both end
    // in the internal error.
    auto* product = dynamic_cast<IStaticText*>(windowWithId(kProductText));
    auto* list = dynamic_cast<IMultiLineEdit*>(windowWithId(kComponentList));
    if (!product || !list) return Failure{kInternalError, "Error #00001"};
    // The static text is read as the template and overwritten below, so fill() works only once for
    // each dialog. Neither control is changed before the report is known to be good.
    const Report report = readReport(std::string(product->text()));
    if (report.failure) return report.failure;
    product->setMultiLine();
    product->setText(IString(shown(report.product)));
    list->setReadOnly();
    list->setText(IString(shown(report.components)));
    return std::nullopt;
  }

 protected:
  bool command(ICommandEvent& event) override {
    switch (event.commandId()) {
      // The number passed to dismiss() comes back from showModally(), and main() turns both 1 and
      // 2 into exit status 0. Copying leaves the dialog open.
      case kOk: dismiss(1); return true;
      case 2: dismiss(2); return true;
      case kCopy: copy(); return true;
      default: return false;
    }
  }

 private:
  // Takes the texts from the controls, so no report has to be kept after fill().
  void copy() {
    auto* product = dynamic_cast<IStaticText*>(windowWithId(kProductText));
    auto* list = dynamic_cast<IMultiLineEdit*>(windowWithId(kComponentList));
    if (!product || !list) return;
    try {
      IClipboard clipboard(handle());
      clipboard.empty();
      clipboard.setText(IString(clipboardText(std::string(product->text()), std::string(list->text()))));
    } catch (const IException&) {
      // The clipboard is not to be had: nothing is copied, as when it is busy.
    }
  }

  // Members are destroyed before base classes, so the picture goes before the frame window does.
  std::unique_ptr<IBitmapControl> picture_;
};

}  // namespace

// Callers have to look at failure first: after a registry error halfway through, product may
// already be filled while components is still empty.
Report readReport(const std::string& productTemplate) {
  Report report;
  try {
    // Every key is opened for reading only: that is all the applet does.
    const std::optional<RegKey> key = RegKey::open(RegRoot::LocalMachine, kProductKey);
    if (!key) {
      report.failure = Failure{kNotInstalled, "Error"};
      return report;
    }
    // The version is the one value that must exist; without it the installation counts as damaged.
    // The others fall back to "0" or "[Unknown]".
    const std::optional<std::string> vrm = textValue(*key, "VRM");
    if (!vrm) {
      report.failure = Failure{kNotProperlyInstalled, "Error"};
      return report;
    }
    std::string product = productTemplate;
    // A template "Version [ProductVersion], level [ServiceLevel]" with VRM "V5R1M0" and no stored
    // level becomes "Version V5R1M0, level 0". Text without placeholders passes through unchanged.
    replaceAll(product, "[ProductVersion]", *vrm);
    replaceAll(product, "[ServiceLevel]", textValue(*key, "ServicePackLevel").value_or("0"));
    replaceAll(product, "[Directory]", textValue(*key, "HexloDirectory").value_or("[Unknown]"));
    replaceAll(product, "[InstallDate]", textValue(*key, "InstallDate").value_or("[Unknown]"));
    report.product = product;

    std::string list =
        "The following list gives the service and configuration levels of each installed product component:\r\n\r\n";
    // Every block ends in an empty line of its own, so blocks can be appended in any order without
    // separators.
    list += serviceLevelBlock("Merrow - Designer", "Component: Merrow\r\nService Level: ",
                              "Component: Merrow\r\n[Not Installed]\r\n\r\n");
    list += debuggerBlock();
    // Only the presence of this key is tested; no level is shown.
    list += RegKey::open(RegRoot::LocalMachine, kBrightloomJavaKey)
                ? "Component: Brightloom for Java for Windows\r\n[Installed]\r\n\r\n"
                : "Component: Brightloom for Java for Windows\r\n[Not Installed]\r\n\r\n";
    list += serviceLevelBlock("Merrow - Skyloom", "Component: Skyloom\r\nService Level: ",
                              "Component: Merrow Skyloom\r\n[Not Installed]\r\n\r\n");
    list += serviceLevelBlock("COMM", "Component: Base\r\nService Level: ", "Component: Base\r\n[Not Installed]\r\n\r\n");
    list += serviceLevelBlock("SDK", "Component: SDK\r\nService Level: ", "Component: SDK\r\n[Not Installed]\r\n\r\n");
    list += serviceLevelBlock("BrightloomJavaKivtel", "Component: Kivtel\r\nService Level: ",
                              "Component: Kivtel\r\n[Not Installed]\r\n\r\n");
    list += serviceLevelBlock("Brightloom for RPG", "Component: Brightloom for RPG\r\nService Level: ",
                              "Component: Brightloom for RPG\r\n[Not Installed]\r\n\r\n");
    list += serviceLevelBlock("GlenmarStudioAffinity", "Component: Glenmar Studio\r\nService Level: ",
                              "Component: Glenmar Studio\r\n[Not Installed]\r\n\r\n");
    list += helpSearchBlock();
    report.components = list;
  } catch (const plat::Error& e) {
    // A registry that cannot be read is no installation to report on.
    report.failure = Failure{std::string(e.what()) + "\r\nThe program will now exit.", "Error"};
  }
  return report;
}

std::string clipboardText(const std::string& product, const std::string& components) {
  // "A\r\nB" and "C" become "A\nB\n\nC". Texts that already use "\n" are not altered, so those
  // read back from the controls can be passed in.
  return shown(product) + "\n\n" + shown(components);
}

int runApplet(IWindow* owner) {
  // Declared before the dialog so that it is destroyed after it, since the dialog is built from
  // its resources.
  std::unique_ptr<IResourceLibrary> library;
  std::unique_ptr<AppletDialog> dialog;
  try {
    library = std::make_unique<IResourceLibrary>("supportinfo");
    dialog = std::make_unique<AppletDialog>(*library, owner);
  } catch (const IException&) {
    return -1;
  }
  // The dialog is filled before it is shown, so on failure the user sees only the message box. The
  // 0 returned here becomes exit status 1 in main().
  if (const std::optional<Failure> failure = dialog->fill()) {
    IMessageBox box(dialog.get());
    box.setTitle(IString(failure->caption));
    box.show(IString(shown(failure->text)), IMessageBox::okButton | IMessageBox::errorIcon);
    return 0;
  }
  return int(dialog->showModally());
}

}  // namespace supportinfo
