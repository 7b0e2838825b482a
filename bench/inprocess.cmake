# In-process benchmarks (Google Benchmark): the programs' passes and the library's per-value
# operations, each beside a floor measured in the same binary. Skipped when Google Benchmark is
# not installed.
#
#   build/bench/checkbook_bench    balance, F5 marking, F6, F8/F9 scans, F7 listing (1,500 / 5,000 /
#                                  32,767 records)
#   build/bench/form1099_bench     totals, recipient list, continuous forms
#   build/bench/conlib_bench       templates, numberText, singles, typed-answer parsing
#
# Counters: ns_per_rec and floor_ns_per_rec (medians), x_floor = pass / floor; the printed
# reports also give x_print_floor (the floor formats and writes the same bytes in 64 KB
# blocks). --benchmark_filter=REGEX picks benchmarks; BENCH_TERMINAL_POLLS=2 adds what a
# keyboard poll costs on a terminal; BENCH_KEEP=1 keeps the generated files and printer output.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_library(bench_support STATIC ${CMAKE_CURRENT_SOURCE_DIR}/bench_support.cpp)
  target_link_libraries(bench_support PUBLIC bench_data conlib benchmark::benchmark)

  add_executable(checkbook_bench ${CMAKE_CURRENT_SOURCE_DIR}/checkbook_bench.cpp)
  target_link_libraries(checkbook_bench PRIVATE bench_support checkbook_lib)
  add_executable(form1099_bench ${CMAKE_CURRENT_SOURCE_DIR}/form1099_bench.cpp)
  target_link_libraries(form1099_bench PRIVATE bench_support form1099_lib)
  add_executable(conlib_bench ${CMAKE_CURRENT_SOURCE_DIR}/conlib_bench.cpp)
  target_link_libraries(conlib_bench PRIVATE bench_support)
endif()
