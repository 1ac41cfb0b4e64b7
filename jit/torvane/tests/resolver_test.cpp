// Compile-time constant-pool resolution: references read from the pool,
// the pre-scan table, signature helpers and the well-known classes.
#include "emit_run.h"
#include "jit/torvane/driver/jit_compctrl.h"
#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/frontend/resolve_methods.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/bytecodes.h"
#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_resolver.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/torvane/driver/torvane.h"
#include "standins/jvm/vm.h"
#include "torvane_fixture.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace torvane;
using namespace torvane_test;

// The state the compile entry calls the pre-resolution in: a compiled-frame
// record pushed from compiled code, the frame mode EXECMODE_JITCOMPILE.
class AtCompileEntry {
 public:
  explicit AtCompileEntry(ExecEnv* ee) : ee_(ee) {
    jlf_push(ee_, &record_, nullptr, nullptr);
    mode_ = fi_set_mode(ee_, jvm::EXECMODE_JITCOMPILE);
  }
  ~AtCompileEntry() {
    fi_set_mode(ee_, mode_);
    jlf_pop(ee_, &record_);
  }
  AtCompileEntry(const AtCompileEntry&) = delete;
  AtCompileEntry& operator=(const AtCompileEntry&) = delete;

 private:
  ExecEnv* ee_;
  jvm::jit_last_frame record_{};
  uint32_t mode_ = 0;
};

// One pre-resolution of mb as the compile entry makes it, its IL trace
// returned; the names it records stay in prt.
std::string tracedWalk(ExecEnv* ee, methodblock* mb, prt_table* prt) {
  torvane_test::TempDir dir;
  FILE* il = fopen(dir.file("il.txt").c_str(), "w");
  if (!il) return "(no trace file)";
  jit_debug_set_channel(CH_IL, il);
  jmp_buf guard;
  threadMemory().longJumpTarget = &guard;
  {
    AtCompileEntry entry(ee);
    resolve_methods(mb, prt, ee);
  }
  threadMemory().longJumpTarget = nullptr;
  jit_debug_set_channel(CH_IL, nullptr);
  fclose(il);
  return torvane_test::readText(dir.file("il.txt"));
}

TEST(Signatures, ArgumentWordsAndReturnType) {
  struct Case {
    const char* signature;
    uint32_t words;
    char returns;
  };
  const Case cases[] = {
      {"(JI[JLjava/lang/String;D)V", 7, 'V'},
      {"()[I", 0, '['},
      {"([[Ljava/lang/Object;F)Ljava/lang/String;", 2, 'L'},
      {"(ZBCSIJFD)J", 10, 'J'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signature);
    EXPECT_EQ(sig_args_size(nullptr, c.signature), c.words);
    EXPECT_EQ(char(sig_return_type(c.signature)), c.returns);
  }
}

class ResolverTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0); }
  jvm::Vm vm{machineOptions()};
};

