// Native methods of the boot library's larger classes: stack traces,
// number parsing, enum constants, reading files and the rest of Math.
#include "jit/vmapi/linkvector.h"
#include "standins/jvm/nativeargs.h"
#include "standins/jvm/vm.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace jvm {
namespace {

using namespace native;


// The source line of a position in a method's bytecode, -1 when unknown
// (a compiled frame whose position the compiler cannot name, or no line
// table).
int lineOf(const methodblock* mb, const void* pc) {
  const auto* at = static_cast<const uint8_t*>(pc);
  if (!mb->code || !at || at < mb->code || at >= mb->code + mb->code_length) return -1;
  const uint32_t offset = uint32_t(at - mb->code);
  int line = -1;
  uint32_t best = 0;
  for (int i = 0; i < mb->line_number_table_length; ++i) {
    const LineNumber& entry = mb->line_number_table[i];
    if (entry.start_pc <= offset && (line < 0 || entry.start_pc >= best)) {
      best = entry.start_pc;
      line = entry.line_number;
    }
  }
  return line;
}

bool isThrowableClass(ClassClass* cb) { return cb && gVm->classThrowable && isSubclassOf(cb, gVm->classThrowable); }

}  // namespace

void* captureBacktrace(ExecEnv* ee) {
  std::vector<stack_frame> frames;
  for (const stack_frame& f : stackFrames(ee, 1024))
    if (!f.glue) frames.push_back(f);
  size_t first = 0;
  // The walk through the compiler's operations sees this native's own
  // frame when its glue is compiled.
  while (first < frames.size() && isThrowableClass(frames[first].mb->fb.clazz) &&
         strcmp(frames[first].mb->fb.name, "captureBacktrace") == 0)
    ++first;
  while (first < frames.size() && isThrowableClass(frames[first].mb->fb.clazz) &&
         strcmp(frames[first].mb->fb.name, "fillInStackTrace") == 0)
    ++first;
  while (first < frames.size() && isThrowableClass(frames[first].mb->fb.clazz) &&
         strcmp(frames[first].mb->fb.name, "<init>") == 0)
    ++first;
  void* array = allocObjectArray(ee, gVm->classString, int32_t(frames.size() - first));
  if (!array) return nullptr;
  for (size_t i = first; i < frames.size(); ++i) {
    const methodblock* mb = frames[i].mb;
    const char* file = mb->fb.clazz->source_name;
    std::string text = externalName(mb->fb.clazz->name) + "\t" + mb->fb.name + "\t" + (file ? file : "") + "\t" +
                       std::to_string((mb->fb.access & ACC_NATIVE) ? -2 : lineOf(mb, frames[i].pc));
    void* s = newStringUtf8(ee, text.c_str());
    if (!s) return nullptr;
    array_body<void*>(array)[i - first] = s;
  }
  return array;
}

