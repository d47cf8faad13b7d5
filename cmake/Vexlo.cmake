# Helpers shared by the subsystem folders.
#
# A subsystem is one static library built from one or more folders of the
# source tree. Each folder adds its own sources with vexlo_add_sources(), so
# that folders can be filled independently of each other.

# vexlo_subsystem(<target> DEPENDS <targets...>)
function(vexlo_subsystem target)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  add_library(${target} STATIC)
  # Keeps a subsystem whose folders hold only headers (or nothing yet) a
  # valid library.
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/EmptyUnit.cpp)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
endfunction()

# vexlo_add_sources(<target>): adds every .cpp and .h of the calling folder.
function(vexlo_add_sources target)
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  target_sources(${target} PRIVATE ${sources})
endfunction()

# vexlo_test_suite(<name> LIBS <targets...> [ENVIRONMENT <VAR=value...>]): one
# GoogleTest executable built from every .cpp of the calling folder, its cases
# registered with CTest, each run with the given environment.
function(vexlo_test_suite name)
  cmake_parse_arguments(ARG "" "" "LIBS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()  # a subsystem whose tests are not written yet
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main
                        GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # g++ 12 at -O2 reports impossible sizes inside std::string and std::vector
  # copies that tests inline heavily (known false positives of that release);
  # the libraries keep both checks.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${name} PRIVATE -Wno-restrict -Wno-stringop-overflow)
  endif()
  # One CTest test per GoogleTest suite, listed when ctest starts.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(VEXLO_GTEST_EXE \"$<TARGET_FILE:${name}>\")
set(VEXLO_GTEST_PREFIX \"${name}\")
set(VEXLO_GTEST_TIMEOUT 300)
set(VEXLO_GTEST_ENVIRONMENT \"${ARG_ENVIRONMENT}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/GTestSuites.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# vexlo_use_allocation_counter(<test target>): links the test allocation
# counter (tests/TestSupport/AllocationCounter.h) into a test binary, so that
# its tests can count heap traffic and mutex locking per thread.
function(vexlo_use_allocation_counter target)
  if(TARGET ${target})
    target_link_libraries(${target} PRIVATE VexloAllocationCounter)
  endif()
endfunction()
