# Layers the build enforces. A program links every static library it needs, whatever the
# libraries themselves link, and every library has src/ as its include root, so neither
# the linker nor the compiler stops an include that goes the wrong way between layers.
# The build step brix_layers does, with the arrows read from the targets' own link lines:
#
#   - a source of a target may include the headers of the target itself and of the
#     libraries it links, with what those pass on to their users (PUBLIC and INTERFACE
#     links, transitively; a static library's PRIVATE link is passed on for the link alone);
#   - a library's header may include only the headers that the library passes on itself,
#     since its users compile it, inline code and all, without the library's other links.
#
# A header under src/ is a library's when it is in that library's header file set; an
# include of a header that no library lists fails too, as does a cycle of links, and a
# library that reaches a target beyond those brix_limit_links() gives it.
#
# Call brix_check_layers() once every target is defined.

set(BRIX_LAYERS_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake)

# Every target defined in dir and the folders below it.
function(_brix_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _brix_targets_below(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The targets that target links directly, for its sources or for its users, private ones
# included.
function(_brix_links target out)
  get_property(own TARGET ${target} PROPERTY LINK_LIBRARIES)
  get_property(interface TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES)
  set(links "")
  foreach(link IN LISTS own interface)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(TARGET "${link}")
      list(APPEND links ${link})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES links)
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# Every target that target reaches through its links, private ones included.
function(_brix_reached target out)
  set(reached "")
  _brix_links(${target} pending)
  while(pending)
    list(POP_FRONT pending current)
    if(NOT current IN_LIST reached)
      list(APPEND reached ${current})
      _brix_links(${current} links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# Fails the configure when target reaches itself through its links: layers form no cycle,
# though static libraries may.
function(_brix_refuse_cycle target)
  _brix_reached(${target} reached)
  if(target IN_LIST reached)
    message(FATAL_ERROR "${target} reaches itself through its links: layers form no cycle")
  endif()
endfunction()

# Keeps what a library links, directly or through its links, to the targets listed: a layer
# that must stay free of the platform (its sound, its signals) says so here, and the
# configure fails once it reaches anything else.
function(brix_limit_links target)
  set_property(TARGET ${target} PROPERTY BRIX_LINKS_ALLOWED ${ARGN})
endfunction()

function(_brix_refuse_unlisted_links target)
  get_property(limited TARGET ${target} PROPERTY BRIX_LINKS_ALLOWED SET)
  if(NOT limited)
    return()
  endif()
  get_property(allowed TARGET ${target} PROPERTY BRIX_LINKS_ALLOWED)
  _brix_reached(${target} reached)
  foreach(link IN LISTS reached)
    if(NOT link IN_LIST allowed)
      string(REPLACE ";" " " listed "${allowed}")
      message(FATAL_ERROR "${target} reaches ${link} through its links, but may link only: ${listed}")
    endif()
  endforeach()
endfunction()

# target and the targets it passes on to its users, transitively.
function(_brix_passed_on target out)
  set(passed_on "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(NOT current IN_LIST passed_on)
      list(APPEND passed_on ${current})
      get_property(interface TARGET ${current} PROPERTY INTERFACE_LINK_LIBRARIES)
      foreach(link IN LISTS interface)
        # A $<LINK_ONLY:...> link is no target, so it is left out here.
        if(TARGET "${link}")
          list(APPEND pending ${link})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${out} ${passed_on} PARENT_SCOPE)
endfunction()

# The files of the project among paths, relative to the project's folder; relative paths
# are taken from base.
function(_brix_project_files base out)
  set(files "")
  foreach(path IN LISTS ARGN)
    get_filename_component(path "${path}" ABSOLUTE BASE_DIR "${base}")
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE in_project)
    if(in_project AND path MATCHES "\\.(c|cc|cpp|cxx|h|hh|hpp)$")
      file(RELATIVE_PATH file ${PROJECT_SOURCE_DIR} "${path}")
      list(APPEND files ${file})
    endif()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The items as bracket arguments, for a script to read back whatever they hold.
function(_brix_bracketed out)
  set(bracketed "")
  foreach(item IN LISTS ARGN)
    string(APPEND bracketed " [==[${item}]==]")
  endforeach()
  set(${out} "${bracketed}" PARENT_SCOPE)
endfunction()

# One target's part of the manifest: its files, and the targets whose headers its sources
# and its headers may include.
function(_brix_manifest_of target sources headers out)
  _brix_passed_on(${target} passes_on)
  set(may_include ${passes_on})
  get_property(links TARGET ${target} PROPERTY LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(TARGET "${link}")
      _brix_passed_on(${link} passed_on)
      list(APPEND may_include ${passed_on})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES may_include)
  # Only the headers that the target's users see are held to what it passes on.
  get_property(interface_sets TARGET ${target} PROPERTY INTERFACE_HEADER_SETS)
  if("HEADERS" IN_LIST interface_sets)
    set(headers_are_public TRUE)
  else()
    set(headers_are_public FALSE)
  endif()
  set(part "list(APPEND targets [==[${target}]==])\n")
  foreach(name IN ITEMS sources headers may_include passes_on)
    _brix_bracketed(items ${${name}})
    string(APPEND part "set([==[${name}_${target}]==]${items})\n")
  endforeach()
  string(APPEND part "set([==[headers_are_public_${target}]==] ${headers_are_public})\n")
  set(${out} "${part}" PARENT_SCOPE)
endfunction()

# Writes the manifest of every target's files and of what each may include, and adds the
# step brix_layers, which every target's build waits for.
function(brix_check_layers)
  _brix_targets_below(${PROJECT_SOURCE_DIR} all_targets)
  set(manifest "set(root [==[${PROJECT_SOURCE_DIR}]==])\n")
  string(APPEND manifest "set(include_root [==[${PROJECT_SOURCE_DIR}/src]==])\n")
  set(checked "")
  set(depends "")
  foreach(target IN LISTS all_targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_property(sources TARGET ${target} PROPERTY SOURCES)
    get_property(headers TARGET ${target} PROPERTY HEADER_SET)
    _brix_project_files(${source_dir} sources ${sources})
    _brix_project_files(${source_dir} headers ${headers})
    if(NOT sources AND NOT headers)
      continue()
    endif()
    _brix_refuse_cycle(${target})
    _brix_refuse_unlisted_links(${target})
    foreach(header IN LISTS headers)
      if(DEFINED owner_of_${header})
        message(FATAL_ERROR "${header} is in the header sets of both "
                            "${owner_of_${header}} and ${target}")
      endif()
      set(owner_of_${header} ${target})
      string(APPEND manifest "set([==[owner_of_${header}]==] [==[${target}]==])\n")
    endforeach()
    _brix_manifest_of(${target} "${sources}" "${headers}" part)
    string(APPEND manifest "${part}")
    list(APPEND checked ${target})
    foreach(file IN LISTS sources headers)
      list(APPEND depends ${PROJECT_SOURCE_DIR}/${file})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES depends)

  set(manifest_file ${PROJECT_BINARY_DIR}/layers/manifest.cmake)
  set(stamp ${PROJECT_BINARY_DIR}/layers/checked)
  file(GENERATE OUTPUT ${manifest_file} CONTENT "${manifest}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest_file} -DSTAMP=${stamp}
            -P ${BRIX_LAYERS_CHECK_SCRIPT}
    DEPENDS ${BRIX_LAYERS_CHECK_SCRIPT} ${manifest_file} ${depends}
    COMMENT "Checking the includes against the layers"
    VERBATIM)
  add_custom_target(brix_layers ALL DEPENDS ${stamp})
  foreach(target IN LISTS checked)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(${target} brix_layers)
    endif()
  endforeach()
endfunction()
