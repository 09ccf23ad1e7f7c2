# Runs a table generator (tools/make_basedata, tools/make_mapdata) and checks that the
# committed tables equal its output byte for byte:
#   cmake -DTOOL=... -DDATA=... -DCOMMITTED=... -DFRESH=... [-DTARGET=...] -P basedata_current.cmake
# TARGET names the build target that rewrites the committed file (update_basedata
# unless given).
foreach(var TOOL DATA COMMITTED FRESH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "basedata_current.cmake: ${var} is not set")
  endif()
endforeach()
if(NOT DEFINED TARGET)
  set(TARGET update_basedata)
endif()
file(REMOVE ${FRESH})
execute_process(COMMAND ${TOOL} ${DATA} ${FRESH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${FRESH}
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not what the generator writes from ${DATA} "
                      "(see ${FRESH}); build the target ${TARGET} and commit the result.")
endif()
