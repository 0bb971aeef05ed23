# Builds one planted include (tests/layers/CMakeLists.txt) and checks that it
# compiles, or that the compiler refused it for the header it names.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(OUTCOME STREQUAL "compiles")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "an include of ${HEADER} was refused:\n${output}")
  endif()
elseif(result EQUAL 0)
  message(FATAL_ERROR "an include of ${HEADER} compiled; the layer order forbids it")
else()
  string(REGEX MATCH "${HEADER}: No such file|Only src/device may include SDL" why "${output}")
  if(NOT why)
    message(FATAL_ERROR "the build failed, but not for the include of ${HEADER}:\n${output}")
  endif()
endif()
