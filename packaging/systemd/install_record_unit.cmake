# Part of the install (cmake --install, CPack): writes the unattended logger's unit
# from its template, quelm-cli named where this install puts it. The template, the
# unit's folder and the programs' folder (both under the prefix) are set before.
set(QUELM_CLI "${CMAKE_INSTALL_PREFIX}/${quelm_bin_folder}/quelm-cli")
set(unit "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${quelm_record_unit_folder}/quelm-record@.service")
message(STATUS "Installing: ${unit}")
configure_file("${quelm_record_unit_template}" "${unit}" @ONLY)
