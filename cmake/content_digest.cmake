# Writes the SHA-256 of each of FILES (a list, separated by |) to OUTPUT,
# one line each, and leaves OUTPUT untouched when that text is what it
# holds already. A build step that depends on OUTPUT (restat: it is a
# byproduct of an always-run target) therefore runs again when a file's
# bytes change, even where its time says it is older than what was built
# from it (a file copied with its time kept, unpacked, synced).
#   cmake -DOUTPUT=<file> -DFILES=<a|b|...> -P content_digest.cmake
string(REPLACE "|" ";" files "${FILES}")
set(text "")
foreach(file IN LISTS files)
  file(SHA256 "${file}" hash)
  string(APPEND text "${hash}  ${file}\n")
endforeach()
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
