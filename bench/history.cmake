kabrelo_add_bench(bench_history SOURCES bench_history.cpp LIBS khistoryui kframeui)
