#pragma once
// The "Title" scene: the world camera and background, the title's controls, the demo slideshow,
// the friend room panel, the internet popup and the cross-promotion strip, wired to TitleManager.
namespace pawpath {

class TitleManager;

// Builds the objects in the current scene and returns the controller.
TitleManager& BuildTitleScene();

}  // namespace pawpath