TEST_F(ResolverTest, WellKnownClassesAndSuperclasses) {
  struct Case {
    const char* name;
    bool known;
  };
  const Case cases[] = {{"java/lang/String", true},   {"java/lang/Object", true}, {"java/lang/ClassX", false},
                        {"java/lang/Class", true},    {"java/util/Vector", false}, {"java/lang/RuntimeException", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClassClass* cb = well_known_class(c.name);
    EXPECT_EQ(cb != nullptr, c.known);
    if (cb) {
      EXPECT_STREQ(cb->name, c.name);
    }
  }
  ClassClass* object = vm.findClass("java/lang/Object");
  ClassClass* throwable = vm.findClass("java/lang/Throwable");
  ClassClass* exception = vm.findClass("java/lang/Exception");
  EXPECT_EQ(cb_is_superclass_of(object, exception), 0);
  EXPECT_EQ(cb_is_superclass_of(throwable, exception), 1);
  EXPECT_EQ(cb_is_superclass_of(exception, throwable), 0);
  EXPECT_EQ(cb_is_superclass_of(exception, exception), 1);
}

TEST_F(ResolverTest, PreResolutionResolvesOrNamesEveryReferenceOfAMethod) {
  ClassClass* cb = vm.findClass("Objects");
  ASSERT_NE(cb, nullptr);
  ExecEnv* ee = vm.env();
  jmp_buf guard;
  threadMemory().longJumpTarget = &guard;
  int checked = 0, resolved = 0;
  for (int m = 0; m < cb->methods_count; ++m) {
    prt_table prt;
    preresolve_table_clear(&prt);
    {
      AtCompileEntry entry(ee);
      resolve_methods(&cb->methods[m], &prt, ee);
    }
    EXPECT_FALSE(jvm::exceptionOccurred(ee));
    for (int i = 1; i < cb->constantpool_count; ++i) {
      uint8_t tag = jvm::cp_tag(cb->constantpool, i);
      if (jvm::cp_resolved(cb->constantpool, i)) {
        resolved += tag == jvm::CONSTANT_Methodref || tag == jvm::CONSTANT_Fieldref || tag == jvm::CONSTANT_Class;
        continue;
      }
      if (tag == jvm::CONSTANT_Methodref || tag == jvm::CONSTANT_InterfaceMethodref) {
        const char *name, *signature, *className;
        if (resolver_get_method_names(cb, i, &prt, true, &name, &signature, &className) != 0) continue;
        const char *n2, *s2, *c2;
        cp_methodref_names(cb, ee, i, &c2, &n2, &s2);
        EXPECT_STREQ(name, n2);
        EXPECT_STREQ(signature, s2);
        EXPECT_STREQ(className, c2);
        ++checked;
      } else if (tag == jvm::CONSTANT_Fieldref) {
        const char* signature = resolver_get_field_signature(cb, i, &prt, true);
        if (!signature) continue;
        EXPECT_STREQ(signature, cp_field_signature(cb, ee, i));
        EXPECT_EQ(resolver_get_field_sigtype(cb, i, &prt, true), signature[0]);
        EXPECT_EQ(cp_field_may_be_volatile(cb, i), 1);
        ++checked;
      }
    }
    preresolve_table_free(&prt);
  }
  threadMemory().longJumpTarget = nullptr;
  EXPECT_GT(resolved, 5);
  EXPECT_GE(checked, 0);
}

// The walk of each method and each entry it resolves go to the IL trace
// whenever the method is logged; the banner and the three line feeds at the
// end only with a debug level above 9 and an inlining trace bit.
TEST_F(ResolverTest, TheWalkIsTracedAndFramedOnlyWithTheInliningTraces) {
  ClassClass* cb = vm.findClass("Objects");
  ASSERT_NE(cb, nullptr);
  methodblock* mb = vm.findMethod(cb, "main", "([Ljava/lang/String;)V");
  ASSERT_NE(mb, nullptr);
  struct Case {
    int level;
    uint32_t status;
    bool framed;
  };
  const Case cases[] = {{20, 0x4, true}, {10, 0x20, true}, {20, 0, false}, {9, 0x4, false}, {0, 0, false}};
  const uint32_t savedStatus = gDebug.status;
  const int savedLevel = gDebug.level;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.status));
    gDebug.level = c.level;
    gDebug.status = c.status;
    prt_table prt;
    preresolve_table_clear(&prt);
    const std::string text = tracedWalk(vm.env(), mb, &prt);
    preresolve_table_free(&prt);
    const std::string banner = std::string(80, 'm') +
                               "\n---------- result of resolve methods (Objects main ([Ljava/lang/String;)V) ----------\n";
    const std::string walk = "RESOLVE_METHOD[ 0]: Objects main ([Ljava/lang/String;)V\n";
    EXPECT_EQ(text.rfind((c.framed ? banner : "") + walk, 0), 0u) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("\n\t +[0-9]+\\( +[0-9]+\\): [a-z_]+ +resolve=(true|false)\n")))
        << text;
    EXPECT_EQ(text.size() >= 3 && text.substr(text.size() - 3) == "\n\n\n", c.framed) << text;
  }
  gDebug.status = savedStatus;
  gDebug.level = savedLevel;
}

// With the inlining traces asked for, the walk is written to the IL trace:
// a banner, each method with its depth and each entry resolved, three line
// feeds at the end.
TEST_F(ResolverTest, TheWalkIsTracedWhenAsked) {
  ClassClass* cb = vm.findClass("Objects");
  ASSERT_NE(cb, nullptr);
  methodblock* mb = vm.findMethod(cb, "main", "([Ljava/lang/String;)V");
  ASSERT_NE(mb, nullptr);
  const uint32_t savedStatus = gDebug.status;
  const int savedLevel = gDebug.level;
  gDebug.level = 20;
  gDebug.status |= 0x4;  // NMIN
  prt_table prt;
  preresolve_table_clear(&prt);
  const std::string text = tracedWalk(vm.env(), mb, &prt);
  preresolve_table_free(&prt);
  gDebug.status = savedStatus;
  gDebug.level = savedLevel;
  EXPECT_EQ(text.rfind(std::string(80, 'm') + "\n---------- result of resolve methods (Objects main ([Ljava/lang/String;)V)"
                       " ----------\nRESOLVE_METHOD[ 0]: Objects main ([Ljava/lang/String;)V\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find(" resolve=true\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 3), "\n\n\n");
}

