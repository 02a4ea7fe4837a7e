# folder_library(<name> [PUBLIC_HEADERS] [LINKS <targets...>]
#                [INTERNALS <folder libraries...>])
# makes the static library <name> of every .cpp file in the current folder
# (not below it). Its code sees the platform's public headers
# (platform/include), its own folder, and the headers of what it links.
# Files added to the folder join the library on the next configure without
# an edit here.
#
# A folder's headers are its own: a target that links <name> sees the
# public headers only. Two ways make them visible, each a deliberate act:
# - PUBLIC_HEADERS: the folder's headers are its interface, a declared
#   seam (the display contract, a backend that is one header, the backend
#   table, the resource byte reader, the launcher dialog). They are seen by
#   whoever links <name>, and so are those of its LINKS, which its headers
#   may name.
# - <name>_internals, made for every folder: the folder's headers, the
#   library and everything it links and sees. The layer's folders that
#   build on another's internals name it with INTERNALS (linked privately,
#   so the view goes no further); tests link them through
#   platform_internals (tests/CMakeLists.txt).
# Without PUBLIC_HEADERS the LINKS are private: linked with <name>, their
# headers are not passed on.
function(folder_library name)
  cmake_parse_arguments(ARG "PUBLIC_HEADERS" "" "LINKS;INTERNALS" ${ARGN})
  set(internals "")
  foreach(lib IN LISTS ARG_INTERNALS)
    list(APPEND internals ${lib}_internals)
  endforeach()
  if(ARG_PUBLIC_HEADERS)
    set(own PUBLIC)
  else()
    set(own PRIVATE)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} ${own} "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC platform_headers)
    if(ARG_LINKS)
      target_link_libraries(${name} ${own} ${ARG_LINKS})
    endif()
    if(internals)
      target_link_libraries(${name} PRIVATE ${internals})
    endif()
  else()
    # A folder of headers alone: an interface target, so that links to it hold.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE platform_headers ${ARG_LINKS} ${internals})
  endif()
  add_library(${name}_internals INTERFACE)
  target_include_directories(${name}_internals INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name}_internals INTERFACE ${name} ${ARG_LINKS} ${internals})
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
