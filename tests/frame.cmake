kabrelo_add_test(test_framelogic SOURCES test_framelogic.cpp LIBS kframe)
kabrelo_add_test(test_frame SOURCES test_frame.cpp LIBS kframeui)
kabrelo_add_test(test_framemenus SOURCES test_framemenus.cpp LIBS kframeui)
kabrelo_add_test(test_personaldata SOURCES test_personaldata.cpp LIBS kframe)
