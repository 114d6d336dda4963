# Fails when a source file includes from a layer or a feature above its own.
# Run by CTest as FolderLayers:
#   cmake -DSOURCE_DIR=<repo> -P tests/layers/folder_layers.cmake
#
# src/ has three layers, each a library linking only those below it:
#   core/ (plain C++)  <-  qt/ (Qt adapters, no widgets)  <-  widgets/
# Inside each layer the folders are features, in this order: a feature may
# include from itself and from the features listed for it, in its own layer
# or a lower one. The core's files are split by what they are about: storage
# (files written whole, locked, replaced, read), formats (what the files hold),
# settings (the INI file) and saving (the save workflow); the Qt and widget
# layers keep one files folder for their adapters and dialogs over those four.
set(features_common "")
set(features_resources common)
set(features_meter common)
set(features_storage common)
set(features_formats common storage)
set(features_settings common storage)
set(features_saving common storage formats settings)
set(features_files common meter storage formats settings saving)
set(features_alarms common storage formats settings saving files meter)
set(features_realtime common storage formats settings saving files meter)
set(features_session common storage formats settings saving files meter alarms realtime)
set(features_traverse common storage formats settings saving files meter alarms realtime session report)
set(features_logger common storage formats settings saving files meter realtime resources)
set(features_report common storage formats settings saving files meter realtime alarms logger)
set(features_app common resources meter storage formats settings saving files alarms realtime session traverse logger report)

set(rank_core 0)
set(rank_qt 1)
set(rank_widgets 2)

# Above src/: what each place may include, by the first folder of the path.
set(allowed_program core qt widgets)
set(allowed_virtual_meter core virtual_meter)
set(allowed_cli core qt virtual_meter cli)
set(allowed_theme_icons core qt)
set(allowed_bench core qt widgets virtual_meter bench support)

set(violations "")

# Every quoted include names its folder, so that this check sees it.
function(check_include_has_folder source line)
    if(NOT line MATCHES "^#include \"[A-Za-z0-9_]+/")
        set(violations ${violations} "${source}: ${line} (no folder)" PARENT_SCOPE)
    endif()
endfunction()

function(quoted_includes source out)
    file(STRINGS ${source} lines REGEX "^#include \"")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# src/<layer>/<feature>/...
foreach(layer core qt widgets)
    file(GLOB_RECURSE sources ${SOURCE_DIR}/src/${layer}/*.h ${SOURCE_DIR}/src/${layer}/*.cpp)
    foreach(source ${sources})
        file(RELATIVE_PATH relative ${SOURCE_DIR}/src/${layer} ${source})
        string(REGEX REPLACE "/.*" "" feature "${relative}")
        if(NOT DEFINED features_${feature})
            list(APPEND violations "${source}: the feature folder ${feature} has no place in the order")
            continue()
        endif()
        quoted_includes(${source} lines)
        foreach(line IN LISTS lines)
            if(NOT line MATCHES "^#include \"([a-z_]+)/([a-z_]+)/")
                list(APPEND violations "${source}: ${line} (not a layer of src/)")
                continue()
            endif()
            set(target_layer ${CMAKE_MATCH_1})
            set(target_feature ${CMAKE_MATCH_2})
            if(NOT DEFINED rank_${target_layer} OR rank_${target_layer} GREATER rank_${layer})
                list(APPEND violations "${source}: ${line} (layer ${target_layer} above ${layer})")
                continue()
            endif()
            list(FIND features_${feature} ${target_feature} found)
            if(NOT target_feature STREQUAL feature AND found EQUAL -1)
                list(APPEND violations "${source}: ${line} (feature ${target_feature} above ${feature})")
            endif()
        endforeach()
    endforeach()
endforeach()

# The program's entry, the tools and the benchmarks.
set(places "program:src/main.cpp" "virtual_meter:tools/virtual_meter"
           "cli:tools/cli" "theme_icons:tools/theme_icons" "bench:bench")
foreach(place ${places})
    string(REPLACE ":" ";" parts "${place}")
    list(GET parts 0 name)
    list(GET parts 1 path)
    if(IS_DIRECTORY ${SOURCE_DIR}/${path})
        file(GLOB_RECURSE sources ${SOURCE_DIR}/${path}/*.h ${SOURCE_DIR}/${path}/*.cpp)
    else()
        set(sources ${SOURCE_DIR}/${path})
    endif()
    foreach(source ${sources})
        quoted_includes(${source} lines)
        foreach(line IN LISTS lines)
            if(NOT line MATCHES "^#include \"[A-Za-z0-9_]+/")
                list(APPEND violations "${source}: ${line} (no folder)")
                continue()
            endif()
            string(REGEX REPLACE "^#include \"([A-Za-z0-9_]+)/.*" "\\1" target "${line}")
            list(FIND allowed_${name} ${target} found)
            if(found EQUAL -1)
                list(APPEND violations "${source}: ${line} (${name} may not include ${target})")
            endif()
        endforeach()
    endforeach()
endforeach()

# The tests include what they test; their own includes still name a folder.
file(GLOB_RECURSE sources ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp)
foreach(source ${sources})
    quoted_includes(${source} lines)
    foreach(line IN LISTS lines)
        check_include_has_folder(${source} "${line}")
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
