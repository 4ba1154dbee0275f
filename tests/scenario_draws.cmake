# SPDX-License-Identifier: GPL-3.0-or-later
# Whether a scenario script draws (uses shot or save), in its own lines or in the
# files it includes, however deep: such a script needs a driver that draws. Sets
# `out` to the drawing lines found, empty when there are none. Includes are found
# as tests/scenario_runner.cpp finds them (beside the file that holds the line,
# the name without the blanks around it); a cycle or a missing file is left to
# the runner to report.
function(scenario_draws script out)
  set(pending ${script})
  set(seen "")
  set(draws "")
  while(pending)
    list(POP_FRONT pending file)
    get_filename_component(file ${file} ABSOLUTE)
    if(file IN_LIST seen OR NOT EXISTS ${file} OR IS_DIRECTORY ${file})
      continue()
    endif()
    list(APPEND seen ${file})
    get_filename_component(folder ${file} DIRECTORY)
    file(STRINGS ${file} file_draws REGEX "^[ \t]*(shot|save)[ \t]")
    list(APPEND draws ${file_draws})
    file(STRINGS ${file} includes REGEX "^#include[ \t]")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^#include[ \t]+" "" included "${include}")
      string(STRIP "${included}" included)
      if(included)
        list(APPEND pending ${folder}/${included})
      endif()
    endforeach()
  endwhile()
  set(${out} "${draws}" PARENT_SCOPE)
endfunction()
