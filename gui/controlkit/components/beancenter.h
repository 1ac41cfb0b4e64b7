// The Java bean bridge: the Java virtual machine of the installed JDK in this
// process, and the Java centre object "com/vantrel/plenvo/parts/VBeanCenter"
// that makes, shows, sizes, describes, saves and restores the beans of a
// project. Every failure, a Java exception left by a call included, throws
// ABeanException.
#pragma once

#include <stdexcept>
#include <string>

#include "gui/controlkit/components/nonvisual.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace controlkit {

class PLAT_EXPORT ABeanException : public std::runtime_error {
public:
  explicit ABeanException(const std::string& why) : std::runtime_error(why) {}
};

// The virtual machine library "jvm" stands for: lib/server/libjvm.so of
// JAVA_HOME when it is set, else of /usr/lib/jvm/default-java.
PLAT_EXPORT std::string jvmLibraryPath();
// The class path as the machine gets it: every "\" doubled.
PLAT_EXPORT std::string doubledBackslashes(const std::string& classPath);

class PLAT_EXPORT BeanCenter {
public:
  BeanCenter(const IString& directory, const IString& name);
  ~BeanCenter();
  BeanCenter(const BeanCenter&) = delete;
  BeanCenter& operator=(const BeanCenter&) = delete;
  // The process's one centre.
  static BeanCenter* getBeanCenter();

  // Starts the machine with the process's CLASSPATH and binds the centre.
  void initializeBeanCenter();
  bool isInitialized() const { return initialized_ != 0; }

  int createBean(int number);
  void deleteBean(int number);
  void deleteStorage(int number) { deleteBean(number); }
  void showBean(int number, int show);
  void setBeanSize(int number, int width, int height);
  void setProjectInfo(const IString& directory, const IString& name);
  void setBeansDir(const IString& directory);
  void save();
  void restore();
  void closeProject();
  int getBeanPropertyCount(int number);
  int getBeanMethodCount(int number);
  int getBeanEventCount(int number);
  IString getPropertyNames(int number);
  IString getMethodNames(int number);
  IString getEventNames(int number);
  IString getJarList();
  IString getJarname(int number);
  int getNumberOfBeans();

  const IString& projectDirectory() const { return directory_; }
  const IString& projectName() const { return name_; }

  struct Machine;

private:
  IString directory_, name_;
  int initialized_ = 0;
  Machine* machine_ = nullptr;
};

// One bean of the designer, addressed by its number.
class PLAT_EXPORT BeanPart {
public:
  explicit BeanPart(unsigned long number);
  // Hides the bean; the Java bean stays.
  ~BeanPart();
  IString getJarname();
  IString getEventNames();
  IString getMethodNames();
  IString getPropertyNames();
  int getBeanEventCount();
  int getBeanMethodCount();
  int getBeanPropertyCount();
  void showBean(int show);
  void deleteStorage();
  unsigned long number() const { return number_; }
private:
  unsigned long number_;
};

// The designer's control of a bean part: the bean picture in its place,
// and the bean of the part's id, created with the control and hidden (not
// deleted) with it.
class PLAT_EXPORT ABeanPart : public ANonVisualControl {
public:
  ABeanPart(unsigned long id, IWindow* parent, IWindow* owner, int flag, const IRectangle& rect);
  ~ABeanPart() override;
  BeanPart& bean() { return bean_; }
private:
  BeanPart bean_;
};

}  // namespace controlkit
