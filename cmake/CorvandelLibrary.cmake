# One library per source folder. Sources are picked up from the folder itself, so adding a
# class means adding its two files. Folders reach each other's headers as "folder/Class.h".
#
# Which folders a folder may include is written once, in the table of allowed edges of
# docs/architecture.md. Each library links the libraries of the folders its row lists, and it
# compiles against an include tree of its own (build/include/<library>/) that holds only the
# headers of its own folder and of those folders: an include against the direction does not
# compile. Programs and tests compile against src/ itself.
set(CORVANDEL_LIBRARIES "" CACHE INTERNAL "")
set(CORVANDEL_LIBRARY_OPTIONS -Wall -Wextra -Wno-unused-parameter)
set(CORVANDEL_ARCHITECTURE ${PROJECT_SOURCE_DIR}/docs/architecture.md)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CORVANDEL_ARCHITECTURE})

# The table's rows: CORVANDEL_UNITS lists the folders, CORVANDEL_EDGES_<folder> (slashes as
# underscores) what each may include.
function(corvandel_read_edges)
  file(STRINGS ${CORVANDEL_ARCHITECTURE} lines)
  set(inside FALSE)
  set(units "")
  foreach(line IN LISTS lines)
    if(line MATCHES "allowed-edges:begin")
      set(inside TRUE)
    elseif(line MATCHES "allowed-edges:end")
      set(inside FALSE)
    elseif(inside AND line MATCHES "^\\| `")
      string(REPLACE "|" ";" cells "${line}")
      list(GET cells 1 folderCell)
      list(GET cells 2 edgeCell)
      string(REGEX MATCH "`[^`]+`" folder "${folderCell}")
      string(REPLACE "`" "" folder "${folder}")
      string(REGEX MATCHALL "`[^`]+`" edges "${edgeCell}")
      string(REPLACE "`" "" edges "${edges}")
      string(REPLACE "/" "_" key "${folder}")
      list(APPEND units ${folder})
      set(CORVANDEL_EDGES_${key} "${edges}" PARENT_SCOPE)
    endif()
  endforeach()
  if(NOT units)
    message(FATAL_ERROR "No table of allowed edges in ${CORVANDEL_ARCHITECTURE}")
  endif()
  set(CORVANDEL_UNITS "${units}" PARENT_SCOPE)
endfunction()
corvandel_read_edges()

# The folder (a unit of the table) that `path` belongs to: the longest unit it lies in.
function(corvandel_unit_of path out)
  set(best "")
  foreach(unit IN LISTS CORVANDEL_UNITS)
    string(LENGTH "${unit}" length)
    string(LENGTH "${best}" bestLength)
    if((path STREQUAL unit OR path MATCHES "^${unit}/") AND length GREATER bestLength)
      set(best ${unit})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Whether `path` (a folder or file below src/) lies in one of the units of `visible`.
function(corvandel_visible path visible out)
  corvandel_unit_of("${path}" unit)
  if(unit IN_LIST visible)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Links `dir` (below src/) into `tree`: the whole folder when all of it is visible, else its
# visible files and, one by one, its sub-folders.
function(corvandel_link_tree tree dir visible)
  set(uniform TRUE)
  corvandel_visible("${dir}" "${visible}" dirVisible)
  foreach(unit IN LISTS CORVANDEL_UNITS)
    if(unit MATCHES "^${dir}/")
      corvandel_visible("${unit}" "${visible}" unitVisible)
      if(NOT unitVisible STREQUAL dirVisible)
        set(uniform FALSE)
      endif()
    endif()
  endforeach()
  if(uniform)
    if(dirVisible)
      get_filename_component(parent ${tree}/${dir} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${dir} ${tree}/${dir} SYMBOLIC)
    endif()
    return()
  endif()
  file(MAKE_DIRECTORY ${tree}/${dir})
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/${dir}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${child})
      corvandel_link_tree(${tree} ${child} "${visible}")
    elseif(dirVisible)
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${child} ${tree}/${child} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# The libraries that serve the units `edges` name: the library of each listed folder and of every
# folder below it.
function(corvandel_edge_libraries edges out)
  set(libraries "")
  foreach(edge IN LISTS edges)
    foreach(unit IN LISTS CORVANDEL_UNITS)
      if(unit STREQUAL edge OR unit MATCHES "^${edge}/")
        # The rooms of core are one library.
        string(REGEX REPLACE "^core/.*" "core" folder "${unit}")
        string(REPLACE "/" "_" target "corvandel_${folder}")
        list(APPEND libraries ${target})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES libraries)
  set(${out} "${libraries}" PARENT_SCOPE)
