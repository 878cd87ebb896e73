# The translations, from po/<lang>.po (one per language; scripts/update-po.sh keeps them in step
# with the texts):
#   generated/locale/<lang>/LC_MESSAGES/bunstack.mo   what the game reads (from the build tree)
#   generated/locale-source/bunstack.mo               every text as its own translation: the
#                                                     test that each .po has them all reads it
#   generated/applications/bunstack.desktop           the desktop file with every language's
#   generated/metainfo-translated/<id>.metainfo.xml   Name/Comment/... and the metainfo's texts
# Installed as Debian's games do: share/locale/<lang>/LC_MESSAGES/bunstack.mo, in the data
# component (the same on every architecture). The program finds them beside its data folder.
find_program(BUNSTACK_MSGFMT msgfmt)
find_program(BUNSTACK_MSGEN msgen)
if(NOT BUNSTACK_MSGFMT OR NOT BUNSTACK_MSGEN)
  message(FATAL_ERROR "msgfmt and msgen (Debian's gettext package) build the translations: "
                      "scripts/install-deps.sh installs them")
endif()

file(GLOB BUNSTACK_PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(BUNSTACK_POT ${CMAKE_SOURCE_DIR}/po/bunstack.pot)
set(BUNSTACK_LOCALE ${BUNSTACK_GENERATED}/locale)
set(BUNSTACK_LANGUAGES "")
set(BUNSTACK_MO_FILES "")
foreach(po IN LISTS BUNSTACK_PO_FILES)
  get_filename_component(language ${po} NAME_WE)
  list(APPEND BUNSTACK_LANGUAGES ${language})
  set(mo ${BUNSTACK_LOCALE}/${language}/LC_MESSAGES/bunstack.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BUNSTACK_LOCALE}/${language}/LC_MESSAGES
    COMMAND ${BUNSTACK_MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po}
    VERBATIM)
  list(APPEND BUNSTACK_MO_FILES ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES COMPONENT data)
endforeach()

set(BUNSTACK_SOURCE_CATALOGUE ${BUNSTACK_GENERATED}/locale-source/bunstack.mo)
add_custom_command(OUTPUT ${BUNSTACK_SOURCE_CATALOGUE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BUNSTACK_GENERATED}/locale-source
  COMMAND sh -c "\"$1\" \"$2\" | \"$3\" -o \"$4\" -" sh ${BUNSTACK_MSGEN} ${BUNSTACK_POT} ${BUNSTACK_MSGFMT}
          ${BUNSTACK_SOURCE_CATALOGUE}
  DEPENDS ${BUNSTACK_POT}
  VERBATIM)

set(BUNSTACK_DESKTOP_FILE ${BUNSTACK_GENERATED}/applications/bunstack.desktop)
set(BUNSTACK_METAINFO_TRANSLATED ${BUNSTACK_GENERATED}/metainfo-translated/${BUNSTACK_APP_ID}.metainfo.xml)
add_custom_command(OUTPUT ${BUNSTACK_DESKTOP_FILE} ${BUNSTACK_METAINFO_TRANSLATED}
  COMMAND ${CMAKE_COMMAND} -DMSGFMT=${BUNSTACK_MSGFMT} "-DPO_FILES=${BUNSTACK_PO_FILES}"
          -DWORK=${BUNSTACK_GENERATED}/po
          -DDESKTOP_IN=${CMAKE_SOURCE_DIR}/packaging/bunstack.desktop -DDESKTOP_OUT=${BUNSTACK_DESKTOP_FILE}
          -DMETAINFO_IN=${BUNSTACK_METAINFO} -DMETAINFO_OUT=${BUNSTACK_METAINFO_TRANSLATED}
          -P ${CMAKE_SOURCE_DIR}/cmake/MergeTranslations.cmake
  DEPENDS ${BUNSTACK_PO_FILES} ${CMAKE_SOURCE_DIR}/packaging/bunstack.desktop ${BUNSTACK_METAINFO}
          ${CMAKE_SOURCE_DIR}/cmake/MergeTranslations.cmake
  VERBATIM)

add_custom_target(bunstack_translations ALL
  DEPENDS ${BUNSTACK_MO_FILES} ${BUNSTACK_SOURCE_CATALOGUE} ${BUNSTACK_DESKTOP_FILE} ${BUNSTACK_METAINFO_TRANSLATED})
# The game finds its catalogues in the build tree too; a build of the game alone builds them.
add_dependencies(bunstack bunstack_translations)
