kabrelo_add_bench(bench_chart SOURCES bench_chart.cpp LIBS kcharts)
