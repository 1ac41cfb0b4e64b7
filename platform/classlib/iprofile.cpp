/*
 * Keeps a profile's values in the user's registry, one registry key per application. The methods
 * turn an application name into a path with pathOf, open or create that key, and run the registry
 * calls inside guarded, so that a failing store reaches the caller as IAccessError. The object
 * holds names and no open key, so each call sees what other processes have written meanwhile. A
 * Cursor is the exception: setToFirst copies the names, and applicationOrKeyAt needs that call
 * first.
 */
#include "platform/classlib/iprofile.h"

#include <cstdint>
#include <optional>
#include <variant>

#include "platform/win/error.h"
#include "platform/win/registry.h"

namespace {

constexpr plat::RegRoot kRoot = plat::RegRoot::CurrentUser;

// Runs a registry call; a failure of the store becomes IAccessError with the
// store's text (file and line for a file that cannot be read).
template <class F>
auto guarded(F&& call) -> decltype(call()) {
  try {
    return call();
  } catch (const plat::Error& e) {
    // Code 0 means there is no system error number, so the group then says baseLibrary instead of
    // operatingSystem. The recorded location is this function, not the profile method that called
    // it.
    IAccessError error(e.what(), static_cast<unsigned long>(e.code()), IException::recoverable);
    error.setErrorCodeGroup(e.code() ? IException::operatingSystem : IException::baseLibrary);
    ITHROW(error);
  }
}

// An empty result means that the key does not exist; a store that cannot be read throws instead.
std::optional<plat::RegKey> openKey(const std::string& path) {
  return guarded([&] { return plat::RegKey::open(kRoot, path); });
}

[[noreturn]] void missingKey(const char* keyName, const std::string& path) {
  ITHROW(IAccessError(("The key \"" + std::string(keyName ? keyName : "") + "\" does not exist in \"" + path + "\"")
                          .c_str(),
                      0, IException::recoverable));
}

// The value of the key in the application at path; IAccessError when either
// does not exist.
plat::RegValue requireValue(const std::string& path, const char* keyName) {
  auto key = openKey(path);
  // Stays empty for a missing application as well as for a missing key, so both end in the same
  // error.
  std::optional<plat::RegValue> value;
  if (key)
    value = guarded([&] { return key->queryValue(keyName ? keyName : ""); });
  if (!value)
    missingKey(keyName, path);
  return *value;
}

// Deletes the key and every key below it, the deepest first.
void deleteTree(const std::string& path) {
  // Calls the registry unguarded, because deleteElementWithApplication guards the whole recursion.
  // A missing key ends it quietly.
  auto key = plat::RegKey::open(kRoot, path);
  if (!key)
    return;
  for (const std::string& child : key->subkeys())
    deleteTree(key->path() + "\\" + child);
  plat::RegKey::deleteKey(kRoot, key->path());
}

}  // namespace

// name_ keeps the name as given while base_ uses the stripped one: "\A\B\" gives "Software\A\B".
// Without the check for an empty name, the profile would address everything under "Software".
IProfile::IProfile(const char* profileName) : name_(profileName) {
  IString trimmed = IString(name_).strip('\\');
  if (trimmed.isEmpty())
    ITHROW(IInvalidParameter("A profile needs a name"));
  base_ = "Software\\" + trimmed.str();
}

IProfile::~IProfile() = default;

IProfile& IProfile::setDefaultApplicationName(const char* applicationName) {
  defaultApplication_ = applicationName;
  return *this;
}

// Null selects the default application, but an empty name or one of backslashes alone raises
// IInvalidParameter. deleteElementWithApplication relies on this: an empty name cannot delete the
// whole profile.
std::string IProfile::pathOf(const char* applicationName) const {
  IString application = applicationName ? IString(applicationName) : defaultApplication_;
  application.strip('\\');
  if (application.isEmpty())
    ITHROW(IInvalidParameter("No application name given and no default application set"));
  return base_ + "\\" + application.str();
}

bool IProfile::containsApplication(const char* applicationName) const {
  return openKey(pathOf(applicationName)).has_value();
}

// A missing application answers false, like a missing key.
bool IProfile::containsKeyName(const char* keyName, const char* applicationName) const {
  auto key = openKey(pathOf(applicationName));
  return key && guarded([&] { return key->queryValue(keyName ? keyName : "").has_value(); });
}

unsigned long IProfile::numberOfApplications() const {
  auto key = openKey(base_);
  return key ? static_cast<unsigned long>(guarded([&] { return key->subkeys(); }).size()) : 0;
}

unsigned long IProfile::numberOfKeys(const char* applicationName) const {
  auto key = openKey(pathOf(applicationName));
  return key ? static_cast<unsigned long>(guarded([&] { return key->valueNames(); }).size()) : 0;
}

