/*
 * Shows a progress bar as a part and describes the attributes it offers. The table lists each
 * attribute with its type and whether it can be read, set or both. The part handles TOP, HANDLE
 * and the PB attributes itself and passes other names to the shared window attribute code.
 */
#include "runtime/partrun/controls/progresspart.h"

#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {


// PBPOSITION is the part library's name of the position.
constexpr AttributeEntry kProgressAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery}, {"PARENTNAME", kTextAttr, kQuery}, {"PARTTYPE", kTextAttr, kQuery},
    {"USERDATA", kTextAttr, kBoth},  {"LEFT", kLongAttr, kBoth},            {"TOP", kLongAttr, kBoth},
    {"BOTTOM", kLongAttr, kBoth},        {"WIDTH", kLongAttr, kBoth},           {"HEIGHT", kLongAttr, kBoth},
    {"VISIBLE", kULongAttr, kBoth},      {"HANDLE", kULongAttr, kQuery},        {"PBRANGE", kULongAttr, kSet},
    {"PBPOSITION", kULongAttr, kSet},    {"PBSTEPSIZE", kULongAttr, kSet},      {"PBSTEP", kULongAttr, kSet},
};

// The entry count is worked out from the table, so a new row needs no second change.
TControlBase gProgressDescriptor{"KAPESProgressBar", kProgressAttributes,
                                 static_cast<std::uint32_t>(sizeof kProgressAttributes / sizeof kProgressAttributes[0])};

constexpr std::int32_t kLargestValue = 65535;

}  // namespace

TControl* progressBarDescriptor() { return &gProgressDescriptor; }

ProgressBarDControl::ProgressBarDControl(const PartSetting& s, const IRectangle& rect, std::int32_t range,
                                         std::int32_t step)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      bar_(std::make_unique<IProgressIndicator>(s.id, s.parentWindow, s.ownerWindow, rect, 100)) {
  bar_->setObjectName(s.partName);
  setOwnWindow(bar_.get());
  attachEventHandler(kMoveEvents);
  // Only 1 to 65535 is taken. With any other range the bar keeps the maximum of 100 it was built
  // with, and a bad step leaves step_ at its default.
  if (range > 0 && range <= kLargestValue) bar_->setMaximum(static_cast<unsigned long>(range));
  if (step > 0 && step <= kLargestValue) step_ = static_cast<unsigned long>(step);
}

ProgressBarDControl::~ProgressBarDControl() {
}

std::int32_t ProgressBarDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (isNamed(name, "TOP") || isNamed(name, "HANDLE")) {
    const std::int32_t code = checkQueryAccess(name, type);
    if (code != 0 || !value) return code;
    queryTopAndHandle(*bar_, name, value);
    return 0;
  }
  return queryWindowAttribute(name, type, value);
}

// Own names are checked by checkSetAccess before `value` is read. For the others the bar is
// redrawn at once, but only after a successful change of visibility or size.
std::int32_t ProgressBarDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const bool own = isNamed(name, "TOP") || isNamed(name, "PBRANGE") || isNamed(name, "PBPOSITION") ||
                   isNamed(name, "PBSTEPSIZE") || isNamed(name, "PBSTEP");
  if (!own) {
    const std::int32_t code = setWindowAttribute(name, type, value);
    if (code == 0 && (isNamed(name, "VISIBLE") || isNamed(name, "WIDTH") || isNamed(name, "HEIGHT")))
      bar_->refresh(IWindow::immediate);
    return code;
  }
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  const auto v = static_cast<std::uint32_t>(numberAt(value));
  if (isNamed(name, "TOP")) {
    // Only the vertical place changes; x is read back from the bar.
    bar_->moveTo(IPoint(bar_->position().x(), numberAt(value)));
    bar_->refresh(IWindow::immediate);
  } else if (isNamed(name, "PBRANGE")) {
    // The range is the value's low 16 bits: 70000 makes 0 to 4464.
    bar_->setMaximum(v & 0xFFFFu);
  } else if (isNamed(name, "PBPOSITION")) {
    bar_->setValue(v);
  } else if (isNamed(name, "PBSTEPSIZE")) {
    step_ = v;
  } else {
    // A step past the end starts the bar over from the beginning.
    const unsigned long next = bar_->value() + step_;
    bar_->setValue(next > bar_->maximum() ? 0 : next);
  }
  return 0;
}

}  // namespace partrun
