# cmake -DBUILD_DIR=... -DWORK=... -DGAME_PPK=... -DBUILD_PATHS=a;b -P install_run.cmake
function(fail)
  message(FATAL_ERROR ${ARGN})
endfunction()

file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK}/first
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  fail("cmake --install failed: ${rc}")
endif()
set(prefix ${WORK}/moved)
file(RENAME ${WORK}/first ${prefix})
foreach(f bin/stage2d-run lib/libgame.so share/stage2d/system.ppk share/stage2d/logos/images/logo/logob.png
          share/stage2d/logos/images/logo/qz.png share/stage2d/java/classes share/stage2d/java/halvor-classes)
  if(NOT EXISTS ${prefix}/${f})
    fail("the installed tree has no ${f}")
  endif()
endforeach()

# The launcher names what it ships with relative to itself, never by a build path.
foreach(p IN LISTS BUILD_PATHS)
  file(STRINGS ${prefix}/bin/stage2d-run hits LIMIT_COUNT 1 REGEX "${p}")
  if(hits)
    fail("the installed launcher holds the build path ${p}")
  endif()
endforeach()

# It finds its library through its own relative run path.
execute_process(COMMAND ldd ${prefix}/bin/stage2d-run OUTPUT_VARIABLE ldd RESULT_VARIABLE rc)
string(REGEX MATCH "libgame\\.so => ([^ ]*)" _ "${ldd}")
if(NOT CMAKE_MATCH_1 STREQUAL "${prefix}/bin/../lib/libgame.so")
  fail("ldd finds libgame.so at '${CMAKE_MATCH_1}', not beside the launcher:\n${ldd}")
endif()

# A game of two archives, run from a folder of its own.
file(COPY ${GAME_PPK} DESTINATION ${WORK}/game/bin)
file(COPY ${prefix}/share/stage2d/system.ppk DESTINATION ${WORK}/game/bin)
file(MAKE_DIRECTORY ${WORK}/elsewhere)
execute_process(COMMAND ${prefix}/bin/stage2d-run --assets ../game --writable w --frames 10 --fixed-dt 0.016
                        --screenshot shot.png
                WORKING_DIRECTORY ${WORK}/elsewhere
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  fail("the installed launcher exited with ${rc}:\n${out}")
endif()
if(NOT out MATCHES "shows the built-in logos" OR out MATCHES "cannot load images/logo")
  fail("the built-in logos were not shown from the installed tree:\n${out}")
endif()
if(NOT EXISTS ${WORK}/elsewhere/shot.png)
  fail("no screenshot:\n${out}")
endif()