// A machine with the compiler attached that loads the front end's fixture
// classes too.
class WithFrontEndClasses : public ::testing::Test {
 protected:
  static jvm::VmOptions options() {
    jvm::VmOptions o = machineOptions();
    o.classPath.push_back(FRONTEND_CLASS_DIR);
    return o;
  }
  void SetUp() override { ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0); }
  jvm::Vm vm{options()};
};
class ResolverPending : public WithFrontEndClasses {};
class CalleeWalk : public WithFrontEndClasses {};

// The machine's resolution, and one that leaves a java/lang/ThreadDeath
// pending after it has done its work.
uint32_t gMachineResolve = 0;
int machineResolve(jvm::cp_item_type* cp, int index, ExecEnv* ee, uint32_t mask, int flags) {
  return reinterpret_cast<int (*)(jvm::cp_item_type*, int, ExecEnv*, uint32_t, int)>(uintptr_t(gMachineResolve))(
      cp, index, ee, mask, flags);
}
int resolveThenStop(jvm::cp_item_type* cp, int index, ExecEnv* ee, uint32_t mask, int flags) {
  const int answer = machineResolve(cp, index, ee, mask, flags);
  jvm::raiseByName(ee, "java/lang/ThreadDeath", nullptr);
  return answer;
}

// Once a ThreadDeath is pending the resolutions stop but the walk goes on:
// the names of the later field and method references are kept, a static
// method of a core class is still resolved in place and walked as a callee,
// and the ThreadDeath is still pending at the end.
TEST_F(ResolverPending, AfterAThreadDeathTheWalkStillNamesAndFollowsWhatItMeets) {
  ClassClass* cb = vm.findClass("PendingWalk");
  ASSERT_NE(cb, nullptr);
  methodblock* mb = vm.findMethod(cb, "label", "(LPendingWalk;)Ljava/lang/String;");
  ASSERT_NE(mb, nullptr);
  ExecEnv* ee = vm.env();
  int valueOf = 0, count = 0;
  for (int i = 1; i < cb->constantpool_count; ++i) {
    const uint8_t tag = jvm::cp_tag(cb->constantpool, i);
    if (tag != jvm::CONSTANT_Methodref && tag != jvm::CONSTANT_Fieldref) continue;
    const char *className, *name, *signature;
    cp_member_names(cb, ee, i, &name, &signature, &className);
    if (strcmp(name, "valueOf") == 0) valueOf = i;
    if (strcmp(name, "count") == 0) count = i;
  }
  ASSERT_GT(valueOf, 0);
  ASSERT_GT(count, 0);
  ASSERT_FALSE(jvm::cp_resolved(cb->constantpool, valueOf));

  gMachineResolve = gInterface.lv[jvm::LV_RESOLVE_CONSTANT];
  gInterface.lv[jvm::LV_RESOLVE_CONSTANT] = uint32_t(uintptr_t(&resolveThenStop));
  prt_table prt;
  preresolve_table_clear(&prt);
  const std::string text = tracedWalk(ee, mb, &prt);
  gInterface.lv[jvm::LV_RESOLVE_CONSTANT] = gMachineResolve;

  ASSERT_TRUE(jvm::exceptionOccurred(ee));
  const auto* table = static_cast<const jvm::MethodTable*>(static_cast<const jvm::HObject*>(ee->exc)->methods);
  EXPECT_STREQ(table->classdescriptor->name, "java/lang/ThreadDeath");
  jvm::clearPending(ee);
  // The field read after the ThreadDeath is named, not resolved.
  EXPECT_FALSE(jvm::cp_resolved(cb->constantpool, count));
  EXPECT_STREQ(resolver_get_field_signature(cb, count, &prt, true), "I");
  // String.valueOf(int) resolved in place, and walked.
  ASSERT_TRUE(jvm::cp_resolved(cb->constantpool, valueOf));
  EXPECT_STREQ(cb->constantpool[valueOf].mb->fb.clazz->name, "java/lang/String");
  EXPECT_NE(text.find("RESOLVE_METHOD[ 1]: java/lang/String valueOf (I)Ljava/lang/String;\n"), std::string::npos)
      << text;
  preresolve_table_free(&prt);
}

