# Price history: the closing-price import of whole markets.
kabrelo_add_test(test_clslist SOURCES test_clslist.cpp LIBS khistory)
kabrelo_add_test(test_closingimport SOURCES test_closingimport.cpp LIBS khistoryui kframeui)
