# The printed chart page, to PDF.
kabrelo_add_test(test_chartprint JAPANESE SOURCES test_chartprint.cpp LIBS kchartsui kframeui)
