# The Debian package of both editions and tavrin-bank, made from the install
# rules under /usr: in the build folder, `cpack -G DEB` (or the target
# `package`) writes tavrin_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrin)
set(CPACK_PACKAGE_VERSION ${TAVRIN_PRODUCT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tavrin authors")
set(CPACK_PACKAGE_CONTACT "The Tavrin authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen typing trainer for the romaji of Japanese sentences")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
 Tavrin shows a Japanese sentence with its romaji line, and the player types
 the romaji key by key. A practice game asks five questions; challenge games
 of ten and twenty questions measure speed and accuracy and keep five-place
 rankings in the player's own folder.
 .
 This package holds both editions, tavrin and oskel, and the bank tool
 tavrin-bank, which builds question banks from plain text.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries the programs are linked with (SDL2, SDL2_ttf,
# SDL2_mixer, the synthesiser, X11 ...), as dpkg-shlibdeps finds them; what
# they open at run time is named here: the font, and a General MIDI
# soundfont, TimGM6mb first.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, timgm6mb-soundfont | sf2-soundfont-gm")
set(CPACK_STRIP_FILES ON)
include(CPack)
