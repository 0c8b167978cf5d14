#pragma once
// Small builders shared by the layers that lie over every scene (message boxes, full-screen ads,
// the consent form): a root that covers the screen and survives scene loads, and its widgets.
#include "platform/engine/GameObject.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/Widget.h"

namespace pawpath {

// A widget of type W on a new child object of `parent`, at this depth.
template <class W>
W& AddWidget(GameObject& parent, const char* name, int depth) {
    W& w = GameObject::Create(name, &parent).AddComponent<W>();
    w.depth = depth;
    return w;
}

// A new root object named `name`, kept across scene loads, whose widget covers the screen.
inline GameObject& ScreenLayer(const char* name, int depth) {
    GameObject& root = GameObject::Create(name);
    GameObject::DontDestroyOnLoad(root);
    Widget& frame = root.AddComponent<Widget>();
    frame.Stretch();
    frame.depth = depth;
    return root;
}

// A picture stretched over the whole layer that takes every press, so nothing beneath gets one.
inline UISprite& AddCover(GameObject& layer, const char* name, std::string_view picture, int depth) {
    UISprite& cover = AddWidget<UISprite>(layer, name, depth);
    cover.SetSprite(picture, true);
    cover.Stretch();
    cover.blocksPointer = true;
    return cover;
}

}  // namespace pawpath
