# Strict warnings on our own targets only; third-party headers come in as SYSTEM. The fuzz
# build (clang) keeps them as warnings: it hunts faults, not style.
option(TALLYFRONT_WARNINGS_AS_ERRORS "Treat warnings of our own targets as errors" ON)
function(tallyfront_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(TALLYFRONT_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
