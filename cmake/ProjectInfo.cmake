# What the program's --version, the man page, the AppStream metainfo and the .deb all say about
# the project, kept in one place. The copyright line is read from LICENSE so it cannot drift.
set(BUNSTACK_RELEASE_DATE 2026-12-24)
set(BUNSTACK_LICENSE MIT)
set(BUNSTACK_APP_ID org.bunstack.Bunstack)
set(BUNSTACK_HOMEPAGE "https://bunstack.org" CACHE STRING "The game's home page (metainfo, .deb)")
set(BUNSTACK_SCREENSHOT_URL "${BUNSTACK_HOMEPAGE}/docs" CACHE STRING
    "Where the README's pictures are published, for the metainfo's screenshots")

file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE BUNSTACK_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT BUNSTACK_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no \"Copyright ...\" line")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
