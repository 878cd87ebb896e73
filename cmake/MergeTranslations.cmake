# Run by the build (Translations.cmake) with cmake -P: writes the desktop file and the metainfo
# with every language's texts merged in, as msgfmt's --desktop and --xml modes do from a folder
# of .po files and its LINGUAS list.
#   -DMSGFMT= -DPO_FILES="a.po;b.po" -DWORK=folder -DDESKTOP_IN= -DDESKTOP_OUT= -DMETAINFO_IN= -DMETAINFO_OUT=
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(languages "")
foreach(po IN LISTS PO_FILES)
  get_filename_component(language ${po} NAME_WE)
  file(COPY ${po} DESTINATION ${WORK})
  string(APPEND languages "${language}\n")
endforeach()
file(WRITE ${WORK}/LINGUAS "${languages}")
get_filename_component(desktop_dir ${DESKTOP_OUT} DIRECTORY)
get_filename_component(metainfo_dir ${METAINFO_OUT} DIRECTORY)
file(MAKE_DIRECTORY ${desktop_dir} ${metainfo_dir})
execute_process(COMMAND ${MSGFMT} --desktop --template=${DESKTOP_IN} -d ${WORK} -o ${DESKTOP_OUT}
                RESULT_VARIABLE desktop_failed)
execute_process(COMMAND ${MSGFMT} --xml --template=${METAINFO_IN} -d ${WORK} -o ${METAINFO_OUT}
                RESULT_VARIABLE metainfo_failed)
if(desktop_failed OR metainfo_failed)
  message(FATAL_ERROR "msgfmt could not merge the translations into the desktop file or the metainfo")
endif()
