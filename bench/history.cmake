kabrelo_add_bench(bench_history SOURCES bench_history.cpp LIBS khistoryui kframeui)
kabrelo_add_bench(bench_closingimport SOURCES bench_closingimport.cpp LIBS khistory ktestsupport)
kabrelo_add_bench(bench_weekbars SOURCES bench_weekbars.cpp LIBS khistory)
