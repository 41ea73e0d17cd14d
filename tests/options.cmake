kabrelo_add_test(test_options BROWSER_PAGE JAPANESE SOURCES test_options.cpp LIBS koptionsui)
