/*
 * Builds a drag item that records the id of the process creating it, so fromThisProcess can later
 * tell local items from foreign ones; renderings match by exact string.
 */
#include "platform/classlib/gui/idragitem.h"

#include <algorithm>

#include <unistd.h>

IDMItem::IDMItem(std::string name, std::vector<std::string> renderings, Operation operation)
    : name_(std::move(name)),
      renderings_(std::move(renderings)),
      operation_(operation),
      sourceProcess_(static_cast<long>(::getpid())) {}

bool IDMItem::hasRendering(const std::string& rendering) const {
  return std::find(renderings_.begin(), renderings_.end(), rendering) != renderings_.end();
}

bool IDMItem::fromThisProcess() const { return sourceProcess_ == static_cast<long>(::getpid()); }
