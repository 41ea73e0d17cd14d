# Every window's title-bar buttons as it was designed, in both programs.
kabrelo_add_test(test_windowflags SOURCES test_windowflags.cpp support/framesupport.cpp LIBS kframeui)
kabrelo_add_test(test_windowflags_vesslor SOURCES test_windowflags_vesslor.cpp LIBS kmaintenanceui kvesslorfixture)
