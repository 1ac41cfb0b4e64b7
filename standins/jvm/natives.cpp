// Native methods of the boot library.
#include "standins/jvm/nativeargs.h"
#include "standins/jvm/vm.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <thread>
#include <type_traits>
#include <vector>

namespace jvm {
namespace {

using namespace native;


void writeOutput(int fd, const std::string& text) {
  if (gVm->options.output) {
    gVm->options.output(fd, text);
    return;
  }
  FILE* f = fd == 2 ? stderr : stdout;
  fwrite(text.data(), 1, text.size(), f);
  fflush(f);
}

// 5^n, n at most 27.
uint64_t pow5(int n) {
  uint64_t p = 1;
  for (; n > 0; --n) p *= 5;
  return p;
}

// An unsigned integer of any size, little-endian 32-bit limbs, with the few
// operations the digit generation below needs.
class Natural {
 public:
  explicit Natural(uint64_t v = 0) {
    for (; v; v >>= 32) limbs_.push_back(uint32_t(v));
  }
  void shiftLeft(int bits) {
    if (limbs_.empty() || bits == 0) return;
    limbs_.insert(limbs_.begin(), size_t(bits / 32), 0u);
    if (int rest = bits % 32) {
      uint32_t carry = 0;
      for (uint32_t& limb : limbs_) {
        uint32_t next = limb >> (32 - rest);
        limb = (limb << rest) | carry;
        carry = next;
      }
      if (carry) limbs_.push_back(carry);
    }
  }
  void multiply(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      uint64_t product = uint64_t(limb) * factor + carry;
      limb = uint32_t(product);
      carry = product >> 32;
    }
    if (carry) limbs_.push_back(uint32_t(carry));
    trim();
  }
  void multiplyPow5(int n) {
    for (; n >= 13; n -= 13) multiply(uint32_t(pow5(13)));
    multiply(uint32_t(pow5(n)));
  }
  void add(const Natural& other) {
    uint64_t carry = 0;
    if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0u);
    for (size_t i = 0; i < limbs_.size(); ++i) {
      uint64_t sum = uint64_t(limbs_[i]) + (i < other.limbs_.size() ? other.limbs_[i] : 0u) + carry;
      limbs_[i] = uint32_t(sum);
      carry = sum >> 32;
    }
    if (carry) limbs_.push_back(uint32_t(carry));
  }
  // Requires *this >= other.
  void subtract(const Natural& other) {
    int64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      int64_t diff = int64_t(limbs_[i]) - (i < other.limbs_.size() ? other.limbs_[i] : 0u) - borrow;
      borrow = diff < 0;
      limbs_[i] = uint32_t(diff + (borrow << 32));
    }
    trim();
  }
  bool isZero() const { return limbs_.empty(); }
  friend int compare(const Natural& a, const Natural& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<uint32_t> limbs_;
};

// Decimal digits for a power of two's worth of low-order bits that carry no
// meaning, indexed by the power.
constexpr int kInsignificantDigits[] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6,
                                        6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12,
                                        12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 15, 16, 16, 16, 17, 17, 17, 18, 18,
                                        18, 19};

// The digits of a positive finite value and the power of ten of the point
// before the first one (value ~ 0.d1d2... * 10^pointExponent).
struct DecimalDigits {
  std::string digits;
  int pointExponent = 0;
};

