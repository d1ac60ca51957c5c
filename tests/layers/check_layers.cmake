# SPDX-License-Identifier: MIT
# Fails when a source of a library includes a header of a library above its
# own. The libraries stand in layers, each using only those below it:
# recording, then files, then windows, then app; recording is plain C++ and
# includes no Qt header. Tests, benchmarks and fuzz targets stand above them
# all. Run as: cmake -DROOT=<source folder> -P check_layers.cmake
set(layers recording files windows app)
set(faults "")
foreach(index RANGE 3)
    list(GET layers ${index} layer)
    file(GLOB sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
    foreach(source ${sources})
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
        foreach(line ${includes})
            if(line MATCHES "include[ \t]*\"([A-Za-z_]+)/")
                list(FIND layers "${CMAKE_MATCH_1}" used)
                if(used EQUAL -1 OR used GREATER index)
                    list(APPEND faults "${layer}/${source}: ${line}")
                endif()
            elseif(layer STREQUAL "recording" AND line MATCHES "include[ \t]*<Q")
                list(APPEND faults "${source}: ${line} (recording uses no Qt)")
            endif()
        endforeach()
    endforeach()
endforeach()
if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
message(STATUS "Every include keeps to the layers")
