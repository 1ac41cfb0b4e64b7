/*
 * Drives a Java object through JNI so that native code can make, show, size, describe, save and
 * restore beans by number. One static centre serves the process, and its Machine holds the loaded
 * library, the virtual machine and the method ids bound once at initialization. Creating a bean,
 * restoring, or setting the project or beans directory starts the machine on demand; the other
 * calls refuse with ABeanException until that has happened. After a Java call, the pending
 * exception is tested before the result is used. BeanPart and ABeanPart hold only a number and
 * forward to the centre.
 */
#include "gui/controlkit/components/beancenter.h"

#include <cstdlib>
#include <dlfcn.h>
#include <jni.h>
#include <vector>

namespace controlkit {

namespace {
// JNI wants slashes, not dots, in a class name. The return type in the factory's signature repeats
// this name, so the two must change together.
const char kCenterClass[] = "com/vantrel/plenvo/parts/VBeanCenter";
const char kNotRunning[] = "no Java virtual machine is running for the beans";

// The instance methods, in the order they are bound.
struct MethodRow {
  const char* name;
  const char* signature;
};
// Signatures are JNI descriptors: "(IZ)V" takes an int and a boolean and returns nothing. Name and
// descriptor must both match the Java method, or binding fails and the centre does not initialize.
constexpr MethodRow kMethods[] = {
    {"createBean", "(I)I"},
    {"deleteBean", "(I)V"},
    {"saveProject", "()V"},
    {"restoreProject", "()V"},
    {"closeProject", "()V"},
    {"showBean", "(IZ)V"},
    {"setBeanSize", "(III)V"},
    {"setProjectInfo", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"setBeansDir", "(Ljava/lang/String;)V"},
    {"getBeanPropertyCount", "(I)I"},
    {"getBeanMethodCount", "(I)I"},
    {"getBeanEventCount", "(I)I"},
    {"getBeanPropertyNames", "(I)Ljava/lang/String;"},
    {"getBeanMethodNames", "(I)Ljava/lang/String;"},
    {"getBeanEventNames", "(I)Ljava/lang/String;"},
    {"getJarList", "()Ljava/lang/String;"},
    {"getJarname", "(I)Ljava/lang/String;"},
    {"getNumberOfBeans", "()I"},
};
// Each value is the index of its row in kMethods, so a method added or moved in one list must be
// added or moved alike in the other. mCount is the row of getNumberOfBeans (17), not the number of
// rows; that is kMethodCount (18).
enum Method {
  mCreate, mDelete, mSave, mRestore, mClose, mShow, mSize, mProject, mBeansDir, mPropertyCount,
  mMethodCount, mEventCount, mPropertyNames, mMethodNames, mEventNames, mJarList, mJarname, mCount
};
constexpr std::size_t kMethodCount = sizeof kMethods / sizeof kMethods[0];

using CreateVm = jint (*)(JavaVM**, void**, void*);

// Built on the first call, which starts no virtual machine; the directory and name are
// placeholders until setProjectInfo replaces them.
BeanCenter& processCenter() {
  static BeanCenter center(IString("c:\\"), IString("beancnr"));
  return center;
}
}  // namespace

// The machine once started; it lives until the process ends.
struct BeanCenter::Machine {
  void* library = nullptr;
  JavaVM* vm = nullptr;
  // A JNIEnv belongs to one thread, here the one that started the machine, so calls through the
  // centre must come from that thread.
  JNIEnv* env = nullptr;
  jclass centerClass = nullptr;
  jobject center = nullptr;
  // Indexed by Method. The ids stay valid while the class is loaded, which the global reference in
  // centerClass ensures.
  jmethodID methods[kMethodCount] = {};

