# The few kinds of target that this project has. Sources are found by folder.
#
# The same tree is configured twice: for Windows, and natively, where only the files named PORTABLE are built.

# Sets `result` to this folder's sources for the current platform. A pattern also matches in sub-folders.
function(qov_find_sources result all portable)
  set(patterns ${all})
  if(NOT WIN32)
    set(patterns ${portable})
  endif()
  set(sources)
  if(patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  endif()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# qov_library(NAME [USES target...] [WINDOWS library...] [PORTABLE pattern...])
# The static library qov_NAME, of every source below this folder. WINDOWS names what only Windows builds link.
function(qov_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;WINDOWS;PORTABLE")
  qov_find_sources(sources *.cpp "${arg_PORTABLE}")
  if(sources)
    add_library(qov_${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(qov_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_link_libraries(qov_${name} ${scope} qov_headers ${arg_USES})
  if(WIN32)
    target_link_libraries(qov_${name} ${scope} ${arg_WINDOWS})
  endif()
endfunction()

# qov_dll(TARGET FILE_NAME DEFINITIONS_FILE source...)
# A DLL that exports exactly what its .def file lists.
function(qov_dll target file_name definitions)
  add_library(${target} SHARED ${definitions} ${ARGN})
  get_filename_component(base ${file_name} NAME_WLE)
  get_filename_component(extension ${file_name} LAST_EXT)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${base} SUFFIX ${extension})
endfunction()

# qov_import_library(TARGET DLL_TARGET DEFINITIONS_FILE)
# What a program links to call a DLL whose .def file gives decorated names ("Name@4"), exported undecorated.
function(qov_import_library target dll definitions)
  set(archive ${CMAKE_CURRENT_BINARY_DIR}/lib${target}.a)
  add_custom_command(OUTPUT ${archive} DEPENDS ${definitions}
    COMMAND ${CMAKE_DLLTOOL} --kill-at --input-def ${CMAKE_CURRENT_SOURCE_DIR}/${definitions} --output-lib ${archive})
  add_custom_target(${target}_archive DEPENDS ${archive})
  add_library(${target} INTERFACE)
  add_dependencies(${target} ${target}_archive ${dll})
  target_link_libraries(${target} INTERFACE ${archive})
endfunction()

# qov_test_program(TARGET source...) and qov_test_dll(TARGET FILE_NAME DEFINITIONS_FILE source...)
# What only tests start or load. It lands beside them, and never in build/bin.
function(qov_test_program target)
  add_executable(${target} ${ARGN})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QOV_TESTS_DIR})
endfunction()

function(qov_test_dll target)
  qov_dll(${target} ${ARGN})
  target_link_options(${target} PRIVATE -Wl,--kill-at)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QOV_TESTS_DIR})
endfunction()

# qov_tests(NAME [USES target...] [PORTABLE pattern...] [NEEDS target...] [TIMEOUT seconds])
# The program NAME_tests, of every *_test.cpp below this folder and of the other sources directly in it. Each of its
# suites is one CTest test. NEEDS names the programs and DLLs that the tests start or load.
function(qov_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "USES;PORTABLE;NEEDS")
  qov_find_sources(sources *_test.cpp "${arg_PORTABLE}")
  if(NOT sources)
    return()
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()

  set(target ${name}_tests)
  qov_test_program(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${arg_USES} qov_test_support)
  target_compile_options(${target} PRIVATE -O0)

  if(WIN32)
    file(GLOB fixtures CONFIGURE_DEPENDS *.cpp *.rc)
    target_sources(${target} PRIVATE ${fixtures})
    target_link_libraries(${target} PRIVATE qov_resources qov_manifest)
    if(arg_NEEDS)
      add_dependencies(${target} ${arg_NEEDS})
    endif()
    # The sandbox gets its own time limit, so that it still cleans up after a test that hangs.
    set(command ${PROJECT_SOURCE_DIR}/scripts/sandbox timeout --kill-after=5 ${arg_TIMEOUT} wine)
    set(prefix ${name})
  else()
    set(command)
    set(prefix native.${name})
  endif()

  math(EXPR limit "${arg_TIMEOUT} + 60")
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}.cmake CONTENT
    "include(\"${PROJECT_SOURCE_DIR}/cmake/AddSuites.cmake\")
add_suites(${prefix} ${limit} \"${sources}\" \"${command};$<TARGET_FILE:${target}>\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${target}.cmake)
endfunction()

# qov_fuzzer(NAME [USES target...])
# The libFuzzer program NAME_fuzzer, of NAME_fuzzer.cpp, and a short seeded run of it as a test.
function(qov_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
  if(WIN32)
    return()
  endif()
  set(target ${name}_fuzzer)
  qov_test_program(${target} ${target}.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${arg_USES})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  add_test(NAME fuzz.${name} COMMAND ${target} -seed=1 -runs=100000 -max_total_time=10)
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 120)
endfunction()
