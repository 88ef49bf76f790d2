# The step of brix_layers (see BrixLayers.cmake): reads the quoted includes of every file
# in the manifest, shows each one that names a header under src/ which the file may not
# include, and fails if there is any; otherwise it touches the stamp.
#   cmake -DMANIFEST=<manifest.cmake> -DSTAMP=<file> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)
include(${MANIFEST})

set(include_line "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
set(violations 0)

# The header under src/ that an include in file names, as a path relative to the root, or
# nothing for any other file. As the compiler does, it looks beside the file first.
function(header_named file included out)
  set(${out} "" PARENT_SCOPE)
  get_filename_component(folder "${root}/${file}" DIRECTORY)
  foreach(base IN ITEMS "${folder}" "${include_root}")
    get_filename_component(path "${base}/${included}" ABSOLUTE)
    if(EXISTS "${path}")
      cmake_path(IS_PREFIX include_root "${path}" under_src)
      if(under_src)
        file(RELATIVE_PATH header "${root}" "${path}")
        set(${out} "${header}" PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
endfunction()

# Counts and shows each include of file that goes against the layers: the file may include
# the headers of the targets in allowed; reason says why any other is refused.
function(check_file file allowed reason)
  file(STRINGS "${root}/${file}" lines REGEX "${include_line}")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "${include_line}" _ "${line}")
    set(included "${CMAKE_MATCH_1}")
    header_named("${file}" "${included}" header)
    if(header STREQUAL "")
      continue()
    endif()
    if(NOT DEFINED "owner_of_${header}")
      message("${file}: \"${included}\" is in no library's header set")
    elseif(NOT "${owner_of_${header}}" IN_LIST allowed)
      message("${file}: \"${included}\" is a header of ${owner_of_${header}}, ${reason}")
    else()
      continue()
    endif()
    math(EXPR violations "${violations} + 1")
  endforeach()
  set(violations ${violations} PARENT_SCOPE)
endfunction()

foreach(target IN LISTS targets)
  foreach(source IN LISTS "sources_${target}")
    check_file("${source}" "${may_include_${target}}" "which ${target} does not link")
  endforeach()
  if(headers_are_public_${target})
    set(allowed "${passes_on_${target}}")
    set(reason "which ${target} does not pass on to its users (a PUBLIC link)")
  else()
    set(allowed "${may_include_${target}}")
    set(reason "which ${target} does not link")
  endif()
  foreach(header IN LISTS "headers_${target}")
    check_file("${header}" "${allowed}" "${reason}")
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "The includes above (${violations}) go against the layers: a file may "
                      "include the headers of its target and of the libraries that the target "
                      "links (see cmake/BrixLayers.cmake)")
endif()
file(TOUCH "${STAMP}")