// An integral value below 2^63: its exact digits less the ones beyond the
// type's precision (rounded half up), trailing zeros dropped.
DecimalDigits integralDigits(uint64_t value, int binExp, int significantBits) {
  int p2 = binExp - significantBits - 1;
  int insignificant = (binExp > significantBits && p2 > 1 && p2 < int(std::size(kInsignificantDigits))) ? kInsignificantDigits[p2] : 0;
  if (insignificant) {
    uint64_t pow10 = 1;
    for (int i = 0; i < insignificant; ++i) pow10 *= 10;
    uint64_t residue = value % pow10;
    value /= pow10;
    if (residue >= pow10 / 2) ++value;
  }
  DecimalDigits out{std::to_string(value), 0};
  out.pointExponent = int(out.digits.size()) + insignificant;
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

// The first-order estimate of floor(log10(value)) for value = m * 2^binExp,
// 1 <= m < 2: the tangent of log10 at m = 1.5, which never falls below the
// curve, so the estimate is exact or one too high. Each step rounds to double.
int estimateDecimalExponent(double m, int binExp) {
  volatile double scaled = (m - 1.5) * 0.289529654;
  volatile double partial = scaled + 0.176091259;
  volatile double binary = double(binExp) * 0.301029995663981;
  volatile double estimate = partial + binary;
  return int(std::floor(estimate));
}

// The steps of the digit generation over one kind of number: b the rest of
// the value, s the divisor, m the half gap, tens = 10 * s; each step answers
// the digit and whether the rest is within reach of the value below (low) or
// above (high).
template <typename Number>
struct DigitSteps {
  Number b, s, m, tens;
  bool low = false, high = false;
  int take(bool checked);
  int sideOfHalf();  // the sign of 2b - tens
};

// Exact steps over integers of any size.
template <>
int DigitSteps<Natural>::take(bool) {
  int q = 0;
  while (compare(b, s) >= 0) {
    b.subtract(s);
    ++q;
  }
  b.multiply(10);
  m.multiply(10);
  low = compare(b, m) < 0;
  Natural upper = b;
  upper.add(m);
  high = compare(upper, tens) > 0;
  return q;
}
template <>
int DigitSteps<Natural>::sideOfHalf() {
  Natural twice = b;
  twice.shiftLeft(1);
  return compare(twice, tens);
}

// Steps in a machine word of the given signed type, which wrap the way the
// reference runtime's do: a half gap grown past the word's range then ends
// the generation (checked steps only), and a wrapped sum compares as it lands.
template <typename Signed>
struct WordSteps {
  using Unsigned = std::make_unsigned_t<Signed>;
  static Signed wrap(Unsigned v) { return std::bit_cast<Signed>(v); }
  static Signed times10(Signed v) { return wrap(Unsigned(v) * 10u); }
  static Signed plus(Signed a, Signed c) { return wrap(Unsigned(a) + Unsigned(c)); }
};

template <typename Signed>
int takeWord(DigitSteps<Signed>& st, bool checked) {
  using W = WordSteps<Signed>;
  int q = int(st.b / st.s);
  st.b = W::times10(st.b % st.s);
  st.m = W::times10(st.m);
  if (checked && st.m <= 0) {
    st.low = st.high = true;
  } else {
    st.low = st.b < st.m;
    st.high = W::plus(st.b, st.m) > st.tens;
  }
  return q;
}
template <typename Signed>
int sideOfHalfWord(const DigitSteps<Signed>& st) {
  using W = WordSteps<Signed>;
  Signed d = W::plus(W::wrap(typename W::Unsigned(st.b) << 1), -st.tens);
  return d > 0 ? 1 : d < 0 ? -1 : 0;
}
template <>
int DigitSteps<int32_t>::take(bool checked) { return takeWord(*this, checked); }
template <>
int DigitSteps<int64_t>::take(bool checked) { return takeWord(*this, checked); }
template <>
int DigitSteps<int32_t>::sideOfHalf() { return sideOfHalfWord(*this); }
template <>
int DigitSteps<int64_t>::sideOfHalf() { return sideOfHalfWord(*this); }

// Digits generated one at a time until the rest lies within half a unit in
// the last place of either neighbour (strictly), the last digit then rounded
// to the nearer side (ties to an even digit). A power of two takes the
// narrower gap below it for both sides. The exponent estimate may be one too
// high: a leading zero is then kept when the value is already within reach of
// the next power of ten. In the exponent form the first digit never ends the
// generation, so that form has a digit after the point of its own.
template <typename Number>
DecimalDigits generateDigits(DigitSteps<Number> st, int decExp) {
  DecimalDigits out;
  int q = st.take(false);
  if (q == 0 && !st.high) --decExp;
  else out.digits.push_back(char('0' + q));
  if (decExp < -3 || decExp >= 8) st.low = st.high = false;
  while (!st.low && !st.high) out.digits.push_back(char('0' + st.take(true)));
  out.pointExponent = decExp + 1;
  bool roundUp = false;
  if (st.high && st.low) {
    int side = st.sideOfHalf();
    roundUp = side > 0 || (side == 0 && ((out.digits.back() - '0') & 1));
  } else if (st.high) {
    roundUp = true;
  }
  if (roundUp) {
    size_t i = out.digits.size() - 1;
    while (out.digits[i] == '9' && i > 0) out.digits[i--] = '0';
    if (out.digits[i] == '9') {
      out.digits[0] = '1';
      ++out.pointExponent;
    } else {
      ++out.digits[i];
    }
  }
  return out;
}

// Bits of 5^n (none counted for 5^0); above 5^26 three a power, more than
// it takes.
int pow5Bits(int n) {
  if (n > 26) return n * 3;
  return n == 0 ? 0 : 64 - std::countl_zero(pow5(n));
}

// The value, divisor 10^decExp and half gap scaled to integers by one factor
// of powers of two and five; small enough ones are worked in a 32- or 64-bit
// word.
DecimalDigits generatedDigits(uint64_t significand, int binExp, int significantBits) {
  int fractBits = 64 - std::countl_zero(significand) - std::countr_zero(significand);
  uint64_t fraction = significand >> std::countr_zero(significand);
  double m = std::ldexp(double(significand), -(63 - std::countl_zero(significand)));
  int decExp = estimateDecimalExponent(m, binExp);
  int tinyBits = std::max(0, fractBits - binExp - 1);
  int b5 = std::max(0, -decExp), b2 = b5 + tinyBits + binExp;
  int s5 = std::max(0, decExp), s2 = s5 + tinyBits;
  int m5 = b5, m2 = b2 - significantBits;
  b2 -= fractBits - 1;
  int common = std::min(b2, s2);
  b2 -= common, s2 -= common, m2 -= common;
  if (fractBits == 1) m2 -= 1;
  if (m2 < 0) b2 -= m2, s2 -= m2, m2 = 0;
  int bBits = fractBits + b2 + pow5Bits(b5);
  int tenSBits = s2 + 1 + pow5Bits(s5 + 1);
  if (bBits < 32 && tenSBits < 32) {
    using W = WordSteps<int32_t>;
    DigitSteps<int32_t> st;
    st.b = W::wrap(uint32_t(uint32_t(fraction) * uint32_t(pow5(b5))) << (b2 & 31));
    st.s = W::wrap(uint32_t(pow5(s5)) << (s2 & 31));
    st.m = W::wrap(uint32_t(pow5(m5)) << (m2 & 31));
    st.tens = W::times10(st.s);
    return generateDigits(st, decExp);
  }
  if (bBits < 64 && tenSBits < 64) {
    using W = WordSteps<int64_t>;
    DigitSteps<int64_t> st;
    st.b = W::wrap((fraction * pow5(b5)) << (b2 & 63));
    st.s = W::wrap(pow5(s5) << (s2 & 63));
    st.m = W::wrap(pow5(m5) << (m2 & 63));
    st.tens = W::times10(st.s);
    return generateDigits(st, decExp);
  }
  DigitSteps<Natural> st;
  st.b = Natural(fraction), st.s = Natural(1), st.m = Natural(1);
  st.b.multiplyPow5(b5), st.b.shiftLeft(b2);
  st.s.multiplyPow5(s5), st.s.shiftLeft(s2);
  st.m.multiplyPow5(m5), st.m.shiftLeft(m2);
  st.tens = st.s;
  st.tens.multiply(10);
  return generateDigits(st, decExp);
}

// Java's text of a float or double: plain between 10^-3 and 10^7, else
// d.dddE[-]n, at least one digit after the point.
template <typename Real>
std::string javaRealText(Real v) {
  if (v != v) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return std::signbit(v) ? "-0.0" : "0.0";
  constexpr bool single = sizeof(Real) == 4;
  bool negative = std::signbit(v);
  double magnitude = std::fabs(double(v));
  int binExp = std::ilogb(magnitude);
  // Significant bits of the type at this value: fewer below the normal range.
  int minNormalExp = single ? -126 : -1022;
  int significantBits = (single ? 24 : 53) - std::max(0, minNormalExp - binExp);
  DecimalDigits d;
  if (magnitude == std::floor(magnitude) && binExp <= 62) {
    d = integralDigits(uint64_t(magnitude), binExp, significantBits);
  } else {
    int fractionExp = 0;
    uint64_t significand = uint64_t(std::ldexp(std::frexp(magnitude, &fractionExp), 63));
    d = generatedDigits(significand, binExp, significantBits);
  }
  const std::string& digits = d.digits;
  int exponent = d.pointExponent;
  std::string out;
  if (exponent > 0 && exponent < 8) {
    size_t intDigits = size_t(exponent);
    if (digits.size() <= intDigits) out = digits + std::string(intDigits - digits.size(), '0') + ".0";
    else out = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
  } else if (exponent <= 0 && exponent > -3) {
    out = "0." + std::string(size_t(-exponent), '0') + digits;
  } else {
    out = digits.substr(0, 1) + "." + (digits.size() > 1 ? digits.substr(1) : "0") + "E" + std::to_string(exponent - 1);
  }
  return negative ? "-" + out : out;
}

uint64_t newStringResult(ExecEnv* ee, const std::string& text) { return refResult(newStringUtf8(ee, text.c_str())); }

// ---------------------------------------------------------------- java/lang/Object
uint64_t objectGetClass(ExecEnv*, uint32_t* a) { return refResult(objectClass(ref(a[0]))); }
uint64_t objectHashCode(ExecEnv*, uint32_t* a) { return a[0] >> 3; }  // objects never move
uint64_t objectClone(ExecEnv* ee, uint32_t* a) {
  void* obj = ref(a[0]);
  ClassClass* cb = objectClass(obj);
  if (obj_is_array(obj)) {
    int type = obj_type_code(obj);
    int32_t length = array_length(obj);
    void* copy = allocArray(ee, type, length);
    if (!copy) return 0;
    memcpy(array_body<char>(copy), array_body<char>(obj), arrayBodySize(type, length));
    return refResult(copy);
  }
  ClassClass* cloneable = findClass(ee, "java/lang/Cloneable");
  if (!cloneable || !isSubclassOf(cb, cloneable)) {
    std::string name = cb->name;
    for (char& c : name)
      if (c == '/') c = '.';
    raiseByName(ee, "java/lang/CloneNotSupportedException", name.c_str());
    return 0;
  }
  void* copy = allocObject(ee, cb);
  if (!copy) return 0;
  memcpy(array_body<char>(copy), array_body<char>(obj), cb->instance_size);
  return refResult(copy);
}
uint64_t objectNotify(ExecEnv* ee, uint32_t* a) { return monitorNotify(ee, ref(a[0]), false), 0; }
uint64_t objectNotifyAll(ExecEnv* ee, uint32_t* a) { return monitorNotify(ee, ref(a[0]), true), 0; }
uint64_t objectWait(ExecEnv* ee, uint32_t* a) { return monitorWait(ee, ref(a[0]), int64_t(slotsToU64(a + 1))), 0; }

// ---------------------------------------------------------------- java/lang/Class
uint64_t classGetName(ExecEnv* ee, uint32_t* a) {
  auto* cb = static_cast<ClassClass*>(ref(a[0]));
  if (!cb->name_string) {
    std::string name = cb->name;
    for (char& c : name)
      if (c == '/') c = '.';
    void* text = newStringUtf8(ee, name.c_str());
    if (!text) return 0;
    cb->name_string = internString(ee, text);
  }
  return refResult(cb->name_string);
}
uint64_t classGetSuperclass(ExecEnv*, uint32_t* a) {
  auto* cb = static_cast<ClassClass*>(ref(a[0]));
  return cb_is_interface(cb) ? 0 : refResult(cb->superclass);
}
uint64_t classIsInterface(ExecEnv*, uint32_t* a) { return cb_is_interface(static_cast<ClassClass*>(ref(a[0]))); }
uint64_t classIsArray(ExecEnv*, uint32_t* a) { return static_cast<ClassClass*>(ref(a[0]))->name[0] == '['; }
uint64_t classIsInstance(ExecEnv*, uint32_t* a) { return isInstanceOf(ref(a[1]), static_cast<ClassClass*>(ref(a[0]))); }

// The class of a name as Java code writes it ("pkg.Outer$Inner", "[I",
// "[Ljava.lang.String;"); ClassNotFoundException when the class path has
// none, other loading errors as they come.
uint64_t classForName0(ExecEnv* ee, uint32_t* a) {
  void* nameString = ref(a[0]);
  if (!nameString) {
    raiseByName(ee, "java/lang/NullPointerException", nullptr);
    return 0;
  }
  const std::string given = stringToUtf8(nameString);
  std::string internal = given;
  for (char& c : internal)
    if (c == '.') c = '/';
  // Java refuses the internal form and an empty name; a class (not an
  // array) must be loaded already or have its file on the class path.
  bool known = !given.empty() && given.find('/') == std::string::npos;
  if (known && internal[0] != '[') {
    std::lock_guard<std::recursive_mutex> lock(gVm->classLock);
    known = gVm->classes.count(internal) > 0;
    for (size_t i = 0; !known && i < gVm->options.classPath.size(); ++i)
      known = access((gVm->options.classPath[i] + "/" + internal + ".class").c_str(), R_OK) == 0;
  }
  if (!known) {
    raiseByName(ee, "java/lang/ClassNotFoundException", given.c_str());
    return 0;
  }
  // Other failures to load or link come as they are.
  ClassClass* cb = findClass(ee, internal.c_str());
  if (!cb) {
    // An array of a class the path does not hold is not found either.
    if (!exceptionOccurred(ee) || internal[0] == '[') raiseByName(ee, "java/lang/ClassNotFoundException", given.c_str());
    return 0;
  }
  if (a[1] && !initClass(ee, cb)) return 0;
  return refResult(cb);
}

// A new object of the receiver class made by its constructor without
// parameters, which runs as a call would (its exceptions pass unchanged).
uint64_t classNewInstance1(ExecEnv* ee, uint32_t* a) {
  auto* cb = static_cast<ClassClass*>(ref(a[0]));
  auto* caller = static_cast<ClassClass*>(ref(a[1]));
  const std::string name = externalName(cb->name);
  if (cb->access & (ACC_INTERFACE | ACC_ABSTRACT) || cb->name[0] == '[' || cb->type_code != 0) {
    raiseByName(ee, "java/lang/InstantiationException", name.c_str());
    return 0;
  }
  methodblock* ctor = findDeclaredMethod(cb, "<init>", "()V");
  if (!ctor) {
    raiseByName(ee, "java/lang/InstantiationException", name.c_str());
    return 0;
  }
  if ((ctor->fb.access & ACC_PRIVATE) && caller != cb) {
    const std::string who = caller ? externalName(caller->name) : std::string("java.lang.Class");
    raiseByName(ee, "java/lang/IllegalAccessException",
                ("Class " + who + " can not access a member of class " + name + " with modifiers \"private\"").c_str());
    return 0;
  }
  if (!initClass(ee, cb)) return 0;
  void* obj = allocObject(ee, cb);
  if (!obj) return 0;
  uint32_t args[1] = {uint32_t(uintptr_t(obj))};
  invokeMethod(ee, ctor, args);
  return exceptionOccurred(ee) ? 0 : refResult(obj);
}

// ---------------------------------------------------------------- numbers, strings, output
uint64_t floatToRawIntBits(ExecEnv*, uint32_t* a) { return a[0]; }
uint64_t intBitsToFloat(ExecEnv*, uint32_t* a) { return a[0]; }
uint64_t doubleToRawLongBits(ExecEnv*, uint32_t* a) { return slotsToU64(a); }
uint64_t longBitsToDouble(ExecEnv*, uint32_t* a) { return slotsToU64(a); }
uint64_t floatToString(ExecEnv* ee, uint32_t* a) {
  return newStringResult(ee, javaRealText(std::bit_cast<float>(a[0])));
}
uint64_t doubleToString(ExecEnv* ee, uint32_t* a) { return newStringResult(ee, javaRealText(argDouble(a))); }
uint64_t stringIntern(ExecEnv* ee, uint32_t* a) { return refResult(internString(ee, ref(a[0]))); }
uint64_t printStreamWrite(ExecEnv*, uint32_t* a) {
  writeOutput(int32_t(a[0]), stringToUtf8(ref(a[1])));
  return 0;
}
// DecimalFormat.fixedDigits(magnitude, fraction): the C library rounds the
// exact binary value to the nearest, an exact tie to the even digit, as the
// Java class does.
uint64_t decimalFormatFixedDigits(ExecEnv* ee, uint32_t* a) {
  const double v = argDouble(a);
  const int fraction = std::clamp(int32_t(a[2]), 0, 340);
  // At most 309 integer digits, the point and 340 fraction digits.
  char text[320 + 340];
  snprintf(text, sizeof text, "%.*f", fraction, v);
  return newStringResult(ee, text);
}
// PrintStream.writeBytes0(fd, bytes, off, len): the range is checked by the caller.
uint64_t printStreamWriteBytes(ExecEnv*, uint32_t* a) {
  void* bytes = ref(a[1]);
  writeOutput(int32_t(a[0]), std::string(array_body<char>(bytes) + a[2], a[3]));
  return 0;
}

#define MATH1(name, expr)                                    \
  uint64_t math_##name(ExecEnv*, uint32_t* a) {              \
    double x = argDouble(a);                                 \
    return doubleResult(expr);                               \
  }
