# folder_library(<name> [LINKS <targets...>])
# makes the static library <name> of every .cpp file in the current folder
# (not below it), with the platform's public headers and the folder itself
# on the include path. Files added to the folder join the library on the
# next configure without an edit here.
function(folder_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC platform_headers ${ARG_LINKS})
  else()
    # A folder with no code yet: an empty target, so that links to it hold.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE platform_headers ${ARG_LINKS})
  endif()
endfunction()

# test_executables(<prefix> LINKS <targets...>)
# makes one test executable of every *_test.cpp in the current folder, each
# linked with GoogleTest and the given targets, with its tests known to CTest.
function(test_executables prefix)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  foreach(src IN LISTS tests)
    get_filename_component(stem "${src}" NAME_WE)
    set(exe "${prefix}_${stem}")
    add_executable(${exe} "${src}")
    target_link_libraries(${exe} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()
