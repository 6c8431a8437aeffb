# krm_add_library(name SOURCES ... LIBS ...): a static library of one layer or of a program's windows, compiled
# with the libraries' precompiled header.
function(krm_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_precompile_headers(${name} REUSE_FROM krm_library_pch)
endfunction()

# krm_add_logic_library(name SOURCES ... LIBS ...): a library of logic, which must not reach Qt Widgets; the
# check at the end of the configuration (krm_check_logic_libraries) and the layering test hold it to that.
function(krm_add_logic_library name)
  krm_add_library(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY KRM_LOGIC_LIBRARIES ${name})
endfunction()

# krm_add_program(name SOURCES ... LIBS ...): one deliverable, named as the deliverable.
function(krm_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()

# The libraries a target links, directly or through other libraries of this project.
function(krm_linked_libraries target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      set(current ${aliased})
    endif()
    get_target_property(links ${current} LINK_LIBRARIES)
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      if(link AND NOT link IN_LIST seen AND NOT link MATCHES "^\\$<")
        list(APPEND seen ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The sources of a target, each with its whole path.
function(krm_target_sources target out)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(target_sources ${target} SOURCES)
  set(sources)
  foreach(source IN LISTS target_sources)
    if(NOT IS_ABSOLUTE ${source})
      set(source ${dir}/${source})
    endif()
    list(APPEND sources ${source})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Fails the configuration when a logic library reaches Qt Widgets (or Qt's printing, which brings it along),
# and writes the sources of the logic libraries for the include check of the layering test.
function(krm_check_logic_libraries)
  get_property(logic GLOBAL PROPERTY KRM_LOGIC_LIBRARIES)
  set(sources)
  foreach(target IN LISTS logic)
    krm_linked_libraries(${target} linked)
    foreach(forbidden Qt6::Widgets Qt6::PrintSupport Qt::Widgets Qt::PrintSupport)
      if(forbidden IN_LIST linked)
        message(FATAL_ERROR "The logic library ${target} links ${forbidden}: logic must not reach widgets.")
      endif()
    endforeach()
    krm_target_sources(${target} target_sources)
    list(APPEND sources ${target_sources})
  endforeach()
  list(JOIN sources "\n" listing)
  file(WRITE ${PROJECT_BINARY_DIR}/logic-sources.txt "${listing}\n")
endfunction()

# krm_add_test(name SOURCES ... LIBS ... [TIMEOUT s] [COST c] [LABELS label]): one GoogleTest executable whose
# tests CTest runs one by one, so that they run side by side. Every test links the shared main, which creates
# the QApplication and sets the tests' environment (offscreen windows, the source and build folders, leak
# checks), and the test support library, and compiles with the tests' precompiled header. COST puts long tests
# first in a run that has no timings yet (a fresh build). Every test may copy the sample office, which the
# set-up test sample_office builds once per run.
function(krm_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;COST;LABELS" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 900)
  endif()
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS ${name})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE krm_test_support krm_test_main ${ARG_LIBS})
  target_precompile_headers(${name} REUSE_FROM krm_test_pch)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} COST ${ARG_COST} LABELS ${ARG_LABELS}
      FIXTURES_REQUIRED sample_office ENVIRONMENT KRM_SAMPLE_OFFICE=${KRM_SAMPLE_OFFICE_TEMPLATE})
endfunction()

# The targets defined in a folder and the folders below it.
function(krm_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    krm_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Fails the configuration when a source file of tests/ is in no target's list: the lists are written out, and a
# new test that no list names would otherwise never be built or run.
function(krm_check_test_sources)
  krm_targets_below(${CMAKE_CURRENT_SOURCE_DIR} targets)
  set(listed)
  foreach(target IN LISTS targets)
    krm_target_sources(${target} target_sources)
    list(APPEND listed ${target_sources})
  endforeach()
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(unlisted)
  foreach(file IN LISTS found)
    if(NOT file IN_LIST listed)
      list(APPEND unlisted ${file})
    endif()
  endforeach()
  if(unlisted)
    list(JOIN unlisted "\n  " names)
    message(FATAL_ERROR "Test sources that no target lists:\n  ${names}")
  endif()
endfunction()
