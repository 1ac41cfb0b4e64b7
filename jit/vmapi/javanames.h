// Methods named as the Java runtime names them in its messages: the return
// type, the class and method, and the parameter types in source form, e.g.
// 'int Sample.count(java.lang.String[], long)'. The machine and the compiled
// code's exception dispatch raise the same texts through it.
#pragma once

#include "jit/vmapi/jvmrecords.h"

#include <cstdint>
#include <string>

namespace jvm {

// The source form of the field type at descriptor[at], moving at past it.
inline std::string javaTypeName(const char* descriptor, size_t& at) {
  int dimensions = 0;
  while (descriptor[at] == '[') {
    ++dimensions;
    ++at;
  }
  std::string name;
  const char c = descriptor[at];
  if (c == 'L') {
    for (++at; descriptor[at] && descriptor[at] != ';'; ++at) name += descriptor[at] == '/' ? '.' : descriptor[at];
    if (descriptor[at]) ++at;
  } else {
    static const struct {
      char code;
      const char* name;
    } kPrimitives[] = {{'B', "byte"},  {'C', "char"}, {'D', "double"},  {'F', "float"}, {'I', "int"},
                       {'J', "long"},  {'S', "short"}, {'Z', "boolean"}, {'V', "void"}};
    for (const auto& p : kPrimitives)
      if (p.code == c) name = p.name;
    if (c) ++at;
  }
  for (int i = 0; i < dimensions; ++i) name += "[]";
  return name;
}

// "ret name(params)" of a method by its name and its descriptor.
inline std::string javaSignatureText(const char* name, const char* signature) {
  std::string params;
  size_t at = signature[0] == '(' ? 1 : 0;
  while (signature[at] && signature[at] != ')') {
    if (!params.empty()) params += ", ";
    params += javaTypeName(signature, at);
  }
  if (signature[at] == ')') ++at;
  return javaTypeName(signature, at) + " " + name + "(" + params + ")";
}

// A class's internal name in source form.
inline std::string javaClassName(const char* className) {
  std::string name = className;
  for (char& ch : name)
    if (ch == '/') ch = '.';
  return name;
}

// "'ret Class.name(params)'" of a method by its class's internal name, its
// name and its descriptor.
inline std::string javaMethodText(const char* className, const char* name, const char* signature) {
  return "'" + javaSignatureText((javaClassName(className) + "." + name).c_str(), signature) + "'";
}

// The text of an abstract method called on a receiver whose class has no
// implementation of it: the receiver's class, the method, and its class (an
// interface, an abstract class or a class by its access flags).
inline std::string javaAbstractMethodText(const char* receiverClass, const char* declaringClass,
                                          uint16_t declaringAccess, const char* name, const char* signature) {
  const char* kind = (declaringAccess & ACC_INTERFACE)  ? "interface "
                     : (declaringAccess & ACC_ABSTRACT) ? "abstract class "
                                                        : "class ";
  return "Receiver class " + javaClassName(receiverClass) +
         " does not define or inherit an implementation of the resolved method 'abstract " +
         javaSignatureText(name, signature) + "' of " + kind + javaClassName(declaringClass) + ".";
}

}  // namespace jvm
