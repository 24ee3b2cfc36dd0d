# Small helpers shared by every folder's CMakeLists.txt.

# stage2d_library(NAME SOURCES... [DEPS targets...] [PUBLIC_DEPS targets...])
# A static library compiled position-independent, so it can go into libgame.so.
# DEPS are linked PRIVATE (a static library still hands them on to the final
# link); PUBLIC_DEPS are the ones its own headers expose to whoever includes them.
# The source root is its include folder, as it is every target's in the tree.
function(stage2d_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${STAGE2D_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
endfunction()

# stage2d_gtest(NAME SOURCES... [DEPS targets...] [LABELS labels...] [ENV VAR=value...])
# A GoogleTest executable registered with CTest; every test gets the label
# "native" plus the given ones. Tests that draw with GL carry the label "picture"
# (the sanitizer run checks them without leak detection: the GL driver's own
# allocations outlive the process' end).
function(stage2d_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${STAGE2D_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name}
    TEST_LIST ${name}_TESTS
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
  # Labels and the environment are lists, which the discovery's key-value
  # properties cannot carry: a file that CTest reads after the discovered tests sets them.
  set(_labels native ${ARG_LABELS})
  set(_env STAGE2D_SOURCE_DIR=${PROJECT_SOURCE_DIR} STAGE2D_BINARY_DIR=${PROJECT_BINARY_DIR} ${ARG_ENV})
  set(_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${_file} "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${_labels}\" ENVIRONMENT \"${_env}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_file})
endfunction()

# stage2d_fuzzer(NAME SOURCES... [DEPS targets...])
# A libFuzzer target, built only with -DSTAGE2D_FUZZ=ON (clang). Registered as
# a CTest test labelled "fuzz" that runs it briefly over its seed corpus, if any.
function(stage2d_fuzzer name)
  cmake_parse_arguments(ARG "" "SECONDS;CORPUS" "SOURCES;DEPS" ${ARGN})
  if(NOT STAGE2D_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY STAGE2D_FUZZERS ${name})
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 20)
  endif()
  set(_corpus_dir "${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus")
  set(_seed "")
  if(ARG_CORPUS)
    set(_seed "${ARG_CORPUS}")
  endif()
  add_test(NAME fuzz.${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
            ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DCORPUS=${_corpus_dir}
            -DSEED=${_seed} -DSECONDS=${ARG_SECONDS} -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake)
  set_tests_properties(fuzz.${name} PROPERTIES LABELS "fuzz" TIMEOUT 600)
endfunction()

# stage2d_python_test(NAME FILE [PATHS dirs...] [LABELS labels...])
# Runs the unittest cases of FILE in the embedded interpreter (stage2d-pytest),
# labelled "python" plus the given labels.
function(stage2d_python_test name file)
  cmake_parse_arguments(ARG "" "TIMEOUT" "PATHS;LABELS" ${ARGN})
  set(_args "")
  foreach(p IN LISTS ARG_PATHS)
    list(APPEND _args --path ${p})
  endforeach()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND stage2d-pytest ${file} ${_args})
  set_tests_properties(${name} PROPERTIES LABELS "python;${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
endfunction()
