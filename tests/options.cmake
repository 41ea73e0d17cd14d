kabrelo_add_test(test_options JAPANESE SOURCES test_options.cpp LIBS koptionsui)
