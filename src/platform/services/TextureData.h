#pragma once
// The base of a picture as the drawing backend holds it. The engine's sprites carry one along
// without looking inside; the SDL backend derives its texture from it. It lives here, under both,
// so that neither includes the other.

namespace pawpath {

class TextureData {
public:
    virtual ~TextureData() = default;
};

}  // namespace pawpath
