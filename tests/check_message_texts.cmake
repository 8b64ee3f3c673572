# Fails unless xgettext, as a translator runs it, extracts one template per
# MessageId from the one table of texts.
execute_process(COMMAND ${XGETTEXT} --keyword=N_ --from-code=UTF-8 --omit-header -o -
                        ${DIR}/message_texts.cpp
                OUTPUT_VARIABLE catalogue RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "xgettext failed on ${DIR}/message_texts.cpp")
endif()
string(REGEX MATCHALL "(^|\n)msgid " entries "${catalogue}")
list(LENGTH entries extracted)

file(READ ${DIR}/message.h header)
string(REGEX MATCH "enum class MessageId[^{]*{([^}]*)}" enum "${header}")
string(REGEX REPLACE "//[^\n]*" "" enum "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "[A-Za-z0-9_]+," ids "${enum}")
# Verbatim has no words of its own.
list(FILTER ids EXCLUDE REGEX "^Verbatim,")
list(LENGTH ids expected)
if(expected EQUAL 0 OR NOT extracted EQUAL expected)
  message(FATAL_ERROR "xgettext extracts ${extracted} templates for ${expected} messages: "
                      "mark each row of kMessageTexts with N_(), one text per message")
endif()
