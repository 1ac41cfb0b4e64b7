// Compile-run-compare for the JIT's tests.
#include "jit/harness/compilerun.h"

#include "standins/jvm/execmem.h"
#include "standins/jvm/invokers.h"

#include <filesystem>

namespace jit_harness {
namespace {

struct captured_run {
  int status = 0;
  std::string output;
};

jvm::VmOptions options_for(const std::vector<std::string>& classPath, std::string* output) {
  jvm::VmOptions options;
  options.classPath = classPath;
  options.output = [output](int fd, const std::string& text) { *output += (fd == 2 ? "[err] " : "") + text; };
  return options;
}

// The fixture's class and its nested classes, as found on the class path.
std::vector<std::string> fixture_classes(const std::vector<std::string>& classPath, const std::string& className) {
  std::vector<std::string> names{className};
  std::string prefix = std::filesystem::path(className).filename().string() + "$";
  for (const std::string& folder : classPath) {
    std::filesystem::path dir = std::filesystem::path(folder) / std::filesystem::path(className).parent_path();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      std::string file = entry.path().filename().string();
      if (file.rfind(prefix, 0) == 0 && entry.path().extension() == ".class") {
        std::string nested = (std::filesystem::path(className).parent_path() / entry.path().stem()).string();
        names.push_back(nested);
      }
    }
  }
  return names;
}

}  // namespace

int compare_result::compiled_count() const {
  int n = 0;
  for (const method_result& m : methods) n += m.status == 0;
  return n;
}

compare_result compile_run_compare(const std::vector<std::string>& classPath, const std::string& className,
                                   const compiler_entry& compiler, const compile_request& request) {
  compare_result result;
  {
    jvm::Vm vm(options_for(classPath, &result.interpreted));
    result.interpreted_status = vm.runMain(className.c_str());
  }
  {
    jvm::Vm vm(options_for(classPath, &result.compiled));
    for (const std::string& name : fixture_classes(classPath, className)) {
      jvm::ClassClass* cb = vm.findClass(name.c_str());
      if (!cb) {
        result.compiled += "[harness] cannot load " + name + ": " + vm.takePendingException() + "\n";
        continue;
      }
      for (int i = 0; i < cb->methods_count; ++i) {
        jvm::methodblock* mb = &cb->methods[i];
        if (mb->fb.access & (jvm::ACC_ABSTRACT | jvm::ACC_NATIVE)) continue;
        int status = compiler(vm, mb, request);
        result.methods.push_back({name + "." + mb->fb.name + mb->fb.signature, status});
      }
    }
    result.compiled_status = vm.runMain(className.c_str());
  }
  return result;
}

int interpreter_stub_compiler(jvm::Vm&, jvm::methodblock* mb, const compile_request& request) {
  if (request.opt_level < 0 || request.opt_level > 2) return 1;
  void* code = jvm::execAlloc(jvm::kGateStubSize);
  if (!code) return 1;
  mb->CompiledCode = jvm::writeGateStub(code, mb);
  mb->fb.access |= jvm::ACC_MACHINE_COMPILED;
  return 0;
}

}  // namespace jit_harness
