kabrelo_add_test(test_options SOURCES test_options.cpp LIBS koptionsui)
