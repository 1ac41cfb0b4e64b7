// Handlers that the tests attach to see which commands arrived.
#pragma once
#include <vector>

#include "platform/classlib/gui/ihandler.h"

struct CommandRecorder : ICommandHandler {
  std::vector<unsigned long> ids;
  std::vector<ICommandEvent::Source> sources;
  bool command(ICommandEvent& e) override {
    ids.push_back(e.commandId());
    sources.push_back(e.source());
    return true;
  }
};
