#pragma once
// What a sprite holds of a picture. The engine core knows nothing of how pictures are stored; the
// SDL backend's texture derives from this, so a Sprite can keep any backend's texture alive.
namespace pawpath {

struct TextureData {
    virtual ~TextureData() = default;
};

}  // namespace pawpath
