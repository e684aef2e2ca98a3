# Run by CPack once the files are staged: takes out of the programs the sections that Debian's
# own strip step removes and the plain strip of CPACK_STRIP_FILES keeps (.comment names the
# compiler of every object file). CPACK_TAMRELA_STRIP is the strip program the build found.
file(GLOB programs LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*")
if(NOT programs)
  message(FATAL_ERROR "no programs staged in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
                      "${CPACK_PACKAGING_INSTALL_PREFIX}/bin")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_TAMRELA_STRIP}" --remove-section=.comment
                          --remove-section=.note "${program}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
