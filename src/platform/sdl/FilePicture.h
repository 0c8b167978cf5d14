#pragma once
// A picture file as the source of a texture's pixels: any region of it, made at any size by
// reading the file row by row and resampling on the way (see Resampler), so neither the file's
// full size nor a second copy is ever held.
#include <filesystem>

#include "platform/sdl/PictureFile.h"
#include "platform/sdl/Texture.h"

namespace pawpath::sdl {

class FilePicture final : public PixelSource {
public:
    // The picture of `fileSize` shown as a texture of textureWidth x textureHeight.
    FilePicture(std::filesystem::path file, PictureSize fileSize, int textureWidth, int textureHeight);

    // As runs when asked and the picture's colours allow, built as the rows come, so its pixels
    // are never held whole; rows of too many colours turn it into pixels on the way.
    MadePixels Make(SDL_Renderer* renderer, const PixelRect* region, int width, int height,
                    Holding holding) const override;
    // On the software renderer, the whole picture at its texture's size is read by a worker
    // thread: into a texture made and locked here, or as runs when asked (and given up, to be
    // made at once later, should its colours prove too many).
    std::unique_ptr<PendingPixels> Start(SDL_Renderer* renderer, int width, int height, Holding holding) const override;

private:
    std::filesystem::path file_;
    PictureSize fileSize_;
    int textureWidth_;
    int textureHeight_;
};

}  // namespace pawpath::sdl
