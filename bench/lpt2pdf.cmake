# lpt2pdf's conversion of a 100-page listing beside the one-pass text-to-PDF floor.
find_package(benchmark QUIET)
find_package(ZLIB QUIET)
if(benchmark_FOUND AND ZLIB_FOUND)
  add_executable(lpt2pdf_bench lpt2pdf_bench.cpp pdf_floor.cpp)
  target_link_libraries(lpt2pdf_bench PRIVATE lpt2pdf_lib benchmark::benchmark ZLIB::ZLIB)
endif()
