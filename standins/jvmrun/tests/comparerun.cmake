# Runs a program with jvmrun (through run32) and compares it with what
# the installed Java runtime printed (recordjava.cmake): the exit status and
# the standard output exactly; the error stream without the JIT's compile
# announcements.
#   cmake -DRUN32=... -DJVMRUN=... -DMODE=interpreted|jit|... (the modes below) -DCLASSPATH=... -DCLASS=...
#         -DARGS=a^^b -DINPUT=file -DEXPECTED=prefix [-DRUN_TIMEOUT=seconds, 240 unless given]
#         -P comparerun.cmake
# Each mode: its name, jvmrun's options and the compile options it sets
# ("-": none set), the options separated by commas. The jit modes compile
# every method at its first call (--eager) unless their name says otherwise;
# any other mode (interpreted) runs without the JIT.
set(transfers_off "NINLINING,NDATAFLOW,NPRIVATIZE,NMMI2JIT,NBUILTIN")
# The quadruple passes not built and the steps around them, switched off.
set(unbuilt_passes
    "NPSEUDOOP,NSHRINKLVAR,NMMI2JIT,NBUILTIN,NQCOPYPROPA,NQDEADSTORE,NQNULLCHECK,NQARRAYCHECK,NQCOMMONING,NQMOVECOPY,NLOOPVERSIONING")
set(modes
  "jit|--jit --eager|-"
  # level 2 with inlining on and the passes not built switched off
  "jit-inline|--jit --eager|NDATAFLOW,NBBDFSSORT,${unbuilt_passes}"
  # level 2 with inlining and every quadruple pass on
  "jit-inline-all|--jit --eager|NMMI2JIT"
  # the bytecode-level dataflow analyses (type flow among them) on the loops
  # found, the passes not built switched off
  "jit-typeflow|--jit --eager|NINLINING,${unbuilt_passes}"
  # jvmrun's options with the bytecode-level dataflow block and both field
  # privatisations on
  "jit-privatize|--jit --eager|NINLINING,NMMI2JIT,NBUILTIN"
  # every pass built on at level 2, inlining with its recursion steps,
  # specialisation and trivial calls, the dataflow analyses and both field
  # privatisations
  "jit-passes|--jit --eager|NMMI2JIT,NBUILTIN"
  # jit-passes and jit-mixed-passes without class hierarchy analysis (NCHA):
  # dispatched calls are bound behind a compare of the receiver's method
  "jit-passes-nocha|--jit --eager|NMMI2JIT,NBUILTIN,NCHA"
  "jit-mixed-passes-nocha|--jit --mixed=50|NBUILTIN,NCHA"
  # jvmrun's default policy (--jit alone) with every pass built on
  "jit-default-passes|--jit|NBUILTIN"
  # --jit --mixed and --jit alone with every pass and the instruction
  # scheduler on
  "jit-mixed-schedule|--jit --mixed|SCHEDULE"
  "jit-default-schedule|--jit|SCHEDULE"
  # as jit-passes with the blocks of the quadruple phase kept apart
  "jit-nomerge|--jit --eager|NMMI2JIT,NBUILTIN,NBBMERGE"
  # jvmrun's options with the transfer of running invocations on, in mixed
  # mode (each method's first call interpreted, loops moved into compiled
  # code after 50 backward jumps); jit-mixed-passes: the same with every
  # pass built on
  "jit-mixed|--jit --mixed=50|NINLINING,NDATAFLOW,NPRIVATIZE,NBUILTIN"
  "jit-mixed-passes|--jit --mixed=50|NBUILTIN"
  # mixed mode with jvmrun's --eager options, whose NMMI2JIT refuses every
  # transfer (the loops stay interpreted, the methods compile later)
  "jit-mixed-off|--jit --mixed=50|${transfers_off}"
  # jvmrun's default policy (--jit alone)
  "jit-default|--jit|-"
  # --jit --mixed as jvmrun gives it (running invocations move into
  # compiled code)
  "jit-mixed-plain|--jit --mixed|-"
  # --jit --mixed=10 with the transfers refused; jit-mixed10-moves: the same
  # with the transfer of running invocations on
  "jit-mixed10|--jit --mixed=10|${transfers_off}"
  "jit-mixed10-moves|--jit --mixed=10|NINLINING,NDATAFLOW,NPRIVATIZE,NBUILTIN")
set(options)
foreach(entry IN LISTS modes)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  if(name STREQUAL MODE)
    list(GET fields 1 flags)
    list(GET fields 2 compile)
    separate_arguments(options UNIX_COMMAND "${flags}")
    if(NOT compile STREQUAL "-")
      string(REPLACE "," ";" compile "${compile}")
      set(ENV{DARU_COMPILEOPT} "${compile}")
    endif()
  endif()
endforeach()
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