  // A Java exception left pending is described, cleared and fails the call.
  void check(const char* what) {
    // Must run straight after a Java call: with an exception pending, the result is meaningless
    // and most other JNI functions may not be called.
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    env->ExceptionClear();
    throw ABeanException(std::string("the Java call ") + what + " failed with an exception");
  }
  // Returns a local reference that the caller must delete; outside a native method called from
  // Java, nothing frees it on return.
  jstring string(const IString& text) {
    jstring s = env->NewStringUTF(text.c_str());
    check("NewStringUTF");
    if (!s) throw ABeanException("cannot make a Java string");
    return s;
  }
  // Takes over the reference and deletes it, so the caller must not use s afterwards. A null
  // string reads as an empty one.
  IString text(jstring s) {
    if (!s) return IString();
    const char* chars = env->GetStringUTFChars(s, nullptr);
    IString result(chars ? chars : "");
    if (chars) env->ReleaseStringUTFChars(s, chars);
    env->DeleteLocalRef(s);
    return result;
  }
};

std::string jvmLibraryPath() {
  // An empty JAVA_HOME counts as unset. With JAVA_HOME=/opt/jdk the result is
  // /opt/jdk/lib/server/libjvm.so.
  const char* home = std::getenv("JAVA_HOME");
  const std::string base = home && *home ? home : "/usr/lib/jvm/default-java";
  return base + "/lib/server/libjvm.so";
}

std::string doubledBackslashes(const std::string& classPath) {
  std::string out;
  // Reserves for the undoubled length only; the string grows by itself for each added backslash.
  // For example, c:\lib\a.jar (12 characters) becomes c:\\lib\\a.jar (14).
  out.reserve(classPath.size());
  for (char c : classPath) {
    out += c;
    if (c == '\\') out += '\\';
  }
  return out;
}

BeanCenter::BeanCenter(const IString& directory, const IString& name) : directory_(directory), name_(name) {}

BeanCenter::~BeanCenter() {
  // The machine cannot be ended and started again in one process: it stays.
  if (machine_ && !machine_->vm && machine_->library) dlclose(machine_->library);
}

BeanCenter* BeanCenter::getBeanCenter() { return &processCenter(); }

// May be called again after a failure: what was already loaded or started is kept in the Machine,
// and only the remaining steps are repeated. CLASSPATH is therefore read only while no machine
// runs; changing it later has no effect.
void BeanCenter::initializeBeanCenter() {
  if (!machine_) machine_ = new Machine;
  Machine& m = *machine_;
  if (!m.vm) {
    const char* variable = std::getenv("CLASSPATH");
    const std::string classPath = doubledBackslashes(variable ? variable : "");
    // The options point into these two strings, so both must stay alive and unchanged until the
    // create call returns.
    std::string option1 = "-Djava.class.path=" + classPath, option2 = "-cp " + classPath;
    JavaVMOption options[2] = {{option1.data(), nullptr}, {option2.data(), nullptr}};
    JavaVMInitArgs arguments{};
    arguments.version = 0x00010002;
    arguments.nOptions = 2;
    arguments.options = options;
    arguments.ignoreUnrecognized = JNI_TRUE;
    // Only the configured JDK's library, never one found on a search path.
    const std::string path = jvmLibraryPath();
    if (!m.library) m.library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m.library) m.library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m.library) throw ABeanException("cannot load the Java virtual machine " + path);
    auto create = reinterpret_cast<CreateVm>(dlsym(m.library, "JNI_CreateJavaVM"));
    if (!create) throw ABeanException(path + " has no JNI_CreateJavaVM");
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint result = create(&vm, reinterpret_cast<void**>(&env), &arguments);
    if (result < 0 || !env) throw ABeanException("the Java virtual machine did not start (" + std::to_string(result) + ")");
    // Stored only after success, so a failed start leaves vm null and the next call tries again.
    m.vm = vm;
    m.env = env;
  }
  JNIEnv* env = m.env;
  jclass local = env->FindClass(kCenterClass);
  // A class path without the centre's archive is told below, not traced.
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (!local) throw ABeanException(std::string("the class ") + kCenterClass + " is not on the class path");
  // A repeated call replaces the earlier global reference, which would otherwise keep the old
  // object alive. A global reference is needed because the local one from FindClass is not meant
  // to be kept between calls.
  if (m.centerClass) env->DeleteGlobalRef(m.centerClass);
  m.centerClass = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  const jmethodID factory =
      env->GetStaticMethodID(m.centerClass, "getBeanCenter", "()Lcom/vantrel/plenvo/parts/VBeanCenter;");
  if (env->ExceptionCheck()) env->ExceptionClear();
  // Each failed lookup raises a Java exception that must be cleared before the next one. Null ids
  // are left in the table and reported by name after the loop.
  for (std::size_t i = 0; i < kMethodCount; ++i) {
    m.methods[i] = env->GetMethodID(m.centerClass, kMethods[i].name, kMethods[i].signature);
    if (env->ExceptionCheck()) env->ExceptionClear();  // a missing method is told below
  }
  if (!factory) throw ABeanException(std::string(kCenterClass) + " has no getBeanCenter");
  for (std::size_t i = 0; i < kMethodCount; ++i)
    if (!m.methods[i]) throw ABeanException(std::string(kCenterClass) + " has no " + kMethods[i].name);
  jobject center = env->CallStaticObjectMethod(m.centerClass, factory);
  m.check("getBeanCenter");
  if (!center) throw ABeanException("getBeanCenter gave no centre");
  if (m.center) env->DeleteGlobalRef(m.center);
  m.center = env->NewGlobalRef(center);
  env->DeleteLocalRef(center);
  // Set last, so a first attempt that throws at any step above leaves the centre uninitialized and
  // running() refuses it.
  initialized_ = 1;
}

