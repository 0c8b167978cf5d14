#include "screens/SceneTransition.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Time.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/Resources.h"
#include "platform/services/Device.h"
#include "platform/services/Log.h"
#include "platform/ui/UISystem.h"

namespace pawpath {
namespace {

TransitionCanvas*& Canvas() {
    static TransitionCanvas* canvas = nullptr;
    return canvas;
}

void SetWidgetInput(bool enabled) {
    if (UISystem* ui = UISystem::Current()) ui->SetEnabled(enabled);
}

}  // namespace

SdlTransitionCanvas::SdlTransitionCanvas(sdl::Canvas& canvas, sdl::Resources& resources, int width, int height)
    : canvas_(canvas), resources_(resources), width_(width), height_(height) {}

void SdlTransitionCanvas::FillScreen(float alpha, int) {
    const auto a = std::uint8_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
    canvas_.FillRect({0, 0, float(width_), float(height_)}, {0, 0, 0, a});
}

void SdlTransitionCanvas::DrawCentredText(std::string_view text, std::string_view fontName, int points) {
    if (fontName_ != fontName) {
        fontName_ = fontName;
        font_ = resources_.LoadFont(fontName);
    }
    if (!font_ || points <= 0) return;
    const sdl::TextStyle style{.colour = {255, 255, 255, 255}, .align = sdl::TextAlign::Centre};
    const sdl::SizeF size = canvas_.MeasureText(*font_, points, text, style);
    canvas_.DrawText(*font_, points, text, {float(width_) / 2, (float(height_) - size.h) / 2}, style);
}

void SceneTransition::SetCanvas(TransitionCanvas* canvas) { Canvas() = canvas; }

// The loading text's size is fixed from the screen the object is created on.
void SceneTransition::Awake() { _fontSize = int(float(Device::ScreenHeight()) * 0.05f); }

void SceneTransition::MoveToScene(std::string_view sceneName) { SceneManager::LoadScene(sceneName); }

void SceneTransition::TransitionFade(std::string_view sceneName, float duration) {
    if (!(duration > 0) || !std::isfinite(duration)) {
        Log::Error("TransitionFade to \"" + std::string(sceneName) + "\" refused: the duration must be a positive number of seconds, got " +
                   std::to_string(duration));
        return;
    }
    _nextScene = sceneName;
    _shouldFade = true;
    _currentAlpha = 0.01f;
    _fadeDirection = 1;
    _fadeSpeed = duration;
    // No control of the scene being left may act while it fades out.
    SetWidgetInput(false);
}

void SceneTransition::OnGUI() {
    if (_shouldFade) {
        if (_currentAlpha >= 1) {
            _currentAlpha = 0.999f;
            _fadeDirection = -1;
            _shouldFade = false;
            _fadeSpeed *= 1.5f;
            StartCoroutine(loadSceneAsync(_nextScene));
        }
        if (_currentAlpha <= 0) _shouldFade = false;
        // Every pass moves the fade by the fixed step, so its pace follows the drawing.
        _currentAlpha += Time::FixedDeltaTime() * (float(_fadeDirection) / (2 * _fadeSpeed));
        DrawOverlay(_currentAlpha);
    }
    if (_shouldDrawCurrentTexture) DrawLoadingScreen();
}

Routine SceneTransition::loadSceneAsync(std::string sceneName) {
    _shouldDrawCurrentTexture = true;
    const std::shared_ptr<const SceneLoad> load = SceneManager::LoadSceneAsync(sceneName);
    while (!load->IsDone()) co_await NextFrame();
    // The UI is kept across scenes, so it is given back here: to the new scene's controls, or to
    // the old scene's when the load failed (it would otherwise take no input for the rest of the run).
    SetWidgetInput(true);
    _shouldFade = true;
    _shouldDrawCurrentTexture = false;
}

void SceneTransition::DrawOverlay(float alpha) const {
    if (TransitionCanvas* canvas = Canvas()) canvas->FillScreen(std::clamp(alpha, 0.0f, 1.0f), drawDepth);
}

void SceneTransition::DrawLoadingScreen() const {
    TransitionCanvas* canvas = Canvas();
    if (!canvas) return;
    canvas->FillScreen(1, drawDepth);
    canvas->DrawCentredText(kLoadingText, kLoadingFont, _fontSize);
}

}  // namespace pawpath
