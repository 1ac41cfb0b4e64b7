// The outside part interface through which a registered part library of
// the kind "QPX" is reached: one object serves the parts of the class it
// was made for. The validation library and the run time find the library
// "partinterface" as they find part libraries (the application's folders)
// and make the object with its entry "newPartInterface" (class name,
// interface text, library name, 0).
#pragma once

#include <cstdint>

#include "runtime/partrun/partlibrary.h"

class BrightloomPartInterface {
public:
  virtual ~BrightloomPartInterface() = default;
  // Codes as the part libraries' entries give them: 0 done, 1 resources,
  // 2 a type the library does not serve.
  virtual std::int32_t createTControl(partrun::TControl** result) = 0;
  virtual std::int32_t destroyTControl(partrun::TControl* descriptor) = 0;
  virtual std::int32_t createPControl(partrun::PControl** result) = 0;
  virtual std::int32_t destroyPControl(partrun::PControl* part) = 0;
  // The new dynamic part in *result, or null.
  virtual std::int32_t createDControl(partrun::PartObject* partObject, partrun::PControl* persistent,
                                      char* windowName, char* partName, unsigned long partId,
                                      controlkit::DControl* parent, controlkit::DControl* owner,
                                      partrun::ComponentObject* component, CREATEDCONTROLOPTIONS* options,
                                      controlkit::DControl** result) = 0;
  virtual std::int32_t destroyDControl(controlkit::DControl* part) = 0;
};

inline constexpr const char* kPartInterfaceLibrary = "partinterface";

using NewPartInterfaceFn = BrightloomPartInterface* (*)(const char* className, const char* interfaceText,
                                                        const char* libraryName, unsigned long flags);
