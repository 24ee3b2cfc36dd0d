# STAGE2D_PYTHON3: the Python 3 interpreter that runs http_server.py, as the
# interpreter names itself (a launcher script found on PATH is not what runs).
if(NOT STAGE2D_PYTHON3)
  find_program(_python3 python3 REQUIRED)
  execute_process(COMMAND ${_python3} -c "import sys; print(sys.executable)"
                  OUTPUT_VARIABLE _python3_real OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _python3_rc)
  if(NOT _python3_rc EQUAL 0 OR NOT _python3_real)
    set(_python3_real ${_python3})
  endif()
  set(STAGE2D_PYTHON3 ${_python3_real} CACHE FILEPATH "Python 3 interpreter for the HTTP test server")
endif()
