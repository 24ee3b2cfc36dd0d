# A package whose checksum is not the pinned one stops the fetch with exit status 1
# and a message naming the mismatch, and nothing is extracted.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/better-sqlite3-multiple-ciphers-13.0.3.tgz "not the package")
execute_process(COMMAND ${CMAKE_COMMAND} -E env STAGE2D_DEPS_DIR=${WORK} bash ${SCRIPT}
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT code EQUAL 1)
  message(FATAL_ERROR "exit status ${code}, expected 1\n${out}${err}")
endif()
if(NOT err MATCHES "checksum mismatch" OR NOT err MATCHES "expected sha256")
  message(FATAL_ERROR "no checksum message:\n${err}")
endif()
if(EXISTS ${WORK}/sqlite3mc-2.4.0 OR EXISTS ${WORK}/better-sqlite3-multiple-ciphers-13.0.3.tgz)
  message(FATAL_ERROR "something was extracted or the bad package kept")
endif()
