# The fuzz targets: one line each. NAME is the target's file NAME_fuzz.cpp here and its seed
# corpus corpus/NAME/; SOURCES are the game's files it needs, relative to src/, compiled into the
# fuzzer on their own (no engine, no SDL); LIBS are system libraries.
pawpath_fuzz_target(level_table SOURCES board/rules/LevelTable.cpp board/levels/LevelTableLoader.cpp LIBS nlohmann_json::nlohmann_json)
pawpath_fuzz_target(probe SOURCES probe/BoardProbe.cpp board/rules/Board.cpp board/rules/BoardText.cpp board/rules/Gravity.cpp board/rules/PairSearch.cpp board/rules/FreeSpans.cpp board/rules/PathSearch.cpp)
pawpath_fuzz_target(store_link SOURCES screens/StoreLink.cpp platform/services/Log.cpp platform/services/ShownText.cpp platform/text/SymbolCodes.cpp)
pawpath_fuzz_target(text_strip SOURCES platform/ui/TextEdit.cpp platform/text/SymbolCodes.cpp)
pawpath_fuzz_target(battle_message SOURCES net/BattleMessage.cpp net/RoomName.cpp platform/text/SymbolCodes.cpp)
pawpath_fuzz_target(relay_rooms SOURCES relay/RelayRooms.cpp relay/RelayAddresses.cpp relay/RelayMetrics.cpp net/BattleMessage.cpp net/RoomName.cpp net/RoomSecret.cpp platform/text/SymbolCodes.cpp)
pawpath_fuzz_target(remote_values SOURCES platform/cloud/RemoteValues.cpp platform/services/ShownText.cpp platform/text/SymbolCodes.cpp LIBS nlohmann_json::nlohmann_json)
pawpath_fuzz_target(ads_config SOURCES platform/adsdk/AdsConfig.cpp platform/services/RegularFile.cpp platform/services/ShownText.cpp platform/text/SymbolCodes.cpp LIBS nlohmann_json::nlohmann_json)
pawpath_fuzz_target(services_file SOURCES platform/cloud/ServicesFile.cpp platform/services/RegularFile.cpp platform/services/ShownText.cpp platform/text/SymbolCodes.cpp LIBS nlohmann_json::nlohmann_json)
pawpath_fuzz_target(analytics_lines SOURCES events/EventCounts.cpp platform/cloud/AnalyticsFile.cpp platform/services/Log.cpp platform/services/ShownText.cpp platform/text/SymbolCodes.cpp LIBS nlohmann_json::nlohmann_json)
pawpath_fuzz_target(picture SOURCES platform/sdl/PictureFile.cpp platform/sdl/TrueColourPng.cpp platform/sdl/StreamedPng.cpp platform/sdl/PngRows.cpp LIBS PkgConfig::FUZZ_PNG Threads::Threads)
