kabrelo_add_bench(bench_filetext SOURCES bench_filetext.cpp LIBS kplatform)
# Not timed: how often a file without a mark is read in the wrong form over
# every word list given (tools/measurefiletext.sh).
kabrelo_add_bench(measure_filetext SOURCES measure_filetext.cpp LIBS kplatform kmaintenance)
target_include_directories(measure_filetext PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
