# One test executable per file of a test folder, by the file's ending:
#   *_test.cpp     logic test (GoogleTest)
#   *_dbtest.cpp   database test (GoogleTest), run on SQLite and on PostgreSQL
#   *_guitest.cpp  window test (GoogleTest with a QApplication, offscreen platform)
#   *_dbguitest.cpp  window test over the store database, run on SQLite and on PostgreSQL
# store_test_folder(PREFIX LIBS ...)
function(store_test_folder prefix)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*_dbtest.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_guitest.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*_dbguitest.cpp)
  foreach(src ${tests})
    get_filename_component(base ${src} NAME_WE)
    set(flags)
    if(base MATCHES "_dbtest$")
      list(APPEND flags DATABASE)
    elseif(base MATCHES "_dbguitest$")
      list(APPEND flags GUI DATABASE)
    elseif(base MATCHES "_guitest$")
      list(APPEND flags GUI)
    endif()
    add_store_test(${prefix}_${base} SOURCES ${src} LIBS ${F_LIBS} ${flags})
  endforeach()
endfunction()
