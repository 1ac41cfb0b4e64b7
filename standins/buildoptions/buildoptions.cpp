// The build options prompt as a stand-in: the project's options in one
// entry field; Build takes them, Default puts the default options in, Cancel
// leaves the text as it was.
#include "gui/appbuilder/buildoptions.h"

#include "platform/classlib/gui/classlibgui.h"

namespace {

constexpr unsigned long kClientId = 100;
constexpr unsigned long kHeadingId = 101;
constexpr unsigned long kOptionsId = 102;
constexpr unsigned long kBuildId = 103;
constexpr unsigned long kDefaultId = 104;
constexpr unsigned long kCancelId = 105;

class PromptCommands : public IHandler {
public:
  PromptCommands(IFrameWindow& frame, IEntryField& options, const IString& defaults)
      : frame_(frame), options_(options), defaults_(defaults) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == IMessageId::close) {
      frame_.dismiss(BldOptionsPromptDialog::kCancelled);
      return true;
    }
    if (event.eventId() != IMessageId::command) return false;
    switch (event.parameter1().number1()) {
      case kBuildId:
        frame_.dismiss(BldOptionsPromptDialog::kBuild);
        return true;
      case kDefaultId:
        options_.setText(defaults_);
        return true;
      case kCancelId:
        frame_.dismiss(BldOptionsPromptDialog::kCancelled);
        return true;
      default:
        return false;
    }
  }

private:
  IFrameWindow& frame_;
  IEntryField& options_;
  IString defaults_;
};

}  // namespace

BldOptionsPromptDialog::BldOptionsPromptDialog(const IString& projectTitle, int isApplication,
                                               const IString& defaults, IString& options, IWindow*, int platform)
    : title_(projectTitle), application_(isApplication), defaults_(defaults), options_(options), platform_(platform) {}

BldOptionsPromptDialog::~BldOptionsPromptDialog() = default;

unsigned long BldOptionsPromptDialog::showModally() {
  const IString kind = platform_ == 2 ? "Java " : "";
  IFrameWindow frame(IString("Build options - ") + title_, 0,
                     IFrameWindow::titleBar | IFrameWindow::systemMenu | IFrameWindow::dialogBorder);
  IMultiCellCanvas client(kClientId, &frame);
  frame.setClient(&client);
  IStaticText heading(kHeadingId, &client, &client, IRectangle(),
                      IString("Options of the ") + kind + (application_ ? "application build of " : "build of ") +
                          title_ + ":");
  IEntryField field(kOptionsId, &client, &client);
  field.setLimit(1024);
  field.setText(options_.empty() ? defaults_ : options_);
  IPushButton build(kBuildId, &client, &client, IRectangle(), "Build");
  IPushButton reset(kDefaultId, &client, &client, IRectangle(), "Default");
  IPushButton cancel(kCancelId, &client, &client, IRectangle(), "Cancel");
  client.addToCell(&heading, 2, 2, 5, 1);
  client.addToCell(&field, 2, 4, 5, 1);
  client.addToCell(&build, 2, 6);
  client.addToCell(&reset, 4, 6);
  client.addToCell(&cancel, 6, 6);
  client.setColumnWidth(3, IMultiCellCanvas::defaultCellWidth);
  client.setColumnWidth(5, IMultiCellCanvas::defaultCellWidth);
  client.setColumnWidth(7, IMultiCellCanvas::defaultCellWidth);
  client.setRowHeight(7, IMultiCellCanvas::defaultCellHeight);
  const ISize wanted = client.minimumSize();
  const IRectangle desktop = IWindow::desktopRect();
  const ISize size(std::max<long>(wanted.width(), 520), wanted.height());
  const IPoint centre = desktop.centerXY();
  frame.moveSizeToClient(IRectangle(IPoint(centre.x() - size.width() / 2, centre.y() - size.height() / 2), size));
  PromptCommands commands(frame, field, defaults_);
  commands.handleEventsFor(&frame);
  field.setFocus();
  const unsigned long result = frame.showModally();
  commands.stopHandlingEventsFor(&frame);
  frame.setClient(nullptr);
  if (result != kBuild) return kCancelled;
  options_ = field.text();
  return kBuild;
}
