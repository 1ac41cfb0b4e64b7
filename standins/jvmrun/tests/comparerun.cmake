# Runs a program with jvmrun (through run32) and compares it with what
# the installed Java runtime printed (recordjava.cmake): the exit status and
# the standard output exactly; the error stream without the JIT's compile
# announcements.
#   cmake -DRUN32=... -DJVMRUN=... -DMODE=interpreted|jit -DCLASSPATH=... -DCLASS=...
#         (or MODE=jit-inline, jit-inline-all, jit-typeflow, jit-privatize, jit-passes,
#         jit-passes-nocha, jit-nomerge, jit-mixed, jit-mixed-passes, jit-mixed-passes-nocha,
#         jit-mixed-off, jit-default, jit-default-passes, jit-mixed-schedule, jit-default-schedule,
#         jit-mixed-plain, jit-mixed10, jit-mixed10-moves)
#         -DARGS=a^^b -DINPUT=file -DEXPECTED=prefix [-DRUN_TIMEOUT=seconds, 240 unless given]
#         -P comparerun.cmake
# The jit modes compile every method at its first call (--eager) unless their
# name says otherwise.
set(options)
if(MODE STREQUAL "jit")
  set(options --jit --eager)
endif()
# jit-inline: compiled at level 2 with inlining on and the passes not built
# switched off.
if(MODE STREQUAL "jit-inline")
  set(options --jit --eager)
  set(ENV{DARU_COMPILEOPT} "NDATAFLOW;NBBDFSSORT;NPSEUDOOP;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING")
endif()
# jit-inline-all: level 2 with inlining and every quadruple pass on.
if(MODE STREQUAL "jit-inline-all")
  set(options --jit --eager)
  set(ENV{DARU_COMPILEOPT} "NMMI2JIT")
endif()
# jit-typeflow: the bytecode-level dataflow analyses (type flow among them)
# on the loops found, the passes not built switched off.
if(MODE STREQUAL "jit-typeflow")
  set(options --jit --eager)
  set(ENV{DARU_COMPILEOPT} "NINLINING;NPSEUDOOP;NSHRINKLVAR;NMMI2JIT;NBUILTIN;NQCOPYPROPA;NQDEADSTORE;NQNULLCHECK;NQARRAYCHECK;NQCOMMONING;NQMOVECOPY;NLOOPVERSIONING")
endif()
# jit-privatize: jvmrun's options with the bytecode-level dataflow block and
# both field privatisations on.
if(MODE STREQUAL "jit-privatize")
  set(options --jit --eager)
  set(ENV{DARU_COMPILEOPT} "NINLINING;NMMI2JIT;NBUILTIN")
endif()
# jit-passes: every pass built on at level 2, inlining with its recursion
# steps, specialisation and trivial calls, the dataflow analyses and both
# field privatisations.
if(MODE STREQUAL "jit-passes")
  set(options --jit --eager)
  set(ENV{DARU_COMPILEOPT} "NMMI2JIT;NBUILTIN")
endif()
# jit-passes-nocha, jit-mixed-passes-nocha: jit-passes and jit-mixed-passes
# without class hierarchy analysis (NCHA): dispatched calls are bound
# behind a compare of the receiver's method. jit-default-passes: jvmrun's
# default policy (--jit alone) with every pass built on.
if(MODE STREQUAL "jit-passes-nocha")
  set(options --jit --eager)
  set(ENV{DARU_COMPILEOPT} "NMMI2JIT;NBUILTIN;NCHA")
endif()
if(MODE STREQUAL "jit-mixed-passes-nocha")
  set(options --jit --mixed=50)
  set(ENV{DARU_COMPILEOPT} "NBUILTIN;NCHA")
endif()
if(MODE STREQUAL "jit-default-passes")
  set(options --jit)
  set(ENV{DARU_COMPILEOPT} "NBUILTIN")
endif()
# jit-mixed-schedule, jit-default-schedule: --jit --mixed and --jit alone
# with every pass and the instruction scheduler on (SCHEDULE).
if(MODE MATCHES "^jit-(mixed|default)-schedule$")
  set(options --jit)
  if(CMAKE_MATCH_1 STREQUAL "mixed")
    list(APPEND options --mixed)
  endif()
  set(ENV{DARU_COMPILEOPT} "SCHEDULE")
