#pragma once
// The data folder in the browser lives in memory, mounted over the browser's IndexedDB by the
// page before the game starts (web/pre.js). Nothing reaches IndexedDB until the folder is saved:
// after each frame that committed a store write, and when the page is hidden or closed.
namespace pawpath::web {

// Saves the data folder when the store has committed writes since the last save. Once a frame.
void SaveDataFolderAfterWrites();

// Saves it now (a save already running is followed by one more).
void SaveDataFolder();

}  // namespace pawpath::web