namespace {

// Throwable.captureBacktrace(): the frames below the exception's
// construction.
uint64_t throwableCaptureBacktrace(ExecEnv* ee, uint32_t*) { return refResult(captureBacktrace(ee)); }

// Double.parseText and Float.parseText: the text, already checked as a
// Java floating literal (sign, digits, point, exponent, NaN, Infinity).
uint64_t doubleParseText(ExecEnv*, uint32_t* a) {
  return doubleResult(strtod(stringToUtf8(ref(a[0])).c_str(), nullptr));
}
uint64_t floatParseText(ExecEnv*, uint32_t* a) {
  return std::bit_cast<uint32_t>(strtof(stringToUtf8(ref(a[0])).c_str(), nullptr));
}

// Enum.constantsOf(Class): the class's values(), or null when it has none.
uint64_t enumConstantsOf(ExecEnv* ee, uint32_t* a) {
  auto* cb = static_cast<ClassClass*>(ref(a[0]));
  if (!cb) return 0;
  const std::string signature = std::string("()[L") + cb->name + ";";
  methodblock* values = findDeclaredMethod(cb, "values", signature.c_str());
  if (!values || !(values->fb.access & ACC_STATIC)) return 0;
  if (!initClass(ee, cb)) return 0;
  uint32_t none[1] = {0};
  return uint32_t(invokeMethod(ee, values, none));
}

// FileInputStream.open0(String): a descriptor of the file opened for
// reading; FileNotFoundException "NAME (REASON)" when it cannot be, a folder
// included.
uint64_t fileOpen(ExecEnv* ee, uint32_t* a) {
  void* name = ref(a[0]);
  if (!name) {
    raiseByName(ee, "java/lang/NullPointerException", nullptr);
    return 0;
  }
  const std::string path = stringToUtf8(name);
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  int error = fd < 0 ? errno : (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : 0);
  if (error) {
    if (fd >= 0) close(fd);
    raiseByName(ee, "java/io/FileNotFoundException", (path + " (" + strerror(error) + ")").c_str());
    return 0;
  }
  return uint32_t(fd);
}
// FileInputStream.read0(fd, byte[], off, len): the bytes read, -1 at the end.
uint64_t fileRead(ExecEnv* ee, uint32_t* a) {
  void* buffer = ref(a[1]);
  const int32_t off = int32_t(a[2]), len = int32_t(a[3]);
  if (!buffer || off < 0 || len < 0 || int64_t(off) + len > array_length(buffer)) {
    raiseByName(ee, "java/lang/IndexOutOfBoundsException", nullptr);
    return 0;
  }
  for (;;) {
    ssize_t n = read(int32_t(a[0]), array_body<char>(buffer) + off, size_t(len));
    if (n >= 0) return uint32_t(n == 0 && len > 0 ? -1 : int32_t(n));
    if (errno == EINTR) continue;
    raiseByName(ee, "java/io/IOException", strerror(errno));
    return 0;
  }
}
uint64_t fileClose(ExecEnv*, uint32_t* a) {
  close(int32_t(a[0]));
  return 0;
}

// File.stat0(String): -1 when the path does not exist, else its size with
// bit 62 set for a folder.
uint64_t fileStat(ExecEnv* ee, uint32_t* a) {
  void* name = ref(a[0]);
  if (!name) {
    raiseByName(ee, "java/lang/NullPointerException", nullptr);
    return 0;
  }
  struct stat st;
  if (stat(stringToUtf8(name).c_str(), &st) != 0) return uint64_t(int64_t(-1));
  return uint64_t(st.st_size) | (S_ISDIR(st.st_mode) ? uint64_t(1) << 62 : 0);
}

// System.getenv(String) and System.workingDirectory().
uint64_t systemGetenv(ExecEnv* ee, uint32_t* a) {
  void* name = ref(a[0]);
  if (!name) {
    raiseByName(ee, "java/lang/NullPointerException", nullptr);
    return 0;
  }
  const char* value = getenv(stringToUtf8(name).c_str());
  return value ? refResult(newStringUtf8(ee, value)) : 0;
}
uint64_t systemWorkingDirectory(ExecEnv* ee, uint32_t*) {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? refResult(newStringUtf8(ee, buffer)) : 0;
}

// Arrays.newArrayLike(Object[], int): an array of the same element class.
uint64_t arraysNewArrayLike(ExecEnv* ee, uint32_t* a) {
  void* model = ref(a[0]);
  if (!model) {
    raiseByName(ee, "java/lang/NullPointerException", nullptr);
    return 0;
  }
  return refResult(allocObjectArray(ee, array_elem_class(model), int32_t(a[1])));
}
// Arrays.newArrayOf(Class, int): an array of a reference array class.
uint64_t arraysNewArrayOf(ExecEnv* ee, uint32_t* a) {
  auto* cb = static_cast<ClassClass*>(ref(a[0]));
  if (!cb || cb->name[0] != '[' || (cb->name[1] != 'L' && cb->name[1] != '[')) {
    raiseByName(ee, "java/lang/IllegalArgumentException", "not an array class of references");
    return 0;
  }
  ClassClass* elem = classForDescriptor(ee, cb->name + 1);
  return elem ? refResult(allocObjectArray(ee, elem, int32_t(a[1]))) : 0;
}

// The cube root with one Newton step: the C library's can be an ulp off
// for exact cubes (27 gave 3.0000000000000004).
uint64_t math_cbrt(ExecEnv*, uint32_t* a) {
  double x = argDouble(a);
  double r = std::cbrt(x);
  if (std::isfinite(r) && r != 0) r -= (r * r * r - x) / (3 * r * r);
  return doubleResult(r);
}
uint64_t math_hypot(ExecEnv*, uint32_t* a) { return doubleResult(std::hypot(argDouble(a), argDouble(a + 2))); }

}  // namespace

void registerLibraryNatives() {
  static const struct {
    const char* key;
    native_fn fn;
  } table[] = {
      {"java/lang/Throwable.captureBacktrace()[Ljava/lang/String;", throwableCaptureBacktrace},
      {"java/lang/Double.parseText(Ljava/lang/String;)D", doubleParseText},
      {"java/lang/Float.parseText(Ljava/lang/String;)F", floatParseText},
      {"java/lang/Enum.constantsOf(Ljava/lang/Class;)[Ljava/lang/Object;", enumConstantsOf},
      {"java/io/FileInputStream.open0(Ljava/lang/String;)I", fileOpen},
      {"java/io/FileInputStream.read0(I[BII)I", fileRead},
      {"java/io/FileInputStream.close0(I)V", fileClose},
      {"java/io/File.stat0(Ljava/lang/String;)J", fileStat},
      {"java/lang/System.getenv(Ljava/lang/String;)Ljava/lang/String;", systemGetenv},
      {"java/lang/System.workingDirectory()Ljava/lang/String;", systemWorkingDirectory},
      {"java/util/Arrays.newArrayLike([Ljava/lang/Object;I)[Ljava/lang/Object;", arraysNewArrayLike},
      {"java/util/Arrays.newArrayOf(Ljava/lang/Class;I)[Ljava/lang/Object;", arraysNewArrayOf},
      {"java/lang/Math.cbrt(D)D", math_cbrt},
      {"java/lang/Math.hypot(DD)D", math_hypot},
  };
  for (const auto& entry : table) gVm->natives[entry.key] = entry.fn;
}

}  // namespace jvm