namespace {
// The machine of an initialised centre, else the refusal.
BeanCenter::Machine& running(BeanCenter::Machine* m, int initialized) {
  // The flag alone is not enough: the pointers the callers go on to use are tested too.
  if (!initialized || !m || !m->env || !m->center) throw ABeanException(kNotRunning);
  return *m;
}
}  // namespace

int BeanCenter::createBean(int number) {
  if (!initialized_) initializeBeanCenter();
  Machine& m = running(machine_, initialized_);
  const jint result = m.env->CallIntMethod(m.center, m.methods[mCreate], jint(number));
  m.check("createBean");
  // -1 is the Java side's refusal; any other value, 0 included, is passed on to the caller.
  if (result == -1) throw ABeanException("no bean was made for " + std::to_string(number));
  return result;
}

void BeanCenter::deleteBean(int number) {
  Machine& m = running(machine_, initialized_);
  m.env->CallVoidMethod(m.center, m.methods[mDelete], jint(number));
  m.check("deleteBean");
}

void BeanCenter::showBean(int number, int show) {
  Machine& m = running(machine_, initialized_);
  // Compared with zero rather than cast, because jboolean has 8 bits: a plain cast of 256 would
  // give 0 and hide the bean.
  m.env->CallVoidMethod(m.center, m.methods[mShow], jint(number), jboolean(show ? JNI_TRUE : JNI_FALSE));
  m.check("showBean");
}

void BeanCenter::setBeanSize(int number, int width, int height) {
  Machine& m = running(machine_, initialized_);
  m.env->CallVoidMethod(m.center, m.methods[mSize], jint(number), jint(width), jint(height));
  m.check("setBeanSize");
}

void BeanCenter::setProjectInfo(const IString& directory, const IString& name) {
  // Kept before the machine is started, so projectDirectory() and projectName() give the new
  // values even when the start or the Java call throws.
  directory_ = directory;
  name_ = name;
  if (!initialized_) initializeBeanCenter();
  Machine& m = running(machine_, initialized_);
  jstring d = m.string(directory), n = m.string(name);
  m.env->CallVoidMethod(m.center, m.methods[mProject], d, n);
  // The references are deleted before check(), which may throw and would then leak them; JNI
  // allows DeleteLocalRef while an exception is pending.
  m.env->DeleteLocalRef(d);
  m.env->DeleteLocalRef(n);
  m.check("setProjectInfo");
}

void BeanCenter::setBeansDir(const IString& directory) {
  if (!initialized_) initializeBeanCenter();
  Machine& m = running(machine_, initialized_);
  jstring d = m.string(directory);
  m.env->CallVoidMethod(m.center, m.methods[mBeansDir], d);
  m.env->DeleteLocalRef(d);
  m.check("setBeansDir");
}

namespace {
// The enum value picks both the id and the name used in the error text, so the two cannot
// disagree.
void callVoid(BeanCenter::Machine& m, Method method) {
  m.env->CallVoidMethod(m.center, m.methods[method]);
  m.check(kMethods[method].name);
}
int callInt(BeanCenter::Machine& m, Method method, int number) {
  const jint result = m.env->CallIntMethod(m.center, m.methods[method], jint(number));
  m.check(kMethods[method].name);
  return result;
}
// A null number selects the call without arguments, as for getJarList; otherwise the int it points
// to is passed. The row's signature must agree with that choice.
IString callString(BeanCenter::Machine& m, Method method, const jint* number) {
  jobject result = number ? m.env->CallObjectMethod(m.center, m.methods[method], *number)
                          : m.env->CallObjectMethod(m.center, m.methods[method]);
  m.check(kMethods[method].name);
  return m.text(static_cast<jstring>(result));
}
}  // namespace

