# torva_add_library(NAME DIR): a static library of every .cpp below DIR
# (sub-folders that are libraries of their own are listed in TORVA_SEPARATE_DIRS).
set(TORVA_SEPARATE_DIRS src/pages/geodata)

function(torva_add_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
  foreach(sep IN LISTS TORVA_SEPARATE_DIRS)
    if(NOT sep STREQUAL dir)
      list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${sep}/")
    endif()
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# torva_add_test_dir(NAME DIR LIBS...): one GoogleTest executable of every .cpp in DIR.
function(torva_add_test_dir name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  add_executable(${name} ${sources})
  # A folder with its own main.cpp (a Qt application object, say) links no gtest_main.
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/main.cpp)
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock Threads::Threads)
  else()
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock Threads::Threads)
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  target_compile_definitions(${name} PRIVATE
    TORVA_TESTDATA_DIR="${TORVA_SHARED_DIR}/testdata"
    TORVA_FIXTURES_DIR="${TORVA_SHARED_DIR}/fixtures"
    TORVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TORVA_SHIPPED_TABLES_DIR="${TORVA_SHIPPED_TABLES_DIR}"
    TORVA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
