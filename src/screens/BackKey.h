#pragma once
// The phone's back key (Escape on the desktop): the screen showing answers it. A popup closes as
// its own cancel or close control would; on the title with no popup the game quits; elsewhere it
// does nothing.
namespace pawpath {

enum class BackOutcome { WentBack, Quit, Nothing };

BackOutcome PressBack();

}  // namespace pawpath
