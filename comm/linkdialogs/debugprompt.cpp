#include "comm/linkdialogs/debugprompt.h"

#include "comm/linkdialogs/errormessage.h"
#include "comm/linkdialogs/internal.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "comm/linkdialogs/linkids.h"

#include "comm/hostquery/hostquery.h"

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/gui/imsgbus.h"
#include "platform/classlib/gui/iresourceid.h"
#include "platform/classlib/iresourcelibrary.h"

#include <cstring>

using namespace linkdialogs;

namespace {

constexpr unsigned long kPromptDialogId = linkid::debugPrompt::kPage;
constexpr unsigned long kLabelId = linkid::debugPrompt::kChooseLabel;
constexpr unsigned long kPromptListId = linkid::debugPrompt::kServerList;
constexpr unsigned long kPromptOkId = linkid::debugPrompt::kOkButton;
constexpr unsigned long kRememberId = linkid::debugPrompt::kRemember;
constexpr unsigned long kPromptCancelId = linkid::debugPrompt::kCancelButton;
constexpr unsigned long kPromptTitleText = linktext::kTitle;
constexpr unsigned long kCaptionAutomatic = linktext::kUseWithoutAsking;
constexpr unsigned long kCaptionAsk = linktext::kAlwaysAsk;
constexpr unsigned long kTextSameServer = linktext::kTextSameServer;
constexpr unsigned long kTextNoInteractive = linktext::kTextNoInteractive;
constexpr unsigned long kTextNoServer = linktext::kTextNoServer;
constexpr const char* kMarker = " *";
constexpr const char* kAllHosts = "ALL";
constexpr const char* kPromptProfile = "Application settings";
constexpr std::size_t kResultSize = 9;

constexpr int kChosen = 0;
constexpr int kCancelled = 5;
constexpr int kNoServer = 722;
constexpr int kNoServerText = 723;
constexpr int kHostServerChosen = 724;

std::string withoutMarker(std::string text) {
  const std::size_t marker = text.find(kMarker);
  if (marker != std::string::npos) text.resize(marker);
  return text.substr(0, kResultSize);
}

}  // namespace

class DebugPromptHandlers {
public:
  explicit DebugPromptHandlers(DebugServerPrompt& p) : commands(p), selections(p), refresh(p) {}
  struct Commands : ICommandHandler {
    explicit Commands(DebugServerPrompt& p) : prompt(p) {}
    bool command(ICommandEvent& event) override {
      if (event.commandId() == kPromptOkId) {
        const unsigned long line = prompt.list_->selection();
        if (line != IBaseListControl::notFound)
          prompt.chosenServer_ = static_cast<const std::string&>(prompt.list_->itemText(line));
        prompt.dismiss(kPromptOkId);
        return true;
      }
      if (event.commandId() == kPromptCancelId) {
        prompt.cancelled_ = 1;
        prompt.dismiss(kPromptCancelId);
        return true;
      }
      return false;
    }
    DebugServerPrompt& prompt;
  } commands;
  struct Selections : ISelectHandler {
    explicit Selections(DebugServerPrompt& p) : prompt(p) {}
    bool selected(IControlEvent& event) override {
      if (event.controlId() == kPromptListId) {
        prompt.lineChosen();
        return true;
      }
      if (!prompt.automatic_) {
        const bool off = prompt.rememberBox_->isSelected();
        prompt.label_->enable(!off);
        prompt.list_->enable(!off);
      }
      prompt.okButton_->enable();
      return false;
    }
    DebugServerPrompt& prompt;
  } selections;
  struct Refresh : IHandler {
    explicit Refresh(DebugServerPrompt& p) : prompt(p) {}
    bool dispatchHandlerEvent(IEvent& event) override {
      if (event.eventId() != kRefreshEvent) return false;
      prompt.fillDebugServerList();
      return true;
    }
    DebugServerPrompt& prompt;
  } refresh;
};

