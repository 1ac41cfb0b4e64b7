// Class-file reader: versions 45 to 52 into the machine's class block.
#include "standins/jvm/vm.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace jvm {
namespace {

constexpr uint32_t kMagic = 0xCAFEBABE;
constexpr int kMinMajor = 45;
constexpr int kMaxMajor = 52;

struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : data_(bytes) {}
  uint8_t u1() {
    need(1);
    return data_[pos_++];
  }
  uint16_t u2() {
    need(2);
    uint16_t v = uint16_t(data_[pos_] << 8 | data_[pos_ + 1]);
    pos_ += 2;
    return v;
  }
  uint32_t u4() {
    uint32_t hi = u2();
    return hi << 16 | u2();
  }
  const uint8_t* take(size_t n) {
    need(n);
    const uint8_t* p = data_.data() + pos_;
    pos_ += n;
    return p;
  }
  size_t pos() const { return pos_; }
  bool atEnd() const { return pos_ == data_.size(); }

 private:
  void need(size_t n) {
    if (data_.size() - pos_ < n) throw FormatError(fmt("truncated class file at offset %zu", pos_));
  }
  const std::vector<uint8_t>& data_;
  size_t pos_ = 0;
};

struct Parser {
  Reader in;
  ClassClass* cb = nullptr;
  cp_item_type* cp = nullptr;
  uint8_t* tags = nullptr;
  uint16_t count = 0;

  explicit Parser(const std::vector<uint8_t>& bytes) : in(bytes) {}

  void checkIndex(int index, uint8_t tag, const char* what) {
    if (index <= 0 || index >= count || (tag && (tags[index] & CONSTANT_POOL_ENTRY_TAGMASK) != tag))
      throw FormatError(fmt("bad constant-pool index %d for %s", index, what));
  }
  char* utf8(int index, const char* what) {
    checkIndex(index, CONSTANT_Utf8, what);
    return cp[index].cp;
  }

  void readConstantPool() {
    count = in.u2();
    if (count == 0) throw FormatError("empty constant pool");
    cp = static_cast<cp_item_type*>(vmAlloc(sizeof(cp_item_type) * count));
    // The word before the type table names the class that owns the pool.
    tags = static_cast<uint8_t*>(vmAlloc(count + 4u)) + 4;
    *reinterpret_cast<ClassClass**>(tags - 4) = cb;
    cp[0].type = tags;
    for (int i = 1; i < count; ++i) {
      size_t at = in.pos();
      uint8_t tag = in.u1();
      tags[i] = tag;
      switch (tag) {
        case CONSTANT_Utf8: {
          uint16_t length = in.u2();
          const uint8_t* bytes = in.take(length);
          char* text = static_cast<char*>(vmAlloc(length + 1u));
          memcpy(text, bytes, length);
          if (memchr(text, 0, length)) throw FormatError(fmt("NUL byte in Utf8 constant %d", i));
          cp[i].cp = text;
          break;
        }
        case CONSTANT_Integer:
        case CONSTANT_Float:
          cp[i].u = in.u4();
          break;
        case CONSTANT_Long:
        case CONSTANT_Double:
          if (i + 1 >= count) throw FormatError(fmt("8-byte constant %d at the end of the pool", i));
          cp[i].u = in.u4();
          cp[i + 1].u = in.u4();
          tags[++i] = 0;
          break;
        case CONSTANT_Class:
        case CONSTANT_String:
        case CONSTANT_MethodType:
          cp[i].u = in.u2();
          break;
        case CONSTANT_Fieldref:
        case CONSTANT_Methodref:
        case CONSTANT_InterfaceMethodref:
        case CONSTANT_NameAndType: {
          uint32_t a = in.u2();
          cp[i].u = a << 16 | in.u2();
          break;
        }
        case CONSTANT_MethodHandle:
          in.u1();
          cp[i].u = in.u2();
          break;
        case CONSTANT_InvokeDynamic:
          throw FormatError(fmt("invokedynamic is not supported (constant-pool entry %d)", i));
        default:
          throw FormatError(fmt("unknown constant-pool tag %u at offset %zu", tag, at));
      }
    }
    // Cross-references must point at entries of the right kind.
    for (int i = 1; i < count; ++i) {
      switch (tags[i]) {
        case CONSTANT_Class: utf8(int(cp[i].u), "a class name"); break;
        case CONSTANT_String: utf8(int(cp[i].u), "a string"); break;
        case CONSTANT_Fieldref:
        case CONSTANT_Methodref:
        case CONSTANT_InterfaceMethodref:
          checkIndex(int(cp[i].u >> 16), CONSTANT_Class, "a member's class");
          checkIndex(int(cp[i].u & 0xFFFF), CONSTANT_NameAndType, "a member's name and type");
          break;
        case CONSTANT_NameAndType:
          utf8(int(cp[i].u >> 16), "a name");
          utf8(int(cp[i].u & 0xFFFF), "a descriptor");
          break;
        default: break;
      }
    }
  }

