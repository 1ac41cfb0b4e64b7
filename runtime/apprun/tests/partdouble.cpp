// A part library for the tests, bound by its six entries as the built-in
// one is. Its parts keep their attributes in a map: "TEXT" (STRING, read and
// write), "COUNT" (ULONG, read only), "LIMIT" (LONG, at most 10). A record
// is "NAME WINDOW [IMMEDIATE=n] [VISIBLE=n] [EVENT:SUBROUTINE]..." (a link
// numbered by its place, or -1 when the subroutine ends with "?"); a record
// holding "BAD" does not restore, the type "KAPESThrowing" fails to make its
// live part, "KAPESEmpty" answers success without one, "KAPESShown" has a
// window of its own, made hidden, and other types than these and the frame
// window and entry field are not served.
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/classlib/gui/iwindow.h"
#include "runtime/partrun/partlibrary.h"

using controlkit::VUV_ATTR_TYPE;

namespace {

// The stored half of a part: restore() fills the fields from a record and the query methods read
// them back. Until then the name is empty, there are no links, and both numbers are -1, which
// stands for "not given".
class DoublePersistent : public partrun::PControl {
public:
  explicit DoublePersistent(std::string type) : type_(std::move(type)) {}
  void* queryAttribute(const char*, std::uint32_t) override { throw ExUnknownAttribute(); }
  std::uint32_t queryULongAttribute(const char* name, std::uint32_t) override {
    // A number not given in the record is answered like an unknown name, by throwing. VISIBLE=0 is
    // a given value and comes back as 0.
    if (std::strcmp(name, "IMMEDIATE") == 0 && immediate_ >= 0) return static_cast<std::uint32_t>(immediate_);
    if (std::strcmp(name, "VISIBLE") == 0 && visible_ >= 0) return static_cast<std::uint32_t>(visible_);
    throw ExUnknownAttribute();
  }
  std::int32_t queryLongAttribute(const char* name, std::uint32_t index) override {
    return static_cast<std::int32_t>(queryULongAttribute(name, index));
  }
  const char* queryStringAttribute(const char* name, std::uint32_t) override {
    // The pointer is into name_, so it holds only while this object lives and is not restored
    // again.
    if (std::strcmp(name, "PARTNAME") == 0) return name_.c_str();
    throw ExUnknownAttribute();
  }
  std::uint32_t partId() override { return 0; }
  const char* partName() override { return name_.c_str(); }
  const char* partType() override { return type_.c_str(); }
  // Positions count from 1. Checking for 0 first matters because position - 1 is unsigned and
  // would wrap. The entry stays owned by links_, and a later restore() that adds links may move
  // it.
  partrun::NamedValueEntry* namedValueEntry(std::uint32_t position) override {
    if (position < 1 || position > links_.size()) throw ExUnknownIndex();
    return &links_[position - 1];
  }
  void namedValueFields(std::uint32_t, const char**, std::int32_t*, const char**, std::int32_t*) override {}
  std::uint32_t namedValueCount() override { return static_cast<std::uint32_t>(links_.size()); }
  // Words are split at white space and taken in order. Links are appended, never cleared, so a
  // second call on the same object would add to those of the first.
  void restore(const char* record) override {
    std::istringstream in(record);
    // Read only to step over the record's second word.
    std::string window;
    in >> name_ >> window;
    for (std::string word; in >> word;) {
      // Only a whole word after the first two counts. Whatever stood before it has already been
      // taken into the fields when this throws.
      if (word == "BAD") throw ExBadPersistentData();
      if (word.rfind("IMMEDIATE=", 0) == 0) immediate_ = std::stoi(word.substr(10));
      else if (word.rfind("VISIBLE=", 0) == 0) visible_ = std::stoi(word.substr(8));
      else if (const auto colon = word.find(':'); colon != std::string::npos) {
        // "PRESS:FILLUP?" splits at its first colon into the event "PRESS" and "FILLUP?"; the
        // question mark is then cut off and the link gets -1.
        std::string subroutine = word.substr(colon + 1);
        const bool unnumbered = !subroutine.empty() && subroutine.back() == '?';
        if (unnumbered) subroutine.pop_back();
        // The size is read before the entry is added, so the first link gets 1. Unnumbered links
        // count too: "A:X? B:Y" gives -1 and 2.
        links_.emplace_back(word.substr(0, colon).c_str(), 2, subroutine.c_str(),
                            unnumbered ? -1 : static_cast<std::int32_t>(links_.size() + 1));
      }
    }
  }
  void* invokeMethod(const char*, void*) override { return nullptr; }

private:
  std::string type_;
  std::string name_;
  int immediate_ = -1;
  int visible_ = -1;
  std::vector<partrun::NamedValueEntry> links_;
};

// The live half of a part. Reading and setting share text_ and limit_, and both go through
// attributeInfo() for the rules of each name.
class DoubleDynamic : public controlkit::DControl {
public:
  DoubleDynamic(partrun::PartObject* part, std::string type) : part_(part), type_(std::move(type)) {
    if (type_ == "KAPESShown") {
      window_ = std::make_unique<IWindow>(1, nullptr);
      window_->hide();
    }
  }
  // Null for every type but KAPESShown; the window stays owned by this part.
  IWindow* window() override { return window_.get(); }
  controlkit::PartObject* partObject() override { return part_; }
  void attachPart(DControl*) override {}
  // The caller names the type it expects in *type, which is compared and not filled in. An unknown
  // name gives 2, a missing access bit 38, another type 28.
  std::int32_t queryAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override {
    unsigned char access, t;
    if (attributeInfo(name, &access, &t)) return 2;
    if (!(access & 1)) return 38;
    if (*type != t) return 28;
    // The type check above decides what value points to: an IString for a string, otherwise a
    // 32-bit integer. COUNT is always 7.
    if (t == controlkit::VUV_STRING) *static_cast<IString*>(value) = IString(text_.c_str());
    else *static_cast<std::int32_t*>(value) = std::strcmp(name, "COUNT") == 0 ? 7 : limit_;
    return 0;
  }
  // Checks run from name to access to type to value, and nothing is stored unless all pass.
  // Setting COUNT gives 38; setting LIMIT to 11 gives 39 and keeps the old limit.
  std::int32_t setAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override {
    unsigned char access, t;
    if (attributeInfo(name, &access, &t)) return 2;
    if (!(access & 2)) return 38;
    if (*type != t) return 28;
    std::int32_t valid = 0;
    // This reads through value, so it must come after the type check. The verdict is in valid, not
    // in the returned code.
    checkValue(name, *type, value, &valid);
    if (!valid) return 39;
    if (t == controlkit::VUV_STRING) text_ = static_cast<IString*>(value)->c_str();
    else limit_ = *static_cast<std::int32_t*>(value);
    return 0;
  }
  // From here to removeLinkWindow() links are inert: targets are dropped and the count stays 0.
  VUV_ATTR_TYPE queryLinkAttributeType(const char*) override { return controlkit::VUV_NONE; }
  std::int32_t queryLinkAttributeValue(const char*, VUV_ATTR_TYPE*, void*) override { return 0; }
  void addLinkTarget(DControl*) override {}
  std::int32_t linksEnabled() override { return 0; }
  void linkReceived(controlkit::DEvent*) override {}
  void setLinksEnabled(std::int32_t) override {}
  std::int32_t notifyLink(DControl*, std::uintptr_t) override { return 0; }
  std::int32_t notifyLinks(std::uintptr_t) override { return 0; }
  std::uint32_t linkCount() override { return 0; }
  void removeAllLinks() override {}
  void removeLinkWindow(IWindow*) override {}
  const char* partName() override { return ""; }
  const char* parentName() override { return ""; }
  const char* typeName() override { return type_.c_str(); }
  // Access is a pair of bits, 1 for reading and 2 for writing, so 3 allows both. For an unknown
  // name the comma expression clears both outputs and returns its last operand, 2.
  std::int32_t attributeInfo(const char* name, unsigned char* access, unsigned char* type) override {
    const std::string n(name);
    if (n == "TEXT") *access = 3, *type = controlkit::VUV_STRING;
    else if (n == "COUNT") *access = 1, *type = controlkit::VUV_ULONG;
    else if (n == "LIMIT") *access = 3, *type = controlkit::VUV_LONG;
    else return *access = 0, *type = 0, 2;
    return 0;
  }
  // The name is compared first, so only LIMIT's value is read as an integer; TEXT's points to an
  // IString. There is no lower bound: -5 passes.
  std::int32_t checkValue(const char* name, VUV_ATTR_TYPE, const void* value, std::int32_t* valid) override {
    *valid = std::strcmp(name, "LIMIT") != 0 || *static_cast<const std::int32_t*>(value) <= 10;
    return 0;
  }

private:
  // Borrowed from the caller of createDynamicControl() and not deleted here.
  partrun::PartObject* part_;
  std::string type_;
  std::string text_;
  std::int32_t limit_ = 0;
  std::unique_ptr<IWindow> window_;
};

// Null is refused before any comparison. The two types that yield no live part are listed as well,
// so their stored half can still be made.
bool served(const char* type) {
  return type && (std::strcmp(type, "KAPESFrameWindow") == 0 || std::strcmp(type, "KAPESEntryField") == 0 ||
                  std::strcmp(type, "KAPESThrowing") == 0 || std::strcmp(type, "KAPESEmpty") == 0 ||
                  std::strcmp(type, "KAPESShown") == 0);
}

}  // namespace

