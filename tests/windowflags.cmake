# Every window's title-bar buttons as it was designed, in both programs.
kabrelo_add_test(test_windowflags BROWSER_PAGE JAPANESE SOURCES test_windowflags.cpp support/framesupport.cpp support/kabrelowindows.cpp LIBS kframeui)
kabrelo_add_test(test_windowflags_vesslor JAPANESE SOURCES test_windowflags_vesslor.cpp support/vesslorwindows.cpp LIBS kmaintenanceui kvesslorfixture)
