# Runs the leak probe (leak_probe.cpp) both ways: a leak of ours fails the run with a report that
# names it; a block kept by a system library, closed before the end, passes.
set(ENV{LSAN_OPTIONS} "use_stacks=0:use_registers=0")
execute_process(COMMAND ${PROBE} ours RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0 OR NOT err MATCHES "LeakSanitizer: detected memory leaks" OR NOT err MATCHES "leak_of_ours")
  message(FATAL_ERROR "a leak of ours went unreported (exit status ${status}):\n${err}")
endif()
execute_process(COMMAND ${PROBE} system RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a block of a system library failed the run (exit status ${status}):\n${err}")
endif()
