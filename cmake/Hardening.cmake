# The hardening Debian's dpkg-buildflags asks of a package's program, on every optimised build
# of ours, so the binary the tests run is the one the .deb ships: a stack protector on functions
# with arrays or addresses taken, glibc's checked string and memory calls, and a read-only
# relocation table bound at start. scripts/check-deb.sh reads each back from the program.
# Sanitizer and fuzzer builds go without: ASan replaces the checked calls with its own.
option(BUNSTACK_HARDEN "Build with a stack protector, _FORTIFY_SOURCE, relro and bind-now" ON)
if(BUNSTACK_HARDEN AND NOT BUNSTACK_SANITIZE AND NOT BUNSTACK_FUZZ)
  target_compile_options(bunstack_flags INTERFACE -fstack-protector-strong -Wformat -Werror=format-security)
  # _FORTIFY_SOURCE needs the optimiser; a Debug build would only warn about it.
  target_compile_definitions(bunstack_flags INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  target_link_options(bunstack_flags INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()
# Debug information names sources from the tree's top (./engine/...), wherever it was checked
# out, so two builds in different folders give the same bytes.
target_compile_options(bunstack_flags INTERFACE -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
