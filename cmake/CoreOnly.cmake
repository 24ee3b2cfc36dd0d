# The core-only build: the libraries that need neither the interpreter nor GL
# (buffers and memory pool, value format, packet frame and socket, CSV reader,
# cipher, and the engine's containers, geometry, scheduler and easing curves),
# as one static library, with their native tests as one program. It is how the
# core is built for the device's 32-bit ARM processor (cmake/toolchain-armhf.cmake)
# and run here under emulation; docs/android.md says what it covers.
#
# Included by the root CMakeLists.txt when STAGE2D_CORE_ONLY is on, instead of the
# whole tree.

find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)   # the file utilities' asset packages
find_package(Threads REQUIRED)

include(BuildSettings)   # the cipher's default key

set(_core_sources
  engine/platform/Log.cpp engine/platform/Clock.cpp engine/platform/SGFileUtils.cpp
  engine/scene/SGScheduler.cpp engine/actions/SGTweenFunctions.cpp
  net/BitUtils.cpp net/MemoryPool.cpp net/AutoExpandBuffer.cpp net/DataFormat.cpp
  net/NetworkInterface.cpp net/Socket.cpp
  data/StringUtils.cpp data/CSVParser.cpp data/HVCipher.cpp)
file(GLOB _base_sources ${PROJECT_SOURCE_DIR}/engine/base/*.cpp)
list(TRANSFORM _core_sources PREPEND ${PROJECT_SOURCE_DIR}/)
add_library(stage2d_core STATIC ${_core_sources} ${_base_sources})
target_include_directories(stage2d_core PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(stage2d_core PRIVATE ${STAGE2D_WARNINGS})
target_compile_definitions(stage2d_core PUBLIC STAGE2D_CORE_ONLY=1)
target_link_libraries(stage2d_core PUBLIC PkgConfig::LIBZIP Threads::Threads PRIVATE stage2d_build_keys)
add_library(game_netcore ALIAS stage2d_core)

if(NOT STAGE2D_BUILD_TESTS)
  return()
endif()

# GoogleTest from its sources (Debian's googletest package), built by this
# build's compiler, so that the tests build for the target processor too.
set(STAGE2D_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source folder")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${STAGE2D_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

enable_testing()
include(GoogleTest)
set(_core_tests
  tests/net/test_auto_expand_buffer.cpp tests/net/test_data_format.cpp tests/net/test_memory_pool.cpp
  tests/net/test_packet.cpp tests/net/test_socket.cpp tests/net/test_receive_backlog.cpp
  tests/data/test_csv.cpp tests/data/test_cipher.cpp
  tests/engine/test_core_containers.cpp tests/engine/test_core_weak_links.cpp tests/engine/test_scheduler.cpp
  tests/engine/test_actions_curves.cpp
  tests/cross/test_word_size.cpp)
list(TRANSFORM _core_tests PREPEND ${PROJECT_SOURCE_DIR}/)
add_executable(core_tests ${_core_tests})
target_include_directories(core_tests PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(core_tests PRIVATE ${STAGE2D_WARNINGS})
target_link_libraries(core_tests PRIVATE stage2d_core stage2d_build_keys gtest gtest_main)
gtest_discover_tests(core_tests
  PROPERTIES LABELS "core" ENVIRONMENT "STAGE2D_SOURCE_DIR=${PROJECT_SOURCE_DIR}" TIMEOUT 300
  DISCOVERY_TIMEOUT 120)

add_subdirectory(${PROJECT_SOURCE_DIR}/tests/cross ${PROJECT_BINARY_DIR}/tests/cross)

# A value-format file written by this machine's build checks out on this build's
# processor and the other way round. STAGE2D_HOST_EXCHANGE names the other
# build's format_exchange (the README's test command passes it).
set(STAGE2D_HOST_EXCHANGE "" CACHE FILEPATH "format_exchange of a build for this machine's own processor")
if(STAGE2D_HOST_EXCHANGE)
  set(_here "${CMAKE_CROSSCOMPILING_EMULATOR};$<TARGET_FILE:format_exchange>")
  string(REPLACE ";" " " _here "${_here}")
  foreach(direction IN ITEMS to_target from_target)
    if(direction STREQUAL to_target)
      set(_w "${STAGE2D_HOST_EXCHANGE}")
      set(_r "${_here}")
    else()
      set(_w "${_here}")
      set(_r "${STAGE2D_HOST_EXCHANGE}")
    endif()
    add_test(NAME core.format_exchange_${direction}
      COMMAND ${CMAKE_COMMAND} "-DWRITER=${_w}" "-DREADER=${_r}" -DFILE=${PROJECT_BINARY_DIR}/exchange_${direction}.bin
              -P ${PROJECT_SOURCE_DIR}/tests/cross/exchange.cmake)
    set_tests_properties(core.format_exchange_${direction} PROPERTIES LABELS "core")
  endforeach()
endif()
