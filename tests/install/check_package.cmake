# Builds the Debian package from the build in BUILD_DIR into OUT and reads it back: the files a
# desktop needs under /usr, the manual pages, metadata, licence and changelog, the dependencies
# dpkg-shlibdeps found for the programs, and a changelog whose latest entry is this version.
# The lintian test reads the package this one leaves in OUT.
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
             usr/share/icons/hicolor/scalable/apps/tamrela.svg
             usr/share/man/man1/tamrela.1.gz usr/share/man/man1/tamrela-markup.1.gz
             usr/share/metainfo/io.github.tamrela.Tamrela.metainfo.xml
             usr/share/doc/tamrela/copyright usr/share/doc/tamrela/changelog.gz
             usr/share/bash-completion/completions/tamrela-markup)
  if(NOT contents MATCHES " \\./${file}\n")
    message(FATAL_ERROR "the package does not hold /${file}:\n${contents}")
  endif()
endforeach()

# Fails unless the package's control field `field` lists each of the names given after `ending`,
# each followed in the list by what the pattern `ending` matches.
function(expect_listed field ending)
  execute_process(COMMAND dpkg-deb --field "${package}" ${field} OUTPUT_VARIABLE listed
                  COMMAND_ERROR_IS_FATAL ANY)
  foreach(name ${ARGN})
    if(NOT listed MATCHES "(^|, )${name}${ending}")
      message(FATAL_ERROR "the package's ${field} does not list ${name}: ${listed}")
    endif()
  endforeach()
endfunction()

# The libraries come from dpkg-shlibdeps, the web engine's helper process from the package's
# own list; a library's name may go on with its version.
expect_listed(Depends ""
              libqt6widgets6 libqt6webenginewidgets6 libqt6webenginecore6-bin libicu libstdc\\+\\+6)
# Without a colour emoji font, emoji show as empty boxes in the input line and the preview;
# without Qt's translations, the colour dialog, context menus and buttons stay in English in a
# window that is otherwise in the user's language.
expect_listed(Recommends "(,|$|\n| )" fonts-noto-color-emoji qt6-translations-l10n)

# A package whose changelog stops at an older version says the wrong thing about what it holds.
execute_process(COMMAND dpkg-deb --field "${package}" Version OUTPUT_VARIABLE version
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${OUT}/root")
execute_process(COMMAND dpkg-deb --extract "${package}" "${OUT}/root" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gzip -dc "${OUT}/root/usr/share/doc/tamrela/changelog.gz"
                OUTPUT_VARIABLE changelog COMMAND_ERROR_IS_FATAL ANY)
if(NOT changelog MATCHES "^tamrela \\(([^)]+)\\) ")
  message(FATAL_ERROR "the changelog does not start with an entry for tamrela:\n${changelog}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL version)
  message(FATAL_ERROR "the package is version ${version}, its changelog's latest entry is "
                      "${CMAKE_MATCH_1}: add an entry to packaging/changelog")
endif()
