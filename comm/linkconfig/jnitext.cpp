#include "comm/linkconfig/jnitext.h"

#include <vector>

namespace linkconfig {

namespace {

// Code page 1252 at 0x80 to 0x9F; 0 where the page has no character.
const jchar kHigh1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                             0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char toCodePage(jchar c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh1252[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

jchar fromCodePage(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return kHigh1252[c - 0x80] ? kHigh1252[c - 0x80] : 0xFFFD;
  return c;
}

}  // namespace

std::string wideToAnsi(const jchar* characters, jsize count) {
  std::string text;
  text.reserve(static_cast<std::size_t>(count));
  for (jsize i = 0; i < count; ++i) text += toCodePage(characters[i]);
  return text;
}

std::string toAnsi(JNIEnv* env, jstring text) {
  if (!text) return std::string();
  const jsize length = env->GetStringLength(text);
  const jchar* characters = env->GetStringChars(text, nullptr);
  if (!characters) return std::string();
  std::string result = wideToAnsi(characters, length);
  env->ReleaseStringChars(text, characters);
  return result;
}

jstring fromAnsi(JNIEnv* env, const std::string& text) {
  std::vector<jchar> wide;
  wide.reserve(text.size());
  for (char c : text) wide.push_back(fromCodePage(static_cast<unsigned char>(c)));
  return env->NewString(wide.data(), static_cast<jsize>(wide.size()));
}

std::string packArray(JNIEnv* env, jobjectArray names, int& count) {
  count = names ? env->GetArrayLength(names) : 0;
  std::string packed;
  for (int i = 0; i < count; ++i) {
    auto name = static_cast<jstring>(env->GetObjectArrayElement(names, i));
    packed += toAnsi(env, name);
    packed += '\0';
    env->DeleteLocalRef(name);
  }
  return packed;
}

jobjectArray toArray(JNIEnv* env, const char* packed, int count) {
  jclass stringClass = env->FindClass("java/lang/String");
  if (!stringClass) return nullptr;
  jstring empty = env->NewStringUTF("");
  jobjectArray array = env->NewObjectArray(count, stringClass, empty);
  if (!array) return nullptr;
  for (int i = 0; i < count; ++i) {
    const std::string name(packed);
    packed += name.size() + 1;
    jstring element = fromAnsi(env, name);
    env->SetObjectArrayElement(array, i, element);
    env->DeleteLocalRef(element);
  }
  return array;
}

}  // namespace linkconfig
