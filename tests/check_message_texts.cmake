# Fails unless xgettext, as a translator runs it, extracts one template per
# MessageId from the one table of texts (a counted pair is one entry with
# its plural), and unless po/en.po translates every text that xgettext
# finds in the core and in ferrolay-gen.
execute_process(COMMAND ${XGETTEXT} --keyword=N_ --keyword=NP_:1,2 --from-code=UTF-8
                        --package-name=Ferrolay -o - ${DIR}/core/record/message_texts.cpp
                OUTPUT_VARIABLE catalogue RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "xgettext failed on ${DIR}/core/record/message_texts.cpp")
endif()
string(REGEX MATCHALL "(^|\n)msgid(_plural)? " entries "${catalogue}")
list(LENGTH entries extracted)
math(EXPR extracted "${extracted} - 1") # the header

file(READ ${DIR}/core/record/message.h header)
string(REGEX MATCH "enum class MessageId[^{]*{([^}]*)}" enum "${header}")
string(REGEX REPLACE "//[^\n]*" "" enum "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "[A-Za-z0-9_]+," ids "${enum}")
# Verbatim and Term have no words of their own.
list(FILTER ids EXCLUDE REGEX "^(Verbatim|Term),")
list(LENGTH ids expected)
if(expected EQUAL 0 OR NOT extracted EQUAL expected)
  message(FATAL_ERROR "xgettext extracts ${extracted} templates for ${expected} messages: "
                      "mark each row of kMessageTexts with N_() (a counted pair's singular "
                      "with NP_()), one text per message")
endif()

if(NOT MSGCMP)
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${DIR} -DPOT=${OUT}/ferrolay.pot
                        -P ${DIR}/po/extract.cmake RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the sources' texts could not be extracted")
endif()
# msgcmp counts an untranslated entry as missing.
execute_process(COMMAND ${MSGCMP} ${DIR}/po/en.po ${OUT}/ferrolay.pot
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "po/en.po lacks texts of the sources (build the update-catalogues "
                      "target and translate them):\n${errors}")
endif()
