// The notebook of a part from a registered vendor part library (class
// 0x7fff): the general page, the font page when the part has font areas,
// the colour page when the library asks for one, one page of the part's
// persistent attributes built from what the library describes, and notes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/kapenb/notebook.h"
#include "gui/kapenb/pageids.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/win/exports.h"

namespace kapenb {

inline constexpr unsigned long kVendorPartType = 0x7fff;
inline constexpr unsigned long kVendorAttributesDialog = nbid::vendorAttributes::kPage;

// One persistent attribute as the vendor library describes it.
class VendorPartAttribute {
public:
  virtual ~VendorPartAttribute() = default;
  virtual std::string description() const = 0;
  virtual bool isEnumerated() const = 0;
  // 1 a signed number, 2 an unsigned number, 3 a choice; others are texts.
  virtual unsigned long type() const = 0;
  virtual bool hasRange() const = 0;
  virtual std::pair<long, long> range() const = 0;
  // The choices, blank-separated.
  virtual std::string enumeration() const = 0;
  virtual std::string asStringValue() const = 0;
  virtual long longValue() const = 0;
  virtual unsigned long unsignedLongValue() const = 0;
  virtual void setFromString(const std::string& value) = 0;
  // 0 when the value may be stored.
  virtual unsigned long validate(const std::string& value) const = 0;
  virtual std::string errorString() const = 0;
};

// The part's interface in its vendor library.
class VendorPartInterface {
public:
  virtual ~VendorPartInterface() = default;
  // The texts come from the vendor library.
  virtual std::string notebookTitle() const = 0;
  virtual std::string tabText() const = 0;
  virtual bool hasBkgdColorPage() const = 0;
  virtual bool hasFrgdColorPage() const = 0;
  // Blank-separated; the first word is no attribute name.
  virtual std::string persistentAttributeNames(unsigned long most) const = 0;
  // Null for a name the part does not have.
  virtual VendorPartAttribute* persistentAttribute(const std::string& name) = 0;
  // The part's help panel (0: the part has no help), the vendor library's
  // name (its help library is that name followed by ".idm") and the title
  // of its help window (empty: the help window's own).
  virtual unsigned long partHelpId() const { return 0; }
  virtual std::string libraryName() const { return {}; }
  virtual std::string helpTitle() const { return {}; }
};

// How a vendor part's interface is found: the registry of vendor libraries
// sets it; null answers no interface.
using VendorPartLookup = std::function<VendorPartInterface*(PWindow*)>;
PLAT_EXPORT void setVendorPartLookup(VendorPartLookup lookup);
PLAT_TEST_EXPORT VendorPartInterface* vendorPartInterface(PWindow* part);

// 1 for a part of a vendor part library (class 0x7fff).
bool isVendorPart(PWindow* part, ormel::Environment* ev);
// The pages of a part: a vendor part's from its interface, any other
// part's from its type.
std::vector<PageEntry> pagesOfPart(PWindow* part, ormel::Environment* ev);
// The vendor library's title and tab text on a vendor part's notebook.
void showVendorTexts(CommonNotebook& notebook);
// A vendor part's help window on its notebook's frame: the Help button
// shows the part's panel wherever the focus is; null for a part without
// help.
std::unique_ptr<IHTMLHelpWindow> makeVendorHelp(CommonNotebook& notebook);

// The attribute page's errors: the attribute's own error text, shown in a
// message box, or given to the sink set here.
PLAT_TEST_EXPORT void setVendorErrorSink(std::function<void(const std::string&)> sink);

PLAT_TEST_EXPORT std::unique_ptr<PageDialog> makeVendorAttributePage(CommonNotebook& notebook,
                                                                   const PageEntry& entry);

}  // namespace kapenb
