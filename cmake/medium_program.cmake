# medium_program(<target>): the executable goes on the medium and runs on
# machines that were not the build machine. The C++ runtime goes into it,
# so that it needs at start only the C library (with its libm, libpthread,
# libdl), libgcc_s and the X libraries every desktop has.
function(medium_program target)
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed)
endfunction()
