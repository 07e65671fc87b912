# The tool and the in-process path tests run as another processor, under
# qemu-user's -cpu MODEL: the tool must write the same bytes and status as
# it does natively (a SIGILL or a wrong bit instruction shows there), and
# the processor test must find the path named by EXPECTED (vector or scalar).
#   cmake -DQEMU=... -DMODEL=... -DEXPECTED=... -DTOOL=... -DUNIT_TESTS=...
#         -DGENERATE=... -DEXAMPLE=... -DWORK=... [-DIN_PROCESS=OFF]
#         -P processor_model.cmake
foreach(name QEMU MODEL EXPECTED TOOL UNIT_TESTS GENERATE EXAMPLE WORK)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${name} not given")
  endif()
endforeach()
file(MAKE_DIRECTORY "${WORK}")

# qemu warns, on its standard error, about features of the model that it
# cannot give; those lines are not the program's.
function(run_as_model out_var status_var)
  execute_process(COMMAND "${QEMU}" -cpu "${MODEL}" ${ARGN}
                  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out ${run_input})
  string(REGEX REPLACE "qemu-x86_64[^\n]*: warning: [^\n]*\n" "" err "${err}")
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${status_var} "${status}" PARENT_SCOPE)
  set(model_err "${err}" PARENT_SCOPE)
endfunction()

# A qemu too old to emulate AVX2 leaves it out of every model, and says so:
# then no model gets the vector path.
execute_process(COMMAND "${QEMU}" -cpu "${MODEL}" "${TOOL}" INPUT_FILE "${EXAMPLE}"
                OUTPUT_QUIET ERROR_VARIABLE warnings)
if(warnings MATCHES "doesn't support requested feature: CPUID.07H:EBX.avx2")
  set(EXPECTED scalar)
endif()

# The inputs: the example, both generated workloads (long formulas, every
# number shape) and each with a byte outside the format in its middle.
execute_process(COMMAND "${GENERATE}" 400 5 OUTPUT_FILE "${WORK}/conjunctions.txt" ERROR_QUIET)
execute_process(COMMAND "${GENERATE}" --mixed 400 5 OUTPUT_FILE "${WORK}/mixed.txt" ERROR_QUIET)
set(inputs "${EXAMPLE}" "${WORK}/conjunctions.txt" "${WORK}/mixed.txt")
foreach(name conjunctions mixed)
  file(READ "${WORK}/${name}.txt" text)
  string(LENGTH "${text}" size)
  math(EXPR half "${size} / 2")
  string(SUBSTRING "${text}" 0 ${half} head)
  string(SUBSTRING "${text}" ${half} -1 rest)
  file(WRITE "${WORK}/${name}-broken.txt" "${head}x${rest}")
  list(APPEND inputs "${WORK}/${name}-broken.txt")
endforeach()

set(failures "")
foreach(input IN LISTS inputs)
  execute_process(COMMAND "${TOOL}" INPUT_FILE "${input}"
                  RESULT_VARIABLE native_status OUTPUT_VARIABLE native_out ERROR_VARIABLE native_err)
  set(run_input INPUT_FILE "${input}")
  run_as_model(out status "${TOOL}")
  get_filename_component(name "${input}" NAME)
  if(NOT status STREQUAL native_status)
    string(APPEND failures "${name}: status ${status}, natively ${native_status}\n")
  endif()
  if(NOT out STREQUAL native_out)
    string(APPEND failures "${name}: standard output differs from the native one\n")
  endif()
  if(NOT model_err STREQUAL native_err)
    string(APPEND failures "${name}: standard error \"${model_err}\", natively \"${native_err}\"\n")
  endif()
endforeach()
set(run_input "")

# The path chosen, in a process of its own (first use decides), then, where
# it is the vector path, the vector tests, which compare it with the scalar
# one. Not where the C library itself cannot run (IN_PROCESS OFF).
set(ENV{AUT2DOT_EXPECTED_PATH} "${EXPECTED}")
set(filters Processor.*)
if(EXPECTED STREQUAL "vector")
  list(APPEND filters Vector.*)
endif()
if(DEFINED IN_PROCESS AND NOT IN_PROCESS)
  set(filters "")
endif()
foreach(filter IN LISTS filters)
  run_as_model(out status "${UNIT_TESTS}" --gtest_filter=${filter} --gtest_brief=1)
  if(NOT status STREQUAL "0")
    string(APPEND failures "${filter} (status ${status}):\n${out}${model_err}\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "as ${MODEL} (expected the ${EXPECTED} path):\n${failures}")
endif()
message(STATUS "as ${MODEL}: the ${EXPECTED} path, and the native bytes")
