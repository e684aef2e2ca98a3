# Builds the Debian package from the build in BUILD_DIR into OUT and reads it back: the files a
# desktop needs under /usr, and the dependencies dpkg-shlibdeps found for the programs.
#   cmake -DBUILD_DIR=... -DOUT=... -P check_package.cmake
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND cpack -G DEB -B "${OUT}" --config "${BUILD_DIR}/CPackConfig.cmake"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${result}\n${output}")
endif()
file(GLOB package "${OUT}/tamrela_*.deb")
list(LENGTH package count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one tamrela_*.deb in ${OUT}, found ${count}")
endif()

execute_process(COMMAND dpkg-deb --contents "${package}" OUTPUT_VARIABLE contents
                COMMAND_ERROR_IS_FATAL ANY)
foreach(file usr/bin/tamrela usr/bin/tamrela-markup usr/share/applications/tamrela.desktop
             usr/share/icons/hicolor/scalable/apps/tamrela.svg)
  if(NOT contents MATCHES " \\./${file}\n")
    message(FATAL_ERROR "the package does not hold /${file}:\n${contents}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --field "${package}" Depends OUTPUT_VARIABLE depends
                COMMAND_ERROR_IS_FATAL ANY)
# The libraries come from dpkg-shlibdeps, the web engine's helper process from the package's
# own list.
foreach(needed libqt6widgets6 libqt6webenginewidgets6 libqt6webenginecore6-bin libicu libstdc\\+\\+6)
  if(NOT depends MATCHES "(^|, )${needed}")
    message(FATAL_ERROR "the package does not depend on ${needed}: ${depends}")
  endif()
endforeach()
