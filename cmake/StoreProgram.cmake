# store_program(<Program> <prefix>
#               LOGIC <files…>   [LOGIC_LIBS <libs…>]
#               WINDOWS <files…> [WINDOW_LIBS <libs…>])
# One of the four programs, in three targets: <prefix>_logic, the plain classes without widgets
# (what the logic tests link); <prefix>_windows, the windows over them; and the program itself,
# built from the folder's main.cpp. Files are named relative to the program's folder.
function(store_program program prefix)
  cmake_parse_arguments(P "" "" "LOGIC;LOGIC_LIBS;WINDOWS;WINDOW_LIBS" ${ARGN})
  add_library(${prefix}_logic STATIC ${P_LOGIC})
  target_include_directories(${prefix}_logic PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${prefix}_logic PUBLIC core Qt6::Core Qt6::Sql store_options ${P_LOGIC_LIBS})

  add_library(${prefix}_windows STATIC ${P_WINDOWS})
  target_link_libraries(${prefix}_windows PUBLIC ${prefix}_logic platform_widgets Qt6::Widgets ${P_WINDOW_LIBS})

  add_executable(${program} main.cpp)
  target_link_libraries(${program} PRIVATE ${prefix}_windows)
endfunction()
