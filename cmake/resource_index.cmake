# Writes the index of a compiled .res file as an assembler source, so that a
# program finds its resources without reading the .res itself:
#   cmake -DRES=<file.res> -DOUT=<index.S> -P resource_index.cmake
#
# The index lies between the symbols module_resource_index_begin and
# module_resource_index_end (little-endian, every record on four bytes):
#   u32 count, then per entry of the .res, in its order:
#     u32 header_size   the entry's header (DataSize first), copied after
#     u32 data_at       where its data lies: an offset into the .res, or,
#                       with bit 31 set, into the index (a copy)
#     the header's bytes
#   then the copies of the small entries' data, each on four bytes.
# Small entries (at most kSmall bytes: the dialogs, strings, icons, cursors
# and version blocks) are copied, so that what a program reads at start lies
# together; the pictures are left where they are, in the .res, whose bytes
# stay as the resource compiler made them. Only the entries' headers are
# read here, and the small entries' data.
cmake_minimum_required(VERSION 3.16)
set(kSmall 8192)

# The unsigned little-endian number of SIZE bytes at OFFSET of the .res.
function(read_number offset size out)
  file(READ "${RES}" hex OFFSET ${offset} LIMIT ${size} HEX)
  string(LENGTH "${hex}" length)
  math(EXPR want "${size} * 2")
  if(NOT length EQUAL want)
    message(FATAL_ERROR "${RES}: cut short at offset ${offset}")
  endif()
  set(value "")
  foreach(i RANGE 0 ${size})
    if(i LESS size)
      math(EXPR at "${i} * 2")
      string(SUBSTRING "${hex}" ${at} 2 byte)
      set(value "${byte}${value}")
    endif()
  endforeach()
  math(EXPR value "0x${value}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# ".byte 0x..,..." lines of the hex text, sixteen bytes a line.
function(bytes_of hex out)
  string(LENGTH "${hex}" n)
  set(lines "")
  set(i 0)
  while(i LESS n)
    string(SUBSTRING "${hex}" ${i} 32 chunk)
    string(REGEX REPLACE "(..)" "0x\\1," chunk "${chunk}")
    string(REGEX REPLACE ",$" "" chunk "${chunk}")
    string(APPEND lines "    .byte ${chunk}\n")
    math(EXPR i "${i} + 32")
  endwhile()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

file(SIZE "${RES}" res_size)
set(records "")
set(copies "")
set(count 0)
set(copy_entries "")
set(at 0)
while(at LESS res_size)
  read_number(${at} 4 data_size)
  math(EXPR size_at "${at} + 4")
  read_number(${size_at} 4 header_size)
  math(EXPR data_at "${at} + ${header_size}")
  math(EXPR end "${data_at} + ${data_size}")
  if(header_size LESS 32 OR end GREATER res_size)
    message(FATAL_ERROR "${RES}: no well-formed entry at offset ${at}")
  endif()
  file(READ "${RES}" header OFFSET ${at} LIMIT ${header_size} HEX)
  bytes_of("${header}" header_lines)
  if(data_size LESS_EQUAL kSmall)
    list(APPEND copy_entries "${count}:${data_at}:${data_size}")
    set(where "copy_${count} - module_resource_index_begin + 0x80000000")
  else()
    set(where ${data_at})
  endif()
  string(APPEND records "    .long ${header_size}\n    .long ${where}\n${header_lines}")
  math(EXPR count "${count} + 1")
  math(EXPR at "(${end} + 3) / 4 * 4")
endwhile()

foreach(copy IN LISTS copy_entries)
  string(REPLACE ":" ";" fields "${copy}")
  list(GET fields 0 number)
  list(GET fields 1 data_at)
  list(GET fields 2 data_size)
  string(APPEND copies "    .balign 4\ncopy_${number}:\n")
  if(data_size GREATER 0)
    file(READ "${RES}" data OFFSET ${data_at} LIMIT ${data_size} HEX)
    bytes_of("${data}" data_lines)
    string(APPEND copies "${data_lines}")
  endif()
endforeach()

file(WRITE "${OUT}.tmp"
  "/* Written by cmake/resource_index.cmake from the .res; not to be edited. */\n"
  "    .section .rodata.module_resource_index,\"a\"\n"
  "    .balign 16\n"
  "    .globl module_resource_index_begin\n"
  "module_resource_index_begin:\n"
  "    .long ${count}\n"
  "${records}"
  "${copies}"
  "    .globl module_resource_index_end\n"
  "module_resource_index_end:\n"
  "    .section .note.GNU-stack,\"\",@progbits\n")
file(RENAME "${OUT}.tmp" "${OUT}")
