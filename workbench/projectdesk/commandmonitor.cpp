// The command monitor's text; its limit grows with it, so no line is lost.
#include "workbench/projectdesk/commandmonitor.h"

void CommandMonitor::addLine(const std::string& line) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    makeRoom(line.size() + (lines_.empty() ? 0 : 1));
    lines_.push_back(line);
  }
  changed();
}

void CommandMonitor::appendToLastLine(const std::string& text) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (lines_.empty()) lines_.emplace_back();
    makeRoom(text.size());
    lines_.back() += text;
  }
  changed();
}

void CommandMonitor::clear() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    lines_.clear();
    textLength_ = 0;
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

size_t CommandMonitor::textLimit() const {
  std::lock_guard<std::mutex> hold(lock_);
  return textLimit_;
}

void CommandMonitor::makeRoom(size_t added) {
  if (textLength_ + added > textLimit_) textLimit_ += added + 5000;
  textLength_ += added;
}
