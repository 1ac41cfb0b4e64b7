// The hand-written body of java/lang/String.equals(Ljava/lang/Object;)Z,
// installed as the method's compiled code in place of compiling it.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

extern "C" {
// Installer named by the replacement table (standard calling convention).
void string_equals_install(jvm::methodblock* mb);
// The method's invoker (the machine's invoker contract).
void string_equals_invoker();
// The compiled entry: EAX the receiver, EDX the argument; EAX = 1 or 0;
// EBX, ESI and EDI kept.
void string_equals_body();
}
