# Writes the help page: the Markdown source through md2html, inside the page
# template. Run as a script:
#   cmake -DMD2HTML=... -DSOURCE=....md -DTEMPLATE=....html.in -DOUTPUT=....html -P BuildHelp.cmake
foreach(var MD2HTML SOURCE TEMPLATE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BuildHelp.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(COMMAND ${MD2HTML} ${SOURCE}
                OUTPUT_VARIABLE HELP_BODY
                ERROR_VARIABLE errors
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "md2html could not convert ${SOURCE}: ${errors}")
endif()

# Written beside and renamed, so an interrupted build never leaves half a page.
configure_file(${TEMPLATE} ${OUTPUT}.part @ONLY)
file(RENAME ${OUTPUT}.part ${OUTPUT})
