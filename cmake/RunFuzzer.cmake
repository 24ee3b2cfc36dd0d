# Runs one libFuzzer target for SECONDS seconds over a fresh corpus folder,
# seeded from SEED when it is given.
file(MAKE_DIRECTORY "${CORPUS}")
set(_dirs "${CORPUS}")
if(SEED AND EXISTS "${SEED}")
  list(APPEND _dirs "${SEED}")
endif()
execute_process(COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
                        -print_final_stats=1 ${_dirs}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzzer ${FUZZER} failed with ${rc}")
endif()