extern "C" {

std::int32_t createStaticControl(const char*, partrun::TControl**) { return 2; }
void destroyStaticControl(partrun::TControl*) {}
// On 2 nothing is written to *result. On 0 the caller holds the part until
// destroyPersistentControl().
std::int32_t createPersistentControl(const char* type, partrun::PControl** result) {
  if (!result || !served(type)) return 2;
  *result = new DoublePersistent(type);
  return 0;
}
void destroyPersistentControl(partrun::PControl* part) { delete part; }
// Bad arguments leave *result untouched. After that it is cleared first, so KAPESThrowing, which
// returns 1 rather than throwing, and KAPESEmpty both leave null there.
std::int32_t createDynamicControl(const char* type, partrun::PartObject* part, const char*, controlkit::DControl*,
                                  controlkit::DControl*, partrun::ComponentObject*, controlkit::DControl** result,
                                  CREATEDCONTROLOPTIONS*) {
  if (!result || !part || !served(type)) return 2;
  *result = nullptr;
  if (std::strcmp(type, "KAPESThrowing") == 0) return 1;
  if (std::strcmp(type, "KAPESEmpty") == 0) return 0;  // success without a live part
  *result = new DoubleDynamic(part, type);
  return 0;
}
// The part's own window goes with it; the PartObject it was made for stays.
void destroyDynamicControl(controlkit::DControl* part) { delete part; }
}
