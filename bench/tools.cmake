# The tools of bench/compare: the generator of its data files, the programs' passes run without
# a terminal, the screen dumps, the minimal ncursesw program and the pseudo-terminal driver.
add_executable(bench_datagen datagen_tool.cpp)
target_link_libraries(bench_datagen PRIVATE bench_data)

# The floor of `checkbook export`: the same journal from one read of the book.
add_executable(bench_export_floor export_floor.cpp)
target_link_libraries(bench_export_floor PRIVATE bench_data)
fast_start(bench_export_floor)

add_library(bench_batch STATIC batch_backend.cpp)
target_include_directories(bench_batch PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_batch PUBLIC conlib)

add_executable(bench_checkbook_batch batch_checkbook.cpp)
target_link_libraries(bench_checkbook_batch PRIVATE bench_batch checkbook_lib)
add_executable(bench_form1099_batch batch_form1099.cpp)
target_link_libraries(bench_form1099_batch PRIVATE bench_batch form1099_lib)
add_executable(bench_screendump screen_dump.cpp)
target_link_libraries(bench_screendump PRIVATE bench_batch checkbook_lib form1099_lib prnsetup_lib)

find_package(PkgConfig REQUIRED)
pkg_check_modules(BENCH_NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
add_executable(bench_minimal_curses minimal_curses.cpp)
target_compile_options(bench_minimal_curses PRIVATE ${BENCH_NCURSESW_CFLAGS_OTHER})
target_link_libraries(bench_minimal_curses PRIVATE PkgConfig::BENCH_NCURSESW)

add_executable(bench_ptyrun ptyrun.cpp)
target_link_libraries(bench_ptyrun PRIVATE util)

# Started as the programs are (see fast_start).
fast_start(bench_checkbook_batch)
fast_start(bench_form1099_batch)

# The floor of `checkbook reconcile`: a bank's statement and a checkbook read whole by the same
# readers, with nothing matched, written or reported.
add_executable(bench_reconcile_floor reconcile_floor.cpp)
target_link_libraries(bench_reconcile_floor PRIVATE checkbook_lib)
fast_start(bench_reconcile_floor)
