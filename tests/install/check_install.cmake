# Installs the build in BUILD_DIR under STAGE/usr and checks that a desktop finds everything there:
# both programs, the menu entry, the program its Exec line starts, and the icon it names.
#   cmake -DBUILD_DIR=... -DSTAGE=... -P check_install.cmake
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${STAGE}/usr"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(prefix "${STAGE}/usr")
foreach(program tamrela tamrela-markup)
  if(NOT EXISTS "${prefix}/bin/${program}" OR IS_DIRECTORY "${prefix}/bin/${program}")
    message(FATAL_ERROR "${program} is not installed in bin")
  endif()
endforeach()

set(entry "${prefix}/share/applications/tamrela.desktop")
if(NOT EXISTS "${entry}")
  message(FATAL_ERROR "the menu entry is not installed in share/applications")
endif()
file(STRINGS "${entry}" exec_line REGEX "^Exec=")
string(REGEX REPLACE "^Exec=([^ ]+).*$" "\\1" exec_program "${exec_line}")
if(NOT EXISTS "${prefix}/bin/${exec_program}")
  message(FATAL_ERROR "the menu entry starts '${exec_program}', which is not installed in bin")
endif()
file(STRINGS "${entry}" icon_line REGEX "^Icon=")
string(REGEX REPLACE "^Icon=(.*)$" "\\1" icon "${icon_line}")
file(GLOB icons "${prefix}/share/icons/hicolor/*/apps/${icon}.svg"
     "${prefix}/share/icons/hicolor/*/apps/${icon}.png")
if(NOT icons)
  message(FATAL_ERROR "the menu entry names the icon '${icon}', which is not in the hicolor theme")
endif()
