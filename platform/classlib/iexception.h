// IException and its standard subclasses: the class library's exception
// family. An exception carries an error id, a stack of texts (the newest on
// top), a severity, the group its error code belongs to, and the source
// locations recorded each time it was thrown or rethrown.
//
//   ITHROW(IInvalidParameter("bad colour"));   // records this place, throws
//   catch (IException& e) { IRETHROW(e); }     // adds this place, rethrows
//
// what() gives the top text.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

// One place in the source: file, function and line.
class IExceptionLocation {
public:
  IExceptionLocation(const char* fileName = nullptr, const char* functionName = nullptr, unsigned long lineNumber = 0)
      : file_(fileName ? fileName : ""), function_(functionName ? functionName : ""), line_(lineNumber) {}
  const char* fileName() const { return file_.c_str(); }
  const char* functionName() const { return function_.c_str(); }
  unsigned long lineNumber() const { return line_; }

private:
  std::string file_;
  std::string function_;
  unsigned long line_;
};

class PLAT_EXPORT IException : public std::exception {
public:
  enum Severity { unrecoverable = 0, recoverable = 1 };

  // Names of the error code groups: where an error id comes from.
  static const char* const baseLibrary;
  static const char* const CLibrary;
  static const char* const operatingSystem;
  static const char* const presentationSystem;
  static const char* const other;

  explicit IException(const char* errorText, unsigned long errorId = 0, Severity severity = unrecoverable);
  IException(const IException&) = default;
  IException& operator=(const IException&) = default;
  ~IException() override;

  // The class's name, as the handlers and the error logs show it.
  virtual const char* name() const;
  const char* what() const noexcept override;

  // Texts: text(0) is the top (newest) text; a missing one is "".
  // setText replaces the top text (adds one when there is none), addText
  // pushes a new one, appendText extends the top text.
  IException& setText(const char* errorText);
  IException& addText(const char* errorText);
  IException& appendText(const char* errorText);
  const char* text(unsigned long indexFromTop = 0) const;
  unsigned long textCount() const { return static_cast<unsigned long>(texts_.size()); }

  IException& setErrorId(unsigned long errorId) { errorId_ = errorId; return *this; }
  unsigned long errorId() const { return errorId_; }
  IException& setErrorCodeGroup(const char* group);
  const char* errorCodeGroup() const { return group_.c_str(); }
  IException& setSeverity(Severity severity) { severity_ = severity; return *this; }
  Severity severity() const { return severity_; }
  bool isRecoverable() const { return severity_ == recoverable; }

  // Locations in the order they were recorded: index 0 is where the
  // exception was first thrown. locationAtIndex answers null past the end.
  virtual IException& addLocation(const IExceptionLocation& location);
  unsigned long locationCount() const { return static_cast<unsigned long>(locations_.size()); }
  const IExceptionLocation* locationAtIndex(unsigned long index) const;

  // Hands the exception to the installed trace function (none by default):
  // called once for each throw through ITHROW / IRETHROW.
  virtual const IException& logExceptionData() const;
  using TraceFunction = void (*)(const IException&);
  static void setTraceFunction(TraceFunction function);

private:
  std::vector<std::string> texts_;  // bottom (oldest) first
  std::vector<IExceptionLocation> locations_;
  std::string group_;
  unsigned long errorId_;
  Severity severity_;
};

// The standard subclasses. Each takes the same arguments as IException;
// the severity they get when none is given is noted.
#define ICLASSLIB_DECLARE_EXCEPTION(Name, Base, DefaultSeverity)                              \
  class PLAT_EXPORT Name : public Base {                                                      \
  public:                                                                                     \
    explicit Name(const char* errorText, unsigned long errorId = 0,                           \
                  IException::Severity severity = IException::DefaultSeverity)                \
        : Base(errorText, errorId, severity) {}                                               \
    const char* name() const override;                                                        \
  };

ICLASSLIB_DECLARE_EXCEPTION(IAccessError, IException, recoverable)        // a resource, file or entry cannot be used
ICLASSLIB_DECLARE_EXCEPTION(IAssertionFailure, IException, unrecoverable) // a checked condition does not hold
ICLASSLIB_DECLARE_EXCEPTION(IDeviceError, IException, recoverable)        // a device or the system failed
ICLASSLIB_DECLARE_EXCEPTION(IInvalidParameter, IException, recoverable)   // an argument is not acceptable
ICLASSLIB_DECLARE_EXCEPTION(IInvalidRequest, IException, recoverable)     // not possible in the object's state
ICLASSLIB_DECLARE_EXCEPTION(IResourceExhausted, IException, unrecoverable)
ICLASSLIB_DECLARE_EXCEPTION(IOutOfMemory, IResourceExhausted, unrecoverable)
ICLASSLIB_DECLARE_EXCEPTION(IOutOfSystemResource, IResourceExhausted, unrecoverable)
ICLASSLIB_DECLARE_EXCEPTION(IOutOfWindowResource, IResourceExhausted, unrecoverable)

#undef ICLASSLIB_DECLARE_EXCEPTION

// Text of the operating system's last error (errno) for a failed call:
// "<function>: <system text>", with the error number kept.
class PLAT_TEST_EXPORT ISystemErrorInfo {
public:
  explicit ISystemErrorInfo(const char* failingFunction = nullptr);
  ISystemErrorInfo(unsigned long errorNumber, const char* failingFunction);
  unsigned long errorId() const { return errorId_; }
  const char* text() const { return text_.c_str(); }
  operator const char*() const { return text(); }

private:
  unsigned long errorId_;
  std::string text_;
};

// Throw support: record the location, log, throw (a copy of the same class).
template <class E>
[[noreturn]] void IExceptionThrow(E exception, const IExceptionLocation& location) {
  exception.addLocation(location);
  exception.logExceptionData();
  throw exception;
}

#define IEXCEPTION_LOCATION() IExceptionLocation(__FILE__, __PRETTY_FUNCTION__, __LINE__)
#define ITHROW(exc) IExceptionThrow((exc), IEXCEPTION_LOCATION())
// Inside a handler that caught by reference: adds this place and rethrows
// the caught exception itself.
#define IRETHROW(exc)                             \
  do {                                            \
    (exc).addLocation(IEXCEPTION_LOCATION());     \
    (exc).logExceptionData();                     \
    throw;                                        \
  } while (0)
#define IASSERTPARM(test) \
  do { if (!(test)) ITHROW(IInvalidParameter("Expression is false: " #test)); } while (0)
#define IASSERTSTATE(test) \
  do { if (!(test)) ITHROW(IInvalidRequest("Expression is false: " #test)); } while (0)
#define IASSERT(test) \
  do { if (!(test)) ITHROW(IAssertionFailure("Expression is false: " #test)); } while (0)
// Throws IAccessError with the text and number of errno for the named call.
#define ITHROWSYSTEMERROR(function)                                                          \
  do {                                                                                       \
    ISystemErrorInfo info_(function);                                                        \
    IAccessError error_(info_.text(), info_.errorId(), IException::recoverable);             \
    error_.setErrorCodeGroup(IException::operatingSystem);                                   \
    ITHROW(error_);                                                                          \
  } while (0)
