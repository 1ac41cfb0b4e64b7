// The kit's own run-time type scheme: every kit class has one identity word
// holding its own address; isA answers for the class and its kit bases.
#pragma once

class _isa_Root_ {
 public:
  virtual ~_isa_Root_() = default;
  virtual int isA(const void* classId) const = 0;
};

// In a class body: the identity word and isA delegating to the direct base.
#define KW_ISA(Class, Base)                                                          \
 public:                                                                              \
  static const void* const Class##Class;                                              \
  int isA(const void* classId) const override {                                       \
    return classId == Class##Class ? 1 : Base::isA(classId);                          \
  }

// A root class of the kit answers only for itself.
#define KW_ISA_ROOT(Class)                                                           \
 public:                                                                              \
  static const void* const Class##Class;                                              \
  int isA(const void* classId) const override { return classId == Class##Class ? 1 : 0; }

// In the source file: the word initialised with its own address.
#define KW_ISA_DEFINE(Class) const void* const Class::Class##Class = &Class::Class##Class;
