# Copies an automation script into OUT with every {out} replaced by OUT.
file(READ ${SCRIPT} text)
string(REPLACE "{out}" "${OUT}" text "${text}")
get_filename_component(name ${SCRIPT} NAME)
file(WRITE ${OUT}/${name} "${text}")
