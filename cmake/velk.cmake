# Build helpers that keep the layer order honest.
#
# Every logic area is reached as "<area>/file.h" through an include root that
# holds only that area, so an area sees the headers of the areas it links and
# nothing later: an upward include fails to compile, not just to link.

set(VELK_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include-roots")
set(VELK_LOGIC_ORDER platform i18n core shell sync printing till floor kitchen displays office)

# The include root of a logic area holds every entry of src/<area> but its
# ui/ folder, so logic (and the kit) cannot even name a screen header.
function(velk_include_root area)
  set(root "${VELK_INCLUDE_ROOTS}/${area}/${area}")
  # Roots of older builds linked the whole folder, ui/ included.
  if(IS_SYMLINK "${root}")
    file(REMOVE "${root}")
  endif()
  file(MAKE_DIRECTORY "${root}")
  file(GLOB stale LIST_DIRECTORIES true "${root}/*")
  foreach(link IN LISTS stale)
    file(REMOVE "${link}")
  endforeach()
  file(GLOB entries LIST_DIRECTORIES true RELATIVE "${CMAKE_SOURCE_DIR}/src/${area}"
       "${CMAKE_SOURCE_DIR}/src/${area}/*")
  list(REMOVE_ITEM entries ui)
  foreach(entry IN LISTS entries)
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${area}/${entry}" "${root}/${entry}" SYMBOLIC)
  endforeach()
endfunction()

# The sources of a folder and all its sub-folders, less any sub-folder with a
# main.cpp of its own (a helper program, built apart).
function(velk_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  file(GLOB_RECURSE helpers CONFIGURE_DEPENDS "${dir}/*/main.cpp")
  foreach(helper IN LISTS helpers)
    get_filename_component(folder "${helper}" DIRECTORY)
    list(FILTER found EXCLUDE REGEX "^${folder}/")
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A few precompiled headers shared by all targets of a kind (building one per
# target cost more than it saved): the logic libraries', the widget
# libraries' and the tests'. What the headers hold depends on the Qt modules'
# macros (Qt Test's widget and network checks), so each is made with the
# modules its targets use. Targets whose flags differ fall back to plain
# includes.
set(VELK_PCH_HEADERS <QtCore/QObject> <QtCore/QString> <QtCore/QList> <QtCore/QHash>
    <QtCore/QByteArray> <QtCore/QPointer> <nlohmann/json.hpp> <qcoro/qcorotask.h>)
set(VELK_PCH_UI_HEADERS ${VELK_PCH_HEADERS} <QtWidgets/QWidget> <QtWidgets/QLabel>
    <QtWidgets/QBoxLayout> <QtGui/QPainter>)
add_library(velk_pch OBJECT "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
target_link_libraries(velk_pch PUBLIC Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json)
target_precompile_headers(velk_pch PRIVATE ${VELK_PCH_HEADERS})
add_library(velk_pch_ui OBJECT "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
target_link_libraries(velk_pch_ui PUBLIC Qt6::Widgets QCoro6::Core nlohmann_json::nlohmann_json)
target_precompile_headers(velk_pch_ui PRIVATE ${VELK_PCH_UI_HEADERS})

# velk_pch(<target>): the logic libraries' header; velk_pch(<target> UI) the
# widget libraries'.
function(velk_pch target)
  cmake_parse_arguments(ARG "UI" "" "" ${ARGN})
  if(ARG_UI)
    target_precompile_headers(${target} REUSE_FROM velk_pch_ui)
  else()
    target_precompile_headers(${target} REUSE_FROM velk_pch)
  endif()
endfunction()

# Test programs are compiled without optimising: their own code (fixtures,
# checks, test data) runs once and briefly, while optimising it was a third
# of its compile time. The code under test comes from the libraries, built
# as the client is. They share a precompiled header made with the same flag
# (one made with another optimisation level is refused by the compiler).
set(VELK_TEST_COMPILE_OPTIONS -O0)
# Every test program links Qt Test, Network and Gui; with Clang those
# without widgets simply leave the widget part unused. GCC refuses a header
# made with a module's macro that the unit lacks, so there the tests keep
# the logic libraries' headers.
add_library(velk_pch_test OBJECT "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
target_compile_options(velk_pch_test PRIVATE ${VELK_TEST_COMPILE_OPTIONS})
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_link_libraries(velk_pch_test PUBLIC Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core
                        nlohmann_json::nlohmann_json)
  target_precompile_headers(velk_pch_test PRIVATE ${VELK_PCH_UI_HEADERS} <QtTest/QTest>)
else()
  target_link_libraries(velk_pch_test PUBLIC Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json)
  target_precompile_headers(velk_pch_test PRIVATE ${VELK_PCH_HEADERS})
endif()
# Clang stamps a precompiled header with its headers' times unless told not
# to, and the same header made in two checkouts would differ.
# The headers are made through cmake/pch_alone.in, so that they hold no path
# of the checkout (see there); they hold only system headers, so no include
# folder of ours (moc's) is passed. The units name only the header's
# precompiled form: CMake's default adds the header's absolute path too, which
# the compiler cache takes as an option of the unit, different in every
# checkout. The header is the compiler's main file there, where Clang warns
# about CMake's system_header line and ignores it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  string(REPLACE ";" " " VELK_PCH_CACHE "${CMAKE_CXX_COMPILER_LAUNCHER}")
  configure_file("${CMAKE_SOURCE_DIR}/cmake/pch_alone.in" "${CMAKE_BINARY_DIR}/pch_alone" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                  WORLD_EXECUTE)
  set(CMAKE_PCH_PROLOGUE "")
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
  foreach(pch velk_pch velk_pch_ui velk_pch_test)
    target_compile_options(${pch} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    set_target_properties(${pch} PROPERTIES AUTOMOC OFF CXX_COMPILER_LAUNCHER "${CMAKE_BINARY_DIR}/pch_alone")
  endforeach()
endif()
# velk_unity(<target>): compiles the target's sources four to a unit, as
# CMake's unity build does, but the units name their sources by a path
# relative to the unit (CMake 3.25 writes absolute ones). A unit's text is
# then the same in every clone and worktree, and the compiler cache serves
# one checkout's objects to another. Written once the directory is read, so
# that source properties set after the target count.
function(velk_unity target)
  # A deferred call reads its arguments when it runs: the name goes in now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL velk_unity_write [[${target}]])")
endfunction()

function(velk_unity_write target)
  get_target_property(sources ${target} SOURCES)
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_unity")
  set(batch)
  set(units)
  set(index 0)
  list(APPEND sources "<end>")
  foreach(source IN LISTS sources)
    if(NOT source STREQUAL "<end>")
      get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      get_filename_component(ext "${path}" LAST_EXT)
      if(NOT ext MATCHES "^\\.(cpp|cxx|cc)$")
        continue()
      endif()
      # What CMake's own unity build leaves out is compiled alone here too.
      set(alone FALSE)
      foreach(property SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY COMPILE_OPTIONS COMPILE_DEFINITIONS
                       COMPILE_FLAGS INCLUDE_DIRECTORIES)
        get_source_file_property(value "${path}" ${property})
        if(value)
          set(alone TRUE)
        endif()
      endforeach()
      if(alone)
        continue()
      endif()
      list(APPEND batch "${path}")
      list(LENGTH batch size)
      if(size LESS 4)
        continue()
      endif()
    endif()
    if(batch)
      set(text "/* Written by the build: these sources compiled as one unit. */\n")
      foreach(member IN LISTS batch)
        file(RELATIVE_PATH relative "${dir}" "${member}")
        string(APPEND text "#include \"${relative}\"\n")
      endforeach()
      set(unit "${dir}/unity_${index}.cpp")
      file(CONFIGURE OUTPUT "${unit}" CONTENT "${text}")
      list(APPEND units "${unit}")
      set_source_files_properties(${batch} PROPERTIES HEADER_FILE_ONLY ON)
      math(EXPR index "${index} + 1")
      set(batch)
    endif()
  endforeach()
  set_source_files_properties(${units} PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${units})
endfunction()

# velk_logic_library(<area> [QT <Qt components>] [LIBS <other libs>])
# Links the previous area of VELK_LOGIC_ORDER (and through it every earlier
# one). Widgets are refused: logic never draws.
function(velk_logic_library area)
  cmake_parse_arguments(ARG "" "" "QT;LIBS" ${ARGN})
  foreach(component IN LISTS ARG_QT)
    if(component STREQUAL "Widgets")
      message(FATAL_ERROR "logic area ${area} may not link QtWidgets")
    endif()
  endforeach()
  list(FIND VELK_LOGIC_ORDER ${area} index)
  if(index LESS 0)
    message(FATAL_ERROR "unknown logic area ${area}")
  endif()
  # The area's ui/ folder belongs to the screens.
  velk_sources(sources "${CMAKE_SOURCE_DIR}/src/${area}")
  list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/${area}/ui/")
  set(target velk_${area})
  if(NOT sources)
    set(sources "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${target} STATIC ${sources})
  velk_include_root(${area})
  target_include_directories(${target} PUBLIC "${VELK_INCLUDE_ROOTS}/${area}")
  target_link_libraries(${target} PUBLIC Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json)
  foreach(component IN LISTS ARG_QT)
    target_link_libraries(${target} PUBLIC Qt6::${component})
  endforeach()
  if(ARG_LIBS)
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  endif()
  if(index GREATER 0)
    math(EXPR previous "${index} - 1")
    list(GET VELK_LOGIC_ORDER ${previous} below)
    target_link_libraries(${target} PUBLIC velk_${below})
  endif()
  velk_pch(${target})
  velk_unity(${target})
endfunction()

# velk_test(<area> LIBS ... [APART classes]): one executable per area from
# tests/<area> and its sub-folders, run by ctest offscreen and under several
# time zones. LIBS name the lowest libraries the tests need;
# velk_test_support_ui among them makes the run a widget application. A
# sub-folder with its own main.cpp is a helper program, built apart. APART
# classes (long ones) run as ctest entries of their own (<area>_<Class>),
# side by side with the rest of the area instead of after it: the suite's
# wall time is its longest entry's on a machine with cores to spare.
function(velk_test area)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV;APART" ${ARGN})
  velk_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}")
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  list(APPEND sources ${resources})
  set(target test_${area})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE velk_test_support ${ARG_LIBS})
  # Relative to the test program's folder (velktest::besideProgram): an
  # absolute path would tie every object of the tests to this checkout.
  file(RELATIVE_PATH data "${CMAKE_CURRENT_BINARY_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/data")
  file(RELATIVE_PATH source "${CMAKE_CURRENT_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${target} PRIVATE VELK_TEST_DATA="${data}" VELK_SOURCE_DIR="${source}")
  target_compile_options(${target} PRIVATE ${VELK_TEST_COMPILE_OPTIONS})
  target_precompile_headers(${target} REUSE_FROM velk_pch_test)
  # Test files share heavy headers (Qt Test, widgets, the stand-in): compiled
  # four to a unit they take half the time. Helpers in one file's anonymous
  # namespace must not clash with another's.
  velk_unity(${target})
  set(except)
  foreach(class IN LISTS ARG_APART)
    list(APPEND except -except-class ${class})
    add_test(NAME ${area}_${class} COMMAND ${target} -class ${class})
    # Long entries first, so that none starts last on a machine of two cores.
    set_tests_properties(${area}_${class} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELK_HEADLESS_RUN=1;${ARG_ENV}"
      TIMEOUT 600 COST 1000)
  endforeach()
  add_test(NAME ${area} COMMAND ${target} ${except})
  set_tests_properties(${area} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELK_HEADLESS_RUN=1;${ARG_ENV}"
    TIMEOUT 600)
endfunction()

# velk_test_zones(<area> CLASSES <test classes> ZONES <TZ values>): runs the
# named classes of the area's test executable once more under each time zone,
# as separate ctest entries (<area>_<Class>_<zone>), for code whose answers
# must not depend on the zone.
function(velk_test_zones area)
  cmake_parse_arguments(ARG "" "" "CLASSES;ZONES" ${ARGN})
  foreach(class IN LISTS ARG_CLASSES)
    foreach(zone IN LISTS ARG_ZONES)
      string(MAKE_C_IDENTIFIER "${zone}" zone_id)
      set(name ${area}_${class}_${zone_id})
      add_test(NAME ${name} COMMAND test_${area} -class ${class})
      set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELK_HEADLESS_RUN=1;TZ=${zone}"
        TIMEOUT 600)
    endforeach()
  endforeach()
endfunction()

# velk_generator_wrappers(<dir>): every target of the folder and those below
# it runs moc through the wrapper made from cmake/moc_alone.in and rcc
# through the one made from cmake/rcc_relative.in. The unit that gathers a
# target's moc output is compiled without the precompiled header: most
# targets have no moc output there (their classes sit in .cpp files), and
# loading the header alone costs an empty unit two seconds.
function(velk_generator_wrappers dir)
  get_directory_property(targets DIRECTORY "${dir}" BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${CMAKE_BINARY_DIR}/moc_alone")
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp" TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    get_target_property(autorcc ${target} AUTORCC)
    if(autorcc)
      set_target_properties(${target} PROPERTIES AUTORCC_EXECUTABLE "${CMAKE_BINARY_DIR}/rcc_relative")
    endif()
  endforeach()
  get_directory_property(subdirs DIRECTORY "${dir}" SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    velk_generator_wrappers("${subdir}")
  endforeach()
endfunction()
