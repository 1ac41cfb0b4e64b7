// What the designer's shell tests share: the designer's profile section and
// the installed web-conversion feature that a conversion run needs.
#pragma once

#include "base/toolbase.h"
#include "platform/win/registry.h"

namespace shelltest {

inline void installWebConversion() {
  plat::RegKey::create(plat::RegRoot::LocalMachine,
                       "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin\\Components\\Merrow - Skyloom");
}

// The section the designer keeps its options in.
struct DesignerSection : MerrowProfile {
  DesignerSection() : MerrowProfile("Merrow Designer", "ZOLCMERROW.INI", 0) {
    setDefaultApplicationName("Settings");
  }
};

}  // namespace shelltest
