#pragma once
// A description of the screen for a test that drives the game from outside it (the browser
// test): the scene, the saved level, where the title's play control, its store links and the
// tap-to-start overlay are, and the board's tiles with the animal each shows and where to touch it. `pawpath --report-state`
// prints it as one line, "PAWPATH_STATE " and a JSON object, each time it changes:
//
//   {"scene":"GameOffline","savedLevel":1,"play":null,"tapToStart":null,"links":[],"board":{"level":1,"score":"0",
//    "canTouch":true,"settled":true,"rows":8,"cols":6,"tiles":[[row,col,animal,x,y],...]}}
//
// "result" is null until a battle's result shows, then {"share":[x,y],"note":"text or null"}.
// Points are screen pixels; "board" is null outside the board scene.
#include <string>

namespace pawpath {

class ScreenReport {
public:
    static constexpr const char* kPrefix = "PAWPATH_STATE ";

    // The line to print when the screen changed since the last call; empty otherwise.
    std::string Next();
    // The description now, without the prefix.
    static std::string Describe();

private:
    std::string last_;
};

}  // namespace pawpath
