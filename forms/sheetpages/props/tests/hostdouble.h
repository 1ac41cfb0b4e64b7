// A host that answers the message-text request: it runs `whileAsked` on
// the extraction's worker (the page waits for it), writes `text` and
// answers `code`. Installed until the object goes.
#pragma once

#include <functional>
#include <memory>
#include <string>

class MessageTextHost {
 public:
  MessageTextHost(std::function<void()> whileAsked, std::string text);
  ~MessageTextHost();
  void answer(int code);

 private:
  struct Double;
  std::unique_ptr<Double> double_;
};
