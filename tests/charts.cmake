kabrelo_add_test(test_chartcalc SOURCES test_chartcalc.cpp LIBS kcharts)
