# Compiling resource scripts and embedding the result.
#
# add_embedded_resources(<target> <script.rc> INCLUDE <dirs...> DEPENDS <files...>)
# compiles the script with llvm-rc (which preprocesses it with clang) into
# <target>.res in the build tree, and makes <target> an object library whose
# one object carries those bytes between the symbols module_resources_begin
# and module_resources_end. Linking that object into an executable gives the
# executable its resources; the kernel finds them through those symbols.
# Beside them goes the .res file's index (cmake/resource_index.cmake,
# between module_resource_index_begin and module_resource_index_end), made
# from the .res at build time, so that finding a resource reads neither the
# .res nor any resource's data but the one asked for. 64 KB of nothing
# follow the .res: a read of the data after it (the index, constants of the
# program) reads a window around what it reads, which then ends before the
# last resource's pages.
#
# llvm-rc reads any argument that starts with a slash as an option, so an
# absolute script path such as /check/... would be taken for "/C heck/...";
# "--" ends the options before the script's path. The values of /I and /FO
# are separate arguments and are safe. Scripts are read as UTF-8 (/C 65001),
# so that translated texts are written as they read.

find_program(LLVM_RC NAMES llvm-rc llvm-rc-14 REQUIRED)
find_program(RC_CLANG NAMES clang clang-14 REQUIRED)
set(resource_index_script "${CMAKE_CURRENT_LIST_DIR}/resource_index.cmake")

function(add_embedded_resources target script)
  cmake_parse_arguments(ARG "" "" "INCLUDE;DEPENDS" ${ARGN})
  set(res "${CMAKE_CURRENT_BINARY_DIR}/${target}.res")
  set(includes "")
  foreach(dir IN LISTS ARG_INCLUDE)
    list(APPEND includes /I "${dir}")
  endforeach()
  get_filename_component(clang_dir "${RC_CLANG}" DIRECTORY)
  add_custom_command(
    OUTPUT "${res}"
    COMMAND ${CMAKE_COMMAND} -E env "PATH=${clang_dir}:$ENV{PATH}"
            "${LLVM_RC}" /C 65001 ${includes} /FO "${res}" -- "${script}"
    DEPENDS "${script}" ${ARG_DEPENDS}
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  # file(CONFIGURE) writes the assembler file only when its text changed, so
  # that configuring again does not rebuild and relink everything that embeds
  # the resources.
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/${target}_embed.S")
  string(CONCAT asm_text
    "    .section .rodata.module_resources,\"a\"\n"
    "    .balign 16\n"
    "    .globl module_resources_begin\n"
    "module_resources_begin:\n"
    "    .incbin \"${res}\"\n"
    "    .globl module_resources_end\n"
    "module_resources_end:\n"
    "    .balign 4096\n"
    "    .skip 65536\n"
    "    .section .note.GNU-stack,\"\",@progbits\n")
  file(CONFIGURE OUTPUT "${asm}" CONTENT "${asm_text}")
  set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${res}")
  set(index "${CMAKE_CURRENT_BINARY_DIR}/${target}_index.S")
  add_custom_command(
    OUTPUT "${index}"
    COMMAND ${CMAKE_COMMAND} "-DRES=${res}" "-DOUT=${index}" -P "${resource_index_script}"
    DEPENDS "${res}" "${resource_index_script}"
    COMMENT "Indexing resources ${target}.res"
    VERBATIM)
  add_library(${target} OBJECT "${asm}" "${index}")
  add_custom_target(${target}_res DEPENDS "${res}")
  add_dependencies(${target} ${target}_res)
endfunction()
