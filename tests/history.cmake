# Price history: the price CSV files and their import, the weekly bars, the
# one-day price list and its find dialog.
kabrelo_add_test(test_pricecsv SOURCES test_pricecsv.cpp LIBS khistory kmaintenance)
kabrelo_add_test(test_csvimport JAPANESE SOURCES test_csvimport.cpp support/answers.cpp LIBS khistoryui kmaintenance)
kabrelo_add_test(test_weekbuilder JAPANESE SOURCES test_weekbuilder.cpp support/answers.cpp LIBS khistoryui kcharts)
kabrelo_add_test(test_pricelist BROWSER_PAGE JAPANESE SOURCES test_pricelist.cpp support/answers.cpp LIBS kframeui khistoryui)
# The closing-price import of whole markets.
kabrelo_add_test(test_clslist SOURCES test_clslist.cpp LIBS khistory)
kabrelo_add_test(test_closingimport BROWSER_PAGE JAPANESE SOURCES test_closingimport.cpp LIBS khistoryui kframeui)
