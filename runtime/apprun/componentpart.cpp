// The "*COMPONENT" part's attributes.
#include "runtime/apprun/componentpart.h"

#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/classlib/gui/iapp.h"
#include "runtime/apprun/component.h"
#include "runtime/apprun/sysattrs.h"

namespace apprun {

namespace {

std::uint32_t numberOf(const void* value) {
  std::uint32_t v;
  std::memcpy(&v, value, sizeof v);
  return v;
}

}  // namespace

std::int32_t ComponentPart::attributeTypeAccess(const char* name, unsigned char* access, VUV_ATTR_TYPE* type) {
  return lookUpComponentAttribute(name, access, type);
}

std::int32_t ComponentPart::checkValue(const char* name, VUV_ATTR_TYPE type, const void* value,
                                       std::int32_t* valid) {
  return checkComponentAttributeValue(name, type, value, valid);
}

std::int32_t ComponentPart::queryAttribute(const char* name, VUV_ATTR_TYPE type, void* value) {
  unsigned char access;
  VUV_ATTR_TYPE entryType;
  if (lookUpComponentAttribute(name, &access, &entryType)) return VUVRT_RC_UNKNOWN_ATTRIBUTE;
  if (!(access & VUVRT_ACCESS_READ)) return VUVRT_RC_NOT_ACCESSIBLE;
  if (type != entryType) return VUVRT_RC_BAD_TYPE;
  const std::string_view n(name);
  auto text = [value](const std::string& s) {
    *static_cast<std::string*>(value) = s;
    return VUVRT_RC_OK;
  };
  auto number = [value](std::uint32_t v) {
    std::memcpy(value, &v, sizeof v);
    return VUVRT_RC_OK;
  };
  if (n == "NAME") return text(component_->name());
  if (n == "APPDATA") return text(appData_);
  if (n == "OS" || n == "PLATFORM") return text("LINUX");
  if (n == "CURRENTDIR") {
    std::error_code ec;
    return text(std::filesystem::current_path(ec).string());
  }
  if (n == "PARTCOUNT") return number(static_cast<std::uint32_t>(component_->definitions().parts.size()));
  if (n == "PARTLIST") {
    std::string list;
    for (const auto& part : component_->definitions().parts) {
      if (!list.empty()) list += ' ';
      list += part.name;
    }
    return text(list);
  }
  if (entryType == VUV_STRING) return text("");
  return number(0);
}

std::int32_t ComponentPart::setAttribute(const char* name, VUV_ATTR_TYPE type, const void* value) {
  unsigned char access;
  VUV_ATTR_TYPE entryType;
  if (lookUpComponentAttribute(name, &access, &entryType)) return VUVRT_RC_UNKNOWN_ATTRIBUTE;
  if (!(access & VUVRT_ACCESS_WRITE)) return VUVRT_RC_NOT_ACCESSIBLE;
  if (type != entryType) return VUVRT_RC_BAD_TYPE;
  std::int32_t valid = 0;
  const std::string_view n(name);
  if (type != VUV_STRING) {
    checkComponentAttributeValue(name, type, value, &valid);
    if (!valid) return VUVRT_RC_BAD_VALUE;
  }
  if (n == "APPDATA") appData_ = *static_cast<const std::string*>(value);
  else if (n == "MSGFILE") messageFile_ = *static_cast<const std::string*>(value);
  else if (n == "SHOWMSGID") showMessageId_ = numberOf(value) == 1;
  else if (n == "ALARM") IApplication::beep();
  else if (n == "DOEVENTS") IApplication::current().dispatchEventsFromQueue();
  return VUVRT_RC_OK;
}

}  // namespace apprun
