# Compares the options PROGRAM --help lists with those the manual page PAGE describes under
# OPTIONS: an option added to the program needs its paragraph, and the page may describe no option
# the program has lost. Then renders the page with man's warnings on, when man is there.
#   cmake -DPROGRAM=... -DPAGE=... [-DMAN=...] -P check_manual_options.cmake
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE ";" "," help "${help}")
string(REPLACE "\n" ";" help_lines "${help}")
set(program_options)
foreach(line IN LISTS help_lines)
  # "  -h, --help   Print ..." and "  --italic, --no-italic  Italic ...": the names come first,
  # two spaces in, joined by a comma and a space. Lines further in carry on a description.
  if(line MATCHES "^  (-[^ ,]*(, -[^ ,]*)*)")
    string(REPLACE ", " ";" names "${CMAKE_MATCH_1}")
    foreach(name IN LISTS names)
      if(name MATCHES "^(--?[A-Za-z][A-Za-z0-9-]*)")
        list(APPEND program_options "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
endforeach()
if(NOT program_options)
  message(FATAL_ERROR "found no options in ${PROGRAM} --help:\n${help}")
endif()

# Brackets and semicolons in the page's text (terminal codes such as ESC[38;2;...m) would
# change how CMake splits the lines into a list.
file(READ "${PAGE}" page)
string(REGEX REPLACE "[][;]" "," page "${page}")
string(REPLACE "\n" ";" page_lines "${page}")
set(page_options)
set(in_options FALSE)
set(after_tp FALSE)
foreach(line IN LISTS page_lines)
  if(line MATCHES "^\\.SH ")
    set(in_options FALSE)
    if(line MATCHES "^\\.SH \"?OPTIONS\"?$")
      set(in_options TRUE)
    endif()
  elseif(in_options AND line STREQUAL ".TP")
    set(after_tp TRUE)
  elseif(after_tp)
    # The paragraph's tag line, such as .BR \-\-italic ", " \-\-no\-italic
    set(after_tp FALSE)
    string(REPLACE "\\-" "-" tag " ${line}")
    string(REGEX REPLACE "\\\\f[BIRP]" "" tag "${tag}")
    string(REGEX MATCHALL "[ \"]--?[A-Za-z][A-Za-z0-9-]*" names "${tag}")
    foreach(name IN LISTS names)
      string(SUBSTRING "${name}" 1 -1 name)
      list(APPEND page_options "${name}")
    endforeach()
  endif()
endforeach()

set(undescribed ${program_options})
list(REMOVE_ITEM undescribed ${page_options})
set(gone ${page_options})
list(REMOVE_ITEM gone ${program_options})
if(undescribed OR gone)
  message(FATAL_ERROR "${PAGE} and ${PROGRAM} --help disagree:\n"
                      "  options the page does not describe: ${undescribed}\n"
                      "  options the program does not have: ${gone}")
endif()

if(MAN)
  execute_process(COMMAND "${MAN}" --warnings -E UTF-8 -l "${PAGE}" OUTPUT_QUIET
                  ERROR_VARIABLE warnings RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man finds faults in ${PAGE}:\n${warnings}")
  endif()
endif()
