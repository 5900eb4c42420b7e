# The WebAssembly build (emcmake, ./dev web): settled before the libraries are found.
# The build has no threads: Threads::Threads stands for nothing, so nothing is
# compiled with -pthread (which would need a cross-origin isolated page).
add_library(Threads::Threads INTERFACE IMPORTED)
set(Threads_FOUND TRUE)
set(SL_BUILD_TESTS OFF CACHE BOOL "" FORCE)
# Static libraries found through the prefix's pkg-config files only.
set(PKG_CONFIG_USE_CMAKE_PREFIX_PATH OFF)
