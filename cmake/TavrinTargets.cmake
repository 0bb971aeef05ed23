# One helper for every library and program of the project, so warnings,
# sanitizers and the SDL fence are the same everywhere.

set(TAVRIN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-unused-parameter)
set(TAVRIN_POISON_DIR ${PROJECT_SOURCE_DIR}/cmake/poison)

function(tavrin_apply_common target)
  target_compile_options(${target} PRIVATE ${TAVRIN_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(TAVRIN_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# Game code never sees SDL: outside src/device a poisoned SDL header shadows the
# real one, so a stray include fails the build.
function(tavrin_fence_sdl target)
  target_include_directories(${target} BEFORE PRIVATE ${TAVRIN_POISON_DIR})
endfunction()

# tavrin_library(name SOURCES... [DEPENDS libs...])
function(tavrin_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  tavrin_apply_common(${name})
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
  if(NOT name STREQUAL "tavrin_device")
    tavrin_fence_sdl(${name})
  endif()
endfunction()
