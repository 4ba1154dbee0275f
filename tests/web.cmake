# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of the browser build. Every scenario script runs through the Node driver
# (except those that use shot or save, which need a build that draws), checked by
# the same rules as the desktop driver's run.
find_program(NODE_EXECUTABLE node REQUIRED)
file(GLOB scenario_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/*.script)
foreach(script IN LISTS scenario_scripts)
  get_filename_component(scenario ${script} NAME_WE)
  scenario_draws(${script} draws)
  if(draws)
    continue()
  endif()
  add_test(NAME scenario_node.${scenario}
    COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/scenario_runner.mjs
      ${NODE_EXECUTABLE} $<TARGET_FILE:murvane-script> ${script})
endforeach()

# The desktop driver, when the desktop build is there (scripts/test builds it
# first): both drivers must print the very same output, errors and status for
# every script above, and the page's first frame must match its shot.
set(MURVANE_DESKTOP_DRIVER ${PROJECT_SOURCE_DIR}/build/murvane-script
  CACHE FILEPATH "The desktop scenario driver the browser build is compared with")
add_test(NAME scenario_node.same_as_desktop
  COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/driver_parity.mjs
    ${NODE_EXECUTABLE} $<TARGET_FILE:murvane-script> ${MURVANE_DESKTOP_DRIVER} ${CMAKE_CURRENT_SOURCE_DIR}/scenarios)

# The page in headless Chromium, driven by puppeteer-core (scripts/setup installs
# it with npm ci).
add_test(NAME browser.page
  COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/browser_test.mjs ${CMAKE_BINARY_DIR} ${MURVANE_DESKTOP_DRIVER})
set_tests_properties(browser.page PROPERTIES TIMEOUT 300 RUN_SERIAL ON)

# The frame's description: the same bytes from this build as from the desktop's.
add_executable(murvane-frame-states frame_states_main.cpp)
target_link_libraries(murvane-frame-states PRIVATE murvane_web_api)
target_link_options(murvane-frame-states PRIVATE -sNODERAWFS=1 -sSINGLE_FILE=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
add_test(NAME frame_parity.same_as_desktop
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/frame_parity.sh ${PROJECT_SOURCE_DIR}/build/tests/murvane-frame-states
    ${NODE_EXECUTABLE} $<TARGET_FILE:murvane-frame-states> ${CMAKE_CURRENT_SOURCE_DIR}/frame_states.txt)
