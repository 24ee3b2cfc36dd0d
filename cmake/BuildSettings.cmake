# The generated headers of the build settings, each behind a target of its own so
# that only the code linking it sees the header:
#   stage2d_build_keys   build_keys.h   the texture, database and cipher keys
#   stage2d_build_paths  build_paths.h  the CPython 2.7 prefix and lib-dynload folder
# Kept out of the source tree.
set(_settings_dir ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/cmake/build_keys.h.in ${_settings_dir}/keys/build_keys.h @ONLY)
add_library(stage2d_build_keys INTERFACE)
target_include_directories(stage2d_build_keys INTERFACE ${_settings_dir}/keys)

configure_file(${PROJECT_SOURCE_DIR}/cmake/build_paths.h.in ${_settings_dir}/paths/build_paths.h @ONLY)
add_library(stage2d_build_paths INTERFACE)
target_include_directories(stage2d_build_paths INTERFACE ${_settings_dir}/paths)
