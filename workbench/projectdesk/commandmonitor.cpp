// The command monitor's text, bounded by its line limit: the oldest lines
// go first.
#include "workbench/projectdesk/commandmonitor.h"

void CommandMonitor::addLine(const std::string& line) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    lines_.push_back(line);
    trim();
  }
  changed();
}

void CommandMonitor::appendToLastLine(const std::string& text) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (lines_.empty()) lines_.emplace_back();
    lines_.back() += text;
  }
  changed();
}

void CommandMonitor::clear() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    lines_.clear();
  }
  changed();
}

std::string CommandMonitor::text() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::string out;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i) out += '\n';
    out += lines_[i];
  }
  return out;
}

std::vector<std::string> CommandMonitor::lines() const {
  std::lock_guard<std::mutex> hold(lock_);
  return {lines_.begin(), lines_.end()};
}

void CommandMonitor::setListener(std::function<void()> listener) {
  std::lock_guard<std::mutex> hold(lock_);
  listener_ = std::move(listener);
}

void CommandMonitor::changed() {
  std::function<void()> listener;
  {
    std::lock_guard<std::mutex> hold(lock_);
    listener = listener_;
  }
  if (listener) listener();
}

void CommandMonitor::trim() {
  while (lines_.size() > lineLimit_) lines_.pop_front();
}
