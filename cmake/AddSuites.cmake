# Read by CTest: makes one test of each GoogleTest suite in the given sources. The module can be initialised only
# once in a process, and its named objects are one per Wine prefix, so suites must not share either.
function(add_suites prefix timeout sources command)
  set(suites)
  foreach(source ${sources})
    file(READ ${source} text)
    string(REGEX MATCHALL "TEST(_F|_P)?\\([ \n]*[A-Za-z0-9_]+," found "${text}")
    list(TRANSFORM found REPLACE ".*\\([ \n]*([A-Za-z0-9_]+)," "\\1")
    list(APPEND suites ${found})
  endforeach()
  list(REMOVE_DUPLICATES suites)

  foreach(suite ${suites})
    add_test(${prefix}.${suite} ${command} "--gtest_filter=${suite}.*:*/${suite}.*:${suite}/*")
    set_tests_properties(${prefix}.${suite} PROPERTIES TIMEOUT ${timeout})
  endforeach()
endfunction()
