# The day-trade monitor and the intraday chart: batch runs against a local
# portal into a real database file, the grids, rankings and tree, the timer,
# and the chart drawn offscreen.
kabrelo_add_test(test_daytrade BROWSER_PAGE JAPANESE SOURCES test_daytrade.cpp LIBS kdaytradeui kframeui)
