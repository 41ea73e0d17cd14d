kabrelo_add_test(test_frametools JAPANESE SOURCES test_frametools.cpp support/framesupport.cpp LIBS kframeui)
