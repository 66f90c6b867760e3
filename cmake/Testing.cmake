# lorewright_add_test(<name> SOURCES <files...> LIBRARIES <targets...> [DISPLAY] [OWN_MAIN] [SERIAL])
# Builds one GoogleTest binary and registers its tests with CTest.
# DISPLAY marks tests that need an X server: scripts/test runs those under
# xvfb-run (CTest label "display"); the rest carry the label "headless".
# OWN_MAIN leaves out gtest_main for binaries that bring their own main().
# SERIAL runs each test alone, for tests of a file every run of the binary
# shares (GNUstep keeps one defaults domain per program name).
function(lorewright_add_test name)
  cmake_parse_arguments(ARG "DISPLAY;OWN_MAIN;SERIAL" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(label headless)
  if(ARG_DISPLAY)
    set(label display)
  endif()
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${label} TIMEOUT 120 RUN_SERIAL ${serial})
endfunction()
