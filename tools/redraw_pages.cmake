# Draws the shipped pages afresh into a scratch folder and compares them with data/Images
# byte for byte: a drawing changed without its page, or a page without its drawing, fails.
# cmake -DTOOL=<draw_pages> -DPAGES=<data/Images> -DSCRATCH=<folder> -P redraw_pages.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${TOOL}" "${SCRATCH}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "draw_pages failed (${status}): ${errors}")
endif()
file(GLOB shipped RELATIVE "${PAGES}" "${PAGES}/*")
file(GLOB drawn RELATIVE "${SCRATCH}" "${SCRATCH}/*")
list(SORT shipped)
list(SORT drawn)
if(NOT shipped STREQUAL drawn)
  message(FATAL_ERROR "the shipped pages are not the drawn ones:\n  shipped: ${shipped}\n  drawn: ${drawn}")
endif()
set(differ "")
foreach(page IN LISTS shipped)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${PAGES}/${page}" "${SCRATCH}/${page}"
                  RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differ "${page}")
  endif()
endforeach()
if(differ)
  message(FATAL_ERROR "drawn differently from the shipped page: ${differ}\n"
                      "Redraw them from the project folder with: build/tools/draw_pages data/Images")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
