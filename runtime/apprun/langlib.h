// A component's language library: loaded once per name, its seven entries
// bound by name and called at the fixed moments of a component's life, with
// the timing trace "kaperun.log" when that file exists at the first load.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/exports.h"
#include "platform/win/library.h"

namespace apprun {

// Errors of the component layer.
class PLAT_TEST_EXPORT ComponentRtException {
public:
  ComponentRtException(const char* source, int line) : source_(source), line_(line) {}
  virtual ~ComponentRtException() = default;
  virtual const char* source() const { return source_; }
  virtual int line() const { return line_; }

private:
  const char* source_;
  int line_;
};

// Reason 0: the library could not be loaded; 1: an entry point is missing.
class PLAT_TEST_EXPORT ComponentRtExLangDLL : public ComponentRtException {
public:
  ComponentRtExLangDLL(const char* source, int line, std::uint32_t reason)
      : ComponentRtException(source, line), reason_(reason) {}
  virtual std::uint32_t reason() const { return reason_; }

private:
  std::uint32_t reason_;
};

inline constexpr const char* kLanguageTraceFile = "kaperun.log";

class PLAT_TEST_EXPORT LanguageLibrary {
public:
  // Loads lib<name>.so from `folders` and binds its entries. Raises reason 0
  // when the library cannot be loaded and reason 1 when an entry is missing.
  // An empty name loads and binds nothing: every call raises reason 1.
  LanguageLibrary(const std::string& name, const std::vector<std::filesystem::path>& folders);
  LanguageLibrary(const LanguageLibrary&) = delete;
  LanguageLibrary& operator=(const LanguageLibrary&) = delete;

  std::int32_t queryVersion(std::int32_t* first, std::int32_t* version);
  std::int32_t initializeComponent(const std::string& name, const std::string& qualifier, void* component,
                                   void* parameters, std::uint32_t length);
  std::int32_t componentInitialized(const std::string& name, const std::string& qualifier, void* component);
  std::int32_t terminationRequested();
  std::int32_t processActionSubroutine(std::int32_t number, const std::string& name, void* part, void* event);
  std::int32_t closingComponentObjects();
  std::int32_t terminatingComponent();

  void setClosingReason(std::int32_t reason) { closingReason_ = reason; }
  const std::string& name() const { return name_; }
  // False for the library of the empty name, which binds no entry.
  bool bound() const { return module_ != nullptr; }

private:
  template <typename Call>
  std::int32_t run(void* entry, const char* label, const char* subroutine, Call call);

  plat::ModuleHandle module_ = nullptr;
  void* initialize_ = nullptr;
  void* termRequested_ = nullptr;
  void* action_ = nullptr;
  void* closing_ = nullptr;
  void* terminating_ = nullptr;
  void* version_ = nullptr;
  void* initialized_ = nullptr;
  std::int32_t closingReason_ = 2;
  std::string name_;
};

}  // namespace apprun
