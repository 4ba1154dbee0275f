# SPDX-License-Identifier: GPL-3.0-or-later
# The sounds of the game, embedded with Qt's resource compiler under :/sounds/.
# The sound maker (tools/soundmaker/make-sounds) writes them; a test checks that
# every cue has its file in the one format the player takes.
set(sound_dir ${PROJECT_SOURCE_DIR}/window/sounds)
file(GLOB sound_files CONFIGURE_DEPENDS ${sound_dir}/*.wav)
if(NOT sound_files)
  message(FATAL_ERROR "window/sounds/ holds no sounds: run tools/soundmaker/make-sounds")
endif()
add_library(murvane_sounds STATIC)
qt_add_resources(murvane_sounds "sounds" PREFIX "/sounds" BASE ${sound_dir} FILES ${sound_files})
target_link_libraries(murvane_sounds PUBLIC Qt6::Core)
