# Runs a program with --jit --eager under the debugger, a breakpoint on the
# compiler's place for one (jit_debug_point), in a fresh home: the code
# generation driver stops there once per method compiled, after the dump it
# always takes just before code generation, and once more when the DFAO
# listing goes to the IL file as well. Skipped without gdb, or where the
# 32-bit programs run under the emulator.
#   cmake -DRUN32=... -DJVMRUN=... -DCLASSPATH=... -DCLASS=... -DSCRATCH=folder -P debugpoint.cmake
find_program(GDB gdb)
if(NOT GDB)
  message(STATUS "skipped: no gdb")
  return()
endif()
execute_process(COMMAND ${RUN32} --which OUTPUT_VARIABLE way OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT way STREQUAL "native")
  message(STATUS "skipped: 32-bit programs run under ${way}")
  return()
endif()
string(RANDOM LENGTH 12 tag)
set(folder ${SCRATCH}/debugpoint-${tag})
file(MAKE_DIRECTORY ${folder}/home)
set(ENV{HOME} ${folder}/home)
unset(ENV{DARU_COMPILEOPT})
# The machine's own signals (null checks, arithmetic traps) go on to it.
file(WRITE ${folder}/commands.gdb "set pagination off
handle SIGSEGV nostop noprint pass
handle SIGFPE nostop noprint pass
break torvane::jit_debug_point
commands
silent
continue
end
run
info breakpoints
")
function(stops result)
  execute_process(
    COMMAND ${GDB} -q -batch -nx -x ${folder}/commands.gdb --args ${JVMRUN} --jit --eager ${CLASSPATH} ${CLASS}
    WORKING_DIRECTORY ${folder}
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    INPUT_FILE /dev/null
    TIMEOUT 240)
  if(NOT out MATCHES "exited normally")
    message(SEND_ERROR "the run did not end normally:\n${out}${err}")
  endif()
  # gdb gives no count for a breakpoint never hit.
  set(${result} 0 PARENT_SCOPE)
  if(out MATCHES "already hit ([0-9]+) time")
    set(${result} ${CMAKE_MATCH_1} PARENT_SCOPE)
  endif()
endfunction()
stops(plain)
set(ENV{DARU_ILFILE} ${folder}/il.txt)
set(ENV{DARU_DEBUGLEVEL} 1)
set(ENV{DARU_DEBUGSTATUS} DFAO)
stops(listed)
set(listings 0)
if(EXISTS ${folder}/il.txt)
  file(STRINGS ${folder}/il.txt banners REGEX "^===== JUST BEFORE CODE GENERATION =====$")
  list(LENGTH banners listings)
endif()
file(REMOVE_RECURSE ${folder})
if(plain LESS 1)
  message(SEND_ERROR "the driver never stopped at jit_debug_point")
endif()
math(EXPR twice "2 * ${plain}")
if(NOT listed EQUAL twice OR NOT listings EQUAL plain)
  message(SEND_ERROR "with the IL listing ${listed} stops and ${listings} listings, without it ${plain} stops")
endif()
message(STATUS "${plain} stops, ${listed} with the IL listing")
