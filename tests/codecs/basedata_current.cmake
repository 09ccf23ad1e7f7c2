# Runs tools/make_basedata and checks that the committed tables equal its output byte
# for byte:
#   cmake -DTOOL=... -DDATA=... -DCOMMITTED=... -DFRESH=... -P basedata_current.cmake
foreach(var TOOL DATA COMMITTED FRESH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "basedata_current.cmake: ${var} is not set")
  endif()
endforeach()
file(REMOVE ${FRESH})
execute_process(COMMAND ${TOOL} ${DATA} ${FRESH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${FRESH}
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} is not what the generator writes from ${DATA} "
                      "(see ${FRESH}); build the target update_basedata and commit the result.")
endif()
