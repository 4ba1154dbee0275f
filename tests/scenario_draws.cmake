# SPDX-License-Identifier: GPL-3.0-or-later
# Whether a scenario script draws (uses shot or save), in its own lines or in a
# file it includes: such a script needs a driver that draws. Sets `out` to the
# drawing lines found, empty when there are none.
function(scenario_draws script out)
  get_filename_component(folder ${script} DIRECTORY)
  file(STRINGS ${script} draws REGEX "^[ \t]*(shot|save)[ \t]")
  file(STRINGS ${script} includes REGEX "^#include ")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^#include[ ]+([^ \t\r]+).*" "\\1" included ${include})
    if(EXISTS ${folder}/${included})
      file(STRINGS ${folder}/${included} included_draws REGEX "^[ \t]*(shot|save)[ \t]")
      list(APPEND draws ${included_draws})
    endif()
  endforeach()
  set(${out} "${draws}" PARENT_SCOPE)
endfunction()
