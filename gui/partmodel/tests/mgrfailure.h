// The number of the MgrException a call throws, 0 when it throws none.
#pragma once

#include <functional>
#include "gui/partmodel/ormelmanager.h"

namespace storetest {

inline int thrown(const std::function<void()>& run) {
  try {
    run();
  } catch (const MgrException& e) {
    return e.errorNumber();
  }
  return 0;
}

}  // namespace storetest
