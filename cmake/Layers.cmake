# The layer check (ARCHITECTURE.md, "Keeping the layers"): a test that fails
# when a target includes a header of a library it does not link, or when
# targets link in a circle other than the one named. Configuring writes the
# link graph; cmake/CheckLayers.cmake reads the sources when the test runs,
# so an edited include is caught without configuring again.

# Every target this project defines, folder by folder.
function(lorewright_project_targets result directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    lorewright_project_targets(below ${subdirectory})
    list(APPEND targets ${below})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

# lorewright_add_layer_check([KNOWN_CIRCLE <targets...>])
# Called last, when every target exists.
function(lorewright_add_layer_check)
  cmake_parse_arguments(ARG "" "" "KNOWN_CIRCLE" ${ARGN})
  lorewright_project_targets(all_targets ${PROJECT_SOURCE_DIR})
  set(targets)
  foreach(target IN LISTS all_targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "UTILITY")
      list(APPEND targets ${target})
    endif()
  endforeach()

  set(graph "set(targets \"${targets}\")\nset(known_circle \"${ARG_KNOWN_CIRCLE}\")\n")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(source_dir ${target} SOURCE_DIR)
    # Sources, relative to the root; generated ones are not ours to check.
    get_target_property(listed ${target} SOURCES)
    if(NOT listed)
      set(listed)
    endif()
    set(sources)
    foreach(source IN LISTS listed)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source}" NORMALIZE inside)
      if(inside)
        file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${source})
        list(APPEND sources ${source})
      endif()
    endforeach()
    # What it links, and what it hands on to its users (its PUBLIC and
    # INTERFACE links; a static library's PRIVATE ones come as LINK_ONLY).
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    if(type STREQUAL "INTERFACE_LIBRARY")
      set(links ${interface})
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    set(usage)
    foreach(link IN LISTS interface)
      if(link IN_LIST targets)
        list(APPEND usage ${link})
      endif()
    endforeach()
    set(own_links)
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link IN_LIST targets)
        list(APPEND own_links ${link})
      endif()
    endforeach()
    string(APPEND graph "set(type_${target} ${type})\nset(sources_${target} \"${sources}\")\n"
                        "set(links_${target} \"${own_links}\")\nset(usage_${target} \"${usage}\")\n")
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/LayerGraph.cmake "${graph}")

  add_test(NAME Layers.IncludesFollowTheLinks
           COMMAND ${CMAKE_COMMAND} -DGRAPH=${PROJECT_BINARY_DIR}/LayerGraph.cmake -DROOT=${PROJECT_SOURCE_DIR}
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
  set_tests_properties(Layers.IncludesFollowTheLinks PROPERTIES LABELS headless)
endfunction()
