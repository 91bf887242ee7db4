# Fails when the fast search's object calls libgcc's software population count:
# both of its cores must count bits with the processor's popcnt instruction.
#   cmake -DNM=nm -DOBJECTS="a.o;b.o" -P no_software_popcount.cmake
set(checked 0)
foreach(object IN LISTS OBJECTS)
    if(object MATCHES "fast_search")
        execute_process(COMMAND ${NM} ${object} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${NM} could not read ${object}")
        endif()
        if(symbols MATCHES "__popcount")
            message(FATAL_ERROR "${object} calls a software population count")
        endif()
        math(EXPR checked "${checked} + 1")
    endif()
endforeach()
if(checked EQUAL 0)
    message(FATAL_ERROR "no object of the fast search among ${OBJECTS}")
endif()
