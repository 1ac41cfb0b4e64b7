/*
 * Swaps its own HostExtraction in and puts the previous one back on destruction, so nested hosts
 * must go in reverse order.
 */
#include "forms/sheetpages/props/tests/hostdouble.h"

#include <cstdio>

#include "forms/formextract/formextract.h"

// `whileAsked` must not be empty, or the call throws; text beyond `length` - 1 characters is cut:
// "ABCDEF" with length 4 gives "ABC".
struct MessageTextHost::Double : HostExtraction {
  std::function<void()> whileAsked;
  std::string text;
  EXTRC code = 0;
  HostExtraction* before = nullptr;
  EXTRC messageText(ND_File*, char* buffer, unsigned short length, const char*, const char*) override {
    whileAsked();
    std::snprintf(buffer, length, "%s", text.c_str());
    return code;
  }
};

// Installed last, so a request finds the callback and text already set.
MessageTextHost::MessageTextHost(std::function<void()> whileAsked, std::string text) : double_(new Double) {
  double_->whileAsked = std::move(whileAsked);
  double_->text = std::move(text);
  double_->before = setHostExtraction(double_.get());
}

// Runs before `double_` is freed, so the installed pointer does not dangle.
MessageTextHost::~MessageTextHost() { setHostExtraction(double_->before); }

// `code` is read after `whileAsked` returns, so a call from inside it still sets that request's
// answer.
void MessageTextHost::answer(int code) { double_->code = static_cast<EXTRC>(code); }
