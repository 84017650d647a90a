# Settings every Pixaro target shares: strict warnings and no old Qt idioms.
function(pixaro_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    target_compile_definitions(${target} PRIVATE
        QT_NO_FOREACH
        QT_DISABLE_DEPRECATED_UP_TO=0x060000)
endfunction()
