// Stand-in of the system's registry of OCX controls: there are no ActiveX
// controls here, so the registry holds controls of ours, each with a type
// library of its own (properties, methods and events with member ids and
// value types, the default event interface and a property page), state it
// saves as text and a window it shows.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/exports.h"

class QPainter;
class QRect;

namespace ocx {

// Value types, numbered as the automation variant types number them.
enum VarType : unsigned short { vtEmpty = 0, vtI2 = 2, vtI4 = 3, vtR8 = 5, vtBstr = 8, vtBool = 11, vtColor = 19 };

struct Parameter {
  std::string name;
  VarType type;
};

struct PropertyInfo {
  std::string name;
  long dispid;
  VarType type;
  std::string doc;
};

struct MethodInfo {
  std::string name;
  long dispid;
  VarType result;
  std::vector<Parameter> parameters;
  std::string doc;
};

struct EventInfo {
  std::string name;
  long dispid;
  std::vector<Parameter> parameters;
  std::string doc;
};

// What the type library tells of one control class.
struct TypeLibrary {
  std::string classId;        // "{...}" of the control class
  std::string progId;         // "Plenvo.Gauge"
  std::string eventsId;       // the default event interface; empty: none
  std::vector<PropertyInfo> properties;
  std::vector<MethodInfo> methods;
  std::vector<EventInfo> events;
  std::vector<std::string> propertyPage;  // the properties its page edits, in order
};

// Status bits of a control: what its container should do with it.
inline constexpr unsigned long kActivateWhenVisible = 0x100;  // active in place once shown

class PLAT_EXPORT InvokeError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One live control. Values travel as text.
class PLAT_EXPORT Control {
public:
  using EventSink = std::function<void(long dispid, const std::vector<std::string>& arguments)>;
  virtual ~Control();
  virtual const TypeLibrary& typeLibrary() const = 0;
  // The control's status bits (kActivateWhenVisible).
  virtual unsigned long miscStatus() const { return 0; }
  // Throws InvokeError for an unknown member or a bad argument.
  virtual std::string getProperty(long dispid) const = 0;
  virtual void putProperty(long dispid, const std::string& value) = 0;
  virtual std::string invoke(long dispid, const std::vector<std::string>& arguments) = 0;
  // The control's state as "name=value" lines, and back.
  std::string save() const;
  void load(const std::string& state);
  // The control's picture in a rectangle: what its window shows, and what
  // a container draws for it where it has no window (the designer).
  virtual void draw(QPainter& painter, const QRect& rect) const = 0;
  // The window that shows the control, a child of parent: its picture.
  virtual std::unique_ptr<IWindow> createWindow(IWindow* parent, const IRectangle& rect);
  void setEventSink(EventSink sink) { sink_ = std::move(sink); }
  // A key pressed while the control is active in place: true when it is
  // one of the control's accelerators (and was carried out).
  virtual bool translateAccelerator(const IKeyboardEvent& key) { return false; }
  // Context-help mode: the container asks for help on what the user picks
  // next, and the control follows.
  virtual void contextSensitiveHelp(bool on) { contextHelp_ = on; }
  bool inContextHelp() const { return contextHelp_; }
  const PropertyInfo* property(const std::string& name) const;
protected:
  void fire(long dispid, const std::vector<std::string>& arguments) const {
    if (sink_) sink_(dispid, arguments);
  }
private:
  EventSink sink_;
  bool contextHelp_ = false;
};

// The registered control classes by ProgID ("Plenvo.Gauge", "Plenvo.Lamp")
// and class id.
class PLAT_EXPORT Registry {
public:
  static Registry& instance();
  std::vector<std::string> progIds() const;
  // Null for a name that is not registered.
  std::unique_ptr<Control> create(const std::string& progIdOrClassId) const;
  const TypeLibrary* typeLibrary(const std::string& progIdOrClassId) const;
private:
  Registry();
  struct Entry {
    const TypeLibrary* library;
    std::function<std::unique_ptr<Control>()> make;
  };
  std::vector<Entry> entries_;
};

}  // namespace ocx
