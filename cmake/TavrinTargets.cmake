# One helper for every library and program of the project, so warnings,
# sanitizers and the fences are the same everywhere.

set(TAVRIN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-unused-parameter)
set(TAVRIN_POISON_DIR ${PROJECT_SOURCE_DIR}/cmake/poison)

# The folders of src/, each a library (the device's rooms make three), and
# what each may include: itself and the folders below it. device < state <
# datafiles, sound, effects < screens < play < shell; datafiles, sound and
# effects stand side by side and do not see each other.
set(TAVRIN_SEES_device device)
set(TAVRIN_SEES_state device state)
set(TAVRIN_SEES_datafiles device state datafiles)
set(TAVRIN_SEES_sound device state sound)
set(TAVRIN_SEES_effects device state effects)
set(TAVRIN_SEES_screens device state datafiles sound effects screens)
set(TAVRIN_SEES_play device state datafiles sound effects screens play)
set(TAVRIN_SEES_shell device state datafiles sound effects screens play shell)

# Warnings and sanitizers; programs, tests and tools outside src/ see all of src/.
function(tavrin_apply_common target)
  target_compile_options(${target} PRIVATE ${TAVRIN_WARNINGS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  if(TAVRIN_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# The one room of src/ that may include SDL and X11: the SDL backend.
set(TAVRIN_SDL_ROOM device/sdl)

# Game code never sees SDL or X11: outside src/device/sdl poisoned headers
# (cmake/poison) shadow the real ones, so a stray include fails the build.
function(tavrin_fence_sdl target)
  target_include_directories(${target} BEFORE PRIVATE ${TAVRIN_POISON_DIR})
endfunction()

# The include root of a folder of src/: a folder in the build holding links to
# the folders it may include and nothing else, so an include of a folder above
# it is a file the compiler cannot find.
function(tavrin_include_root folder out)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${folder})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(seen ${TAVRIN_SEES_${folder}})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${seen} ${root}/${seen} SYMBOLIC)
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# tavrin_layer(folder [ROOMS rooms...] [NAME library] [DEPENDS libs...]): the
# library of the sources in src/<folder>, fenced to the folders below it and,
# unless it is the SDL backend's room, from SDL and X11. A folder cut into
# rooms (subfolders; "." is the folder itself) makes a library of the rooms
# named, called NAME; one library holds all of a folder otherwise, called
# tavrin_<folder>.
function(tavrin_layer folder)
  cmake_parse_arguments(ARG "" "NAME" "ROOMS;DEPENDS" ${ARGN})
  if(NOT DEFINED TAVRIN_SEES_${folder})
    message(FATAL_ERROR "src/${folder} has no place in the layer order (cmake/TavrinTargets.cmake)")
  endif()
  set(name tavrin_${folder})
  if(ARG_NAME)
    set(name ${ARG_NAME})
  endif()
  if(NOT ARG_ROOMS)
    set(ARG_ROOMS .)
  endif()
  set(sources)
  foreach(room ${ARG_ROOMS})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/${room}/*.cpp)
    list(APPEND sources ${found})
    set_property(GLOBAL APPEND PROPERTY TAVRIN_ROOMS_BUILT ${folder}/${room})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  tavrin_include_root(${folder} root)
  if(NOT sources)
    # Headers alone: a link to what lies below, and nothing to compile.
    add_library(${name} INTERFACE)
    if(ARG_DEPENDS)
      target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    endif()
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_compile_options(${name} PRIVATE ${TAVRIN_WARNINGS})
  target_include_directories(${name} PRIVATE ${root})
  if(TAVRIN_SANITIZE)
    target_compile_options(${name} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${name} PUBLIC -fsanitize=address,undefined)
  endif()
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
  if(NOT "${folder}/${ARG_ROOMS}" STREQUAL TAVRIN_SDL_ROOM)
    tavrin_fence_sdl(${name})
  endif()
endfunction()

# Every room of a folder that holds sources is in some library: a new room
# fails here rather than at the link.
function(tavrin_check_rooms folder)
  get_property(built GLOBAL PROPERTY TAVRIN_ROOMS_BUILT)
  file(GLOB rooms LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/src/${folder}
       ${PROJECT_SOURCE_DIR}/src/${folder}/*)
  foreach(room . ${rooms})
    file(GLOB sources ${PROJECT_SOURCE_DIR}/src/${folder}/${room}/*.cpp)
    if(sources AND NOT "${folder}/${room}" IN_LIST built)
      message(FATAL_ERROR "src/${folder}/${room} holds sources that no library builds (src/CMakeLists.txt)")
    endif()
  endforeach()
endfunction()

# tavrin_library(name SOURCES... [DEPENDS libs...]): a library outside src/
# (the tools'), which sees all of src/ but not SDL.
function(tavrin_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  tavrin_apply_common(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
  tavrin_fence_sdl(${name})
endfunction()
