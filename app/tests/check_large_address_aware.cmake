# Fails when PROGRAM is not marked large-address-aware (the largest pictures need the 4 GB of
# address space that a 64-bit Windows then gives a 32-bit program).
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${PROGRAM}")
endif()
if(NOT dump MATCHES "large address aware")
  message(FATAL_ERROR "${PROGRAM} is not large-address-aware")
endif()