endif()
# jit-nomerge: as jit-passes with the blocks of the quadruple phase kept
# apart (NBBMERGE).
if(MODE STREQUAL "jit-nomerge")
  set(options --jit --eager)
  set(ENV{DARU_COMPILEOPT} "NMMI2JIT;NBUILTIN;NBBMERGE")
endif()
# jit-mixed: jvmrun's options with the transfer of running invocations on,
# in mixed mode (each method's first call interpreted, loops moved into
# compiled code after 50 backward jumps); jit-mixed-passes: the same with
# every pass built on.
if(MODE STREQUAL "jit-mixed")
  set(options --jit --mixed=50)
  set(ENV{DARU_COMPILEOPT} "NINLINING;NDATAFLOW;NPRIVATIZE;NBUILTIN")
endif()
if(MODE STREQUAL "jit-mixed-passes")
  set(options --jit --mixed=50)
  set(ENV{DARU_COMPILEOPT} "NBUILTIN")
endif()
# jit-mixed-off: mixed mode with jvmrun's --eager options, whose NMMI2JIT
# refuses every transfer (the loops stay interpreted, the methods compile
# later).
set(transfers_off "NINLINING;NDATAFLOW;NPRIVATIZE;NMMI2JIT;NBUILTIN")
if(MODE STREQUAL "jit-mixed-off")
  set(options --jit --mixed=50)
  set(ENV{DARU_COMPILEOPT} "${transfers_off}")
endif()
# jit-default: jvmrun's default policy (--jit alone); jit-mixed-plain: --jit
# --mixed as jvmrun gives it (running invocations move into compiled code);
# jit-mixed10: --jit --mixed=10 with the transfers refused; jit-mixed10-moves:
# the same with the transfer of running invocations on.
if(MODE STREQUAL "jit-default")
  set(options --jit)
endif()
if(MODE STREQUAL "jit-mixed-plain")
  set(options --jit --mixed)
endif()
if(MODE STREQUAL "jit-mixed10")
  set(options --jit --mixed=10)
  set(ENV{DARU_COMPILEOPT} "${transfers_off}")
endif()
if(MODE STREQUAL "jit-mixed10-moves")
  set(options --jit --mixed=10)
  set(ENV{DARU_COMPILEOPT} "NINLINING;NDATAFLOW;NPRIVATIZE;NBUILTIN")
endif()
# Arguments are separated by "^^" (a list would not survive the command line).
string(REPLACE "^^" ";" ARGS "${ARGS}")
if(NOT DEFINED RUN_TIMEOUT)
  set(RUN_TIMEOUT 240)
endif()
execute_process(
  COMMAND ${RUN32} ${JVMRUN} ${options} ${CLASSPATH} ${CLASS} ${ARGS}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  INPUT_FILE ${INPUT}
  RESULT_VARIABLE status
  TIMEOUT ${RUN_TIMEOUT})
file(READ ${EXPECTED}.out want_out)
file(READ ${EXPECTED}.err want_err)
file(READ ${EXPECTED}.status want_status)

function(without_announcements text result)
  string(REGEX REPLACE "Start compilation [^\n]* with opt=[0-9]\n" "" text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

without_announcements("${err}" err)
set(failed 0)
if(NOT status STREQUAL want_status)
  message(SEND_ERROR "exit status ${status}, the Java runtime's ${want_status}")
  set(failed 1)
endif()
if(NOT out STREQUAL want_out)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${CLASS}.${MODE}.out "${out}")
  message(SEND_ERROR "standard output differs from ${EXPECTED}.out (written to ${CLASS}.${MODE}.out):\n${out}")
  set(failed 1)
endif()
if(NOT err STREQUAL want_err)
  message(SEND_ERROR "error stream differs:\n--- jvmrun\n${err}--- java\n${want_err}")
  set(failed 1)
endif()
if(NOT failed)
  message(STATUS "${CLASS} (${MODE}): the Java runtime's output")
endif()
