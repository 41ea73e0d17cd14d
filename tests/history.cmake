# Price history: the closing-price import of whole markets.
kabrelo_add_test(test_clslist SOURCES test_clslist.cpp LIBS khistory)
