# Checks that a built program uses none of the shared libraries named. HOW is
# "loads": nothing the dynamic linker loads for it (ldd) may match; or
# "needs": nothing the program itself names (its NEEDED entries) may match,
# whatever those libraries load in turn.
if(HOW STREQUAL "loads")
  set(command ldd ${PROGRAM})
elseif(HOW STREQUAL "needs")
  set(command readelf --dynamic ${PROGRAM})
else()
  message(FATAL_ERROR "HOW is loads or needs, not \"${HOW}\"")
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${command} failed:\n${output}")
endif()
foreach(library ${FORBIDDEN})
  string(REGEX MATCH "lib${library}[-.][^] ]*" found "${output}")
  if(found)
    message(FATAL_ERROR "${PROGRAM} ${HOW} ${found}:\n${output}")
  endif()
endforeach()
