# Configures the project with BUILD_TESTING off in a folder of its own,
# with GoogleTest and Google Benchmark made unfindable, and checks that the
# launcher, the demo programs and the developer tools are there to build
# and that no test or benchmark is. Run by CTest:
#   cmake -DSOURCE=<source dir> -DBINARY=<scratch folder> -DCC=<c compiler>
#         -DCXX=<c++ compiler> -P configure_without_tests.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${BINARY}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${BINARY}" -G Ninja -DBUILD_TESTING=OFF
          -DCMAKE_C_COMPILER=${CC} -DCMAKE_CXX_COMPILER=${CXX}
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring without the test libraries failed:\n${out}")
endif()
execute_process(COMMAND ninja -C "${BINARY}" -t targets all
                RESULT_VARIABLE status OUTPUT_VARIABLE targets ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "listing the targets failed:\n${err}")
endif()
foreach(wanted IN ITEMS app/launcher demo/demo_setup demo/demo_patch tools/resinfo/resinfo)
  if(NOT targets MATCHES "(^|\n)${wanted}:")
    message(FATAL_ERROR "the build without tests has no ${wanted}")
  endif()
endforeach()
if(targets MATCHES "(^|\n)(tests|bench)/")
  string(REGEX MATCH "(^|\n)(tests|bench)/[^:]*" first "${targets}")
  message(FATAL_ERROR "the build without tests still builds ${first}")
endif()
file(REMOVE_RECURSE "${BINARY}")
