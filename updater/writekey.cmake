# Writes the updater's key source from the public key file the signing tool made.
file(STRINGS ${KEY_FILE} QUENFOLD_UPDATE_KEY LIMIT_COUNT 1)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
