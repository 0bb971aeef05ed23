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

# The menu entries and the AppStream metadata are named by this prefix and
# the edition's name (org.tavrin.tavrin); AppStream asks for a reverse-DNS id.
set(TAVRIN_APPSTREAM_PREFIX org.tavrin)
set(TAVRIN_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tavrin)

# The installed data folder of an edition as seen from the installed program:
# "../share/games/<edition>".
function(tavrin_installed_data_of edition out)
  file(RELATIVE_PATH relative /prefix/${TAVRIN_INSTALL_GAMESDIR}
       /prefix/${TAVRIN_INSTALL_GAMEDATADIR}/${edition})
  set(${out} ${relative} PARENT_SCOPE)
endfunction()

# tavrin_install_edition(name product description bank other): the program,
# its data folder (the shipped files from the source tree, never a build's
# rank.txt with its results), its menu entry, AppStream metadata, icons and
# manual page. `other` names the other edition's page for SEE ALSO.
function(tavrin_install_edition name product description bank other)
  install(TARGETS ${name} RUNTIME DESTINATION ${TAVRIN_INSTALL_GAMESDIR})
  set(data ${TAVRIN_INSTALL_GAMEDATADIR}/${name})
  list(TRANSFORM TAVRIN_DATA_FILES PREPEND ${PROJECT_SOURCE_DIR}/data/ OUTPUT_VARIABLE files)
  install(FILES ${files} ${PROJECT_SOURCE_DIR}/data/rank.txt DESTINATION ${data})
  install(FILES ${bank} DESTINATION ${data} RENAME mondai.txt)

  set(appstream_id ${TAVRIN_APPSTREAM_PREFIX}.${name})
  set(out ${PROJECT_BINARY_DIR}/desktop/${name})
  configure_file(${PROJECT_SOURCE_DIR}/desktop/edition.desktop.in ${out}/${appstream_id}.desktop @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/desktop/edition.metainfo.xml.in
                 ${out}/${appstream_id}.metainfo.xml @ONLY)
  install(FILES ${out}/${appstream_id}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${out}/${appstream_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

  set(icons ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/${name}.svg DESTINATION ${icons}/scalable/apps)
  file(GLOB pngs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/desktop/icons/*/${name}.png)
  foreach(png ${pngs})
    get_filename_component(size_folder ${png} DIRECTORY)
    get_filename_component(size ${size_folder} NAME)
    install(FILES ${png} DESTINATION ${icons}/${size}/apps)
  endforeach()

  # The page names the data folder by its installed path, known only when
  # installing (the package installs under another prefix than the build's):
  # the names are filled in now, the folder then.
  string(TOUPPER ${name} NAME)
  set(datadir @datadir@)
  configure_file(${PROJECT_SOURCE_DIR}/man/edition.6.in ${out}/${name}.6.in @ONLY)
  install(CODE "
    set(datadir \"\${CMAKE_INSTALL_PREFIX}/${data}\")
    configure_file(\"${out}/${name}.6.in\" \"${out}/${name}.6\" @ONLY)")
  install(FILES ${out}/${name}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endfunction()

# What both editions share: the bank tool's page, the licence and the
# players' documents.
function(tavrin_install_common)
  install(FILES ${PROJECT_SOURCE_DIR}/man/tavrin-bank.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${TAVRIN_DOC_DIR} RENAME copyright)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/banks.md
                ${PROJECT_SOURCE_DIR}/docs/assets.md
          DESTINATION ${TAVRIN_DOC_DIR})
endfunction()