MATH1(sqrt, std::sqrt(x))
MATH1(floor, std::floor(x))
MATH1(ceil, std::ceil(x))
MATH1(rint, std::nearbyint(x))
MATH1(sin, std::sin(x))
MATH1(cos, std::cos(x))
MATH1(tan, std::tan(x))
MATH1(atan, std::atan(x))
MATH1(exp, std::exp(x))
MATH1(log, std::log(x))
MATH1(log10, std::log10(x))
MATH1(asin, std::asin(x))
MATH1(acos, std::acos(x))
MATH1(sinh, std::sinh(x))
MATH1(cosh, std::cosh(x))
MATH1(tanh, std::tanh(x))
MATH1(log1p, std::log1p(x))
MATH1(expm1, std::expm1(x))
#undef MATH1
uint64_t math_atan2(ExecEnv*, uint32_t* a) { return doubleResult(std::atan2(argDouble(a), argDouble(a + 2))); }
uint64_t math_pow(ExecEnv*, uint32_t* a) { return doubleResult(std::pow(argDouble(a), argDouble(a + 2))); }

// ---------------------------------------------------------------- java/lang/System
uint64_t systemArraycopy(ExecEnv* ee, uint32_t* a) {
  void* src = ref(a[0]);
  int32_t srcPos = int32_t(a[1]);
  void* dst = ref(a[2]);
  int32_t dstPos = int32_t(a[3]);
  int32_t length = int32_t(a[4]);
  if (!src || !dst) {
    raiseByName(ee, "java/lang/NullPointerException", nullptr);
    return 0;
  }
  if (!obj_is_array(src) || !obj_is_array(dst)) {
    raiseByName(ee, "java/lang/ArrayStoreException", "arraycopy: argument is not an array");
    return 0;
  }
  int type = obj_type_code(src);
  if (type != obj_type_code(dst)) {
    raiseByName(ee, "java/lang/ArrayStoreException", "arraycopy: type mismatch");
    return 0;
  }
  if (length < 0 || srcPos < 0 || dstPos < 0 || int64_t(srcPos) + length > array_length(src) ||
      int64_t(dstPos) + length > array_length(dst)) {
    raiseByName(ee, "java/lang/ArrayIndexOutOfBoundsException", "arraycopy: last index out of bounds");
    return 0;
  }
  int size = typeCodeElementSize(type);
  if (type == T_CLASS && !isSubclassOf(objectClass(src), objectClass(dst))) {
    ClassClass* elem = array_elem_class(dst);
    for (int32_t i = 0; i < length; ++i) {
      void* v = array_body<void*>(src)[srcPos + i];
      if (v && !isInstanceOf(v, elem)) {
        raiseByName(ee, "java/lang/ArrayStoreException", "arraycopy: element type mismatch");
        return 0;
      }
      array_body<void*>(dst)[dstPos + i] = v;
    }
    return 0;
  }
  memmove(array_body<char>(dst) + size_t(dstPos) * size, array_body<char>(src) + size_t(srcPos) * size, size_t(length) * size);
  return 0;
}
uint64_t systemCurrentTimeMillis(ExecEnv*, uint32_t*) {
  using namespace std::chrono;
  return uint64_t(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}
uint64_t systemNanoTime(ExecEnv*, uint32_t*) {
  using namespace std::chrono;
  return uint64_t(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}
uint64_t systemIdentityHashCode(ExecEnv*, uint32_t* a) { return a[0] >> 3; }
// Ends the process at once, as Java's exit does with the other threads
// still there: the C++ exit would destroy the machine's thread records while
// they are still joinable (and abort).
uint64_t systemExit(ExecEnv*, uint32_t* a) {
  // A compile under way finishes first: what the exit reports is whole.
  stopCompileQueue(true);
  if (gVm->options.beforeExit) gVm->options.beforeExit(int32_t(a[0]));
  fflush(nullptr);
  _exit(int32_t(a[0]));
}

// ---------------------------------------------------------------- java/lang/Thread
uint64_t threadStart0(ExecEnv* ee, uint32_t* a) {
  startJavaThread(ee, ref(a[0]));
  return 0;
}
uint64_t threadCurrentThread(ExecEnv* ee, uint32_t*) { return refResult(ee->thread); }
uint64_t threadHoldsLock(ExecEnv* ee, uint32_t* a) {
  void* obj = ref(a[0]);
  if (!obj) {
    raiseByName(ee, "java/lang/NullPointerException", nullptr);
    return 0;
  }
  return monitorHeldBy(ee, obj) ? 1 : 0;
}
uint64_t threadSleep(ExecEnv* ee, uint32_t* a) {
  int64_t millis = int64_t(slotsToU64(a));
  if (millis < 0) {
    raiseByName(ee, "java/lang/IllegalArgumentException", "timeout value is negative");
    return 0;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(millis));
  return 0;
}
uint64_t threadYield(ExecEnv*, uint32_t*) {
  std::this_thread::yield();
  return 0;
}

}  // namespace

void registerNatives() {
  static const struct {
    const char* key;
    native_fn fn;
  } table[] = {
      {"java/lang/Object.getClass()Ljava/lang/Class;", objectGetClass},
      {"java/lang/Object.hashCode()I", objectHashCode},
      {"java/lang/Object.clone()Ljava/lang/Object;", objectClone},
      {"java/lang/Object.notify()V", objectNotify},
      {"java/lang/Object.notifyAll()V", objectNotifyAll},
      {"java/lang/Object.wait(J)V", objectWait},
      {"java/lang/Class.getName()Ljava/lang/String;", classGetName},
      {"java/lang/Class.getSuperclass()Ljava/lang/Class;", classGetSuperclass},
      {"java/lang/Class.isInterface()Z", classIsInterface},
      {"java/lang/Class.isArray()Z", classIsArray},
      {"java/lang/Class.isInstance(Ljava/lang/Object;)Z", classIsInstance},
      {"java/lang/Class.forName0(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;", classForName0},
      {"java/lang/Class.newInstance1(Ljava/lang/Class;Ljava/lang/ClassLoader;)Ljava/lang/Object;", classNewInstance1},
      {"java/lang/Float.floatToRawIntBits(F)I", floatToRawIntBits},
      {"java/lang/Float.intBitsToFloat(I)F", intBitsToFloat},
      {"java/lang/Float.toString(F)Ljava/lang/String;", floatToString},
      {"java/lang/Double.doubleToRawLongBits(D)J", doubleToRawLongBits},
      {"java/lang/Double.longBitsToDouble(J)D", longBitsToDouble},
      {"java/lang/Double.toString(D)Ljava/lang/String;", doubleToString},
      {"java/lang/String.intern()Ljava/lang/String;", stringIntern},
      {"java/io/PrintStream.write0(ILjava/lang/String;)V", printStreamWrite},
      {"java/io/PrintStream.writeBytes0(I[BII)V", printStreamWriteBytes},
      {"java/text/DecimalFormat.fixedDigits(DI)Ljava/lang/String;", decimalFormatFixedDigits},
      {"java/lang/Math.sqrt(D)D", math_sqrt},
      {"java/lang/Math.floor(D)D", math_floor},
      {"java/lang/Math.ceil(D)D", math_ceil},
      {"java/lang/Math.rint(D)D", math_rint},
      {"java/lang/Math.sin(D)D", math_sin},
      {"java/lang/Math.cos(D)D", math_cos},
      {"java/lang/Math.tan(D)D", math_tan},
      {"java/lang/Math.atan(D)D", math_atan},
      {"java/lang/Math.exp(D)D", math_exp},
      {"java/lang/Math.log(D)D", math_log},
      {"java/lang/Math.log10(D)D", math_log10},
      {"java/lang/Math.asin(D)D", math_asin},
      {"java/lang/Math.acos(D)D", math_acos},
      {"java/lang/Math.sinh(D)D", math_sinh},
      {"java/lang/Math.cosh(D)D", math_cosh},
      {"java/lang/Math.tanh(D)D", math_tanh},
      {"java/lang/Math.log1p(D)D", math_log1p},
      {"java/lang/Math.expm1(D)D", math_expm1},
      {"java/lang/Math.atan2(DD)D", math_atan2},
      {"java/lang/Math.pow(DD)D", math_pow},
      {"java/lang/System.arraycopy(Ljava/lang/Object;ILjava/lang/Object;II)V", systemArraycopy},
      {"java/lang/System.currentTimeMillis()J", systemCurrentTimeMillis},
      {"java/lang/System.nanoTime()J", systemNanoTime},
      {"java/lang/System.identityHashCode(Ljava/lang/Object;)I", systemIdentityHashCode},
      {"java/lang/System.exit(I)V", systemExit},
      {"java/lang/Thread.start0()V", threadStart0},
      {"java/lang/Thread.currentThread()Ljava/lang/Thread;", threadCurrentThread},
      {"java/lang/Thread.sleep(J)V", threadSleep},
      {"java/lang/Thread.holdsLock(Ljava/lang/Object;)Z", threadHoldsLock},
      {"java/lang/Thread.yield()V", threadYield},
  };
  for (const auto& entry : table) gVm->natives[entry.key] = entry.fn;
  registerLibraryNatives();
}

native_fn lookupNative(ClassClass* cb, methodblock* mb) {
  auto it = gVm->natives.find(std::string(cb->name) + "." + mb->fb.name + mb->fb.signature);
  return it == gVm->natives.end() ? nullptr : it->second;
}

}  // namespace jvm
