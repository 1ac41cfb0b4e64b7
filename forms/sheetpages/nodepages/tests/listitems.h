// The item texts of a list or combination box, in order.
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/gui/icontrols.h"

inline std::vector<std::string> items(IBaseListControl& list) {
  std::vector<std::string> out;
  for (unsigned long i = 0; i < list.count(); ++i) out.emplace_back(list.itemText(i).c_str());
  return out;
}
