# Where everything goes under the install prefix (GNUInstallDirs, so a distribution may pick
# its own folders, e.g. -DCMAKE_INSTALL_BINDIR=games), and the build tree's own data layout.
# Every destination is relative: nothing outside the prefix is touched.
#
#   bin/bunstack                          the program
#   share/bunstack/{Scenes,Resources}     the game's data, the synthesised sounds merged in
#   share/applications/bunstack.desktop, share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/{scalable,48x48,64x64,128x128,256x256}/apps/bunstack.{svg,png}
#   share/man/man6/bunstack.6.gz, share/doc/bunstack/{copyright,changelog.gz}
#   share/locale/<lang>/LC_MESSAGES/bunstack.mo   the translations (Translations.cmake)
#
# Two components: "game" (the program and what a desktop needs to show it) and "data" (the
# game's own data, the same on every architecture). A plain install takes both; the .deb makes a
# package of each (Package.cmake).
#
# The program finds its data relative to itself: ../share/bunstack for an install, ./Assets for
# the build tree, which links it to the source tree's Assets here.
set(BUNSTACK_GENERATED ${CMAKE_BINARY_DIR}/generated)
if(NOT CMAKE_BINARY_DIR STREQUAL CMAKE_SOURCE_DIR)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/Assets ${CMAKE_BINARY_DIR}/Assets SYMBOLIC)
endif()

# The man page names the version; the metainfo also the home page and the README's pictures.
configure_file(${CMAKE_SOURCE_DIR}/packaging/bunstack.6.in ${BUNSTACK_GENERATED}/man/bunstack.6 @ONLY)
# The tests read the plain page; it is installed compressed, as man-db and Debian's policy
# expect (-n keeps the bytes the same from build to build).
set(BUNSTACK_MANUAL_PAGE ${BUNSTACK_GENERATED}/man/bunstack.6)
set(BUNSTACK_MANUAL_PAGE_GZ ${BUNSTACK_GENERATED}/man/bunstack.6.gz)
add_custom_command(OUTPUT ${BUNSTACK_MANUAL_PAGE_GZ}
  COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${BUNSTACK_MANUAL_PAGE} ${BUNSTACK_MANUAL_PAGE_GZ}
  DEPENDS ${BUNSTACK_MANUAL_PAGE}
  VERBATIM)
add_custom_target(bunstack_manual ALL DEPENDS ${BUNSTACK_MANUAL_PAGE_GZ})

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/README.md)
file(STRINGS ${CMAKE_SOURCE_DIR}/README.md readme_pictures REGEX "^!\\[[^]]*\\]\\(docs/[^)]+\\.png\\)")
set(BUNSTACK_METAINFO_SCREENSHOTS "")
set(screenshot_type " type=\"default\"")
foreach(picture IN LISTS readme_pictures)
  string(REGEX REPLACE "^!\\[([^]]*)\\]\\(docs/([^)]+)\\).*" "\\1" caption "${picture}")
  string(REGEX REPLACE "^!\\[([^]]*)\\]\\(docs/([^)]+)\\).*" "\\2" file "${picture}")
  string(REPLACE "&" "&amp;" caption "${caption}")
  string(REPLACE "<" "&lt;" caption "${caption}")
  string(REPLACE ">" "&gt;" caption "${caption}")
  string(APPEND BUNSTACK_METAINFO_SCREENSHOTS
    "    <screenshot${screenshot_type}>\n"
    "      <image>${BUNSTACK_SCREENSHOT_URL}/${file}</image>\n"
    "      <caption>${caption}</caption>\n"
    "    </screenshot>\n")
  set(screenshot_type "")
endforeach()
if(NOT readme_pictures)
  message(FATAL_ERROR "README.md shows no picture from docs/ for the metainfo's screenshots")
endif()
string(REGEX REPLACE "\n$" "" BUNSTACK_METAINFO_SCREENSHOTS "${BUNSTACK_METAINFO_SCREENSHOTS}")
set(BUNSTACK_METAINFO ${BUNSTACK_GENERATED}/metainfo/${BUNSTACK_APP_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${BUNSTACK_APP_ID}.metainfo.xml.in ${BUNSTACK_METAINFO} @ONLY)

# The copyright file in Debian's machine-readable form, its licence text taken from LICENSE.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^Copyright (\\([cC]\\) )?" "" BUNSTACK_COPYRIGHT_HOLDER "${BUNSTACK_COPYRIGHT}")
# The text after the copyright line, each line indented by one space and a blank line as " .".
string(REGEX REPLACE "^.*\nCopyright [^\n]*\n\n" "" license "${license}")
string(REGEX REPLACE "\n+$" "" license "${license}")
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license "${license}")
set(BUNSTACK_LICENSE_TEXT " ${license}")
set(BUNSTACK_COPYRIGHT_FILE ${BUNSTACK_GENERATED}/doc/copyright)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${BUNSTACK_COPYRIGHT_FILE} @ONLY)

# The changelog, compressed as Debian's policy wants it (-n: the same bytes every build).
set(BUNSTACK_CHANGELOG ${BUNSTACK_GENERATED}/doc/changelog)
set(BUNSTACK_CHANGELOG_GZ ${BUNSTACK_GENERATED}/doc/changelog.gz)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${BUNSTACK_CHANGELOG} @ONLY)
add_custom_command(OUTPUT ${BUNSTACK_CHANGELOG_GZ}
  COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${BUNSTACK_CHANGELOG} ${BUNSTACK_CHANGELOG_GZ}
  DEPENDS ${BUNSTACK_CHANGELOG}
  VERBATIM)
add_custom_target(bunstack_changelog ALL DEPENDS ${BUNSTACK_CHANGELOG_GZ})

include(cmake/Translations.cmake)

install(TARGETS bunstack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)

set(BUNSTACK_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/bunstack)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Assets/ DESTINATION ${BUNSTACK_DATA_DESTINATION} COMPONENT data)
install(DIRECTORY ${BUNSTACK_GENERATED}/Assets/Resources/ DESTINATION ${BUNSTACK_DATA_DESTINATION}/Resources COMPONENT data)

install(FILES ${BUNSTACK_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${BUNSTACK_METAINFO_TRANSLATED} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(FILES ${BUNSTACK_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME bunstack.svg COMPONENT game)
install(DIRECTORY ${BUNSTACK_ICON_OUTPUT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor COMPONENT game)
install(FILES ${BUNSTACK_MANUAL_PAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${BUNSTACK_COPYRIGHT_FILE} ${BUNSTACK_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
