// The launcher's road into a program: main with its arguments, an uncaught
// exception printed with its stack trace.
#include "standins/jvm/vm.h"

#include <cstdio>

namespace jvm {
namespace {

void writeError(const std::string& text) {
  if (gVm->options.output) gVm->options.output(2, text);
  else fputs(text.c_str(), stderr);
}

}  // namespace

// Expects the exception to be already cleared from ee, because a pending one after the Java call
// is taken as a failure of printStackTrace itself.
void reportUncaught(ExecEnv* ee, void* exc, const std::string& threadName) {
  writeError("Exception in thread \"" + threadName + "\" ");
  methodblock* print = lookupMethod(objectClass(exc), "printStackTrace", "()V");
  if (print) {
    uint32_t args[1] = {uint32_t(uintptr_t(exc))};
    invokeMethod(ee, print, args);
    // A printStackTrace that throws loses its own exception, and the original is then described in
    // one line after the prefix already written.
    if (!exceptionOccurred(ee)) return;
    clearPending(ee);
  }
  writeError(describeThrowable(ee, exc) + "\n");
  clearPending(ee);
}

// Reports every failure as the exception left pending in ee, which the caller has to check.
void invokeMain(ExecEnv* ee, const char* className, const std::vector<std::string>& args) {
  ClassClass* cb = findClass(ee, className);
  methodblock* main = cb ? findDeclaredMethod(cb, "main", "([Ljava/lang/String;)V") : nullptr;
  if (cb && (!main || !(main->fb.access & ACC_STATIC)))
    raiseByName(ee, "java/lang/NoSuchMethodError", (std::string(className) + ".main([Ljava/lang/String;)V").c_str());
  // A null cb leaves here through the exception findClass left pending, so initClass never
  // receives null.
  if (exceptionOccurred(ee) || !initClass(ee, cb)) return;
  void* argv = allocObjectArray(ee, gVm->classString, int32_t(args.size()));
  for (size_t i = 0; argv && i < args.size(); ++i) {
    void* text = newStringUtf8(ee, args[i].c_str());
    if (!text) return;
    array_body<void*>(argv)[i] = text;
  }
  if (!argv) return;
  uint32_t words[1] = {uint32_t(uintptr_t(argv))};
  invokeMethod(ee, main, words);
}

int Vm::launch(const char* className, const std::vector<std::string>& args) {
  ExecEnv* ee = env();
  invokeMain(ee, className, args);
  int status = 0;
  if (exceptionOccurred(ee)) {
    // Taken before clearPending, which empties the pending state that reportUncaught tests again.
    void* exc = ee->exc;
    clearPending(ee);
    reportUncaught(ee, exc, "main");
    status = 1;
  }
  // Other threads run to their end even after main failed, and do not change the status.
  joinAllThreads();
  return status;
}

}  // namespace jvm
