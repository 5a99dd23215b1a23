# One library per source folder. Sources are picked up from the folder itself, so adding a
# class means adding its two files. Folders reach each other's headers as "folder/Class.h"
# from src/.
set(CORVANDEL_LIBRARIES "" CACHE INTERNAL "")

# moc must look again whenever a file joins or leaves a target: Ninja's autogen step would
# otherwise miss a new Q_OBJECT header in an existing build folder.
function(corvandel_refresh_autogen target sources)
  string(REPLACE ";" "\n" source_list "${sources}")
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  set(old_list "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old_list)
  endif()
  if(NOT old_list STREQUAL source_list)
    file(WRITE ${list_file} "${source_list}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

function(corvandel_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ROOMS")
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(cpp_globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(room ${arg_ROOMS})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.h)
    list(APPEND cpp_globs ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  file(GLOB cpp_sources CONFIGURE_DEPENDS ${cpp_globs})
  # The program's entry lives with the main window but belongs to the program, not the library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  list(FILTER cpp_sources EXCLUDE REGEX "/main\\.cpp$")
  if(cpp_sources)
    add_library(${name} STATIC ${sources})
    corvandel_refresh_autogen(${name} "${sources}")
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC
      Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::WebSockets Qt6::Multimedia Qt6::Xml
      OpenSSL::Crypto Threads::Threads ${arg_UNPARSED_ARGUMENTS})
    target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    set(CORVANDEL_LIBRARIES ${CORVANDEL_LIBRARIES} ${name} CACHE INTERNAL "")
  else()
    # A folder whose classes have not been written yet still has its target.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  endif()
endfunction()

# The folders call each other both ways (the start-up hands over to the game files, which
# open the splash, which opens the main window...), so programs link them as one group.
function(corvandel_link_all target)
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${CORVANDEL_LIBRARIES}>")
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network
    Qt6::WebSockets Qt6::Multimedia Qt6::Xml OpenSSL::Crypto Threads::Threads)
endfunction()
