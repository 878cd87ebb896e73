# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged files of each component, before the .debs
# are made: moves a plain install's layout into the one Debian's policy asks of a game. A plain
# `cmake --install` keeps bin/ and share/bunstack; the program finds its data in either place.
set(stage ${CPACK_TEMPORARY_DIRECTORY})
set(usr ${CPACK_PACKAGING_INSTALL_PREFIX})

function(move_into from to)
  if(EXISTS ${from})
    get_filename_component(parent ${to} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(RENAME ${from} ${to})
  endif()
endfunction()

foreach(component IN ITEMS game data)
  set(root ${stage}/${component}${usr})
  if(NOT EXISTS ${root})
    message(FATAL_ERROR "DebianLayout: no staged files for the ${component} component in ${root}")
  endif()
  move_into(${root}/bin ${root}/games)
  move_into(${root}/share/bunstack ${root}/share/games/bunstack)
endforeach()

# The data package carries its own copyright and changelog, as every Debian package must.
set(data_docs ${stage}/data${usr}/share/doc/bunstack-data)
file(MAKE_DIRECTORY ${data_docs})
file(COPY ${stage}/game${usr}/share/doc/bunstack/ DESTINATION ${data_docs})