DebugServerPrompt::DebugServerPrompt(IWindow* owner, const std::string& hostServer, int interactive,
                                     int batch, int sameHost, int automatic, const std::string& section)
    : IFrameWindow(IResourceId(kPromptDialogId, dialogLibrary()), owner),
      owner_(owner),
      hostServer_(hostServer),
      interactive_(interactive),
      batch_(batch),
      sameHost_(sameHost),
      automatic_(automatic),
      section_(section) {
  try {
    profile_ = std::make_unique<MerrowProfile>(kPromptProfile);
  } catch (const IException&) {
  }
  const std::string k = key();
  if (!k.empty() && profile_) {
    try {
      if (profile_->containsKeyName(k.c_str(), section_.c_str()))
        storedServer_ = static_cast<const std::string&>(profile_->elementWithKey(k.c_str(), section_.c_str()));
    } catch (const IException&) {
    }
    if (!storedServer_.empty() && automatic_ && SMSDLGactive(storedServer_.c_str())) {
      chosenServer_ = storedServer_;
      serverCount_ = 1;
      return;
    }
  }
  const std::string title = messageText(kPromptTitleText);
  if (!title.empty()) setText(title.c_str());
  label_ = dynamic_cast<IStaticText*>(windowWithId(kLabelId));
  list_ = dynamic_cast<IListBox*>(windowWithId(kPromptListId));
  okButton_ = dynamic_cast<IPushButton*>(windowWithId(kPromptOkId));
  IPushButton* cancel = dynamic_cast<IPushButton*>(windowWithId(kPromptCancelId));
  rememberBox_ = dynamic_cast<ICheckBox*>(windowWithId(kRememberId));
  if (!label_ || !list_ || !okButton_ || !cancel || !rememberBox_)
    ITHROW(IAccessError("the debug-server prompt template lacks a control"));
  for (auto [control, id] : {std::pair<IWindow*, unsigned long>{label_, linktext::kChooseServer},
                             {okButton_, linktext::kOk},
                             {cancel, linktext::kCancel}})
    if (const std::string caption = messageText(id); !caption.empty()) control->setText(caption.c_str());
  const std::string boxCaption = messageText(automatic_ ? kCaptionAutomatic : kCaptionAsk);
  if (!boxCaption.empty()) rememberBox_->setText(boxCaption.c_str());
  okButton_->disable();

  if (fillDebugServerList() == 0) return;
  placeFrame();
  handlers_ = std::make_unique<DebugPromptHandlers>(*this);
  handlers_->selections.handleEventsFor(list_);
  handlers_->selections.handleEventsFor(rememberBox_);
  handlers_->commands.handleEventsFor(this);
  handlers_->refresh.handleEventsFor(this);

  unsigned long stored = IBaseListControl::notFound;
  for (unsigned long i = 0; i < list_->count(); ++i)
    if (withoutMarker(static_cast<const std::string&>(list_->itemText(i))) == storedServer_ && !storedServer_.empty()) stored = i;
  if (!automatic_ && stored != IBaseListControl::notFound) {
    list_->select(stored);
  } else if (!automatic_) {
    label_->disable();
    list_->disable();
    rememberBox_->select();
    okButton_->enable();
  } else {
    list_->select(0);
  }
  // The fill selected a line before the handlers came: selecting it again
  // tells nothing, so the line counts as chosen here.
  lineChosen();

  try {
    IMessageBus::registerWindow(*this);
  } catch (const IException&) {
  }
  const std::string handle = std::to_string(this->handle().asUnsigned());
  namedMemory_ = NylAllocNamedSharedMem(kDebugPromptWindow, static_cast<uint32_t>(handle.size() + 1));
  if (namedMemory_) std::memcpy(namedMemory_, handle.c_str(), handle.size() + 1);
}

DebugServerPrompt::~DebugServerPrompt() {
  if (handlers_) {
    handlers_->selections.stopHandlingEventsFor(list_);
    handlers_->selections.stopHandlingEventsFor(rememberBox_);
    handlers_->commands.stopHandlingEventsFor(this);
    handlers_->refresh.stopHandlingEventsFor(this);
  }
  NylFreeNamedSharedMem(namedMemory_);
  if (cancelled_ || (serverCount_ <= 1 && automatic_ && storedServer_ == chosenServer())) return;
  const std::string k = key();
  if (k.empty() || !rememberBox_ || !handlers_ || !profile_) return;
  const bool selected = rememberBox_->isSelected();
  try {
    // The box means "remember" when the prompt is automatic, "always ask" otherwise.
    if ((automatic_ != 0) == selected)
      profile_->addOrReplaceElementWithKey(k.c_str(), IString(chosenServer().c_str()), section_.c_str());
    else if (profile_->containsKeyName(k.c_str(), section_.c_str()))
      profile_->deleteElementWithKey(k.c_str(), section_.c_str());
  } catch (const IException&) {
  }
}

void DebugServerPrompt::lineChosen() {
  const unsigned long line = list_->selection();
  if (line == IBaseListControl::notFound) return;
  chosenServer_ = static_cast<const std::string&>(list_->itemText(line));
  okButton_->enable();
}

