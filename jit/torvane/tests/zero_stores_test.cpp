// Small allocations followed by explicit zero stores in the bytecode
// transformation: arrays of constant length 1 to 3 (one element store
// each), objects whose class and superclasses have 1 to 3 instance fields,
// all primitive (one field store each, static fields left out).
#include "jit/torvane/quadruples/jit_dump.h"
#include "emit_run.h"
#include "frontend_run.h"
#include "torvane_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

class ZeroStoresTest : public FrontEndFixtureTest {
 protected:
  void SetUp() override {
    FrontEndFixtureTest::SetUp();
    useFixtureClass("ZeroStores");
  }
  // The opcodes of the stores right behind the method's allocation.
  std::vector<std::string> storesAfterAllocation(const char* name) {
    FrontEndRun run(method(name));
    EXPECT_EQ(run.toQuadruples(), 0) << name;
    std::vector<std::string> stores;
    for (int b = 1; b < run.minfo.n_bb - 1; ++b) {
      const bbattribute* bb = run.minfo.bb_table[b];
      for (int k = 0; k < bb->n_code; ++k) {
        const uint32_t opc = Get_OPC(bb->code[k]->op);
        if (opc != OPC_NEW && opc != OPC_NEWARRAY) continue;
        EXPECT_EQ(stores.size(), 0u) << "one allocation";
        for (int j = k + 1; j < bb->n_code && (bb->code[j]->q.flags2 & CFLAG_PREPARED); ++j)
          stores.push_back(jit_opcode_names[Get_OPC(bb->code[j]->op)]);
        EXPECT_EQ((bb->code[k]->q.flags2 & CFLAG_INLINE_ZEROS) != 0, !stores.empty()) << name;
      }
    }
    return stores;
  }
};

TEST_F(ZeroStoresTest, SmallArraysAndPrimitiveObjectsGetOneZeroStorePerElementOrField) {
  const struct {
    const char* method;
    std::vector<std::string> stores;
  } cases[] = {
      {"none", {}},
      {"one", {"OPC_IASTORE"}},
      {"two", {"OPC_LASTORE", "OPC_LASTORE"}},
      {"three", {"OPC_DASTORE", "OPC_DASTORE", "OPC_DASTORE"}},
      {"four", {}},
      {"bytes", {"OPC_IASTORE", "OPC_IASTORE", "OPC_IASTORE"}},
      // The class's own long field, then its superclass's int; the static
      // field is not an instance field.
      {"inherited", {"OPC_LPUTFIELD", "OPC_IPUTFIELD"}},
      {"withRef", {}},
      {"fourFields", {}},
      {"floats", {"OPC_FPUTFIELD", "OPC_DPUTFIELD"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(storesAfterAllocation(c.method), c.stores);
  }
}

// Compiled at level 0 and at level 2, the new objects and arrays read as
// zeros.
TEST(ZeroStoresRun, NewObjectsAndArraysReadAsZeros) {
  expectRunsAtLevelsZeroAndTwo("ZeroStores", "0 0 0 0.0 0 0 000 null 0 0.00.0\n",
                               {"one", "two", "three", "bytes", "inherited", "floats"});
}

}  // namespace
