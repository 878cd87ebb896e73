# The .debs: `cpack -G DEB` in a release build folder installs the rules of Install.cmake under
# /usr, one package per component, as Debian's own games are split:
#   bunstack        the program (in /usr/games), its desktop entry, icons, metainfo, man page
#   bunstack-data   the game's data (Architecture: all, in /usr/share/games/bunstack)
# dpkg-shlibdeps reads the program's runtime packages off its linked libraries (SDL2 and its
# image and ttf parts, Box2D, SQLite, fontconfig); the font is a file it cannot see, and SDL2's
# mixer is opened with the sound device, not linked, so both are named here.
# With SOURCE_DATE_EPOCH set, every file's time in the packages is that moment, so two builds of
# the same commit give the same bytes (scripts/check-deb.sh builds twice and compares).
set(CPACK_PACKAGE_NAME bunstack)
set(CPACK_PACKAGE_VENDOR "The Bunstack developers")
set(CPACK_PACKAGE_CONTACT "${BUNSTACK_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BUNSTACK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BUNSTACK_HOMEPAGE})
# Debian's layout for games: the program in /usr/games, its data in /usr/share/games/<name>,
# and a doc folder of its own for each package (cmake/DebianLayout.cmake moves them there).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianLayout.cmake)
set(BUNSTACK_DEB_DOCS ${BUNSTACK_COPYRIGHT_FILE} ${BUNSTACK_CHANGELOG_GZ})

# The descriptions are wrapped below 80 columns, as dpkg shows them.
set(CPACK_DEBIAN_GAME_PACKAGE_NAME bunstack)
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "bunstack-data (= ${PROJECT_VERSION}), fonts-dejavu-core, libsdl2-mixer-2.0-0")
set(CPACK_COMPONENT_GAME_DESCRIPTION
"arcade game about running a burger food truck
Guests queue at the counter and each one orders a burger of random
toppings. Every tap on an ingredient barrel drops a piece onto a real,
physics-driven pile, and the bun closes it. Serve fast, serve right, and
earn the money that buys new truck skins.
.
27 stages in two collections, an endless score mode, fevers, guests who
play tricks, and a garage of truck skins; played with the mouse, touch,
the keyboard or a gamepad.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME bunstack-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_COMPONENT_DATA_DESCRIPTION
"data for the burger food truck game Bunstack
Bunstack is an arcade game about running a burger food truck: every tap
on an ingredient barrel drops a piece onto a real, physics-driven pile.
.
This package holds the game's scenes, pictures, sounds and music, the
same on every architecture.")

include(CPack)
