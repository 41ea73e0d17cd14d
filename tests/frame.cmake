kabrelo_add_test(test_framelogic SOURCES test_framelogic.cpp LIBS kframe)
kabrelo_add_test(test_frame SOURCES test_frame.cpp LIBS kframeui)
kabrelo_add_test(test_framemenus SOURCES test_framemenus.cpp LIBS kframeui)
kabrelo_add_test(test_framecommands SOURCES test_framecommands.cpp LIBS kframeui)