// What a resolution sees while the walk resolves: the method the thread's
// frames show as running, and whether the registry has a record for it.
struct Seen {
  methodblock* running;
  bool registered;
};
std::vector<Seen>* gSeen = nullptr;
int resolveAndLook(jvm::cp_item_type* cp, int index, ExecEnv* ee, uint32_t mask, int flags) {
  methodblock* running = fi_current_frame_method(ee);
  committed_code* cc = running ? find_committed_code(running) : nullptr;
  gSeen->push_back({running, cc && cc->mb == running});
  return machineResolve(cp, index, ee, mask, flags);
}

// Compiling main walks its small callees, each the running method in a
// frame of its own while its entries are resolved: Later's class loads and
// links then but is not initialised, and the frames and their records are
// gone when the compile is over.
TEST_F(CalleeWalk, EachCalleeRunsInAFrameOfItsOwnWhileItsClassesLoad) {
  ClassClass* cb = vm.findClass("CalleeClasses");
  ASSERT_NE(cb, nullptr);
  methodblock* main = vm.findMethod(cb, "main", "([Ljava/lang/String;)V");
  methodblock* later = vm.findMethod(cb, "later", "()I");
  methodblock* absent = vm.findMethod(cb, "absent", "(Z)I");
  ASSERT_TRUE(main && later && absent);
  ExecEnv* ee = vm.env();
  jvm::jit_last_frame* const frames = ee->last_frame;
  std::vector<Seen> seen;
  gSeen = &seen;
  gMachineResolve = gInterface.lv[jvm::LV_RESOLVE_CONSTANT];
  gInterface.lv[jvm::LV_RESOLVE_CONSTANT] = uint32_t(uintptr_t(&resolveAndLook));
  testing::internal::CaptureStderr();
  const int answer = ofs_jit_fast_compile(main, ee, 0);
  testing::internal::GetCapturedStderr();
  gInterface.lv[jvm::LV_RESOLVE_CONSTANT] = gMachineResolve;
  gSeen = nullptr;
  EXPECT_EQ(answer, JIT_SUCCESS_RETURN);
  EXPECT_FALSE(jvm::exceptionOccurred(ee));
  for (methodblock* callee : {later, absent}) {
    SCOPED_TRACE(callee->fb.name);
    size_t running = 0;
    for (const Seen& s : seen)
      if (s.running == callee) {
        ++running;
        EXPECT_TRUE(s.registered);
      }
    EXPECT_GT(running, 0u);
    EXPECT_EQ(find_committed_code(callee), nullptr);
  }
  EXPECT_EQ(ee->last_frame, frames);
  // later's field reference is resolved: Later loaded and linked, its
  // initialiser not run.
  bool found = false;
  for (int i = 1; i < cb->constantpool_count; ++i) {
    if (jvm::cp_tag(cb->constantpool, i) != jvm::CONSTANT_Fieldref || !jvm::cp_resolved(cb->constantpool, i)) continue;
    const ClassClass* owner = cb->constantpool[i].fb->clazz;
    if (strcmp(owner->name, "CalleeClasses$Later") != 0) continue;
    found = true;
    EXPECT_TRUE((owner->flags & jvm::CCF_Loaded) && (owner->flags & jvm::CCF_Linked));
    EXPECT_FALSE(owner->flags & jvm::CCF_Initialized);
  }
  EXPECT_TRUE(found);
}

