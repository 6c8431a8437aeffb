# Builds the sample office afresh into FOLDER with the tool MAKER (cmake -DMAKER=... -DFOLDER=... -P ...): the
# template that the tests copy, so that no test pays for building it.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/c)
execute_process(COMMAND ${CMAKE_COMMAND} -E env KRM_DRIVES=c=${FOLDER}/c XDG_CONFIG_HOME=${FOLDER}/config
    XDG_DATA_HOME=${FOLDER}/data ${MAKER}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the sample office could not be built (${status}):\n${output}${errors}")
endif()
message("${output}")
