# Stock register and tracking: the stock master's writer and lookups, and the
# register's windows driven as a user drives them.
kabrelo_add_test(test_stockmaster JAPANESE SOURCES test_stockmaster.cpp LIBS kregisterui)
kabrelo_add_test(test_registerwindows BROWSER_PAGE JAPANESE SOURCES test_registerwindows.cpp LIBS kregisterui kframeui)
# The register's windows in a workspace of the test's own, without the frame.
kabrelo_add_test(test_registerworkspace JAPANESE SOURCES test_registerworkspace.cpp LIBS kregisterui)
