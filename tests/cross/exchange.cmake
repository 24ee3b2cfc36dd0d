# WRITER writes FILE, READER checks it (either may be a command list with an
# emulator in front). Fails with what the reader said.
separate_arguments(_writer UNIX_COMMAND "${WRITER}")
separate_arguments(_reader UNIX_COMMAND "${READER}")
file(REMOVE ${FILE})
execute_process(COMMAND ${_writer} write ${FILE} RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "writing ${FILE} failed (${code}): ${err}")
endif()
execute_process(COMMAND ${_reader} check ${FILE} RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the file written by ${WRITER} does not check out with ${READER} (${code}): ${err}")
endif()
