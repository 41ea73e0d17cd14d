kabrelo_add_test(test_settings SOURCES test_settings.cpp LIBS kcore kplatformui)
kabrelo_add_test(test_startup SOURCES test_startup.cpp LIBS kcoreui)
# The program itself is started from a copy in the test's program folder.
add_dependencies(test_startup Kabrelo)
