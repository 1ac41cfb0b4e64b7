#include "platform/classlib/iexception.h"

#include <atomic>
#include <cerrno>
#include <cstring>

const char* const IException::baseLibrary = "Base Library";
const char* const IException::CLibrary = "C Library";
const char* const IException::operatingSystem = "Operating System";
const char* const IException::presentationSystem = "Presentation System";
const char* const IException::other = "Other Error";

namespace {
std::atomic<IException::TraceFunction> traceFunction{nullptr};
}

IException::IException(const char* errorText, unsigned long errorId, Severity severity)
    : group_(baseLibrary), errorId_(errorId), severity_(severity) {
  texts_.emplace_back(errorText ? errorText : "");
}

IException::~IException() = default;

const char* IException::name() const { return "IException"; }

const char* IException::what() const noexcept { return text(0); }

IException& IException::setText(const char* errorText) {
  if (texts_.empty())
    texts_.emplace_back();
  texts_.back() = errorText ? errorText : "";
  return *this;
}

IException& IException::addText(const char* errorText) {
  texts_.emplace_back(errorText ? errorText : "");
  return *this;
}

IException& IException::appendText(const char* errorText) {
  if (texts_.empty())
    texts_.emplace_back();
  if (errorText)
    texts_.back() += errorText;
  return *this;
}

const char* IException::text(unsigned long indexFromTop) const {
  if (indexFromTop >= texts_.size())
    return "";
  return texts_[texts_.size() - 1 - indexFromTop].c_str();
}

IException& IException::setErrorCodeGroup(const char* group) {
  group_ = group ? group : "";
  return *this;
}

IException& IException::addLocation(const IExceptionLocation& location) {
  locations_.push_back(location);
  return *this;
}

const IExceptionLocation* IException::locationAtIndex(unsigned long index) const {
  return index < locations_.size() ? &locations_[index] : nullptr;
}

const IException& IException::logExceptionData() const {
  if (TraceFunction f = traceFunction.load())
    f(*this);
  return *this;
}

void IException::setTraceFunction(TraceFunction function) { traceFunction.store(function); }

#define ICLASSLIB_DEFINE_NAME(Name) \
  const char* Name::name() const { return #Name; }
ICLASSLIB_DEFINE_NAME(IAccessError)
ICLASSLIB_DEFINE_NAME(IAssertionFailure)
ICLASSLIB_DEFINE_NAME(IDeviceError)
ICLASSLIB_DEFINE_NAME(IInvalidParameter)
ICLASSLIB_DEFINE_NAME(IInvalidRequest)
ICLASSLIB_DEFINE_NAME(IResourceExhausted)
ICLASSLIB_DEFINE_NAME(IOutOfMemory)
ICLASSLIB_DEFINE_NAME(IOutOfSystemResource)
ICLASSLIB_DEFINE_NAME(IOutOfWindowResource)
#undef ICLASSLIB_DEFINE_NAME

ISystemErrorInfo::ISystemErrorInfo(const char* failingFunction)
    : ISystemErrorInfo(static_cast<unsigned long>(errno), failingFunction) {}

ISystemErrorInfo::ISystemErrorInfo(unsigned long errorNumber, const char* failingFunction) : errorId_(errorNumber) {
  if (failingFunction && *failingFunction) {
    text_ = failingFunction;
    text_ += ": ";
  }
  text_ += std::strerror(static_cast<int>(errorNumber));
}
