# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening flags, as Debian builds its own packages with them: asked of
# dpkg-buildflags with every hardening feature on (fortified functions, the strong
# stack protector, format checks, read-only relocations bound at load).
#
# Its flags for optimisation, debug information and file prefixes are left out: the
# build type decides those. A Debug build (the sanitizers' among them) goes without,
# as fortified functions need optimisation and stand in the sanitizers' way.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(hardening_default ON)
else()
  set(hardening_default OFF)
endif()
option(MURVANE_DEBIAN_BUILD_FLAGS "Build with Debian's hardening flags (dpkg-buildflags)" ${hardening_default})

if(MURVANE_DEBIAN_BUILD_FLAGS)
  if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "MURVANE_DEBIAN_BUILD_FLAGS needs dpkg-buildflags (package dpkg-dev)")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g|O.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
    list(APPEND MURVANE_HARDENING_FLAGS ${flags})
  endforeach()
  message(STATUS "Debian's hardening flags: ${MURVANE_HARDENING_FLAGS}")
endif()
