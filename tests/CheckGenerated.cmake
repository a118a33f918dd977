# Runs a content generator into a scratch folder and fails when a file it writes differs from the one the game
# ships, or is missing there: the shipped content must be what its tool makes.
#   TOOL  the generator      FLAG  its output option      OUT  scratch folder
#   MADE  where inside OUT the files land                  SHIPPED  the content folder they must match
#   NEEDS optional shipped content folder the made files refer to, copied into OUT first (not compared)
file(REMOVE_RECURSE "${OUT}")
if(NEEDS)
  file(COPY "${NEEDS}" DESTINATION "${OUT}")
endif()
execute_process(COMMAND "${TOOL}" "${FLAG}" "${OUT}" RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed (${rc})")
endif()
file(GLOB_RECURSE made RELATIVE "${OUT}/${MADE}" "${OUT}/${MADE}/*")
list(LENGTH made count)
if(count EQUAL 0)
  message(FATAL_ERROR "${TOOL} wrote nothing into ${OUT}/${MADE}")
endif()
foreach(f IN LISTS made)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/${MADE}/${f}" "${SHIPPED}/${f}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${SHIPPED}/${f} is not what ${TOOL} makes; run it again and commit the result")
  endif()
endforeach()
message(STATUS "${count} files match ${SHIPPED}")
