# Runs a program interpreted and with --jit --mixed=JUMPS --stats as jvmrun
# gives them (no DARU_COMPILEOPT), in a fresh home, and checks that the
# mixed run gives the interpreted run's output and status, prints its
# counts, and that its debug trace shows an interpreted invocation moved
# into compiled code ("mmiGenerateJitFrame: MMI(...) nlocals=...").
#   cmake -DRUN32=... -DJVMRUN=... -DCLASSPATH=... -DCLASS=... -DJUMPS=n -DSCRATCH=folder -P mixedtransfer.cmake
string(RANDOM LENGTH 12 tag)
set(folder ${SCRATCH}/mixedtransfer-${tag})
file(MAKE_DIRECTORY ${folder}/home)
set(ENV{HOME} ${folder}/home)
unset(ENV{DARU_COMPILEOPT})
execute_process(
  COMMAND ${RUN32} ${JVMRUN} ${CLASSPATH} ${CLASS}
  WORKING_DIRECTORY ${folder}
  OUTPUT_VARIABLE want_out
  ERROR_VARIABLE want_err
  INPUT_FILE /dev/null
  RESULT_VARIABLE want_status
  TIMEOUT 240)
set(ENV{DARU_DEBUGLEVEL} 20)
set(ENV{DARU_DEBUGFILE} ${folder}/debug.txt)
execute_process(
  COMMAND ${RUN32} ${JVMRUN} --jit --mixed=${JUMPS} --stats ${CLASSPATH} ${CLASS}
  WORKING_DIRECTORY ${folder}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  INPUT_FILE /dev/null
  RESULT_VARIABLE status
  TIMEOUT 240)
set(trace "")
if(EXISTS ${folder}/debug.txt)
  file(READ ${folder}/debug.txt trace)
endif()
file(REMOVE_RECURSE ${folder})
if(NOT status STREQUAL want_status)
  message(SEND_ERROR "exit status ${status}, interpreted ${want_status}\n${err}")
endif()
if(NOT out STREQUAL want_out)
  message(SEND_ERROR "standard output differs:\n--- mixed\n${out}--- interpreted\n${want_out}")
endif()
if(NOT err MATCHES "jvmrun: methods offered [1-9][0-9]*, compiled [1-9][0-9]*, left interpreted [0-9]+\n")
  message(SEND_ERROR "no counts line:\n${err}")
endif()
string(REGEX MATCHALL "mmiGenerateJitFrame: MMI\\([^\n]*\\) nlocals=[0-9]+, args=[0-9]+" moved "${trace}")
list(LENGTH moved transfers)
if(transfers EQUAL 0)
  message(SEND_ERROR "no invocation moved into compiled code; the debug trace:\n${trace}")
else()
  message(STATUS "${CLASS}: ${transfers} invocations moved into compiled code, the interpreter's output")
endif()
