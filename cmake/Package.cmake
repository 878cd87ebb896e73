# The .deb: `cpack -G DEB` in a release build folder installs the rules of Install.cmake under
# /usr. dpkg-shlibdeps reads the runtime packages off the program's linked libraries (SDL2 and
# its image, ttf and mixer parts, Box2D, SQLite, fontconfig); the font is a file it cannot see.
set(CPACK_PACKAGE_NAME bunstack)
set(CPACK_PACKAGE_VENDOR "The Bunstack developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game about running a burger food truck")
set(CPACK_PACKAGE_DESCRIPTION
  "Guests queue at the counter and each one orders a burger of random toppings. Every tap on an "
  "ingredient barrel drops a piece onto a real, physics-driven pile, and the bun closes it. Serve "
  "fast, serve right, and earn the money that buys new truck skins.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Bunstack developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BUNSTACK_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")

include(CPack)
