kabrelo_add_test(test_frametools BROWSER_PAGE JAPANESE SOURCES test_frametools.cpp support/framesupport.cpp LIBS kframeui)
