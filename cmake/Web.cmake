# The browser build (emcmake cmake): the libraries come from scripts/web/build-libs.sh's folder,
# built from Debian's sources, and are linked by their .a files' paths so emscripten never
# swaps in its own downloaded ports. Only the game itself is built: no tools, tests or packages.
set(BUNSTACK_WEB_PREFIX "$ENV{HOME}/.cache/bunstack-web/prefix" CACHE PATH
    "Where scripts/web/build-libs.sh put the browser libraries")
if(NOT EXISTS ${BUNSTACK_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "No browser libraries in ${BUNSTACK_WEB_PREFIX}: run scripts/web/build-libs.sh")
endif()

function(bunstack_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(name ${ARGN})
    list(APPEND files ${BUNSTACK_WEB_PREFIX}/lib/lib${name}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${BUNSTACK_WEB_PREFIX}/include"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()
bunstack_web_library(SDL2::SDL2 SDL2)
bunstack_web_library(SDL2_image::SDL2_image SDL2_image)
bunstack_web_library(SDL2_ttf::SDL2_ttf SDL2_ttf freetype)
bunstack_web_library(SDL2_mixer::SDL2_mixer SDL2_mixer)
bunstack_web_library(box2d::box2d box2d)
bunstack_web_library(SQLite::SQLite3 sqlite3)
# Header-only (copied from Debian's -dev packages) or not needed in a browser: fonts come in
# the data pack, and the game starts no threads there.
bunstack_web_library(nlohmann_json::nlohmann_json)
bunstack_web_library(CLI11::CLI11)
add_library(Fontconfig::Fontconfig INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Exceptions (the game catches them), and tail calls: a sequence hands control to the next
# one with symmetric transfer, which the compiler emits as a tail call.
set(BUNSTACK_WEB_CODE_FLAGS -fexceptions -mtail-call)
add_compile_options(${BUNSTACK_WEB_CODE_FLAGS})
# libc++ 13 has only <experimental/coroutine>, which clang 14 marks as going away in LLVM 15;
# this toolchain is 14, and engine/sequence/coroutine.h takes <coroutine> where there is one.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(${BUNSTACK_WEB_CODE_FLAGS})
