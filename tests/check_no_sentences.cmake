# Fails when a file of the core makes a RunError, or throws any error, from
# a string literal or a concatenation: the core names its messages (core/record/message.h),
# the edges make their words.
file(GLOB_RECURSE sources "${DIR}/*.h" "${DIR}/*.cpp")
set(problems "")
foreach(f ${sources})
  file(READ "${f}" text)
  # Up to the end of the statement, however many lines it takes.
  string(REGEX MATCHALL "(RunError|throw [A-Za-z_:]+)\\([^;{]*" calls "${text}")
  foreach(call ${calls})
    if(call MATCHES "\"|\\+")
      string(REGEX REPLACE "[ \t\n]+" " " shown "${call}")
      list(APPEND problems "${f}: ${shown}")
    endif()
  endforeach()
endforeach()
if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "A RunError with a sentence; give it a MessageId and its arguments:\n${text}")
endif()
