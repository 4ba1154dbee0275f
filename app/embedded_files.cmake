# SPDX-License-Identifier: GPL-3.0-or-later
# The files the window carries, embedded with Qt's resource compiler: a target of
# their own, linked only by the programs and tests that draw or play them. A
# folder with none of its files stops the build: a game without its pictures or
# sounds would start and show or play nothing.
#   murvane_embed(TARGET FOLDER MAKER PATTERN...) puts FOLDER's files matching the
#   patterns under :/FOLDER/; MAKER says how they are made when they are missing.
function(murvane_embed target folder maker)
  set(dir ${PROJECT_SOURCE_DIR}/window/${folder})
  list(TRANSFORM ARGN PREPEND ${dir}/ OUTPUT_VARIABLE patterns)
  file(GLOB files CONFIGURE_DEPENDS ${patterns})
  if(NOT files)
    message(FATAL_ERROR "window/${folder}/ holds none of its files: ${maker}")
  endif()
  add_library(${target} STATIC)
  qt_add_resources(${target} ${folder} PREFIX "/${folder}" BASE ${dir} FILES ${files})
  target_link_libraries(${target} PUBLIC Qt6::Core)
endfunction()

# Every file the definition names is checked again at start (missing_picture_files).
murvane_embed(murvane_pictures pictures "run the picture maker (tools/picturemaker)" *.jpg *.gif *.ico)
# A test checks that every sound cue has its file in the one format the player takes.
murvane_embed(murvane_sounds sounds "run tools/soundmaker/make-sounds" *.wav)
