/*
 * Turns a frame's input events into calls on widgets, and draws the widgets in depth order.
 * HitTest and Draw both rebuild one shared list through Collect; Draw walks it from the start and
 * HitTest from the end, so what is painted last is hit first. A press stores its widget in
 * captured_, and the moves and the release that follow go there unless a drag hands the press to
 * an ancestor. HandleEvents looks at the off switch first, then at a running hold, and then passes
 * the event on.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Pointer.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UIDraw.h"
#include "platform/ui/UIRoot.h"

namespace pawpath {
namespace {

constexpr std::size_t kExpectedWidgets = 512;
// At or below this final alpha a widget is neither drawn nor hit, so one that has faded out stops
// taking presses as well.
constexpr float kInvisible = 0.001f;

UISystem*& Installed() {
    static UISystem* installed = nullptr;
    return installed;
}

// The canvas has y up, so the top-left corner comes from yMax. Rounding outwards keeps partly
// covered pixels inside the clip: x from 10.4 to 20.2 gives a left edge of 10 and a width of 11.
sdl::PixelRect ScreenRect(const UICanvas& screen, const UIRect& r) {
    const sdl::PointF topLeft = screen.ToScreen({r.xMin, r.yMax});
    const sdl::PointF bottomRight = screen.ToScreen({r.xMax, r.yMin});
    const int x = int(std::floor(topLeft.x)), y = int(std::floor(topLeft.y));
    return {x, y, int(std::ceil(bottomRight.x)) - x, int(std::ceil(bottomRight.y)) - y};
}

}  // namespace

// previous_ is read before the body installs this object. Instances have to end in reverse order
// of creation for the destructor to put the right one back.
UISystem::UISystem() : previous_(Installed()) {
    widgets_.reserve(kExpectedWidgets);
    Installed() = this;
}

UISystem::~UISystem() { Installed() = previous_; }

UISystem* UISystem::Current() { return Installed(); }

void UISystem::Collect() {
    widgets_.clear();
    Engine::Current().ForEachComponent([&](Component& c) {
        if (auto* w = dynamic_cast<Widget*>(&c); w && w->IsActiveAndEnabled()) widgets_.push_back(w);
    });
    // std::sort does not keep equal elements in place, so the creation serial settles equal depths
    // and the order stays the same from frame to frame.
    std::sort(widgets_.begin(), widgets_.end(), [](const Widget* a, const Widget* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->CreationSerial() < b->CreationSerial();
    });
}

// Refills widgets_, so it must not be called from a widget's Draw, which runs while that vector is
// being walked.
Widget* UISystem::HitTest(Vec2 canvasPoint) {
    Collect();
    for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it) {
        Widget* w = *it;
        if (w->CatchesPointer() && w->FinalAlpha() > kInvisible && w->ContainsCanvasPoint(canvasPoint)) return w;
    }
    return nullptr;
}

void UISystem::SetFocus(InputField* field) {
    InputField* old = focused_.Get();
    if (old == field) return;
    if (old) old->focused_ = false;
    focused_ = field;
    if (field) field->focused_ = true;
    if (textInput_) {
        if (field) {
            textInput_->StartTextInput();
        } else {
            textInput_->StopTextInput();
        }
    }
}

void UISystem::Press(Vec2 at) {
    Widget* target = HitTest(at);
    // A press anywhere but on the focused field, empty canvas included, takes the focus away
    // before the new target hears of the press.
    if (InputField* field = focused_.Get(); field && field != target) SetFocus(nullptr);
    captured_ = target;
    pressPoint_ = at;
    dragging_ = false;
    if (target) target->OnPress(at);
}

void UISystem::Drag(Vec2 at) {
    Widget* held = captured_.Get();
    if (!held) return;
    // The distance is measured from the press point, not from the last move. A move of 5 still
    // reaches OnDrag below; at 12 or more the search for a taker runs, once per press because
    // dragging_ is then set.
    if (!dragging_ && (at - pressPoint_).Length() >= kDragThreshold) {
        dragging_ = true;
        Widget* taker = held->TakesDragsFromChildren() ? nullptr : held->ParentWidget();
        while (taker && !(taker->IsActiveAndEnabled() && taker->TakesDragsFromChildren())) taker = taker->ParentWidget();
        if (taker) {
            held->OnCancel();
            held = taker;
            captured_ = held;
            // The taker gets the original press point, so the OnDrag that follows covers the whole
            // distance moved so far.
            held->OnPress(pressPoint_);
        }
    }
    held->OnDrag(at);
}

void UISystem::Release(Vec2 at) {
    Widget* held = captured_.Get();
    // Cleared before OnRelease, so a handler that switches the UI off does not also cancel the
    // press being released.
    captured_ = nullptr;
    if (!held) return;
    // A widget hidden or disabled during the press still hears the release, but as one outside it.
    const bool inside = held->IsActiveAndEnabled() && held->ContainsCanvasPoint(at);
    held->OnRelease(at, inside);
}

void UISystem::HoldPresses(double seconds) {
    // A hold until 10.0 stays when 0.35 seconds are asked for at 9.5, since 9.85 is earlier.
    holdUntil_ = std::max(holdUntil_, Time::UnscaledElapsed() + seconds);
}

bool UISystem::HoldingPresses() const { return Time::UnscaledElapsed() < holdUntil_; }

void UISystem::HoldPressesNow(double seconds) {
    if (UISystem* ui = Current()) ui->HoldPresses(seconds);
}

void UISystem::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled) return;
    // A release after the switch must not click what was pressed before it.
    Widget* held = captured_.Get();
    captured_ = nullptr;
    dragging_ = false;
    if (held) held->OnCancel();
}

void UISystem::HandleEvents(std::span<const sdl::InputEvent> events, PointerInput* pointer) {
    if (pointer) pointer->BeginFrame();
    if (!enabled_) {
        if (pointer)
            for (const sdl::InputEvent& e : events) pointer->Apply(e, false);
        return;
    }
    for (const sdl::InputEvent& e : events) {
        // The hold is tested when the press begins, and swallowing_ then lasts to the release.
        // With a hold until 10.0, a press at 9.9 released at 10.2 is dropped whole, while a press
        // already under way when a hold starts goes on as usual.
        if (e.type == sdl::InputType::PointerDown && HoldingPresses()) swallowing_ = true;
        if (swallowing_ && (e.type == sdl::InputType::PointerDown || e.type == sdl::InputType::PointerMove ||
                            e.type == sdl::InputType::PointerUp)) {
            if (e.type == sdl::InputType::PointerUp) swallowing_ = false;
            if (pointer) pointer->Apply(e, true);
            continue;
        }
        const Vec2 at = UICanvas::Current().FromScreen(e.position);
        switch (e.type) {
            case sdl::InputType::PointerDown: Press(at); break;
            case sdl::InputType::PointerMove: Drag(at); break;
            case sdl::InputType::PointerUp: Release(at); break;
            case sdl::InputType::Text:
            case sdl::InputType::Key:
                if (InputField* field = focused_.Get(); field && field->IsActiveAndEnabled()) field->OnTextEvent(e);
                break;
            default: break;
        }
        // Comes after the dispatch because captured_ tells only then whether Press found a widget.
        if (pointer) pointer->Apply(e, e.type == sdl::InputType::PointerDown && captured_);
    }
}

void UISystem::Prepare(GameObject& root, sdl::Canvas& canvas, sdl::Resources* resources,
                       std::vector<sdl::TexturePtr>& keep) {
    std::vector<const Widget*> widgets;
    // A lambda cannot name itself, so it is passed to itself to recurse. It tests Enabled() and
    // not the active state, which lets in widgets under hidden objects.
    const auto gather = [&](const auto& self, GameObject& object) -> void {
        for (int i = 0; i < object.ComponentCount(); ++i)
            if (const auto* w = dynamic_cast<const Widget*>(&object.ComponentAt(i)); w && w->Enabled()) widgets.push_back(w);
        for (int i = 0; i < object.ChildCount(); ++i) self(self, object.Child(i));
    };
    gather(gather, root);
    std::sort(widgets.begin(), widgets.end(), [](const Widget* a, const Widget* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->CreationSerial() < b->CreationSerial();
    });
    const UICanvas screen = UICanvas::Current();
    const UIDrawContext context(canvas, screen, resources);
    canvas.BeginPrepare(keep);
    for (const Widget* w : widgets)
        if (w->FinalAlpha() > kInvisible) w->Draw(context);
    canvas.EndPrepare();
}

void UISystem::Draw(sdl::Canvas& canvas, sdl::Resources* resources, sdl::Display* display) {
    Collect();
    const UICanvas screen = UICanvas::Current();
    const UIDrawContext context(canvas, screen, resources);
    const Widget* clip = nullptr;
    drawn_ = 0;
    for (const Widget* w : widgets_) {
        if (w->FinalAlpha() <= kInvisible) continue;
        if (display) {
            // The clip is set again only when the clipping ancestor differs from that of the
            // widget drawn before.
            const Widget* wanted = w->ClipAncestor();
            if (wanted != clip) {
                clip = wanted;
                if (clip) {
                    canvas.SetClip(ScreenRect(screen, clip->CanvasBounds()));
                } else {
                    canvas.SetClip(std::nullopt);
                }
            }
        }
        w->Draw(context);
        ++drawn_;
    }
    // Without this the last widget's clip would stay on the canvas for whatever is drawn next.
    if (display && clip) canvas.SetClip(std::nullopt);
}

}  // namespace pawpath
