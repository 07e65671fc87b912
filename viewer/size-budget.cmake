# The page's size budget, as a test: fails when the built page is larger.
#   cmake -DPAGE=aut2dot.html -DBUDGET=BYTES -P size-budget.cmake
file(SIZE "${PAGE}" size)
if(size GREATER BUDGET)
  message(FATAL_ERROR "${PAGE} is ${size} bytes, over its budget of ${BUDGET}")
endif()
message(STATUS "${PAGE}: ${size} bytes, within its budget of ${BUDGET}")
