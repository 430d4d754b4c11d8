# The folder libraries' one definition: the program's build and the fuzz build
# (fuzz/CMakeLists.txt) both make them with it; the tests join only where FW_TESTS is on.
set(FW_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../src)
cmake_path(NORMAL_PATH FW_SOURCE_ROOT)

# fw_library(<folder> [deps...]): one static library per source folder. Every *.cc except
# *_test.cc belongs to the library; the *_test.cc files join the one test binary and also form
# <folder>_tests, a binary of that folder's tests alone for quick work on one folder.
function(fw_library name)
  file(GLOB lib_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cc)
  list(REMOVE_ITEM lib_sources ${test_sources} ${CMAKE_CURRENT_SOURCE_DIR}/main.cc)
  if(lib_sources)
    add_library(${name} STATIC ${lib_sources})
    target_include_directories(${name} PUBLIC ${FW_SOURCE_ROOT})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${FW_SOURCE_ROOT})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
  if(FW_TESTS AND test_sources)
    add_library(${name}_test_objs OBJECT ${test_sources})
    target_link_libraries(${name}_test_objs PUBLIC ${name} testing GTest::gtest GTest::gmock)
    target_link_libraries(fristwarte_tests PRIVATE ${name}_test_objs)
    add_executable(${name}_tests)
    target_link_libraries(${name}_tests PRIVATE ${name}_test_objs GTest::gtest_main)
  endif()
endfunction()
