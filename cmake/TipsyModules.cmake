# Every source folder of a layer is one object library whose sources are globbed, so adding a file needs no
# edit here. Components register themselves from static initialisers, so executables take every object file
# of every module they use (object libraries are never dropped by the linker the way archive members are).

set_property(GLOBAL PROPERTY TIPSY_MODULES "")

function(tipsy_module name dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  # Subfolders that are modules of their own (set by the caller, as paths relative to the folder).
  foreach(_skip IN LISTS TIPSY_MODULE_SKIP)
    list(FILTER _srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/(\\./)?${_skip}/")
  endforeach()
  if(NOT _srcs)
    set(_srcs "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${name} OBJECT ${_srcs})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  set(_mods "")
  foreach(dep IN LISTS ARGN)
    target_link_libraries(${name} PUBLIC ${dep})
    if(dep MATCHES "^(engine|framework|game|ui|sdk|debug)_")
      list(APPEND _mods ${dep})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY TIPSY_MODULE_DEPS_${name} "${_mods}")
endfunction()

# The module and every module it depends on, each once.
function(tipsy_module_closure out)
  set(_seen "")
  set(_todo ${ARGN})
  while(_todo)
    list(POP_FRONT _todo _m)
    if(NOT _m IN_LIST _seen)
      list(APPEND _seen ${_m})
      get_property(_deps GLOBAL PROPERTY TIPSY_MODULE_DEPS_${_m})
      list(APPEND _todo ${_deps})
    endif()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

function(tipsy_link_modules target)
  tipsy_module_closure(_all ${ARGN})
  target_link_libraries(${target} PRIVATE ${_all})
endfunction()

# One test executable per folder under tests/ that holds .cpp files (searched recursively).
function(tipsy_test_folder name dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name} ${_srcs})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  tipsy_link_modules(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock tipsy_test_main)
  target_compile_definitions(${name} PRIVATE TIPSY_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The SDL drivers for tests (dummy audio, offscreen video) come from the Makefile's environment; one
  # entry here, as gtest_discover_tests takes properties as key-value pairs.
  set(_env "SDL_AUDIODRIVER=dummy")
  if(TIPSY_SANITIZE AND name IN_LIST TIPSY_GL_TESTS)
    # Mesa's software GL keeps allocations past the end and unloads its driver, so the leak checker can
    # neither free nor name them; these executables run with every other sanitizer check on.
    set(_env "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "${_env}")
endfunction()
