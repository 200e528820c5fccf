# Read by CTest after the discovered tests: the in-process tests that use a
# setting the checks change for a while take the checks' lock on it, and
# those that print take the spooler's (wine_spooler, see checks.cmake).
set_tests_properties(LibImage2Dll.WithoutAPrinterSetItPrintsOnTheDefaultOneOrSaysWhyNot
                     PROPERTIES RESOURCE_LOCK "wine_default_printer;wine_spooler")
set_tests_properties(SettingsDir.PortableCopyKeepsItsSettingsAndAnInstalledOneUsesAppData
                     PROPERTIES RESOURCE_LOCK wine_profile)
set_tests_properties(LibImage2Dll.PrintsOneRawJobOnThePrinterItsSettingsName
                     Winspool.RawJobsReachThePortByteForByte
                     Winspool.APrinterRemovedAfterItWasChosenRefusesTheJob
                     Winspool.AReceiptAtTheSpoolerWhenTheStationWasKilledIsUnconfirmedAndNotSentAgain
                     WinspoolNames.ANameOutsideAsciiIsListedChosenAndPrintedOnAsUtf8
                     WinspoolWatchTest.AJobThatReachedThePrinterIsToldOnceAsPrinted
                     PROPERTIES RESOURCE_LOCK wine_spooler)
