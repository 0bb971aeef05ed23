# Checks that a built program needs none of the shared libraries named:
# ldd lists what the dynamic linker loads for it, and none may match.
execute_process(COMMAND ldd ${PROGRAM} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ldd cannot read ${PROGRAM}:\n${output}")
endif()
foreach(library ${FORBIDDEN})
  string(REGEX MATCH "lib${library}[-.][^ ]*" found "${output}")
  if(found)
    message(FATAL_ERROR "${PROGRAM} links ${found}:\n${output}")
  endif()
endforeach()