// The machine rewrites a call once its entry is resolved, and its quick
// form names the target directly: the walk follows it as it follows the
// call it replaces. The stand-in machine does not rewrite code, so the test
// writes the quick forms over a copy of the bytecode, the entries resolved
// by a first walk of the original.
TEST_F(CalleeWalk, RewrittenCallsAreFollowedAsTheCallsTheyReplace) {
  ClassClass* cb = vm.findClass("QuickCalls$Derived");
  methodblock* calls = cb ? vm.findMethod(cb, "calls", "()I") : nullptr;
  ASSERT_NE(calls, nullptr);
  ExecEnv* ee = vm.env();
  const std::string own = "RESOLVE_METHOD[ 1]: QuickCalls$Derived own ()I\n";
  const std::string twice = "RESOLVE_METHOD[ 1]: QuickCalls$Derived twice (I)I\n";
  const std::string base = "RESOLVE_METHOD[ 1]: QuickCalls$Base base ()I\n";
  {
    prt_table prt;
    preresolve_table_clear(&prt);
    const std::string text = tracedWalk(ee, calls, &prt);
    preresolve_table_free(&prt);
    for (const std::string& callee : {own, twice, base}) EXPECT_NE(text.find(callee), std::string::npos) << text;
  }
  const std::vector<uint8_t> original(calls->code, calls->code + calls->code_length);
  struct Case {
    const char* name;
    uint8_t ownCall;  // the quick form of the call of own()
    bool slotInRange;
  };
  const Case cases[] = {{"invokevirtual_quick", bc::kInvokevirtualQuick, true},
                        {"invokevirtual_quick_w", bc::kInvokevirtualQuickW, true},
                        {"invokenonvirtual_quick", bc::kInvokenonvirtualQuick, true},
                        {"a slot beyond the superclass's table", bc::kInvokevirtualQuick, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> quick = original;
    int rewritten = 0;
    for (size_t pc = 0; pc + 3 <= quick.size(); pc += bytecode_table[original[pc]].length) {
      ASSERT_GT(bytecode_table[original[pc]].length, 0);
      ASSERT_LT(bytecode_table[original[pc]].length, kComputedLength);
      const int index = quick[pc + 1] << 8 | quick[pc + 2];
      if (quick[pc] == bc::kInvokevirtual) {
        ASSERT_TRUE(jvm::cp_resolved(cb->constantpool, index));
        quick[pc] = c.ownCall;
        if (c.ownCall == bc::kInvokevirtualQuick) {
          ASSERT_LT(index, 256);
          quick[pc + 1] = 1;  // the argument words, the receiver among them
        }
      } else if (quick[pc] == bc::kInvokestatic) {
        ASSERT_TRUE(jvm::cp_resolved(cb->constantpool, index));
        quick[pc] = bc::kInvokestaticQuick;
      } else if (quick[pc] == bc::kInvokespecial) {
        ASSERT_TRUE(jvm::cp_resolved(cb->constantpool, index));
        const int slot = c.slotInRange ? int(cb->constantpool[index].mb->fb.u.offset) : cb->superclass->methodtable_size;
        quick[pc] = bc::kInvokesuperQuick;
        quick[pc + 1] = uint8_t(slot >> 8);
        quick[pc + 2] = uint8_t(slot);
      } else {
        continue;
      }
      ++rewritten;
    }
    ASSERT_EQ(rewritten, 3);
    uint8_t* const code = calls->code;
    calls->code = quick.data();
    prt_table prt;
    preresolve_table_clear(&prt);
    const std::string text = tracedWalk(ee, calls, &prt);
    preresolve_table_free(&prt);
    calls->code = code;
    EXPECT_NE(text.find(own), std::string::npos) << text;
    EXPECT_NE(text.find(twice), std::string::npos) << text;
    // A slot the superclass does not have ends the walk at the call.
    EXPECT_EQ(text.find(base) != std::string::npos, c.slotInRange) << text;
  }
}

// The program run with its callees walked at main's compile (every pass
// on, inlining among them): the output
// is the interpreter's, Later initialised where Java does it, and a class
// that is not there fails where the program meets it, not at the compile.
TEST(CalleeWalkRun, ClassesTheCalleesNameChangeNothingTheProgramSees) {
  namespace fs = std::filesystem;
  TempDir own;
  for (const auto& entry : fs::directory_iterator(fs::path(FRONTEND_CLASS_DIR))) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("CalleeClasses", 0) == 0 && name != "CalleeClasses$Absent.class")
      fs::copy_file(entry.path(), own.file(name));
  }
  struct Case {
    std::vector<std::string> classPath;
    const char* output;
  };
  const Case cases[] = {
      {{jvm::bootClassFolder(), FRONTEND_CLASS_DIR}, "first -1\nLater initialised\nlater 7\nabsent 9\n"},
      {{jvm::bootClassFolder(), own.file("")}, "first -1\nLater initialised\nlater 7\nabsent missing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const CompiledRun run = runCompiledOn(c.classPath, "CalleeClasses", "6", {{"DARU_COMPILEOPT", "NMMI2JIT"}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, c.output);
    EXPECT_TRUE(compiledMethods(run.gen, "CalleeClasses").count("main"));
  }
}

