kabrelo_add_bench(bench_filetext SOURCES bench_filetext.cpp LIBS kplatform)
