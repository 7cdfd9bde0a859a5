# cmake -DCOMPILER=<c++> -DFLAGS=<list> -DSOURCE=<file> -P optimiser_warnings.cmake
execute_process(COMMAND ${COMPILER} -std=c++20 ${FLAGS} -c ${SOURCE} -o /dev/null
  ERROR_VARIABLE output OUTPUT_VARIABLE output_out)
foreach(warning -Wmaybe-uninitialized -Wnull-dereference)
  string(FIND "${output}" "[${warning}]" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${warning} did not fire with the flags of this build:\n${FLAGS}\n${output}")
  endif()
  message(STATUS "${warning} fires")
endforeach()
