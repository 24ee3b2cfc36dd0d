# Locates the CPython 2.7.18 build that the game core embeds.
#
# Looked for, in this order:
#   1. PYTHON27_ROOT (cache variable or environment variable): a prefix holding
#      include/python2.7/Python.h and lib/libpython2.7.so
#   2. pyenv: "$(pyenv root)/versions/2.7.18", or ~/.pyenv/versions/2.7.18
#   3. python2.7-config on PATH (its --prefix)
#
# Defines the imported target Python27::Python and the variables
# PYTHON27_PREFIX, PYTHON27_EXECUTABLE, PYTHON27_STDLIB (the lib/python2.7 folder),
# PYTHON27_DYNLOAD (lib/python2.7/lib-dynload) and PYTHON27_LIBDIR.

set(_py27_candidates "")
set(_py27_tried "")

if(PYTHON27_ROOT)
  list(APPEND _py27_candidates "${PYTHON27_ROOT}")
elseif(DEFINED ENV{PYTHON27_ROOT})
  list(APPEND _py27_candidates "$ENV{PYTHON27_ROOT}")
endif()

find_program(_py27_pyenv pyenv)
if(_py27_pyenv)
  execute_process(COMMAND "${_py27_pyenv}" root OUTPUT_VARIABLE _py27_pyenv_root
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(_py27_pyenv_root)
    list(APPEND _py27_candidates "${_py27_pyenv_root}/versions/2.7.18")
  endif()
endif()
if(DEFINED ENV{HOME})
  list(APPEND _py27_candidates "$ENV{HOME}/.pyenv/versions/2.7.18")
endif()

find_program(_py27_config python2.7-config)
if(_py27_config)
  execute_process(COMMAND "${_py27_config}" --prefix OUTPUT_VARIABLE _py27_cfg_prefix
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _py27_cfg_rc)
  if(_py27_cfg_rc EQUAL 0 AND _py27_cfg_prefix)
    list(APPEND _py27_candidates "${_py27_cfg_prefix}")
  endif()
endif()

set(PYTHON27_PREFIX "")
foreach(_p IN LISTS _py27_candidates)
  list(APPEND _py27_tried "${_p}")
  if(EXISTS "${_p}/include/python2.7/Python.h" AND EXISTS "${_p}/lib/libpython2.7.so")
    set(PYTHON27_PREFIX "${_p}")
    break()
  endif()
endforeach()

if(NOT PYTHON27_PREFIX)
  string(REPLACE ";" "\n    " _py27_list "${_py27_tried}")
  message(FATAL_ERROR
    "CPython 2.7.18 with its shared library was not found.\n"
    "Looked for include/python2.7/Python.h and lib/libpython2.7.so under:\n"
    "    ${_py27_list}\n"
    "(from PYTHON27_ROOT, then pyenv's versions/2.7.18, then python2.7-config --prefix).\n"
    "Set -DPYTHON27_ROOT=/path/to/python2.7 prefix.")
endif()

set(PYTHON27_EXECUTABLE "${PYTHON27_PREFIX}/bin/python2.7")
set(PYTHON27_LIBDIR "${PYTHON27_PREFIX}/lib")
set(PYTHON27_STDLIB "${PYTHON27_PREFIX}/lib/python2.7")
set(PYTHON27_DYNLOAD "${PYTHON27_STDLIB}/lib-dynload")
message(STATUS "CPython 2.7: ${PYTHON27_PREFIX}")

if(NOT TARGET Python27::Python)
  add_library(Python27::Python SHARED IMPORTED)
  set_target_properties(Python27::Python PROPERTIES
    IMPORTED_LOCATION "${PYTHON27_LIBDIR}/libpython2.7.so"
    IMPORTED_SONAME "libpython2.7.so.1.0"
    INTERFACE_INCLUDE_DIRECTORIES "${PYTHON27_PREFIX}/include/python2.7")
endif()