IString IProfile::elementWithKey(const char* keyName, const char* applicationName) const {
  const plat::RegValue value = requireValue(pathOf(applicationName), keyName);
  if (const auto* text = std::get_if<std::string>(&value))
    return IString(*text);
  // The registry holds the number unsigned; going through int32_t brings the sign back, so
  // 4294967295 reads as "-1".
  if (const auto* number = std::get_if<std::uint32_t>(&value))
    return IString(static_cast<long>(static_cast<std::int32_t>(*number)));
  const auto& bytes = std::get<std::vector<std::uint8_t>>(value);
  return IString(bytes.data(), static_cast<unsigned>(bytes.size()));
}

long IProfile::integerWithKey(const char* keyName, const char* applicationName) const {
  const std::string path = pathOf(applicationName);
  const plat::RegValue value = requireValue(path, keyName);
  if (const auto* number = std::get_if<std::uint32_t>(&value))
    return static_cast<std::int32_t>(*number);
  if (const auto* text = std::get_if<std::string>(&value)) {
    // asInt would read "12abc" as 12, so the text is checked first. A sign in position 1 is
    // skipped: "-42" leaves "42". A lone sign or an empty text fails isDigits, and 18 digits fit a
    // 64-bit long whatever they are.
    IString digits = IString::strip(IString(*text));
    IString magnitude = digits.subString(digits.indexOfAnyOf("+-") == 1 ? 2 : 1);
    if (magnitude.isDigits() && magnitude.length() <= 18)
      return digits.asInt();
  }
  ITHROW(IAccessError(("The value of \"" + std::string(keyName ? keyName : "") + "\" in \"" + path +
                       "\" is not an integer")
                          .c_str(),
                      0, IException::recoverable));
}

IProfile& IProfile::addOrReplaceElementWithKey(const char* keyName, const IString& data,
                                               const char* applicationName) {
  const std::string path = pathOf(applicationName);
  // Uses create, not openKey, so the first write to an application brings it into being.
  guarded([&] { plat::RegKey::create(kRoot, path).setValue(keyName ? keyName : "", data.str()); });
  return *this;
}

IProfile& IProfile::addOrReplaceElementWithKey(const char* keyName, long long data, const char* applicationName) {
  // Accepts the signed and the unsigned 32-bit range together, since both fit the stored form:
  // 3000000000 is kept as it is and reads back as -1294967296.
  if (data < INT32_MIN || data > static_cast<long long>(UINT32_MAX))
    ITHROW(IInvalidParameter(("The integer " + std::to_string(data) + " does not fit in 32 bits").c_str()));
  const std::string path = pathOf(applicationName);
  guarded([&] {
    plat::RegKey::create(kRoot, path).setValue(keyName ? keyName : "", static_cast<std::uint32_t>(data));
  });
  return *this;
}

IProfile& IProfile::deleteElementWithKey(const char* keyName, const char* applicationName) {
  // Opens without creating, so a delete leaves no empty application behind.
  if (auto key = openKey(pathOf(applicationName)))
    guarded([&] { key->deleteValue(keyName ? keyName : ""); });
  return *this;
}

IProfile& IProfile::deleteElementWithApplication(const char* applicationName) {
  const std::string path = pathOf(applicationName);
  guarded([&] { deleteTree(path); });
  return *this;
}

// Answers from the cursor's copied names without asking the registry, so the name may have been
// deleted since.
IString IProfile::applicationOrKeyAt(const Cursor& cursor) const {
  if (!cursor.isValid())
    ITHROW(IInvalidRequest("The profile cursor is not valid"));
  return cursor.names_[cursor.position_];
}

// The profile is held by reference and must outlive the cursor. With no names yet, the cursor is
// invalid until setToFirst.
IProfile::Cursor::Cursor(const IProfile& profile) : profile_(profile), keys_(false) {}

// The default application is taken now; changing it in the profile later does not move this
// cursor. If it is empty, setToFirst throws, not this constructor.
IProfile::Cursor::Cursor(const IProfile& profile, const char* applicationName)
    : profile_(profile), keys_(true), application_(applicationName ? IString(applicationName)
                                                                   : profile.defaultApplicationName()) {}

bool IProfile::Cursor::setToFirst() {
  // Cleared first, so that a missing key or an exception below leaves the cursor invalid instead
  // of on old names.
  names_.clear();
  auto key = openKey(keys_ ? profile_.pathOf(application_) : profile_.base_);
  if (key) {
    auto names = guarded([&] { return keys_ ? key->valueNames() : key->subkeys(); });
    names_.assign(names.begin(), names.end());
  }
  position_ = 0;
  return isValid();
}

// Past the last name the position stays at names_.size(), so further calls keep answering false.
bool IProfile::Cursor::setToNext() {
  if (isValid())
    ++position_;
  return isValid();
}
