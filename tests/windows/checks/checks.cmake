# The Windows programs checked as a user runs them, under Wine, each check a
# test of its own: drivers in this folder, run in the source folder. Every
# Windows test needs the fixture wine_prefix: the build's Wine prefix, made
# once, with its one wineserver and the checks' printers; the checks that
# show windows share the fixture wine_display, a prefix of their own.
set(NT_LINUX_BUILD "" CACHE PATH "the Linux build the Windows checks compare with (default: build-asan, build or build-release in the source folder)")
set(checks ${CMAKE_CURRENT_LIST_DIR})
set(prefix ${CMAKE_BINARY_DIR}/wine)
set(display_prefix ${CMAKE_BINARY_DIR}/wine-display)
set(check_environment NT_BUILD=${CMAKE_BINARY_DIR} WINEDEBUG=-all)
if(NT_LINUX_BUILD)
  list(APPEND check_environment NT_LINUX_BUILD=${NT_LINUX_BUILD})
endif()

function(nt_windows_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX" "COMMAND;PROPERTIES")
  add_test(NAME ${name} COMMAND ${arg_COMMAND} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "${check_environment};WINEPREFIX=${arg_PREFIX}"
                       ${arg_PROPERTIES})
endfunction()

function(nt_windows_check name)
  nt_windows_test(${name} PREFIX ${prefix} COMMAND ${ARGN} PROPERTIES FIXTURES_REQUIRED wine_prefix)
endfunction()

function(nt_display_check name)
  nt_windows_test(${name} PREFIX ${display_prefix} COMMAND ${ARGN}
                  PROPERTIES FIXTURES_REQUIRED wine_display RESOURCE_LOCK wine_display)
endfunction()

nt_windows_test(WindowsPrefix.Setup PREFIX ${prefix}
                COMMAND ${checks}/printers.sh WINE-KASIR-WS WINE-KASIR-WSS WINE-FAKTUR WINE-KASIR-MSI WINE-KASIR-JOSE
                PROPERTIES FIXTURES_SETUP wine_prefix)
nt_windows_test(WindowsPrefix.Cleanup PREFIX ${prefix} COMMAND ${checks}/wine_prefix stop
                PROPERTIES FIXTURES_CLEANUP wine_prefix)
nt_windows_test(WindowsDisplayPrefix.Setup PREFIX ${display_prefix} COMMAND ${checks}/printers.sh WINE-KASIR
                PROPERTIES FIXTURES_SETUP wine_display RESOURCE_LOCK wine_display)
nt_windows_test(WindowsDisplayPrefix.Cleanup PREFIX ${display_prefix} COMMAND ${checks}/wine_prefix stop
                PROPERTIES FIXTURES_CLEANUP wine_display RESOURCE_LOCK wine_display)

nt_windows_check(WindowsPrograms.RenderPrintsTheLinuxBuildsBytes ${checks}/programs.sh render)
nt_windows_check(WindowsPrograms.MachinetagPrintsAStableIdentifier ${checks}/programs.sh machinetag)
nt_windows_check(WindowsPrograms.TillkickTraces31LinesWithUsbcr ${checks}/programs.sh tillkick)
nt_windows_check(WindowsPrograms.TillkickExits1WithoutUsbcr ${checks}/programs.sh no-usbcr)
nt_windows_check(WindowsHeadless.PairsLinksAndPrintsByteForByte ${checks}/headless.sh WINE-KASIR-WS)
nt_windows_check(WindowsHeadless.OverWssWithTheServersOwnAuthority ${checks}/headless.sh WINE-KASIR-WSS wss)
nt_windows_check(WindowsHeadless.LogoInvoiceOnTheDefaultPrinterAsOnLinux ${checks}/logo_invoice.sh WINE-FAKTUR)
set_tests_properties(WindowsHeadless.LogoInvoiceOnTheDefaultPrinterAsOnLinux PROPERTIES RESOURCE_LOCK wine_default_printer)
# The user's profile folders are changed for a while (wine_profile).
nt_windows_check(WindowsHeadless.ProfileAndProgramFolderBeyondAscii ${checks}/beyond_ascii.sh WINE-KASIR-JOSE)
set_tests_properties(WindowsHeadless.ProfileAndProgramFolderBeyondAscii PROPERTIES RESOURCE_LOCK wine_profile)
# The in-process tests that choose the default printer or read the profile's folders too.
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${checks}/shared_setting_locks.cmake)

# The installer's checks install into the one Program Files folder.
nt_windows_check(WindowsInstaller.InstallsRunsAndIsRemoved ${checks}/msi_install.sh WINE-KASIR-MSI)
nt_windows_check(WindowsInstaller.StartsAtLogonAndUpgradesInPlace ${checks}/msi_upgrade.sh)
set_tests_properties(WindowsInstaller.InstallsRunsAndIsRemoved PROPERTIES RESOURCE_LOCK "wine_program_files;wine_profile")
set_tests_properties(WindowsInstaller.StartsAtLogonAndUpgradesInPlace PROPERTIES RESOURCE_LOCK wine_program_files)

nt_display_check(WindowsTray.PairsHidesAndSaysGoodbyeAt96Dpi ${checks}/tray_window.sh WINE-KASIR 96)
nt_display_check(WindowsTray.ControlsScaledToTheirPlacesAt144Dpi ${checks}/tray_window.sh WINE-KASIR 144)
nt_display_check(WindowsWindow.InProcessTests ${checks}/window_tests.sh)
# The service installs into Program Files too, and prints on the installer's printer.
nt_windows_check(WindowsInstaller.ServicePairsPrintsStopsAndIsRemoved ${checks}/msi_service.sh WINE-KASIR-MSI)
set_tests_properties(WindowsInstaller.ServicePairsPrintsStopsAndIsRemoved PROPERTIES RESOURCE_LOCK wine_program_files)
nt_display_check(WindowsInstaller.RemovalWhileTheTrayProgramRunsEndsItAndLeavesNothing ${checks}/msi_tray_removal.sh)
