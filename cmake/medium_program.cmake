# medium_program(<target>): the executable goes on the medium and runs on
# machines that were not the build machine. The C++ runtime goes into it,
# so that it needs at start only the C library (with its libm, libpthread,
# libdl), libgcc_s and the X libraries every desktop has.
#
# Linked by lld (the portable build, which makes the medium's programs), the
# functions the launcher runs at start (cmake/startup-order.txt, written by
# scripts/startup-order.sh from a trace of a start) are laid out together,
# first, so that a start from a disc reads its code in few reads instead of
# a page here and there across all of it. LAUNCHER_STARTUP_TRACE builds the
# instrumented launcher that the script traces.
option(LAUNCHER_STARTUP_TRACE "Instrument the launcher to trace its start-up (scripts/startup-order.sh)" OFF)
if(LAUNCHER_STARTUP_TRACE)
  add_compile_options(-finstrument-functions-after-inlining)
endif()
set(startup_order "${CMAKE_CURRENT_LIST_DIR}/startup-order.txt")
# Each function in a section of its own, which the linker can place.
set(startup_ordered OFF)
if(CMAKE_EXE_LINKER_FLAGS MATCHES "fuse-ld=lld" AND NOT LAUNCHER_STARTUP_TRACE)
  set(startup_ordered ON)
  add_compile_options(-ffunction-sections)
endif()

function(medium_program target)
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed)
  if(LAUNCHER_STARTUP_TRACE AND target STREQUAL launcher)
    target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tools/startup_order/startup_trace.c")
  elseif(target STREQUAL launcher AND startup_ordered)
    target_link_options(${target} PRIVATE "-Wl,--symbol-ordering-file=${startup_order}"
                        -Wl,--no-warn-symbol-ordering)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${startup_order}")
  endif()
endfunction()
