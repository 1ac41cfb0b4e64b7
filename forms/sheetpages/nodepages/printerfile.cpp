#include "forms/sheetpages/nodepages/printerfile.h"

#include <algorithm>

#include "forms/sheetpages/kit/widgets.h"

#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/paramguis/pagespin.h"
#include "forms/sheetpages/props/pagetexts.h"
#include "platform/win/trace.h"

namespace {
constexpr unsigned long kSizeText = 10240, kLengthText = 10302, kWidthText = 10313, kDeviceText = 10241,
                        kDevice1Text = 11066, kDevice2Text = 11067, kPrinterHelp = 28040;
constexpr long kFirstLength = 66, kFirstWidth = 132;
}  // namespace

PrinterFilePage::PrinterFilePage(IWindow* parent, FileNode* file)
    : PropertyPage(pageId, parent),
      sizeLabel(395, this, this),
      lengthLabel(396, this, this),
      length(397, this, this),
      widthLabel(398, this, this),
      width(399, this, this),
      deviceFrame(kwWidget::nextWindowId(), this, this),
      deviceGroup(400, &deviceFrame, &deviceFrame),
      device1(401, &deviceGroup, &deviceGroup),
      device2(402, &deviceGroup, &deviceGroup),
      file(file) {
  // Three characters each, the boxes as wide as three digits.
  for (ISpinButton* spin : {&length, &width}) {
    spin->setLimit(3);
    sizeForDigits(*spin, 3);
  }
  length.setRange(1, 255).spinTo(kFirstLength);
  width.setRange(20, 378).spinTo(kFirstWidth);
  sizeLabel.setText(pageText(kSizeText));
  lengthLabel.setText(pageText(kLengthText)).setAlignment(IStaticText::right);
  widthLabel.setText(pageText(kWidthText)).setAlignment(IStaticText::right);
  device1.setText(pageText(kDevice1Text));
  device2.setText(pageText(kDevice2Text));
  deviceFrame.setText(pageText(kDeviceText));
  addToCell(&sizeLabel, 2, 2, 2);
  addToCell(&lengthLabel, 3, 4);
  addToCell(&length, 5, 4);
  addToCell(&widthLabel, 7, 4);
  addToCell(&width, 9, 4);
  addToCell(&deviceFrame, 2, 6, 8);
  // The two buttons side by side inside the framed group.
  const ISize one(std::max(device1.minimumSize().width(), device2.minimumSize().width()) + 5,
                  device1.minimumSize().height());
  device1.moveSizeTo(IRectangle(IPoint(5, 5), one));
  device2.moveSizeTo(IRectangle(IPoint(10 + one.width(), 5), one));
  deviceGroup.moveSizeTo(IRectangle(IPoint(5, 20), ISize(15 + 2 * one.width(), one.height() + 10)));
  deviceFrame.setMinimumSize(ISize(25 + 2 * one.width(), one.height() + 35));
  for (unsigned long c : {1, 2, 10}) setColumnWidth(c, 7);
  for (unsigned long r : {1, 5, 7}) setRowHeight(r, 7);
  helpId_ = kPrinterHelp;
  ISelectHandler::handleEventsFor(&device1);
  ISelectHandler::handleEventsFor(&device2);
  // A spin's value is written when its spinning ends, when it loses the
  // focus and on Enter, not on each digit typed into it.
  relay.watch(&length);
  relay.watch(&width);
  relay.onLeave = [this](IWindow* control, Leave) {
    if (refreshing) return;
    // Each of them clears the message area first.
    pngGui::showValidationCode(0, "", "", "", "", 0);
    applyControl(control->id());
  };
}

PrinterFilePage::~PrinterFilePage() {
  plat::traceFlow("PrinterFilePage::~PrinterFilePage()");
  ISelectHandler::stopHandlingEventsFor(&device1);
  ISelectHandler::stopHandlingEventsFor(&device2);
}

int PrinterFilePage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData*) {
  if (id != kShowEveryValue) return true;
  Guard guard(refreshing);
  // A file that holds no page size yet shows the first values.
  const unsigned long pageLength = file->printerPageLength(), pageWidth = file->printerPageWidth();
  length.spinTo(pageLength ? static_cast<long>(pageLength) : kFirstLength);
  width.spinTo(pageWidth ? static_cast<long>(pageWidth) : kFirstWidth);
  (file->printerDevtype() == '2' ? device2 : device1).select();
  return true;
}

// The device type is written and the selection goes on to the owners.
bool PrinterFilePage::selected(IControlEvent& event) {
  if (refreshing) return false;
  Guard guard(updating);
  if (event.controlWindow() == &device1 && device1.isSelected()) file->setPrinterDevtype('1');
  if (event.controlWindow() == &device2 && device2.isSelected()) file->setPrinterDevtype('2');
  return false;
}

int PrinterFilePage::applyControl(unsigned long id) {
  Guard guard(updating);
  // A value the page shows already (the file's, or the first value of a
  // file that holds none) is not written again.
  const auto shown = [](unsigned long stored, long first) { return stored ? static_cast<long>(stored) : first; };
  if (id == length.id() && length.value() != shown(file->printerPageLength(), kFirstLength))
    file->setPrinterPageLength(static_cast<unsigned long>(length.value()));
  if (id == width.id() && width.value() != shown(file->printerPageWidth(), kFirstWidth))
    file->setPrinterPageWidth(static_cast<unsigned long>(width.value()));
  return 0;
}