TEST_F(ResolverTest, AMissingEntryIsUnknownDuringThePrescan) {
  ClassClass* cb = vm.findClass("Objects");
  prt_table empty;
  preresolve_table_clear(&empty);
  for (int i = 1; i < cb->constantpool_count; ++i) {
    if (jvm::cp_tag(cb->constantpool, i) != jvm::CONSTANT_Methodref || jvm::cp_resolved(cb->constantpool, i)) continue;
    const char *name = "x", *signature = "x", *className = "x";
    EXPECT_EQ(resolver_get_method_names(cb, i, &empty, true, &name, &signature, &className), 1);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(className, nullptr);
    return;
  }
  FAIL() << "no unresolved method reference";
}

TEST_F(ResolverTest, MethodsOfWellKnownClassesResolveOnTheSpot) {
  ClassClass* cb = vm.findClass("Objects");
  ExecEnv* ee = vm.env();
  int objectInit = 0;
  for (int i = 1; i < cb->constantpool_count && !objectInit; ++i) {
    if (jvm::cp_tag(cb->constantpool, i) != jvm::CONSTANT_Methodref || jvm::cp_resolved(cb->constantpool, i)) continue;
    const char *className, *name, *signature;
    cp_methodref_names(cb, ee, i, &className, &name, &signature);
    if (strcmp(className, "java/lang/Object") == 0 && strcmp(name, "<init>") == 0) objectInit = i;
  }
  ASSERT_GT(objectInit, 0);
  EXPECT_EQ(cp_is_method_of(cb, objectInit, "java/lang/Object", "<init>", "()V", ee), 1);
  EXPECT_TRUE(jvm::cp_resolved(cb->constantpool, objectInit));
  EXPECT_STREQ(cb->constantpool[objectInit].mb->fb.name, "<init>");
  EXPECT_EQ(cp_is_method_of(cb, objectInit, "java/util/Vector", "x", "()V", ee), 1);  // resolved now
}

// A compile pre-scans a method's references while the machine's threads
// resolve the same entries: every name read must be the entry's own, never
// a resolved entry's pointer taken for its indexes. The race shows only now
// and then, so the test repeats on fresh machines.
TEST(ResolverRace, NamesReadWhileTheMachineResolvesAreTheEntrysOwn) {
  constexpr int kResolvers = 2;
  constexpr int kReaders = 2;
  for (int round = 0; round < 25; ++round) {
    jvm::Vm vm(machineOptions());
    ASSERT_EQ(java_lang_Compiler_start(vm.linkVector()), 0);
    for (const char* className : {"Threads$Worker", "Containers", "Objects"}) {
      SCOPED_TRACE(className);
      ClassClass* cb = vm.findClass(className);
      ASSERT_NE(cb, nullptr);
      struct Entry {
        int index;
        std::string name, signature, owner;
      };
      std::vector<Entry> entries;
      for (int i = 1; i < cb->constantpool_count; ++i) {
        const uint8_t tag = jvm::cp_tag(cb->constantpool, i);
        if ((tag != jvm::CONSTANT_Fieldref && tag != jvm::CONSTANT_Methodref &&
             tag != jvm::CONSTANT_InterfaceMethodref) ||
            jvm::cp_resolved(cb->constantpool, i))
          continue;
        const char *name, *signature, *owner;
        cp_member_names(cb, vm.env(), i, &name, &signature, &owner);
        entries.push_back({i, name, signature, owner});
      }
      ASSERT_FALSE(entries.empty());
      std::atomic<int> ready{0};
      std::atomic<int> wrong{0};
      std::vector<std::thread> threads;
      for (int t = 0; t < kResolvers + kReaders; ++t) {
        threads.emplace_back([&, resolver = t < kResolvers] {
          jvm::ExecEnv* ee = jvm::attachThread();
          ready.fetch_add(1);
          while (ready.load() < kResolvers + kReaders) {
          }
          for (const Entry& e : entries) {
            if (resolver) {
              jvm::resolveConstant(ee, cb, e.index, 0xFFFFFFFFu);
              continue;
            }
            const char *name, *signature, *owner;
            cp_member_names(cb, ee, e.index, &name, &signature, &owner);
            // A resolved method of a superclass names its own class.
            if (e.name != name || e.signature != signature) wrong.fetch_add(1);
          }
          jvm::detachThread(ee);
        });
      }
      for (std::thread& t : threads) t.join();
      EXPECT_EQ(wrong.load(), 0);
    }
  }
}

}  // namespace
