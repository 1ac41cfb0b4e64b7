// The command monitor's text: the lines of host and local command runs.
// Written by the background and reader threads, read by the window's
// thread; the window is told of a change through a listener it gives, and
// draws the text on its own thread (no other thread writes a window).
// Nothing is dropped: when a line would pass the text limit, the limit grows
// by the line's length and 5000 more.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CommandMonitor {
public:
  explicit CommandMonitor(size_t textLimit = 32000) : textLimit_(textLimit) {}

  void addLine(const std::string& line);
  // Continues the last line (a new one when there is none).
  void appendToLastLine(const std::string& text);
  void clear();
  // The lines joined by line feeds.
  std::string text() const;
  std::vector<std::string> lines() const;
  // The characters the text may hold before it grows again.
  size_t textLimit() const;
  // Called, outside the lock, after each change.
  void setListener(std::function<void()> listener);

private:
  void changed();
  void makeRoom(size_t added);
  mutable std::mutex lock_;
  std::deque<std::string> lines_;
  size_t textLimit_;
  size_t textLength_ = 0;  // the lines' characters and their line feeds
  std::function<void()> listener_;
};
