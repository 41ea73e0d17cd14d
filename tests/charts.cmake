# Technical charts: the chart table, the price loader and the indicator engine.
kabrelo_add_test(test_chartcalc SOURCES test_chartcalc.cpp LIBS kcharts)
kabrelo_add_test(test_chartload SOURCES test_chartload.cpp LIBS kcharts)
# The chart window: its drawing surface, panes, redraw chain and dialogs.
kabrelo_add_test(test_chartcanvas JAPANESE SOURCES test_chartcanvas.cpp LIBS kchartsui)
kabrelo_add_test(test_chartwindow BROWSER_PAGE JAPANESE SOURCES test_chartwindow.cpp LIBS kchartsui kframeui)
