# The sanitizer builds (make test, make tsan) and the release build (make run,
# make bench) compile sources in unity batches: most of a cold build goes to
# parsing the same heavy headers again for every file.
#
# A file whose file-local names or macros clash with another file of its
# target compiles on its own: list it in cmake/UnityExcluded.txt (path from
# the tree's top, one per line). A clash shows as "redefinition of ...
# {anonymous}" or an ambiguous call in a unity_N_cxx.cxx unit.

function(vexlo_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    vexlo_collect_targets(${child} child_targets)
    list(APPEND targets ${child_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(vexlo_apply_unity_exclusions)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/UnityExcluded.txt listed REGEX "^[^#]")
  set(excluded "")
  foreach(path IN LISTS listed)
    string(STRIP "${path}" path)
    list(APPEND excluded ${PROJECT_SOURCE_DIR}/${path})
  endforeach()
  vexlo_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(IS_ABSOLUTE "${source}")
        set(full "${source}")
      else()
        set(full "${source_dir}/${source}")
      endif()
      cmake_path(NORMAL_PATH full)
      if(full IN_LIST excluded)
        set_source_files_properties(${full} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
