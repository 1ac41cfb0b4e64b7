#include "forms/formshell/strings.h"

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"

namespace {
IString userResourceText(unsigned int id) {
  const IResourceLibrary* library = nullptr;
  try {
    library = &IApplication::current().userResourceLibrary();
  } catch (const IAccessError&) {
    library = nullptr;
  }
  if (library) return library->loadString(id);
  return IResourceLibrary("formmessages").loadString(id);
}
}  // namespace

RString::RString(unsigned int id) : IString(userResourceText(id)) {}

RString::RString(unsigned int id, const char* library)
    : IString(IResourceLibrary(library).loadString(id)) {}

RString::~RString() = default;

RString& RString::subString(int n) {
  if (n == 3) sub3();
  return *this;
}

RString& RString::sub3() {
  const std::string& text = *this;
  if (text.size() > 2 && (text[0] == 'E' || text[0] == 'I' || text[0] == 'W') && text[1] == ' ')
    *static_cast<IString*>(this) = IString("  " + text.substr(2));
  return *this;
}
