// The trivial kinds that a class's methods get when it is loaded with the
// compiler attached: every shape, the near misses beside them, and native
// and abstract methods.
#include "jit/torvane/inline_traits.h"
#include "jit/torvane/jit_compctrl.h"
#include "jit/torvane/torvane.h"
#include "torvane_fixture.h"

#include <cstring>
#include <map>
#include <string>

namespace {

using namespace torvane;
using namespace torvane_test;

TEST(TrivialKinds, LoadingAClassClassifiesEveryMethod) {
  jvm::VmOptions options = machineOptions();
  options.classPath.push_back(FRONTEND_CLASS_DIR);
  jvm::Vm vm{options};
  ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0);
  jvm::ClassClass* cb = vm.findClass("Trivials");
  ASSERT_NE(cb, nullptr);
  const std::map<std::string, int> expected = {
      {"<init>", TRIV_INVOKE},        // aload_0; invokespecial; return
      {"nothing", TRIV_NULL_METHOD},  {"two", TRIV_RETURN2BYTE},    {"three", TRIV_NONE},
      {"self", TRIV_RETURN2BYTE},     {"second", TRIV_RETURN2BYTE}, {"id", TRIV_RETURN2BYTE},
      {"name", TRIV_RETURN3BYTE},     {"half", TRIV_RETURN3BYTE},   {"count", TRIV_GET_STATIC},
      {"reset", TRIV_PUT_STATIC},     {"store", TRIV_PUT_STATIC},   {"get", TRIV_GET_FIELD},
      {"getWide", TRIV_GET_FIELD},    {"set", TRIV_PUT_FIELD},      {"clear", TRIV_PUT_FIELD},
      {"forward", TRIV_INVOKE},       {"forwardSecond", TRIV_INVOKE},
      {"forwardInt", TRIV_NONE},      // the forwarding shape returns nothing or a reference
      {"pass", TRIV_INVOKE2},         {"one", TRIV_NONE},           {"sum", TRIV_NONE},
      {"later", TRIV_NONE},           {"outside", TRIV_NONE},
  };
  std::map<std::string, int> actual;
  for (int i = 0; i < cb->methods_count; ++i) actual[cb->methods[i].fb.name] = Get_Triv_Method_Type_mb(&cb->methods[i]);
  EXPECT_EQ(actual, expected);
}

}  // namespace
