# What the program's --version, the man page, the AppStream metainfo and the .deb all say about
# the project, kept in one place. The copyright line is read from LICENSE so it cannot drift.
set(BUNSTACK_RELEASE_DATE 2026-12-24)
# The same day as the changelog's trailer wants it (RFC 2822; CMake cannot name the weekday).
set(BUNSTACK_RELEASE_DATE_RFC2822 "Thu, 24 Dec 2026 12:00:00 +0000")
set(BUNSTACK_LICENSE MIT)
set(BUNSTACK_APP_ID org.bunstack.Bunstack)
set(BUNSTACK_HOMEPAGE "https://bunstack.org" CACHE STRING "The game's home page (metainfo, .deb)")
set(BUNSTACK_SCREENSHOT_URL "${BUNSTACK_HOMEPAGE}/docs" CACHE STRING
    "Where the README's pictures are published, for the metainfo's screenshots")
set(BUNSTACK_BUGTRACKER "${BUNSTACK_HOMEPAGE}/issues" CACHE STRING
    "Where players report bugs (metainfo, man page)")
# A packager puts their own name and address here; the placeholder's domain is reserved for
# examples, so it can never reach a real person by mistake.
set(BUNSTACK_MAINTAINER "Bunstack Developers <maintainers@bunstack.example.org>" CACHE STRING
    "Maintainer of the .deb, as \"Name <address>\" (control file, changelog, copyright)")
if(NOT BUNSTACK_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "BUNSTACK_MAINTAINER must read \"Name <address>\", not \"${BUNSTACK_MAINTAINER}\"")
endif()

file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE BUNSTACK_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT BUNSTACK_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no \"Copyright ...\" line")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
