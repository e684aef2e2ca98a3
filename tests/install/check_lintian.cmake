# Runs lintian on the package that check_package.cmake left in OUT and fails on any error or
# warning; information tags are printed but allowed (the README says why each one stays).
#   cmake -DLINTIAN=... -DOUT=... -P check_lintian.cmake
file(GLOB package "${OUT}/tamrela_*.deb")
list(LENGTH package count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one tamrela_*.deb in ${OUT}, found ${count}")
endif()

# --allow-root: the tests may run as root (in containers and CI); lintian only reads the package.
execute_process(COMMAND "${LINTIAN}" --allow-root --display-info --fail-on error,warning "${package}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message(STATUS "lintian:\n${output}${errors}")
if(NOT result EQUAL 0 OR output MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian reports errors or warnings on ${package} (exit status ${result})")
endif()
