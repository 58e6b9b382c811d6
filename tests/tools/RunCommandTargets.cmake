cmake_minimum_required(VERSION 3.25)
# Checks that the targets the run command (tools/run.sh) builds bring every file the program opens:
# the manual and the shipped tables beside the executable. Asks ninja for everything those targets
# are built from.
#   cmake -DNINJA=<ninja> -DBUILD=<build folder> -DRUN=<tools/run.sh> -DSOURCE=<source folder> -P RunCommandTargets.cmake
file(STRINGS ${RUN} build_lines REGEX "tools/build\\.sh\"")
list(LENGTH build_lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "run.sh builds in ${count} lines; expected one call of tools/build.sh")
endif()
string(REGEX REPLACE ".*tools/build\\.sh\"[ ]*" "" targets "${build_lines}")
separate_arguments(targets UNIX_COMMAND "${targets}")
if(NOT targets)
  return()  # everything is built
endif()
execute_process(COMMAND ${NINJA} -C ${BUILD} -t inputs ${targets}
                OUTPUT_VARIABLE inputs RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "ninja cannot list the inputs of ${targets}")
endif()
string(REPLACE "\n" ";" inputs "${inputs}")
foreach(needed torva_manual ${SOURCE}/res/manual/manual.html torva_data)
  if(NOT needed IN_LIST inputs)
    message(FATAL_ERROR "the run command's targets (${targets}) do not build ${needed}")
  endif()
endforeach()
message(STATUS "the run command's targets (${targets}) build the manual and the shipped tables")
