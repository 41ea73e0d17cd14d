# The quote engine: code page 932, the synchronous fetch, label extraction,
# the portal classes, the batch parser and the snapshot store.
kabrelo_add_test(test_codepage932 SOURCES test_codepage932.cpp LIBS kplatform)
# The form a file without a mark is read in, over a sample of the words of
# mecab-ipadic and of naist-jdic, and of word lists and hunspell
# dictionaries, which tools/testdata.sh unpacks into its cache folder;
# Vesslor's day file of each name too.
kabrelo_add_test(test_filetext SOURCES test_filetext.cpp LIBS kplatform kmaintenance)
if(DEFINED ENV{KABRELO_CACHE})
  set(KABRELO_CACHE "$ENV{KABRELO_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(KABRELO_CACHE "$ENV{XDG_CACHE_HOME}/kabrelo")
else()
  set(KABRELO_CACHE "$ENV{HOME}/.cache/kabrelo")
endif()
target_compile_definitions(test_filetext PRIVATE
  KABRELO_NAIST_JDIC="${KABRELO_CACHE}/naist-jdic/usr/share/chasen/dic/naist-jdic/naist-jdic.dic"
  KABRELO_WORD_LISTS="${KABRELO_CACHE}/wordlists/usr/share/dict"
  KABRELO_CHECK_LISTS="${KABRELO_CACHE}/checklists/words")
kabrelo_add_test(test_netfetch SOURCES test_netfetch.cpp LIBS kplatform)
kabrelo_add_test(test_htmlvalue SOURCES test_htmlvalue.cpp LIBS kquotes)
kabrelo_add_test(test_quotesources SOURCES test_quotesources.cpp LIBS kquotes)
kabrelo_add_test(test_savezaraba SOURCES test_savezaraba.cpp LIBS kquotes)
kabrelo_add_test(test_boardquote SOURCES test_boardquote.cpp LIBS kquotes)
kabrelo_add_test(test_priceboard BROWSER_PAGE JAPANESE SOURCES test_priceboard.cpp support/framesupport.cpp LIBS kframeui kquotesui)
