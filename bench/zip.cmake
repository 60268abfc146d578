# The zip benchmark (zip_bench.cpp, made a program by the folder's loop) runs the kelo-zip
# tool on trees made from the install content, against Debian's zip and unzip.
if(TARGET bench_zip_bench)
  target_compile_definitions(bench_zip_bench PRIVATE KELO_ZIP_TOOL="$<TARGET_FILE:kelo-zip>"
    KELO_CONTENT_DIR="${CMAKE_BINARY_DIR}/content")
  target_link_libraries(bench_zip_bench PRIVATE kelo_zip)
  add_dependencies(bench_zip_bench kelo-zip kelo_content)
endif()
