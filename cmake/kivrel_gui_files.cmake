# kivrel_pack_gui(TARGET TEXT GUI COMMENT): a custom target TARGET that packs the
# plain-text GUI description TEXT into the GUI file GUI with the kvgui tool; a warning
# about a record fails the build.
function(kivrel_pack_gui target text gui comment)
  add_custom_command(
    OUTPUT ${gui}
    COMMAND kvgui pack --strict ${text} ${gui}
    DEPENDS kvgui ${text}
    COMMENT "${comment}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${gui})
endfunction()
