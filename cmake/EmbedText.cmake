# Writes the text file IN as a C string constant NAME into the header OUT.
file(READ ${IN} text HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${text}")
file(WRITE ${OUT} "#pragma once\nstatic const char ${NAME}[] = {${bytes}0x00};\n")
