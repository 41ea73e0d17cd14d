kabrelo_add_bench(bench_chart SOURCES bench_chart.cpp LIBS kcharts)
kabrelo_add_bench(bench_chartdraw SOURCES bench_chartdraw.cpp LIBS kchartsui)
