// The stand-in Java virtual machine that loads the JIT: class loading from
// class-file folders, a reference interpreter, threads, monitors and the
// compiler interface vectors. One machine exists in a process at a time.
#pragma once

#include "jit/vmapi/jvmrecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace jvm {

struct VmOptions {
  // Folders searched for "<name>.class", in order; the boot library's
  // folder first.
  std::vector<std::string> classPath;
  // Bytes of the object heap; an allocation past it raises OutOfMemoryError.
  uint32_t heapSize = 32u << 20;
  // Receives what Java code writes to System.out (fd 1) and System.err (fd 2);
  // by default the process's own streams.
  std::function<void(int fd, const std::string& text)> output;
  // Receives the compile events of an attached compiler: kCompileEventBefore
  // as it starts on a method, kCompileEventAfter when it has finished with
  // it (compiled when ACC_MACHINE_COMPILED is set). Without it the compiler
  // is asked to report none.
  std::function<void(uint32_t event, methodblock* mb)> compileEvents;
  // Called by System.exit with its status just before the process ends.
  std::function<void(int status)> beforeExit;
  // Mixed mode with a compiler attached: a method runs in the interpreter
  // for its first `interpretedCalls` calls and is offered to the compiler
  // at the next one (0: at its first call). An interpreted invocation that
  // has taken `loopJumps` backward jumps with an empty operand stack asks
  // the compiler, once, for compiled code that it can continue in from that
  // jump (0: never asks).
  uint32_t interpretedCalls = 0;
  uint32_t loopJumps = 0;
  // With `countTogether` a method's calls and its invocations' backward
  // jumps add up in one count kept across its invocations: the method is
  // offered to the compiler at the call that finds `interpretedCalls` in
  // it, and the invocation whose backward jump brings it to `loopJumps`
  // asks, once for the method, for code to continue in there. A method whose
  // every call loops a little (a step of a simulation) is compiled as one
  // that loops long.
  bool countTogether = false;
  // With `compileQueue` the offers go to a compiler thread of the machine's
  // own and the thread that makes one goes on interpreted: the method runs
  // compiled from its first call after the compile, and an invocation that
  // asked moves into compiled code at its next pass over that jump. The
  // program's own threads then never wait for a compile.
  bool compileQueue = false;
  // With it the machine runs without a compiler until the first method's
  // count reaches a switch point (a call's or a backward jump's) or the
  // program starts a thread, and then calls it, once, to attach one; a
  // program that never gets there pays nothing for the compiler. It answers
  // whether a compiler attached.
  std::function<bool()> startCompiler;
};
constexpr uint32_t kCompileEventBefore = 2013;
constexpr uint32_t kCompileEventAfter = 2014;

// Folder of the boot library built with this machine (java/lang and java/io).
std::string bootClassFolder();

class Vm {
 public:
  explicit Vm(const VmOptions& options);
  ~Vm();
  Vm(const Vm&) = delete;
  Vm& operator=(const Vm&) = delete;

  // The calling thread's environment (the thread that made the machine, or a
  // thread the machine started).
  ExecEnv* env() const;

  // Loads and links a class by internal name ("pkg/Name"); null with an
  // exception pending in env() when it cannot.
  ClassClass* findClass(const char* name);
  // Runs static initialisation; false with an exception pending.
  bool initClass(ClassClass* cb);
  // A method declared by the class itself.
  methodblock* findMethod(ClassClass* cb, const char* name, const char* signature);
  // Runs a method as any caller would (compiled when it is compiled): the
  // argument words in local-variable order, a long or double as two words,
  // the high word first. The result as a 64-bit word (int and references in
  // the low half). A Java exception is left pending in env().
  uint64_t invoke(methodblock* mb, const std::vector<uint32_t>& args);

  // Runs "public static void main(String[])" of a class and waits for every
  // thread it started. Answers 0, or 1 when the class cannot be run or an
  // exception ended main; the text of that exception goes to
  // *uncaught when given.
  int runMain(const char* className, std::string* uncaught = nullptr);

  // Runs main with these arguments as the java launcher does and waits for
  // every thread it started. An exception that ends main is printed to the
  // error stream after "Exception in thread \"main\" " by its own
  // printStackTrace(). Answers 0, or 1 when an exception ended main (or the
  // class or its main cannot be run: the error is printed the same way).
  int launch(const char* className, const std::vector<std::string>& args);

  // Makes another machine thread throw `throwable` asynchronously (as
  // Thread.stop does): it becomes the thread's pending exception, thrown at
  // once when the thread runs compiled code, else met at the interpreter's
  // next exception check. False when the thread could not be suspended.
  bool stopThread(ExecEnv* target, void* throwable);

  // Text of the pending exception ("java.lang.ArithmeticException: / by zero"),
  // empty when none; clears it.
  std::string takePendingException();

  // Sets the mixed-mode counts of VmOptions for the calls and invocations
  // that follow.
  void setMixedMode(uint32_t interpretedCalls, uint32_t loopJumps);

  // The compiler interface vectors handed to a compiler's start entry.
  uint32_t* linkVector() const;
  uint32_t* extendedLinkVector() const;

  static Vm* current();
};

// Java strings as the interpreter and tests use them.
void* newStringUtf8(ExecEnv* ee, const char* text);
std::string stringToUtf8(void* string);

}  // namespace jvm
