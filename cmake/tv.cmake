# Helpers shared by the subsystem folders.
#
# tv_add_library(<subsystem> [EXCLUDE folders...] [APART files...] [PUBLIC targets...]
#                [PRIVATE targets...])
#   One static library tv_<subsystem> from every .cpp below src/<subsystem>/ except ui/ and
#   records/ (records other subsystems share without linking the whole library; the folder's
#   CMakeLists.txt makes a library of them), the subfolders EXCLUDE names and the files APART
#   names (paths below src/<subsystem>/), which form libraries of their own.
#   Headers are included as "<subsystem>/<file>.h" from src/. PUBLIC lists what the library's
#   headers include (the lower subsystems it builds on); PRIVATE what only its sources use, so that
#   a dependent never leans on a library it does not list itself.
#
# tv_add_library(<name> FOLDERS <subsystem>... [PUBLIC targets...] [PRIVATE targets...])
#   The several-folder form: one static library tv_<name> from the .cpp files of every listed
#   folder below src/ that exists (same exclusions). The sail-design folders share one library,
#   layered inside it; each folder keeps its own test program.
#
# tv_add_test(<subsystem> [DEPS targets...] [DISPLAY])
#   One GoogleTest executable tv_<subsystem>_tests from every .cpp in tests/<subsystem>/ and the
#   shared main (tests/support/main/test_main.cpp, which installs the strict notifier),
#   registered with tv_register_test.
#
# tv_register_test(<target> [DISPLAY])
#   Registers a GoogleTest program as ONE ctest entry that runs all its cases in one process.
#   Starting a sanitizer-instrumented process per case costs far more than the cases themselves;
#   a failing program prints the failed cases with their messages (ctest --output-on-failure).
#   DISPLAY runs the program under xvfb-run on the normal Qt platform (for what shows the 3D
#   view) and makes it take the "xvfb" lock, so two such programs never start displays at once.
#
# tv_add_ui_library(<subsystem> [PUBLIC targets...] [PRIVATE targets...])
#   The Qt 6 Widgets library tv_<subsystem>_ui from every .cpp in src/<subsystem>/ui/ (AUTOMOC),
#   built on tv_<subsystem>.
#
# tv_add_ui_test(<subsystem> [DEPS targets...])
#   The GoogleTest program tv_<subsystem>_ui_tests from every .cpp in tests/<subsystem>/ui/, with a
#   main that creates the QApplication; it runs on the offscreen Qt platform, where no
#   QOpenGLWidget may be created (what shows the 3D view needs a display, see DISPLAY above).

# Batches: in the ci build (TV_UNITY) the sources of each library and test program are compiled
# several to a translation unit (TV_UNITY_BATCH of them, eight unless the folder says otherwise),
# which parses the common headers once for the batch and cuts the processor time of a whole build
# to about a third. The batch files include the sources by paths
# relative to the build folder, so that ccache still serves a clone in another folder. A source
# that cannot share a unit (a helper of its own under a name another file of the batch uses too,
# or Qt's moc) is compiled alone: cmake/unity_alone.cmake lists the first kind.
option(TV_UNITY "Compile the sources of each library and test program in batches" OFF)
set(TV_UNITY_BATCH 8)
include(${CMAKE_CURRENT_LIST_DIR}/unity_alone.cmake)