endfunction()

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
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(cpp_globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(units "")
  if(folder IN_LIST CORVANDEL_UNITS)
    list(APPEND units ${folder})
  endif()
  foreach(room ${arg_ROOMS})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.h)
    list(APPEND cpp_globs ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.cpp)
    list(APPEND units ${folder}/${room})
  endforeach()
  if(NOT units)
    message(FATAL_ERROR "src/${folder} has no row in the table of allowed edges of docs/architecture.md")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  file(GLOB cpp_sources CONFIGURE_DEPENDS ${cpp_globs})
  # The program's entry lives with the main window but belongs to the program, not the library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  list(FILTER cpp_sources EXCLUDE REGEX "/main\\.cpp$")

  # What the library may include: its own units and those their rows list.
  set(visible ${units})
  set(edges "")
  foreach(unit IN LISTS units)
    string(REPLACE "/" "_" key "${unit}")
    list(APPEND edges ${CORVANDEL_EDGES_${key}})
  endforeach()
  foreach(edge IN LISTS edges)
    foreach(unit IN LISTS CORVANDEL_UNITS)
      if(unit STREQUAL edge OR unit MATCHES "^${edge}/")
        list(APPEND visible ${unit})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES visible)
  corvandel_edge_libraries("${edges}" dependencies)
  list(REMOVE_ITEM dependencies ${name})

  if(cpp_sources)
    set(tree ${CMAKE_BINARY_DIR}/include/${name})
    file(REMOVE_RECURSE ${tree})
    file(MAKE_DIRECTORY ${tree})
    set(tops "")
    foreach(unit IN LISTS CORVANDEL_UNITS)
      string(REGEX REPLACE "/.*" "" top "${unit}")
      list(APPEND tops ${top})
    endforeach()
    list(REMOVE_DUPLICATES tops)
    foreach(top IN LISTS tops)
      corvandel_link_tree(${tree} ${top} "${visible}")
    endforeach()

    add_library(${name} STATIC ${sources})
    corvandel_refresh_autogen(${name} "${sources}")
    target_include_directories(${name} PRIVATE ${tree})
    target_link_libraries(${name} PUBLIC
      Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::WebSockets Qt6::Multimedia Qt6::Xml
      OpenSSL::Crypto Threads::Threads ${dependencies} ${arg_UNPARSED_ARGUMENTS})
    target_compile_options(${name} PRIVATE ${CORVANDEL_LIBRARY_OPTIONS})
    target_precompile_headers(${name} REUSE_FROM corvandel_pch)
  else()
    # A folder whose classes have not been written yet, or of headers only, still has its target.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${dependencies})
  endif()
  set(CORVANDEL_LIBRARIES ${CORVANDEL_LIBRARIES} ${name} CACHE INTERNAL "")
endfunction()

# Programs and tests link every library; the libraries' own links order them, bottom last.
function(corvandel_link_all target)
  target_link_libraries(${target} PRIVATE ${CORVANDEL_LIBRARIES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::WebSockets
    Qt6::Multimedia Qt6::Xml OpenSSL::Crypto Threads::Threads)
  # The windows' size hints are written by the program's own xcb_icccm_set_wm_normal_hints
  # (src/platform/X11SizeHints.cpp): pulled out of the platform library, which nothing else of
  # it names, and put in the dynamic symbol table, where Qt's xcb plugin finds it first.
  target_link_options(${target} PRIVATE "LINKER:--undefined=xcb_icccm_set_wm_normal_hints"
    "LINKER:--export-dynamic-symbol=xcb_icccm_set_wm_normal_hints")
endfunction()

# The Qt headers nearly every library of the program includes, compiled once into one
# precompiled header that every library reuses (their compile options are the same), so each
# source no longer parses the Qt widget headers again. Only system headers go in: an include of
# ours against the allowed edges still fails in its own file.
set(CORVANDEL_PRECOMPILED_HEADERS
  <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash> <QtCore/QDir>
  <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QTimer> <QtCore/QObject> <QtCore/QPointer>
  <QtCore/QByteArray> <QtGui/QImage> <QtGui/QPainter> <QtGui/QColor> <QtWidgets/QWidget>
  <QtWidgets/QApplication> <QtWidgets/QLineEdit> <QtWidgets/QMenu> <QtWidgets/QMessageBox>
  <QtWidgets/QPushButton> <QtWidgets/QLabel>
  <functional> <memory> <optional> <vector>)

function(corvandel_add_precompiled_headers)
  set(source ${CMAKE_BINARY_DIR}/corvandel_pch.cpp)
  file(WRITE ${source} "// The source of the shared precompiled header.\n")
  add_library(corvandel_pch STATIC ${source})
  target_link_libraries(corvandel_pch PUBLIC
    Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::WebSockets Qt6::Multimedia Qt6::Xml
    OpenSSL::Crypto Threads::Threads)
  target_compile_options(corvandel_pch PRIVATE ${CORVANDEL_LIBRARY_OPTIONS})
  target_precompile_headers(corvandel_pch PRIVATE ${CORVANDEL_PRECOMPILED_HEADERS})
endfunction()
