#include "platform/sdl/Font.h"

#include <SDL_ttf.h>

#include <atomic>

#include "platform/services/Log.h"

namespace pawpath::sdl {
namespace {

constexpr int kProbePoints = 32;
// A label whose size is tweened would otherwise open a face per frame.
constexpr std::size_t kMaxFaces = 16;

std::uint64_t NextFontId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

// Each font holds one reference on SDL_ttf (TTF_Init and TTF_Quit count), so a font stays valid
// however long a label keeps it.
std::shared_ptr<const Font> Font::Open(const std::filesystem::path& file) {
    if (TTF_Init() != 0) {
        Log::Error(std::string("Fonts could not start: ") + TTF_GetError());
        return nullptr;
    }
    TTF_Font* probe = TTF_OpenFont(file.c_str(), kProbePoints);
    if (!probe) {
        Log::Error("Font could not be read: " + file.string() + ": " + TTF_GetError());
        TTF_Quit();
        return nullptr;
    }
    return std::shared_ptr<const Font>(new Font(file, probe, kProbePoints));
}

Font::Font(std::filesystem::path file, TTF_Font* first, int firstPoints)
    : file_(std::move(file)), id_(NextFontId()), faces_{{firstPoints, first}} {}

Font::~Font() {
    for (const Face& f : faces_) {
        if (f.face) TTF_CloseFont(f.face);
    }
    TTF_Quit();
}

TTF_Font* Font::AtSize(int points) const {
    for (const Face& f : faces_) {
        if (f.points == points) return f.face;
    }
    TTF_Font* face = points > 0 ? TTF_OpenFont(file_.c_str(), points) : nullptr;
    if (!face) {
        Log::Error("Font " + file_.string() + " could not be opened at size " + std::to_string(points));
    }
    if (faces_.size() >= kMaxFaces) {
        if (faces_.front().face) TTF_CloseFont(faces_.front().face);
        faces_.erase(faces_.begin());
    }
    faces_.push_back({points, face});
    return face;
}

int Font::LineHeight(int points) const {
    TTF_Font* face = AtSize(points);
    return face ? TTF_FontLineSkip(face) : 0;
}

bool Font::Draws(char32_t character) const {
    if (character < 0x20) return false;
    // Any size will do: the glyphs are the same at every size.
    TTF_Font* face = faces_.empty() || !faces_.front().face ? AtSize(24) : faces_.front().face;
    return face && TTF_GlyphIsProvided32(face, static_cast<Uint32>(character)) != 0;
}

}  // namespace pawpath::sdl
