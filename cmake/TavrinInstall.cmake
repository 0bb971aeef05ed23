# Install rules (cmake --install, and the Debian package made from them).
# Debian's places for games: the programs in games/ of the prefix, each
# edition's data folder in share/games/<edition>/. An installed program finds
# its data folder from its own real folder (TAVRIN_INSTALLED_DATA); a build
# keeps its data folder beside the program and is unchanged by any of this.

include(GNUInstallDirs)

set(TAVRIN_INSTALL_GAMESDIR games CACHE STRING
    "Where the programs are installed, relative to the prefix")
set(TAVRIN_INSTALL_GAMEDATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games CACHE STRING
    "Where each edition's data folder is installed, relative to the prefix")
foreach(dir TAVRIN_INSTALL_GAMESDIR TAVRIN_INSTALL_GAMEDATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix: the program finds its data from its own folder")
  endif()
endforeach()

# The installed data folder of an edition as seen from the installed program:
# "../share/games/<edition>".
function(tavrin_installed_data_of edition out)
  file(RELATIVE_PATH relative /prefix/${TAVRIN_INSTALL_GAMESDIR}
       /prefix/${TAVRIN_INSTALL_GAMEDATADIR}/${edition})
  set(${out} ${relative} PARENT_SCOPE)
endfunction()

# tavrin_install_edition(name product description bank other): the program
# and its data folder (the shipped files from the source tree, never a
# build's rank.txt with its results).
function(tavrin_install_edition name product description bank other)
  install(TARGETS ${name} RUNTIME DESTINATION ${TAVRIN_INSTALL_GAMESDIR})
  set(data ${TAVRIN_INSTALL_GAMEDATADIR}/${name})
  list(TRANSFORM TAVRIN_DATA_FILES PREPEND ${PROJECT_SOURCE_DIR}/data/ OUTPUT_VARIABLE files)
  install(FILES ${files} ${PROJECT_SOURCE_DIR}/data/rank.txt DESTINATION ${data})
  install(FILES ${bank} DESTINATION ${data} RENAME mondai.txt)
endfunction()
