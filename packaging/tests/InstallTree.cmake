# Installs the build into a staging folder (DESTDIR) and checks what a user runs from there.
cmake_minimum_required(VERSION 3.25)

function(run)
  cmake_parse_arguments(A "" "EXPECT" "COMMAND;ENV" ${ARGN})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${A_ENV} ${A_COMMAND}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${A_COMMAND} failed (${rc}):\n${out}\n${err}")
  endif()
  if(A_EXPECT AND NOT out MATCHES "${A_EXPECT}")
    message(FATAL_ERROR "${A_COMMAND} printed\n${out}\nwhich does not match ${A_EXPECT}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(stage ${WORK_DIR}/stage)
run(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} ENV DESTDIR=${stage})
set(root ${stage}${PREFIX})

# The programs run from the installed tree, with their own libraries found there;
# nothing of the build tree may be needed.
run(COMMAND ${root}/bin/ventolo-cli --version EXPECT "^ventolo-cli ${VERSION}\n")
run(COMMAND ${root}/bin/dxsim --help EXPECT "^usage: dxsim")
run(COMMAND ${root}/bin/dxsim --version EXPECT "^dxsim ${VERSION}\n")
run(COMMAND ${root}/bin/ventolo --version EXPECT "^ventolo ${VERSION}\n" ENV DISPLAY= WAYLAND_DISPLAY=)
run(COMMAND ldd ${root}/bin/ventolo)
string(REGEX MATCHALL "lib(dxlink32|portlist|choicectl|plotctl)[^\n]*" links "${out}")
foreach(link IN LISTS links)
  if(NOT link MATCHES "=> ${root}/")
    message(FATAL_ERROR "ventolo does not take its library from the installed tree: ${link}")
  endif()
endforeach()

foreach(file IN ITEMS
    ${DATADIR}/applications/ventolo.desktop ${DATADIR}/mime/packages/ventolo.xml
    ${DATADIR}/icons/hicolor/scalable/apps/ventolo.svg
    ${MANDIR}/man1/ventolo.1.gz ${MANDIR}/man1/ventolo-cli.1.gz ${MANDIR}/man1/dxsim.1.gz
    ${DATADIR}/doc/ventolo/copyright ${DATADIR}/doc/ventolo/changelog.gz
    ${DATADIR}/doc/ventolo/examples/99-ventolo-ftdi-latency.rules
    ${INCLUDEDIR}/dxlink32.h ${LIBDIR}/pkgconfig/dxlink32.pc)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The udev rule is an example only: nothing goes where udev would read it.
file(GLOB_RECURSE udev_rules ${root}/*/rules.d/*)
if(udev_rules)
  message(FATAL_ERROR "a udev rule is installed as active: ${udev_rules}")
endif()
# The user timer of automatic reading starts the installed ventolo-cli.
foreach(unit IN ITEMS ventolo-autoread.service ventolo-autoread.timer ventolo-autoread-failure@.service)
  if(NOT EXISTS ${root}/lib/systemd/user/${unit})
    message(FATAL_ERROR "not installed: lib/systemd/user/${unit}")
  endif()
endforeach()
file(READ ${root}/lib/systemd/user/ventolo-autoread.service dienst)
if(NOT dienst MATCHES "ExecStart=${PREFIX}/bin/ventolo-cli autoread --once")
  message(FATAL_ERROR "the service does not start the installed ventolo-cli:\n${dienst}")
endif()
# Only the status of "another runner holds the lock" counts as a success, the
# number the installed program's help gives it; every other failure leaves the
# unit failed and starts its OnFailure= unit.
run(COMMAND ${root}/bin/ventolo-cli --help)
if(NOT out MATCHES "\n  ([0-9]+)  autoread: another autoread or the program's own pass holds the lock")
  message(FATAL_ERROR "ventolo-cli --help names no status for the lock:\n${out}")
endif()
set(sperrstatus ${CMAKE_MATCH_1})
string(REGEX MATCHALL "(^|\n)SuccessExitStatus=[^\n]*" erfolge "${dienst}")
if(NOT erfolge MATCHES "^\nSuccessExitStatus=${sperrstatus}$")
  message(FATAL_ERROR "the service must count status ${sperrstatus} (the lock) and nothing else a success, "
    "not: ${erfolge}")
endif()
if(NOT dienst MATCHES "\nOnFailure=ventolo-autoread-failure@%n.service\n")
  message(FATAL_ERROR "the service does not start its failure unit:\n${dienst}")
endif()
run(COMMAND ${DESKTOP_FILE_VALIDATE} ${root}/${DATADIR}/applications/ventolo.desktop)
if(out MATCHES "error|warning")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()

# The manual page carries the program's own options.
execute_process(COMMAND gzip -dc ${root}/${MANDIR}/man1/ventolo-cli.1.gz OUTPUT_VARIABLE page)
if(NOT page MATCHES "export" OR NOT page MATCHES "version")
  message(FATAL_ERROR "the manual page of ventolo-cli lacks its commands:\n${page}")
endif()

# Another program builds against the library through its pkg-config file.
file(READ ${root}/${LIBDIR}/pkgconfig/dxlink32.pc pc)
string(REPLACE "prefix=${PREFIX}" "prefix=${root}" pc "${pc}")
file(WRITE ${WORK_DIR}/pkgconfig/dxlink32.pc "${pc}")
run(COMMAND ${PKG_CONFIG} --cflags --libs dxlink32 ENV PKG_CONFIG_PATH=${WORK_DIR}/pkgconfig)
separate_arguments(flags UNIX_COMMAND "${out}")
run(COMMAND ${C_COMPILER} ${PROBE} ${flags} -o ${WORK_DIR}/probe)
run(COMMAND ${WORK_DIR}/probe ENV LD_LIBRARY_PATH=${root}/${LIBDIR} EXPECT "^[0-9]+ .+")
file(REMOVE_RECURSE ${WORK_DIR})
