# Runs one benchmark in its quick mode (cmake -DBENCH=<executable> -P RunQuickBench.cmake): fails when it
# exits with an error or prints no figure line. Its output is shown either way.
execute_process(COMMAND ${BENCH} --quick RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BENCH} --quick failed (${status})")
endif()
if(NOT output MATCHES "(^|\n)figure ")
  message(FATAL_ERROR "${BENCH} --quick printed no figure")
endif()
