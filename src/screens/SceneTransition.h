#pragma once
// Scene changes. MoveToScene loads at once; TransitionFade darkens the screen, loads the scene in
// the background behind a black "Loading..." screen, then clears one and a half times as slowly.
// The fade advances on every drawing pass (OnGUI) by the fixed time step, so its pace follows
// the drawing, not the frame time. Lives for the run (found or created on first use).
//
//   idle ──TransitionFade──▶ darkening ──alpha ≥ 1──▶ loading ──load done──▶ clearing ──alpha ≤ 0──▶ idle
#include <memory>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdl/Font.h"

namespace pawpath {

namespace sdl {
class Canvas;
class Resources;
}  // namespace sdl

// Where the transition draws: full-screen black and centred white text. The app's drawing pass
// installs one over its canvas (SdlTransitionCanvas); without one the fade runs undrawn.
class TransitionCanvas {
public:
    virtual ~TransitionCanvas() = default;
    // Black over the whole screen at this opacity (0..1), at a drawing depth (lower is in front).
    virtual void FillScreen(float alpha, int depth) = 0;
    // White text centred on the whole screen in the named font at a point size.
    virtual void DrawCentredText(std::string_view text, std::string_view fontName, int points) = 0;
};

// The transition on an SDL canvas of width x height phone pixels, drawn in call order (the
// drawing pass calls OnGUI last, so the overlay is in front). The font is loaded once, on first
// use. Canvas and resources must outlive this object.
class SdlTransitionCanvas final : public TransitionCanvas {
public:
    SdlTransitionCanvas(sdl::Canvas& canvas, sdl::Resources& resources, int width, int height);
    void FillScreen(float alpha, int depth) override;
    void DrawCentredText(std::string_view text, std::string_view fontName, int points) override;

private:
    sdl::Canvas& canvas_;
    sdl::Resources& resources_;
    int width_;
    int height_;
    std::string fontName_;
    sdl::FontPtr font_;
};

class SceneTransition : public Singleton<SceneTransition> {
public:
    static constexpr std::string_view kLoadingText = "Loading...";
    static constexpr std::string_view kLoadingFont = "Fonts/Casual Softcore";

    SceneTransition() = default;
    SceneTransition(const SceneTransition& other) = default;

    // A direct load: the scene changes at the end of this frame (at once between frames).
    void MoveToScene(std::string_view sceneName);
    // A faded change; `duration` sets the pace: each drawing pass moves the overlay's opacity by
    // fixed step / (2 × duration). A new call during a fade starts darkening again from 0.01.
    // The widgets take no input from this call until the background load is over.
    // A duration that is not positive and finite is refused with an error line.
    void TransitionFade(std::string_view sceneName, float duration);

    int drawDepth = -1000;  // in front of other immediate-mode drawing

    // The fade as the drawing sees it.
    bool ShouldFade() const { return _shouldFade; }
    float CurrentAlpha() const { return _currentAlpha; }
    int FadeDirection() const { return _fadeDirection; }
    float FadeSpeed() const { return _fadeSpeed; }
    bool ShowsLoadingScreen() const { return _shouldDrawCurrentTexture; }
    int LoadingFontSize() const { return _fontSize; }

    // The canvas every transition draws on; null draws nothing. Must outlive its installation.
    static void SetCanvas(TransitionCanvas* canvas);

protected:
    void Awake() override;
    void OnGUI() override;

private:
    Routine loadSceneAsync(std::string sceneName);
    void DrawOverlay(float alpha) const;
    void DrawLoadingScreen() const;

    bool _shouldFade = false;
    float _fadeSpeed = 0.5f;
    float _currentAlpha = 1.0f;
    int _fadeDirection = -1;
    int _fontSize = 0;  // screen height × 0.05, fixed when the object is created
    std::string _nextScene;
    bool _shouldDrawCurrentTexture = false;
};

}  // namespace pawpath
