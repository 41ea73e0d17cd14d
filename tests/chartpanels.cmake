# The chart window's sub-charts, read-out panel, navigation, fundamentals panel and watch curve.
kabrelo_add_test(test_chartpanels SOURCES test_chartpanels.cpp LIBS kcharts)
kabrelo_add_test(test_subcharts JAPANESE SOURCES test_subcharts.cpp LIBS kchartsui)
kabrelo_add_test(test_chartpanelsui BROWSER_PAGE JAPANESE SOURCES test_chartpanelsui.cpp LIBS kchartsui kframeui)
