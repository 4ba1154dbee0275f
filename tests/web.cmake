# SPDX-License-Identifier: GPL-3.0-or-later
# Tests of the browser build. Every scenario script runs through the Node driver
# (except those that draw, in their own lines or an include: they need a build
# that draws), checked by the desktop build's scenario runner, the one reader of
# the expectations, and held to the desktop driver: both drivers must print the
# very same bytes on standard output and standard error and end with the same
# status. This build is cross-compiled, so the runner and the desktop driver come
# from the desktop build at build/ (scripts/test builds it first).
find_program(NODE_EXECUTABLE node REQUIRED)
set(MURVANE_DESKTOP_DRIVER ${PROJECT_SOURCE_DIR}/build/murvane-script
  CACHE FILEPATH "The desktop scenario driver the browser build is compared with")
set(MURVANE_SCENARIO_RUNNER ${PROJECT_SOURCE_DIR}/build/tests/scenario_runner
  CACHE FILEPATH "The scenario runner of the desktop build (tests/scenario_runner.cpp)")
file(GLOB scenario_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/*.script)
foreach(script IN LISTS scenario_scripts)
  get_filename_component(scenario ${script} NAME_WE)
  scenario_draws(${script} draws)
  if(draws)
    continue()
  endif()
  add_test(NAME scenario_node.${scenario}
    COMMAND ${MURVANE_SCENARIO_RUNNER} ${script} --same-as ${MURVANE_DESKTOP_DRIVER}
      -- ${NODE_EXECUTABLE} $<TARGET_FILE:murvane-script>)
  set_tests_properties(scenario_node.${scenario} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()

# The Node driver as a process: the desktop driver's cases and messages, less shot
# and save.
add_test(NAME scenario_node_driver.process
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/script_cli_test.sh ${PROJECT_SOURCE_DIR}/window/pictures 0
    ${NODE_EXECUTABLE} $<TARGET_FILE:murvane-script>)

# The page's C functions through the page's own wrapper (web/core_api.js), in
# the module the page loads, linked for Node.
add_executable(murvane-web-node)
target_link_libraries(murvane-web-node PRIVATE murvane_web_api)
# The scripts built to run under Node are CommonJS, named so (see app/CMakeLists.txt).
set_target_properties(murvane-web-node PROPERTIES SUFFIX .cjs)
target_link_options(murvane-web-node PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1 ${MURVANE_PAGE_MODULE_OPTIONS})
set_property(TARGET murvane-web-node APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/core_api.js)
add_test(NAME c_api.node
  COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/c_api_test.mjs $<TARGET_FILE:murvane-web-node>)
set_tests_properties(c_api.node PROPERTIES TIMEOUT 120)

# The page's arrangements (web/arrangement.js) in Node, against the game's first frame.
add_test(NAME arrangement.node
  COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/arrangement_test.mjs ${CMAKE_BINARY_DIR}/web/first-frame.json)

# The build's scripts for Node run from under a package.json of "type": "module".
add_test(NAME node_scripts.under_module_package
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/web/module_folder_test.sh ${NODE_EXECUTABLE}
    $<TARGET_FILE:murvane-script> $<TARGET_FILE:murvane-first-frame>)

# The page in headless Chromium and in headless Firefox ESR, driven by
# puppeteer-core (scripts/setup installs it with npm ci); its first frame must
# match the desktop driver's shot. The site is written again from site.json, with
# a picture changed, to test an update.
foreach(browser chromium firefox)
  add_test(NAME browser.page_${browser}
    COMMAND ${NODE_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/browser_test.mjs ${CMAKE_BINARY_DIR}/site
      ${MURVANE_DESKTOP_DRIVER} ${CMAKE_BINARY_DIR}/web/site.json)
  set_tests_properties(browser.page_${browser} PROPERTIES TIMEOUT 400 RUN_SERIAL ON ENVIRONMENT "MURVANE_BROWSER=${browser}")
endforeach()

# The frame's description: the same bytes from this build as from the desktop's.
add_executable(murvane-frame-states frame_states_main.cpp)
target_link_libraries(murvane-frame-states PRIVATE murvane_web_api)
set_target_properties(murvane-frame-states PROPERTIES SUFFIX .cjs)
target_link_options(murvane-frame-states PRIVATE -sNODERAWFS=1 -sSINGLE_FILE=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
add_test(NAME frame_parity.same_as_desktop
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/frame_parity.sh ${PROJECT_SOURCE_DIR}/build/tests/murvane-frame-states
    ${NODE_EXECUTABLE} $<TARGET_FILE:murvane-frame-states> ${CMAKE_CURRENT_SOURCE_DIR}/frame_states.txt)

# The build's check of the page's cut faces (web/check_cut_faces.py) finds a letter
# a face lacks: the naskh's captions set in the Latin face alone lack their Arabic.
add_test(NAME cut_faces.check_finds_missing_letters
  COMMAND ${FONT_PYTHON} ${PROJECT_SOURCE_DIR}/web/check_cut_faces.py ${CMAKE_BINARY_DIR}/web/first-frame.json
    naskh=${CMAKE_BINARY_DIR}/web/latin.ttf sans=${CMAKE_BINARY_DIR}/web/latin.ttf)
set_tests_properties(cut_faces.check_finds_missing_letters PROPERTIES
  PASS_REGULAR_EXPRESSION "U\\+0627 \"ا\" of the naskh typeface is in none of .*latin.ttf: caption \"[^\"]+\"")
