kabrelo_add_test(test_runtime SOURCES test_runtime.cpp LIBS kplatform)
kabrelo_add_test(test_database JAPANESE SOURCES test_database.cpp LIBS kcoreui)
kabrelo_add_test(test_itemreader SOURCES test_itemreader.cpp LIBS kplatform)
