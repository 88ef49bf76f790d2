# The flags Debian builds its packages with, as dpkg-buildflags gives them with every
# hardening feature asked for: fortified functions (-D_FORTIFY_SOURCE=2), the stack
# protector, full RELRO with immediate binding (-z relro -z now); PIE is the compiler's
# default. dpkg-buildflags also honours the DEB_*FLAGS_APPEND and DEB_BUILD_OPTIONS a
# builder sets. Left to the build type: the optimisation and debugging flags; left out: the
# path maps of reproducible builds, which would take the source folder's path out of the
# debugging information and keep every worktree apart in the compiler cache.
function(brix_add_debian_build_flags)
  find_program(BRIX_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT BRIX_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "BRIX_HARDENING needs dpkg-buildflags, from Debian's dpkg-dev")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
              "DEB_CXXFLAGS_MAINT_STRIP=-g -O2" ${BRIX_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(${kind} UNIX_COMMAND "${flags}")
  endforeach()
  string(JOIN " " shown ${CPPFLAGS} ${CXXFLAGS} ${LDFLAGS})
  message(STATUS "Debian's build flags: ${shown}")
  add_compile_options(${CPPFLAGS} ${CXXFLAGS})
  add_link_options(${LDFLAGS})
endfunction()
