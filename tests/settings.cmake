kabrelo_add_test(test_settings JAPANESE SOURCES test_settings.cpp LIBS kcore kplatformui)
kabrelo_add_test(test_startup JAPANESE SOURCES test_startup.cpp LIBS kcoreui)
# The program itself is started from a copy in the test's program folder.
add_dependencies(test_startup Kabrelo)
