// What the kit asks of the validation objects of the outside validation
// library: key checks, value checks, warnings, and a heavy check (one that
// asks the host) run on a worker under the client's time-out guard.
#pragma once

#include <cstring>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT kwValidation {
 public:
  virtual ~kwValidation() = default;
  // 0 accepted, else the message id that refuses the key.
  virtual int validateKeyPress(char character, long position) { return 0; }
  // 0 valid, else the message id shown.
  virtual unsigned long validate(const IString& text) = 0;
  virtual unsigned long validate(long value) { return validate(IString(std::to_string(value))); }
  // Non-zero: the value is stored although the message shows.
  virtual int isWarning(unsigned long id) { return 0; }
  // A check against the host that follows this one; not owned: a worker the
  // guard gave up on may still run it, so heavy checks live as long as the
  // program.
  void setHeavyValidation(kwValidation* heavy) { heavyCheck = heavy; }
  // The object that checks against the host, or null.
  virtual kwValidation* getHeavyValidation() { return heavyCheck; }
  // The heavy check proper; runs on a worker thread.
  virtual unsigned long performHeavyValidate(const char* text) { return 0; }
  // What the client's guard copies to the worker of a heavy check: the
  // check, the text it judges and the code it leaves (plain bytes only). The
  // code starts as the one given, so a check that is given up reports it.
  struct dataForThread {
    dataForThread(kwValidation* heavy, const IString& text, unsigned long preset) : heavy(heavy), code(preset) {
      std::strncpy(this->text, text.c_str(), sizeof this->text - 1);
    }
    kwValidation* heavy;
    char text[512] = {};
    unsigned long code;
  };

 private:
  kwValidation* heavyCheck = nullptr;
};
