# Dates the software-centre metadata's release and the Debian changelog, run at every build so a
# new commit dates the next package without a new configure. The date is SOURCE_DATE_EPOCH's when
# set (a reproducible build), else the last commit's, else now. configure_file rewrites a file
# only when its text changes, so an unchanged date rebuilds nothing.
#   cmake -DSOURCE_DIR=… -DBINARY_DIR=… -DPROJECT_VERSION=… -DDEBIAN_VERSION=…
#         -DMAINTAINER=… -DGZIP=… -P dated-files.cmake
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_status ERROR_QUIET)
    if(git_status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
    endif()
endif()
string(TIMESTAMP RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

configure_file(${SOURCE_DIR}/data/org.pagevoice.Pagevoice.metainfo.xml
               ${BINARY_DIR}/org.pagevoice.Pagevoice.metainfo.xml @ONLY)
configure_file(${SOURCE_DIR}/data/debian/changelog.in ${BINARY_DIR}/changelog.Debian @ONLY)
# Compressed as Debian ships it: no name or time in the header, so equal text gives equal bytes.
if(${BINARY_DIR}/changelog.Debian IS_NEWER_THAN ${BINARY_DIR}/changelog.Debian.gz)
    execute_process(COMMAND ${GZIP} -9nkf changelog.Debian WORKING_DIRECTORY ${BINARY_DIR}
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
