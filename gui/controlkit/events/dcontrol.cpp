// The live part's interface: its type information has its one home here.
#include "gui/controlkit/events/dcontrol.h"

namespace controlkit {

DControl::~DControl() = default;

}  // namespace controlkit