  void readFields() {
    uint16_t n = in.u2();
    cb->fields_count = n;
    cb->fields = n ? static_cast<fieldblock*>(vmAlloc(sizeof(fieldblock) * n)) : nullptr;
    for (int i = 0; i < n; ++i) {
      fieldblock& fb = cb->fields[i];
      fb.clazz = cb;
      fb.access = in.u2();
      fb.name = utf8(in.u2(), "a field name");
      fb.signature = utf8(in.u2(), "a field descriptor");
      uint16_t attrs = in.u2();
      for (int a = 0; a < attrs; ++a) {
        char* attrName = utf8(in.u2(), "an attribute name");
        uint32_t length = in.u4();
        if (strcmp(attrName, "ConstantValue") == 0 && (fb.access & ACC_STATIC)) {
          if (length != 2) throw FormatError("bad ConstantValue attribute");
          fb.fb_flags = in.u2();  // the constant's index, applied at initialisation
          checkIndex(fb.fb_flags, 0, "a constant value");
        } else {
          in.take(length);
        }
      }
    }
  }

  void readCode(methodblock& mb, uint32_t length) {
    size_t end = in.pos() + length;
    mb.maxstack = in.u2();
    mb.nlocals = in.u2();
    uint32_t codeLength = in.u4();
    if (codeLength == 0 || codeLength > 65535) throw FormatError(fmt("bad code length %u", codeLength));
    mb.code = static_cast<uint8_t*>(vmAlloc(codeLength));
    memcpy(mb.code, in.take(codeLength), codeLength);
    mb.code_length = uint16_t(codeLength);
    mb.exception_table_length = in.u2();
    if (mb.exception_table_length) {
      mb.exception_table = static_cast<CatchFrame*>(vmAlloc(sizeof(CatchFrame) * mb.exception_table_length));
      for (int i = 0; i < mb.exception_table_length; ++i) {
        CatchFrame& cf = mb.exception_table[i];
        cf.start_pc = in.u2();
        cf.end_pc = in.u2();
        cf.handler_pc = in.u2();
        cf.catchType = in.u2();
        if (cf.start_pc >= cf.end_pc || cf.end_pc > codeLength || cf.handler_pc >= codeLength)
          throw FormatError(fmt("bad exception-table entry %d of %s", i, mb.fb.name));
        if (cf.catchType) checkIndex(cf.catchType, CONSTANT_Class, "a catch type");
      }
    }
    uint16_t attrs = in.u2();
    for (int a = 0; a < attrs; ++a) {
      char* attrName = utf8(in.u2(), "an attribute name");
      uint32_t attrLength = in.u4();
      if (strcmp(attrName, "LineNumberTable") == 0) {
        uint16_t n = in.u2();
        mb.line_number_table_length = n;
        mb.line_number_table = static_cast<LineNumber*>(vmAlloc(sizeof(LineNumber) * (n ? n : 1)));
        for (int i = 0; i < n; ++i) {
          mb.line_number_table[i].start_pc = in.u2();
          mb.line_number_table[i].line_number = in.u2();
        }
      } else {
        in.take(attrLength);
      }
    }
    if (in.pos() != end) throw FormatError(fmt("Code attribute of %s has a wrong length", mb.fb.name));
  }

