// Texts the designer shares: resource texts by number.
#pragma once

#include "platform/classlib/istring.h"

// A text taken from a resource library by number.
class RString : public IString {
public:
  // From the application's user resource library, or the designer's own
  // resource library "formmessages" while the application names none.
  explicit RString(unsigned int id);
  // From the named resource library, opened for the call.
  RString(unsigned int id, const char* library);
  explicit RString(const IString& text) : IString(text) {}
  explicit RString(const char* text) : IString(text) {}
  virtual ~RString();

  // For 3: sub3() first; other values change nothing.
  RString& subString(int n);
  // A leading severity letter ("E ", "I ", "W ") becomes two blanks.
  RString& sub3();
};
