# The pictures the window definition carries, embedded with Qt's resource compiler
# under :/pictures/. A build without them would start a window that draws nothing,
# so every file the definition names must be here (checked again at start).
set(picture_dir ${PROJECT_SOURCE_DIR}/window/pictures)
file(GLOB picture_files CONFIGURE_DEPENDS ${picture_dir}/*.jpg ${picture_dir}/*.gif ${picture_dir}/*.ico)
if(NOT picture_files)
  message(FATAL_ERROR "window/pictures/ holds no pictures: run the picture maker (tools/picturemaker)")
endif()
add_library(murvane_pictures STATIC)
qt_add_resources(murvane_pictures "pictures" PREFIX "/pictures" BASE ${picture_dir} FILES ${picture_files})
target_link_libraries(murvane_pictures PUBLIC Qt6::Core)
