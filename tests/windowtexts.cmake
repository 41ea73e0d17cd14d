# Every window's texts whole and readable at its designed size.
kabrelo_add_test(test_windowtexts BROWSER_PAGE JAPANESE SOURCES test_windowtexts.cpp support/framesupport.cpp support/kabrelowindows.cpp LIBS kframeui)
