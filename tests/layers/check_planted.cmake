# Builds one planted include (tests/layers/CMakeLists.txt) and checks its
# outcome: it compiles; or the compiler found no such header (the layer
# order); or the fence's poisoned header refused it (SDL and X11). A refusal
# for any other reason fails.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(OUTCOME STREQUAL "compiles")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "an include of ${HEADER} was refused:\n${output}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "an include of ${HEADER} compiled; the ${OUTCOME} outcome forbids it")
endif()
if(OUTCOME STREQUAL "fenced")
  set(reason "Only src/device/sdl may include SDL or X11")
elseif(OUTCOME STREQUAL "missing")
  set(reason "${HEADER}: No such file")
else()
  message(FATAL_ERROR "unknown outcome ${OUTCOME}")
endif()
string(FIND "${output}" "${reason}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the build failed, but not with \"${reason}\":\n${output}")
endif()
