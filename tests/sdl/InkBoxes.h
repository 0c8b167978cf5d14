#pragma once
// Where each part of a screen draws, found as a player sees it: the frame with the part against
// the frame without it, both drawn at the same moment (nothing moves between them). Two parts
// whose boxes meet are drawn over one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/App.h"
#include "platform/engine/GameObject.h"
#include "platform/sdl/Display.h"

namespace pawpath::test {

struct InkBox {
    std::string name;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1) screen pixels; empty when x0 >= x1
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    // Within `gap` pixels of one another, or over one another.
    bool Meets(const InkBox& o, int gap = 0) const {
        return !Empty() && !o.Empty() && x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
    }
};

inline std::ostream& operator<<(std::ostream& out, const InkBox& b) {
    return out << b.name << " [" << b.x0 << ", " << b.x1 << ") x [" << b.y0 << ", " << b.y1 << ")";
}

// The box of every part, by hiding it for one drawing. A part that draws nothing gets an empty box.
inline std::vector<InkBox> FindInkBoxes(App& app, const std::filesystem::path& scratch,
                                        const std::vector<GameObject*>& parts) {
    std::filesystem::create_directories(scratch);
    const auto draw = [&](const char* name) {
        const std::filesystem::path file = scratch / name;
        app.Draw();
        EXPECT_TRUE(app.Display().SaveCapture(file.string())) << file;
        return std::make_unique<sdl::test::Picture>(file);
    };
    std::vector<InkBox> boxes;
    for (GameObject* part : parts) {
        EXPECT_TRUE(part && part->ActiveInHierarchy()) << (part ? part->Name() : "a missing part") << " is not shown";
        if (!part) continue;
        const auto with = draw("with.png");
        part->SetActive(false);
        const auto without = draw("without.png");
        part->SetActive(true);
        EXPECT_TRUE(with->Loaded() && without->Loaded());
        if (!with->Loaded() || !without->Loaded()) continue;
        InkBox box{part->Name(), with->Width(), with->Height(), 0, 0};
        for (int y = 0; y < with->Height(); ++y)
            for (int x = 0; x < with->Width(); ++x) {
                if (sdl::test::Near(with->At(x, y), without->At(x, y), 8)) continue;
                box.x0 = std::min(box.x0, x);
                box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x + 1);
                box.y1 = std::max(box.y1, y + 1);
            }
        boxes.push_back(box);
    }
    return boxes;
}

// What the title shows at once: every shown part under its UI root.
inline std::vector<GameObject*> TitleParts() {
    std::vector<GameObject*> parts;
    GameObject* root = GameObject::Find("UI Root");
    EXPECT_TRUE(root);
    if (!root) return parts;
    for (int i = 0; i < root->ChildCount(); ++i)
        if (root->Child(i).ActiveInHierarchy()) parts.push_back(&root->Child(i));
    return parts;
}

// No two of the boxes meet or come nearer than `gap` pixels, and each part draws something.
inline void ExpectNoOverlaps(const std::vector<InkBox>& boxes, int gap) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_FALSE(boxes[i].Empty()) << boxes[i].name << " draws nothing";
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].Meets(boxes[j], gap)) << boxes[i] << " meets " << boxes[j];
    }
}

}  // namespace pawpath::test
