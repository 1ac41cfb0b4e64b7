// The command monitor's text: the lines of host and local command runs.
// Written by the background and reader threads, read by the window's
// thread; the window is told of a change through a listener it gives, and
// draws the text on its own thread (no other thread writes a window).
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CommandMonitor {
public:
  explicit CommandMonitor(size_t lineLimit = 20000) : lineLimit_(lineLimit) {}

  void addLine(const std::string& line);
  // Continues the last line (a new one when there is none).
  void appendToLastLine(const std::string& text);
  void clear();
  // The lines joined by line feeds.
  std::string text() const;
  std::vector<std::string> lines() const;
  // Called, outside the lock, after each change.
  void setListener(std::function<void()> listener);

private:
  void changed();
  void trim();
  mutable std::mutex lock_;
  std::deque<std::string> lines_;
  size_t lineLimit_;
  std::function<void()> listener_;
};
