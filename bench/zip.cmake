# The zip archive library's benchmark (zip_bench.cpp, made a program by the folder's
# loop) needs the library and libpng, with which it draws its pictures.
if(TARGET bench_zip_bench)
  target_link_libraries(bench_zip_bench PRIVATE kelo_zip PNG::PNG)
endif()
