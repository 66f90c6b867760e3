# lorewright_add_test(<name> SOURCES <files...> LIBRARIES <targets...> [DISPLAY] [OWN_MAIN] [SERIAL] [THREADS] [SANITIZED])
# Builds one GoogleTest binary and registers its tests with CTest.
# DISPLAY marks tests that need an X server: scripts/test runs those under
# xvfb-run (CTest label "display"); the rest carry the label "headless" and
# are gathered in the target "headless_tests". SANITIZED keeps a display
# suite in the sanitizers' build, gathered in "sanitized_display_sweeps".
# OWN_MAIN leaves out gtest_main for binaries that bring their own main().
# SERIAL runs each test alone, for tests of a file every run of the binary
# shares (GNUstep keeps one defaults domain per program name).
# Each binary is also registered whole as <name>.Shuffled: its tests in one
# process, in an order gtest draws and prints (the seed), so a test that
# holds only after or before another shows (label "shuffled", for a display
# binary "display_shuffled": scripts/test matches labels whole).
# THREADS marks headless suites whose code starts threads: the target
# "thread_tests" gathers them, and the thread sanitizer's build registers
# only them.
add_custom_target(headless_tests)
add_custom_target(sanitized_display_sweeps)
add_custom_target(thread_tests)

# Whether the targets link GNUstep, directly or through what they link.
function(lorewright_links_gnustep result)
  set(pending ${ARGN})
  set(seen)
  set(found FALSE)
  while(pending)
    list(POP_FRONT pending item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    if(item MATCHES "^gnustep_(base|gui)$")
      set(found TRUE)
      break()
    endif()
    get_target_property(type ${item} TYPE)
    foreach(property INTERFACE_LINK_LIBRARIES LINK_LIBRARIES)
      if(property STREQUAL "LINK_LIBRARIES" AND type STREQUAL "INTERFACE_LIBRARY")
        continue()
      endif()
      get_target_property(links ${item} ${property})
      if(links)
        list(APPEND pending ${links})
      endif()
    endforeach()
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

function(lorewright_add_test name)
  cmake_parse_arguments(ARG "DISPLAY;OWN_MAIN;SERIAL;THREADS;SANITIZED" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # Under the sanitizers the test code itself needs no optimising: -Og halves
  # its compile time, and the libraries under test keep their -O1.
  if(LOREWRIGHT_SANITIZE OR LOREWRIGHT_TSAN)
    target_compile_options(${name} PRIVATE -Og)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(label headless)
  if(ARG_DISPLAY)
    set(label display)
    # The sanitizer build covers the headless suites and the sweeps.
    if(ARG_SANITIZED)
      add_dependencies(sanitized_display_sweeps ${name})
    elseif(LOREWRIGHT_SANITIZE)
      return()
    endif()
  else()
    add_dependencies(headless_tests ${name})
  endif()
  if(ARG_THREADS)
    add_dependencies(thread_tests ${name})
  elseif(LOREWRIGHT_TSAN)
    return()
  endif()
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  set(shuffled shuffled)
  if(ARG_DISPLAY)
    set(shuffled display_shuffled)
  endif()
  add_test(NAME ${name}.Shuffled COMMAND ${name} --gtest_shuffle)
  set_tests_properties(${name}.Shuffled PROPERTIES LABELS ${shuffled} TIMEOUT 600 RUN_SERIAL ${serial})
  # Under the sanitizers, scripts/test turns leak detection off, and it is
  # turned back on where GNUstep is not loaded: its runtime keeps what it
  # allocates at start-up to the end, but our own leaks must show. Whether a
  # test loads GNUstep is known only once every library is defined
  # (lorewright_mark_leak_checked_tests); the generator expression reads it.
  set(environment)
  if(LOREWRIGHT_SANITIZE)
    set_property(GLOBAL APPEND PROPERTY LOREWRIGHT_SANITIZED_TESTS ${name})
    set(environment ENVIRONMENT
        "ASAN_OPTIONS=detect_leaks=$<BOOL:$<TARGET_PROPERTY:${name},LOREWRIGHT_CHECK_LEAKS>>")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${label} TIMEOUT 120 RUN_SERIAL ${serial} ${environment})
endfunction()

# Marks the sanitized tests that do not load GNUstep, for leak detection;
# called once every library is defined, since a test's libraries may link
# ones defined in a later folder.
function(lorewright_mark_leak_checked_tests)
  get_property(tests GLOBAL PROPERTY LOREWRIGHT_SANITIZED_TESTS)
  foreach(test IN LISTS tests)
    get_target_property(libraries ${test} LINK_LIBRARIES)
    lorewright_links_gnustep(gnustep ${libraries})
    if(NOT gnustep)
      set_property(TARGET ${test} PROPERTY LOREWRIGHT_CHECK_LEAKS TRUE)
    endif()
  endforeach()
endfunction()
