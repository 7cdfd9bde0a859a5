# Helpers shared by the subsystem folders.
#
# tv_add_library(<subsystem> [PUBLIC targets...] [PRIVATE targets...])
#   One static library tv_<subsystem> from every .cpp below src/<subsystem>/ except ui/.
#   Headers are included as "<subsystem>/<file>.h" from src/. PUBLIC lists what the library's
#   headers include (the lower subsystems it builds on); PRIVATE what only its sources use, so that
#   a dependent never leans on a library it does not list itself.
#
# tv_add_test(<subsystem> [DEPS targets...])
#   One GoogleTest executable tv_<subsystem>_tests from every .cpp in tests/<subsystem>/.

function(tv_add_library sub)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/ui/")
  add_library(tv_${sub} STATIC ${srcs})
  target_include_directories(tv_${sub} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(tv_${sub} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

function(tv_add_test sub)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(tv_${sub}_tests ${srcs})
  target_link_libraries(tv_${sub}_tests PRIVATE tv_test_support ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  # Tests run with a home and XDG folders of their own, so that nothing a test forgets to
  # redirect can reach the real user's documents, settings or registry file.
  set(home ${CMAKE_CURRENT_BINARY_DIR}/home)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/output)
  file(MAKE_DIRECTORY ${home} ${out})
  set_target_properties(tv_${sub}_tests PROPERTIES CROSSCOMPILING_EMULATOR
    "/usr/bin/env;TV_TEST_OUTPUT=${out};HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_DOCUMENTS_DIR=${home}/Documents")
  gtest_discover_tests(tv_${sub}_tests DISCOVERY_MODE PRE_TEST)
endfunction()