std::string DebugServerPrompt::key() const {
  if (!sameHost_) return kAllHosts;
  const ActiveServerRecord* r = SMSDLGactive(hostServer_.c_str());
  return r ? serialNumber(*r) : std::string();
}

std::string DebugServerPrompt::storedServer() const { return withoutMarker(storedServer_); }
std::string DebugServerPrompt::chosenServer() const { return withoutMarker(chosenServer_); }

void DebugServerPrompt::placeFrame() {
  if (owner_) {
    const IPoint at = owner_->position();
    moveTo(IPoint(at.x() + 10, at.y() + 10));
  } else {
    const IRectangle desktop = desktopRect();
    moveTo(IPoint(desktop.width() / 2 - size().width() / 2, desktop.height() / 2 - size().height() / 2));
  }
}

int DebugServerPrompt::fillDebugServerList() {
  std::string remembered;
  const unsigned long selected = list_->selection();
  if (selected != IBaseListControl::notFound) remembered = static_cast<const std::string&>(list_->itemText(selected));
  list_->removeAll();
  const ActiveServerRecord* host = SMSDLGactive(hostServer_.c_str());
  const std::string hostSerial = host ? serialNumber(*host) : std::string();
  const ActiveServerRecord* first = SMSDLGactive(nullptr);
  for (int i = 0; first && i < kActiveServerCount && actTab[i].inUse(); ++i) {
    const ActiveServerRecord& r = actTab[i];
    std::string name = recordName(r);
    if (sameServerName(name, hostServer_)) name += kMarker;
    const bool interactiveServer = xcbWord(r.xcb, xcb::kInteractive) != 0;
    bool qualifies = (interactiveServer && interactive_) || (!interactiveServer && batch_);
    if (qualifies && sameHost_ && host && !hostSerial.empty())
      qualifies = !serialNumber(r).empty() && serialNumber(r) == hostSerial;
    if (qualifies) list_->addAsLast(name.c_str());
  }
  placeFrame();
  setFocus();
  const unsigned long again = remembered.empty() ? IBaseListControl::notFound : list_->locateText(remembered.c_str());
  if (again != IBaseListControl::notFound)
    list_->select(again);
  else if (list_->count() > 0)
    list_->select(0);
  serverCount_ = static_cast<int>(list_->count());
  return serverCount_;
}

extern "C" int SMSDPromptDebugServer(const char* hostServer, char* result, int interactive, int batch,
                                     int sameHost, int check, int automatic, const char* toolName) {
  try {
    NylInit(0, 0);
    const std::string host(hostServer ? hostServer : "");
    const std::string section = std::string("DIRU\\") + (toolName ? toolName : "") + "\\" +
                                std::to_string(interactive) + std::to_string(batch) + std::to_string(sameHost);
    std::string chosen;
    {
      DebugServerPrompt prompt(IWindow::desktopWindow(), host, interactive, batch, sameHost, automatic, section);
      if (prompt.serverCount() == 0) {
        if (check && interactive && !batch) {
          const std::string text = messageText(kTextNoInteractive);
          if (!text.empty()) {
            IMessageBox box;
            box.setTitle("ZOL2167E");
            box.show(text.c_str(), IMessageBox::okButton | IMessageBox::errorIcon);
            return kNoServer;
          }
        }
        const std::string text = messageText(kTextNoServer);
        if (text.empty()) return kNoServerText;
        IMessageBox box;
        box.setTitle("ZOL2168E");
        box.show(text.c_str(), IMessageBox::okButton | IMessageBox::errorIcon);
        return kNoServer;
      }
      if (!(automatic && prompt.serverCount() == 1 && prompt.storedServer() == prompt.chosenServer()))
        prompt.showModally();
      if (prompt.cancelled()) return kCancelled;
      chosen = prompt.chosenServer();
    }
    if (result) {
      std::memset(result, 0, kResultSize);
      std::memcpy(result, chosen.c_str(), std::min(chosen.size(), kResultSize - 1));
    }
    if (check && automatic && trimmed(chosen) == trimmed(host)) {
      errorMessage message(nullptr, "ZOL2166W", replaceAll(messageText(kTextSameServer), "&1", chosen).c_str(), 0, 0);
      message.showModally();
      return kHostServerChosen;
    }
    return kChosen;
  } catch (const IException& e) {
    IMessageBox().show(e.text(0), IMessageBox::okButton | IMessageBox::errorIcon);
    return kCancelled;
  }
}
