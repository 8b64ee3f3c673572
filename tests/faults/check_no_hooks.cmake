# Fails when a program file holds the name of a test hook variable.
foreach(file ${FILES})
  file(STRINGS ${file} found REGEX "FERROLAY_TEST_HOOK")
  if(found)
    message(FATAL_ERROR "${file} holds a test hook: ${found}")
  endif()
endforeach()
