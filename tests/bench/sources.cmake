# Benchmarks: every *_bench.cpp here goes into sl_bench.
file(GLOB bench_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/bench_*.cpp)
list(APPEND SL_BENCH_SOURCES ${bench_files})
