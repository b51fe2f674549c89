# Run by CPack once the packages are made (CPACK_POST_BUILD_SCRIPTS). CPack 3.25 writes the
# staging folder's absolute paths into the debug package's md5sums and gives it no
# documentation folder. Repack it the way Debian's own dbgsym packages are: md5sums of
# relative paths, debug files not executable, and usr/share/doc/<name>-dbgsym a link to
# the main package's folder, whose copyright and changelog it shares.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "/([^/_]+)-dbgsym_[^/]*\\.ddeb$")
        continue()
    endif()
    set(main_name ${CMAKE_MATCH_1})
    set(tree ${package}.tree)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)

    file(GLOB_RECURSE debug_files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/usr/*)
    list(SORT debug_files)
    set(md5sums "")
    foreach(debug_file IN LISTS debug_files)
        file(CHMOD ${tree}/${debug_file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        file(MD5 ${tree}/${debug_file} sum)
        string(APPEND md5sums "${sum}  ${debug_file}\n")
    endforeach()
    file(WRITE ${tree}/DEBIAN/md5sums "${md5sums}")
    file(CHMOD ${tree}/DEBIAN/md5sums PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

    file(MAKE_DIRECTORY ${tree}/usr/share/doc)
    file(CREATE_LINK ${main_name} ${tree}/usr/share/doc/${main_name}-dbgsym SYMBOLIC)

    execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${package}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()