// Does not start the machine, unlike restore(): with no centre running it throws.
void BeanCenter::save() { callVoid(running(machine_, initialized_), mSave); }

void BeanCenter::restore() {
  if (!initialized_) initializeBeanCenter();
  callVoid(running(machine_, initialized_), mRestore);
}

void BeanCenter::closeProject() { callVoid(running(machine_, initialized_), mClose); }

int BeanCenter::getBeanPropertyCount(int n) { return callInt(running(machine_, initialized_), mPropertyCount, n); }
int BeanCenter::getBeanMethodCount(int n) { return callInt(running(machine_, initialized_), mMethodCount, n); }
int BeanCenter::getBeanEventCount(int n) { return callInt(running(machine_, initialized_), mEventCount, n); }

IString BeanCenter::getPropertyNames(int n) {
  const jint number = n;
  return callString(running(machine_, initialized_), mPropertyNames, &number);
}
IString BeanCenter::getMethodNames(int n) {
  const jint number = n;
  return callString(running(machine_, initialized_), mMethodNames, &number);
}
IString BeanCenter::getEventNames(int n) {
  const jint number = n;
  return callString(running(machine_, initialized_), mEventNames, &number);
}
IString BeanCenter::getJarList() { return callString(running(machine_, initialized_), mJarList, nullptr); }
IString BeanCenter::getJarname(int n) {
  const jint number = n;
  return callString(running(machine_, initialized_), mJarname, &number);
}

int BeanCenter::getNumberOfBeans() {
  Machine& m = running(machine_, initialized_);
  const jint result = m.env->CallIntMethod(m.center, m.methods[mCount]);
  m.check("getNumberOfBeans");
  return result;
}

// One id serves as control id and bean number. The bean is created after the base control is
// built, so if creation throws, the base is destroyed again; on destruction the bean is hidden
// before the base goes.
ABeanPart::ABeanPart(unsigned long id, IWindow* parent, IWindow* owner, int flag, const IRectangle& rect)
    : ANonVisualControl(id, parent, owner, flag, kNonVisualPictures, kJavaBeanPicture, rect), bean_(id) {}

ABeanPart::~ABeanPart() = default;

// Starts the machine if needed. If createBean throws, no BeanPart exists and its destructor does
// not run.
BeanPart::BeanPart(unsigned long number) : number_(number) { BeanCenter::getBeanCenter()->createBean(int(number)); }

BeanPart::~BeanPart() {
  try {
    // The exception must not leave the destructor, as that would end the process.
    BeanCenter::getBeanCenter()->showBean(int(number_), 0);
  } catch (const ABeanException&) {
    // A bean whose machine is gone has nothing to hide.
  }
}

IString BeanPart::getJarname() { return BeanCenter::getBeanCenter()->getJarname(int(number_)); }
IString BeanPart::getEventNames() { return BeanCenter::getBeanCenter()->getEventNames(int(number_)); }
IString BeanPart::getMethodNames() { return BeanCenter::getBeanCenter()->getMethodNames(int(number_)); }
IString BeanPart::getPropertyNames() { return BeanCenter::getBeanCenter()->getPropertyNames(int(number_)); }
int BeanPart::getBeanEventCount() { return BeanCenter::getBeanCenter()->getBeanEventCount(int(number_)); }
int BeanPart::getBeanMethodCount() { return BeanCenter::getBeanCenter()->getBeanMethodCount(int(number_)); }
int BeanPart::getBeanPropertyCount() { return BeanCenter::getBeanCenter()->getBeanPropertyCount(int(number_)); }
void BeanPart::showBean(int show) { BeanCenter::getBeanCenter()->showBean(int(number_), show); }
// Deletes the Java bean itself, which the destructor does not do.
void BeanPart::deleteStorage() { BeanCenter::getBeanCenter()->deleteStorage(int(number_)); }

}  // namespace controlkit