function(tv_unity_sources out_var name)
  set(srcs ${ARGN})
  if(NOT TV_UNITY)
    set(${out_var} ${srcs} PARENT_SCOPE)
    return()
  endif()
  # A batch holds the sources at TV_UNITY_BATCH places of the folder's list, less those compiled
  # alone, so that setting one source apart changes only its own batch.
  set(result)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/unity)
  set(place 0)
  set(content "")
  list(LENGTH srcs left)
  foreach(src IN LISTS srcs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    file(STRINGS ${src} qt REGEX "Q_OBJECT|Q_GADGET" LIMIT_COUNT 1)
    if(rel IN_LIST TV_UNITY_ALONE OR qt)
      list(APPEND result ${src})
    else()
      file(RELATIVE_PATH inc ${folder} ${src})
      string(APPEND content "#include \"${inc}\"\n")
    endif()
    math(EXPR place "${place} + 1")
    math(EXPR left "${left} - 1")
    math(EXPR at "${place} % ${TV_UNITY_BATCH}")
    if((at EQUAL 0 OR left EQUAL 0) AND NOT content STREQUAL "")
      math(EXPR index "(${place} - 1) / ${TV_UNITY_BATCH}")
      set(batch ${folder}/${name}_${index}.cpp)
      # Written only when it changes, so that a new configuration rebuilds nothing.
      set(old "")
      if(EXISTS ${batch})
        file(READ ${batch} old)
      endif()
      if(NOT old STREQUAL content)
        file(WRITE ${batch} "${content}")
      endif()
      list(APPEND result ${batch})
    endif()
    if(at EQUAL 0)
      set(content "")
    endif()
  endforeach()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

function(tv_add_library sub)
  cmake_parse_arguments(ARG "" "" "FOLDERS;EXCLUDE;APART;PUBLIC;PRIVATE" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tv_add_library(${sub}): unknown arguments ${ARG_UNPARSED_ARGUMENTS} (PUBLIC or PRIVATE?)")
  endif()
  if(ARG_FOLDERS)
    set(srcs)
    foreach(folder IN LISTS ARG_FOLDERS)
      if(EXISTS ${PROJECT_SOURCE_DIR}/src/${folder})
        file(GLOB_RECURSE folder_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
        list(APPEND srcs ${folder_srcs})
      endif()
    endforeach()
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  list(FILTER srcs EXCLUDE REGEX "/(ui|records)/")
  foreach(folder IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  foreach(file IN LISTS ARG_APART)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  tv_unity_sources(srcs tv_${sub} ${srcs})
  add_library(tv_${sub} STATIC ${srcs})
  target_include_directories(tv_${sub} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(tv_${sub} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

function(tv_add_test sub)
  cmake_parse_arguments(ARG "DISPLAY" "" "DEPS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tv_add_test(${sub}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  tv_unity_sources(srcs tv_${sub}_tests ${srcs})
  add_executable(tv_${sub}_tests ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/main/test_main.cpp)
  target_link_libraries(tv_${sub}_tests PRIVATE tv_test_support ${ARG_DEPS} GTest::gmock GTest::gtest)
  if(ARG_DISPLAY)
    tv_register_test(tv_${sub}_tests DISPLAY)
  else()
    tv_register_test(tv_${sub}_tests)
  endif()
endfunction()

# tv_add_test_case_under_limit(<test program target> <name> <gtest filter> <seconds>): the cases
# of a test program that the filter picks, run again alone under a time limit, as a test of its
# own. For work that must stay linear in its input: such a case takes a fraction of a second, and
# far past the limit when the work grows faster than its input.
function(tv_add_test_case_under_limit target name filter seconds)
  add_test(NAME ${name} COMMAND $<TARGET_FILE:${target}> --gtest_brief=1 --gtest_filter=${filter})
  get_test_property(${target} ENVIRONMENT environment)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${seconds} ENVIRONMENT "${environment}"
    ENVIRONMENT_MODIFICATION "DBUS_SESSION_BUS_ADDRESS=unset:")
endfunction()

function(tv_register_test target)
  cmake_parse_arguments(ARG "DISPLAY" "" "" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tv_register_test(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  # Tests run with a home and XDG folders of their own, so that nothing a test forgets to
  # redirect can reach the real user's documents, settings or registry file.
  set(home ${CMAKE_CURRENT_BINARY_DIR}/home)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/output)
  file(MAKE_DIRECTORY ${home} ${out})
  set(command $<TARGET_FILE:${target}>)
  if(ARG_DISPLAY)
    find_program(XVFB_RUN xvfb-run REQUIRED)
    set(command ${XVFB_RUN} -a ${command})
  endif()
  # --gtest_brief keeps the log short and the failed cases with their messages in it. A case
  # that crashes is named by the stack trace the sanitizers print, also on an abort (a breached
  # precondition, an exception escaping a noexcept function). The leak check at exit does not
  # follow the dynamic thread storage of loaded libraries (the software GL): the sanitizer's
  # runtime takes some of its blocks for an older C library's and dies reading them, a test
  # passed or not, depending on where they happen to lie.
  add_test(NAME ${target} COMMAND ${command} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES ENVIRONMENT
    "TV_TEST_OUTPUT=${out};HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_CACHE_HOME=${home}/.cache;XDG_DOCUMENTS_DIR=${home}/Documents;UBSAN_OPTIONS=print_stacktrace=1;ASAN_OPTIONS=handle_abort=1:intercept_tls_get_addr=0")
  # Without a session bus no test reaches the user's desktop keyring.
  set_tests_properties(${target} PROPERTIES ENVIRONMENT_MODIFICATION "DBUS_SESSION_BUS_ADDRESS=unset:")
  if(ARG_DISPLAY)
    set_tests_properties(${target} PROPERTIES RESOURCE_LOCK xvfb)
  endif()
endfunction()

function(tv_add_ui_library sub)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tv_add_ui_library(${sub}): unknown arguments ${ARG_UNPARSED_ARGUMENTS} (PUBLIC or PRIVATE?)")
  endif()
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  add_library(tv_${sub}_ui STATIC ${srcs})
  set_target_properties(tv_${sub}_ui PROPERTIES AUTOMOC ON)
  target_include_directories(tv_${sub}_ui PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(tv_${sub}_ui PUBLIC tv_${sub} Qt6::Widgets ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

function(tv_add_ui_test sub)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tv_add_ui_test(${sub}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
  add_executable(tv_${sub}_ui_tests ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/ui/qt_test_main.cpp)
  target_link_libraries(tv_${sub}_ui_tests PRIVATE tv_test_support tv_${sub}_ui Qt6::Widgets ${ARG_DEPS}
    GTest::gmock GTest::gtest)
  tv_register_test(tv_${sub}_ui_tests)
  set_property(TEST tv_${sub}_ui_tests APPEND PROPERTY ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