  void readMethods() {
    uint16_t n = in.u2();
    cb->methods_count = n;
    cb->methods = n ? static_cast<methodblock*>(vmAlloc(sizeof(methodblock) * n)) : nullptr;
    for (int i = 0; i < n; ++i) {
      methodblock& mb = cb->methods[i];
      mb.fb.clazz = cb;
      mb.fb.access = in.u2();
      mb.fb.name = utf8(in.u2(), "a method name");
      mb.fb.signature = utf8(in.u2(), "a method descriptor");
      const char* sig = mb.fb.signature;
      const char* close = strchr(sig, ')');
      if (sig[0] != '(' || !close) throw FormatError(fmt("bad method descriptor %s", sig));
      int words = argsSizeOf(sig);
      if (words < 0) throw FormatError(fmt("bad method descriptor %s", sig));
      mb.args_size = uint16_t(words + ((mb.fb.access & ACC_STATIC) ? 0 : 1));
      mb.return_kind = uint16_t(close[1]);
      uint16_t attrs = in.u2();
      for (int a = 0; a < attrs; ++a) {
        char* attrName = utf8(in.u2(), "an attribute name");
        uint32_t length = in.u4();
        if (strcmp(attrName, "Code") == 0) {
          readCode(mb, length);
        } else if (strcmp(attrName, "Exceptions") == 0) {
          mb.nexceptions = in.u2();
          mb.exceptions = static_cast<uint16_t*>(vmAlloc(2u * (mb.nexceptions + 1u)));
          for (int e = 0; e < mb.nexceptions; ++e) mb.exceptions[e] = in.u2();
        } else {
          in.take(length);
        }
      }
      bool bodyless = (mb.fb.access & (ACC_NATIVE | ACC_ABSTRACT)) != 0;
      if (bodyless == (mb.code != nullptr))
        throw FormatError(fmt("method %s%s %s a Code attribute", mb.fb.name, sig, bodyless ? "has" : "lacks"));
      if (mb.code && mb.nlocals < mb.args_size) throw FormatError(fmt("method %s%s has too few locals", mb.fb.name, sig));
    }
  }

  ClassClass* parse(const std::string& expectedName) {
    if (in.u4() != kMagic) throw FormatError("not a class file (bad magic number)");
    uint16_t minor = in.u2();
    uint16_t major = in.u2();
    if (major < kMinMajor || major > kMaxMajor)
      throw FormatError(fmt("unsupported class-file version %u.%u (45 to 52 are read)", major, minor));
    cb = newClassBlock();
    cb->major_version = major;
    cb->minor_version = minor;
    readConstantPool();
    cb->constantpool = cp;
    cb->constantpool_count = count;
    cb->access = in.u2();
    uint16_t thisClass = in.u2();
    checkIndex(thisClass, CONSTANT_Class, "this class");
    cb->name = utf8(int(cp[thisClass].u), "this class");
    if (!expectedName.empty() && expectedName != cb->name)
      throw FormatError(fmt("file holds class %s", cb->name));
    uint16_t superClass = in.u2();
    if (superClass) {
      checkIndex(superClass, CONSTANT_Class, "the superclass");
      cb->super_name = utf8(int(cp[superClass].u), "the superclass");
    } else if (strcmp(cb->name, "java/lang/Object") != 0) {
      throw FormatError("a class without superclass");
    }
    cb->implements_count = in.u2();
    cb->implements = static_cast<uint16_t*>(vmAlloc(2u * (cb->implements_count + 1u)));
    for (int i = 0; i < cb->implements_count; ++i) {
      cb->implements[i] = in.u2();
      checkIndex(cb->implements[i], CONSTANT_Class, "an interface");
    }
    readFields();
    readMethods();
    uint16_t attrs = in.u2();
    for (int a = 0; a < attrs; ++a) {
      char* attrName = utf8(in.u2(), "an attribute name");
      uint32_t length = in.u4();
      const uint8_t* body = in.take(length);
      if (strcmp(attrName, "SourceFile") == 0 && length == 2) cb->source_name = utf8(body[0] << 8 | body[1], "the source file");
    }
    if (!in.atEnd()) throw FormatError("extra bytes after the class");
    return cb;
  }
};

}  // namespace

int argsSizeOf(const char* signature) {
  if (*signature != '(') return -1;
  int words = 0;
  const char* p = signature + 1;
  while (*p && *p != ')') {
    bool array = false;
    while (*p == '[') {
      array = true;
      ++p;
    }
    char c = *p;
    if (c == 'L') {
      p = strchr(p, ';');
      if (!p) return -1;
      words += 1;
    } else if (c == 'J' || c == 'D') {
      words += array ? 1 : 2;
    } else if (c && strchr("BCFISZ", c)) {
      words += 1;
    } else {
      return -1;
    }
    ++p;
  }
  return *p == ')' ? words : -1;
}

ClassClass* parseClassFile(const std::string& name, const std::vector<uint8_t>& bytes, std::string* error) {
  try {
    Parser parser(bytes);
    return parser.parse(name);
  } catch (const FormatError& e) {
    *error = e.what();
    return nullptr;
  }
}

}  // namespace jvm
