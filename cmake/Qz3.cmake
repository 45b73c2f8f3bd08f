# Helpers that register the libraries of lib/ and the tests of tests/.

# qz3_library(NAME [SOURCES ...] [EXCLUDE ...] [DEPENDS ...]): the static library qz3NAME from the
# sources given, or else from every source of the folder but those excluded, on the libraries
# it depends on. A library without sources yet is an interface library, so that the programs
# link either way.
function(qz3_library name)
  cmake_parse_arguments(L "" "" "SOURCES;EXCLUDE;DEPENDS" ${ARGN})
  if(L_SOURCES)
    list(TRANSFORM L_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(excluded ${L_EXCLUDE})
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    endforeach()
  endif()
  if(sources)
    add_library(qz3${name} STATIC ${sources})
    target_include_directories(qz3${name} PUBLIC ${CMAKE_SOURCE_DIR}/lib)
    target_link_libraries(qz3${name} PUBLIC ${L_DEPENDS})
  else()
    add_library(qz3${name} INTERFACE)
    target_include_directories(qz3${name} INTERFACE ${CMAKE_SOURCE_DIR}/lib)
    target_link_libraries(qz3${name} INTERFACE ${L_DEPENDS})
  endif()
endfunction()

# The test folders whose tests change the shared sandbox's accounts, /etc or rpm database, or read
# what others change (setup's dialogs propose the first free user ID, which a parallel test may take).
set(QZ3_SYSTEM_TEST_FOLDERS config control platform tools rspsetup setup)

# qz3_test(SOURCE [CORE] [LIBS ...] [LABELS ...] [PLACE_CASES REGEX] [PROPERTIES ...]): one
# GoogleTest program per test source, its cases registered with CTest one by one (with the extra
# CTest properties given; label place also on the cases that REGEX matches). It links the whole
# stack, or with CORE qz3core alone.
function(qz3_test source)
  cmake_parse_arguments(T "CORE" "PLACE_CASES" "LIBS;LABELS;PROPERTIES" ${ARGN})
  get_filename_component(stem ${source} NAME_WE)
  get_filename_component(dir ${source} DIRECTORY)
  get_filename_component(folder ${dir} NAME)
  set(target test_${folder}_${stem})
  add_executable(${target} ${source})
  set(stack qz3all)
  if(T_CORE)
    set(stack qz3core)
  endif()
  target_link_libraries(${target} PRIVATE ${stack} GTest::gtest GTest::gmock GTest::gtest_main ${T_LIBS})
  target_compile_definitions(${target} PRIVATE
    QZ3_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QZ3_BIN_DIR="${QZ3_BIN_DIR}")
  # The helpers that the tests share, as "support/NAME.h".
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(labels ${folder})
  # The tests of these folders change accounts, /etc and the rpm database of the one sandbox
  # that all tests share, or check that they stay unchanged: ctest runs them one at a time.
  # (The end-to-end cases run in a sandbox of their own, after these.)
  # The check's own runs from fresh clones (label clones) each have a sandbox of their own.
  set(lock "")
  if(folder IN_LIST QZ3_SYSTEM_TEST_FOLDERS AND NOT "clones" IN_LIST T_LABELS)
    set(lock RESOURCE_LOCK system)
  endif()
  # Tests whose outcome depends on where the checkout lies (label place): tools/check --quick
  # builds them alone (target qz3place).
  if("place" IN_LIST T_LABELS OR T_PLACE_CASES)
    set_property(GLOBAL APPEND PROPERTY QZ3_PLACE_TESTS ${target})
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES LABELS "${labels}" TIMEOUT 600 ${lock} ${T_PROPERTIES})
  # Discovery passes its properties on as a flat list, which holds one label only: the others
  # (and place for the cases that PLACE_CASES matches) are set on the discovered cases by a
  # script that ctest reads after the discovery's.
  if(T_LABELS OR T_PLACE_CASES)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
    set(all ${folder} ${T_LABELS})
    file(WRITE ${script} "foreach(t IN LISTS ${target}_TESTS)\n"
                         "  set(labels \"${all}\")\n"
                         "  if(NOT \"${T_PLACE_CASES}\" STREQUAL \"\" AND t MATCHES \"${T_PLACE_CASES}\")\n"
                         "    list(APPEND labels place)\n"
                         "  endif()\n"
                         "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"\${labels}\")\n"
                         "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()

# qz3_program(TARGET): the installers find libprotocfg.so.1 beside their own executable, then
# in the product's library directory; never through the current directory. The C++ run-time is
# linked in: the loader then has three libraries fewer to find and map at each start and no
# C++ library symbols to bind (the sanitizer builds keep it shared, as their run-time expects).
function(qz3_program target)
  set_target_properties(${target} PROPERTIES
    BUILD_RPATH_USE_ORIGIN ON
    BUILD_RPATH "\$ORIGIN;/usr/ZALqz3/V6.1/lib")
  if(NOT QZ3_SANITIZE AND NOT QZ3_FUZZ)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
