/*
 * Turns SDL's event queue into the list of input events the game reads on each Poll. Mouse, finger
 * and injected pointers all pass through Press, Drag and Lift, which share one held pointer and so
 * report a single press at a time, in the order down, moves, up. Injected pointers are pushed onto
 * the same queue and take effect at a later Poll. Whether text input is on decides if key presses
 * come out as editing keys or as Back.
 */
#include "platform/sdl/Input.h"

#include <SDL.h>

#include <bit>
#include <cstdint>

#include "platform/sdl/Display.h"
#include "platform/services/Log.h"

namespace pawpath::sdl {
namespace {

// Injected pointers travel through SDL's queue as a user event of our own, so they keep their
// place among real events.
Uint32 InjectedEventType() {
    // Registered once, on first use: a fresh number on each call would keep Poll from recognising
    // what InjectPointer pushed.
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// A user event carries only pointers, so the float's 32 bits travel as an address that is never
// followed: 1.0f goes as 0x3F800000 and UnpackFloat gets exactly 1.0f back.
void* PackFloat(float v) { return reinterpret_cast<void*>(std::uintptr_t(std::bit_cast<std::uint32_t>(v))); }
float UnpackFloat(void* p) { return std::bit_cast<float>(std::uint32_t(reinterpret_cast<std::uintptr_t>(p))); }

// Other keys ignore the modifiers, so Shift+Left is plain Left. A letter without Ctrl or Cmd gives
// None, as typed characters arrive separately through SDL_TEXTINPUT.
EditKey EditKeyOf(SDL_Keycode key, Uint16 modifiers) {
    // Ctrl+A (Cmd+A on a Mac keyboard) selects the whole text.
    if (key == SDLK_a && (modifiers & (KMOD_CTRL | KMOD_GUI))) return EditKey::SelectAll;
    switch (key) {
        case SDLK_BACKSPACE: return EditKey::Backspace;
        case SDLK_DELETE: return EditKey::Delete;
        case SDLK_LEFT: return EditKey::Left;
        case SDLK_RIGHT: return EditKey::Right;
        case SDLK_HOME: return EditKey::Home;
        case SDLK_END: return EditKey::End;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return EditKey::Enter;
        default: return EditKey::None;
    }
}

}  // namespace

Input::Input(const Display& display) : display_(display) {
    events_.reserve(64);
    // SDL starts with text input on; a field turns it on when it wants typing.
    SDL_StopTextInput();
}

Input::~Input() {
    // SDL's text input is process-wide, so it is stopped here only if this object left it on.
    if (typing_) SDL_StopTextInput();
}

void Input::StartTextInput() {
    SDL_StartTextInput();
    typing_ = true;
}

void Input::StopTextInput() {
    SDL_StopTextInput();
    typing_ = false;
}

void Input::InjectPointer(InputType type, PointF position) {
    if (type != InputType::PointerDown && type != InputType::PointerMove && type != InputType::PointerUp) {
        Log::Error("Only pointer events can be injected");
        return;
    }
    SDL_Event event{};
    event.type = InjectedEventType();
    event.user.code = Sint32(type);
    event.user.data1 = PackFloat(position.x);
    event.user.data2 = PackFloat(position.y);
    if (SDL_PushEvent(&event) < 0) Log::Error(std::string("Injected pointer event lost: ") + SDL_GetError());
}

void Input::Emit(InputType type, PointF at) {
    InputEvent& e = events_.emplace_back();
    e.type = type;
    e.position = at;
}

// The first pointer down wins. With finger 5 held, finger 7 going down is ignored, and so are its
// moves and its lift, because Drag and Lift compare source and finger with the stored ones. Once 5
// lifts, 7 must go down again to count.
void Input::Press(Source source, std::int64_t finger, PointF at) {
    if (held_) return;
    held_ = true;
    source_ = source;
    finger_ = finger;
    position_ = at;
    Emit(InputType::PointerDown, at);
}

// With nothing held this drops the move, so a mouse hovering without its button down produces no
// events.
void Input::Drag(Source source, std::int64_t finger, PointF at) {
    if (!held_ || source != source_ || finger != finger_) return;
    position_ = at;
    Emit(InputType::PointerMove, at);
}

void Input::Lift(Source source, std::int64_t finger, PointF at) {
    if (!held_ || source != source_ || finger != finger_) return;
    held_ = false;
    position_ = at;
    Emit(InputType::PointerUp, at);
}

// The returned list is this object's own and is emptied by the next Poll, so read it before
// calling again.
const std::vector<InputEvent>& Input::Poll() {
    events_.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive once more as mouse clicks; the finger events already count.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    Press(Source::Mouse, 0, {float(e.button.x), float(e.button.y)});
                } else {
                    Lift(Source::Mouse, 0, {float(e.button.x), float(e.button.y)});
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) Drag(Source::Mouse, 0, {float(e.motion.x), float(e.motion.y)});
                break;
            case SDL_FINGERDOWN:
                Press(Source::Touch, e.tfinger.fingerId, display_.FromWindowFraction(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                Drag(Source::Touch, e.tfinger.fingerId, display_.FromWindowFraction(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                Lift(Source::Touch, e.tfinger.fingerId, display_.FromWindowFraction(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // Given the stored source and finger, Lift matches whatever is held and does
                    // nothing when nothing is. PointerUp therefore precedes FocusLost, and the
                    // real release, if it still arrives, is ignored.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // A press cannot end while we are away; let go of it so no button stays down.
                        Lift(source_, finger_, position_);
                        Emit(InputType::FocusLost);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: Emit(InputType::FocusGained); break;
                    case SDL_WINDOWEVENT_MINIMIZED: Emit(InputType::Minimised); break;
                    case SDL_WINDOWEVENT_RESTORED: Emit(InputType::Restored); break;
#ifdef __EMSCRIPTEN__
                    // In the browser a window is hidden only when its page is (another tab, the
                    // phone's home screen): that is the app going to the background. A desktop
                    // window hidden or covered is not.
                    case SDL_WINDOWEVENT_HIDDEN: Emit(InputType::Minimised); break;
                    case SDL_WINDOWEVENT_SHOWN: Emit(InputType::Restored); break;
#endif
                    default: break;
                }
                break;
            // These repeat what the window events may already have reported; nothing merges them,
            // so Minimised or Restored can come twice in a row.
            case SDL_APP_DIDENTERBACKGROUND: Emit(InputType::Minimised); break;
            case SDL_APP_DIDENTERFOREGROUND: Emit(InputType::Restored); break;
            case SDL_QUIT: Emit(InputType::Quit); break;
            case SDL_TEXTINPUT:
                if (typing_) {
                    Emit(InputType::Text);
                    events_.back().text = e.text.text;
                }
                break;
            case SDL_KEYDOWN:
                // While typing, Escape maps to no editing key and yields nothing, not Back.
                // Editing keys keep their auto-repeat, so holding Backspace goes on deleting,
                // whereas a held Escape gives one Back.
                if (typing_) {
                    if (EditKey key = EditKeyOf(e.key.keysym.sym, e.key.keysym.mod); key != EditKey::None) {
                        Emit(InputType::Key);
                        events_.back().key = key;
                    }
                } else if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat) {
                    Emit(InputType::Back);
                }
                break;
            default:
                // The injected type is known only at run time, so it cannot be a case label.
                if (e.type == InjectedEventType()) {
                    const PointF at{UnpackFloat(e.user.data1), UnpackFloat(e.user.data2)};
                    switch (InputType(e.user.code)) {
                        case InputType::PointerDown: Press(Source::Injected, 0, at); break;
                        case InputType::PointerMove: Drag(Source::Injected, 0, at); break;
                        // InjectPointer lets only three types through, so what remains here is
                        // PointerUp.
                        default: Lift(Source::Injected, 0, at); break;
                    }
                }
                break;
        }
    }
    return events_;
}

}  // namespace pawpath::sdl
