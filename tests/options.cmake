kabrelo_add_test(test_options BROWSER_PAGE SOURCES test_options.cpp LIBS koptionsui)
