# Holdings and profit calculator: the calculations and the trade table without
# a screen, and the trade window driven as a user drives it.
kabrelo_add_test(test_holdingscalc SOURCES test_holdingscalc.cpp LIBS kholdings)
kabrelo_add_test(test_mystock BROWSER_PAGE JAPANESE SOURCES test_mystock.cpp LIBS kholdingsui kframeui)
